#pragma once

// ReplayPreviewRenderer: the one off-screen renderer of replay previews. It lives in a scene of
// its own ("ReplayPreview"), loaded additively on first use and kept across scene changes: a
// hidden level (a LevelScript in viewer mode that is never the current level), a camera with
// its LevelCameraSetup, and the renderer. Render gives the level the data's recorded level, loop
// ticks and speed, points the camera at the data's centre and zoom, and has the camera draw into
// the texture in every frame while the level shows. Everything under the preview's root is kept
// on the preview layer, which only the preview camera draws.
//
//   SceneManager::RegisterScene(ReplayPreviewRenderer::kSceneName, BuildReplayPreviewScene);
//   ReplayPreviewRenderer::InstallSource();        // the images' face (replay_preview_source.h)
//
// Main thread only. The renderer's process-wide values (Instance, IsLoading, IsReady, Ready)
// belong to the running engine.

#include <cstdint>
#include <memory>

#include "base/event.h"
#include "frontend/level/level_camera_setup.h"
#include "frontend/level/level_script.h"
#include "frontend/ui/widgets/replay_preview_data.h"
#include "frontend/ui/widgets/replay_preview_source.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/scene.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/texture.h"

namespace frontend {

class ReplayPreviewRenderer final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(ReplayPreviewRenderer);

  static constexpr const char* kSceneName = "ReplayPreview";
  static constexpr const char* kRootName = "ReplayPreviewRoot";
  // The layer of everything the preview draws; the other cameras leave it out.
  static constexpr int32_t kPreviewLayer = 30;

  platform::engine::Ref<platform::engine::Camera> camera;
  platform::engine::Ref<LevelScript> levelScript;
  int32_t rangeStart = 0;
  int32_t rangeEnd = 0;
  bool optionA = false;
  float speed = 1.0f;
  float centreX = 0.0f;
  float centreY = 0.0f;
  float zoom = 0.0f;
  platform::engine::Ref<LevelCameraSetup> cameraSetup;
  platform::engine::Ref<platform::engine::GameObject> root;

  static base::Event<>& Ready();
  static platform::engine::Ref<ReplayPreviewRenderer> Instance();
  static bool IsLoading();
  static bool IsReady();
  // Loads the preview scene once per engine.
  static void EnsureLoaded();
  // Makes the renderer the images' source.
  static void InstallSource();

  void Render(const std::shared_ptr<const ReplayPreviewData>& data,
              const platform::engine::Ref<platform::engine::RenderTexture>& texture);
  void Hide();
  // The data shown last (none before the first Render).
  const std::shared_ptr<const ReplayPreviewData>& Shown() const { return shown_; }
  // How often the camera drew into a texture.
  int64_t Renders() const { return renders_; }

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void KeepOnPreviewLayer();

  std::shared_ptr<const ReplayPreviewData> shown_;
  int64_t renders_ = 0;
};

// The preview scene: the renderer, and under its root the hidden level and its camera.
void BuildReplayPreviewScene(platform::engine::Scene& scene);

}  // namespace frontend
