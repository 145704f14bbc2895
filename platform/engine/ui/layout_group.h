#pragma once

// Layout groups place their active children (those not ignoring layout). Horizontal and
// vertical groups line them up with spacing and padding: each child gets its preferred size,
// squeezed towards its minimum when space is short and grown by its flexible share when there
// is more (childControl on; otherwise the child keeps its own size), and childAlignment places
// what does not fill the rect. A grid places fixed-size cells in rows or columns.
//
//   auto list = content->AddComponent<VerticalLayoutGroup>();
//   list->spacing = 4;
//   list->padding = {8, 8, 8, 8};
//   list->childControlHeight = true;
//
// Groups rebuild at frame step 13 when something below them changed, or at once through
// LayoutRebuilder::ForceRebuildLayoutImmediate.

#include <cstdint>
#include <vector>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/ui/layout_element.h"
#include "platform/engine/ui/text_anchor.h"

namespace platform::engine {

struct RectOffset {
  int32_t left = 0;
  int32_t right = 0;
  int32_t top = 0;
  int32_t bottom = 0;
  int32_t horizontal() const { return left + right; }
  int32_t vertical() const { return top + bottom; }
};

class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
};
class ILayoutGroup : public ILayoutController {};
class ILayoutSelfController : public ILayoutController {};

class LayoutGroup : public MonoBehaviour, public ILayoutElement, public ILayoutGroup {
 public:
  ENGINE_COMPONENT(LayoutGroup);
  static void AddRequiredComponents(GameObject& go) { go.EnsureRectTransform(); }

  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  void CalculateLayoutInputHorizontal() override;
  float minWidth() const override { return totalMin_[0]; }
  float preferredWidth() const override { return totalPreferred_[0]; }
  float flexibleWidth() const override { return totalFlexible_[0]; }
  float minHeight() const override { return totalMin_[1]; }
  float preferredHeight() const override { return totalPreferred_[1]; }
  float flexibleHeight() const override { return totalFlexible_[1]; }
  int32_t layoutPriority() const override { return 0; }
  // Asks for a rebuild at the next canvas update (call after changing settings).
  void SetDirty();

 protected:
  LayoutGroup() = default;
  RectTransform& rect() const;
  const std::vector<RectTransform*>& rectChildren() const { return children_; }
  void SetLayoutInputForAxis(float min, float preferred, float flexible, int32_t axis);
  // The offset, from the left (axis 0) or top (axis 1), of content that needs that much room.
  float GetStartOffset(int32_t axis, float requiredSpaceWithoutPadding) const;
  static void SetChildAlongAxis(RectTransform& child, int32_t axis, float pos);
  static void SetChildAlongAxis(RectTransform& child, int32_t axis, float pos, float size);

  void OnEnable() override { SetDirty(); }
  void OnDisable() override { SetDirty(); }
  void OnTransformChildrenChanged() override { SetDirty(); }
  void OnRectTransformDimensionsChange() override;

 private:
  std::vector<RectTransform*> children_;
  float totalMin_[2] = {0, 0};
  float totalPreferred_[2] = {0, 0};
  float totalFlexible_[2] = {0, 0};
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  ENGINE_COMPONENT(HorizontalOrVerticalLayoutGroup);
  float spacing = 0.0f;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool childControlWidth = true;
  bool childControlHeight = true;
  bool childScaleWidth = false;
  bool childScaleHeight = false;
  bool reverseArrangement = false;

 protected:
  HorizontalOrVerticalLayoutGroup() = default;
  void CalcAlongAxis(int32_t axis, bool isVertical);
  void SetChildrenAlongAxis(int32_t axis, bool isVertical);

 private:
  void GetChildSizes(RectTransform& child, int32_t axis, bool controlSize, bool forceExpand,
                     float& min, float& preferred, float& flexible) const;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  ENGINE_COMPONENT(HorizontalLayoutGroup);
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  ENGINE_COMPONENT(VerticalLayoutGroup);
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

class GridLayoutGroup final : public LayoutGroup {
 public:
  ENGINE_COMPONENT(GridLayoutGroup);
  enum class Corner : int32_t { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class Axis : int32_t { Horizontal = 0, Vertical = 1 };
  enum class Constraint : int32_t { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Vector2 cellSize{100.0f, 100.0f};
  Vector2 spacing;
  Constraint constraint = Constraint::Flexible;
  int32_t constraintCount = 2;

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override {}
  // Places every cell (both axes: the column count depends on the width set before).
  void SetLayoutVertical() override;
};

}  // namespace platform::engine
