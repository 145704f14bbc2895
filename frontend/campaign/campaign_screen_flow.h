#pragma once

// CampaignScreenFlow: what the campaign screen of an online campaign game runs as it opens and
// when the campaign is decided. As it opens, the round is evaluated; at the last level of a
// campaign the player has left and nobody won, the hub says so. Once the campaign is decided (the
// player won, or another member did) the guided entry dims the screen, points the finger at the
// hub and, after `entryDelay` and once both are there, shows the closing show (the overlay,
// loaded in the background) with the slot's final record, which the profile keeps for the
// menu's entry of this campaign. It also hosts the account panel that the screen opens at a
// member's page (and the page a launch request left pending).
//
//   auto flow = root->AddComponent<CampaignScreenFlow>();
//   flow->fadePanel = fade;  flow->finger = finger;  flow->fingerTarget = hubRect;
//   flow->accountPanelPrefab = Resources::Load<Prefab>(...);
//   flow->ShowAccountPanel(userId, name);
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/event.h"
#include "frontend/campaign/fade_panel.h"
#include "frontend/menus/online_entry_records.h"
#include "frontend/ui/popups/finger_pointer.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/resources.h"

namespace frontend {

class AccountPanel;
class CampaignUI;

class CampaignScreenFlow final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(CampaignScreenFlow);

  // The closing show, loaded in the background once the campaign is decided.
  static constexpr const char* kOverlayPath = "Campaign/EndCeremony";
  // The hub's message at the last level when the player is out and nobody won.
  static constexpr const char* kLastLevelKey = "campaign.flow.last_level";
  // The finger's speed towards its target (units per second).
  static constexpr float kFingerSpeed = 120.0f;

  platform::engine::Ref<platform::engine::Prefab> accountPanelPrefab;
  platform::engine::Ref<AccountPanel> accountPanel;
  platform::engine::Ref<FadePanel> fadePanel;
  platform::engine::Ref<FingerPointer> finger;
  platform::engine::Ref<platform::engine::RectTransform> fingerTarget;
  float entryDelay = 2.0f;
  platform::engine::Ref<platform::engine::Prefab> overlayPrefab;
  std::shared_ptr<platform::engine::ResourceRequest> overlayRequest;
  // The slot's record as the service last sent it (none until it arrived).
  std::optional<OnlineCampaignRecord> slotRecord;

  // Creates the account panel on first use (under the scene's first canvas when there is one)
  // and shows the user's page.
  void ShowAccountPanel(int32_t userId, const std::string& name);
  // Keeps the record's places by rank key under the current slot in the profile and saves it.
  static void StoreSlotRecord(const OnlineCampaignRecord& record);
  // The overlay shown by the guided entry (null before).
  platform::engine::Ref<platform::engine::GameObject> Overlay() const { return overlay_; }
  bool IsGuiding() const { return guide_.isRunning(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Prepare();
  void StartGuidedEntry();
  void ShowOverlay();
  platform::engine::IEnumerator EvaluateRound();
  platform::engine::IEnumerator GuidedEntry();

  CampaignUI* screen_ = nullptr;
  platform::engine::Ref<platform::engine::GameObject> overlay_;
  platform::engine::Coroutine guide_;
  bool recordRequested_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  base::Subscription flagOn_;
  base::Subscription flagOff_;
};

}  // namespace frontend
