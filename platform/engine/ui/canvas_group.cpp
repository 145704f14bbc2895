/*
 * Answers what the CanvasGroups above an object allow by walking up from the object at each call.
 * Changes to interactability or to ignoring parents, and enabling or disabling, are also pushed to
 * the Selectables below; alpha and raycast changes are not.
 */
#include "platform/engine/ui/canvas_group.h"

#include "platform/engine/core/mathf.h"
#include "platform/engine/ui/selectable.h"

namespace platform::engine {
namespace {

template <class F>
void ForGroups(const GameObject& go, F&& f) {
  for (const GameObject* o = &go; o != nullptr; o = o->parentObject()) {
    for (const auto& c : o->components()) {
      const auto* g = ComponentCast<const CanvasGroup>(c.get());
      // A disabled group counts for nothing, so its ignoreParentGroups does not end the walk
      // either.
      if (g == nullptr || !g->isActiveAndEnabled()) continue;
      // The group that ignores its parents is still applied itself before the walk ends.
      if (!f(*g) || g->ignoreParentGroups()) return;
    }
  }
}

}  // namespace

void CanvasGroup::SetAlpha(float a) { alpha_ = Mathf::Clamp01(a); }

void CanvasGroup::SetInteractable(bool v) {
  if (v == interactable_) return;
  interactable_ = v;
  Changed();
}

void CanvasGroup::SetIgnoreParentGroups(bool v) {
  ignoreParentGroups_ = v;
  Changed();
}

void CanvasGroup::Changed() {
  if (!gameObject()) return;
  for (const Ref<Selectable>& s : GetComponentsInChildren<Selectable>()) s->OnCanvasGroupChanged();
}

float CanvasGroup::AlphaOf(const GameObject& go) {
  float a = 1.0f;
  ForGroups(go, [&](const CanvasGroup& g) {
    a *= g.alpha();
    return true;
  });
  return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject& go) {
  bool ok = true;
  // The assignment is also the result, so the first group that refuses ends the walk with ok
  // false.
  ForGroups(go, [&](const CanvasGroup& g) { return ok = g.interactable(); });
  return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& go) {
  bool ok = true;
  ForGroups(go, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts(); });
  return ok;
}

}  // namespace platform::engine
