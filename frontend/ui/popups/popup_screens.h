#pragma once

// The views of the popups and hints that a scene of the game does not hold once built, with their
// openers (POPUP_SCREENS) or the reason they wait (POPUP_UNPLACED); the columns are those of
// frontend/util/screen_lists.h. A view that the game's scenes or prefabs hold needs no line.

#include "frontend/util/screen_lists.h"

// clang-format off
#define POPUP_SCREENS(S) \
  S("UI/Popups/GlobalPopup", "Title", "offline start") \
  S("UI/Popups/ConfirmDialog", "Campaign", "stage auction, a free site pressed") \
  S("UI/Popups/FingerPointer", "Campaign", "first round") \
  S("UI/Popups/HintQueue", "Campaign", "first round") \
  S("UI/Popups/CloudSaveNotice", "Menu", "signed in")

#define POPUP_UNPLACED(U) \
  U("UI/Popups/HintPanel", "the hint queue builds its bubble from the same factory; no screen loads a second one by path")
// clang-format on
