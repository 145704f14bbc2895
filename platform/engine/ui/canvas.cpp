/*
 * Places root canvases over the screen and answers questions about sorting, scale and camera for
 * nested ones. Nearly every answer starts from rootCanvas, which walks the parents anew at each
 * call, so reparenting or disabling a canvas takes effect at once. Enabling registers the canvas
 * with UiSystem and then places it; disabling only takes it off again.
 */
#include "platform/engine/ui/canvas.h"

#include "platform/engine/core/screen.h"
#include "platform/engine/render/sorting_layer.h"
#include "platform/engine/ui/canvas_scaler.h"
#include "platform/engine/ui/ui_system.h"

namespace platform::engine {

void Canvas::ForceUpdateCanvases() { UiSystem::Get().UpdateCanvases(); }

void Canvas::OnEnable() {
  UiSystem::Get().AddCanvas(this);
  FollowScreen();
}

void Canvas::OnDisable() { UiSystem::Get().RemoveCanvas(this); }

Ref<Canvas> Canvas::rootCanvas() const {
  Ref<Canvas> root(const_cast<Canvas*>(this));
  // The walk goes on to the top and keeps the last match, so the outermost enabled canvas wins.
  // Disabled canvases are passed over, and a canvas with none above it is its own root.
  for (GameObject* go = gameObject()->parentObject(); go != nullptr; go = go->parentObject()) {
    if (Ref<Canvas> c = go->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) root = c;
  }
  return root;
}

bool Canvas::isRootCanvas() const { return rootCanvas().get() == this; }

int32_t Canvas::sortingOrder() const {
  if (overrideSorting || isRootCanvas()) return sortingOrder_;
  // Goes straight to the outermost canvas: an overrideSorting canvas in between is not asked. The
  // recursion ends there, as a root is its own root.
  return rootCanvas()->sortingOrder();
}

int32_t Canvas::sortingLayerID() const {
  if (overrideSorting || isRootCanvas()) return sortingLayerId_;
  return rootCanvas()->sortingLayerID();
}

std::string Canvas::sortingLayerName() const { return SortingLayer::IDToName(sortingLayerID()); }

void Canvas::SetSortingLayerName(std::string_view name) {
  sortingLayerId_ = SortingLayer::NameToID(name);
}

float Canvas::scaleFactor() const {
  if (!isRootCanvas()) return rootCanvas()->scaleFactor();
  if (const Ref<CanvasScaler> s = GetComponent<CanvasScaler>(); s && s->isActiveAndEnabled()) {
    return s->ComputeScaleFactor(static_cast<float>(Screen::width()),
                                 static_cast<float>(Screen::height()), Screen::dpi());
  }
  return scaleFactor_;
}

bool Canvas::isOverlay() const {
  const Ref<Canvas> root = rootCanvas();
  // A camera canvas without a camera falls back to behaving as an overlay.
  return root->renderMode == RenderMode::ScreenSpaceOverlay ||
         (root->renderMode == RenderMode::ScreenSpaceCamera && !root->worldCamera);
}

Camera* Canvas::eventCamera() const {
  const Ref<Canvas> root = rootCanvas();
  if (isOverlay()) return nullptr;
  if (root->worldCamera) return root->worldCamera.get();
  // Only a world canvas without its own camera gets here, since a camera canvas without one
  // already counted as overlay.
  return Camera::main().get();
}

Rect Canvas::pixelRect() const {
  return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

void Canvas::FollowScreen() {
  if (!isRootCanvas() || renderMode == RenderMode::WorldSpace) return;
  auto* rt = ComponentCast<RectTransform>(transform().get());
  if (rt == nullptr) return;
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  // A factor of zero or less would break the division below, so it counts as 1.
  const float scale = scaleFactor() > 0.0f ? scaleFactor() : 1.0f;
  // A 2048 x 1536 screen at factor 2 gives 1024 x 768 units, which the local scale of 2 brings
  // back to full size.
  const Vector2 size(w / scale, h / scale);
  // Both anchors lie in one corner, so sizeDelta is the whole size. Here and below a setter is
  // called only when its value differs.
  if (rt->anchorMin() != Vector2::zero()) rt->SetAnchorMin(Vector2::zero());
  if (rt->anchorMax() != Vector2::zero()) rt->SetAnchorMax(Vector2::zero());
  if (rt->pivot() != Vector2(0.5f, 0.5f)) rt->SetPivot({0.5f, 0.5f});
  if (rt->sizeDelta() != size) rt->SetSizeDelta(size);
  if (renderMode == RenderMode::ScreenSpaceCamera && worldCamera) {
    const Camera& cam = *worldCamera;
    // The view's height in world units over its height in pixels: size 5 on 1000 pixels gives
    // 0.01, and a canvas factor of 2 makes the scale 0.02.
    const float unitsPerPixel = cam.pixelHeight() > 0 ? 2.0f * cam.orthographicSize() /
                                                            static_cast<float>(cam.pixelHeight())
                                                      : 1.0f;
    const Ref<Transform> ct = cam.transform();
    const Vector3 at = cam.ScreenToWorldPoint({w * 0.5f, h * 0.5f, planeDistance});
    if (rt->position() != at) rt->SetPosition(at);
    if (!(rt->rotation() == ct->rotation())) rt->SetRotation(ct->rotation());
    const Vector3 s(scale * unitsPerPixel, scale * unitsPerPixel, scale * unitsPerPixel);
    if (rt->localScale() != s) rt->SetLocalScale(s);
    return;
  }
  // Overlay: canvas units are pixels over the scale factor, the origin at the screen's corner.
  if (rt->anchoredPosition() != Vector2(w * 0.5f, h * 0.5f))
    rt->SetAnchoredPosition({w * 0.5f, h * 0.5f});
  if (rt->localPosition().z != 0.0f) rt->SetAnchoredPosition3D({w * 0.5f, h * 0.5f, 0.0f});
  // Clears a rotation that the canvas may still have from camera or world mode.
  if (!(rt->localRotation() == Quaternion::identity()))
    rt->SetLocalRotation(Quaternion::identity());
  const Vector3 s(scale, scale, scale);
  if (rt->localScale() != s) rt->SetLocalScale(s);
}

}  // namespace platform::engine
