/*
 * Copies the configured values to the canvas on the same object and fits its rectangle inside the
 * margins. Nothing is applied until Apply is called, and later changes to the fields need another
 * call. The canvas is looked up once and then reused.
 */
#include "frontend/ui/widgets/canvas_setup.h"

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/rect_transform.h"

namespace frontend {

using platform::engine::Camera;
using platform::engine::RectTransform;
using platform::engine::Ref;
using platform::engine::RenderMode;

Ref<platform::engine::Canvas> CanvasSetup::Canvas() {
  if (!canvas_) canvas_ = GetComponent<platform::engine::Canvas>();
  return canvas_;
}

void CanvasSetup::Apply() {
  const Ref<platform::engine::Canvas> canvas = Canvas();
  canvas->renderMode = static_cast<RenderMode>(renderMode);
  if (UsesCamera()) {
    // The main camera is stored in the field, so later calls keep using it.
    if (!camera) camera = Camera::main();
    canvas->worldCamera = camera;
    if (IsScreenSpaceCamera()) canvas->planeDistance = planeDistance;
    canvas->SetSortingLayerID(sortingLayerId);
  }
  canvas->SetSortingOrder(sortingOrder);
  canvas->pixelPerfect = pixelPerfect;
  if (const Ref<RectTransform> rect = transform().As<RectTransform>()) {
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetOffsetMin({leftMargin, bottomMargin});
    // Negative because this offset is measured from the parent's top-right corner: a right margin
    // of 20 gives x = -20.
    rect->SetOffsetMax({-rightMargin, -topMargin});
  }
}

}  // namespace frontend
