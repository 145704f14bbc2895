/*
 * Keeps three flags, for pointer inside, pointer down and selected, and derives the visible state
 * from them on demand. Each event handler changes its flag and then re-evaluates, so the state
 * itself is never stored. DoStateTransition is the one place that shows a state, and subclasses
 * can override it. Enabled instances are also listed in UiSystem, where OnEnable adds them and
 * OnDisable removes them.
 */
#include "platform/engine/ui/selectable.h"

#include <algorithm>

#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/ui_system.h"

namespace platform::engine {

// Builds a new vector, so a caller can enable or disable selectables while walking it without
// disturbing the iteration.
std::vector<Ref<Selectable>> Selectable::allSelectablesArray() {
  std::vector<Ref<Selectable>> all;
  for (Selectable* s : UiSystem::Get().selectables()) all.emplace_back(s);
  return all;
}

void Selectable::Awake() {
  // A graphic assigned beforehand is kept.
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  if (!listed_) {
    // A flag, not a search: a screen of a few hundred buttons enables them one by one.
    UiSystem::Get().selectables().push_back(this);
    listed_ = true;
  }
  // Instant, so the control appears in its state instead of fading into it.
  EvaluateAndTransition(true);
}

void Selectable::OnDisable() {
  auto& all = UiSystem::Get().selectables();
  // The list holds raw pointers, so an entry must not outlive the enabled period. Removal keeps
  // the order of the others, and enabling again appends at the end.
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
  listed_ = false;
  // Cleared so that the next enable does not start out pressed, highlighted or selected from
  // before.
  pointerInside_ = pointerDown_ = hasSelection_ = false;
  DoStateTransition(SelectionState::Normal, true);
}

void Selectable::SetInteractable(bool v) {
  if (v == interactable_) return;
  // Set before the selection is dropped, so any evaluation that this triggers already yields
  // Disabled.
  interactable_ = v;
  if (!v) {
    if (EventSystem* es = EventSystem::current();
        es != nullptr && es->currentSelectedGameObject() == gameObject()) {
      es->SetSelectedGameObject(nullptr);
    }
  }
  EvaluateAndTransition(false);
}

bool Selectable::IsInteractable() const {
  return interactable_ && gameObject() && CanvasGroup::AllowsInteraction(*gameObject());
}

// The order of the checks is the priority. A left press on an interactable control shows Pressed
// even though it is also selected; after release it shows Selected, even with the pointer still
// over it.
Selectable::SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (hasSelection_) return SelectionState::Selected;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
  if (!isActiveAndEnabled()) return;
  switch (transition) {
    case Transition::None:
      return;
    case Transition::ColorTint: {
      if (!targetGraphic) return;
      Color c = colors.normalColor;
      switch (state) {
        case SelectionState::Normal:
          break;
        case SelectionState::Highlighted:
          c = colors.highlightedColor;
          break;
        case SelectionState::Pressed:
          c = colors.pressedColor;
          break;
        case SelectionState::Selected:
          c = colors.selectedColor;
          break;
        case SelectionState::Disabled:
          c = colors.disabledColor;
          break;
      }
      // The multiplier scales whichever tint was chosen, and a duration of zero makes the change
      // immediate.
      targetGraphic->CrossFadeColor(c * colors.colorMultiplier,
                                    instant ? 0.0f : colors.fadeDuration, true, true);
      return;
    }
    case Transition::SpriteSwap: {
      const Ref<Image> img = image();
      if (!img) return;
      // Normal has no entry in SpriteState, so it passes an empty Ref as the override.
      Ref<Sprite> s;
      if (state == SelectionState::Highlighted) s = spriteState.highlightedSprite;
      if (state == SelectionState::Pressed) s = spriteState.pressedSprite;
      if (state == SelectionState::Selected) s = spriteState.selectedSprite;
      if (state == SelectionState::Disabled) s = spriteState.disabledSprite;
      img->SetOverrideSprite(s);
      return;
    }
    case Transition::Animation: {
      const Ref<Animator> a = animator();
      if (!a || !a->isActiveAndEnabled()) return;
      const AnimationTriggers& t = animationTriggers;
      // A trigger stays set until a transition consumes it, so one left from an earlier state
      // could fire later. All five are reset before the chosen one is set.
      for (const std::string* name : {&t.normalTrigger, &t.highlightedTrigger, &t.pressedTrigger,
                                      &t.selectedTrigger, &t.disabledTrigger}) {
        a->ResetTrigger(*name);
      }
      const std::string* chosen = &t.normalTrigger;
      if (state == SelectionState::Highlighted) chosen = &t.highlightedTrigger;
      if (state == SelectionState::Pressed) chosen = &t.pressedTrigger;
      if (state == SelectionState::Selected) chosen = &t.selectedTrigger;
      if (state == SelectionState::Disabled) chosen = &t.disabledTrigger;
      a->SetTrigger(*chosen);
      return;
    }
  }
}

void Selectable::Select() {
  EventSystem* es = EventSystem::current();
  // Selecting from within a selection change is refused, which prevents re-entry.
  if (es == nullptr || es->alreadySelecting()) return;
  es->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  if (IsInteractable()) Select();
  // Recorded even when the control is not interactable. The state is then still Disabled, but it
  // becomes Pressed if interaction is allowed while the button is held.
  pointerDown_ = true;
  EvaluateAndTransition(false);
}

void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  pointerDown_ = false;
  EvaluateAndTransition(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
  // Tracked while disabled too, so the highlight is right as soon as interaction returns.
  pointerInside_ = true;
  EvaluateAndTransition(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  EvaluateAndTransition(false);
}

void Selectable::OnSelect(BaseEventData&) {
  // Set by this event rather than in Select(), so a selection made elsewhere shows in the same
  // way.
  hasSelection_ = true;
  EvaluateAndTransition(false);
}

void Selectable::OnDeselect(BaseEventData&) {
  hasSelection_ = false;
  EvaluateAndTransition(false);
}

}  // namespace platform::engine
