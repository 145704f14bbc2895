/*
 * Finds the shared audio source once in Start, then lets each press or hover put its own clip on
 * it, unless Silenced says otherwise.
 */
#include "frontend/ui/widgets/ui_sound_player.h"

#include "frontend/core/platform_helpers.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/object.h"

namespace frontend {

using platform::engine::AudioSource;
using platform::engine::Ref;

void UiSoundPlayer::Start() {
  for (const Ref<AudioSource>& source :
       platform::engine::Object::FindObjectsOfType<AudioSource>()) {
    if (source->gameObject()->CompareTag(kSourceTag)) {
      Source = source;
      Source->ignoreListenerPause = IgnoreListenerPause;
      break;
    }
  }
  Selectable = GetComponent<platform::engine::Selectable>();
}

// A control without a Selectable counts as interactable.
bool UiSoundPlayer::Silenced() const {
  return !Source || (Selectable && !Selectable->interactable());
}

void UiSoundPlayer::PlayPress() {
  if (Silenced()) return;
  Source->clip = PressClip;
  Source->Play();
}

void UiSoundPlayer::PlayHover() {
  if (SkipHoverOnTouch && PlatformHelpers::IsMobile()) return;
  if (Silenced()) return;
  // Checked before isPlaying, so a hover clip still playing restarts, while a press clip still
  // playing is left alone.
  if (Source->clip == HoverClip) {
    Source->Play();
  } else if (!Source->isPlaying()) {
    Source->clip = HoverClip;
    Source->Play();
  }
}

}  // namespace frontend
