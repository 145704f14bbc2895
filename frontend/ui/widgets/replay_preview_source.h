#pragma once

// The one off-screen renderer of replay previews, as the images see it. The renderer itself
// holds a level (frontend/level's ReplayPreviewRenderer), which the image's layer may not use:
// it implements this face and installs it at start-up.
//
//   ReplayPreviewSource* source = ReplayPreviewSource::Installed();
//   if (source != nullptr && source->IsReady()) source->Render(data, texture);
//
// Main thread only.

#include <memory>

#include "base/event.h"
#include "frontend/ui/widgets/replay_preview_data.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/texture.h"

namespace frontend {

class ReplayPreviewSource {
 public:
  virtual ~ReplayPreviewSource() = default;

  // The preview scene is loading, or has loaded (the renderer exists).
  virtual bool IsLoading() const = 0;
  virtual bool IsReady() const = 0;
  // Loads the preview scene once; Ready() is raised when it has loaded.
  virtual void EnsureLoaded() = 0;
  virtual base::Event<>& Ready() = 0;
  // Shows the data in the texture (the last call wins: the camera draws into the last texture).
  virtual void Render(const std::shared_ptr<const ReplayPreviewData>& data,
                      const platform::engine::Ref<platform::engine::RenderTexture>& texture) = 0;
  // Hides the preview level.
  virtual void Hide() = 0;
  // The preview camera (empty before the scene has loaded).
  virtual platform::engine::Ref<platform::engine::Camera> PreviewCamera() const = 0;

  // The installed source (null when none is: images then render nothing).
  static ReplayPreviewSource* Installed();
  static void Install(ReplayPreviewSource* source);
};

}  // namespace frontend
