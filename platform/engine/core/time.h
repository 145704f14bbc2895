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

#include <cstdint>

namespace platform::engine {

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
  double fixedAccumulator = 0.0;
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
