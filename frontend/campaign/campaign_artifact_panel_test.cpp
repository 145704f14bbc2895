// The artifact panel over a campaign of the short definition (artifacts "lamp" and "compass"):
// its status line by stage and collection, the trades it passes to the local controller, and
// the trades it refuses before asking.
#include "frontend/campaign/campaign_artifact_panel.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontend/app/game_session.h"
#include "frontend/app/scene_loader.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/gallery_view.h"
#include "frontend/core/localization.h"
#include "frontend/core/localization_language.h"
#include "frontend/ui/widgets/test_language.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "testing/campaign_fixture/short_campaign_fixture.h"
#include "testing/source_tree/source_tree.h"

namespace frontend {
namespace {

using Panel = CampaignArtifactPanel;
using platform::engine::GameObject;
using platform::engine::Ref;

class CampaignArtifactPanelTest : public ShortCampaignFixture {
 protected:
  void SetUp() override {
    ShortCampaignFixture::SetUp();
    OpenShortCampaignScreen();
  }

  simulation::Participant& Player() { return Campaign().Player(); }

  // The screen's own window, opened by its button, with these offers.
  Panel& OpenWindow(std::vector<simulation::ArtifactDeal> deals = {}) {
    Campaign().ArtifactDeals = std::move(deals);
    const Ref<GameObject> button = GameObject::Find("Artifacts");
    if (!button) throw std::logic_error("no artifact button");
    button->GetComponent<platform::engine::Button>()->onClick.Invoke();
    const Ref<Panel> panel = platform::engine::Object::FindObjectOfType<Panel>();
    if (!panel) throw std::logic_error("no artifact panel");
    return *panel;
  }

  // A bare panel of `entries` artifacts with a status line.
  Panel& BarePanel(int32_t count) {
    const Ref<GameObject> go = GameObject::Create("Bare");
    const Ref<Panel> panel = go->AddComponent<Panel>();
    panel->statusText = go->AddComponent<platform::engine::Text>();
    std::vector<std::string> keys;
    for (int32_t i = 0; i < count; ++i) keys.push_back(i == 0 ? "lamp" : "k" + std::to_string(i));
    panel->entries.resize(keys.size());
    panel->SetEntries(keys);
    return *panel;
  }

  int32_t RoundOfStage(int32_t stage) {
    for (int32_t round = 1; round < 100; ++round) {
      Campaign().Round = round;
      if (Campaign().GetCurrentStageIndex() == stage) return round;
    }
    throw std::logic_error("no such stage");
  }

  static simulation::ArtifactDeal Deal(const char* key, int32_t price, uint8_t kind) {
    simulation::ArtifactDeal deal;
    deal.ArtifactKey = key;
    deal.Price = price;
    deal.Kind = kind;
    return deal;
  }
};

TEST_F(CampaignArtifactPanelTest, TheStatusFollowsTheStageAndTheArtifactsHeld) {
  struct Case {
    int32_t stage;
    int32_t held;
    const char* key;
  };
  for (const Case c :
       {Case{0, 2, Panel::kStageZeroShortKey}, Case{0, 3, Panel::kStageZeroReachedKey},
        Case{1, 5, Panel::kStageOneShortKey}, Case{1, 6, Panel::kStageOneReachedKey}}) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage << " held " << c.held);
    Panel& panel = BarePanel(8);
    // A collection of eight, so that none of these is complete.
    auto definition = std::make_shared<simulation::CampaignDefinition>(Campaign().Def());
    definition->Artifacts->resize(8, definition->Artifacts->front());
    Campaign().Definition = definition;
    Player().ArtifactCounts.clear();
    for (int32_t i = 0; i < c.held; ++i) Player().ArtifactCounts[panel.entries[i].Key] = 1;
    Campaign().Round = RoundOfStage(c.stage);
    panel.Open();
    EXPECT_EQ(panel.CountHeldArtifacts(), c.held);
    EXPECT_EQ(panel.statusText->text(), c.key);
  }
}

// A campaign of fewer artifacts than a stage's goal asks for all of them, and says so.
TEST_F(CampaignArtifactPanelTest, AStageNeverAsksForMoreArtifactsThanTheCampaignHas) {
  UseTestLanguage({{Panel::kStageZeroShortKey, "Find {goal}"},
                   {Panel::kStageZeroReachedKey, "{goal} or more"}});
  for (const int32_t held : {0, 2}) {
    SCOPED_TRACE(held);
    Panel& panel = BarePanel(2);
    auto definition = std::make_shared<simulation::CampaignDefinition>(Campaign().Def());
    definition->Artifacts->resize(2, definition->Artifacts->front());
    Campaign().Definition = definition;
    Player().ArtifactCounts.clear();
    for (int32_t i = 0; i < held; ++i) Player().ArtifactCounts[panel.entries[i].Key] = 1;
    Campaign().Round = RoundOfStage(0);
    Campaign().LevelInProgress = true;  // not a complete collection to claim
    panel.Open();
    EXPECT_EQ(panel.statusText->text(), held == 0 ? "Find 2" : "2 or more");
  }
}

