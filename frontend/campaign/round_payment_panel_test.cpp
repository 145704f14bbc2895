// The round payment panel: the money available (never below 0), the amount typed (digits and
// the language's separator only), its check and grouping, and the schedule of rounds by year
// (the service's side of a payment is in the online controller's tests).
#include "frontend/campaign/round_payment_panel.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "frontend/app/game_session.h"
#include "frontend/app/scene_loader.h"
#include "frontend/campaign/campaign_ui.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/ui/button.h"
#include "testing/campaign_fixture/short_campaign_fixture.h"

namespace frontend {
namespace {

using Payment = RoundPaymentPanel;
using platform::engine::GameObject;
using platform::engine::Ref;

// The campaign screen is opened before each test because OpenPanel hangs the payment window under
// the campaign UI's object.
class RoundPaymentPanelTest : public ShortCampaignFixture {
 protected:
  void SetUp() override {
    ShortCampaignFixture::SetUp();
    OpenShortCampaignScreen();
  }

  // Money and loans of the player, the loan unit's amount.
  void Hold(int32_t money, int32_t units, int32_t unitAmount) {
    // The definition is copied, changed and swapped in whole, so the one the fixture began with
    // keeps its own loan amount.
    auto definition = std::make_shared<simulation::CampaignDefinition>(Campaign().Def());
    definition->LoanUnitAmount = unitAmount;
    Campaign().Definition = definition;
    Campaign().Player().SetMoney(money);
    Campaign().Player().LoanUnits = units;
  }

