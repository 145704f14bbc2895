// The tutorial and tips controller in the game's level scene, with the real hint queue and a
// saved game of campaign B: tips once per saved game, the low-money tip, the launches that only
// reset the locks, skipping the tutorial, and the guidance overlay's frames.

#include "frontend/level/tutorial_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/app/game_session.h"
#include "frontend/app/save_manager.h"
#include "frontend/app/scene_loader.h"
#include "frontend/core/localization.h"
#include "frontend/core/main_thread_dispatcher.h"
#include "frontend/core/pause_state.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/core/pointer_util.h"
#include "frontend/level/cell_frame.h"
#include "frontend/level/grid_math.h"
#include "frontend/level/hud_components.h"
#include "frontend/level/input_bindings.h"
#include "frontend/level/level_camera_controller.h"
#include "frontend/level/level_command_entry.h"
#include "frontend/level/level_scene.h"
#include "frontend/level/level_script.h"
#include "frontend/level/level_tools_scene.h"
#include "frontend/level/pause_menu.h"
#include "frontend/level/pause_menu_page_button.h"
#include "frontend/level/pause_menu_scene.h"
#include "frontend/level/placement_button.h"
#include "frontend/level/tutorial_focus_rules.h"
#include "frontend/level/tutorial_market_hints.h"
#include "frontend/level/tutorial_texts.h"
#include "frontend/ui/popups/hint_panel.h"
#include "frontend/ui/popups/hint_queue.h"
#include "platform/engine/core/player_prefs.h"
#include "platform/engine/core/scene_manager.h"
#include "platform/engine/core/time.h"
#include "platform/engine/render/camera.h"
#include "simulation/campaign/campaign_definition.h"
#include "simulation/campaign/campaign_definition_json.h"
#include "simulation/model/command_type.h"
#include "simulation/model/level_node.h"
#include "simulation/model/market.h"
#include "simulation/model/observable_store.h"
#include "simulation/model/storage_attachment.h"
#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/level_fixture/level_fixture.h"
#include "testing/source_tree/source_tree.h"

namespace frontend {
namespace {

using namespace platform::engine;
namespace texts = tutorial_texts;

class TutorialTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    CopyData("levels/tutorial.json");
    CopyData("localization/en.asset.json");
    Localization::SetLanguage(Resources::Load<LocalizationLanguage>("localization/en"));
    SetScreen(1920, 1080, 264.0f);
    SceneManager::RegisterScene(SceneLoader::kGameScene, BuildLevelScene);
    // The tips option is on by default; the scripted first level is off unless a test asks.
    PlayerPrefs::SetInt(GameSession::kOptionCPreference, 1);
  }
  void TearDown() override {
    TutorialController::ClearLocks();
    LevelFixture::TearDown();
  }

  // A new saved game of a campaign of family B (the short campaign renamed, or another sample
  // campaign), its definition changed by `edit` first.
  static void StartCampaignB(bool scripted = false,
                             const std::function<void(simulation::CampaignDefinition&)>& edit = {},
                             std::string_view sample = "short") {
    auto definition =
        std::make_shared<simulation::CampaignDefinition>(simulation::ReadCampaignDefinitionJson(
            SourceData("campaigns/" + std::string(sample) + ".json")));
    definition->Name = std::string(GameSession::kFamilyB) + " tutorial";
    if (edit) edit(*definition);
    GameSession::StartNewGame(definition, 11, "Lena");
    GameSession::Options().OptionA = scripted;
    GameSession::Options().OptionB = true;
  }

  // The campaign's level in campaign mode (not a campaign game): tips are on.
  TutorialController& StartLevel() {
    SceneLoader::LaunchCampaignMenuGame();
    level = &WaitForLevel();
    EXPECT_FALSE(level->HasFailed) << level->FailureReason();
    StepFrames(2);
    tutorial = Object::FindObjectOfType<TutorialController>();
    EXPECT_TRUE(tutorial && tutorial->HasStarted());
    return *tutorial;
  }

  // The level scene as a touch (finger) or a desktop (highlight frames) build makes it.
  static void UseLevelSceneOf(bool mobile) {
    SceneManager::RegisterScene(SceneLoader::kGameScene, [mobile](Scene& scene) {
      BuildLevelScene(scene);
      Object::FindObjectOfType<TutorialController>()->mobile = mobile;
    });
  }
  // The text of the hint shown, or empty.
  std::string CurrentText() const {
    const auto& current = tutorial->hintQueue->Current;
    return tutorial->hintQueue->IsShown() && current && current->Message ? *current->Message : "";
  }
  bool Showing(std::string_view key) const { return CurrentText() == Localization::Get(key); }
  // The player reads the shown hint on.
  void Continue() {
    ASSERT_TRUE(tutorial->hintQueue->Panel && tutorial->hintQueue->Panel->FirstButton);
    Click(CanvasFixture::ScreenCenter(tutorial->hintQueue->Panel->FirstButton));
    StepFrames(2);
  }

  static bool Shown(std::string_view key) {
    const auto& shown = GameSession::Options().TextListB;
    return std::find(shown.begin(), shown.end(), key) != shown.end();
  }
  // The hint of that text is shown or queued.
  bool HasHint(std::string_view key) const {
    const std::string text = Localization::Get(key);
    return tutorial->hintQueue->HasItem([&](const HintItem& h) { return h.Message == text; }) ||
           (tutorial->hintQueue->Current && tutorial->hintQueue->Current->Message == text);
  }
  void BuyTier() {
    level->AddMoney(5000.0f);
    ASSERT_TRUE(level->Commands().Issue(simulation::CommandType::BuyNextTier));
  }

  LevelScript* level = nullptr;
  Ref<TutorialController> tutorial;
};

TEST_F(TutorialTest, ATipShownIsNotOfferedInTheNextLevelOfTheGame) {
  StartCampaignB();
  StartLevel();
  ASSERT_TRUE(tutorial->lowMoneyTipPending);
  level->AddMoney(400.0f - level->Query().Money().ToFloat());
  StepFrames(1);
  EXPECT_TRUE(Shown(texts::kTipLowMoney));
  EXPECT_TRUE(HasHint(texts::kTipLowMoney));

  LeaveLevel();
  StartLevel();
  EXPECT_FALSE(tutorial->lowMoneyTipPending) << "never offered again in this game";
  level->AddMoney(400.0f - level->Query().Money().ToFloat());
  StepFrames(2);
  EXPECT_FALSE(HasHint(texts::kTipLowMoney));
  EXPECT_EQ(std::count(GameSession::Options().TextListB.begin(),
                       GameSession::Options().TextListB.end(), std::string(texts::kTipLowMoney)),
            1);
}

TEST_F(TutorialTest, TheTierTipAtTheTierLimitShowsNothingAndReturnsInTheNextLevel) {
  StartCampaignB();
  StartLevel();
  // All tiers but the last bought while the tip does not listen; the last one reaches the limit.
  const int32_t limit = level->Query().GetTierLimit();
  ASSERT_GE(limit, 1);
  tutorial->hintQueue->HideCurrent();
  GameSession::Options().TextListB.emplace_back(texts::kTipTier);
  for (int32_t i = 0; i + 1 < limit; ++i) BuyTier();
  GameSession::Options().TextListB.clear();
  tutorial->SubscribeTips();
  BuyTier();
  ASSERT_TRUE(level->Query().IsTierLimitReached());
  EXPECT_FALSE(Shown(texts::kTipTier));
  EXPECT_FALSE(HasHint(texts::kTipTier));
  EXPECT_FALSE(tutorial->IsWaiting(texts::kTipTier)) << "not offered again in this level";

  LeaveLevel();
  StartLevel();
  EXPECT_TRUE(tutorial->IsWaiting(texts::kTipTier)) << "offered in the next level";
}

