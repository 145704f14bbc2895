/*
 * Tracks play state by clock arithmetic, with no per-frame update: Play stores a start time, Pause
 * the seconds elapsed, and time() and isPlaying() work out the rest when asked. The particle count
 * is separate; playing or pausing does not change it.
 */
#include "platform/engine/render/particle_system.h"

#include <algorithm>

#include "platform/engine/core/time.h"

namespace platform::engine {

template <class F>
void ParticleSystem::ForTree(bool withChildren, F&& f) {
  if (!withChildren) {
    f(*this);
    return;
  }
  for (const Ref<ParticleSystem>& ps :
       gameObject()->GetComponentsInChildren<ParticleSystem>(true)) {
    f(*ps);
  }
}

void ParticleSystem::OnEnable() {
  // autoPlayed_ lets this happen once, so enabling the system again does not restart it.
  if (main.playOnAwake && !autoPlayed_) {
    autoPlayed_ = true;
    Play(false);
  }
}

void ParticleSystem::Play(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& ps) {
    if (ps.paused_) {
      ps.paused_ = false;
      ps.playing_ = true;
      // Moves the start forward by the pause: begun at 10, paused at 13 and resumed at 20, it
      // becomes 17, so 3 seconds count as played.
      ps.startedAt_ = Time::timeAsDouble() - ps.pausedElapsed_;
      return;
    }
    // Not playing_, which stays true after a non-looping run has ended and would block a replay.
    if (ps.isPlaying()) return;
    ps.playing_ = true;
    ps.startedAt_ = Time::timeAsDouble();
  });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  ForTree(withChildren, [behavior](ParticleSystem& ps) {
    ps.playing_ = false;
    ps.paused_ = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) ps.particles_ = 0;
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& ps) {
    if (!ps.isPlaying()) return;
    ps.pausedElapsed_ = Time::timeAsDouble() - ps.startedAt_;
    ps.playing_ = false;
    ps.paused_ = true;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& ps) { ps.particles_ = 0; });
}

void ParticleSystem::Emit(int32_t count) {
  if (count <= 0) return;
  // Added in 64 bits so the sum cannot overflow before the cap applies.
  particles_ = static_cast<int32_t>(
      std::min<int64_t>(static_cast<int64_t>(particles_) + count, main.maxParticles));
}

float ParticleSystem::time() const {
  if (paused_) return static_cast<float>(pausedElapsed_ * main.simulationSpeed);
  if (!playing_) return 0.0f;
  return static_cast<float>((Time::timeAsDouble() - startedAt_) * main.simulationSpeed);
}

bool ParticleSystem::isPlaying() const {
  if (!playing_) return false;
  if (main.loop) return true;
  // The defaults give 5 + 5 = 10 seconds; with simulationSpeed 2 that passes in 5 seconds of
  // scaled time.
  return time() < main.duration + main.startLifetime;
}

}  // namespace platform::engine
