/*
 * Builds popup layouts out of plain UI objects: the helpers create or place an object through
 * prefab_parts, add the components it needs and return what a caller goes on to wire. CentredText
 * and MakeButton go through Child and then PlaceCentred, which replaces the stretch an object
 * starts with by a centred rectangle; a button's label skips that step and so keeps covering its
 * button. Nothing is remembered between calls.
 */
#include "frontend/ui/popups/popup_parts.h"

#include <utility>

#include "frontend/ui/widgets/prefab_parts.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_scaler.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/raycasters.h"

namespace frontend::popup_parts {

using namespace platform::engine;

Ref<GameObject> Child(const Ref<GameObject>& parent, std::string name) {
  return prefab_parts::UiObject(std::move(name), parent);
}

// With both anchors on one point, the size delta is the size itself and the anchored position is
// the offset from the parent's middle: {0, -200} with {280, 100} spans y from -250 to -150. The
// object must have a RectTransform, since the cast result is dereferenced unchecked.
void PlaceCentred(const Ref<GameObject>& go, Vector2 position, Vector2 size) {
  RectTransform& rt = *go->transform().As<RectTransform>();
  rt.SetAnchorMin({0.5f, 0.5f});
  rt.SetAnchorMax({0.5f, 0.5f});
  rt.SetPivot({0.5f, 0.5f});
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(position);
}

void StretchOver(const Ref<GameObject>& go) {
  prefab_parts::Stretch(*go->transform().As<RectTransform>());
}

Ref<Text> CentredText(const Ref<GameObject>& parent, std::string name, Vector2 position,
                      Vector2 size, int32_t fontSize) {
  Ref<GameObject> go = Child(parent, std::move(name));
  PlaceCentred(go, position, size);
  Ref<Text> text = go->AddComponent<Text>();
  text->SetFontSize(fontSize);
  text->SetAlignment(TextAnchor::MiddleCenter);
  text->raycastTarget = false;
  return text;
}

Ref<Image> Panel(const Ref<GameObject>& go) {
  Ref<Image> image = go->AddComponent<Image>();
  image->SetColor(kPanelColour);
  return image;
}

LabelledButton MakeButton(const Ref<GameObject>& parent, std::string name, Vector2 position,
                          Vector2 size) {
  Ref<GameObject> go = Child(parent, std::move(name));
  PlaceCentred(go, position, size);
  Ref<Image> face = go->AddComponent<Image>();
  face->SetColor(kButtonColour);
  Ref<Button> button = go->AddComponent<Button>();
  button->targetGraphic = face;
  Ref<Text> label = Child(go, "Label")->AddComponent<Text>();
  label->SetFontSize(36);
  label->SetAlignment(TextAnchor::MiddleCenter);
  // The label covers the whole face, so it stays out of raycasts and the face is what a pointer
  // hits.
  label->raycastTarget = false;
  return {button, label};
}

Ref<GameObject> OverlayCanvas(std::string name, int32_t sortingOrder, CanvasFit fit) {
  Ref<GameObject> root = prefab_parts::UiObject(std::move(name));
  Ref<Canvas> canvas = root->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::ScreenSpaceOverlay;
  canvas->SetSortingOrder(sortingOrder);
  Ref<CanvasScaler> scaler = root->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1920.0f, 1080.0f};
  // In a 1440 x 1080 window Expand scales by 0.75, giving a canvas of 1920 x 1440; matching the
  // height scales by 1, giving 1440 x 1080.
  if (fit == CanvasFit::WholeReference) {
    scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
  } else {
    scaler->matchWidthOrHeight = 1.0f;
  }
  // Without a raycaster on the canvas, the buttons under it would get no pointer events.
  root->AddComponent<GraphicRaycaster>();
  return root;
}

}  // namespace frontend::popup_parts
