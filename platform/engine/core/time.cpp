/*
 * Getters read the TimeState of the current engine, most of them narrowing a double on the way
 * out, so a caller sees what was last stored there. Setters pass a value through Accept first and
 * leave the state as it was on a refusal. TimeTicks stands apart: it turns seconds into whole
 * ticks and touches no state.
 */
#include "platform/engine/core/time.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/engine/core/debug.h"
#include "platform/engine/core/engine.h"

namespace platform::engine {
namespace {

TimeState& TimeLocals() { return Engine::current().timeState(); }

bool Accept(float value, const char* what, bool allowZero = true) {
  if (std::isnan(value) || value < 0.0f || (!allowZero && value == 0.0f)) {
    Debug::LogError(std::string("Time: refused ") + what + " = " + std::to_string(value));
    return false;
  }
  return true;
}

// The float as the shortest decimal that reads back as it (0.1f is 0.1, not 0.100000001490116).
double AsWritten(float value) {
  char text[32];
  // With no precision given, to_chars writes the fewest digits that restore the float; parsing
  // them as a double gives the nearest double to that decimal. Should the writing fail, the
  // plainly widened float is returned.
  const auto written = std::to_chars(text, text + sizeof text, value);
  double result = value;
  if (written.ec == std::errc()) std::from_chars(text, written.ptr, result);
  return result;
}

}  // namespace

int64_t TimeTicks(double seconds) {
  constexpr double kMax = 4611686018427387904.0;  // 2^62
  // Written as a negation so that NaN, for which the comparison is false, also gives 0.
  if (!(seconds > 0.0)) return 0;
  const double ticks = seconds * static_cast<double>(kTimeTicksPerSecond);
  // The cap comes before the rounding because llround has no defined result outside its integer
  // range; infinity ends here too. In range, 0.02 s gives 80,640,000 ticks.
  if (!(ticks < kMax)) return static_cast<int64_t>(kMax);
  return std::llround(ticks);
}

float Time::time() {
  const TimeState& s = TimeLocals();
  return static_cast<float>(s.inFixedStep ? s.fixedTime : s.time);
}
double Time::timeAsDouble() {
  const TimeState& s = TimeLocals();
  return s.inFixedStep ? s.fixedTime : s.time;
}
float Time::deltaTime() {
  const TimeState& s = TimeLocals();
  return static_cast<float>(s.inFixedStep ? s.fixedDeltaTime : s.deltaTime);
}
float Time::unscaledTime() { return static_cast<float>(TimeLocals().unscaledTime); }
float Time::unscaledDeltaTime() { return static_cast<float>(TimeLocals().unscaledDeltaTime); }
float Time::fixedTime() { return static_cast<float>(TimeLocals().fixedTime); }
float Time::fixedDeltaTime() { return static_cast<float>(TimeLocals().fixedDeltaTime); }
float Time::fixedUnscaledDeltaTime() {
  const TimeState& s = TimeLocals();
  // A step of 0.02 at scale 2 gives 0.01. The test also keeps scale 0 from dividing.
  return static_cast<float>(s.timeScale > 0.0 ? s.fixedDeltaTime / s.timeScale : s.fixedDeltaTime);
}
void Time::SetFixedDeltaTime(float seconds) {
  if (Accept(seconds, "fixedDeltaTime", false)) TimeLocals().fixedDeltaTime = AsWritten(seconds);
}
float Time::timeScale() { return static_cast<float>(TimeLocals().timeScale); }
void Time::SetTimeScale(float scale) {
  if (Accept(scale, "timeScale")) TimeLocals().timeScale = scale;
}
float Time::maximumDeltaTime() { return static_cast<float>(TimeLocals().maximumDeltaTime); }
void Time::SetMaximumDeltaTime(float seconds) {
  if (Accept(seconds, "maximumDeltaTime")) TimeLocals().maximumDeltaTime = seconds;
}
int32_t Time::frameCount() { return static_cast<int32_t>(TimeLocals().frameCount); }
float Time::realtimeSinceStartup() { return static_cast<float>(TimeLocals().realtimeSinceStartup); }
double Time::realtimeSinceStartupAsDouble() { return TimeLocals().realtimeSinceStartup; }
float Time::timeSinceLevelLoad() {
  // This is the frame clock even inside a fixed step, where time() would switch to fixedTime.
  const TimeState& s = TimeLocals();
  return static_cast<float>(s.time - s.levelLoadTime);
}
float Time::smoothDeltaTime() { return static_cast<float>(TimeLocals().smoothDeltaTime); }

}  // namespace platform::engine
