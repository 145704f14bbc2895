/*
 * Ties a slider widget to one stored volume channel and builds the prefab that carries it. Start
 * pulls the stored volume into the slider and only then subscribes OnValueChanged, which from
 * there on pushes each move back to the settings, the preview sound and the label. Both directions
 * share the factor kMaxValue, so 0.3 in storage is 3 on the slider.
 */
#include "frontend/ui/widgets/volume_slider.h"

#include <cmath>
#include <stdexcept>

#include "frontend/ui/widgets/prefab_parts.h"
#include "platform/engine/core/mathf.h"
#include "platform/engine/core/object.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/slider.h"

namespace frontend {

using platform::engine::AudioSource;
using platform::engine::GameObject;
using platform::engine::Image;
using platform::engine::Mathf;
using platform::engine::Object;
using platform::engine::Ref;
using platform::engine::Slider;
using platform::engine::Text;

// NaN becomes 0 first, because converting NaN to an integer is undefined. 0.25 gives 2.5, which
// rounds to the even 2.
std::string VolumeSlider::FormatPercent(float s) {
  const float clamped = std::isnan(s) ? 0.0f : Mathf::Clamp(s, 0.0f, kMaxValue);
  return std::to_string(Mathf::RoundToInt(clamped * 10.0f)) + std::string(kPercentSuffix);
}

void VolumeSlider::Start() {
  if (!previewSource) previewSource = GetComponent<AudioSource>();
  settings = Object::FindObjectOfType<AudioVolumeSettings>();
  if (!settings) throw std::runtime_error(std::string(kMissingSettingsMessage));
  const Ref<Slider> slider = GetComponent<Slider>();
  if (!slider) return;
  slider->SetWholeNumbers(true);
  slider->SetMaxValue(kMaxValue);
  const bool known = channel >= 0 && channel < AudioVolumeSettings::kChannelCount;
  // A channel out of range shows a full slider instead of indexing the settings. Setting the value
  // without notifying keeps opening the screen from storing a volume or playing the preview.
  slider->SetValueWithoutNotify(known ? kMaxValue * settings->GetVolume(channel) : kMaxValue);
  if (label) label->SetText(FormatPercent(slider->value()));
  slider->onValueChanged.AddListener(Ref<VolumeSlider>(this), &VolumeSlider::OnValueChanged);
}

void VolumeSlider::OnValueChanged(float s) {
  if (!settings) return;
  if (previewSource) {
    previewSource->ignoreListenerPause = true;
    previewSource->Play();
  }
  settings->SetVolume(channel, s / kMaxValue);
  if (label) label->SetText(FormatPercent(s));
}

Ref<GameObject> BuildVolumeSliderPrefab() {
  Ref<GameObject> root = prefab_parts::UiObject("VolumeSlider");
  root->AddComponent<Image>();  // the track
  Ref<Slider> slider = root->AddComponent<Slider>();
  Ref<Image> fill = prefab_parts::Add<Image>(root, "Fill");
  // Fill, handle and label take no raycasts, which leaves the root's track image as the raycast
  // target.
  fill->raycastTarget = false;
  slider->fillRect = fill->rectTransform();
  Ref<Image> handle = prefab_parts::Add<Image>(root, "Handle");
  handle->raycastTarget = false;
  slider->handleRect = handle->rectTransform();
  Ref<VolumeSlider> volume = root->AddComponent<VolumeSlider>();
  volume->label = prefab_parts::Add<Text>(root, "Percent");
  volume->label->raycastTarget = false;
  volume->previewSource = root->AddComponent<AudioSource>();
  return root;
}

}  // namespace frontend
