#pragma once

// The views of the front end's generic helpers that a scene of the game does not hold once built,
// with their openers (UTIL_SCREENS) or the reason they wait (UTIL_UNPLACED); the columns are those
// of frontend/util/screen_lists.h. A view that the game's scenes or prefabs hold needs no line.

#include "frontend/util/screen_lists.h"

// clang-format off
#define UTIL_SCREENS(S)

#define UTIL_UNPLACED(U) \
  U("CountSetting", "which component reads its value is not settled in its design")
// clang-format on
