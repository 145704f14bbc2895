#pragma once

// A panel that opens and closes by growing and shrinking the height of its target rectangle at
// constant speed, plays a sound for each, swaps an indicator between an open and a closed look,
// and may pause the game (time scale 0) while it is open.
//
//   panel->Open();                 // the open sound, the game paused, the height grows
//   panel->Hide();                 // the close sound, the saved time scale back, it shrinks
//   panel->InvokeStateEvent();     // openEvent while open, closedEvent while closed
//
// It counts as open exactly while the target's height is above 0, so it is still open while it
// closes. Opening runs on unscaled time (it pauses the game itself); closing on scaled time
// after the time scale is restored, so without pauseGame a closing follows the game's speed.
// Disabling a pausing panel restores the saved time scale. Main thread only.

#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/engine_event.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/image.h"

namespace frontend {

// The prefab (widget_prefabs::kAnimatedPanel), anchored at its parent's top-left corner: a header
// whose button toggles the panel and shows the indicator, a body (the target) that grows downwards
// from the header to 400 units in 0.25 s, and the audio source; it pauses the game while open.
platform::engine::Ref<platform::engine::GameObject> BuildAnimatedPanelPrefab();

class AnimatedPanel final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(AnimatedPanel);

  // Only its height (sizeDelta.y) changes.
  platform::engine::Ref<platform::engine::RectTransform> target;
  platform::engine::Ref<platform::engine::Image> indicatorImage;
  platform::engine::Ref<platform::engine::Sprite> openSprite;
  platform::engine::Ref<platform::engine::Sprite> closedSprite;
  float openHeight = 0.0f;
  // Seconds of a full opening or closing; 0 completes either in one frame.
  float openDuration = 0.0f;
  bool pauseGame = true;
  platform::engine::EngineEvent<> closedEvent;
  platform::engine::EngineEvent<> openEvent;
  platform::engine::Ref<platform::engine::AudioClip> openClip;
  platform::engine::Ref<platform::engine::AudioClip> closeClip;
  platform::engine::Ref<platform::engine::AudioSource> audioSource;

  bool IsOpen() const;
  void Open();
  // Closes; on an inactive object it snaps closed at once (time scale untouched).
  void Hide();
  void Toggle();
  // Height 0 at once: no sound, no sprite, running animations and the time scale untouched.
  void CollapseImmediately();
  void InvokeStateEvent();

  // Height units per second, from Awake.
  float speed() const { return speed_; }
  float savedTimeScale() const { return savedTimeScale_; }

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  platform::engine::IEnumerator Opening();
  platform::engine::IEnumerator Closing();
  float Height() const;
  void SetHeight(float height);

  float speed_ = 0.0f;
  float savedTimeScale_ = 1.0f;
};

}  // namespace frontend
