#pragma once

// OnlineStageBidPanel: the stage auction screen of an online campaign game. The stage's slots
// are not auctioned live there: each member sends the service, once per round, a ranked list
// of bids on slots of the stage, and once the round is resolved every client replays the
// auction from everyone's lists.
// - Bidding (the campaign screen not modal): each click on a free slot of the stage fills the
//   next bid row (StageBidRow) at the base price; a row's bid goes up and down the price ladder
//   and may not pass what the player can spend (money less the loans held at their unit
//   amount); once every row holds a slot the list can be sent. The service's acceptance takes
//   the highest bid from the player's money and closes the screen.
// - Review (the campaign screen modal, on a finished round): the player's own list for that
//   round, and the auction replayed claim by claim on the map from the service's record of the
//   round (CampaignManager::FetchStageBids). The replay runs on a copy of the campaign: the
//   running campaign, and so the saved game, stays as it was.
//
// It lives on the screen's object; offline it switches itself off. Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/event.h"
#include "frontend/app/online_campaign_records.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "simulation/campaign/campaign.h"
#include "simulation/campaign/stage_auction.h"

namespace frontend {

class DigitCounter;
class OnlineStageBidPanel;
class ProfilePictureView;
class StageAuctionScreen;
class TimedLabel;

// Whether the player may bid `bid`: money less loanUnits x loanUnitAmount is at least the bid
// (in 64 bits: no sum wraps).
bool CanAffordStageBid(int32_t money, int32_t loanUnits, int32_t loanUnitAmount, int32_t bid);

// One row of the player's bid list: empty, or a slot with its bid.
class StageBidRow final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(StageBidRow);

  platform::engine::Ref<DigitCounter> bidCounter;
  platform::engine::Ref<platform::engine::Button> lowerButton;
  platform::engine::Ref<platform::engine::Button> raiseButton;
  platform::engine::Ref<platform::engine::GameObject> removeButton;
  platform::engine::Ref<platform::engine::Image> rankImage;
  std::array<platform::engine::Ref<platform::engine::GameObject>, 2> outbidMarks;
  platform::engine::Ref<platform::engine::GameObject> emptySlot;
  int32_t bid = 0;
  // 1-based.
  int32_t rank = 0;
  int32_t entryId = 0;
  simulation::CampaignLevel* entry = nullptr;
  std::vector<platform::engine::Ref<platform::engine::Sprite>> rankSprites;
  platform::engine::Ref<OnlineStageBidPanel> panel;

  // Empty, at the base price, at that rank.
  void Setup(OnlineStageBidPanel& owner, int32_t newRank);
  // Holds the slot at the base price.
  void SetEntry(simulation::CampaignLevel* level);
  // Also the rank image of the slot's marker.
  void SetRank(int32_t newRank);
  void UpdateButtons();
  void ShowOutbid();
  void ShowBid();
  // Null beyond the sprites.
  platform::engine::Ref<platform::engine::Sprite> GetRankSprite(int32_t forRank) const;

  // The row's buttons.
  void OnRaise();
  void OnLower();
  void OnRemove();
};

