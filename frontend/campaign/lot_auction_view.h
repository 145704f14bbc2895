#pragma once

// AuctionView: the falling-price auction of the round's parcel (LotAuction decides the price,
// the computer buyers and the sale). A dial carries one marker per participant at the angle of
// its money and a needle at the angle of the price; a marker pops once the price falls below
// that participant's money. The main button starts the auction, then buys at the current price
// (when the player can pay), and after the sale closes the screen.
//
//   Ref<AuctionView> view = Object::Instantiate(prefab->As<AuctionView>(), screenRoot);
//   view->OnButton();   // start; again: buy
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/event.h"
#include "frontend/menus/character_select_panel.h"
#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "simulation/campaign/lot_auction.h"

namespace frontend {

namespace lot_dial {
// Degrees on the dial (counter-clockwise from the right) of a value against the base price: a
// full turn is the base price, and 0 stands at the top (90).
float Angle(float value, float basePrice);
// The value of dial mark k (3, 2, 1: three quarters, half, a quarter of the base), rounded up.
int32_t MarkValue(int32_t basePrice, int32_t k);
// Where a marker at that angle sits around the dial's centre.
platform::engine::Vector3 MarkerPosition(platform::engine::Vector3 centre, float radius,
                                         float angleDegrees);
}  // namespace lot_dial

class AuctionMarker final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(AuctionMarker);

  platform::engine::Ref<platform::engine::Image> image;
  platform::engine::Vector3 popScale{1.4f, 1.4f, 1.0f};
  bool popped = false;

  // Once.
  void Pop();
};

class AuctionView final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(AuctionView);

  static constexpr const char* kPrefabPath = "Campaign/LotAuction";
  static constexpr const char* kReadyKey = "campaign.lot.ready";
  static constexpr const char* kRunningKey = "campaign.lot.running";
  static constexpr const char* kSoldKey = "campaign.lot.sold";
  static constexpr const char* kAmountKey = "campaign.lot.amount";
  static constexpr const char* kIntroKey = "campaign.lot.intro";
  static constexpr const char* kStartMessageKey = "campaign.lot.started";
  static constexpr const char* kSaleMessageKey = "campaign.lot.sale";
  // The sale to the player, who is "you".
  static constexpr const char* kSaleMessageYouKey = "campaign.lot.sale.you";
  static constexpr const char* kWinnerKey = "campaign.lot.winner";
  static constexpr const char* kLoserKey = "campaign.lot.loser";
  static constexpr const char* kSeparator = " ";

  platform::engine::Ref<platform::engine::Transform> rowParent;
  platform::engine::Ref<platform::engine::Prefab> rowPrefab;
  platform::engine::Ref<platform::engine::RectTransform> dial;
  platform::engine::Ref<platform::engine::Prefab> markerPrefab;
  platform::engine::Ref<platform::engine::Transform> needle;
  platform::engine::Ref<platform::engine::Image> priceRing;
  platform::engine::Ref<platform::engine::Text> markLabel3;
  platform::engine::Ref<platform::engine::Text> markLabel2;
  platform::engine::Ref<platform::engine::Text> markLabel1;
  platform::engine::Ref<platform::engine::Text> statusText;
  platform::engine::Ref<platform::engine::Text> amountText;
  platform::engine::Ref<platform::engine::Text> priceCounter;
  platform::engine::Ref<GuyMapping> appearance;
  platform::engine::Ref<platform::engine::AudioClip> runningLoop;
  platform::engine::Ref<platform::engine::AudioClip> saleJingle;
  platform::engine::Ref<platform::engine::AudioSource> music;
  std::optional<uint64_t> seed;
  int32_t ticks = 0;
  std::vector<std::pair<float, platform::engine::Ref<AuctionMarker>>> markers;
  // One text per participant row: its name, then its result.
  std::vector<std::pair<simulation::Participant*, platform::engine::Ref<platform::engine::Text>>>
      rows;
  platform::engine::Ref<platform::engine::GameObject> overlay;
  platform::engine::Ref<platform::engine::GameObject> messagePanel;
  platform::engine::Ref<platform::engine::Text> messageText;

  simulation::LotAuction* Auction() const { return auction_.get(); }
  void OnButton();
  void Tick();
  void ShowMessage(const std::string& text);
  void HideOverlay();
  void Close();

 protected:
  void Start() override;
  void Update() override { Tick(); }
  void OnDestroy() override;

 private:
  void Build();
  void PlaceMarker(AuctionMarker& marker, float money) const;
  void OnAuctionStarted();
  void OnAuctionSold(const simulation::Participant* winner);
  std::string NameOf(const simulation::Participant& participant) const;

  std::shared_ptr<simulation::Campaign> campaign_;
  std::unique_ptr<simulation::LotAuction> auction_;
  std::vector<base::Subscription> subscriptions_;
};

}  // namespace frontend
