#pragma once

// TimedAuctionPanel: the screen over the campaign screen on which the round's parcel is auctioned
// in real time (TimedAuction decides the bids, their timing and the buyer; this screen advances
// it with the frame's real time, and its waits and animations run on real time too: the screen
// stands over a campaign screen whose panels may pause the game). One BidderRow per participant
// shows every bid as a remark and a growing coin pile; while no bid comes the auctioneer calls
// once, then twice (with dots that fill up over the waits), and the result names the buyer, with
// every row's money and shares as the sale left them (the player's own row takes no computer's
// line). The player raises or lowers the bid to place and places it; the bid button rests a
// second after every bid.
//
//   Ref<TimedAuctionPanel> screen = Object::Instantiate(prefab->As<TimedAuctionPanel>(), parent);
//   screen->OnMainButton();   // starts; once the auction has ended, closes
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/event.h"
#include "frontend/campaign/bidder_row.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/ui/text.h"
#include "simulation/campaign/timed_auction.h"

namespace frontend {

namespace timed_auction_calls {
// 0 bidding, 1 first call, 2 second call, 3 sold.
struct Call {
  int32_t State = 0;
  int32_t Dots = 0;
};
// The auctioneer's call `sinceLastBid` seconds after the last bid, with the settings' delays.
Call CallFor(float sinceLastBid, float minDelay, float extraDelay);
// The player's next bid after a raise: unchanged when the money does not reach it.
int32_t RaisedBid(int32_t playerBid, int32_t money, const simulation::AuctionSettings& settings);
// The player's bid after a bid of `amount`: lifted to the next valid bid only while that stays
// strictly below the money.
int32_t BidAfter(int32_t amount, int32_t playerBid, int32_t money,
                 const simulation::AuctionSettings& settings);
}  // namespace timed_auction_calls

class TimedAuctionPanel final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(TimedAuctionPanel);

  static constexpr const char* kPrefabPath = "Campaign/TimedAuction";
  static constexpr const char* kInfoKey = "campaign.auction.info";
  // The auctioneer's call before anyone has bid (the first and second calls count the silence
  // after a bid).
  static constexpr const char* kOpeningCallKey = "campaign.auction.call0";
  static constexpr const char* kFirstCallKey = "campaign.auction.call1";
  static constexpr const char* kSecondCallKey = "campaign.auction.call2";
  static constexpr const char* kSoldKey = "campaign.auction.sold";
  static constexpr const char* kStakeKey = "campaign.auction.stake";
  static constexpr const char* kOpeningKey = "campaign.auction.opening";
  static constexpr const char* kFirstBidKey = "campaign.auction.log.first";
  static constexpr const char* kLaterBidKey = "campaign.auction.log.later";
  static constexpr const char* kResultKey = "campaign.auction.result";
  // The same lines with the player in them, who is "you" (a sentence of its own in every
  // language: the player's name "You" does not take a third person's verb).
  static constexpr const char* kFirstBidYouKey = "campaign.auction.log.first.you";
  static constexpr const char* kLaterBidYouKey = "campaign.auction.log.later.you";
  static constexpr const char* kOutbidYouKey = "campaign.auction.log.later.over_you";
  static constexpr const char* kResultYouKey = "campaign.auction.result.you";
  static constexpr const char* kEndedInfoKey = "campaign.auction.ended";
  // "<speech prefix><name><suffix>"; a name without its texts takes a generic one at the end.
  static constexpr const char* kSpeechPrefix = "campaign.auction.speech.";
  static constexpr const char* kBidSuffix = ".bid";
  static constexpr const char* kWinSuffix = ".win";
  static constexpr const char* kLoseSuffix = ".lose";
  static constexpr const char* kGenericSpeechPrefix = "campaign.auction.speech.any";
  // The bid's line of a name without its own (an account's name is no character's).
  static constexpr const char* kGenericBidKey = "campaign.auction.speech.any.bid";
  static constexpr const char* kCallParameter = "Call";

  platform::engine::Ref<platform::engine::GameObject> resultButtons;
  platform::engine::Ref<platform::engine::GameObject> biddingControls;
  platform::engine::Ref<platform::engine::GameObject> bidButton;
  platform::engine::Ref<platform::engine::Transform> callBanner;
  platform::engine::Ref<platform::engine::Transform> introElementB;
  platform::engine::Ref<platform::engine::Transform> introElementC;
  platform::engine::Ref<platform::engine::Text> titleText;
  platform::engine::Ref<platform::engine::Text> stakeShareText;
  platform::engine::Ref<platform::engine::Text> infoText;
  platform::engine::Ref<platform::engine::Text> callText;
  platform::engine::Ref<platform::engine::Text> logText;
  platform::engine::Ref<platform::engine::Text> openingPriceText;
  platform::engine::Ref<platform::engine::Text> bidCounter;
  platform::engine::Ref<platform::engine::Prefab> rowPrefab;
  std::vector<platform::engine::Ref<platform::engine::Transform>> rowParents;
  platform::engine::Ref<GuyMapping> guyMapping;
  platform::engine::Ref<platform::engine::Animator> callAnimator;
  platform::engine::Ref<platform::engine::AudioSource> music;
  platform::engine::Ref<platform::engine::GameObject> mainButton;
  float scaleDuration = 0.5f;
  platform::engine::Vector3 hoverScale{1.1f, 1.1f, 1.1f};
  // Fixed in tests; drawn when -1.
  int32_t seed = -1;

  // State.
  std::vector<platform::engine::Ref<BidderRow>> rows;
  int32_t goingState = 0;
  int32_t openingPrice = 0;

  simulation::TimedAuction* Auction() const { return auction_.get(); }
  int32_t PlayerBid() const;
  void SetPlayerBid(int32_t bid);

  void OnMainButton();
  void RaiseBid();
  void LowerBid();
  void PlaceBid();
  void EnlargeInfoText();
  void ResetInfoText();
  void Close();

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void CreateRows();
  void UpdateHeader();
  void BeginAuction();
  void Finish();
  void OnBidPlaced(const simulation::AuctionBidEventArgs& bid);
  void OnAuctionEnded();
  void ShowPlayerBid();
  BidderRow* RowOf(const simulation::Participant* participant) const;
  std::string NameOf(const simulation::Participant& participant) const;
  std::string SpeechKey(const simulation::Participant& participant, const char* suffix) const;
  platform::engine::IEnumerator IntroSequence();
  platform::engine::IEnumerator ScaleTo(platform::engine::Ref<platform::engine::Transform> target,
                                        bool up);
  // tracked: the start's block, which a second start does not repeat.
  platform::engine::IEnumerator BlockBidButton(bool tracked);
  void ScaleBanner(bool up);

  std::shared_ptr<simulation::Campaign> campaign_;
  std::unique_ptr<simulation::TimedAuction> auction_;
  std::vector<base::Subscription> subscriptions_;
  platform::engine::Coroutine introRoutine_;
  bool introRunning_ = false;
  platform::engine::Coroutine bannerRoutine_;
  bool bannerRunning_ = false;
  bool blockRunning_ = false;
  simulation::AuctionBidderState* lastBidder_ = nullptr;
};

}  // namespace frontend
