/*
 * Turns key presses into moves of the UI selection: Update maps Tab and Enter to Navigate, which
 * rebuilds the sorted list, looks up the current selection in it and asks FindNext for the
 * neighbour. Tab only selects that neighbour, while Enter hands it to Activate, which can also
 * press a button. With nothing usable selected, both keys go to SelectFirst instead.
 */
#include "frontend/ui/widgets/form_keyboard_navigation.h"

#include <algorithm>

#include "frontend/ui/widgets/prefab_parts.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/key_code.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/event_interfaces.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/input_field.h"

namespace frontend {

using platform::engine::BaseEventData;
using platform::engine::Button;
using platform::engine::EventSystem;
using platform::engine::ExecuteEvents;
using platform::engine::GameObject;
using platform::engine::Input;
using platform::engine::InputField;
using platform::engine::ISubmitHandler;
using platform::engine::KeyCode;
using platform::engine::Ref;
using platform::engine::Selectable;
using platform::engine::Vector3;

namespace {
// Whether `a` comes after `b` in reading order: lower, or as high and further right.
bool ComesAfter(const Selectable& a, const Selectable& b) {
  const Vector3 pa = a.transform()->position();
  const Vector3 pb = b.transform()->position();
  // The comparison is exact, so elements whose heights differ even slightly count as separate
  // rows; x decides only between equal heights.
  if (pa.y != pb.y) return pa.y < pb.y;
  return pa.x > pb.x;
}
}  // namespace

void FormKeyboardNavigation::Update() {
  if (Input::GetKeyDown(KeyCode::Tab)) {
    const bool backwards = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    Navigate(backwards, true, false);
  }
  // Enter passes wrap as false, so in the last text field it leaves the selection where it is.
  if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) {
    Navigate(false, false, true);
  }
}

void FormKeyboardNavigation::Rebuild() {
  const std::vector<Ref<Selectable>> all = Selectable::allSelectablesArray();
  selectables.clear();
  selectables.reserve(all.size());
  for (const Ref<Selectable>& s : all) {
    if (!s) continue;
    // From the end, step over every element that comes after it: equal places keep their order.
    auto at = selectables.end();
    while (at != selectables.begin() && ComesAfter(**(at - 1), *s)) --at;
    selectables.insert(at, s);
  }
}

void FormKeyboardNavigation::Navigate(bool backwards, bool wrap, bool submit) {
  Rebuild();
  EventSystem* events = EventSystem::current();
  const Ref<GameObject> current = events != nullptr ? events->currentSelectedGameObject() : nullptr;
  const Ref<Selectable> selected = current ? current->GetComponent<Selectable>() : nullptr;
  // An inactive object, or one without a Selectable, counts as no selection: the step starts at
  // the first element, even for Shift+Tab.
  if (!current || !current->activeInHierarchy() || !selected) {
    SelectFirst(submit);
    return;
  }
  const auto found = std::find(selectables.begin(), selectables.end(), selected);
  const int32_t index =
      found == selectables.end() ? -1 : static_cast<int32_t>(found - selectables.begin());
  if (!submit) {
    if (const Ref<Selectable> next = FindNext(index, backwards, wrap)) next->Select();
    return;
  }
  // A selected button handles Enter itself, so acting on it here as well would submit twice.
  if (current->GetComponent<InputField>()) Activate(FindNext(index, backwards, wrap));
}

Ref<Selectable> FormKeyboardNavigation::FindNext(int32_t index, bool backwards, bool wrap) const {
  const auto count = static_cast<int32_t>(selectables.size());
  if (count < 2) return nullptr;
  if (!backwards) {
    // With four elements, index 3 gives the front one when wrapping and null otherwise; index -1
    // falls through to element 0.
    if (index >= count - 1) return wrap ? selectables.front() : nullptr;
    return selectables[static_cast<std::size_t>(index + 1)];
  }
  if (index < 0) return nullptr;
  if (index == 0) return wrap ? selectables.back() : nullptr;
  return selectables[static_cast<std::size_t>(index - 1)];
}

void FormKeyboardNavigation::Activate(const Ref<Selectable>& element) {
  if (!element) return;
  if (element->GetComponent<InputField>()) {
    element->Select();
    return;
  }
  if (element->GetComponent<Button>()) {
    // Selecting comes before submitting, so the button is asked for the selection before its
    // submit handler runs.
    element->Select();
    BaseEventData data(EventSystem::current());
    ExecuteEvents::Execute<ISubmitHandler>(element->gameObject(), data, &ISubmitHandler::OnSubmit);
  }
}

void FormKeyboardNavigation::SelectFirst(bool submit) {
  if (selectables.empty()) return;
  if (submit) {
    Activate(selectables.front());
  } else {
    selectables.front()->Select();
  }
}

Ref<GameObject> BuildFormKeyboardNavigationPrefab() {
  Ref<GameObject> root = prefab_parts::UiObject("FormKeyboardNavigation");
  root->AddComponent<FormKeyboardNavigation>();
  return root;
}

}  // namespace frontend
