#include "frontend/ui/widgets/platform_object_switch.h"

#include "frontend/core/platform_helpers.h"

namespace frontend {

namespace {

// The original engine's editor check: never true in a built game.
constexpr bool kIsEditor = false;

}  // namespace

void PlatformObjectSwitch::Start() {
  Apply(PlatformHelpers::IsMobile() || (testMobile && kIsEditor));
}

void PlatformObjectSwitch::Apply(bool mobile) {
  for (const auto& go : desktopObjects) {
    if (go) go->SetActive(!mobile);
  }
  for (const auto& go : mobileObjects) {
    if (go) go->SetActive(mobile);
  }
}

}  // namespace frontend
