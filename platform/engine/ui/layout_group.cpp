/*
 * Measures the children of a group and then places them, as a row, a column or a grid. The
 * horizontal calculation has to run first, since it refills the child list that the later passes
 * read. Measuring leaves minimum, preferred and flexible totals per axis in LayoutGroup, and rows
 * and columns read them back when placing, to decide how far children are squeezed or grown. A
 * grid works from the rect instead: its vertical passes need the width already set, as the column
 * count may follow from it.
 */
#include "platform/engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/mathf.h"
#include "platform/engine/ui/layout_rebuilder.h"
#include "platform/engine/ui/ui_system.h"

namespace platform::engine {
namespace {

float Along(Vector2 v, int32_t axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

// The dereference relies on the RectTransform that AddRequiredComponents ensures on the object.
RectTransform& LayoutGroup::rect() const {
  return *ComponentCast<RectTransform>(transform().get());
}

void LayoutGroup::SetDirty() {
  // Placing children changes rects, which can lead back here through
  // OnRectTransformDimensionsChange; without the rebuild test, a running layout would ask for
  // another one.
  if (!isActiveAndEnabled() || UiSystem::Get().rebuildingLayout()) return;
  LayoutRebuilder::MarkLayoutForRebuild(Ref<RectTransform>(&rect()));
}

void LayoutGroup::OnRectTransformDimensionsChange() {
  if (!UiSystem::Get().rebuildingLayout()) SetDirty();
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
  // Refilled from scratch, so children added, hidden or reordered since the last pass are picked
  // up here and not in the vertical pass.
  children_.clear();
  for (Transform* t : rect().children()) {
    auto* child = ComponentCast<RectTransform>(t);
    if (child == nullptr || !child->gameObject()->activeInHierarchy()) continue;
    bool ignored = false;
    for (const auto& c : child->gameObject()->components()) {
      const auto* ig = ComponentCast<const ILayoutIgnorer>(c.get());
      const auto* b = ComponentCast<const Behaviour>(c.get());
      // One ignoring component is enough to leave the child out. A disabled Behaviour does not
      // count, while a component that is no Behaviour cannot be disabled and so counts.
      if (ig != nullptr && ig->ignoreLayout() && (b == nullptr || b->isActiveAndEnabled())) {
        ignored = true;
      }
    }
    if (!ignored) children_.push_back(child);
  }
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int32_t axis) {
  totalMin_[axis] = min;
  totalPreferred_[axis] = preferred;
  totalFlexible_[axis] = flexible;
}

// The surplus is shared out by the alignment fraction: a 200 wide rect without padding, holding 80
// of content at fraction 0.5, starts it at (200 - 80) * 0.5 = 60. Content larger than the rect
// makes the surplus negative, so a centred block sticks out equally on both sides.
float LayoutGroup::GetStartOffset(int32_t axis, float requiredSpaceWithoutPadding) const {
  const float required = requiredSpaceWithoutPadding +
                         static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  const float available = Along(rect().rect().size(), axis);
  const float surplus = available - required;
  const float alignment =
      axis == 0 ? HorizontalFraction(childAlignment) : VerticalFraction(childAlignment);
  return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * alignment;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int32_t axis, float pos) {
  // Passes the child's present size back in, so that just its position changes.
  SetChildAlongAxis(child, axis, pos, Along(child.sizeDelta(), axis));
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int32_t axis, float pos, float size) {
  // Both axes count from the left or top edge, so a larger pos on axis 1 means further down.
  child.SetInsetAndSizeFromParentEdge(
      axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform& child, int32_t axis,
                                                    bool controlSize, bool forceExpand, float& min,
                                                    float& preferred, float& flexible) const {
  // With the same minimum and preferred size the child cannot be squeezed. Force expand below can
  // still give it a flexible share, which widens its slot but not the child.
  if (!controlSize) {
    min = preferred = Along(child.sizeDelta(), axis);
    flexible = 0.0f;
  } else {
    min = LayoutUtility::GetMinSize(child, axis);
    preferred = LayoutUtility::GetPreferredSize(child, axis);
    flexible = LayoutUtility::GetFlexibleSize(child, axis);
  }
  if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int32_t axis, bool isVertical) {
  const float combinedPadding =
      static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  const bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
  const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float totalMin = combinedPadding;
  float totalPreferred = combinedPadding;
  float totalFlexible = 0.0f;
  // True when the axis runs across the line of children: a row on axis 1 gives false ^ true =
  // true, a column on axis 1 gives true ^ true = false.
  const bool alongOtherAxis = isVertical ^ (axis == 1);
  const auto& children = rectChildren();
  for (RectTransform* child : children) {
    float min, preferred, flexible;
    GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
    if (useScale) {
      const float s = Along(Vector2(child->localScale()), axis);
      min *= s;
      preferred *= s;
      flexible *= s;
    }
    // Across the line the largest child decides; along it the sizes add up.
    if (alongOtherAxis) {
      totalMin = std::max(min + combinedPadding, totalMin);
      totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
      totalFlexible = std::max(flexible, totalFlexible);
    } else {
      totalMin += min + spacing;
      totalPreferred += preferred + spacing;
      totalFlexible += flexible;
    }
  }
  // The loop added spacing after each child, so one is taken off again. Widths 50 and 30 with
  // spacing 10 and padding 5 give 5 + 60 + 40 - 10 = 95. An empty group keeps just its padding.
  if (!alongOtherAxis && !children.empty()) {
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int32_t axis, bool isVertical) {
  const float size = Along(rect().rect().size(), axis);
  const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  const bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
  const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  const float alignmentOnAxis =
      axis == 0 ? HorizontalFraction(childAlignment) : VerticalFraction(childAlignment);
  const bool alongOtherAxis = isVertical ^ (axis == 1);
  // A copy, so that reversing leaves the measured list in its own order for the next placing pass.
  std::vector<RectTransform*> children = rectChildren();
  if (reverseArrangement) std::reverse(children.begin(), children.end());
  const float combinedPadding =
      static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  if (alongOtherAxis) {
    const float innerSize = size - combinedPadding;
    for (RectTransform* child : children) {
      float min, preferred, flexible;
      GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
      const float scale = useScale ? Along(Vector2(child->localScale()), axis) : 1.0f;
      // A flexible child fills the inner size, another stops at its preferred size, and neither
      // goes below its minimum. In a height of 40 without padding, a child preferring 30 gets 30,
      // or 40 when flexible. The std::max calls also keep the upper bound from falling below min,
      // which std::clamp requires.
      const float required = std::clamp(
          innerSize, min, flexible > 0.0f ? std::max(min, size) : std::max(min, preferred));
      const float startOffset = GetStartOffset(axis, required * scale);
      if (controlSize) {
        SetChildAlongAxis(*child, axis, startOffset, required);
      } else {
        // The child keeps its own size, so the alignment places it within the slot it was given.
        const float offsetInCell = (required - Along(child->sizeDelta(), axis)) * alignmentOnAxis;
        SetChildAlongAxis(*child, axis, startOffset + offsetInCell * scale);
      }
    }
    return;
  }
  float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
  float itemFlexibleMultiplier = 0.0f;
  // The preferred total comes from CalcAlongAxis and already includes padding and spacing, so it
  // is compared with the full size.
  const float surplus = size - (axis == 0 ? preferredWidth() : preferredHeight());
  const float totalFlexible = axis == 0 ? flexibleWidth() : flexibleHeight();
  const float totalMin = axis == 0 ? minWidth() : minHeight();
  const float totalPreferred = axis == 0 ? preferredWidth() : preferredHeight();
  if (surplus > 0.0f) {
    if (totalFlexible == 0.0f) {
      // No child takes the surplus, so the whole block is shifted by the alignment. GetStartOffset
      // adds the padding itself, hence it is taken off here.
      pos = GetStartOffset(axis, totalPreferred - combinedPadding);
    } else {
      // Surplus per unit of flexible size: 200 of room, 80 preferred and flexible values 1 and 3
      // give 120 / 4 = 30, so the children grow by 30 and 90.
      itemFlexibleMultiplier = surplus / totalFlexible;
    }
  }
  float minMaxLerp = 0.0f;
  // Equal totals would divide by zero. Otherwise the factor says how far children get from minimum
  // to preferred: totals of 100 and 300 in a size of 250 give 0.75, and a child with 50 and 150
  // gets 125. With room to spare it clamps to 1, and the flexible share comes on top.
  if (totalMin != totalPreferred) {
    minMaxLerp = Mathf::Clamp01((size - totalMin) / (totalPreferred - totalMin));
  }
  for (RectTransform* child : children) {
    float min, preferred, flexible;
    GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
    const float scale = useScale ? Along(Vector2(child->localScale()), axis) : 1.0f;
    float childSize = min + (preferred - min) * minMaxLerp;
    childSize += flexible * itemFlexibleMultiplier;
    if (controlSize) {
      SetChildAlongAxis(*child, axis, pos, childSize);
    } else {
      const float offsetInCell = (childSize - Along(child->sizeDelta(), axis)) * alignmentOnAxis;
      SetChildAlongAxis(*child, axis, pos + offsetInCell * scale);
    }
    // Advances by the slot and not by the child's own size, so children that keep their size still
    // line up slot by slot. The scale is applied here because the size handed to the child is
    // unscaled.
    pos += childSize * scale + spacing;
  }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
  // Collects the children first; CalcAlongAxis would otherwise measure the list of the last pass.
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, false);
}

void HorizontalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, false); }

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, true);
}

void VerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, true); }

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  const auto n = static_cast<int32_t>(rectChildren().size());
  int32_t minColumns = 0;
  int32_t preferredColumns = 0;
  if (constraint == Constraint::FixedColumnCount) {
    minColumns = preferredColumns = constraintCount;
  } else if (constraint == Constraint::FixedRowCount) {
    // Rounds up: 5 children in 2 rows need (5 + 1) / 2 = 3 columns.
    minColumns = preferredColumns =
        constraintCount > 0 ? (n + constraintCount - 1) / constraintCount : 0;
  } else {
    // One column is the least it can do with; the preferred count aims at as many columns as rows,
    // so 5 children give ceil(2.24) = 3.
    minColumns = 1;
    preferredColumns = static_cast<int32_t>(std::ceil(std::sqrt(static_cast<double>(n))));
  }
  const float pad = static_cast<float>(padding.horizontal());
  // The last column has no spacing after it: 3 columns of 100 with spacing 10 take 330 - 10 = 320.
  // The flexible size of -1 counts as not set, so another element of the object may supply it.
  SetLayoutInputForAxis(
      pad + (cellSize.x + spacing.x) * static_cast<float>(minColumns) - spacing.x,
      pad + (cellSize.x + spacing.x) * static_cast<float>(preferredColumns) - spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  const auto n = static_cast<int32_t>(rectChildren().size());
  int32_t rows = 0;
  if (constraint == Constraint::FixedColumnCount) {
    rows = constraintCount > 0 ? (n + constraintCount - 1) / constraintCount : 0;
  } else if (constraint == Constraint::FixedRowCount) {
    rows = constraintCount;
  } else {
    const float width = rect().rect().width;
    // n columns need n - 1 spacings, so one spacing is added to the width before dividing: (320 +
    // 10) / 110 = 3. The 0.001 keeps float rounding from losing a column that fits exactly.
    const int32_t columns = std::max<int32_t>(
        1, static_cast<int32_t>(
               std::floor((width - static_cast<float>(padding.horizontal()) + spacing.x + 0.001f) /
                          (cellSize.x + spacing.x))));
    rows = (n + columns - 1) / columns;
  }
  const float h = static_cast<float>(padding.vertical()) +
                  (cellSize.y + spacing.y) * static_cast<float>(rows) - spacing.y;
  SetLayoutInputForAxis(h, h, -1, 1);
}

