// The level's views and tools only read the level and issue commands through its entry: a replay
// played with all of them live, and with the player's fingers on the screen, ends where the same
// log ends headless.

#include "frontend/level/level_views.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "frontend/app/scene_loader.h"
#include "frontend/core/pause_state.h"
#include "frontend/level/floating_text_spawner.h"
#include "frontend/level/input_bindings.h"
#include "frontend/level/level_camera_controller.h"
#include "frontend/level/level_script.h"
#include "frontend/level/level_view_prefabs.h"
#include "frontend/level/node_view.h"
#include "frontend/level/object_pool.h"
#include "frontend/level/placement_tools.h"
#include "frontend/level/tier_button.h"
#include "frontend/level/walker_view.h"
#include "frontend/level/world_pointer.h"
#include "platform/engine/audio/audio_backend.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/key_code.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/camera.h"
#include "simulation/level/level_digest.h"
#include "simulation/level/recorded_level.h"
#include "simulation/model/walker.h"
#include "testing/level_fixture/level_fixture.h"
#include "testing/simulation/sample_levels.h"

namespace frontend {
namespace {

using namespace platform::engine;

// Every kind's prefab registered: the node and walker views as the game registers them, and a
// named stand-in for each of the other kinds (their own views bind themselves).
void RegisterEveryViewPrefab() {
  // Registration comes before any level starts, so each view the level asks for by path finds a
  // prefab.
  RegisterLevelViewPrefabs();
// LEVEL_OBJECT_VIEW_PATHS applies this macro to each of its name and path pairs. The factory makes
// a fresh object at each call and names it after the kind, and that name is what ViewsNamed later
// counts by.
#define REGISTER_STAND_IN(name, path) \
  PrefabRegistry::Register(path, [] { return GameObject::Create(#name); });
  LEVEL_OBJECT_VIEW_PATHS(REGISTER_STAND_IN)
#undef REGISTER_STAND_IN
}

class LevelViewsTest : public LevelFixture {};

// Plays the same trimmed log twice, once headless and once in a full scene with gestures on top,
// and compares the two digests. A view or tool that changed the simulation in the replay would
// make them differ.
TEST_F(LevelViewsTest, AReplayWithEveryViewLiveEndsWithTheHeadlessDigest) {
  constexpr int32_t kEndTick = 150;
  simulation::RecordedLevel recording = StandardRecording();
  recording.EndTick = kEndTick;
  // Commands after the new end are dropped with it, so both runs receive exactly the same log: one
  // at tick 150 stays, one at tick 151 goes.
  std::erase_if(recording.Commands,
                [](const simulation::RecordedCommand& c) { return c.Tick > kEndTick; });
  // The headless digest is taken before the scene exists, so no view can have had a part in it.
  const uint64_t headless = simulation::LevelDigest(*recording.Replay());

  SetScreen(3840, 2160, 264.0f);
  // These references are filled inside the scene callback but declared out here, because the test
  // presses the buttons and projects through the camera after the callback has returned.
  Ref<PlaceWalkerButton> walker;
  Ref<TierButton> tier;
  Ref<FloatingTextSpawner> texts;
  Ref<Camera> camera;
  UseLevelScene([&](GameObject& levelObject, LevelScript& script) {
    RegisterEveryViewPrefab();
    InputBindings::Instance();
    script.LevelPool = levelObject.AddComponent<ObjectPool>();
    Ref<GameObject> cameraObject = GameObject::Create("LevelCamera");
    cameraObject->SetTag("MainCamera");
    camera = cameraObject->AddComponent<Camera>();
    cameraObject->AddComponent<LevelCameraController>()->levelScript = Ref<LevelScript>(&script);
    // One pointer and one LevelControlRefs serve all the tools below, so arming one tool works on
    // the same shared state as arming another. The pointer's object is switched off once it is
    // wired.
    Ref<WorldPointer> pointer = GameObject::Create("Pointer")->AddComponent<WorldPointer>();
    pointer->levelScript = Ref<LevelScript>(&script);
    pointer->LevelCamera = camera;
    pointer->gameObject()->SetActive(false);
    Ref<LevelControlRefs> refs = GameObject::Create("Hud")->AddComponent<LevelControlRefs>();
    refs->levelScript = Ref<LevelScript>(&script);
    refs->pointer = pointer;
    walker = GameObject::Create("Walker")->AddComponent<PlaceWalkerButton>();
    walker->Refs = refs;
    GameObject::Create("Scanner")->AddComponent<PlaceMovingObjectButton>()->Refs = refs;
    GameObject::Create("Attachment")->AddComponent<PlaceStorageAttachmentButton>()->Refs = refs;
    GameObject::Create("Depot")->AddComponent<PlaceDepotButton>()->Refs = refs;
    GameObject::Create("Wagon")->AddComponent<PlaceTimedObjectButton>()->Refs = refs;
    tier = GameObject::Create("Tier")->AddComponent<TierButton>();
    tier->Refs = refs;
    texts = GameObject::Create("Texts")->AddComponent<FloatingTextSpawner>();
    texts->levelScript = Ref<LevelScript>(&script);
  });
  // The scene receives the same trimmed recording that produced the headless digest.
  LaunchRecording(recording);
  LevelScript& level = WaitForLevel();
  // Strict marks a level that replays a log. The test stops here otherwise, because on a level
  // open to the player the gestures below could issue commands of their own and the digests would
  // no longer be comparable.
  ASSERT_TRUE(level.Query().IsStrict());
  // Fingers and keys on the level while it replays: zoom, pan, arm a tool by click and by key,
  // press the tier button, release over the level.
  Tap(Vector2(1900, 1000));
  Tap(Vector2(1900, 1000));
  Pinch(Vector2(1500, 900), 300, 900);
  Drag(Vector2(1500, 900), Vector2(1200, 700));
  walker->onClick.Invoke();
  Click(Vector2(1700, 1100));
  PressKey(KeyCode::D);
  PressKey(KeyCode::S);
  tier->onClick.Invoke();
  Click(Vector2(1800, 1050));
  // Fingers on the node views: a hold on one and a drag from another, which issue nothing in a
  // replay but run every step of the views' input.
  StepToTick(level, 60);
  const LevelViews& views = LevelViews::For(level);
  // An assertion rather than an expectation, since the two views are indexed right below.
  ASSERT_GE(views.NodeViews.size(), 2u);
  // Projects a view's world position through the level camera and drops the depth. It is worked
  // out anew at each use, so the drag starts where the second view is on screen after the hold,
  // even if the camera has moved meanwhile.
  const auto onScreen = [&](const Ref<NodeView>& view) {
    const Vector3 s = camera->WorldToScreenPoint(view->transform()->position());
    return Vector2(s.x, s.y);
  };
  Hold(onScreen(views.NodeViews[0]), 1.2);
  Drag(onScreen(views.NodeViews[1]), onScreen(views.NodeViews[1]) + Vector2(0, -300), 6);
  // Shows that the replay really made walker views, so the digest check does not pass merely
  // because nothing was drawn.
  EXPECT_FALSE(views.WalkerViews.empty());
  StepToTick(level, kEndTick);
  // Read at tick 150, the tick at which the headless run ended; a digest from another tick would
  // not be comparable.
  EXPECT_EQ(level.Query().Digest(), headless);
}

// ---- The views each notice makes, and the sounds ----

class LevelViewTableTest : public LevelFixture {
 protected:
  // A smaller scene than the replay test's: views, pool and camera, but no tools. The tests that
  // use it issue commands or raise notices directly.
  void UseViewScene() {
    SetScreen(3840, 2160, 264.0f);
    UseLevelScene([](GameObject&, LevelScript& script) {
      RegisterEveryViewPrefab();
      InputBindings::Instance();
      script.LevelPool = script.gameObject()->AddComponent<ObjectPool>();
      Ref<GameObject> cameraObject = GameObject::Create("LevelCamera");
      cameraObject->SetTag("MainCamera");
      Ref<Camera> camera = cameraObject->AddComponent<Camera>();
      Ref<LevelCameraController> controller = cameraObject->AddComponent<LevelCameraController>();
      controller->levelScript = Ref<LevelScript>(&script);
      controller->camera = camera;
    });
  }
  // Views under the level object whose object is named `name` (a clone's name starts with it).
  static int ViewsNamed(LevelScript& level, std::string_view name) {
    // Walks the direct children only, so a view placed deeper in the hierarchy does not count.
    int n = 0;
    for (int32_t i = 0; i < level.transform()->childCount(); ++i) {
      const Ref<Transform> child = level.transform()->GetChild(i);
      // Inactive children are left out, so a view that was switched off but stays under the level
      // is not counted. The match is by prefix: "MarketView" would count both MarketViewLeft and
      // MarketViewRight.
      if (child->gameObject()->activeSelf() && child->gameObject()->name().starts_with(name)) ++n;
    }
    return n;
  }
  // Counts whole-name matches over the entire audio log. The log keeps earlier plays, so a test
  // that expects a new one compares against a count taken before.
  static int Plays(std::string_view clip) {
    int n = 0;
    for (const AudioLogEntry& e : AudioLog::entries()) n += e.clip == clip ? 1 : 0;
    return n;
  }
  // Counts by folder prefix instead of by clip, which lets a test state that no level sound played
  // at all.
  static int LevelPlays() {
    int n = 0;
    for (const AudioLogEntry& e : AudioLog::entries()) {
      n += e.clip.starts_with("Sounds/Level/") ? 1 : 0;
    }
    return n;
  }
};

// Buys one object of each kind through the command entry and checks that each purchase adds
// exactly one view and one play of its clip. The tier has a clip but no view, which its null view
// name marks.
TEST_F(LevelViewTableTest, EachBoughtObjectMakesItsViewAndPlaysItsClip) {
  using simulation::CommandType;
  UseViewScene();
  SceneLoader::LaunchWithSetup(simulation::testing_support::LoadSetup("small", 7),
                               simulation::testing_support::LoadConfig("small"));
  LevelScript& level = WaitForLevel();
  StepFrames(2);
  PauseState::SetPaused(true, false, false);
  // Written straight into the state so that all the purchases can be paid for, whatever money the
  // setup starts with.
  level.Simulation()->State().Money = simulation::FixedQ32::FromInt(100000);
  struct Case {
    const char* name;
    CommandType command;
    bool point;  // the argument is a level point below the surface, else a surface x
    const char* view;
    const char* clip;
  };
  const Case cases[] = {
      {"walker", CommandType::PlaceWalker, false, "WalkerView", "Sounds/Level/walker_placed"},
      {"storage attachment", CommandType::PlaceStorageAttachment, false, "StorageView",
       "Sounds/Level/storage_placed"},
      {"depot", CommandType::PlaceDepot, false, "DepotView", "Sounds/Level/depot_placed"},
      {"wagon", CommandType::PlaceTimedObject, false, "TimedObjectView",
       "Sounds/Level/wagon_placed"},
      {"moving object", CommandType::PlaceMovingObject, true, "AreaView",
       "Sounds/Level/area_placed"},
      {"tier", CommandType::BuyNextTier, false, nullptr, "Sounds/Level/tier"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Views and plays are counted before each purchase and compared as a difference, so views that
    // the level began with do not disturb the result.
    const int views = c.view != nullptr ? ViewsNamed(level, c.view) : 0;
    const int plays = Plays(c.clip);
    bool accepted = false;
    // The test does not know which places are free, so it tries surface positions from -190 to 190
    // in steps of 5, at most 77 tries, and stops at the first one accepted.
    for (int x = -190; x <= 190 && !accepted; x += 5) {
      const simulation::FixedQ16 at = simulation::FixedQ16::FromInt(x);
      std::vector<int32_t> args;
      if (c.command == CommandType::BuyNextTier) {
        // Buying a tier takes no position, so a single try is enough. Setting x past 190 ends the
        // loop after this pass whether or not the command is accepted.
        x = 1000;
      } else if (c.point) {
        // Command arguments are plain integers, so positions travel as the raw fixed-point values.
        // A point needs two of them, x and a depth of 5; the surface kinds below need only x.
        args = {at.raw, simulation::FixedQ16::FromInt(5).raw};
      } else {
        args = {at.raw};
      }
      accepted = static_cast<bool>(
          level.Commands().Issue(c.command, LevelCommandEntry::kNoTarget, std::move(args)));
    }
    // Without an accepted command the view and clip checks below would fail for the wrong reason,
    // so the test ends here.
    ASSERT_TRUE(accepted);
    // The counts are read one frame after the command.
    StepFrames(1);
    if (c.view != nullptr) {
      EXPECT_EQ(ViewsNamed(level, c.view), views + 1);
    }
    // Plus one exactly: a clip played twice for one purchase fails as well as a missing one.
    EXPECT_EQ(Plays(c.clip), plays + 1);
  }
  // The pause is set through a static call, not on this level, so it is lifted again once the
  // cases are through.
  PauseState::SetPaused(false, false, false);
}

// Resumes a half-played recording and compares the views with the restored state, kind by kind.
// The objects come from commands that were already played, so their placing sounds must stay
// silent.
TEST_F(LevelViewTableTest, ARestoredLevelMakesEveryViewAndPlaysNoClip) {
  UseViewScene();
  // Left half-way, with most of its objects built.
  simulation::RecordedLevel recording = StandardRecording();
  recording.EndTick /= 2;
  const int32_t end = recording.EndTick;
  std::erase_if(recording.Commands,
                [end](const simulation::RecordedCommand& c) { return c.Tick > end; });
  LaunchResume(recording);
  LevelScript& level = WaitForLevel();
  // The resumed level must have caught up with the log's end before its state and views are
  // compared.
  ASSERT_GE(level.Tick(), end);
  const simulation::LevelState& state = level.Query().State();
  LevelViews& views = LevelViews::For(level);
  int nodes = 0;
  // Marked nodes get no view, so they are left out of the expected number.
  for (const auto& node : state.Nodes) nodes += node->IsMarked() ? 0 : 1;
  // Guards the comparison below, which would also hold with no nodes and no views.
  EXPECT_GT(nodes, 0);
  EXPECT_EQ(static_cast<int>(views.NodeViews.size()), nodes);
  EXPECT_EQ(static_cast<int>(views.StorageViews.size()),
            static_cast<int>(state.StorageAttachments.size()));
  EXPECT_EQ(static_cast<int>(views.MarketViews.size()), static_cast<int>(state.Markets.size()));
  // Stores are counted by object name. "StoreView" is not a prefix of "StorageView", so storage
  // views do not slip into this count.
  EXPECT_EQ(ViewsNamed(level, "StoreView"), static_cast<int>(state.Stores.size()));
  // A walker that arrived while the level was run forward leaves no view behind.
  int walking = 0;
  for (const auto& walker : state.Walkers) walking += walker->IsDone ? 0 : 1;
  int live = 0;
  // WalkerViews may still hold references whose view is gone, so the live ones are counted instead
  // of taking the list's size.
  for (const Ref<WalkerView>& view : views.WalkerViews) live += view ? 1 : 0;
  EXPECT_EQ(live, walking);
  EXPECT_EQ(LevelPlays(), 0);
}

TEST_F(LevelViewTableTest, TheMarketSideFollowsItsWorldXAndARebuildKeepsOneViewPerObject) {
  UseViewScene();
  SceneLoader::LaunchWithSetup(simulation::testing_support::LoadSetup("small", 7),
                               simulation::testing_support::LoadConfig("small"));
  LevelScript& level = WaitForLevel();
  LevelViews& views = LevelViews::For(level);
  // World x exactly 0 takes the right-hand view.
  const Ref<GameObject> centre = views.CreateMarketView(simulation::FixedQ16::Zero);
  // The smallest whole step to the left of the centre already takes the left-hand view.
  const Ref<GameObject> left = views.CreateMarketView(simulation::FixedQ16::FromInt(-1));
  ASSERT_TRUE(centre);
  ASSERT_TRUE(left);
  EXPECT_TRUE(centre->name().starts_with("MarketViewRight"));
  EXPECT_TRUE(left->name().starts_with("MarketViewLeft"));
  // Taken before the level ends. Afterwards both the list and the active children must match it:
  // old views left behind in the scene would show up only in the second check.
  const std::size_t nodeViews = views.NodeViews.size();
  level.EndLevel();
  StepFrames(2);
  EXPECT_EQ(views.NodeViews.size(), nodeViews);
  EXPECT_EQ(ViewsNamed(level, "NodeView"), static_cast<int>(nodeViews));
}

// Raises the loop notices by hand and follows the identity of the view object: the same set of
// links keeps the object, a different set replaces it, and neither plays the forming sound.
TEST_F(LevelViewTableTest, ALoopKeptWithTheSameLinksKeepsItsViewAndAChangedOneIsRebuiltSilently) {
  UseViewScene();
  SceneLoader::LaunchWithSetup(simulation::testing_support::LoadSetup("small", 7),
                               simulation::testing_support::LoadConfig("small"));
  LevelScript& level = WaitForLevel();
  LevelViews& views = LevelViews::For(level);
  LevelRelay& relay = level.Relay();
  // Stand-ins for a deposit and its links: the views only compare their addresses.
  int objects[4] = {};
  // Four separate array elements give four distinct addresses, which is all that a comparison of
  // pointers needs.
  auto* deposit = reinterpret_cast<simulation::ObservableStore*>(&objects[0]);
  auto* a = reinterpret_cast<simulation::LevelLink*>(&objects[1]);
  auto* b = reinterpret_cast<simulation::LevelLink*>(&objects[2]);
  auto* c = reinterpret_cast<simulation::LevelLink*>(&objects[3]);
  // Each group names the same deposit as its subject, so all the notices concern one loop and
  // differ only in their links.
  const auto group = [&](std::vector<simulation::LevelLink*> items) {
    simulation::NetworkGroupEventArgs e;
    e.Items = std::move(items);
    e.Subject = deposit;
    return e;
  };
  // Looking at the front entry is enough, because the test asserts that there is exactly one
  // wherever the view's identity matters.
  const auto view = [&]() -> Ref<GameObject> {
    return views.ConnectionViews.empty() ? nullptr : views.ConnectionViews.front().View;
  };
  // A loop kept before any was formed is drawn as formed, without its sound.
  relay.GrowthLoopKept.Raise(nullptr, group({a, b}));
  ASSERT_EQ(views.ConnectionViews.size(), 1u);
  EXPECT_EQ(Plays("Sounds/Level/loop_formed"), 0);
  const Ref<GameObject> first = view();
  // The same two links in reverse order: the view object must be the very same one, not an equal
  // replacement.
  relay.GrowthLoopKept.Raise(nullptr, group({b, a}));
  EXPECT_EQ(view(), first);
  struct Case {
    const char* name;
    std::vector<simulation::LevelLink*> items;
  };
  // Each case is compared with the one before it, so their order matters. Starting from a and b,
  // "shorter" leaves a alone, "longer" brings a, b and c, and "other" holds those same three in
  // another order.
  const Case changes[] = {{"shorter", {a}}, {"longer", {a, b, c}}, {"other", {a, c, b}}};
  Ref<GameObject> before = view();
  for (const Case& change : changes) {
    SCOPED_TRACE(change.name);
    relay.GrowthLoopKept.Raise(nullptr, group(change.items));
    // Still a single entry: a changed loop replaces its old view and does not add a second one
    // beside it.
    ASSERT_EQ(views.ConnectionViews.size(), 1u);
    if (std::string_view(change.name) == "other") {
      EXPECT_EQ(view(), before);  // the same links in another order
    } else {
      EXPECT_FALSE(view() == before);
    }
    before = view();
  }
  EXPECT_EQ(Plays("Sounds/Level/loop_formed"), 0);
  // The notice carries the deposit without any links, so the loop's view has to be found by its
  // subject. Losing a loop, unlike keeping one, is audible.
  relay.GrowthLoopLost.Raise(nullptr, simulation::NetworkNoticeEventArgs{deposit});
  EXPECT_TRUE(views.ConnectionViews.empty());
  EXPECT_EQ(Plays("Sounds/Level/loop_lost"), 1);
}

TEST_F(LevelViewTableTest, ThePaletteAskedBeforeTheLevelExistsIsNotKeptForIt) {
  // Starts as true so that the later check for false also proves that the callback ran and stored
  // its answer.
  bool early = true;
  UseLevelScene([&early](GameObject&, LevelScript& script) {
    // Two clearly different colours, blue for the normal palette and red for the alternative one,
    // so the final check can tell which entry was used.
    script.Palette->ThemeColor[0] = Color(0, 0, 1, 1);
    script.Palette->ThemeColor[1] = Color(1, 0, 0, 1);
    // Asked while the scene is being built, before any setup is launched: the answer is false and
    // an error is logged.
    early = script.UsesAltPalette();
  });
  simulation::LevelSetup setup = simulation::testing_support::LoadSetup("small", 7);
  // The background name selects the alternative palette, so the right answer for this level is the
  // opposite of the early one.
  setup.BackgroundName = std::string(LevelScript::kAltPaletteTheme);
  SceneLoader::LaunchWithSetup(setup, simulation::testing_support::LoadConfig("small"));
  LevelScript& level = WaitForLevel();
  EXPECT_FALSE(early);
  EXPECT_TRUE(logs().Contains(LogType::Error, LevelScript::kNoPaletteYetLog));
  // Fails if the early false had been remembered instead of being worked out again for the running
  // level.
  EXPECT_TRUE(level.UsesAltPalette());
  EXPECT_EQ(level.GetPaletteColor(), Color(1, 0, 0, 1));
}

}  // namespace
}  // namespace frontend
