#pragma once

// A value between minValue and maxValue, set from code or by pressing and dragging along its
// rect. The value is clamped, whole numbers round halves to even, and onValueChanged fires only
// when the value changes.
//
//   slider->SetWholeNumbers(true);
//   slider->SetMaxValue(10);
//   slider->SetValueWithoutNotify(7);
//   slider->onValueChanged.AddListener([](float v) { ... });

#include <cstdint>

#include "platform/engine/core/engine_event.h"
#include "platform/engine/ui/selectable.h"

namespace platform::engine {

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  ENGINE_COMPONENT(Slider);
  enum class Direction : int32_t {
    LeftToRight = 0,
    RightToLeft = 1,
    BottomToTop = 2,
    TopToBottom = 3
  };

  float minValue() const { return min_; }
  void SetMinValue(float v);
  float maxValue() const { return max_; }
  void SetMaxValue(float v);
  bool wholeNumbers() const { return whole_; }
  void SetWholeNumbers(bool v);
  float value() const { return value_; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float normalizedValue() const;
  void SetNormalizedValue(float v);
  Direction direction = Direction::LeftToRight;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  EngineEvent<float> onValueChanged;

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }

 private:
  void Set(float v, bool notify);
  float Clamp(float v) const;
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& e);
  float min_ = 0.0f;
  float max_ = 1.0f;
  bool whole_ = false;
  float value_ = 0.0f;
};

}  // namespace platform::engine