TEST_F(TutorialTest, TheLowMoneyTipFiresOnceBelow500NotAt500) {
  StartCampaignB();
  StartLevel();
  ASSERT_TRUE(tutorial->lowMoneyTipPending);
  level->AddMoney(500.0f - level->Query().Money().ToFloat());
  StepFrames(2);
  ASSERT_EQ(level->Query().Money(), simulation::FixedQ32::FromInt(500));
  EXPECT_TRUE(tutorial->lowMoneyTipPending);
  EXPECT_FALSE(Shown(texts::kTipLowMoney));
  level->AddMoney(-1.0f);
  StepFrames(1);
  EXPECT_FALSE(tutorial->lowMoneyTipPending);
  EXPECT_TRUE(Shown(texts::kTipLowMoney));
  EXPECT_TRUE(HasHint(texts::kTipLowMoney));
  level->AddMoney(-1.0f);
  StepFrames(2);
  EXPECT_FALSE(tutorial->lowMoneyTipPending);
}

TEST_F(TutorialTest, TipsOffACampaignGameOrNoCampaignModeOnlyResetTheLocks) {
  struct Case {
    const char* name;
    bool tipsOff;
    bool campaignMode;
    bool campaignGame;
  };
  for (const Case& c :
       {Case{"tips off", true, true, false}, Case{"a campaign game", false, true, true},
        Case{"no campaign mode", false, false, false}}) {
    SCOPED_TRACE(c.name);
    StartCampaignB(/*scripted=*/true);
    GameSession::SetOptionC(c.tipsOff);
    TutorialController::MarketInputLocked = TutorialController::NodeInputLocked = true;
    TutorialController::ButtonsLocked = TutorialController::ClockFrozen = true;
    TutorialController::SavedBindingsB.push_back(InputBinding::Key(KeyCode::F));
    if (c.campaignGame) {
      SceneLoader::LaunchCampaignLevel(simulation::testing_support::LoadSetup("standard", 7), 1);
    } else {
      SceneLoader::LaunchCampaignMenuGame();
    }
    SceneLoader::State().IsCampaignMode = c.campaignMode;
    level = &WaitForLevel();
    StepFrames(2);
    tutorial = Object::FindObjectOfType<TutorialController>();
    ASSERT_TRUE(tutorial && tutorial->HasStarted());
    EXPECT_FALSE(TutorialController::MarketInputLocked || TutorialController::NodeInputLocked ||
                 TutorialController::ButtonsLocked || TutorialController::ClockFrozen);
    EXPECT_TRUE(TutorialController::SavedBindingsB.empty()) << "the bindings were given back";
    EXPECT_FALSE(tutorial->lowMoneyTipPending);
    EXPECT_FALSE(tutorial->IsWaiting(texts::kTipTier));
    EXPECT_FALSE(level->TutorialMode) << "no scripted level";
    EXPECT_FALSE(tutorial->hintQueue->HasItems());
    EXPECT_FALSE(tutorial->hintQueue->IsShown());
    LeaveLevel();
  }
}

TEST_F(TutorialTest, SkipTutorialTurnsTipsOffAndReloadsUnscripted) {
  StartCampaignB(/*scripted=*/true);
  StartLevel();
  ASSERT_TRUE(level->TutorialMode);
  ASSERT_TRUE(TutorialController::ClockFrozen);
  const Ref<TutorialController> before = tutorial;
  TutorialController::SkipTutorial();
  EXPECT_TRUE(GameSession::IsOptionCEnabled());
  EXPECT_FALSE(GameSession::OptionA());
  // The level starts again, without the scripted tutorial and without tips.
  StepUntil([&before] {
    const Ref<TutorialController> t = Object::FindObjectOfType<TutorialController>();
    return !before && t && t->HasStarted() && LevelScript::Current() != nullptr;
  });
  StepFrames(2);
  EXPECT_FALSE(LevelScript::Current()->TutorialMode);
  EXPECT_FALSE(TutorialController::ClockFrozen);
  EXPECT_FALSE(Object::FindObjectOfType<TutorialController>()->lowMoneyTipPending);
}

// A new game of a shipped campaign, as the menu's new-game set-up starts it: only the
// definition of family B opens with the scripted first level.
TEST_F(TutorialTest, OnlyTheShippedCampaignOfFamilyBStartsWithTheScriptedLevel) {
  struct Case {
    std::string_view name;
    bool scripted;
  };
  for (const Case& c :
       {Case{SaveManager::kSaveNameA, false}, Case{SaveManager::kSaveNameB, true}}) {
    SCOPED_TRACE(std::string(c.name));
    const auto definition = std::make_shared<const simulation::CampaignDefinition>(
        simulation::ReadCampaignDefinitionJson(
            SourceData("campaigns/" + std::string(c.name) + ".json")));
    ASSERT_EQ(definition->Name, c.name);
    GameSession::StartNewGame(definition, 11, std::string());
    EXPECT_EQ(GameSession::IsCampaignNamedA(), !c.scripted);
    EXPECT_EQ(GameSession::IsCampaignNamedB(), c.scripted);
    EXPECT_EQ(GameSession::OptionA(), c.scripted);
    StartLevel();
    EXPECT_EQ(level->TutorialMode, c.scripted);
    EXPECT_EQ(TutorialController::ClockFrozen, c.scripted);
    LeaveLevel();
  }
}

// Campaign A's first three rounds each open with their hint; the first also hides the scene's
// marked objects.
TEST_F(TutorialTest, CampaignAOpensRoundsOneToThreeWithAHintAndRoundOneHidesTheMarked) {
  auto marked = std::make_shared<Ref<GameObject>>();
  SceneManager::RegisterScene(SceneLoader::kGameScene, [marked](Scene& scene) {
    BuildLevelScene(scene);
    *marked = GameObject::Create("Marked");
    (*marked)->AddComponent<LookupMarker>();
  });
  struct Case {
    int32_t round;
    std::string_view hint;  // empty: none
    bool markedHidden;
  };
  for (const Case& c : {Case{1, texts::kRoundA1, true}, Case{2, texts::kRoundA2, false},
                        Case{3, texts::kRoundA3, false}, Case{4, {}, false}}) {
    SCOPED_TRACE(c.round);
    StartCampaignB(false, [](simulation::CampaignDefinition& d) {
      d.Name = std::string(GameSession::kFamilyA) + " test";
    });
    ASSERT_TRUE(GameSession::IsCampaignNamedA());
    GameSession::Campaign()->Round = c.round;
    StartLevel();
    ASSERT_TRUE(*marked);
    EXPECT_EQ((*marked)->activeSelf(), !c.markedHidden);
    if (c.hint.empty()) {
      EXPECT_FALSE(tutorial->hintQueue->IsShown()) << CurrentText();
    } else {
      EXPECT_TRUE(Showing(c.hint)) << CurrentText();
    }
    LeaveLevel();
  }
}

// ---- Campaign B's scripted first level, played by injected input ----

