#pragma once

// PlatformObjectSwitch: shows the objects made for the platform the game runs on and hides the
// others: on a phone (PlatformHelpers::IsMobile) the mobile objects (touch hints, a larger
// button), elsewhere the desktop ones (key hints). testMobile asks for the mobile ones in the
// editor of the original engine; there is no editor here, so it changes nothing.
//
//   auto platformSwitch = hints->AddComponent<PlatformObjectSwitch>();
//   platformSwitch->desktopObjects = {keyHint};
//   platformSwitch->mobileObjects = {tapHint};
//
// Decided once, at start. Main thread only.

#include <vector>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"

namespace frontend {

class PlatformObjectSwitch final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(PlatformObjectSwitch);

  std::vector<platform::engine::Ref<platform::engine::GameObject>> desktopObjects;
  std::vector<platform::engine::Ref<platform::engine::GameObject>> mobileObjects;
  bool testMobile = false;

  // Shows one list and hides the other.
  void Apply(bool mobile);

 protected:
  void Start() override;
};

}  // namespace frontend