  // Returns the window already open when there is one, so a second call within a test gets the
  // same panel. A gtest ASSERT needs a void function, so a missing panel is thrown instead, which
  // fails the test.
  Payment& OpenPanel() {
    const Ref<Payment> panel = OpenRoundPayment(CampaignUI::Instance()->gameObject());
    if (!panel) throw std::logic_error("no payment panel");
    return *panel;
  }
};

TEST_F(RoundPaymentPanelTest, TheMoneyAvailableIsTheMoneyLessTheLoansAndNeverBelowZero) {
  struct Case {
    int32_t money;
    int32_t units;
    int32_t unitAmount;
    int32_t available;
  };
  // 500 less 3 x 200 would be -100 and gives 0, while 1000 less 2 x 200 leaves 600. The last case
  // takes both the product and the difference far outside 32 bits, so it fails if either is
  // computed in int32_t.
  for (const Case c :
       {Case{500, 3, 200, 0}, Case{500, 0, 200, 500}, Case{1000, 2, 200, 600}, Case{-50, 0, 200, 0},
        Case{INT32_MAX, 0, 200, INT32_MAX}, Case{INT32_MIN, 5, INT32_MAX, 0}}) {
    SCOPED_TRACE(testing::Message() << c.money << " - " << c.units << " x " << c.unitAmount);
    Hold(c.money, c.units, c.unitAmount);
    EXPECT_EQ(Payment::AvailableMoney(Campaign()), c.available);
  }
}

TEST_F(RoundPaymentPanelTest, AnAmountIsDigitsAndTheSeparatorBetweenThemWithinTheRange) {
  struct Case {
    const char* text;
    const char* separator;
    std::optional<int32_t> amount;
  };
  // The separator is a string, not a character: the no-break space takes two bytes in UTF-8.
  // "1,500" is refused when the separator is that space, because the comma is then just a foreign
  // character. 2147483648 is one above INT32_MAX.
  for (const Case c :
       {Case{"1500", ",", 1500}, Case{"1,500", ",", 1500}, Case{"1\u00A0500", "\u00A0", 1500},
        Case{"1,500", "\u00A0", std::nullopt}, Case{"0", ",", 0}, Case{"", ",", std::nullopt},
        Case{",", ",", std::nullopt}, Case{"1500,", ",", std::nullopt},
        Case{"-5", ",", std::nullopt}, Case{"12a", ",", std::nullopt},
        Case{"2,147,483,647", ",", INT32_MAX}, Case{"2147483648", ",", std::nullopt}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Payment::ParseAmount(c.text, c.separator), c.amount);
  }
}

TEST_F(RoundPaymentPanelTest, TypedAmountsAreGroupedAndCheckedAgainstTheMoneyAvailable) {
  Hold(2000, 0, 200);
  Payment& panel = OpenPanel();
  // SetText runs the field's change listener, so the grouping and the check have already happened
  // when the next line reads the text.
  panel.amountInput->SetText("1500");
  EXPECT_EQ(panel.amountInput->text(), "1,500");
  EXPECT_TRUE(panel.confirmButton->interactable());
  EXPECT_EQ(panel.amountInput->textComponent->color(), panel.validColor);
  // 0 parses as an amount but cannot be paid, so it turns the button off and the text to the
  // invalid colour.
  panel.amountInput->SetText("0");
  EXPECT_FALSE(panel.confirmButton->interactable());
  EXPECT_EQ(panel.amountInput->textComponent->color(), panel.invalidColor);
  // One more than the 2000 available.
  panel.amountInput->SetText("2001");
  EXPECT_FALSE(panel.confirmButton->interactable());
  // Text that is no amount is emptied rather than left standing for correction.
  panel.amountInput->SetText("12x");
  EXPECT_EQ(panel.amountInput->text(), "");
  // Nothing to spare: nothing can be paid, not even 1.
  Hold(500, 3, 200);
  // 500 less 3 x 200 leaves 0 available, so the maximum is written as "0" and fails the check like
  // a typed 0.
  panel.FillMaximum();
  EXPECT_EQ(panel.amountInput->text(), "0");
  EXPECT_FALSE(panel.confirmButton->interactable());
  panel.amountInput->SetText("1");
  EXPECT_FALSE(panel.confirmButton->interactable());
}

TEST_F(RoundPaymentPanelTest, TheScheduleSkipsAZeroFirstRoundAndEndsWithTwoRowsOfTheLevels) {
  auto definition = std::make_shared<simulation::CampaignDefinition>(Campaign().Def());
  simulation::RoundValueSettings rule;
  rule.Kind = simulation::RoundValueSettings::FixedKind;
  // One round at each value: 0, 10 and 20 for the first, second and third.
  rule.Counts = {1, 1, 1};
  rule.Values = {0, 10, 20};
  definition->RoundValueSettings = rule;
  Campaign().Definition = definition;
  // Round 2's parcel is sold: the schedule still shows what it was worth.
  Campaign().RoundValues = {0, 0, 20};
  Campaign().Round = 2;
  Payment& panel = OpenPanel();
  // The first round is worth 0 and gets no row, which leaves 1902 and 1903, followed by the two
  // rows for the level results.
  ASSERT_EQ(panel.Rows().size(), 4u);
  EXPECT_EQ(panel.Rows()[0]->captionText->text(), "1902");
  EXPECT_EQ(panel.Rows()[0]->valueText->text(), std::string("10") + Payment::kValueSuffix);
  EXPECT_EQ(panel.Rows()[1]->captionText->text(), "1903");
  EXPECT_TRUE(panel.Rows()[2]->extraMarker->activeSelf());
  EXPECT_TRUE(panel.Rows()[3]->extraMarker->activeSelf());
  EXPECT_TRUE(panel.Rows()[3]->indexText->gameObject()->activeSelf());
  // The level rows carry their own numbers, so the last one reads "2" whatever the number of
  // rounds above it.
  EXPECT_EQ(panel.Rows()[3]->indexText->text(), "2");
  // Round 2 is the second element's row; its part of the last result is hidden.
  EXPECT_EQ(panel.MarkedRow(), panel.Rows()[0]);
  EXPECT_FALSE(panel.lastResultBox->activeSelf());
}

}  // namespace
}  // namespace frontend