// The window's heading speaks to the player in every language the game ships; it showed the
// participant's inner name ("Player's collection").
TEST_F(CampaignArtifactPanelTest, TheHeadingIsThePlayersOwnInEveryLanguage) {
  for (const auto& file :
       std::filesystem::directory_iterator(::testing_support::SourcePath("data/localization"))) {
    const std::string name = file.path().filename().string();
    if (name.ends_with(".asset.json")) CopyData("localization/" + name);
  }
  const auto languages = platform::engine::Resources::LoadAll<LocalizationLanguage>("localization");
  ASSERT_FALSE(languages.empty());
  Panel& panel = OpenWindow();
  ASSERT_TRUE(panel.playerNameText);
  const std::string inner = Player().Name;
  for (const auto& language : languages) {
    SCOPED_TRACE(language->name());
    Localization::SetLanguage(language);
    panel.Open();
    const std::string heading = panel.playerNameText->text();
    EXPECT_FALSE(heading.empty());
    EXPECT_EQ(heading.find(inner), std::string::npos) << heading;
    EXPECT_EQ(heading.find('{'), std::string::npos) << heading;
  }
}

// The artifacts and gallery windows, opened by their buttons, are opaque over the campaign
// screen: its rows and tiles showed through them. The artifacts' window covers the whole screen:
// smaller, it left the rows' ends and the top bar's buttons beside it, pressable, and under its
// entries.
TEST_F(CampaignArtifactPanelTest, TheArtifactAndGalleryWindowsHideTheScreenBehindThem) {
  const Panel& panel = OpenWindow();
  const Ref<platform::engine::Image> face =
      panel.gameObject()->GetComponent<platform::engine::Image>();
  ASSERT_TRUE(face);
  EXPECT_FLOAT_EQ(face->color().a, 1.0f);
  ASSERT_NE(CampaignUI::Instance(), nullptr);
  std::array<platform::engine::Vector3, 4> window{};
  std::array<platform::engine::Vector3, 4> screen{};
  panel.GetComponent<platform::engine::RectTransform>()->GetWorldCorners(window);
  CampaignUI::Instance()->GetComponent<platform::engine::RectTransform>()->GetWorldCorners(screen);
  EXPECT_LE(window[0].x, screen[0].x);
  EXPECT_LE(window[0].y, screen[0].y);
  EXPECT_GE(window[2].x, screen[2].x);
  EXPECT_GE(window[2].y, screen[2].y);
  const Ref<GameObject> button = GameObject::Find("Gallery");
  ASSERT_TRUE(button);
  button->GetComponent<platform::engine::Button>()->onClick.Invoke();
  const Ref<GalleryView> gallery = platform::engine::Object::FindObjectOfType<GalleryView>();
  ASSERT_TRUE(gallery);
  const Ref<platform::engine::Image> backdrop =
      gallery->gameObject()->GetComponent<platform::engine::Image>();
  ASSERT_TRUE(backdrop);
  EXPECT_FLOAT_EQ(backdrop->color().a, 1.0f);
}

// Before an artifact is picked the detail says how to pick one: by a tap on a phone, by a click
// where the player points with a mouse (it said "Tap one" on the desktop too).
TEST_F(CampaignArtifactPanelTest, TheDefaultDetailSaysClickWhereThePlayerHasAMouse) {
  UseTestLanguage(
      {{Panel::kDefaultTitleKey, "Artifacts"},
       {Panel::kDefaultDescriptionKey, "Tap one."},
       {std::string(Panel::kDefaultDescriptionKey) + Panel::kDesktopSuffix, "Click one."}});
  for (const bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "touch");
    engine().input().mousePresent = mouse;
    Panel& panel = OpenWindow();
    panel.ShowArtifactDetail(nullptr);
    const std::string detail = panel.detailText->text();
    EXPECT_NE(detail.find(mouse ? "Click one." : "Tap one."), std::string::npos) << detail;
  }
}

TEST_F(CampaignArtifactPanelTest, MixedCaseKeysOfThePlayersCountsFindTheirEntry) {
  Player().ArtifactCounts = {{"LaMP", 2}};
  Panel& panel = OpenWindow();
  ASSERT_EQ(panel.entries[0].Key, "lamp");
  EXPECT_EQ(panel.entries[0].Count, 2);
  EXPECT_EQ(panel.entries[0].CountText->text(), "2");
  EXPECT_TRUE(panel.entries[0].HeldMark->activeSelf());
  EXPECT_FALSE(panel.entries[1].HeldMark->activeSelf());
}

