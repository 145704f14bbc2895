/*
 * Creates UI objects and sets their rectangles, either filling the parent or at a fixed size from
 * its corner.
 */
#include "frontend/ui/widgets/prefab_parts.h"

namespace frontend::prefab_parts {

using platform::engine::GameObject;
using platform::engine::RectTransform;
using platform::engine::Ref;
using platform::engine::Vector2;

Ref<GameObject> UiObject(std::string name, const Ref<GameObject>& parent) {
  Ref<GameObject> go = GameObject::CreateWithRectTransform(std::move(name));
  go->SetLayer(kUiLayer);
  RectTransform* rt = go->EnsureRectTransform();
  if (parent) rt->SetParent(parent->transform(), false);
  // Follows the parenting, so the rectangle ends up stretched whatever it held before.
  Stretch(*rt);
  return go;
}

void Stretch(RectTransform& rt) {
  rt.SetAnchorMin({0, 0});
  rt.SetAnchorMax({1, 1});
  rt.SetPivot({0.5f, 0.5f});
  // With the anchors on opposite corners this is the difference from the parent's size.
  rt.SetSizeDelta({0, 0});
  rt.SetAnchoredPosition({0, 0});
}

void Place(RectTransform& rt, Vector2 position, Vector2 size) {
  rt.SetAnchorMin({0, 0});
  rt.SetAnchorMax({0, 0});
  rt.SetPivot({0, 0});
  // Both anchors share one point, so this is the size itself.
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(position);
}

}  // namespace frontend::prefab_parts
