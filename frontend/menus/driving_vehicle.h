#pragma once

// A vehicle drawn in the canvas that moves horizontally, always to the left: DriveThrough brings
// it in from beyond its parent's right edge and accelerates it until it is far out of sight;
// Show drives it from where it stands to its home position and parks it there. RollingWheel
// turns a wheel image in step with its horizontal position, so wheels on the vehicle roll.
// DebugLogRelay, wired to UI events of a scene for diagnostics, writes a number or the name of a
// child of its object to the log.
//
//   vehicle->DriveThrough();   // from rest: after a first frame of t, Acceleration * t * t left
//   vehicle->Show();           // ParkSpeed units a second to home; Arrived is raised there
//
// The drive-through ends once the vehicle is kExitDistance units past the parent's left
// half-width. A Show from left of home parks at once. Main thread only.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/engine_event.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/render/particle_system.h"

namespace frontend {

class DrivingVehicle final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(DrivingVehicle);

  static constexpr float kExitDistance = 95000.0f;

  float Acceleration = 50.0f;
  float ParkSpeed = 500.0f;
  platform::engine::EngineEvent<> Arrived;
  platform::engine::Ref<platform::engine::ParticleSystem> Exhaust;
  platform::engine::Ref<platform::engine::AudioSource> DriveSound;
  // Played at the first step of a drive-through of a campaign game only.
  platform::engine::Ref<platform::engine::AudioSource> CampaignSound;
  std::vector<platform::engine::Ref<platform::engine::ParticleSystem>> ParkedEffects;
  bool IsMoving = false;
  // Set by Show, never cleared here.
  bool IsParking = false;

  void DriveThrough();
  void Show();
  platform::engine::Vector3 home() const { return home_; }

 protected:
  void Awake() override;

 private:
  platform::engine::IEnumerator DriveRoutine();
  platform::engine::IEnumerator ParkRoutine();
  void SetParkedEffects(bool emitting);
  void SetX(float x);

  platform::engine::Ref<platform::engine::RectTransform> rect_;
  platform::engine::Vector3 home_;
};

class DebugLogRelay final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(DebugLogRelay);

  // LogChildName's line: this prefix, then the child's name.
  static constexpr std::string_view kChildNamePrefix = "DebugLogRelay: child ";

  // The number's decimal text.
  void LogNumber(int32_t number);
  // The prefix and the name of this object's child at the index; an index without a child logs
  // that error instead.
  void LogChildName(int32_t index);
};

class RollingWheel final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(RollingWheel);

  float Circumference = 0.0f;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace frontend
