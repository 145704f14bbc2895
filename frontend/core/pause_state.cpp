/*
 * Keeps one pause flag and its change event per running engine. Pause, resume and toggle all pass
 * through SetPaused, which stores the flag, then sets the audio listener, then raises the event.
 * HeldTime stands apart: it subtracts the frames a view spent held from the engine's game time.
 */
#include "frontend/core/pause_state.h"

#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/engine_local.h"
#include "platform/engine/core/time.h"

namespace frontend {

namespace {
struct PauseStatics {
  bool paused = false;
  base::Event<bool, bool> changed;
};
PauseStatics& ThePauseStatics() { return platform::engine::EngineLocal<PauseStatics>::Get(); }
}  // namespace

bool PauseState::IsPaused() { return ThePauseStatics().paused; }

void PauseState::SetPaused(bool paused, bool byUser, bool pauseAudio) {
  PauseStatics& statics = ThePauseStatics();
  // A repeated request is dropped whole, its pauseAudio included: Pause(true) after Pause(false)
  // raises nothing and leaves the sound playing.
  if (paused == statics.paused) return;
  statics.paused = paused;
  if (pauseAudio || !paused) platform::engine::AudioListener::SetPause(paused);
  // Every listener of this change sees the same value, also after a nested call changed it.
  const bool stored = statics.paused;
  statics.changed.Raise(stored, byUser);
}

void PauseState::Pause(bool pauseAudio) { SetPaused(true, false, pauseAudio); }
void PauseState::Resume() { SetPaused(false, true, true); }
base::Event<bool, bool>& PauseState::PauseChanged() { return ThePauseStatics().changed; }

void PauseState::Toggle() { SetPaused(!IsPaused(), true, true); }
void PauseState::Unpause() { SetPaused(false, true, true); }
void PauseState::Continue() { SetPaused(false, true, true); }

bool HeldTime::Hold(bool held) {
  if (held) heldFor_ += platform::engine::Time::deltaTime();
  return held;
}

float HeldTime::Time() const {
  return static_cast<float>(platform::engine::Time::timeAsDouble() - heldFor_);
}

}  // namespace frontend
