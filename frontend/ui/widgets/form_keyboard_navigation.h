#pragma once

// Keyboard steps through a form (name or code entry): Tab and Shift+Tab move the UI selection
// through every selectable element in reading order (higher first, then further left), wrapping
// at the ends; Return (or the keypad's Enter) in a text field moves on to the next element and
// presses it when it is a button. From any other element Return is left to the element itself.
// The list is rebuilt at every step, so elements that appeared or went away meanwhile count.
//
//   screen->AddComponent<FormKeyboardNavigation>();

#include <cstdint>
#include <vector>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/ui/selectable.h"

namespace frontend {

class FormKeyboardNavigation final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(FormKeyboardNavigation);

  // The active selectables in reading order (as the last step found them).
  std::vector<platform::engine::Ref<platform::engine::Selectable>> selectables;

  void Navigate(bool backwards, bool wrap, bool submit);
  // The element after (or before) the one at index (-1: not listed, so forwards the first and
  // backwards none); none with fewer than two elements or at an end without wrap.
  platform::engine::Ref<platform::engine::Selectable> FindNext(int32_t index, bool backwards,
                                                               bool wrap) const;
  // Focuses a text field; selects and submits (presses) a button; leaves others alone.
  void Activate(const platform::engine::Ref<platform::engine::Selectable>& element);
  void SelectFirst(bool submit);

 protected:
  void Awake() override { selectables.clear(); }
  void Update() override;

 private:
  void Rebuild();
};

// The prefab (registered by RegisterWidgetPrefabs): an object holding the navigation, to place
// on a form.
platform::engine::Ref<platform::engine::GameObject> BuildFormKeyboardNavigationPrefab();

}  // namespace frontend
