#pragma once

// CampaignRoundHints: the campaign screen's hints tied to the campaign's rounds and moments, in a
// local campaign (an online one has CampaignIntroController's):
// - When the screen is ready, the hints of six named entries of the definition's scheduled
//   records (kEntries) whose round is the current one, in entry order, on the records panel
//   (entries 1, 3, 5, 6) or the shop (2, 4); the hint queue shows them one after another.
// - When the player is short of money (below 0), the bank's own hint: one text in a campaign
//   named C, another elsewhere; answered, the first opens the records panel, the other shows
//   the bank's icon.
// - On the campaign's first visit of the screen (round 1, no round shown yet) the participants'
//   rows wait hidden until the first hints are answered and nothing stands over the screen (the
//   round's summary, the hub's year card), then show one by one, each with the screen animator's
//   reveal trigger, a second apart; then, on a free screen, a hint on the bank.
// - OpenHub, the hub's opener (a participant row's click), shows the hub;
//   ShowBankIcon (the reveal's last hint's button) shows the bank's icon and, a frame later, takes
//   the bank's hints from the queue and closes the bank.
//
//   root->AddComponent<CampaignRoundHints>();   // on the campaign screen's object
//   hints->OpenHub();
//
// Main thread only.

#include <cstdint>
#include <string>

#include "base/event.h"
#include "frontend/campaign/campaign_panel.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"

namespace frontend {

class CampaignUI;

class CampaignRoundHints final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(CampaignRoundHints);

  // A scheduled record of the definition (its id) whose round brings a hint on a panel.
  struct Entry {
    const char* id;
    const char* key;
    CampaignPanel::Kind panel;
  };
  static constexpr Entry kEntries[6] = {
      {"records.open", "campaign.round_hint.records_open", CampaignPanel::Kind::Records},
      {"shop.new_items", "campaign.round_hint.shop_new_items", CampaignPanel::Kind::Shop},
      {"records.standings", "campaign.round_hint.records_standings", CampaignPanel::Kind::Records},
      {"shop.last_items", "campaign.round_hint.shop_last_items", CampaignPanel::Kind::Shop},
      {"records.history", "campaign.round_hint.records_history", CampaignPanel::Kind::Records},
      {"records.final", "campaign.round_hint.records_final", CampaignPanel::Kind::Records},
  };
  // The bank's hint in a campaign named C, elsewhere; the hint after the rows' reveal.
  static constexpr const char* kBankKeyC = "campaign.round_hint.bank_c";
  static constexpr const char* kBankKey = "campaign.round_hint.bank";
  static constexpr const char* kRevealedKey = "campaign.round_hint.revealed";
  static constexpr float kRevealStep = 1.0f;
  // How long the screen stays idle before the rows come in and before the hint after them.
  static constexpr float kIdleSeconds = 0.5f;

  // The screen animator's trigger of one row's reveal.
  std::string revealTrigger = "RowRevealed";

  // The hints of the entries whose round is the campaign's current one; the number queued.
  int32_t ShowRoundHints();
  void ShowBankHint();
  // The records panel, opened through the screen's toggle.
  void OpenRecords();
  void OpenHub();
  void ShowBankIcon();
  bool Revealing() const { return reveal_.isRunning(); }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  platform::engine::IEnumerator Reveal();
  platform::engine::IEnumerator CleanUpBank();
  void OnScreenReady();

  CampaignUI* screen_ = nullptr;
  bool ran_ = false;
  bool firstVisit_ = false;
  base::Subscription ready_;
  platform::engine::Coroutine reveal_;
};

}  // namespace frontend
