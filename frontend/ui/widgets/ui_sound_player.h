#pragma once

// UiSoundPlayer: the hover and press sounds of a UI control, played on the scene's one UI audio
// source (the first audio source whose object carries kSourceTag, found at start; it ignores the
// listener's pause unless IgnoreListenerPause is cleared, so the sounds are heard over a pause).
// The press always starts its clip, cutting whatever played; the hover restarts itself but never
// cuts another clip that plays, and is skipped on touch devices (SkipHoverOnTouch). A control
// that is not interactable makes no sound. Without a tagged source nothing plays.
//
//   Ref<UiSoundPlayer> sounds = button->AddComponent<UiSoundPlayer>();
//   sounds->HoverClip = hover;  sounds->PressClip = press;
//
// Main thread only.

#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/ui/event_interfaces.h"
#include "platform/engine/ui/selectable.h"

namespace frontend {

class UiSoundPlayer final : public platform::engine::MonoBehaviour,
                            public platform::engine::IPointerEnterHandler,
                            public platform::engine::IPointerDownHandler {
 public:
  ENGINE_COMPONENT(UiSoundPlayer);

  // The tag of the UI sounds' audio source.
  static constexpr const char* kSourceTag = "UiSound";

  platform::engine::Ref<platform::engine::AudioSource> Source;
  bool SkipHoverOnTouch = true;
  bool IgnoreListenerPause = true;
  platform::engine::Ref<platform::engine::AudioClip> HoverClip;
  platform::engine::Ref<platform::engine::AudioClip> PressClip;
  platform::engine::Ref<platform::engine::Selectable> Selectable;

  void PlayPress();
  void PlayHover();

  void OnPointerEnter(platform::engine::PointerEventData&) override { PlayHover(); }
  void OnPointerDown(platform::engine::PointerEventData&) override { PlayPress(); }

 protected:
  void Start() override;

 private:
  bool Silenced() const;
};

}  // namespace frontend
