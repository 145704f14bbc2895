/*
 * Connects a UI image to the one installed preview source. A new target or an activation leads to
 * RequestRender, which either draws at once through RenderNow or subscribes to the source's ready
 * event and draws then. OnEnable has to give the raw image its texture before it asks for a
 * render, since RenderNow does nothing without one. The source and its camera are shared by the
 * images, so disabling and destroying an image also release what it holds there.
 */
#include "frontend/ui/widgets/replay_preview_image.h"

#include <utility>

#include "platform/engine/core/application.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/rect_transform.h"

namespace frontend {

using namespace platform::engine;

namespace {
// Not owned: whoever installs a source must install null before destroying it.
ReplayPreviewSource* installedSource = nullptr;
}  // namespace

ReplayPreviewSource* ReplayPreviewSource::Installed() { return installedSource; }
void ReplayPreviewSource::Install(ReplayPreviewSource* source) { installedSource = source; }

void ReplayPreviewImage::SetTarget(std::shared_ptr<const ReplayPreviewData> data) {
  // Compares addresses, not contents, so data changed in place needs a direct RequestRender to be
  // drawn again.
  if (data.get() == target_.get()) return;
  target_ = std::move(data);
  // An inactive image only stores the target; OnEnable asks for the render later.
  if (gameObject()->activeInHierarchy() && target_ != nullptr && !target_->empty()) {
    RequestRender();
  }
}

Ref<RawImage> ReplayPreviewImage::GetRawImage() {
  rawImage_ = GetComponent<RawImage>();
  return rawImage_;
}

Ref<RenderTexture> ReplayPreviewImage::Texture() const {
  if (!rawImage_ || !rawImage_->texture()) return nullptr;
  return rawImage_->texture().As<RenderTexture>();
}

void ReplayPreviewImage::RenderNow(ReplayPreviewSource& source) {
  const Ref<RenderTexture> texture = Texture();
  // A texture too narrow to make (an image of no width) gets no render.
  if (!texture || target_ == nullptr || target_->empty()) return;
  source.Render(target_, texture);
}

void ReplayPreviewImage::RequestRender() {
  if (!Application::isPlaying()) return;
  ReplayPreviewSource* source = ReplayPreviewSource::Installed();
  if (source == nullptr) return;
  if (source->IsReady()) {
    RenderNow(*source);
  } else {
    if (!source->IsLoading()) source->EnsureLoaded();
    // One subscription is enough: asking again before the load ends adds no second render, and the
    // handler draws whatever the target is by then.
    if (!ready_.IsActive()) {
      ready_ = source->Ready().Subscribe([this] {
        // Ready can be raised again, so the handler removes itself to draw only once.
        ready_.Unsubscribe();
        // The source is looked up again because it may have been replaced or removed during the
        // wait.
        if (ReplayPreviewSource* s = ReplayPreviewSource::Installed()) RenderNow(*s);
      });
    }
  }
  requested_ = true;
}

void ReplayPreviewImage::OnEnable() {
  float rectWidth = 0.0f;
  if (const Ref<RectTransform> rect = transform().As<RectTransform>())
    rectWidth = rect->rect().width;
  const float scaled = rectWidth * resolutionScale;
  // The range is tested before the cast, as converting NaN or a float too large for the integer is
  // undefined. Widths up to 8192 pass; 0.4 and NaN both become 0, which makes no texture.
  const auto width = scaled >= 1.0f && scaled < 8193.0f ? static_cast<int32_t>(scaled) : 0;
  if (!rawImage_) GetRawImage();
  // Only the width is compared, as the height follows from it. An unchanged width keeps the
  // existing texture across activations.
  if (rawImage_ && width >= 1 &&
      (!rawImage_->texture() || rawImage_->texture()->width() != width)) {
    if (ownTexture_) Object::Destroy(ownTexture_);
    ownTexture_ =
        RenderTexture::Create(width, static_cast<int32_t>(static_cast<float>(width) / kAspect), 24);
    rawImage_->SetTexture(ownTexture_);
  }
  if (target_ != nullptr && !target_->empty()) RequestRender();
}

void ReplayPreviewImage::OnDisable() {
  ReplayPreviewSource* source = ReplayPreviewSource::Installed();
  if (requested_ && Application::isPlaying() && source != nullptr && source->IsReady()) {
    source->Hide();
  }
  requested_ = false;
}

void ReplayPreviewImage::OnDestroy() {
  // The handler captures this image, so it must not outlive it.
  ready_.Unsubscribe();
  ReplayPreviewSource* source = ReplayPreviewSource::Installed();
  const Ref<RenderTexture> texture = Texture();
  if (source != nullptr && texture) {
    const Ref<Camera> camera = source->PreviewCamera();
    // The camera is released before the texture is destroyed, but only if it still draws into this
    // one; another image may have rendered since.
    if (camera && camera->targetTexture().get() == texture.get()) camera->SetTargetTexture(nullptr);
  }
  if (ownTexture_) Object::Destroy(ownTexture_);
}

}  // namespace frontend
