#include "frontend/level/walker_view.h"

#include <gtest/gtest.h>

#include <memory>

#include "frontend/app/scene_loader.h"
#include "frontend/core/pause_state.h"
#include "frontend/level/grid_math.h"
#include "frontend/level/input_bindings.h"
#include "frontend/level/level_camera_controller.h"
#include "frontend/level/level_script.h"
#include "frontend/level/level_view_prefabs.h"
#include "frontend/level/level_views.h"
#include "frontend/level/object_pool.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/camera.h"
#include "simulation/model/observable_store.h"
#include "simulation/model/walker.h"
#include "testing/level_fixture/level_fixture.h"
#include "testing/simulation/sample_levels.h"

namespace frontend {
namespace {

using namespace platform::engine;
using simulation::FixedQ16;
using simulation::WalkerEventArgs;

// The small level on the reference display with the game's walker view, and a walker of the
// test's own whose events the test raises (the level's walkers go their own way).
class WalkerViewTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    SetScreen(3840, 2160, 264.0f);
    UseLevelScene([this](GameObject&, LevelScript& script) {
      RegisterLevelViewPrefabs();
      InputBindings::Instance();
      script.LevelPool = script.gameObject()->AddComponent<ObjectPool>();
      Ref<GameObject> cameraObject = GameObject::Create("LevelCamera");
      cameraObject->SetTag("MainCamera");
      camera = cameraObject->AddComponent<Camera>();
      Ref<LevelCameraController> controller = cameraObject->AddComponent<LevelCameraController>();
      controller->levelScript = Ref<LevelScript>(&script);
      controller->camera = camera;
    });
    SceneLoader::LaunchWithSetup(simulation::testing_support::LoadSetup("small", 7),
                                 simulation::testing_support::LoadConfig("small"));
    level = &WaitForLevel();
    StepFrames(1);
    walker = std::make_unique<simulation::Walker>(nullptr, FixedQ16::FromInt(10));
    view = LevelViews::For(*level).CreateWalkerView(*walker);
    ASSERT_TRUE(view);
    StepFrames(1);
  }
  void TearDown() override {
    PauseState::SetPaused(false, false, false);
    LevelFixture::TearDown();
  }
  void Raise(simulation::Event<WalkerEventArgs>& event) {
    event.Raise(walker.get(), WalkerEventArgs(walker.get()));
  }
  void MoveTo(int x) {
    walker->X = FixedQ16::FromInt(x);
    StepFrames(1);
  }

  LevelScript* level = nullptr;
  Ref<Camera> camera;
  std::unique_ptr<simulation::Walker> walker;
  Ref<WalkerView> view;
};

TEST_F(WalkerViewTest, ItStandsAtTheWalkersXAndFacesTheWayItMoves) {
  struct Step {
    int x;
    bool facesLeft;
  };
  // Standing still keeps the last facing.
  const Step steps[] = {{20, false}, {20, false}, {5, true}, {5, true}, {6, false}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.x);
    MoveTo(s.x);
    const Vector3 expected = GridMath::GridToWorld(
        simulation::FixedVector2(FixedQ16::FromInt(s.x), FixedQ16::Zero).ToPacked());
    EXPECT_FLOAT_EQ(view->transform()->localPosition().x, expected.x);
    EXPECT_EQ(view->sprite->flipX, s.facesLeft);
  }
}