void GridLayoutGroup::SetLayoutVertical() {
  const auto& children = rectChildren();
  const auto n = static_cast<int32_t>(children.size());
  // The clamps below use n as an upper bound with 1 as the lower, so they need at least one child.
  if (n == 0) return;
  const Vector2 size = rect().rect().size();
  int32_t cellsX = 1;
  int32_t cellsY = 1;
  if (constraint == Constraint::FixedColumnCount) {
    // A count of 0 or less is taken as 1, which also keeps the division below valid.
    cellsX = std::max(1, constraintCount);
    cellsY = (n + cellsX - 1) / cellsX;
  } else if (constraint == Constraint::FixedRowCount) {
    cellsY = std::max(1, constraintCount);
    cellsX = (n + cellsY - 1) / cellsY;
  } else {
    // A cell and spacing that add up to 0 or less cannot be divided by; the count then stays at 1.
    if (cellSize.x + spacing.x > 0.0f) {
      cellsX = std::max<int32_t>(
          1, static_cast<int32_t>(std::floor(
                 (size.x - static_cast<float>(padding.horizontal()) + spacing.x + 0.001f) /
                 (cellSize.x + spacing.x))));
    }
    if (cellSize.y + spacing.y > 0.0f) {
      cellsY = std::max<int32_t>(
          1, static_cast<int32_t>(
                 std::floor((size.y - static_cast<float>(padding.vertical()) + spacing.y + 0.001f) /
                            (cellSize.y + spacing.y))));
    }
  }
  // The corner's value holds two flags: the remainder says right, the quotient says lower.
  // LowerRight is 3, so both come out as 1.
  const int32_t cornerX = static_cast<int32_t>(startCorner) % 2;
  const int32_t cornerY = static_cast<int32_t>(startCorner) / 2;
  int32_t perMainAxis, actualX, actualY;
  if (startAxis == Axis::Horizontal) {
    perMainAxis = cellsX;
    // Counts the columns in use, not those that would fit, so that 2 children in room for 3 are
    // aligned as a block of 2.
    actualX = std::clamp(cellsX, 1, n);
    actualY = std::clamp(cellsY, 1, (n + perMainAxis - 1) / perMainAxis);
  } else {
    perMainAxis = cellsY;
    actualY = std::clamp(cellsY, 1, n);
    actualX = std::clamp(cellsX, 1, (n + perMainAxis - 1) / perMainAxis);
  }
  const Vector2 required(
      static_cast<float>(actualX) * cellSize.x + static_cast<float>(actualX - 1) * spacing.x,
      static_cast<float>(actualY) * cellSize.y + static_cast<float>(actualY - 1) * spacing.y);
  const Vector2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
  for (int32_t i = 0; i < n; ++i) {
    int32_t x, y;
    // The index runs along the start axis first. Child 4 lands at x 1, y 1 with 3 per row, and at
    // x 2, y 0 with 2 per column.
    if (startAxis == Axis::Horizontal) {
      x = i % perMainAxis;
      y = i / perMainAxis;
    } else {
      x = i / perMainAxis;
      y = i % perMainAxis;
    }
    // Mirrors within the columns in use: of 3, column 0 becomes 2.
    if (cornerX == 1) x = actualX - 1 - x;
    if (cornerY == 1) y = actualY - 1 - y;
    RectTransform& child = *children[static_cast<std::size_t>(i)];
    // Sets the horizontal position too, since SetLayoutHorizontal does nothing for a grid.
    SetChildAlongAxis(child, 0, start.x + (cellSize.x + spacing.x) * static_cast<float>(x),
                      cellSize.x);
    SetChildAlongAxis(child, 1, start.y + (cellSize.y + spacing.y) * static_cast<float>(y),
                      cellSize.y);
  }
}

}  // namespace platform::engine
