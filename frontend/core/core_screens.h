#pragma once

// The views of the front end's core that a scene of the game does not hold once built, with their
// openers (CORE_SCREENS) or the reason they wait (CORE_UNPLACED); the columns are those of
// frontend/util/screen_lists.h. A view that the game's scenes or prefabs hold needs no line.

#include "frontend/util/screen_lists.h"

// clang-format off
#define CORE_SCREENS(S)

#define CORE_UNPLACED(U) \
  U("LocalizedFont", kUnreviewed) \
  U("LoginKeyImage", "no screen is named for it: the region and login-key views wait for the screens that use them") \
  U("LoginKeyPrefab", "no screen is named for it: the region and login-key views wait for the screens that use them") \
  U("PauseState", kUnreviewed) \
  U("RegionCodeLabel", "no screen is named for it: the region and login-key views wait for the screens that use them") \
  U("RegionFilter", "no screen is named for it: the region and login-key views wait for the screens that use them") \
  U("WaitTimerUpdater", kUnreviewed)
// clang-format on
