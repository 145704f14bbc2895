#pragma once

// SpringWobble: a knock makes its object rock about z and settle back. The knock sets an angular
// velocity (degrees a physics step) that changes each step by velocity x rate x step (a
// negative rate damps it) and is pulled back towards the rest angle by `stiffness`; the object
// turns by the velocity each step. The speed never passes kMaxSpeed and the turn never passes
// kMaxAngle, so a wobble set to grow stays bounded and a steady inflow tilts a tank a little,
// never over. Nothing moves while the game is paused.
//
//   spring->AddImpulse(-5.0f);   // a dig hit
//
// Main thread only.

#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/quaternion.h"
#include "platform/engine/core/vector3.h"

namespace frontend {

class SpringWobble final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(SpringWobble);

  static constexpr float kMaxSpeed = 45.0f;
  static constexpr float kMaxAngle = 30.0f;

  platform::engine::Vector3 angularVelocity;
  float impulseGain = 10.0f;
  // Per second; damped by default.
  float growthRate = -10.0f;
  // The pull back to rest, per second per degree turned.
  float stiffness = 8.0f;

  // velocity += gain x (0, 0, x) x the frame's time.
  void AddImpulse(float x);
  // One physics step (also the engine's).
  void Step(float dt);
  // The turn from the rest rotation, in degrees.
  platform::engine::Vector3 Angle() const { return angle_; }

 protected:
  void Awake() override;
  void FixedUpdate() override;

 private:
  platform::engine::Quaternion rest_ = platform::engine::Quaternion::identity();
  platform::engine::Vector3 angle_;
};

}  // namespace frontend
