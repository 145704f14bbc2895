#pragma once

// CampaignPanelFrame: the component of the prefab a campaign panel instantiates on its first open.
// It holds the visible parts of an open panel, which the panel adopts, closes every panel of the
// screen from its close button and plays a click sound from its sound button.
//
//   Ref<CampaignPanelFrame> frame = Object::Instantiate(prefab->As<CampaignPanelFrame>(), parent);
//   panel->titleText = frame->titleText;
//
// Main thread only.

#include <vector>

#include "frontend/ui/widgets/ui_vertex_effect.h"
#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

namespace frontend {

class CampaignPanelFrame final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(CampaignPanelFrame);

  platform::engine::Ref<platform::engine::Transform> entryContainer;
  platform::engine::Ref<platform::engine::Button> confirmControl;
  platform::engine::Ref<platform::engine::Button> cancelControl;
  platform::engine::Ref<platform::engine::Button> soundButton;
  platform::engine::Ref<platform::engine::Text> captionText;
  platform::engine::Ref<platform::engine::Text> titleText;
  platform::engine::Ref<platform::engine::Text> hintCaptionText;
  platform::engine::Ref<platform::engine::RectTransform> pointerMark2;
  // The pointer effect's base points on the frame (the middle one is pointerMark2's).
  TailAnchors pointerMarks;
  platform::engine::Ref<platform::engine::Button> closeButton;
  platform::engine::Ref<platform::engine::AudioClip> clickSound;
  // Switched with the open flag of the panel.
  std::vector<platform::engine::Ref<platform::engine::GameObject>> switchedObjects;
  platform::engine::Ref<platform::engine::GameObject> marker;

  platform::engine::Ref<platform::engine::AudioSource> GetAudioSource();
  // No panel open on the campaign screen.
  static void CloseAll();
  void PlayClickSound();
  void SetMarkerVisible(bool visible);
  void ShowCaption();
  void HideCaption();

 protected:
  void Awake() override;

 private:
  platform::engine::Ref<platform::engine::AudioSource> audioSource_;
};

}  // namespace frontend
