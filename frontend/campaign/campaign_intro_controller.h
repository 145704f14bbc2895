#pragma once

// CampaignIntroController: introduces the campaign screen of an online campaign game (a local
// campaign has CampaignHintsController). As the screen opens it prepares the first round (the
// rows, the card game and a welcome at the hub, or, for a player whose level is waiting, the
// fade overlay beside the screen with its button), and after each level it walks the player
// through the panels new this round one by one, then queues the round's hints (the auction in
// round 5, the stage starts, the middle of the second stage) and once per visit the hints of the
// events the definition schedules for this round, each at its panel only once that panel is
// open. The intro box (a text and a button over the screen) comes once the screen is free (its
// hints read, nothing over it) and holds the screen's panels and hints while it shows.
//
//   auto intro = root->AddComponent<CampaignIntroController>();
//   intro->fadeOverlay = fade;  intro->introBox = box; ...
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/event.h"
#include "frontend/campaign/campaign_panel.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/fade_panel.h"
#include "frontend/util/promise.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

namespace simulation {
class Campaign;
}

namespace frontend {

// The definition's scheduled records.
struct CampaignDefinitionHelpers {
  // Whether the record of that id falls due in the running campaign's round; false (logged)
  // when the definition has no such record.
  static bool IsScheduledRound(const simulation::Campaign& campaign, const std::string& id);
};

class CampaignIntroController final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(CampaignIntroController);

  // The first round's welcome at the hub (the third campaign has its own).
  static constexpr const char* kWelcomeKeyC = "campaign.guide.welcome.third";
  static constexpr const char* kWelcomeKey = "campaign.intro.welcome";
  // The round hints.
  static constexpr const char* kAuctionKey = "campaign.intro.auction";
  static constexpr const char* kFirstStageKey = "campaign.intro.stage.first";
  static constexpr const char* kSecondStageKey = "campaign.intro.stage.second";
  static constexpr const char* kAuctionAgainKey = "campaign.intro.auction.again";
  static constexpr const char* kLateAuctionKey = "campaign.intro.auction.late";
  // The middle of the second stage: the round-value hint of the local campaign.
  static constexpr const char* kMidStageKey = "campaign.guide.round_value";
  static constexpr const char* kRoundSixKey = "campaign.intro.round_six";
  // The scheduled records and their hints: the first two at the shop, the others at the cards.
  static constexpr const char* kScheduledIds[4] = {"shop.sale", "shop.stock", "cards.open",
                                                   "cards.final"};
  static constexpr const char* kScheduledKeys[4] = {
      "campaign.intro.scheduled.shop_sale", "campaign.intro.scheduled.shop_stock",
      "campaign.intro.scheduled.cards_open", "campaign.intro.scheduled.cards_final"};
  // The intro box's texts.
  static constexpr const char* kBoxKeyA = "campaign.intro.box.first";
  static constexpr const char* kBoxKeyB = "campaign.intro.box.second";
  // A new panel's text: this prefix and its record's id, else the record's own text key.
  static constexpr const char* kNewPanelKeyPrefix = "campaign.intro.panel.";
  // The tours after the campaign was decided: the player won, another did.
  static constexpr const char* kWonTourKeys[2] = {"campaign.intro.tour.won.hub",
                                                  "campaign.intro.tour.won.records"};
  static constexpr const char* kLostTourKeys[2] = {"campaign.intro.tour.lost.hub",
                                                   "campaign.intro.tour.lost.records"};
  static constexpr int32_t kAuctionRound = 5;
  static constexpr int32_t kRoundSix = 6;

  // Scene wiring.
  platform::engine::Ref<FadePanel> fadeOverlay;
  platform::engine::Ref<platform::engine::GameObject> introBox;
  platform::engine::Ref<platform::engine::Text> introBoxText;
  platform::engine::Ref<platform::engine::Button> introBoxButton;
  // Parts of the intro box that its texts do without.
  std::vector<platform::engine::Ref<platform::engine::GameObject>> introBoxParts;
  // The screen's end-of-campaign control: shown once the tour of a decided campaign is read.
  platform::engine::Ref<platform::engine::GameObject> extraObject;

  void PrepareScreen();
  void ShowRoundHints();
  void ShowScheduledHints();
  void ShowRoundSixHint();
  void ShowTour(bool won);
  // The fade overlay is out of the way: hidden, or shown aside.
  bool FadeCondition() const;
  // The intro box is not showing.
  bool BoxCondition() const;
  // The screen's hints wait: the box shows, or has closed and the screen is not free yet.
  bool HoldsHints() const;
  void WalkNewPanels();
  bool IsWalking() const { return walk_.isRunning(); }

  // The process-wide walkthrough-done flag (a new level clears it).
  static bool WalkthroughDone();
  static void ResetWalkthroughDone();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  bool HintKey(CampaignPanel::Kind kind, const char* key, HintCallbacks callbacks = {});
  // The intro box with that text, once the screen is free.
  void ShowIntroBox(const char* key);
  platform::engine::IEnumerator ShowIntroBoxWhenFree(const char* key);
  void OnIntroBoxClosed();
  void OnFadeButton();
  Promise<> OpenHub();
  // After the box: the hub's level menu, then the held hints once the screen is free.
  platform::engine::IEnumerator OpenHubThenReleaseHints();
  void SetPanelIcons(bool shown);
  platform::engine::IEnumerator WaitThen(std::function<void()> action);
  platform::engine::IEnumerator WalkNewPanelsRoutine();

  CampaignUI* screen_ = nullptr;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  platform::engine::Coroutine walk_;
  platform::engine::Coroutine box_;
  platform::engine::Coroutine release_;
  bool holdingHints_ = false;
  base::Subscription ready_;
  base::Subscription flagOn_;
  base::Subscription flagOff_;
};

}  // namespace frontend
