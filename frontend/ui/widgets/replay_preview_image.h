#pragma once

// A UI image that shows a replay preview: a recorded level replayed in a hidden level and drawn
// by its camera into this image's render texture. When it becomes active it makes a texture of
// its rect's width x resolutionScale (and width / 1.777778 high, a 24-bit depth buffer) and asks
// for a render of its target; before the preview scene has loaded, the request waits for it
// (every waiting image in the order it asked). One renderer serves every image: the camera
// draws into the texture of the last image that rendered, and disabling an image that rendered
// hides the preview level.
//
//   auto image = go->AddComponent<ReplayPreviewImage>();
//   image->SetTarget(galleryEntry.preview);     // renders when active, else when activated
//
// An image narrower than one pixel makes no texture and renders nothing. Main thread only.

#include <cstdint>
#include <memory>

#include "base/event.h"
#include "frontend/ui/widgets/replay_preview_data.h"
#include "frontend/ui/widgets/replay_preview_source.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/ui/raw_image.h"

namespace frontend {

class ReplayPreviewImage final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(ReplayPreviewImage);

  // Width over height of a preview texture.
  static constexpr float kAspect = 1.777778f;

  float resolutionScale = 1.0f;

  // Nothing when data is already the target; else stores it and, when the image is active and
  // the data not empty, RequestRender.
  void SetTarget(std::shared_ptr<const ReplayPreviewData> data);
  const std::shared_ptr<const ReplayPreviewData>& Target() const { return target_; }
  // Stores the target without rendering.
  void SetTargetWithoutRender(std::shared_ptr<const ReplayPreviewData> data) {
    target_ = std::move(data);
  }
  platform::engine::Ref<platform::engine::RawImage> GetRawImage();
  // Renders now, or once the preview scene has loaded.
  void RequestRender();
  bool Requested() const { return requested_; }
  platform::engine::Ref<platform::engine::RenderTexture> Texture() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void RenderNow(ReplayPreviewSource& source);

  std::shared_ptr<const ReplayPreviewData> target_;
  platform::engine::Ref<platform::engine::RawImage> rawImage_;
  platform::engine::Ref<platform::engine::RenderTexture> ownTexture_;
  bool requested_ = false;
  base::Subscription ready_;
};

}  // namespace frontend