class OnlineStageBidPanel final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(OnlineStageBidPanel);

  static constexpr const char* kTitleKey = "campaign.stage.online.title";
  static constexpr const char* kHelpAKey = "campaign.stage.online.help_a";
  static constexpr const char* kHelpBKey = "campaign.stage.online.help_b";
  // The round notice: "{value}" is the year.
  static constexpr const char* kYearNoticeKey = "campaign.stage.online.year";
  // The year of round r is r + this.
  static constexpr int32_t kYearOfRoundZero = 1901;

  float firstReplayDelay = 1.0f;
  float claimReplayDelay = 0.5f;
  float fastFactor = 0.1f;
  platform::engine::Ref<StageAuctionScreen> screen;
  platform::engine::Ref<platform::engine::Prefab> rowPrefab;
  platform::engine::Ref<platform::engine::Transform> rowParent;
  platform::engine::Ref<platform::engine::Button> submitButton;
  platform::engine::Ref<platform::engine::Text> titleLabel;
  platform::engine::Ref<platform::engine::GameObject> waitIndicator;
  platform::engine::Ref<platform::engine::GameObject> yearPanel;
  platform::engine::Ref<platform::engine::Text> yearLabel;
  platform::engine::Ref<TimedLabel> roundNotice;
  platform::engine::Ref<platform::engine::GameObject> nextRoundButton;
  platform::engine::Ref<platform::engine::GameObject> backButton;
  platform::engine::Ref<platform::engine::GameObject> replayIndicator;
  platform::engine::Ref<platform::engine::RectTransform> stageMarker;
  platform::engine::Ref<platform::engine::Text> moneyLabel;
  platform::engine::Ref<platform::engine::Text> nameLabel;
  platform::engine::Ref<ProfilePictureView> userView;
  // The marker's anchored x per stage index.
  std::array<float, 3> stagePositions{};
  std::vector<platform::engine::Ref<platform::engine::Sprite>> rankSprites;
  platform::engine::Ref<platform::engine::Sprite> raisedSprite;
  platform::engine::Ref<platform::engine::Sprite> loweredSprite;
  platform::engine::Ref<platform::engine::Sprite> addedSprite;
  platform::engine::Ref<platform::engine::Sprite> removedSprite;

  bool reviewMode = false;
  std::optional<OnlineStageBidRound> roundRecord;
  int32_t reviewedRound = 0;
  std::vector<platform::engine::Ref<StageBidRow>> rows;
  bool fastMode = false;
  // The replay has ended (its buttons show); the claims it has shown.
  bool replayFinished = false;
  int32_t replayClaims = 0;

  float CurrentDelayFactor() const { return fastMode ? fastFactor : 1.0f; }
  const simulation::StageAuctionSettings& Settings() const { return settings_; }
  int32_t BasePrice() const { return settings_.BasePrice; }
  // Whether the player may bid that much now.
  bool CanBid(int32_t amount) const;

  // Buttons.
  void Submit();
  void NextHelpPage();
  void PreviousHelpPage();
  void SkipReplay();
  void ShowNextRound();
  void BackToCampaign();

  // A click on a slot's marker (the screen's EntryClicked).
  void OnEntryClicked(simulation::CampaignLevel* entry);
  void AddRow(simulation::CampaignLevel* entry);
  void RebuildRows(int32_t count);
  // Operations of the rows.
  void RemoveRow(StageBidRow& row);
  void SortRows();
  void SetStatusSprite(const platform::engine::Ref<platform::engine::Sprite>& sprite);
  platform::engine::Ref<platform::engine::Sprite> GetRankSprite(int32_t rank) const;
  void ShowMarkerRank(const simulation::CampaignLevel* entry, int32_t rank, bool shown);
  // Shows the record's round: the player's own bids, the slots it gave out free again.
  void ShowRoundBids(const OnlineStageBidRound& record);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  platform::engine::IEnumerator Replay();
  // Sets up the replay's campaign and auction; false when there is nothing to replay.
  bool PrepareReplay();
  // The replay's walk over the current bidder's bids: true when one claimed.
  bool ReplayTurn();
  void ShowReplayEnd();
  void LeaveScreen();
  // The player's slot position among the members (-1 without the player's record).
  int32_t PlayerSlotPosition() const;

  std::shared_ptr<simulation::Campaign> campaign_;
  simulation::StageAuctionSettings settings_ = simulation::StageAuctionSettings::CreateDefault();
  // The replay's own campaign and auction.
  std::unique_ptr<simulation::Campaign> replayCampaign_;
  std::unique_ptr<simulation::StageAuction> replayAuction_;
  std::set<int32_t> metEntries_;
  std::vector<base::Subscription> subscriptions_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace frontend
