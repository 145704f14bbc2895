#pragma once

// CampaignHintsController: guides the player through a local campaign with pointer hints on the
// screen's panels. After each level it queues the hints of the round (a new stage, round 6, the
// first round with a round value, the middle of the fourth stage, the first round's welcome),
// introduces every panel that opens this round, calls the platform hooks once per profile, and
// once per process gives a tour of all panels after the first level was started. The player's
// won-campaign flag (FlagOff) also gives the tour. It works only while the screen keeps its
// leftover object (a managed campaign destroys it: the online flow has its own guidance).
//
//   root->AddComponent<CampaignHintsController>();   // on the campaign screen's object
//
// Main thread only.

#include <cstdint>
#include <memory>

#include "base/event.h"
#include "frontend/app/platform_hooks.h"
#include "frontend/campaign/campaign_panel.h"
#include "frontend/campaign/campaign_ui.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"

namespace frontend {

class CampaignHintsController final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(CampaignHintsController);

  // Texts of the panel tour (panels 1, 2, 3, 4, 6, then 5).
  static constexpr const char* kTourKeys[6] = {
      "campaign.guide.tour.offers", "campaign.guide.tour.shop", "campaign.guide.tour.artifacts",
      "campaign.guide.tour.hub",    "campaign.guide.tour.bank", "campaign.guide.tour.records"};
  // The stage hints: after the first, second and third stage.
  static constexpr const char* kStageKeys[3] = {
      "campaign.guide.stage.first", "campaign.guide.stage.second", "campaign.guide.stage.third"};
  static constexpr const char* kRoundSixKey = "campaign.guide.round_six";
  static constexpr const char* kRoundValueKey = "campaign.guide.round_value";
  // Written into the session options' first text list once the round-value hint was shown.
  static constexpr const char* kRoundValueMarker = "campaign.guide.round_value.shown";
  static constexpr const char* kMidStageKey = "campaign.guide.mid_stage";
  static constexpr const char* kWelcomeKeyC = "campaign.guide.welcome.third";
  static constexpr const char* kWelcomeKey = "campaign.guide.welcome";
  static constexpr const char* kTutorialKeys[2] = {"campaign.guide.tutorial.first",
                                                   "campaign.guide.tutorial.second"};
  static constexpr const char* kCampaignBKeys[3] = {"campaign.guide.second_stage.first",
                                                    "campaign.guide.second_stage.second",
                                                    "campaign.guide.second_stage.third"};
  // The final tour: panel 4 (third campaign / others), 1, 2, 3, 4, 6, 5.
  static constexpr const char* kFinalKeyC = "campaign.guide.final.third";
  static constexpr const char* kFinalKeys[7] = {
      "campaign.guide.final.first",     "campaign.guide.final.offers", "campaign.guide.final.shop",
      "campaign.guide.final.artifacts", "campaign.guide.final.hub",    "campaign.guide.final.bank",
      "campaign.guide.final.records"};
  // The profile's one-time marks (SaveProfile::MarkedIds) of the platform hooks.
  static constexpr const char* kRoundFiveMark = "campaign.hooks.round_five";
  static constexpr const char* kFlagQueryMark = "campaign.hooks.flag_query";
  static constexpr const char* kFirstStageMark = "campaign.hooks.first_stage";
  static constexpr int32_t kHookRound = 5;
  static constexpr int32_t kRoundSix = 6;
  static constexpr int32_t kMidStageIndex = 3;
  static constexpr int32_t kMidStageMinStages = 4;
  static constexpr int32_t kMidStageShareLimit = 51;

  // Shown once the campaign is over.
  platform::engine::Ref<platform::engine::GameObject> extraObject;

  // The main routine (the screen's round news).
  void ShowRoundHints();
  void ShowPanelTour();
  void OnCampaignEnded();
  void RunFirstRoundCoroutine();

  bool FirstRun() const { return firstRun_; }
  bool IsWaitingForFirstRound() const { return firstRound_.isRunning(); }
  // The process-wide final-tour flag (tests start from a clean process).
  static bool FinalTourShown();
  static void ResetFinalTour();

 protected:
  // The screen raises its round news in its own Start: the handlers are in place by then.
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  bool HintKey(CampaignPanel::Kind kind, const char* key, HintCallbacks callbacks = {});
  // The hint's continuation: the panel it pointed at opens.
  HintCallbacks OpenAfter(CampaignPanel::Kind kind, bool onCompleted = false);
  void QueueReturnHints(const simulation::Campaign& campaign);
  void QueueNewPanelHints();
  void RunPlatformHooks(const simulation::Campaign& campaign);
  void QueueFinalTour();
  platform::engine::IEnumerator FirstRoundRoutine();

  CampaignUI* screen_ = nullptr;
  std::unique_ptr<PlatformHooks> hooks_;
  bool firstRun_ = true;
  platform::engine::Coroutine firstRound_;
  base::Subscription stateChanged_;
  base::Subscription roundNews_;
  base::Subscription flagOff_;
};

}  // namespace frontend
