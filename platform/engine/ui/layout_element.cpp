/*
 * Works out the size an object wants by polling those of its components that are layout elements,
 * and marks the parent for a rebuild when a LayoutElement changes. The LayoutUtility queries
 * differ in the getter they hand to Property, which settles on one value by priority.
 */
#include "platform/engine/ui/layout_element.h"

#include <algorithm>

#include "platform/engine/ui/layout_rebuilder.h"

namespace platform::engine {
namespace {

// Disabled components are passed over, and the fallback is returned when no element sets a value.
template <class Getter>
float Property(const RectTransform& rect, Getter get, float fallback) {
  float best = fallback;
  int32_t bestPriority = INT32_MIN;
  for (const auto& c : rect.gameObject()->components()) {
    const auto* e = ComponentCast<const ILayoutElement>(c.get());
    if (e == nullptr) continue;
    if (const auto* b = ComponentCast<const Behaviour>(c.get());
        b != nullptr && !b->isActiveAndEnabled()) {
      continue;
    }
    const float v = get(*e);
    // Skipped before its priority is looked at, so an element of priority 1 that leaves the value
    // at -1 does not hide a 40 given at priority 0.
    if (v < 0.0f) continue;
    const int32_t priority = e->layoutPriority();
    if (priority > bestPriority) {
      best = v;
      bestPriority = priority;
    } else if (priority == bestPriority && v > best) {
      best = v;
    }
  }
  return best;
}

}  // namespace

void LayoutElement::Dirty() {
  if (const Ref<Transform> t = transform()) {
    // The parent is marked because a group there sizes and places this object; without a parent
    // nothing is marked.
    if (const Ref<Transform> p = t->parent()) {
      LayoutRebuilder::MarkLayoutForRebuild(
          Ref<RectTransform>(ComponentCast<RectTransform>(p.get())));
    }
  }
}

float LayoutUtility::GetMinSize(const RectTransform& rect, int32_t axis) {
  return axis == 0 ? Property(
                         rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0.0f)
                   : Property(
                         rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0.0f);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int32_t axis) {
  const float preferred =
      axis == 0 ? Property(
                      rect, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0.0f)
                : Property(
                      rect, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0.0f);
  return std::max(GetMinSize(rect, axis), preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int32_t axis) {
  return axis == 0 ? Property(
                         rect, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0.0f)
                   : Property(
                         rect, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0.0f);
}

}  // namespace platform::engine
