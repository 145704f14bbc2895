/*
 * Keeps the enabled panels in a list shared through the engine's local state, in the order they
 * were enabled. Each panel's Update looks for Escape, but only the last in the list may act on it.
 * A shared flag, cleared in LateUpdate, stops a second panel from acting on the same press.
 */
#include "frontend/ui/widgets/back_key_panel.h"

#include <algorithm>

#include "platform/engine/core/engine_local.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/input.h"

namespace frontend {

using platform::engine::Ref;

namespace {

struct BackKeyState {
  std::vector<const BackKeyPanel*> open;
  bool handledThisFrame = false;
};

BackKeyState& State() { return platform::engine::EngineLocal<BackKeyState>::Get(); }

}  // namespace

bool BackKeyPanel::IsAnyOpen() { return !State().open.empty(); }

std::vector<Ref<BackKeyPanel>> BackKeyPanel::OpenPanels() {
  std::vector<Ref<BackKeyPanel>> panels;
  for (const BackKeyPanel* panel : State().open) {
    panels.emplace_back(const_cast<BackKeyPanel*>(panel));
  }
  return panels;
}

void BackKeyPanel::Register() {
  auto& open = State().open;
  // A panel that is listed already keeps its place.
  if (std::find(open.begin(), open.end(), this) == open.end()) open.push_back(this);
}

void BackKeyPanel::Unregister() {
  auto& open = State().open;
  // Does nothing for a panel that is not listed, so OnDestroy may follow OnDisable.
  open.erase(std::remove(open.begin(), open.end(), this), open.end());
}

void BackKeyPanel::ResetFrameFlag() { State().handledThisFrame = false; }

void BackKeyPanel::Update() {
  BackKeyState& state = State();
  if (state.handledThisFrame) return;
  if (state.open.empty() || state.open.back() != this) return;
  if (!platform::engine::Input::GetKeyDown(platform::engine::KeyCode::Escape)) return;
  // An open inner panel closes first.
  for (const Ref<BackKeyPanel>& inner : gameObject()->GetComponentsInChildren<BackKeyPanel>()) {
    if (inner.get() != this && inner->gameObject()->activeInHierarchy()) return;
  }
  if (closeButton) {
    if (!closeButton->gameObject()->activeInHierarchy() && !closeEvenWhenInactive) return;
    // Set before the click: a listener may disable this panel, which makes the next one last in
    // the list, and its Update could still run this frame with the key down.
    state.handledThisFrame = true;
    closeButton->onClick.Invoke();
  } else {
    state.handledThisFrame = true;
    gameObject()->SetActive(false);
  }
}

}  // namespace frontend
