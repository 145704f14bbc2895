#pragma once

// Masks clip what lies below them, for drawing and for pointer raycasts. `Mask` clips to its
// object's graphic (which it draws only with showMaskGraphic); `RectMask2D` to its rect.
// Clipping uses the rects' world bounds.
//
//   viewport->AddComponent<Image>();
//   viewport->AddComponent<Mask>()->showMaskGraphic = false;

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/rect.h"
#include "platform/engine/core/rect_transform.h"

namespace platform::engine {

class Graphic;

class Mask : public MonoBehaviour {
 public:
  ENGINE_COMPONENT(Mask);
  static void AddRequiredComponents(GameObject& go) { go.EnsureRectTransform(); }
  bool showMaskGraphic = true;
  // Whether it clips now (active, enabled, and for a Mask with a graphic on its object).
  virtual bool MaskEnabled() const;
  // The clip area in world x and y.
  Rect WorldClipRect() const;
  bool IsRaycastLocationValid(Vector3 worldPoint) const;

  // The intersection of every active mask above `go` (itself excluded unless `includeSelf`);
  // false when none clips.
  static bool ClipRectFor(const GameObject& go, bool includeSelf, Rect& clip);

 protected:
  void OnEnable() override { Dirty(); }
  void OnDisable() override { Dirty(); }

 private:
  void Dirty();
};

class RectMask2D final : public Mask {
 public:
  ENGINE_COMPONENT(RectMask2D);
  bool MaskEnabled() const override { return isActiveAndEnabled(); }
};

}  // namespace platform::engine
