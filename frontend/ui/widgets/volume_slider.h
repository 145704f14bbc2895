#pragma once

// Binds the slider on its object to one volume channel of the scene's AudioVolumeSettings: whole
// steps 0 to 10, starting at 10 x the stored volume (10 for a new player), each change stored as
// a tenth, previewed with a sound (heard in a paused game too) and shown as a percentage.
//
//   Ref<VolumeSlider> music = Object::Instantiate(
//       Resources::Load<Prefab>(widget_prefabs::kVolumeSlider)->As<VolumeSlider>(), panel);
//   music->channel = 0;             // before its Start
//
// Without AudioVolumeSettings in the scene its Start throws kMissingSettingsMessage (logged) and
// the slider stays unbound.

#include <cstdint>
#include <string>
#include <string_view>

#include "frontend/core/audio_volume_settings.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/ui/text.h"

namespace frontend {

class VolumeSlider final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(VolumeSlider);
  static constexpr std::string_view kPercentSuffix = "%";
  static constexpr std::string_view kMissingSettingsMessage =
      "VolumeSlider: the scene has no AudioVolumeSettings";
  static constexpr float kMaxValue = 10.0f;

  platform::engine::Ref<AudioVolumeSettings> settings;
  int32_t channel = 0;
  platform::engine::Ref<platform::engine::Text> label;
  platform::engine::Ref<platform::engine::AudioSource> previewSource;

  // round(clamp(s, 0, 10) x 10), halves to even, then kPercentSuffix.
  static std::string FormatPercent(float s);
  void OnValueChanged(float s);

 protected:
  void Start() override;
};

// The prefab (registered by RegisterWidgetPrefabs): a slider with a fill, a handle, a label and a
// preview source.
platform::engine::Ref<platform::engine::GameObject> BuildVolumeSliderPrefab();

}  // namespace frontend
