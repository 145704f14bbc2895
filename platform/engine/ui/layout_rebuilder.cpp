/*
 * Finds the rect from which a layout change has to be rebuilt and hands it to UiSystem, which
 * holds the marks and does the rebuilding. A fitter's SetDirty sends its own rect through that
 * search, while Fit sets the rect's size on one axis. Marks made while a rebuild runs are dropped,
 * so sizes written by the rebuild itself queue no further one.
 */
#include "platform/engine/ui/layout_rebuilder.h"

#include "platform/engine/ui/content_size_fitter.h"
#include "platform/engine/ui/layout_group.h"
#include "platform/engine/ui/ui_system.h"

namespace platform::engine {
namespace {

// The first component is the object's transform, which lays nothing out.
bool HasActiveGroup(const GameObject& go) {
  const auto& components = go.components();
  for (std::size_t i = 1; i < components.size(); ++i) {
    const Component* c = components[i].get();
    if (ComponentCast<const ILayoutGroup>(c) == nullptr) continue;
    // Only a Behaviour can be active and enabled, so a group that is not one never counts.
    const auto* b = ComponentCast<const Behaviour>(c);
    if (b != nullptr && b->isActiveAndEnabled()) return true;
  }
  return false;
}

// Asked only about the starting rect, which may control its own layout without any group above it.
bool HasActiveController(const GameObject& go) {
  const auto& components = go.components();
  for (std::size_t i = 1; i < components.size(); ++i) {
    const Component* c = components[i].get();
    if (ComponentCast<const ILayoutController>(c) == nullptr) continue;
    const auto* b = ComponentCast<const Behaviour>(c);
    if (b != nullptr && b->isActiveAndEnabled()) return true;
  }
  return false;
}

}  // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* const start) {
  if (start == nullptr) return;
  if (GameObject* go = start->gameObjectPointer(); go == nullptr || !go->activeInHierarchy()) {
    return;
  }
  RectTransform* root = start;
  for (Transform* p = root->parentTransform(); p != nullptr; p = p->parentTransform()) {
    // A parent already destroyed (its tree is going down, children last) ends the chain.
    auto* parent = ComponentCast<RectTransform>(p);
    GameObject* go = parent != nullptr ? parent->gameObjectPointer() : nullptr;
    // The chain must be unbroken: with groups on the parent and great-grandparent but none on the
    // grandparent, root stays at the parent.
    if (go == nullptr || !HasActiveGroup(*go)) break;
    root = parent;
  }
  // A rect under no layout group that controls nothing itself has nothing to lay out.
  if (root == start && !HasActiveController(*start->gameObjectPointer())) return;
  UiSystem& ui = UiSystem::Get();
  if (ui.rebuildingLayout()) return;
  ui.MarkLayoutDirty(root);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(const Ref<RectTransform>& rect) {
  if (RectTransform* r = rect.get()) UiSystem::Get().RebuildLayout(*r);
}

void ContentSizeFitter::SetDirty() {
  if (!isActiveAndEnabled() || UiSystem::Get().rebuildingLayout()) return;
  // A transform that is no RectTransform casts to null, which the marking ignores.
  LayoutRebuilder::MarkLayoutForRebuild(
      Ref<RectTransform>(ComponentCast<RectTransform>(transform().get())));
}

void ContentSizeFitter::Fit(int32_t axis) {
  const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
  // Leaves the size on this axis as it was set by hand or by a parent.
  if (mode == FitMode::Unconstrained) return;
  auto* rt = ComponentCast<RectTransform>(transform().get());
  if (rt == nullptr) return;
  const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis)
                                              : LayoutUtility::GetPreferredSize(*rt, axis);
  rt->SetSizeWithCurrentAnchors(
      axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

}  // namespace platform::engine
