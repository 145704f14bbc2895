// Every scene of the game that makes requests of the online service has the busy indicator that
// the service finds when the scene becomes active, and a blocking request shows it.

#include <gtest/gtest.h>

#include "frontend/app/busy_indicator.h"
#include "frontend/app/http_request_options.h"
#include "frontend/app/online_service.h"
#include "frontend/app/scene_loader.h"
#include "frontend/level/level_end_scene.h"
#include "frontend/level/level_scene.h"
#include "frontend/menus/boot_scene.h"
#include "frontend/menus/menu_scene.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/scene_manager.h"
#include "testing/launch_fixture/launch_fixture.h"
#include "testing/simulation/sample_levels.h"

namespace frontend {
namespace {

using platform::engine::Ref;
using platform::engine::SceneManager;

class SceneBusyIndicatorsTest : public LaunchFixture {};

TEST_F(SceneBusyIndicatorsTest, EachRequestingSceneHasTheIndicatorTheServiceFinds) {
  struct Case {
    const char* scene;
    void (*build)(platform::engine::Scene&);
  };
  const Case cases[] = {
      {SceneLoader::kTitleScene, BuildBootScene},
      {SceneLoader::kMenuScene, BuildMenuScene},
      {SceneLoader::kGameScene, BuildLevelScene},
      {SceneLoader::kLevelEndScene, BuildLevelEndScene},
  };
  // Taken once and used across all four scene changes, so the service has to outlive the scenes
  // and look up the indicator anew in each.
  const Ref<OnlineService> service = OnlineService::Instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    SceneManager::RegisterScene(c.scene, c.build);
    // The level scene is entered with a set-up and a configuration, so it goes through the launch
    // and not through a plain load. The string_view compares the names by their text and not by
    // pointer.
    if (std::string_view(c.scene) == SceneLoader::kGameScene) {
      SceneLoader::LaunchWithSetup(simulation::testing_support::LoadSetup("standard", 3),
                                   simulation::testing_support::LoadConfig("standard"));
    } else {
      SceneManager::LoadScene(c.scene);
    }
    StepUntilScene(c.scene);
    // One more frame after the scene has become active, before the service is asked for its
    // indicator.
    StepFrames(1);
    const Ref<BusyIndicator> busy = service->BusyIndicator();
    ASSERT_TRUE(busy);
    // Rules out an indicator that still belongs to the scene before.
    EXPECT_EQ(busy->gameObject()->scene().name(), c.scene);
    EXPECT_FALSE(busy->indicator->activeSelf());
    HttpRequestOptions blocking;
    service->OnRequestStarted(blocking);
    // activeInHierarchy also needs every parent to be active, so this means the indicator can
    // really be seen, which activeSelf would not show.
    EXPECT_TRUE(busy->indicator->activeInHierarchy());
    service->OnRequestFinished(blocking);
    // Hidden directly, so that the next scene does not depend on when the finished request takes
    // it away.
    busy->Hide();
  }
}

}  // namespace
}  // namespace frontend
