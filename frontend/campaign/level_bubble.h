#pragma once

// LevelBubble: the speech bubble of the campaign screen's level panel (PanelView). A hint bubble
// (HintPanel: title, the message as the level's status, icon, two buttons, the tail) with the
// parts of the level's look: a note shown while the player cannot afford the level, a lock over
// the play control, three further buttons and a decoration.
//
//   Ref<LevelBubble> bubble = Object::Instantiate(
//       Resources::Load<Prefab>(kLevelBubblePrefab)->As<LevelBubble>(), parent);
//   bubble->FirstObject->SetActive(true);   // the level is out of reach
//
// Main thread only; the prefab wires the references.

#include <array>

#include "frontend/ui/popups/hint_panel.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

namespace frontend {

// The resource path of the bubble's prefab (RegisterLevelBubblePrefab).
inline constexpr const char* kLevelBubblePrefab = "Campaign/LevelBubble";

class LevelBubble final : public HintPanel {
 public:
  ENGINE_COMPONENT(LevelBubble);

  // The note that the level is out of reach (it holds further button 2, to the bank).
  platform::engine::Ref<platform::engine::GameObject> FirstObject;
  // Over the play control while the level could start but is out of reach.
  platform::engine::Ref<platform::engine::GameObject> LockObject;
  // 0 and 1: the level's picture and name, tappable while the level is affordable; 2: the bank.
  std::array<platform::engine::Ref<platform::engine::Button>, 3> FurtherButtons;
  platform::engine::Ref<platform::engine::GameObject> ExtraObject;
  // The play control's container (the panel's PlayObject) and its label.
  platform::engine::Ref<platform::engine::GameObject> PlayArea;
  platform::engine::Ref<platform::engine::Text> PlayLabel;
};

// Registers kLevelBubblePrefab (the campaign scene's prefabs).
void RegisterLevelBubblePrefab();

}  // namespace frontend
