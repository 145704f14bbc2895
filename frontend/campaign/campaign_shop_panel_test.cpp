// The round's offers panel over a campaign of the short sample definition: its leading entries
// (the item shop, a charge), one entry per offer with its highlight and owned mark, the purchase
// confirmed from the panel, and the values its descriptions show.
#include "frontend/campaign/campaign_shop_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "frontend/app/game_session.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/panel_entry.h"
#include "frontend/core/localization.h"
#include "frontend/core/localization_language.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/ui/button.h"
#include "simulation/campaign/campaign_definition_json.h"
#include "testing/campaign_fixture/short_campaign_fixture.h"
#include "testing/log_capture/log_capture.h"

namespace frontend {
namespace {

using platform::engine::Ref;
using simulation::FixedQ16;

class CampaignShopPanelTest : public ShortCampaignFixture {
 protected:
  void SetUp() override {
    ShortCampaignFixture::SetUp();
    CopyData("localization/en.asset.json");
    Localization::SetLanguage(
        platform::engine::Resources::Load<LocalizationLanguage>("localization/en"));
  }

  // The round's offers: one of each sample template, numbered in that order.
  static std::vector<simulation::PricedOffer> SampleOffers(const simulation::Campaign& campaign) {
    std::vector<simulation::PricedOffer> offers;
    int32_t number = 0;
    for (const simulation::OfferTemplate& t : campaign.Def().OfferTemplates) {
      offers.emplace_back(number++, t, 0, 0, FixedQ16::Zero,
                          std::vector<FixedQ16>(t.Effects.size(), FixedQ16::Zero));
    }
    return offers;
  }

  // The screen of a new short campaign in `round` with the sample offers, and its offers panel.
  CampaignShopPanel& OpenOffers(int32_t round,
                                const std::function<void(simulation::Campaign&)>& prepare = {}) {
    StartGame([&](simulation::Campaign& campaign) {
      campaign.Round = round;
      campaign.Offers = SampleOffers(campaign);
      if (prepare) prepare(campaign);
    });
    CampaignUI& screen = OpenScreen();
    CampaignShopPanel& panel = PanelOf<CampaignShopPanel>(CampaignPanel::Kind::Offers);
    screen.currentPanel = CampaignPanel::Kind::Offers;
    panel.Open(true);
    return panel;
  }

  static Ref<PanelEntry> EntryOf(CampaignShopPanel& panel, int32_t index) {
    for (const Ref<PanelEntry>& entry : panel.entries) {
      if (entry && entry->id == index) return entry;
    }
    return {};
  }

  static void Click(CampaignShopPanel& panel, int32_t index) {
    const Ref<PanelEntry> entry = EntryOf(panel, index);
    ASSERT_TRUE(entry && entry->button) << index;
    entry->button->onClick.Invoke();
  }

