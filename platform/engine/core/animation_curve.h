#pragma once

// A curve of keyframes evaluated with cubic Hermite segments (each key's in and out tangents),
// as the UI animations of the game sample their easing.
//
//   AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
//   float y = ease.Evaluate(0.25f);
//   AnimationCurve flat = AnimationCurve::Constant(0, 2, 5);   // 5 everywhere
//
// Before the first key and after the last the curve follows its wrap modes (clamped by default).

#include <cstdint>
#include <vector>

namespace platform::engine {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;

  constexpr Keyframe() = default;
  constexpr Keyframe(float t, float v) : time(t), value(v) {}
  constexpr Keyframe(float t, float v, float in, float out)
      : time(t), value(v), inTangent(in), outTangent(out) {}
};

enum class WrapMode : int32_t { Once = 1, Loop = 2, PingPong = 4, Default = 0, ClampForever = 8 };

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);

  // 0 for a curve without keys.
  float Evaluate(float time) const;
  // The index of the new key (keys stay sorted by time); -1 when a key already has that time.
  int32_t AddKey(Keyframe key);
  int32_t AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
  void RemoveKey(int32_t index);
  const std::vector<Keyframe>& keys() const { return keys_; }
  void SetKeys(std::vector<Keyframe> keys);
  int32_t length() const { return static_cast<int32_t>(keys_.size()); }

  WrapMode preWrapMode = WrapMode::ClampForever;
  WrapMode postWrapMode = WrapMode::ClampForever;

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace platform::engine
