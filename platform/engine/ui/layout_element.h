#pragma once

// What layout groups and size fitters ask of an element (ILayoutElement: minimum, preferred
// and flexible sizes, per axis), and LayoutElement, which sets them by hand. A value below 0
// leaves it to the other elements of the object; among elements of one object the highest
// priority that sets a value wins, and equal priorities take the largest.
//
//   auto e = row->AddComponent<LayoutElement>();
//   e->SetPreferredHeight(48);
//   e->SetFlexibleWidth(1);

#include <cstdint>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/rect_transform.h"

namespace platform::engine {

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  virtual float minWidth() const { return -1.0f; }
  virtual float preferredWidth() const { return -1.0f; }
  virtual float flexibleWidth() const { return -1.0f; }
  virtual float minHeight() const { return -1.0f; }
  virtual float preferredHeight() const { return -1.0f; }
  virtual float flexibleHeight() const { return -1.0f; }
  virtual int32_t layoutPriority() const { return 0; }
};

// An element that layout groups leave out.
class ILayoutIgnorer {
 public:
  virtual ~ILayoutIgnorer() = default;
  virtual bool ignoreLayout() const = 0;
};

class LayoutElement final : public MonoBehaviour, public ILayoutElement, public ILayoutIgnorer {
 public:
  ENGINE_COMPONENT(LayoutElement);
  static void AddRequiredComponents(GameObject& go) { go.EnsureRectTransform(); }

  bool ignoreLayout() const override { return ignoreLayout_; }
  void SetIgnoreLayout(bool v) {
    ignoreLayout_ = v;
    Dirty();
  }
  float minWidth() const override { return minWidth_; }
  void SetMinWidth(float v) {
    minWidth_ = v;
    Dirty();
  }
  float minHeight() const override { return minHeight_; }
  void SetMinHeight(float v) {
    minHeight_ = v;
    Dirty();
  }
  float preferredWidth() const override { return preferredWidth_; }
  void SetPreferredWidth(float v) {
    preferredWidth_ = v;
    Dirty();
  }
  float preferredHeight() const override { return preferredHeight_; }
  void SetPreferredHeight(float v) {
    preferredHeight_ = v;
    Dirty();
  }
  float flexibleWidth() const override { return flexibleWidth_; }
  void SetFlexibleWidth(float v) {
    flexibleWidth_ = v;
    Dirty();
  }
  float flexibleHeight() const override { return flexibleHeight_; }
  void SetFlexibleHeight(float v) {
    flexibleHeight_ = v;
    Dirty();
  }
  int32_t layoutPriority() const override { return layoutPriority_; }
  void SetLayoutPriority(int32_t v) {
    layoutPriority_ = v;
    Dirty();
  }

 protected:
  void OnEnable() override { Dirty(); }
  void OnDisable() override { Dirty(); }

 private:
  void Dirty();
  bool ignoreLayout_ = false;
  float minWidth_ = -1.0f, minHeight_ = -1.0f;
  float preferredWidth_ = -1.0f, preferredHeight_ = -1.0f;
  float flexibleWidth_ = -1.0f, flexibleHeight_ = -1.0f;
  int32_t layoutPriority_ = 1;
};

// The sizes an object's layout elements give, per axis (0 horizontal, 1 vertical).
class LayoutUtility {
 public:
  static float GetMinSize(const RectTransform& rect, int32_t axis);
  // At least the minimum.
  static float GetPreferredSize(const RectTransform& rect, int32_t axis);
  static float GetFlexibleSize(const RectTransform& rect, int32_t axis);
  static float GetMinWidth(const RectTransform& r) { return GetMinSize(r, 0); }
  static float GetMinHeight(const RectTransform& r) { return GetMinSize(r, 1); }
  static float GetPreferredWidth(const RectTransform& r) { return GetPreferredSize(r, 0); }
  static float GetPreferredHeight(const RectTransform& r) { return GetPreferredSize(r, 1); }
  static float GetFlexibleWidth(const RectTransform& r) { return GetFlexibleSize(r, 0); }
  static float GetFlexibleHeight(const RectTransform& r) { return GetFlexibleSize(r, 1); }
};

}  // namespace platform::engine
