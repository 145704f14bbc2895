#pragma once

// BackKeyPanel: Escape (a phone's back button) closes the panel that was enabled last, one panel
// per press: through its close button when it has one, else by deactivating the panel. A panel
// whose own inner panel is open waits until that one has closed. A close button that is hidden
// is not pressed unless closeEvenWhenInactive is set.
//
//   auto back = settings->AddComponent<BackKeyPanel>();
//   back->closeButton = closeButton;            // optional
//   if (BackKeyPanel::IsAnyOpen()) { ... }      // another screen asks whether a panel is open
//
// The list of open panels and the once-per-frame flag belong to the running engine.

#include <vector>

#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/ui/button.h"

namespace frontend {

class BackKeyPanel final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(BackKeyPanel);

  platform::engine::Ref<platform::engine::Button> closeButton;
  bool closeEvenWhenInactive = false;

  static bool IsAnyOpen();
  // The enabled panels, in the order they were enabled.
  static std::vector<platform::engine::Ref<BackKeyPanel>> OpenPanels();

  void Register();
  void Unregister();
  static void ResetFrameFlag();

 protected:
  void OnEnable() override { Register(); }
  void OnDisable() override { Unregister(); }
  void OnDestroy() override { Unregister(); }
  void Update() override;
  void LateUpdate() override { ResetFrameFlag(); }
};

}  // namespace frontend