  static bool Highlighted(CampaignShopPanel& panel, int32_t index) {
    const Ref<PanelEntry> entry = EntryOf(panel, index);
    return entry && entry->highlight && entry->highlight->activeSelf();
  }
};

TEST_F(CampaignShopPanelTest, TheShopAndAChargeComeFirstAndTheOffersFollowFromIndexTwo) {
  CampaignShopPanel& panel =
      OpenOffers(3, [](simulation::Campaign& campaign) { campaign.Player().ExtensionsLeft = 1; });
  const std::size_t offers = Campaign().Offers.size();
  ASSERT_EQ(panel.entries.size(), 2 + offers);
  EXPECT_EQ(panel.entryTexts.at(0), Localization::Get(CampaignShopPanel::kShopDescriptionKey));
  EXPECT_EQ(panel.entryTexts.at(1), Localization::Get(CampaignShopPanel::kChargeDescriptionKey));
  for (std::size_t i = 0; i < offers; ++i) {
    EXPECT_EQ(panel.entryOffers.at(static_cast<int32_t>(2 + i)), Campaign().Offers[i].Number);
  }
  EXPECT_TRUE(Highlighted(panel, 0));

  // The charge is spent once, and its entry goes: the offers move up to index 1.
  Click(panel, 1);
  panel.Confirm();
  EXPECT_EQ(Campaign().Player().ExtensionsLeft, 0);
  EXPECT_TRUE(Campaign().Player().ExtensionUsed);
  ASSERT_EQ(panel.entries.size(), 1 + offers);
  EXPECT_EQ(panel.entryOffers.at(1), Campaign().Offers[0].Number);

  // The shop entry leads to the item shop (once the round's news no longer holds the panels).
  CampaignUI::Instance()->roundNews = false;
  Click(panel, 0);
  panel.Confirm();
  EXPECT_EQ(CampaignUI::Instance()->currentPanel, CampaignPanel::Kind::Shop);
}

TEST_F(CampaignShopPanelTest,
       BeforeTheShopsRoundOnlyTheOffersAreListedAndAMissingTemplateIsLeftOut) {
  ::testing_support::LogCapture log("CampaignShopPanel");
  CampaignShopPanel& panel = OpenOffers(1, [](simulation::Campaign& campaign) {
    simulation::PricedOffer stray = campaign.Offers.front();
    stray.Number = 9;
    stray.TemplateId = "no-such-offer";
    campaign.Offers.push_back(stray);
  });
  EXPECT_FALSE(CampaignShopPanel::IsShopOpen());
  ASSERT_EQ(panel.entries.size(), Campaign().Offers.size() - 1);
  EXPECT_EQ(panel.entryOffers.at(0), 0);
  EXPECT_NE(log.Text().find("no-such-offer"), std::string::npos);
  EXPECT_EQ(CampaignShopPanel::DescribeOffer(Campaign().Offers.back()),
            Localization::Get(CampaignShopPanel::kMissingKey));
}

// A round with no offer, no charge and the shop still closed: the panel says there is nothing.
TEST_F(CampaignShopPanelTest, AnEmptyOffersPanelSaysSo) {
  CampaignShopPanel& panel =
      OpenOffers(1, [](simulation::Campaign& campaign) { campaign.Offers.clear(); });
  EXPECT_TRUE(panel.entries.empty());
  ASSERT_TRUE(panel.captionText);
  EXPECT_EQ(panel.captionText->text(), Localization::Get(CampaignShopPanel::kEmptyKey));
}

TEST_F(CampaignShopPanelTest, LookingAtEveryOfferClearsTheHighlightsAndTheirPullOnTheBadge) {
  CampaignShopPanel& panel = OpenOffers(1);
  const int32_t count = static_cast<int32_t>(panel.entries.size());
  ASSERT_GT(count, 1);
  for (int32_t i = 0; i < count; ++i) EXPECT_TRUE(Highlighted(panel, i)) << i;
  EXPECT_TRUE(panel.IsBadgeShown() || panel.IsBadgeWaiting());

  Click(panel, 0);
  EXPECT_FALSE(Highlighted(panel, 0));
  EXPECT_TRUE(CampaignShopPanel::HasSeen(Campaign().Offers[0].TemplateId));
  // Clicking it again adds no second seen mark.
  Click(panel, 0);
  const auto& seen = GameSession::StringListA();
  EXPECT_EQ(
      std::count(seen.begin(), seen.end(),
                 std::string(CampaignShopPanel::kSeenPrefix) + Campaign().Offers[0].TemplateId),
      1);
  for (int32_t i = 1; i < count; ++i) Click(panel, i);
  EXPECT_FALSE(panel.IsBadgeShown() || panel.IsBadgeWaiting());
  // Rebuilt, the seen offers come back without their highlight.
  panel.Build();
  for (int32_t i = 0; i < count; ++i) EXPECT_FALSE(Highlighted(panel, i)) << i;
}

TEST_F(CampaignShopPanelTest, MoneyEqualToThePriceBuysAnOfferOnceAndItThenShowsAsOwned) {
  CampaignShopPanel& panel = OpenOffers(1);
  const simulation::PricedOffer offer = Campaign().Offers[0];
  Campaign().Player().SetMoney(offer.Price - 1);
  Click(panel, 0);
  ASSERT_TRUE(panel.confirmControl);
  EXPECT_FALSE(panel.confirmControl->interactable());
  // Too little money: confirming buys nothing.
  panel.Confirm();
  EXPECT_TRUE(Campaign().Player().AcceptedOffers.empty());

  Campaign().Player().SetMoney(offer.Price + 1000);
  Click(panel, 0);
  EXPECT_TRUE(panel.confirmControl->interactable());
  panel.Close();  // the frame's confirm button
  EXPECT_EQ(Campaign().Player().Money(), 1000);
  EXPECT_EQ(Campaign().Player().AcceptedOffers, std::vector<int32_t>{offer.Number});

  // Rebuilt after the answer: the entry is marked owned, it only shows its details, and the
  // campaign is not asked again.
  const Ref<PanelEntry> entry = EntryOf(panel, 0);
  ASSERT_TRUE(entry);
  const Ref<ShopEntry> shopEntry = entry->gameObject()->GetComponent<ShopEntry>();
  ASSERT_TRUE(shopEntry && shopEntry->ownedMarker);
  EXPECT_TRUE(shopEntry->ownedMarker->activeSelf());
  EXPECT_FALSE(EntryOf(panel, 1)->gameObject()->GetComponent<ShopEntry>()->ownedMarker);
  Click(panel, 0);
  EXPECT_FALSE(panel.confirmControl->interactable());
  panel.Confirm();
  EXPECT_EQ(Campaign().Player().Money(), 1000);
  // The controller refuses a second payment also when asked directly.
  panel.Buy(Campaign().Offers[0]);
  EXPECT_EQ(Campaign().Player().Money(), 1000);
}

TEST_F(CampaignShopPanelTest, DescriptionsShowFactorsAsWholePercentsAndOtherValuesAsShortDecimals) {
  struct Case {
    const char* templateId;
    double value;
    const char* shown;
  };
  const Case cases[] = {
      {"loan-discount", 0.75, "Loans this round cost 25% less interest."},
      {"loan-discount", 1.25, "Loans this round cost 25% less interest."},
      // 1.3 is 1.29998 as a Q16 value: a floor would show 29.
      {"loan-discount", 1.3, "Loans this round cost 30% less interest."},
      {"scanner-discount", 0.7, "Scanners cost 30% less in your next level."},
      {"extra-walker", 1.0, "1 more walkers at the start of your next level."},
      {"extra-walker", 1.5, "1.5 more walkers at the start of your next level."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.templateId) + " " + std::to_string(c.value));
    nlohmann::json json = nlohmann::json::parse(SourceData("campaigns/short.json"));
    for (nlohmann::json& t : json["OfferTemplates"]) {
      if (t["Id"] != c.templateId) continue;
      for (const char* bound : {"Minimums", "Maximums"}) {
        for (nlohmann::json& v : t["Effects"][0][bound]) v = c.value;
      }
    }
    GameSession::StartNewGame(std::make_shared<const simulation::CampaignDefinition>(
                                  simulation::ReadCampaignDefinitionJson(json.dump())),
                              7, std::string());
    simulation::Campaign& campaign = Campaign();
    const simulation::OfferTemplate& t = *campaign.Def().FindOfferTemplate(c.templateId);
    const simulation::PricedOffer offer(0, t, 0, 0, FixedQ16::Zero, {FixedQ16::Zero});
    campaign.Player().SetMoney(offer.Price);
    const std::string affordable = CampaignShopPanel::DescribeOffer(offer);
    EXPECT_EQ(affordable.substr(0, affordable.find('\n')), c.shown);
    EXPECT_NE(affordable.find(Localization::Get(CampaignShopPanel::kPriceAffordableKey)),
              std::string::npos);
    campaign.Player().SetMoney(offer.Price - 1);
    EXPECT_NE(CampaignShopPanel::DescribeOffer(offer).find(
                  Localization::Get(CampaignShopPanel::kPriceExpensiveKey)),
              std::string::npos);
  }
}

}  // namespace
}  // namespace frontend
