#pragma once

// The engine's clocks, read and set through static members that forward to the running engine.
//
//   transform()->Rotate({0, 0, 90.0f * Time::deltaTime()});
//   Time::SetTimeScale(3.0f);                 // fast forward: scaled time and fixed steps follow
//
// Per frame: deltaTime = min(real delta, maximumDeltaTime) x timeScale, and the fixed steps catch
// up with scaled time (none run at scale 0). Inside FixedUpdate, deltaTime() is fixedDeltaTime()
// and time() is fixedTime(). Clocks are doubles inside; the getters return the engine's floats.
// The setters refuse negative values and NaN (and a fixed step of 0) with an error in the log.
//
// The fixed steps are counted in whole ticks (TimeTicks), not by summing doubles: 0.02 s steps
// over a second of frames are 50, not 49 for a sum that falls a hair short. A fixed step set as a
// float counts as the decimal it was written as (0.1f steps ten times a second, not nine).

#include <cstdint>

namespace platform::engine {

// The tick the fixed steps are counted in: 1/4,032,000,000 s (2^12 * 3^2 * 5^6 * 7 per second),
// so that the frame and step lengths tests and games use (1/64, 1/60, 1/30, 1/3 and their
// products with whole and binary time scales; 0.02, 0.01, 0.001) are whole numbers of ticks.
inline constexpr int64_t kTimeTicksPerSecond = 4'032'000'000;
// `seconds` in the nearest whole ticks: 0 for what is not positive (NaN included), and at most
// 2^62 so that two such counts add without overflow.
int64_t TimeTicks(double seconds);

struct TimeState {
  double time = 0.0;
  double deltaTime = 0.0;
  double unscaledTime = 0.0;
  double unscaledDeltaTime = 0.0;
  double fixedTime = 0.0;
  double fixedDeltaTime = 0.02;
  double timeScale = 1.0;
  double maximumDeltaTime = 1.0 / 3.0;
  double realtimeSinceStartup = 0.0;
  double levelLoadTime = 0.0;
  double smoothDeltaTime = 0.0;
  int64_t fixedAccumulatorTicks = 0;  // scaled time not yet taken by fixed steps
  int64_t frameCount = 0;
  bool inFixedStep = false;
};

class Time {
 public:
  static float time();
  static float deltaTime();
  static float unscaledTime();
  static float unscaledDeltaTime();
  static float fixedTime();
  static float fixedDeltaTime();
  // The real time one fixed step stands for: fixedDeltaTime / timeScale, and the step itself at
  // scale 0 (when no steps run, a step still lasts its own length of real time).
  static float fixedUnscaledDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  static float timeScale();
  static void SetTimeScale(float scale);
  static float maximumDeltaTime();
  static void SetMaximumDeltaTime(float seconds);
  static int32_t frameCount();
  static float realtimeSinceStartup();
  static double realtimeSinceStartupAsDouble();
  static float timeSinceLevelLoad();
  static float smoothDeltaTime();
  static double timeAsDouble();
};

}  // namespace platform::engine
