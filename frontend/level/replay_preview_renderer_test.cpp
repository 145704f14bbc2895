/*
 * Loads the real preview scene and checks that it loads once, outlives a scene change and plays a
 * recording in its loop through the preview camera. Set-up registers the scene and installs the
 * source; a test then asks for the load and steps frames until the renderer is ready, because the
 * scene's objects exist only from then on.
 */
#include "frontend/level/replay_preview_renderer.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/scene_manager.h"
#include "platform/engine/core/transform.h"
#include "testing/level_fixture/level_fixture.h"

namespace frontend {
namespace {

using namespace platform::engine;

class ReplayPreviewRendererTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    SceneManager::RegisterScene(ReplayPreviewRenderer::kSceneName, BuildReplayPreviewScene);
    ReplayPreviewRenderer::InstallSource();
  }
  void TearDown() override {
    // Withdrawn before the base tear-down, so that nothing reaches the renderer through the source
    // while the fixture is being taken apart.
    ReplayPreviewSource::Install(nullptr);
    LevelFixture::TearDown();
  }

  void LoadPreviewScene() {
    ReplayPreviewRenderer::EnsureLoaded();
    StepUntil([] { return ReplayPreviewRenderer::IsReady(); });
  }

  // The ticks, centre, zoom and speed all differ from the renderer's starting values, so a value
  // that is not passed on shows up in the checks.
  static std::shared_ptr<ReplayPreviewData> StandardPreview() {
    auto recording = std::make_shared<simulation::RecordedLevel>(StandardRecording());
    auto data = std::make_shared<ReplayPreviewData>();
    data->replay = ReplayPayload{recording, recording->EndTick};
    data->rangeStart = 10;
    data->rangeEnd = 60;
    data->centre = {5.0f, 3.0f};
    data->zoom = 0.5f;
    data->speed = 2.0f;
    return data;
  }
};

TEST_F(ReplayPreviewRendererTest, ThePreviewSceneLoadsOnceAndSaysSo) {
  int readies = 0;
  base::Subscription ready = ReplayPreviewRenderer::Ready().Subscribe([&readies] { ++readies; });
  ReplayPreviewRenderer::EnsureLoaded();
  // Called again before any frame has run, when only the loading flag can stop a second load.
  ReplayPreviewRenderer::EnsureLoaded();
  EXPECT_TRUE(ReplayPreviewRenderer::IsLoading());
  StepUntil([] { return ReplayPreviewRenderer::IsReady(); });
  // IsReady turns true in Awake, while Ready is raised when the load operation completes. The
  // extra frames let that event arrive, and would also expose a second one.
  StepFrames(2);
  EXPECT_EQ(readies, 1);
  const Ref<ReplayPreviewRenderer> renderer = ReplayPreviewRenderer::Instance();
  ASSERT_TRUE(renderer);
  EXPECT_FALSE(renderer->root->activeSelf());
  // Kept across scene changes.
  SceneLoader::ReturnToMenu(SceneLoader::kMenuPageNone);
  StepUntilScene(SceneLoader::kMenuScene);
  StepFrames(2);
  EXPECT_TRUE(ReplayPreviewRenderer::Instance());
  EXPECT_EQ(readies, 1);
}

TEST_F(ReplayPreviewRendererTest, ARenderPlaysTheRecordingInItsLoopThroughTheCamera) {
  LoadPreviewScene();
  const Ref<ReplayPreviewRenderer> renderer = ReplayPreviewRenderer::Instance();
  const Ref<RenderTexture> texture = RenderTexture::Create(400, 224);
  // Uses the installed source rather than the renderer itself, which covers the way an image asks
  // for a picture.
  ReplayPreviewSource::Installed()->Render(StandardPreview(), texture);
  EXPECT_TRUE(renderer->root->activeSelf());
  EXPECT_EQ(renderer->camera->targetTexture().get(), texture.get());
  EXPECT_EQ(renderer->camera->transform()->localPosition().x, 5.0f);
  EXPECT_EQ(renderer->camera->transform()->localPosition().y, 3.0f);
  // The size is checked only after these frames, because the camera set-up's own start puts the
  // base size back and LateUpdate then has to apply the zoom of 0.5 again.
  StepFrames(2);
  EXPECT_FLOAT_EQ(renderer->camera->orthographicSize(),
                  renderer->cameraSetup->baseOrthographicSize * 0.5f);
  LevelScript& level = *renderer->levelScript;
  ASSERT_FALSE(level.HasFailed) << level.FailureReason();
  ASSERT_TRUE(level.IsSetUp);
  EXPECT_GE(level.Tick(), 10);
  EXPECT_FLOAT_EQ(level.Speed(), 2.0f);
  EXPECT_FALSE(level.CanPlaySounds());
  // The hidden level is never the game's current level.
  EXPECT_EQ(LevelScript::Current(), nullptr);
  int rebuilds = 0;
  base::Subscription rebuilt = level.LevelRebuilt.Subscribe([&rebuilds] { ++rebuilds; });
  // Stops at the first rebuild; the limit of 600 frames makes a level that never loops fail the
  // test instead of hanging it.
  for (int i = 0; i < 600 && rebuilds == 0; ++i) StepFrames(1);
  EXPECT_EQ(rebuilds, 1);  // at tick 60, from tick 10 again
  EXPECT_GE(level.Tick(), 10);
  EXPECT_LT(level.Tick(), 60);
  // Everything under the root draws on the preview layer, which only the preview camera sees.
  EXPECT_EQ(level.gameObject()->layer(), ReplayPreviewRenderer::kPreviewLayer);
  EXPECT_EQ(renderer->camera->cullingMask, 1 << ReplayPreviewRenderer::kPreviewLayer);

  // A second render rebuilds the level from the new data; hiding deactivates it.
  auto other = StandardPreview();
  other->rangeStart = 30;
  other->rangeEnd = 90;
  renderer->Render(other, texture);
  // Read without stepping a frame, so the rebuild from the new data must have happened inside
  // Render: the tick is already at 30 or later, although the old loop began at 10.
  EXPECT_GE(level.Tick(), 30);
  EXPECT_EQ(renderer->Shown().get(), other.get());
  renderer->Hide();
  EXPECT_FALSE(renderer->root->activeSelf());
}

}  // namespace
}  // namespace frontend
