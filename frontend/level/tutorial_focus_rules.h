#pragma once

// The tutorial's small match rules and its two focus actions. A match rule tests one candidate
// against one captured value (the controller takes the first candidate that passes); a focus
// action moves the controller's guidance marks onto a deposit or a node.
//
//   auto it = std::find_if(items.begin(), items.end(), tutorial_focus::NameEquals("scanner"));
//   tutorial_focus::FocusBelowStore(controller, store);   // marker and frame 10 cells below it
//
// Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

#include "simulation/model/fixed_vector2.h"

namespace simulation {
class LevelNode;
class ObservableStore;
}  // namespace simulation

namespace frontend {

class TutorialController;

namespace tutorial_focus {

// The marker size and the frame's size of both focus actions.
inline constexpr float kFocusSize = 15.0f;
// How far below a deposit's centre the store focus lands, in cells.
inline constexpr int32_t kBelowStoreCells = 10;

// The candidate's name equals the text (ordinal equality).
struct NameEquals {
  std::string text;
  template <class T>
  bool operator()(const T& candidate) const {
    return candidate.name == text;
  }
};
// The candidate's second text field equals the text.
struct SecondTextEquals {
  std::string text;
  template <class T>
  bool operator()(const T& candidate) const {
    return candidate.secondText == text;
  }
};
// The candidate text itself equals the text.
struct TextEquals {
  std::string text;
  bool operator()(std::string_view candidate) const { return candidate == text; }
};
// The candidate's owner object is the captured one (by reference).
template <class Owner>
struct OwnerIs {
  const Owner* owner;
  template <class T>
  bool operator()(const T& candidate) const {
    return candidate.owner == owner;
  }
};

// The deposit's centre moved by (0, -10): 10 cells nearer the surface (y grows downward).
int64_t BelowStorePoint(simulation::FixedVector2 centre);
// Clears the overlays, then a marker and the cell frame below the deposit.
void FocusBelowStore(TutorialController& controller, const simulation::ObservableStore& store);
// With true only the node views' drag-over-the-interface flag goes; with false the overlays are
// cleared, the finger (touch) or a marker (elsewhere) goes to the node and the frame with it.
void FocusOnNode(TutorialController& controller, const simulation::LevelNode& node, bool ended);

}  // namespace tutorial_focus
}  // namespace frontend
