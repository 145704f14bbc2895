#pragma once

// PanelView: the campaign screen's side panel for playing the campaign's next level. It owns a
// level bubble (LevelBubble) with the level's title, its status, the play control and a few
// buttons. The play control shows only once every start condition of the screen holds (its
// open guards, in list order); playing starts a finger's trip to the level button, four coins
// flying from the player's row to the panel, and at the pointer's arrival the level's launch.
// A player short of the level's start money is sent to the bank instead. The screen closes the
// panel whenever it opens another panel or shows a hint, and leaves everything as it is while
// the panel is pinned (the launch pins it for good: the scene changes).
//
//   side->Open();                 // the bubble with the level's status
//   side->OnPlayClicked();        // pinned; pointer, coins, then Launch
//   if (!side->IsPinned()) side->Close();
//
// Main thread only; the scene wires the references.

#include <cstdint>
#include <string>

#include "base/event.h"
#include "frontend/ui/popups/finger_pointer.h"
#include "frontend/ui/popups/hint_style.h"
#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/transform.h"

namespace frontend {

class CampaignFundsPanel;
class CampaignUI;
class LevelBubble;

class PanelView final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(PanelView);

  // The bubble's style key.
  static constexpr const char* kStyleKey = "level";
  // Status texts: the level cannot be played now; the player is short of its start money
  // ({cost}); the level can start ({cost}); and, when the player can pay it and keep the
  // definition's level price, the invitation to play.
  static constexpr const char* kClosedKey = "campaign.level.status.closed";
  static constexpr const char* kShortKey = "campaign.level.status.short";
  static constexpr const char* kOpenKey = "campaign.level.status.open";
  static constexpr const char* kReadyKey = "campaign.level.status.ready";
  static constexpr const char* kCostValue = "cost";
  static constexpr float kPointerSpeed = 120.0f;
  static constexpr int32_t kCoinCount = 4;
  // The first-visit tutorial's level: seed 0, this start money, no stores or obstacles.
  static constexpr int32_t kTutorialStartMoney = 2000;
  static constexpr const char* kTutorialLevelName = "tutorial";

  // --- scene wiring ---
  // The pointer's destination when the level starts (anchored in the pointer's frame).
  platform::engine::Ref<platform::engine::RectTransform> LevelButton;
  // Opened when the player cannot pay for the level.
  platform::engine::Ref<CampaignFundsPanel> FollowUpPanel;
  platform::engine::Ref<FingerPointer> Pointer;
  platform::engine::Ref<HintStyleSet> Styles;
  std::string Key = kStyleKey;
  // The play control's container (inside the bubble once the bubble is built, see Start).
  platform::engine::Ref<platform::engine::GameObject> PlayObject;
  platform::engine::Ref<platform::engine::Prefab> CoinPrefab;
  platform::engine::Ref<platform::engine::AudioClip> CoinClip;
  float CoinDelay = 0.2f;
  platform::engine::Ref<platform::engine::Prefab> ItemPrefab;
  platform::engine::Ref<platform::engine::Transform> ItemParent;

  // --- state ---
  bool pinned = false;
  bool CanStart = false;
  bool CannotAfford = false;
  platform::engine::Ref<LevelBubble> ItemView;
  // Campaign::GetLevelStartMoney of the running campaign: the money a level takes.
  float NextLevelCost = 0.0f;

  bool IsPinned() const { return pinned; }
  void SetPinned(bool value) { pinned = value; }
  // The bubble is open.
  bool IsOpen() const;
  void Open();
  void Close();
  void CacheCost();
  // The play control for `playable`, once every start condition holds.
  void SetPlayable(bool playable);
  // The player can pay the level and keep the definition's level price, with a charge left.
  bool CanAffordNext() const;
  void OnPlayClicked();
  // Straight to the bank's loan adjuster (the bubble's bank button).
  void ShowFollowUp();
  void Launch();
  // Writes the bubble's status, sets CannotAfford, and answers whether the level can start.
  bool RefreshStatus();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  platform::engine::IEnumerator WaitForHints();
  platform::engine::IEnumerator WaitForConditions();
  platform::engine::IEnumerator OpenFollowUp();
  platform::engine::IEnumerator SpawnCoins();
  void StartConditionWait();

  platform::engine::Coroutine conditionWait_;
  base::Subscription stateChanged_;
  base::Subscription roundBegun_;
  base::Subscription screenReady_;
  base::Subscription moneyChanged_;
};

}  // namespace frontend
