#pragma once

// A particle system as state: playing, paused or stopped, how many particles it emitted, and its
// main settings. Nothing is simulated; a system that does not loop stops once its duration and
// the particles' lifetime have passed in scaled time.
//
//   auto ps = go->AddComponent<ParticleSystem>();
//   ps->main.loop = false;
//   ps->Play();
//   ps->Emit(10);
//   ps->Stop();                    // stops emitting; the emitted ones stay until cleared

#include <cstdint>

#include "platform/engine/core/color.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/render/mesh.h"

namespace platform::engine {

enum class ParticleSystemStopBehavior : int32_t { StopEmittingAndClear = 0, StopEmitting = 1 };

class ParticleSystem final : public MonoBehaviour {
 public:
  ENGINE_COMPONENT(ParticleSystem);

  struct MainModule {
    float duration = 5.0f;
    bool loop = true;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::white();
    float simulationSpeed = 1.0f;
    bool playOnAwake = true;
    int32_t maxParticles = 1000;
  };
  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10.0f;
  };
  // Where particles are born: the mesh's surface when one is set, else the system's point.
  struct ShapeModule {
    Ref<Mesh> mesh;
  };
  MainModule main;
  EmissionModule emission;
  ShapeModule shape;

  // Play, Stop, Pause and Clear also reach the systems on child objects unless told not to.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true,
            ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  // Adds particles (up to maxParticles), playing or not.
  void Emit(int32_t count);

  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !isPlaying() && !paused_; }
  bool isEmitting() const { return isPlaying() && emission.enabled; }
  int32_t particleCount() const { return particles_; }
  // Seconds played, in scaled time and simulation speed.
  float time() const;

 protected:
  void OnEnable() override;

 private:
  template <class F>
  void ForTree(bool withChildren, F&& f);
  bool playing_ = false;
  bool paused_ = false;
  bool autoPlayed_ = false;
  double startedAt_ = 0.0;  // Time::time when the current play began, less the paused time
  double pausedElapsed_ = 0.0;
  int32_t particles_ = 0;
};

}  // namespace platform::engine