class ScriptedLevelTest : public TutorialTest {
 protected:
  void SetUp() override {
    TutorialTest::SetUp();
    StartCampaignB(/*scripted=*/true);
    StartLevel();
    // The game's run object, kept across scenes, holds the one event system.
    CanvasFixture::MakeEventSystem();
    camera = GameObject::Find(kLevelCameraName)->GetComponent<Camera>();
    market = &*level->Query().State().Markets.front();
  }
  // Frames until the hint of the key shows; tips that come meanwhile are read on (continued).
  void AdvanceTo(std::string_view key) {
    StepUntil([&] {
      if (Showing(key)) return true;
      const auto& current = tutorial->hintQueue->Current;
      if (tutorial->hintQueue->IsShown() && current && current->Message &&
          current->Message->rfind("tip", 0) != 0 && IsTip(*current->Message)) {
        Continue();
      }
      return Showing(key);
    });
  }
  static bool IsTip(const std::string& text) {
    for (std::string_view tip :
         {texts::kTipSpill, texts::kTipSecondContent, texts::kTipLinkDug, texts::kTipLowMoney,
          texts::kTipTier, texts::kTipTierMore, texts::kTipLinkUpgrade, texts::kTipScanner}) {
      if (text == Localization::Get(tip)) return true;
    }
    return false;
  }
  void ClickTool(const char* path) {
    ClickPath(path);
    StepFrames(1);
  }
  Vector2 ScreenOf(Vector3 world) const {
    const Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  // A screen point just under (or, where the focus mask's hole ends at the surface, just over)
  // the surface where the test holds for its level x, scanning out from the middle of the
  // screen. (The hint's bubble covers the middle: a spot under an interface element is skipped.)
  std::optional<Vector2> SurfaceSpot(const std::function<bool(simulation::FixedQ16)>& fits) {
    for (float height : {-0.5f, 0.5f}) {
      for (float step = 0.0f; step < 900.0f; step += 8.0f) {
        for (float px : {960.0f + step, 960.0f - step}) {
          const Vector3 top = camera->ScreenToWorldPoint(Vector3(px, 0.0f, 0.0f));
          const Vector3 screen = camera->WorldToScreenPoint(Vector3(top.x, height, 0.0f));
          const Vector3 world = camera->ScreenToWorldPoint(Vector3(px, screen.y, 0.0f));
          const auto at =
              simulation::FixedVector2::FromPacked(GridMath::WorldToGrid(world.x, world.y));
          if (screen.y <= 200.0f || !fits(at.X)) continue;
          MoveMouse(Vector2(px, screen.y));
          if (!PointerUtil::IsPointerOverUi()) return Vector2(px, screen.y);
        }
      }
    }
    return std::nullopt;
  }
  void PlaceWith(const char* tool, const std::function<bool(simulation::FixedQ16)>& fits) {
    ClickTool(tool);
    const Ref<PlacementButton> button = GameObject::Find(tool)->GetComponent<PlacementButton>();
    EXPECT_TRUE(button->IsArmed) << tool;
    const std::optional<Vector2> spot = SurfaceSpot(fits);
    ASSERT_TRUE(spot.has_value());
    Click(*spot);
    StepFrames(2);
    std::string codes;
    for (int32_t c : RecordedCodes(*level)) codes += std::to_string(c) + " ";
    EXPECT_FALSE(button->IsArmed) << codes;
  }
  void ExpectLocked() { EXPECT_TRUE(TutorialController::MarketInputLocked); }

  Ref<Camera> camera;
  const simulation::Market* market = nullptr;
};

TEST_F(ScriptedLevelTest, TheFirstLevelIsPlayedStepByStepToItsMoneyGoal) {
  namespace tools = level_tools_scene;
  ASSERT_TRUE(level->TutorialMode);
  ASSERT_TRUE(level->DisableSaving) << "the set-up changed the level outside the log";
  ASSERT_TRUE(Showing(texts::kScripted[0]));
  EXPECT_FALSE(tutorial->hudButtonC->gameObject()->activeSelf());
  const double flatPrice = market->SellingPrice().ToDouble();
  ExpectLocked();
  // No tool to spend with yet: the clock stands still.
  StepFrames(5);
  EXPECT_EQ(level->Tick(), 0);
  EXPECT_TRUE(TutorialController::ClockFrozen);
  Continue();
  EXPECT_EQ(market->SellingPrice().ToDouble(), flatPrice) << "market 0's price is flat";

  // Button C (the walker tool), then a walker placed, then its first stop.
  ASSERT_TRUE(Showing(texts::kScripted[1]))
      << CurrentText() << " shown " << tutorial->hintQueue->IsShown() << " items "
      << tutorial->hintQueue->Items.size() << " cur "
      << (tutorial->hintQueue->Current ? tutorial->hintQueue->Current->Message.value_or("-")
                                       : "none");
  ASSERT_TRUE(tutorial->hudButtonC->gameObject()->activeSelf());
  // A tool is offered, so money can go: the clock runs from now on.
  StepFrames(1);
  EXPECT_FALSE(TutorialController::ClockFrozen);
  const std::size_t walkers = level->Query().State().Walkers.size();
  PlaceWith(tools::kWalkerPath,
            [&](simulation::FixedQ16 x) { return level->Query().CanPlaceWalkerAt(x); });
  EXPECT_FALSE(tutorial->hudButtonC->interactable()) << "locked once pressed";
  ASSERT_EQ(level->Query().State().Walkers.size(), walkers + 1);
  ASSERT_TRUE(Showing(texts::kScripted[3])) << CurrentText();
  StepUntil([&] { return !tutorial->IsWaiting("walker_event"); });
  ExpectLocked();

  // Button D (the storage tool), then a storage attachment.
  ASSERT_TRUE(Showing(texts::kScripted[4])) << CurrentText();
  PlaceWith(tools::kAttachmentPath,
            [&](simulation::FixedQ16 x) { return level->Query().IsValidAttachmentPosition(x); });
  ASSERT_EQ(level->Query().State().StorageAttachments.size(), 1u);
  ASSERT_TRUE(Showing(texts::kScripted[6])) << CurrentText();
  ASSERT_TRUE(tutorial->IsWaiting("link_to_store"));
  // The HUD's focus mask holds its hole on the root node.
  const Ref<CellFrame> mask = Object::FindObjectOfType<CellFrame>();
  ASSERT_TRUE(mask);
  EXPECT_TRUE(mask->IsShown() && mask->FollowsCell());
  EXPECT_EQ(
      mask->TargetPoint(),
      GridMath::GridToWorld(
          level->Query().State().StorageAttachments.front()->RootNode()->Position.ToPacked()));

  // A link to open ground keeps the step waiting; one into the deposit completes it.
  StepSeconds(1.2);  // the camera's zoom
  const simulation::LevelNode* root = level->Query().State().StorageAttachments.front()->RootNode();
  const auto& store = *level->Query().State().Stores.front();
  const Vector2 from = ScreenOf(GridMath::GridToWorld(root->Position.ToPacked()));
  const Vector3 rootWorld = GridMath::GridToWorld(root->Position.ToPacked());
  // A pipe from the node to open ground (built here through the level's command entry, as the
  // mask lets a drag end only in its hole) keeps the step waiting.
  std::optional<simulation::FixedVector2> open;
  for (float dy = 2.0f; dy < 30.0f && !open; dy += 1.0f) {
    const Vector3 at = rootWorld + Vector3(0.0f, -dy, 0.0f);
    const auto p = simulation::FixedVector2::FromPacked(GridMath::WorldToGrid(at.x, at.y));
    if (level->Query().FindNodeNear(p) == nullptr &&
        level->Simulation()->FindStoreAt(p) == nullptr &&
        level->Query().CheckLinkFromNode(*root, p) == simulation::CommandRefusal::None) {
      open = p;
    }
  }
  ASSERT_TRUE(open.has_value());
  ASSERT_TRUE(level->Commands().Issue(simulation::CommandType::BuildLink, root->Id,
                                      {open->X.raw, open->Y.raw}));
  StepFrames(2);
  ASSERT_GE(level->Query().State().Links.size(), 1u);
  EXPECT_TRUE(tutorial->IsWaiting("link_to_store")) << "a node without a deposit";
  const Vector2 to = ScreenOf(GridMath::GridToWorld(store.Position.ToPacked()));
  MoveMouse(from);
  EXPECT_FALSE(PointerUtil::IsPointerOverUi()) << "the mask's hole is on the node";
  Drag(from, to, 8);
  StepFrames(2);
  EXPECT_FALSE(tutorial->IsWaiting("link_to_store"));
  EXPECT_TRUE(TutorialController::NodeInputLocked);
  // The first pipe, dug through meanwhile, brings its tip: the player reads it on.
  AdvanceTo(texts::kLinkHints[0]);
  ExpectLocked();

  // Button F (the wagon tool) shown, then a wagon, sent to market 0 at once.
  ASSERT_TRUE(tutorial->hudButtonF->gameObject()->activeSelf());
  PlaceWith(tools::kWagonPath,
            [&](simulation::FixedQ16 x) { return level->Query().IsValidWagonPosition(x); });
  ASSERT_EQ(level->Query().State().TimedObjects.size(), 1u);
  EXPECT_EQ(level->Query().CountWagonsForMarket(*market), 1) << "sent to market 0";
  // The market panel ignores the player meanwhile.
  EXPECT_TRUE(TutorialController::MarketInputLocked);

  // On a touch platform the wagon tool is shown once more, then it stays for the player.
  if (tutorial->mobile) {
    AdvanceTo(texts::kLinkHints[2]);
    ClickTool(tools::kWagonPath);
  }
  // The goal's hint comes with market 0's first sale, and is checked at each sale after it.
  LevelScript::SetFastForwardLatched(true);
  const std::string goal = Localization::GetWithParams(
      texts::kMoneyGoal,
      {texts::kMoneyGoalParameter, PlatformHelpers::FormatMoneyRounded(1350.0f)});
  StepUntil([&] { return CurrentText() == goal || Showing(texts::kGoalReached); });
  level->AddMoney(1400.0f - level->Query().Money().ToFloat());
  AdvanceTo(texts::kGoalReached);
  EXPECT_GT(level->Tick(), 0) << "the clock ran once a tool was offered";
  // The set-ups changed the level outside its command log: it saves no replay, even once the
  // tutorial flag is cleared (the refund steps clear it).
  GameSession::SetReplayRecord(nullptr);
  level->TutorialMode = false;
  level->SaveReplay();
  EXPECT_EQ(GameSession::GetReplayRecord(), nullptr);
}

// ---- Round 1 of campaign B, on a desktop (no finger, no zoom lessons) ----

class RoundOneTest : public TutorialTest {
 protected:
  void SetUp() override {
    TutorialTest::SetUp();
    UseLevelSceneOf(/*mobile=*/false);
    StartCampaignB(/*scripted=*/false);
    ASSERT_EQ(GameSession::Campaign()->Round, 1);
    StartLevel();
    CanvasFixture::MakeEventSystem();
    market = level->Query().State().Markets.front().get();
  }
  void FlatPrice(double price) {
    level->SetMarketWavesOutsideLog(
        0, simulation::FixedQ16::FromDouble(price), {simulation::FixedQ16::Zero},
        {simulation::FixedQ16::FromInt(1)}, {simulation::FixedQ16::Zero});
    StepFrames(3);
  }
  // Through the round's hints to its price watch: a wagon bought, the wagon hints read.
  void ToPriceWatch() {
    ASSERT_TRUE(Showing(texts::kRoundOne[6])) << CurrentText();
    Continue();
    level->AddMoney(1000.0f);
    ASSERT_TRUE(level->Commands().Issue(simulation::CommandType::PlaceTimedObject,
                                        LevelCommandEntry::kNoTarget, {WagonX().raw}));
    StepFrames(2);
    ASSERT_TRUE(Showing(texts::kWagonHints[0])) << CurrentText();
    // The round's tools are there from the start: its clock never stood still.
    EXPECT_FALSE(TutorialController::ClockFrozen);
    FlatPrice(0.9);
    Continue();
    EXPECT_FALSE(TutorialController::ClockFrozen);
    ASSERT_TRUE(Showing(texts::kWagonHints[1])) << CurrentText();
    Continue();
  }
  simulation::FixedQ16 WagonX() const {
    for (int32_t x = -100; x < 100; x += 5) {
      if (level->Query().IsValidWagonPosition(simulation::FixedQ16::FromInt(x))) {
        return simulation::FixedQ16::FromInt(x);
      }
    }
    return simulation::FixedQ16::Zero;
  }
  // The level x of the newest highlight frame.
  float FrameX() const {
    const Vector2 p = tutorial->activeHighlights.back().position;
    return p.x / GridMath::GetScale();
  }

