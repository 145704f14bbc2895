/*
 * Checks the camera set-up by what it leaves in GridMath's shared values and on the camera, once
 * without a level and once with a launched one. Both tests build the component through MakeSetup,
 * which steps a frame so that its start has run before anything is read. As GridMath's values
 * outlive a single component, the second test clears the width before each writer it wants to
 * observe.
 */
#include "frontend/level/level_camera_setup.h"

#include <gtest/gtest.h>

#include "frontend/app/scene_loader.h"
#include "frontend/level/grid_math.h"
#include "frontend/level/level_scene.h"
#include "frontend/level/level_script.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/scene_manager.h"
#include "platform/engine/render/camera.h"
#include "testing/launch_fixture/launch_fixture.h"
#include "testing/simulation/sample_levels.h"

namespace frontend {
namespace {

using namespace platform::engine;
using simulation::testing_support::LoadConfig;
using simulation::testing_support::LoadSetup;

class LevelCameraSetupTest : public LaunchFixture {
 protected:
  Ref<LevelCameraSetup> MakeSetup(LevelScript* level) {
    Ref<GameObject> go = GameObject::Create("LevelCamera");
    go->AddComponent<Camera>();
    Ref<LevelCameraSetup> setup = go->AddComponent<LevelCameraSetup>();
    if (level != nullptr) setup->levelScript = Ref<LevelScript>(level);
    // The level has to be assigned before this step, because Apply reads it once, at start.
    StepFrames(1);
    return setup;
  }
};

TEST_F(LevelCameraSetupTest, WithoutALevelTheDefaultViewAndWidth) {
  const Ref<LevelCameraSetup> setup = MakeSetup(nullptr);
  EXPECT_EQ(GridMath::PixelsPerUnit(), 32.0f);
  EXPECT_EQ(GridMath::ReferenceWidth(), 3840.0f);
  EXPECT_EQ(GridMath::LevelWidth(), 400.0f);
  EXPECT_EQ(setup->camera->orthographicSize(), 33.75f);
  EXPECT_EQ(setup->baseOrthographicSize, 33.75f);

  setup->offsetX = 5.0f;
  setup->offsetY = -2.0f;
  setup->zoom = 0.5f;
  setup->ApplyOffsetAndZoom();
  EXPECT_EQ(setup->transform()->localPosition(), Vector3(5.0f, -2.0f, 0.0f));
  EXPECT_EQ(setup->camera->orthographicSize(), 16.875f);
  // Back at zoom 1 the size is 33.75 again, not a multiple of the 16.875 just set.
  setup->zoom = 1.0f;
  setup->ApplyOffsetAndZoom();
  EXPECT_EQ(setup->camera->orthographicSize(), 33.75f);
}

TEST_F(LevelCameraSetupTest, ALevelSetsItsWidthAtSetUpAndForTheCamera) {
  SceneManager::RegisterScene(SceneLoader::kGameScene, BuildLevelScene);
  const simulation::LevelConfig config = LoadConfig("standard");
  // With the width at zero, the value found after the launch must have been written since.
  GridMath::SetLevelWidth(0.0f);
  SceneLoader::LaunchWithSetup(LoadSetup("standard", 7), config);
  StepUntilScene(SceneLoader::kGameScene);
  StepFrames(1);
  ASSERT_NE(LevelScript::Current(), nullptr);
  EXPECT_EQ(GridMath::LevelWidth(), config.HalfWidth.ToFloat());

  // Cleared again, so that this time the width can only come from the camera's set-up.
  GridMath::SetLevelWidth(0.0f);
  MakeSetup(LevelScript::Current());
  EXPECT_EQ(GridMath::LevelWidth(), config.HalfWidth.ToFloat());
}

}  // namespace
}  // namespace frontend