TEST_F(WalkerViewTest, ItsStateFollowsTheWalkersEvents) {
  Ref<Animator> animator = view->animator;
  ASSERT_TRUE(animator);
  EXPECT_EQ(view->State(), 2);
  // A cycle from a state above 1 goes to 0 and sheds a particle sized by the walker value.
  const int particles = view->particles->particleCount();
  Raise(walker->PointReached);
  EXPECT_EQ(view->State(), 0);
  EXPECT_EQ(view->particles->particleCount(), particles + 1);
  EXPECT_FLOAT_EQ(view->LastParticleSize(),
                  WalkerView::kParticleSizeFactor * level->Query().Config().WalkerSpeed.ToFloat());
  Raise(walker->Moved);
  EXPECT_EQ(view->State(), 2);
  EXPECT_EQ(animator->GetInteger(WalkerView::kStateParameter), 2);
  // A wait longer than the animation and a second: state 1.
  walker->WaitTimer = FixedQ16::FromFloat(view->animationLength + 1.5f);
  StepFrames(1);
  EXPECT_EQ(view->State(), 1);
  // Arrived: 3, then the working variant after 2 to 10 seconds.
  walker->IsDone = true;
  Raise(walker->Finished);
  EXPECT_EQ(view->State(), 3);
  StepSeconds(1.9);
  EXPECT_EQ(view->State(), 3);
  StepSeconds(8.2);
  EXPECT_EQ(view->State(), 4);
  EXPECT_EQ(animator->GetInteger(WalkerView::kStateParameter), 4);
}

TEST_F(WalkerViewTest, ThePauseStopsTheAnimation) {
  PauseState::SetPaused(true, false, false);
  EXPECT_FLOAT_EQ(view->animator->speed, 0.0f);
  PauseState::SetPaused(false, false, false);
  EXPECT_FLOAT_EQ(view->animator->speed, 1.0f);
}

TEST_F(WalkerViewTest, TheMarkerShowsOnlyWhileTheCameraLooksBelowTheSurface) {
  walker->IsDone = true;
  Raise(walker->Finished);
  // The view lies inside the camera's width; the marker stands in for the sprite when the camera
  // looks so far down that the sprite is out of its view.
  ASSERT_TRUE(view->IsWithinView());
  struct Case {
    const char* name;
    float cameraY;
    bool marker;
  };
  const Case cases[] = {{"the walker in view", 0.0f, false},
                        {"far below the surface", -200.0f, true},
                        {"far above it", 200.0f, false},
                        {"far below again", -200.0f, true},
                        {"in view again", -1.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelViews::For(*level).Controller()->SetEnabled(false);  // the camera stays where it is put
    const Vector3 at = camera->transform()->position();
    camera->transform()->SetPosition(Vector3(at.x, c.cameraY, at.z));
    StepFrames(1);
    const bool shown = view->Marker() && view->Marker()->activeSelf();
    EXPECT_EQ(shown, c.marker);
  }
}

TEST_F(WalkerViewTest, ARestoredLevelKeepsNoViewOfAWalkerThatArrived) {
  level->IsRestoring = true;
  walker->IsDone = true;
  Raise(walker->Finished);
  level->IsRestoring = false;
  StepFrames(1);
  EXPECT_FALSE(view);
}

TEST_F(WalkerViewTest, ItFadesAwayOnceItsDepositIsEmpty) {
  // A walker of the level with a deposit.
  const simulation::LevelState& state = level->Query().State();
  simulation::Walker* owned = nullptr;
  for (const auto& w : state.Walkers) {
    if (w->Store() != nullptr) owned = w.get();
  }
  if (owned == nullptr) GTEST_SKIP() << "the small level starts without a walker at a deposit";
  Ref<WalkerView> drilling = LevelViews::For(*level).CreateWalkerView(*owned);
  drilling->SetState(3);
  PauseState::SetPaused(true, false, false);  // the level holds still; scaled time runs on
  StepFrames(1);
  EXPECT_FALSE(drilling->FadeRequested());
  level->Simulation()->State().Stores[static_cast<std::size_t>(owned->StoreId)]->Contents =
      simulation::ContentPair::Zero;
  StepFrames(1);
  EXPECT_TRUE(drilling->FadeRequested());
  StepSeconds(drilling->fadeTime * 0.5);
  ASSERT_TRUE(drilling);
  EXPECT_LT(drilling->sprite->color.a, 0.75f);
  StepSeconds(drilling->fadeTime * 0.6);
  EXPECT_FALSE(drilling);
}

}  // namespace
}  // namespace frontend
