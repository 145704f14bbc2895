#pragma once

// UiTime: the frame times of the interface, which keep running while a level is paused. A paused
// level holds the engine's time scale at 0, so the scaled frame time is 0 then: an interface that
// animates during a pause (a drag, a menu's motion) reads these instead.
//
//   position += speed * UiTime::DeltaTime();   // moves on while the pause menu is open
//
// While PauseState::IsPaused(): the engine's unscaled frame time (also for the smoothed time)
// and its unscaled fixed step; otherwise the scaled frame time, the smoothed frame time and the
// fixed step. Main thread only.

namespace frontend {

class UiTime {
 public:
  static float DeltaTime();
  static float SmoothDeltaTime();
  static float FixedDeltaTime();
};

}  // namespace frontend
