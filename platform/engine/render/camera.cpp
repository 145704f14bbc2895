/*
 * Converts points between world, screen and viewport space for an orthographic camera, and lists
 * the camera with the render system while it is enabled. The conversions start from pixelRect(),
 * worked out on each call from the target texture or, without one, the screen, so a resize needs
 * no update here. World conversions scale by orthographicSize_, which is half the view's height,
 * and by aspect() for the width.
 */
#include "platform/engine/render/camera.h"

#include "platform/engine/core/screen.h"
#include "platform/engine/render/render_system.h"

namespace platform::engine {

Ref<Camera> Camera::main() {
  for (Camera* c : RenderSystem::Get().cameras()) {
    if (c->gameObject()->CompareTag("MainCamera")) return Ref<Camera>(c);
  }
  return nullptr;
}

std::vector<Ref<Camera>> Camera::allCameras() {
  std::vector<Ref<Camera>> all;
  for (Camera* c : RenderSystem::Get().cameras()) all.emplace_back(c);
  return all;
}

int32_t Camera::allCamerasCount() {
  return static_cast<int32_t>(RenderSystem::Get().cameras().size());
}

void Camera::OnEnable() { RenderSystem::Get().AddCamera(this); }
void Camera::OnDisable() { RenderSystem::Get().RemoveCamera(this); }

Rect Camera::pixelRect() const {
  float w = static_cast<float>(Screen::width());
  float h = static_cast<float>(Screen::height());
  if (targetTexture_) {
    w = static_cast<float>(targetTexture_->width());
    h = static_cast<float>(targetTexture_->height());
  }
  // A viewport of {0.5, 0, 0.5, 1} on a 2048 x 1536 screen gives {1024, 0, 1024, 1536}.
  return {rect_.x * w, rect_.y * h, rect_.width * w, rect_.height * h};
}

void Camera::SetPixelRect(Rect r) {
  float w = static_cast<float>(Screen::width());
  float h = static_cast<float>(Screen::height());
  if (targetTexture_) {
    w = static_cast<float>(targetTexture_->width());
    h = static_cast<float>(targetTexture_->height());
  }
  // Stored as fractions of the present target, so set the target texture first; a later change of
  // target scales the pixel rect.
  rect_ = {r.x / w, r.y / h, r.width / w, r.height / h};
}

float Camera::aspect() const {
  // Zero or less means no aspect is set, which is what ResetAspect relies on.
  if (aspect_ > 0.0f) return aspect_;
  const Rect p = pixelRect();
  return p.height > 0.0f ? p.width / p.height : 1.0f;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 p) const {
  const Rect px = pixelRect();
  const float vx = px.width != 0.0f ? (p.x - px.x) / px.width : 0.0f;
  const float vy = px.height != 0.0f ? (p.y - px.y) / px.height : 0.0f;
  const Ref<Transform> t = transform();
  // 2v - 1 turns 0..1 into -1..1 around the centre. At size 5 on a 2048 x 1536 screen, p.x = 1536
  // gives vx = 0.75, so the point lies 0.5 * 6.67 = 3.33 units to the right.
  return t->position() + t->right() * ((2.0f * vx - 1.0f) * orthographicSize_ * aspect()) +
         t->up() * ((2.0f * vy - 1.0f) * orthographicSize_) + t->forward() * p.z;
}

Vector3 Camera::WorldToScreenPoint(Vector3 p) const {
  const Ref<Transform> t = transform();
  const Vector3 d = p - t->position();
  const float halfWidth = orthographicSize_ * aspect();
  // Undoes the mapping of ScreenToWorldPoint. A view of zero extent yields the middle, 0.5,
  // instead of dividing by zero.
  const float vx =
      halfWidth != 0.0f ? (Vector3::Dot(d, t->right()) / halfWidth + 1.0f) * 0.5f : 0.5f;
  const float vy = orthographicSize_ != 0.0f
                       ? (Vector3::Dot(d, t->up()) / orthographicSize_ + 1.0f) * 0.5f
                       : 0.5f;
  const Rect px = pixelRect();
  return {px.x + vx * px.width, px.y + vy * px.height, Vector3::Dot(d, t->forward())};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 p) const {
  const Rect px = pixelRect();
  return {px.width != 0.0f ? (p.x - px.x) / px.width : 0.0f,
          px.height != 0.0f ? (p.y - px.y) / px.height : 0.0f, p.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 p) const {
  const Rect px = pixelRect();
  return {px.x + p.x * px.width, px.y + p.y * px.height, p.z};
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  // Camera space looks down −z, as the engine's does.
  const Ref<Transform> t = transform();
  // Unit scale keeps the object's own scale out of the view.
  const Matrix4x4 world = Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one());
  // The flip stands on the left so that it applies after the inverse: a point 10 in front of the
  // camera gets z = -10.
  return Matrix4x4::Scale({1, 1, -1}) * world.inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
  const float h = orthographicSize_;
  const float w = h * aspect();
  return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
}

Rect Camera::ViewRect() const {
  // min and max below put the corners in order, since a camera turned by 180 degrees swaps them.
  const Vector3 a = ScreenToWorldPoint({pixelRect().xMin(), pixelRect().yMin(), 0});
  const Vector3 b = ScreenToWorldPoint({pixelRect().xMax(), pixelRect().yMax(), 0});
  return Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                          std::max(a.y, b.y));
}

void Camera::Render() { RenderSystem::Get().RenderNow(*this); }

}  // namespace platform::engine
