/*
 * Connects the buttons of a built panel frame in Awake: the close button asks the campaign screen
 * for the panel kind None, and the sound button plays the frame's clip. Awake also ensures that an
 * AudioSource sits on the frame's object, which playback later finds through GetAudioSource. Parts
 * left unwired are skipped.
 */
#include "frontend/campaign/campaign_panel_frame.h"

#include "frontend/campaign/campaign_ui.h"
#include "platform/engine/core/debug.h"

namespace frontend {

using platform::engine::AudioSource;
using platform::engine::Ref;

void CampaignPanelFrame::Awake() {
  if (closeButton) closeButton->onClick.AddListener([] { CloseAll(); });
  if (!gameObject()->GetComponent<AudioSource>()) {
    // With playOnAwake off, an added source stays silent until PlayClickSound gives it a clip.
    gameObject()->AddComponent<AudioSource>()->playOnAwake = false;
  }
  if (soundButton) {
    soundButton->onClick.AddListener(Ref<CampaignPanelFrame>(this),
                                     &CampaignPanelFrame::PlayClickSound);
  }
}

Ref<AudioSource> CampaignPanelFrame::GetAudioSource() {
  // Looked up on first use and kept; a failed lookup is tried again next time.
  if (!audioSource_) audioSource_ = gameObject()->GetComponent<AudioSource>();
  return audioSource_;
}

void CampaignPanelFrame::CloseAll() {
  if (CampaignUI* screen = CampaignUI::Instance()) {
    screen->ShowPanel(CampaignPanel::Kind::None);
  }
}

void CampaignPanelFrame::PlayClickSound() {
  if (!clickSound) {
    platform::engine::Debug::LogError("CampaignPanelFrame: no click sound on " +
                                      gameObject()->name());
    return;
  }
  const Ref<AudioSource> source = GetAudioSource();
  if (!source) return;
  source->clip = clickSound;
  source->Play();
}

void CampaignPanelFrame::SetMarkerVisible(bool visible) {
  if (marker) marker->SetActive(visible);
}

void CampaignPanelFrame::ShowCaption() {
  if (captionText) captionText->SetEnabled(true);
}

void CampaignPanelFrame::HideCaption() {
  if (captionText) captionText->SetEnabled(false);
}

}  // namespace frontend
