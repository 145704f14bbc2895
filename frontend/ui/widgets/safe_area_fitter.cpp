/*
 * Fits a UI root into the screen's safe area by one uniform scale, taking the tighter of the width
 * and height ratios and letting the layout grow along the other axis. Start lays out once and
 * Update repeats it when the safe area differs from the stored one. The background and bottom bar
 * share the root's scale but are sized from the whole screen.
 */
#include "frontend/ui/widgets/safe_area_fitter.h"

#include <algorithm>

#include "frontend/ui/widgets/prefab_parts.h"
#include "platform/engine/core/screen.h"

namespace frontend {

using platform::engine::GameObject;
using platform::engine::Rect;
using platform::engine::RectTransform;
using platform::engine::Ref;
using platform::engine::Screen;
using platform::engine::Vector2;

Rect SafeAreaFitter::SafeArea() { return Screen::safeArea(); }

Vector2 SafeAreaFitter::ScreenSize() {
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

void SafeAreaFitter::Start() {
  appliedSafeArea = SafeArea();
  Apply();
}

void SafeAreaFitter::Update() {
  const Rect area = SafeArea();
  // Only the safe area is watched. After a change to the sizes, the follow flags or the attached
  // rectangles, Apply has to be called directly.
  if (area.x == appliedSafeArea.x && area.y == appliedSafeArea.y &&
      area.width == appliedSafeArea.width && area.height == appliedSafeArea.height) {
    return;
  }
  // Stored even if the area is empty and Apply leaves the layout alone; the next usable area
  // differs from it and is applied.
  appliedSafeArea = area;
  Apply();
}

void SafeAreaFitter::Apply() {
  const Rect a = SafeArea();
  const float w = a.width;
  const float h = a.height;
  // An empty safe area (a display being set up) would scale the screen to nothing or to NaN.
  if (!(w > 0.0f && h > 0.0f)) return;
  RectTransform& r = *transform().As<RectTransform>();
  r.SetPivot({0, 0});

  const float maxAspect = maxSize.x / maxSize.y;
  const float aspect = w / h;
  float extra = 0.0f;
  // The width beyond the widest aspect. For 3000 x 1000 the aspect 3 exceeds 2560 / 1080, about
  // 2.37, so 629.6 is left over and the root moves right by 314.8.
  if (aspect > maxAspect) extra = w - w * (maxAspect / aspect);
  r.SetAnchoredPosition({a.x + extra * 0.5f, a.y});

  const float sx = w / referenceSize.x;
  const float sy = h / referenceSize.y;
  float m = sy;
  // Sizes are in layout units, before scaling. If height is tighter, 2172 x 1062 gives a scale of
  // 0.983 and a size of about 2208.8 x 1080. If width is tighter, 2048 x 1536 gives 1.067 and 1920
  // x 1440.
  Vector2 size{(w - extra) / sy, referenceSize.y};
  if (sx < sy) {
    m = sx;
    size = {referenceSize.x, h / sx};
  }
  r.SetLocalScale({m, m, 1});
  r.SetSizeDelta(size);

  const Vector2 screen = ScreenSize();
  if (background) {
    Vector2 at = background->anchoredPosition();
    // Reads the root's position set above, so this must come after it.
    if (followX) at.x = r.anchoredPosition().x;
    if (followY) at.y = r.anchoredPosition().y;
    background->SetAnchoredPosition(at);
    // Dividing by the scale cancels it: 3000 / 0.889 = 3375 units, drawn 3000 wide.
    background->SetSizeDelta(screen / m);
    background->SetLocalScale({m, m, 1});
  }
  if (bottomBar) {
    bottomBar->SetLocalScale({m, m, 1});
    bottomBar->SetPivot({0.5f, 0});
    bottomBar->SetAnchorMin({0.5f, 0});
    bottomBar->SetAnchorMax({0.5f, 0});
    bottomBar->SetSizeDelta({std::min(screen.x / m, maxSize.x), screen.y / m});
  }
}

Ref<GameObject> BuildSafeAreaFitterPrefab() {
  Ref<GameObject> root = prefab_parts::UiObject("SafeAreaRoot");
  Ref<RectTransform> rt = root->transform().As<RectTransform>();
  // Apply sets the pivot and position but not the anchors, and its position is measured from this
  // corner.
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({0, 0});
  root->AddComponent<SafeAreaFitter>();
  return root;
}

}  // namespace frontend