TEST_F(CampaignArtifactPanelTest, ABuyAndASaleGoThroughTheControllerAndTheirSlotsGo) {
  Player().SetMoney(1000);
  Player().ArtifactCounts = {{"compass", 2}};
  using D = simulation::ArtifactDeal;
  Panel& panel =
      OpenWindow({Deal("lamp", 300, D::TraderSells), Deal("compass", 200, D::TraderBuys)});
  ASSERT_TRUE(panel.offers);
  ASSERT_EQ(panel.offers->size(), 2u);
  EXPECT_TRUE(panel.offerSlots[0].Root->activeSelf());
  EXPECT_FALSE(panel.offerSlots[2].Root->activeSelf());
  panel.OnOfferClicked(0);
  EXPECT_EQ(Player().Money(), 700);
  EXPECT_EQ(Player().ArtifactCounts.at("lamp"), 1);
  EXPECT_FALSE(panel.offerSlots[0].Root->activeSelf());
  EXPECT_TRUE(Campaign().ArtifactDeals[0].Taken);
  // One offer left: the offers row is not empty.
  EXPECT_FALSE(panel.noOffersText->gameObject()->activeSelf());
  panel.OnOfferClicked(1);
  EXPECT_EQ(Player().Money(), 900);
  EXPECT_EQ(Player().ArtifactCounts.at("compass"), 1);
  EXPECT_EQ(panel.entries[1].Count, 1);
  // None left: a line says so under the offers' title.
  EXPECT_TRUE(panel.noOffersText->gameObject()->activeSelf());
  EXPECT_EQ(panel.noOffersText->text(), Panel::kNoOffersKey);
}

TEST_F(CampaignArtifactPanelTest, ARoundWithoutOffersSaysSoUnderTheOffersTitle) {
  Panel& panel = OpenWindow({});
  ASSERT_TRUE(panel.noOffersText);
  EXPECT_TRUE(panel.noOffersText->gameObject()->activeSelf());
  EXPECT_EQ(panel.noOffersText->text(), Panel::kNoOffersKey);
}

TEST_F(CampaignArtifactPanelTest,
       ABuyAboveTheMoneyAndTheLastOfAFullCollectionAreRefusedOnThePanel) {
  using D = simulation::ArtifactDeal;
  Player().SetMoney(100);
  Player().ArtifactCounts = {{"lamp", 1}, {"compass", 1}};
  Player().LevelIndex = -1;
  Panel& panel = OpenWindow({Deal("crown", 200, D::TraderSells), Deal("lamp", 500, D::TraderBuys)});
  panel.OnOfferClicked(0);
  EXPECT_EQ(Player().Money(), 100);
  EXPECT_FALSE((*panel.offers)[0].Taken);
  EXPECT_TRUE(panel.offerSlots[0].Root->activeSelf());
  // Both artifacts held once: selling the lamp would break the collection.
  panel.OnOfferClicked(1);
  EXPECT_EQ(panel.statusText->text(), Panel::kKeepLastKey);
  EXPECT_EQ(Player().ArtifactCounts.at("lamp"), 1);
  EXPECT_FALSE((*panel.offers)[1].Taken);
  EXPECT_TRUE(panel.claimButton->activeSelf());
}

TEST_F(CampaignArtifactPanelTest, EachOpeningShowsTheSavedGamesOffersAsTheyAreThen) {
  using D = simulation::ArtifactDeal;
  Player().SetMoney(1000);
  Panel& panel = OpenWindow({Deal("lamp", 300, D::TraderSells)});
  panel.OnOfferClicked(0);
  ASSERT_TRUE(Campaign().ArtifactDeals[0].Taken);
  panel.Close();
  // The same deals again: the one taken stays taken.
  Panel& again = OpenWindow(Campaign().ArtifactDeals);
  ASSERT_TRUE(again.offers);
  ASSERT_EQ(again.offers->size(), 1u);
  EXPECT_TRUE((*again.offers)[0].Taken);
  EXPECT_FALSE(again.offerSlots[0].Root->activeSelf());
  again.Close();
  // New deals (a later round's): they are what the window offers.
  Panel& later = OpenWindow({Deal("compass", 100, D::TraderSells)});
  ASSERT_TRUE(later.offers);
  ASSERT_EQ(later.offers->size(), 1u);
  EXPECT_EQ((*later.offers)[0].Key, "compass");
  EXPECT_FALSE((*later.offers)[0].Taken);
  EXPECT_TRUE(later.offerSlots[0].Root->activeSelf());
}

// An offer the controller did not trade stays on offer: a sale of an artifact not held, and a
// buy the controller refuses (its deal is no longer open in the saved game).
TEST_F(CampaignArtifactPanelTest, AnOfferThatWasNotTradedStaysOnOffer) {
  using D = simulation::ArtifactDeal;
  Player().SetMoney(1000);
  Player().ArtifactCounts = {{"lamp", 1}};
  Panel& panel =
      OpenWindow({Deal("compass", 200, D::TraderBuys), Deal("lamp", 100, D::TraderSells)});
  Campaign().ArtifactDeals[1].Taken = true;
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    panel.OnOfferClicked(static_cast<int32_t>(i));
    EXPECT_FALSE((*panel.offers)[i].Taken);
    EXPECT_TRUE(panel.offerSlots[i].Root->activeSelf());
  }
  EXPECT_EQ(Player().Money(), 1000);
  EXPECT_EQ(Player().ArtifactCounts.at("lamp"), 1);
}

}  // namespace
}  // namespace frontend
