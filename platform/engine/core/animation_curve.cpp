/*
 * Evaluates a curve through keys sorted by time, using cubic Hermite interpolation between
 * neighbours. SetKeys sorts and AddKey inserts in place, and the binary searches in AddKey and
 * Evaluate depend on that order. A time outside the keys is first mapped back into their range by
 * the wrap mode of the side it left, then interpolated like any other.
 */
#include "platform/engine/core/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace platform::engine {
namespace {

float WrapTime(float t, float start, float end, WrapMode mode) {
  const float length = end - start;
  // A range without length would make the modulo below divide by zero.
  if (length <= 0.0f) return start;
  if (mode == WrapMode::Loop) {
    float r = std::fmod(t - start, length);
    // fmod keeps the sign of its first argument. On keys from 0 to 2, time -0.5 gives -0.5, which
    // is moved up to 1.5.
    if (r < 0.0f) r += length;
    return start + r;
  }
  if (mode == WrapMode::PingPong) {
    float r = std::fmod(t - start, 2.0f * length);
    if (r < 0.0f) r += 2.0f * length;
    // The second half of the double period runs backwards: on keys from 0 to 2, time 3 gives 4 - 3
    // = 1.
    return start + (r <= length ? r : 2.0f * length - r);
  }
  return std::clamp(t, start, end);
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd,
                                      float valueEnd) {
  // Equal times would make the slope divide by zero, so the curve becomes a single key.
  if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
  // With both inner tangents equal to the slope, the cubic reduces to a straight line.
  const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
  return AnimationCurve(
      {Keyframe(timeStart, valueStart, 0.0f, slope), Keyframe(timeEnd, valueEnd, slope, 0.0f)});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd,
                                         float valueEnd) {
  if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
  return AnimationCurve({Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
  return AnimationCurve({Keyframe(timeStart, value), Keyframe(timeEnd, value)});
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
  keys_ = std::move(keys);
  // Stable, so keys sharing a time keep the order they were given in.
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

int32_t AnimationCurve::AddKey(Keyframe key) {
  const auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                                   [](const Keyframe& k, float t) { return k.time < t; });
  // A key already at exactly this time is kept, and -1 reports that nothing was inserted.
  if (at != keys_.end() && at->time == key.time) return -1;
  const auto index = at - keys_.begin();
  keys_.insert(at, key);
  return static_cast<int32_t>(index);
}

void AnimationCurve::RemoveKey(int32_t index) {
  if (index < 0 || index >= length()) return;
  keys_.erase(keys_.begin() + index);
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (keys_.size() == 1) return keys_.front().value;
  const float start = keys_.front().time;
  const float end = keys_.back().time;
  if (time < start) time = WrapTime(time, start, end, preWrapMode);
  if (time > end) time = WrapTime(time, start, end, postWrapMode);
  if (time <= start) return keys_.front().value;
  if (time >= end) return keys_.back().value;
  // Time is now strictly between the first and last key, so the first later key exists and has a
  // predecessor.
  const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& k1 = *next;
  const Keyframe& k0 = *(next - 1);
  const float dt = k1.time - k0.time;
  if (dt <= 0.0f) return k1.value;
  const float s = (time - k0.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  // Hermite weights for the two values and two tangents. Halfway, at s = 0.5, they are 0.5, 0.125,
  // 0.5 and -0.125. Tangents are slopes per unit of time, so they are scaled by dt to match s,
  // which runs from 0 to 1.
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace platform::engine
