#pragma once

// The views of the front end's core that a scene of the game does not hold once built, with their
// openers (CORE_SCREENS) or the reason they wait (CORE_UNPLACED); the columns are those of
// frontend/util/screen_lists.h. A view that the game's scenes or prefabs hold needs no line.

#include "frontend/util/screen_lists.h"

// clang-format off
#define CORE_SCREENS(S) \
  S("WaitTimerUpdater", "WaitTimerUpdater::Install", "")

#define CORE_UNPLACED(U) \
  U("LocalizedFont", "placed beside a text by its screen; no screen names one (the language's font is applied to every text through Localization)") \
  U("LoginKeyImage", "no screen is named for it: the region and login-key views wait for the screens that use them") \
  U("LoginKeyPrefab", "no screen is named for it: the region and login-key views wait for the screens that use them") \
  U("PauseState", "its state is static and the game calls it so; an instance only serves scene buttons, and no screen's design holds one") \
  U("RegionCodeLabel", "no screen is named for it: the region and login-key views wait for the screens that use them") \
  U("RegionFilter", "no screen is named for it: the region and login-key views wait for the screens that use them")
// clang-format on