  const simulation::Market* market = nullptr;
};

TEST_F(RoundOneTest, ThePriceWatchQueuesBothHintsAt055AndEndsAt051) {
  ToPriceWatch();
  // The level held still, market 0's price is set as the sales step would leave it.
  PauseState::SetPaused(true, false, false);
  simulation::Market& first = *level->Simulation()->State().Markets.front();
  auto price = [&](double p) {
    first.Price = simulation::FixedQ16::FromDouble(p);
    first.Premium = simulation::FixedQ16::Zero;
    StepFrames(2);
  };
  const std::string depot = Localization::Get(texts::kPriceHintDepot);
  const std::string place = Localization::Get(texts::kPriceHintPlace);
  auto has = [&](const std::string& text) {
    return CurrentText() == text ||
           tutorial->hintQueue->HasItem([&](const HintItem& h) { return h.Message == text; });
  };
  price(0.56);
  EXPECT_FALSE(has(depot) || has(place));
  // Exactly 0.55: both hints in the same frame.
  first.Price = simulation::FixedQ16::FromDouble(0.55);
  first.Premium = simulation::FixedQ16::Zero;
  ASSERT_LE(first.SellingPrice().ToFloat(), 0.55f);
  StepFrames(1);
  EXPECT_TRUE(has(depot) && has(place));
  EXPECT_TRUE(tutorial->IsWatchingPrice()) << "on until 0.51";
  price(0.52);
  EXPECT_TRUE(tutorial->IsWatchingPrice());
  price(0.51);
  EXPECT_FALSE(tutorial->IsWatchingPrice());
  PauseState::SetPaused(false, false, false);
}

TEST_F(RoundOneTest, TheDepotStepTopsTheMoneyUpTakesTheKeysAndTheDepotGivesThemBack) {
  ToPriceWatch();
  const Ref<InputBindings> input = InputBindings::Instance();
  const std::size_t keys = input->tool50Action->GetBindings().size();
  ASSERT_GT(keys, 0u);
  const float price = level->Query().GetDepotBuildPrice().ToFloat();
  // (The low-money tip was read in an earlier level.)
  tutorial->lowMoneyTipPending = false;
  level->AddMoney(10.0f - level->Query().Money().ToFloat());
  PauseState::SetPaused(true, false, false);
  level->Simulation()->State().Markets.front()->Price = simulation::FixedQ16::FromDouble(0.5);
  StepFrames(2);
  PauseState::SetPaused(false, false, false);
  StepFrames(1);
  ASSERT_TRUE(Showing(texts::kPriceHintDepot)) << CurrentText();
  EXPECT_FLOAT_EQ(level->Query().Money().ToFloat(), price + 1.0f);
  EXPECT_TRUE(input->tool50Action->GetBindings().empty());
  EXPECT_FALSE(tutorial->hudButtonC->interactable());
  EXPECT_TRUE(tutorial->hudButtonE->gameObject()->activeSelf());
  // The depot tool pressed: the second hint points at the first free spot from -50.
  tutorial->hudButtonE->onClick.Invoke();
  StepFrames(2);
  ASSERT_TRUE(Showing(texts::kPriceHintPlace)) << CurrentText();
  ASSERT_TRUE(tutorial->IsWaiting("depot"));
  ASSERT_FALSE(tutorial->activeHighlights.empty());
  EXPECT_NEAR(FrameX(), -50.0f, 0.01f);
  ASSERT_TRUE(level->Commands().Issue(simulation::CommandType::PlaceDepot,
                                      LevelCommandEntry::kNoTarget,
                                      {simulation::FixedQ16::FromInt(-50).raw}));
  StepFrames(2);
  EXPECT_FALSE(tutorial->IsWaiting("depot"));
  EXPECT_EQ(input->tool50Action->GetBindings().size(), keys) << "the keys came back";
  EXPECT_TRUE(TutorialController::SavedBindingsA.empty());
  EXPECT_TRUE(tutorial->hudButtonC->interactable());
  EXPECT_TRUE(Showing(texts::kDepotPlaced)) << CurrentText();
}

TEST_F(RoundOneTest, TheDepotSearchTakesTheRightHalfOnlyWhenTheLeftIsFullAndFallsBackWithoutRoom) {
  level->AddMoney(100000.0f);
  const int32_t half = level->Query().Config().HalfWidth.FloorToInt();
  for (int32_t x = -50; x > -half; x -= 1) {
    const auto at = simulation::FixedQ16::FromInt(x);
    if (level->Query().CanPlaceDepotAt(at)) {
      ASSERT_TRUE(level->Commands().Issue(simulation::CommandType::PlaceDepot,
                                          LevelCommandEntry::kNoTarget, {at.raw}));
    }
  }
  tutorial->PlaceAtFreeSpot();
  ASSERT_FALSE(tutorial->activeHighlights.empty());
  EXPECT_GE(FrameX(), 0.0f) << "the left half is full";
  EXPECT_EQ(static_cast<int32_t>(FrameX()) % 10, 0);
}

// A depot search without room hands its completion to the main-thread queue: it runs later, and
// not at all once the controller is gone.
TEST_F(RoundOneTest, TheNoRoomFallbackCompletesLaterAndNeverCallsAControllerThatIsGone) {
  MainThreadDispatcher::Queue().Clear();
  const simulation::FixedQ16 half = level->Query().Config().HalfWidth;
  // No room at all: the surface has no width for the search.
  auto searchWithoutRoom = [&] {
    level->EditConfigOutsideLog([](simulation::LevelConfig& c) { c.HalfWidth = {}; });
    tutorial->PlaceAtFreeSpot();
    level->EditConfigOutsideLog([half](simulation::LevelConfig& c) { c.HalfWidth = half; });
    EXPECT_TRUE(tutorial->IsWaiting("depot"));
    EXPECT_TRUE(Showing(texts::kNoFreeSpot) || tutorial->hintQueue->HasItem([](const HintItem& h) {
      return h.Message == Localization::Get(texts::kNoFreeSpot);
    }));
  };
  searchWithoutRoom();
  ASSERT_EQ(MainThreadDispatcher::Queue().Count(), 1u);
  MainThreadDispatcher::Action action;
  ASSERT_TRUE(MainThreadDispatcher::Queue().TryDequeue(action));
  action();
  EXPECT_FALSE(tutorial->IsWaiting("depot")) << "completed as if a depot had been placed";

  searchWithoutRoom();
  ASSERT_TRUE(MainThreadDispatcher::Queue().TryDequeue(action));
  LeaveLevel();
  action();  // the controller went with its level: nothing is called
}

// ---- Round 1's date hint, on a calendar whose first period reaches day 14 ----

class DateHintTest : public TutorialTest {
 protected:
  void SetUp() override {
    TutorialTest::SetUp();
    // The short campaign's periods last three days: here two of fifteen, in the same time.
    StartCampaignB(false, [](simulation::CampaignDefinition& d) {
      nlohmann::json config = nlohmann::json::parse(d.LevelConfigJson);
      config["PeriodDays"] = {15, 15};
      d.LevelConfigJson = config.dump();
    });
    StartLevel();
  }
  // The simulation stepped by itself (frames tick nothing while paused) up to that day.
  void TickTo(int32_t period, int32_t day) {
    simulation::LevelSimulation& sim = *level->Simulation();
    auto before = [&] {
      const int32_t p = level->Query().PeriodNumber();
      return p < period || (p == period && level->PeriodDay() < day);
    };
    while (before()) sim.Tick();
  }
  // As the first wagon hint leaves it, the clock runs; the frames hold the level still.
  void RunClockWithoutFrameTicks() {
    TutorialController::ClockFrozen = false;
    PauseState::SetPaused(true, false, false);
  }
};

TEST_F(DateHintTest, TheDateHintComesOnDay14OfPeriod1AndNeverOnceThatDayHasPassed) {
  ASSERT_TRUE(tutorial->IsWatchingDate());
  RunClockWithoutFrameTicks();
  TickTo(1, 13);
  StepFrames(2);
  EXPECT_FALSE(HasHint(texts::kDateHint));
  EXPECT_TRUE(tutorial->IsWatchingDate());
  TickTo(1, 14);
  ASSERT_EQ(level->PeriodDay(), 14);
  StepFrames(1);
  EXPECT_TRUE(HasHint(texts::kDateHint));
  EXPECT_FALSE(tutorial->IsWatchingDate());
  PauseState::SetPaused(false, false, false);

  // The round's level again, first looked at past the day (as a level resumed later is).
  LeaveLevel();
  StartLevel();
  ASSERT_TRUE(tutorial->IsWatchingDate());
  RunClockWithoutFrameTicks();
  TickTo(1, 15);
  StepFrames(1);
  EXPECT_FALSE(tutorial->IsWatchingDate());
  StepFrames(1);
  EXPECT_FALSE(HasHint(texts::kDateHint));
  PauseState::SetPaused(false, false, false);
}

// ---- Round 1 on a touch platform: the zoom lessons ----

class TouchRoundOneTest : public TutorialTest {
 protected:
  void SetUp() override {
    TutorialTest::SetUp();
    UseLevelSceneOf(/*mobile=*/true);
    StartCampaignB(/*scripted=*/false);
    StartLevel();
    CanvasFixture::MakeEventSystem();
    camera = Object::FindObjectOfType<LevelCameraController>();
  }
  Ref<LevelCameraController> camera;
};

TEST_F(TouchRoundOneTest, TheZoomLessonsWaitForTheZoomInAndTheZoomBack) {
  ASSERT_TRUE(camera);
  ASSERT_TRUE(Showing(texts::kRoundOne[0])) << CurrentText();
  Continue();

  // Zoom in: the finger points at the middle of the surface until the zoom starts.
  ASSERT_TRUE(Showing(texts::kRoundOne[1])) << CurrentText();
  EXPECT_TRUE(camera->ZoomEnabled);
  EXPECT_TRUE(tutorial->fingerPointer->activeSelf());
  const Vector3 middle = GridMath::GridToWorld(simulation::FixedVector2().ToPacked());
  EXPECT_EQ(tutorial->fingerPointer->transform()->position(), middle);
  camera->ZoomTo({middle.x, middle.y});
  EXPECT_FALSE(tutorial->fingerPointer->activeSelf()) << "hidden as the zoom starts";
  EXPECT_TRUE(Showing(texts::kRoundOne[1])) << "the lesson waits for the zoom's end";
  StepSeconds(camera->zoomDuration + 0.2);
  StepFrames(2);
  EXPECT_TRUE(camera->IsZoomedIn());
  EXPECT_FALSE(camera->ZoomEnabled) << "the player zooms no more meanwhile";
  ASSERT_TRUE(Showing(texts::kRoundOne[2])) << CurrentText();
  EXPECT_TRUE(tutorial->fingerPointer->activeSelf());
  Continue();
  ASSERT_TRUE(Showing(texts::kRoundOne[3])) << CurrentText();
  Continue();

  // Zoom back: the finger at the camera until the zoom-out starts.
  ASSERT_TRUE(Showing(texts::kRoundOne[4])) << CurrentText();
  EXPECT_TRUE(camera->ZoomEnabled);
  EXPECT_TRUE(tutorial->fingerPointer->activeSelf());
  camera->ZoomBack();
  EXPECT_FALSE(tutorial->fingerPointer->activeSelf());
  StepSeconds(camera->zoomDuration + 0.2);
  StepFrames(2);
  EXPECT_FALSE(camera->IsZoomedIn());
  ASSERT_TRUE(Showing(texts::kRoundOne[5])) << CurrentText();
  EXPECT_FALSE(tutorial->IsWaiting("zoom"));
  Continue();
  EXPECT_TRUE(Showing(texts::kRoundOne[6])) << "then the hint every platform gets";
}

// ---- Round 1 in a desktop window: the same lessons, told and done with the mouse ----

class MouseRoundOneTest : public TutorialTest {
 protected:
  void SetUp() override {
    TutorialTest::SetUp();
    engine().input().mousePresent = true;
    UseLevelSceneOf(/*mobile=*/true);
    StartCampaignB(/*scripted=*/false);
    StartLevel();
    CanvasFixture::MakeEventSystem();
    camera = Object::FindObjectOfType<LevelCameraController>();
  }
  bool ShowingDesktop(std::string_view key) const {
    return CurrentText() == Localization::Get(std::string(key) + ".desktop");
  }
  Ref<LevelCameraController> camera;
};

TEST_F(MouseRoundOneTest, TheZoomLessonsNameTheWheelAndEndWithIt) {
  ASSERT_TRUE(camera);
  ASSERT_TRUE(Showing(texts::kRoundOne[0])) << CurrentText();
  // The round's tools can spend from the start: its clock is not held.
  EXPECT_FALSE(TutorialController::ClockFrozen);
  Continue();
  ASSERT_TRUE(ShowingDesktop(texts::kRoundOne[1])) << CurrentText();
  EXPECT_NE(CurrentText().find("wheel"), std::string::npos) << CurrentText();
  // The wheel over the ground (the middle of the screen, below the bubble) zooms in.
  const Vector2 ground(960.0f, 300.0f);
  Scroll(ground, Vector2(0.0f, 1.0f));
  StepFrames(2);
  EXPECT_TRUE(camera->IsZoomedIn());
  ASSERT_TRUE(ShowingDesktop(texts::kRoundOne[2])) << CurrentText();
  Continue();
  ASSERT_TRUE(Showing(texts::kRoundOne[3])) << CurrentText();
  Continue();
  ASSERT_TRUE(ShowingDesktop(texts::kRoundOne[4])) << CurrentText();
  for (int i = 0; i < 10 && camera->IsZoomedIn(); ++i) Scroll(ground, Vector2(0.0f, -1.0f));
  StepFrames(2);
  EXPECT_FALSE(camera->IsZoomedIn());
  ASSERT_TRUE(Showing(texts::kRoundOne[5])) << CurrentText();
  EXPECT_FALSE(tutorial->IsWaiting("zoom"));
}

// The bubble leaves the pause button and the money free, and stands on the side of the sky away
// from what its hint points at.
TEST_F(MouseRoundOneTest, TheBubbleLeavesPauseAndMoneyFreeAndStandsAwayFromItsTarget) {
  ASSERT_TRUE(Showing(texts::kRoundOne[0])) << CurrentText();
  const auto rectOf = [](const Ref<RectTransform>& rt) {
    std::array<Vector3, 4> c{};
    rt->GetWorldCorners(c);
    return Rect(c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y);
  };
  const Ref<RectTransform> bubble = tutorial->hintQueue->Panel->transform().As<RectTransform>();
  const Ref<PauseMenuPageButton> pause =
      GameObject::Find(pause_menu_scene::kPauseButtonPath)->GetComponent<PauseMenuPageButton>();
  ASSERT_TRUE(pause && pause->moneyText);
  for (const Ref<RectTransform>& hud :
       {pause->transform().As<RectTransform>(), pause->moneyText->rectTransform()}) {
    EXPECT_FALSE(rectOf(bubble).Overlaps(rectOf(hud))) << hud->gameObject()->name();
  }
  const auto& markets = level->Query().State().Markets;
  ASSERT_FALSE(markets.empty());
  tutorial->ShowMarkerAtGrid(
      simulation::FixedVector2(markets.front()->X, simulation::FixedQ16::Zero).ToPacked(), 10.0f);
  StepFrames(1);
  EXPECT_GT(rectOf(bubble).x, 960.0f) << "market 0 is on the left: the bubble goes right";
  tutorial->ShowMarkerAtGrid(
      simulation::FixedVector2(-markets.front()->X, simulation::FixedQ16::Zero).ToPacked(), 10.0f);
  StepFrames(1);
  EXPECT_LT(rectOf(bubble).xMax(), 960.0f);
}

// Every text of the tutorial that names a touch says what the mouse does instead, in every
// language the game ships.
TEST(TutorialTexts, EveryTouchTextHasItsMouseTextInEveryLanguage) {
  const std::vector<std::string> keys = {
      "item.intro.cheap-scanners", "item.intro.survey-team", "tutorial.first.2",
      "tutorial.first.5",          "tutorial.link.1",        "tutorial.round1.2",
      "tutorial.round1.3",         "tutorial.round1.5",      "tutorial.storage.2"};
  const std::filesystem::path folder =
      ::testing_support::SourcePath(std::filesystem::path("data") / "localization");
  int languages = 0;
  for (const auto& file : std::filesystem::directory_iterator(folder)) {
    if (file.path().extension() != ".json") continue;
    ++languages;
    SCOPED_TRACE(file.path().filename().string());
    std::ifstream in(file.path());
    const nlohmann::json language = nlohmann::json::parse(in);
    std::map<std::string, std::string> texts;
    for (const auto& entry : language.at("Entries")) {
      texts[entry.at("Key").get<std::string>()] = entry.at("Text").get<std::string>();
    }
    for (const std::string& key : keys) {
      SCOPED_TRACE(key);
      ASSERT_TRUE(texts.count(key));
      ASSERT_TRUE(texts.count(key + std::string(texts::kDesktopSuffix)));
      EXPECT_NE(texts[key], texts[key + std::string(texts::kDesktopSuffix)]);
    }
  }
  EXPECT_EQ(languages, 13);
}

// ---- Campaign B's later set-ups: rounds 2 and 5, the first round of stage 2 ----

class RoundSetUpTest : public TutorialTest {
 protected:
  void SetUp() override {
    TutorialTest::SetUp();
    UseLevelSceneOf(/*mobile=*/false);
  }
  // A level of campaign B (the full sample renamed, for its twelve rounds) in that round.
  void StartRound(int32_t round) {
    StartCampaignB(false, {}, "full");
    GameSession::Campaign()->Round = round;
    StartLevel();
    CanvasFixture::MakeEventSystem();
  }
  bool Active(const Ref<GameObject>& go) const { return go && go->activeSelf(); }
};

// An item bought while the early rounds still hide its tool (the scanner until round 5): its
// introduction shows the tool it points at and waits for its press, so the level goes on.
TEST_F(RoundSetUpTest, AnItemsIntroductionShowsTheHiddenToolItWaitsFor) {
  StartCampaignB(false, {}, "full");
  GameSession::Campaign()->Round = 3;
  GameSession::Campaign()->Player().OwnedItems = {"cheap-scanners"};
  StartLevel();
  CanvasFixture::MakeEventSystem();
  // (Its touch or its mouse text, as the machine has a mouse or not.)
  const auto introShown = [this] {
    return Showing("item.intro.cheap-scanners") ||
           Showing("item.intro.cheap-scanners" + std::string(texts::kDesktopSuffix));
  };
  for (int i = 0; i < 20 && !introShown(); ++i) {
    if (tutorial->hintQueue->IsShown() && tutorial->hintQueue->Panel->FirstButton &&
        tutorial->hintQueue->Panel->FirstButton->gameObject()->activeInHierarchy()) {
      Continue();
    } else {
      StepFrames(5);
    }
  }
  ASSERT_TRUE(introShown()) << CurrentText();
  ASSERT_TRUE(tutorial->hudButtonA);
  EXPECT_TRUE(tutorial->hudButtonA->gameObject()->activeInHierarchy());
  Click(CanvasFixture::ScreenCenter(tutorial->hudButtonA));
  StepFrames(2);
  EXPECT_FALSE(introShown()) << "the press answers the introduction";
}

TEST_F(RoundSetUpTest, EachRoundOpensWithItsOwnHintsAndTheEarlyRoundsHideTwoElements) {
  auto definition = simulation::ReadCampaignDefinitionJson(SourceData("campaigns/full.json"));
  const int32_t firstOfStageTwo = definition.GetFirstRoundOfStage(2);
  ASSERT_GT(firstOfStageTwo, 5);
  struct Case {
    int32_t round;
    std::string_view firstHint;
    bool elementsHidden;
  };
  for (const Case& c : {Case{2, texts::kRoundTwo[0], true}, Case{5, texts::kRoundFive[0], true},
                        Case{firstOfStageTwo, texts::kStageTwo, false}}) {
    SCOPED_TRACE(c.round);
    StartRound(c.round);
    // (The tutorial begins a frame into the level: its clock has run a tick by then.)
    EXPECT_TRUE(Showing(c.firstHint)) << CurrentText();
    EXPECT_EQ(Active(tutorial->hudElementA), !c.elementsHidden);
    EXPECT_EQ(Active(tutorial->hudElementC), !c.elementsHidden);
    LeaveLevel();
  }
}

TEST_F(RoundSetUpTest, RoundFiveShowsTheTwoHiddenElementsOneHintAfterTheOther) {
  StartRound(5);
  ASSERT_TRUE(Showing(texts::kRoundFive[0])) << CurrentText();
  EXPECT_FALSE(tutorial->activeHighlights.empty()) << "it points at the tier button";
  Continue();
  ASSERT_TRUE(Showing(texts::kRoundFive[1])) << CurrentText();
  EXPECT_TRUE(Active(tutorial->hudElementC));
  EXPECT_FALSE(Active(tutorial->hudElementA));
  Continue();
  ASSERT_TRUE(Showing(texts::kRoundFive[2])) << CurrentText();
  EXPECT_TRUE(Active(tutorial->hudElementA));
}

TEST_F(RoundSetUpTest, RoundTwoExplainsEachNewStorageAndRefundsTheRootNodesOption) {
  StartRound(2);
  ASSERT_TRUE(Showing(texts::kRoundTwo[0])) << CurrentText();
  Continue();
  ASSERT_TRUE(Showing(texts::kRoundTwo[1])) << CurrentText();
  Continue();

  level->AddMoney(5000.0f);
  std::optional<simulation::FixedQ16> spot;
  for (int32_t x = -150; x < 150 && !spot; x += 5) {
    if (level->Query().IsValidAttachmentPosition(simulation::FixedQ16::FromInt(x))) {
      spot = simulation::FixedQ16::FromInt(x);
    }
  }
  ASSERT_TRUE(spot.has_value());
  ASSERT_TRUE(level->Commands().Issue(simulation::CommandType::PlaceStorageAttachment,
                                      LevelCommandEntry::kNoTarget, {spot->raw}));
  StepFrames(2);
  ASSERT_TRUE(Showing(texts::kStorageHints[0])) << CurrentText();
  EXPECT_TRUE(TutorialController::NodeInputLocked);
  const Ref<CellFrame> mask = Object::FindObjectOfType<CellFrame>();
  ASSERT_TRUE(mask);
  ASSERT_FALSE(mask->Panels.empty());
  EXPECT_TRUE(mask->Panels[0]->gameObject()->activeInHierarchy()) << "the mask covers the screen";
  EXPECT_EQ(mask->Panels[0]->sizeDelta(),
            Vector2(mask->Root()->rect().width, mask->Root()->rect().height));
  Continue();

  // The second hint frames the root node and waits for its option.
  ASSERT_TRUE(Showing(texts::kStorageHints[1])) << CurrentText();
  const simulation::LevelNode* root = level->Query().State().StorageAttachments.front()->RootNode();
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(mask->FollowsCell());
  EXPECT_TRUE(tutorial->IsWaiting("root_node"));
  const float money = level->Query().Money().ToFloat();
  ASSERT_TRUE(level->Commands().Issue(simulation::CommandType::ToggleNodeOption, root->Id, {}));
  StepFrames(2);
  EXPECT_NEAR(level->Query().Money().ToFloat(), money, 0.01f) << "the option's price comes back";
  EXPECT_TRUE(Showing(texts::kStorageHints[2])) << CurrentText();
}

// ---- The guidance overlay ----

class TutorialOverlayTest : public TutorialTest {
 protected:
  void SetUp() override {
    TutorialTest::SetUp();
    SceneLoader::LaunchWithSetup(simulation::testing_support::LoadSetup("standard", 7),
                                 simulation::testing_support::LoadConfig("standard"));
    level = &WaitForLevel();
    StepFrames(2);
    tutorial = Object::FindObjectOfType<TutorialController>();
    ASSERT_TRUE(tutorial && tutorial->HasStarted());
  }
  // The radius of a frame: arrow 2 stands at (r, 0).
  static float Radius(const HighlightEntry& entry) {
    return entry.arrows[2]->transform()->localPosition().x;
  }
};

TEST_F(TutorialOverlayTest, NotOnATouchPlatformTheFingerStaysAndThePointingDrawsFrames) {
  tutorial->mobile = false;
  tutorial->ShowPointerAt(0, 1.0f, 2.0f, 0.0f, 1.0f);
  EXPECT_FALSE(tutorial->fingerPointer->activeSelf());
  EXPECT_EQ(tutorial->pointerMode, 0);
  tutorial->PointAtGrid(simulation::FixedVector2(simulation::FixedQ16::FromInt(10),
                                                 simulation::FixedQ16::FromInt(-20))
                            .ToPacked(),
                        0, 30.0f, 1.0f);
  ASSERT_EQ(tutorial->activeHighlights.size(), 1u);
  EXPECT_TRUE(tutorial->activeHighlights[0].worldAnchored);
  EXPECT_FALSE(tutorial->fingerPointer->activeSelf());
  ASSERT_TRUE(tutorial->hudButtonC);
  const auto rect = tutorial->hudButtonC->transform().As<RectTransform>();
  tutorial->PointAtRect(*rect, 0, 1.0f);
  ASSERT_EQ(tutorial->activeHighlights.size(), 2u);
  EXPECT_FALSE(tutorial->activeHighlights[1].worldAnchored);
  EXPECT_FLOAT_EQ(tutorial->activeHighlights[1].size, rect->rect().height * 0.5f);
  tutorial->ClearOverlays();
  EXPECT_TRUE(tutorial->activeHighlights.empty());
}

TEST_F(TutorialOverlayTest, OnATouchPlatformTheFingerMovesAndItsScaleIsNeverCumulative) {
  tutorial->mobile = true;
  tutorial->ShowPointerAt(8, 1.0f, 2.0f, 0.0f, 0.5f);
  EXPECT_TRUE(tutorial->fingerPointer->activeSelf());
  EXPECT_EQ(tutorial->pointerMode, 2);
  EXPECT_TRUE(tutorial->fingerAnimator->IsTriggerSet(TutorialGestures::kNames[8]));
  tutorial->ShowPointerAt(0, 3.0f, 4.0f, 0.0f, 0.5f);
  EXPECT_EQ(tutorial->fingerPointer->transform()->position(), Vector3(3.0f, 4.0f, 0.0f));
  EXPECT_EQ(tutorial->fingerPointer->transform()->localScale(), tutorial->fingerBaseScale * 0.5f);
  tutorial->ClearOverlays();
  EXPECT_FALSE(tutorial->fingerPointer->activeSelf()) << "with no frames it only hides the finger";
  EXPECT_EQ(tutorial->pointerMode, 0);
}

TEST_F(TutorialOverlayTest, FramesPulseAndTurnOnGameTimeAndFreezeAtTimeScaleZero) {
  tutorial->mobile = false;
  tutorial->ShowHighlightAt(100.0f, 100.0f, 50.0f);
  const HighlightEntry& entry = tutorial->activeHighlights.back();
  float smallest = 1e9f, largest = 0.0f;
  const float angle = tutorial->spinAngle;
  // 2 s of frames: more than one pulse (2π / 5 ≈ 1.26 s).
  for (int i = 0; i < 128; ++i) {
    StepFrames(1);
    smallest = std::min(smallest, Radius(entry));
    largest = std::max(largest, Radius(entry));
  }
  EXPECT_NEAR(smallest, 40.0f, 0.5f);
  EXPECT_NEAR(largest, 60.0f, 0.5f);
  EXPECT_NEAR(tutorial->spinAngle - angle, 40.0f, 1.0f) << "20 degrees a second";

  // Time stopped (the level script, which sets the scale for its speed, held still).
  level->SetEnabled(false);
  Time::SetTimeScale(0.0f);
  StepFrames(1);
  const float frozenRadius = Radius(entry);
  const float frozenAngle = tutorial->spinAngle;
  StepFrames(30);
  EXPECT_FLOAT_EQ(Radius(entry), frozenRadius);
  EXPECT_FLOAT_EQ(tutorial->spinAngle, frozenAngle);
  Time::SetTimeScale(1.0f);
  level->SetEnabled(true);
}

TEST_F(TutorialOverlayTest, AWorldFrameStaysOnItsCellAsTheCameraPans) {
  tutorial->mobile = false;
  const int64_t cell = simulation::FixedVector2(simulation::FixedQ16::FromInt(40),
                                                simulation::FixedQ16::FromInt(-20))
                           .ToPacked();
  tutorial->ShowMarkerAtGrid(cell, 20.0f);
  tutorial->ShowHighlightAt(300.0f, 200.0f, 20.0f);
  StepFrames(1);
  const Ref<Camera> camera = Camera::main();
  ASSERT_TRUE(camera);
  auto expected = [&] {
    const Vector3 s = camera->WorldToScreenPoint(GridMath::GridToWorld(cell));
    return Vector2((s.x - camera->pixelRect().x) / tutorial->canvasScale,
                   (s.y - camera->pixelRect().y) / tutorial->canvasScale);
  };
  const Vector3 before = tutorial->activeHighlights[0].root->localPosition();
  EXPECT_NEAR(before.x, expected().x, 0.01f);
  // Panned between two frames (the camera controller keeps the camera inside the level).
  camera->transform()->SetPosition(camera->transform()->position() + Vector3(3.0f, 0.0f, 0.0f));
  tutorial->UpdateHighlights();
  const Vector3 after = tutorial->activeHighlights[0].root->localPosition();
  EXPECT_NEAR(after.x, expected().x, 0.01f);
  EXPECT_NE(after.x, before.x);
  EXPECT_EQ(tutorial->activeHighlights[1].root->localPosition(), Vector3(300.0f, 200.0f, 0.0f))
      << "a fixed frame stays put";
}

// Game time goes on while the level is paused, and so do the frames of a hint that paused the
// level: they are what it points with. Under a page of the pause menu, which hides the hint, they
// hold; back on the hint they turn on from there.
TEST_F(TutorialOverlayTest, FramesTurnForAHintThatPausesTheLevelAndHoldUnderThePauseMenu) {
  tutorial->mobile = false;
  auto hint = tutorial->MakeHint(texts::kStandard, texts::kScripted[0]);
  hint->PauseGame = true;
  hint->OnShown = [this] { tutorial->ShowHighlightAt(300.0f, 200.0f, 50.0f); };
  tutorial->Enqueue(hint);
  for (int frame = 0; frame < 600 && !tutorial->hintQueue->IsShown(); ++frame) StepFrames(1);
  ASSERT_TRUE(tutorial->hintQueue->IsShown());
  ASSERT_TRUE(PauseState::IsPaused());
  ASSERT_FALSE(tutorial->activeHighlights.empty());
  const auto turnsInASecond = [this] {
    const float from = tutorial->spinAngle;
    StepFrames(64);
    return tutorial->spinAngle - from;
  };
  EXPECT_NEAR(turnsInASecond(), tutorial->spinSpeed, 0.01f) << "under the hint";

  const Ref<PauseMenu> menu = GameObject::Find("Level/Hud/PauseMenu")->GetComponent<PauseMenu>();
  menu->OpenPage(menu->pages.at(0));
  const Vector3 arrow = tutorial->activeHighlights.front().arrows[2]->transform()->localPosition();
  EXPECT_EQ(turnsInASecond(), 0.0f) << "under the pause menu";
  EXPECT_EQ(tutorial->activeHighlights.front().arrows[2]->transform()->localPosition(), arrow)
      << "nor does it pulse";

  menu->CloseTopPage();
  ASSERT_TRUE(PauseState::IsPaused()) << "the hint holds the level";
  EXPECT_NEAR(turnsInASecond(), tutorial->spinSpeed, 0.01f) << "back on the hint";
}

// ---- Focus rules and gestures ----

TEST(TutorialFocusRules, BelowAStoreAtY12IsY2AndTheRulesMatchByValueOrOwner) {
  const auto below =
      simulation::FixedVector2::FromPacked(tutorial_focus::BelowStorePoint(simulation::FixedVector2(
          simulation::FixedQ16::FromInt(30), simulation::FixedQ16::FromInt(12))));
  EXPECT_EQ(below.X, simulation::FixedQ16::FromInt(30));
  EXPECT_EQ(below.Y, simulation::FixedQ16::FromInt(2));

  struct Candidate {
    std::string name, secondText;
    const int* owner;
  };
  const int a = 0, b = 0;
  const std::vector<Candidate> candidates = {{"walker", "w", &a}, {"scanner", "s", &b}};
  auto first = [&](auto rule) {
    return std::find_if(candidates.begin(), candidates.end(), rule) - candidates.begin();
  };
  EXPECT_EQ(first(tutorial_focus::NameEquals{"scanner"}), 1);
  EXPECT_EQ(first(tutorial_focus::NameEquals{"Scanner"}), 2) << "ordinal";
  EXPECT_EQ(first(tutorial_focus::SecondTextEquals{"w"}), 0);
  EXPECT_EQ(first(tutorial_focus::OwnerIs<int>{&b}), 1);
  EXPECT_TRUE(tutorial_focus::TextEquals{"x"}("x"));
  EXPECT_EQ(TutorialGestures::Resolve(0), TutorialGestures::Ids()[0]);
  EXPECT_EQ(TutorialGestures::Resolve(-1), -1);
}

}  // namespace
}  // namespace frontend
