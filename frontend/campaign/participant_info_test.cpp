/*
 * Checks the quote key order without a loaded language, by passing lambdas in place of the
 * lookups, and checks on real engine objects what Show writes. The second test reuses one panel
 * for three calls, so later checks depend on what earlier calls left in its texts.
 */
#include "frontend/campaign/participant_info.h"

#include <gtest/gtest.h>

#include "frontend/core/platform_helpers.h"
#include "platform/engine/core/game_object.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using platform::engine::Ref;

TEST(ParticipantInfoQuotesTest, TheBaseKeyComesFirstWhenTheLanguageHasIt) {
  const auto numbered = [](const std::string& prefix) {
    return std::vector<std::string>{prefix + "1", prefix + "2"};
  };
  EXPECT_EQ(ParticipantInfo::QuoteCandidates(
                "Ada", [](const std::string&) { return true; }, numbered),
            (std::vector<std::string>{"campaign.quote.Ada", "campaign.quote.Ada.1",
                                      "campaign.quote.Ada.2"}));
  // A missing base key drops only itself; the numbered keys are still asked for and keep their
  // order.
  EXPECT_EQ(ParticipantInfo::QuoteCandidates(
                "Ada", [](const std::string&) { return false; }, numbered),
            (std::vector<std::string>{"campaign.quote.Ada.1", "campaign.quote.Ada.2"}));
}

class ParticipantInfoTest : public platform::engine::EngineFixture {};

TEST_F(ParticipantInfoTest, ShowFillsTheTextsByModeAndTheLookByName) {
  const Ref<platform::engine::GameObject> go = platform::engine::GameObject::Create("Info");
  const Ref<ParticipantInfo> info = go->AddComponent<ParticipantInfo>();
  // Only these texts and the colour graphic are wired up, so the test also takes Show past its
  // null checks for the images.
  for (Ref<platform::engine::Text>* text : {&info->nameText, &info->moneyText, &info->valueText}) {
    *text = platform::engine::GameObject::Create("Text")->AddComponent<platform::engine::Text>();
  }
  info->colourGraphic =
      platform::engine::GameObject::Create("Colour")->AddComponent<platform::engine::Image>();
  GuyMapping looks;
  GuyMap ada;
  ada.key = "Ada";
  ada.itemColor = platform::engine::Color(0.5f, 0.25f, 1.0f, 1.0f);
  looks.entries.push_back(ada);
  simulation::Participant participant("Ada");
  participant.SetMoney(12345);
  participant.Share = 30;
  info->Show(&looks, participant, true, ParticipantInfo::kShareMode);
  // Compared with the formatter's own result, so the check does not depend on the money format.
  EXPECT_EQ(info->moneyText->text(), PlatformHelpers::FormatMoney(false, 12345.0f));
  EXPECT_EQ(info->valueText->text(), "30%");
  EXPECT_EQ(info->colourGraphic->color(), ada.itemColor);
  // The value text still holds "30%" here, so the next check shows that the money mode overwrites
  // it.
  info->Show(nullptr, participant, false, ParticipantInfo::kMoneyMode);
  EXPECT_EQ(info->valueText->text(), PlatformHelpers::FormatMoneyRounded(0.0f));
  info->Show(nullptr, participant, false, 7);  // other modes keep the value
  EXPECT_EQ(info->valueText->text(), PlatformHelpers::FormatMoneyRounded(0.0f));
  EXPECT_EQ(info->shown, &participant);
}

}  // namespace
}  // namespace frontend
