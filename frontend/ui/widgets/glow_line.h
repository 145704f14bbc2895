#pragma once

// The records a GlowLineRenderer draws from. One GlowLine is usually reused for many segments:
// every renderer operation reads its current values when it is called, and some change a field
// for the length of the call and put it back.
//
//   GlowLine line;                       // radius 4, white, glow width 4, intensity 0.5
//   line.Start = {0, 0, 0};
//   line.End = {100, 0, 0};
//   line.SetLifeTime(2.0f, 0.5f);         // born now, fades over the last half second
//   renderer->AddLine(line, true, true);
//
// Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/core/color.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/core/vector4.h"

namespace frontend {

// How an appended segment meets the one before it.
enum class LineJoin : int32_t { None = 0, Simple = 1, Miter = 2, Round = 3 };

// Which part of a line a quad is; bit values, written into the quad's vertices so that the line
// shader picks the body, cap or join texture.
enum class SegmentKind : int32_t { Body = 2, StartCap = 4, EndCap = 8, RoundJoin = 16 };

constexpr SegmentKind operator|(SegmentKind a, SegmentKind b) {
  return static_cast<SegmentKind>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

struct GlowLine {
  // Creation time, fade time, life time, angular velocity.
  static constexpr platform::engine::Vector4 DefaultLifeTime() {
    return {0.0f, 0.0f, 1000000000.0f, 0.0f};
  }

  // First end point; for an appended segment, the new point.
  platform::engine::Vector3 Start;
  platform::engine::Vector3 End;
  // Half the line's width, in world units.
  float Radius = 4.0f;
  platform::engine::Color32 Color{255, 255, 255, 255};
  float GlowWidthMultiplier = 4.0f;
  float GlowIntensityMultiplier = 0.5f;
  platform::engine::Vector4 LifeTime = DefaultLifeTime();
  platform::engine::Vector3 Velocity;
  LineJoin JoinType = LineJoin::Simple;
  SegmentKind Kind = SegmentKind::Body;

  GlowLine Clone() const { return *this; }
  void ShiftCreationTime(float seconds) { LifeTime.x += seconds; }
  float AngularVelocity() const { return LifeTime.w; }
  void SetAngularVelocity(float value) { LifeTime.w = value; }
  void SetLifeTime(float creationTime, float lifeTime, float fadeTime) {
    LifeTime.x = creationTime;
    LifeTime.y = fadeTime;
    LifeTime.z = lifeTime;
  }
  // Born now (seconds since the level was loaded, the shader clock's base).
  void SetLifeTime(float lifeTime, float fadeTime);
  void SetLifeTime(float lifeTime) { SetLifeTime(lifeTime, 0.0f); }
};

// A list that an inspector can edit; concrete holders name the element type.
template <typename T>
struct SerializableList {
  std::vector<T> List;
};

// One entry of a renderer's InitialGroups: points drawn once when the renderer starts.
struct GlowLineGroup {
  // Not used at run time.
  std::string Description;
  // Added to every point.
  platform::engine::Vector3 Offset;
  float LineRadius = 2.0f;
  platform::engine::Color32 LineColor{0, 255, 0, 255};
  float GlowWidthMultiplier = 0.0f;
  float GlowIntensityMultiplier = 0.4f;
  bool StartCap = true;
  bool EndCap = true;
  LineJoin JoinType = LineJoin::Round;
  // True: the points make one line; false: every two points are a line of their own.
  bool Continuous = true;
  std::optional<SerializableList<platform::engine::Vector3>> Points;
};

}  // namespace frontend
