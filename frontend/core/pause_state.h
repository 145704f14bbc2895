#pragma once

// The one pause switch of a running level. The flag pauses and resumes the audio listener with it
// and every change is announced by PauseChanged(paused, byUser). byUser is true for the player's
// own pause, resume or toggle, false when a program path pauses (a popup, a hint, a page of the
// pause menu).
//
//   base::Subscription s = PauseState::PauseChanged().Subscribe([](bool paused, bool byUser)
//   {...}); PauseState::Pause(false);          // a hint pauses the level, sound keeps playing
//   PauseState::Resume();              // always un-pauses the audio listener
//
// The state is static game state; it lives in the running engine (each new engine starts
// running). The component exists so that scene buttons and key bindings can call Toggle, Unpause
// and Continue; its instances hold nothing. Main thread only.

#include "base/event.h"
#include "platform/engine/core/mono_behaviour.h"

namespace frontend {

class PauseState final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(PauseState);

  static bool IsPaused();
  // Does nothing when `paused` equals the flag. Otherwise stores it, sets the audio listener's
  // pause to `paused` when pauseAudio is true or when resuming, then raises PauseChanged with the
  // stored flag. A listener may call SetPaused again; that call completes inside this one.
  static void SetPaused(bool paused, bool byUser, bool pauseAudio);
  // SetPaused(true, false, pauseAudio).
  static void Pause(bool pauseAudio);
  // SetPaused(false, true, true).
  static void Resume();
  static base::Event<bool, bool>& PauseChanged();

  // For scene wiring; they do not use the instance.
  void Toggle();
  void Unpause();
  void Continue();
};

// The game time a view has spent held, for views that animate on game time: the time scale stays
// 1 while the level is paused, so such a view holds by itself and goes on from where it stood.
// Held for no frame, Time() is the engine's game time to the bit.
//
//   if (paused_.Hold()) return;   // once a frame, in Update: nothing moves this frame
//   const float t = paused_.Time();
class HeldTime {
 public:
  // Counts this frame's game time as held when `held` is true, and answers `held`.
  bool Hold(bool held = PauseState::IsPaused());
  // The game time less the time held.
  float Time() const;

 private:
  double heldFor_ = 0.0;
};

}  // namespace frontend
