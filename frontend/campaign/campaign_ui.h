#pragma once

// CampaignUI: the root of the campaign screen, the scene between the levels of a campaign. One
// live instance (Instance). It keeps the screen's panels by kind and which one is open, one row
// per participant, the round it shows, the hint queue through which everything is told to the
// player (ShowHint points at a panel), and the request events through which the panels ask the
// campaign's controller for work. Panels never change the campaign: they raise a request whose
// payload carries a completion callback, and the controller (CampaignScreenController for a
// campaign of the saved game) performs it and calls back with whether it was done.
//
//   CampaignUI* screen = CampaignUI::Instance();
//   screen->ShowPanel(CampaignPanel::Kind::Hub);    // through the open guards and the hints
//   screen->ShowHint(*panel, "Your loan is due", {});
//   screen->LoanTakeRequested.Raise({[](bool done) { ... }, 2});
//
// A managed campaign (the launch state's campaign-game flag) advances by the campaign manager's
// records; a local one is settled here. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/event.h"
#include "frontend/app/campaign_screen.h"
#include "frontend/campaign/artifact_offer.h"
#include "frontend/campaign/campaign_charts.h"
#include "frontend/campaign/campaign_panel.h"
#include "frontend/util/promise.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/ui/canvas_scaler.h"
#include "platform/engine/ui/text.h"
#include "simulation/campaign/campaign.h"

namespace frontend {

class CampaignScreenController;
class CardGamePanel;
class ICardGame;
class OnlineCampaignController;
class HintQueue;
class PanelView;
class ConfirmDialog;
class ParticipantPanel;
class ParticipantRow;
class PrefabPanel;
class RoundSummary;
class RoundTransitionPanel;
struct CampaignChange;

// A request's completion: true when it was done, false when it was refused.
using RequestDone = std::function<void(bool)>;

struct ScreenRequest {
  RequestDone Done;
};
struct UnitsRequest {
  RequestDone Done;
  int32_t Units = 0;
};
struct ItemRequest {
  RequestDone Done;
  const simulation::ShopItem* Item = nullptr;
};
struct OfferRequest {
  RequestDone Done;
  const simulation::PricedOffer* Offer = nullptr;
};
struct ScreenEventArgs {
  class CampaignUI* Screen = nullptr;
};

// Optional callbacks of a hint.
struct HintCallbacks {
  std::function<void()> OnShown;
  std::function<void()> OnHidden;
  std::function<void()> OnCompleted;
  bool ShowSecondButton = false;
  std::function<void()> SecondButtonAction;
  std::function<void()> ButtonAction;
  bool WaitForOthers = false;
};

class CampaignUI final : public platform::engine::MonoBehaviour, public CampaignScreen {
 public:
  ENGINE_COMPONENT(CampaignUI);

  using Kind = CampaignPanel::Kind;

  CampaignUI();
  ~CampaignUI() override;

  // A player in this much debt or deeper is warned (strictly below).
  static constexpr int32_t kDebtWarningMoney = -25000;
  // Above this share a participant wins.
  static constexpr int32_t kWinningShare = 50;
  // Local campaigns settle shares up to this room per participant.
  static constexpr int32_t kSettledShareCap = 49;
  static constexpr int32_t kSkippedLevelValue = 2000;
  static constexpr const char* kLevelInfoEvent = "campaign_level_info";
  static constexpr const char* kLevelInfoEventKey = "campaign";
  // Debug grants.
  static constexpr int32_t kDebugMoney = 25000;

  // Texts.
  static constexpr const char* kFirstRoundHintKeyA = "campaign.intro.first";
  static constexpr const char* kFirstRoundHintKeyB = "campaign.intro.second";
  static constexpr const char* kCampaignEndKey = "campaign.notice.end";
  // Online, when the player's progress has not reached a round yet.
  static constexpr const char* kFirstLevelKey = "campaign.notice.first_level";
  static constexpr const char* kLevelRecordKey = "campaign.notice.level_record";
  static constexpr const char* kDebtLocalKey = "campaign.debt.local";
  static constexpr const char* kDebtManagedKey = "campaign.debt.managed";
  static constexpr const char* kDebtValueName = "money";
  static constexpr const char* kOwnRecordKey = "campaign.record.own";
  static constexpr const char* kOtherRecordKey = "campaign.record.other";
  static constexpr const char* kRecordNameValue = "name";
  static constexpr const char* kEmptySeatKey = "campaign.seat.empty";
  static constexpr const char* kLeaveTitleKey = "campaign.leave.title";
  static constexpr const char* kLeaveConfirmKey = "campaign.leave.confirm";
  static constexpr const char* kLeaveMessageKey = "campaign.leave.message";
  static constexpr const char* kFlagEvent = "campaign_flag";
  static constexpr const char* kFlagValueKey = "value";
  static constexpr const char* kFlagCampaignKey = "campaign";
  static constexpr const char* kMissingCampaign =
      "CampaignUI: the campaign screen opened without a running campaign";

  // The live screen, or null.
  static CampaignUI* Instance();
  static std::shared_ptr<simulation::Campaign> GetCampaign();

  // --- request events (answered by the controller) ---
  base::Event<ItemRequest> UpgradePurchaseRequested;
  base::Event<ScreenRequest> TimedOfferRequested;
  base::Event<int32_t> RowsBuilt;
  base::Event<UnitsRequest> LoanTakeRequested;
  base::Event<UnitsRequest> LoanRepayRequested;
  base::Event<OfferListRequestArgs> ArtifactOffersRequested;
  base::Event<ArtifactTradeArgs> ArtifactBuyRequested;
  base::Event<ArtifactTradeArgs> ArtifactSellRequested;
  base::Event<ItemRequest> PurchaseRequested;
  // A round offer bought from the offers panel.
  base::Event<OfferRequest> OfferPurchaseRequested;
  base::Event<ItemRequest> ItemSaleRequested;
  base::Event<int32_t> LevelLaunchRequested;
  base::Event<ScreenRequest> UnitSaleRequested;
  base::Event<ScreenEventArgs> RoundBegun;
  base::Event<int32_t> RoundNewsShown;
  base::Event<ScreenEventArgs> StateChanged;
  base::Event<ScreenEventArgs> ScreenReady;
  // The player won (on) or another participant did (off).
  base::Event<ScreenEventArgs> FlagOnEvent;
  base::Event<ScreenEventArgs> FlagOffEvent;

  // --- scene wiring ---
  platform::engine::Vector3 PointerOffset{-80.0f, 50.0f, 0.0f};
  platform::engine::Ref<HintQueue> hintQueue;
  // The one pointer effect the panels share (inactive until a panel points it).
  platform::engine::Ref<UiVertexEffect> pointerEffect;
  platform::engine::Ref<platform::engine::GameObject> roundReport;
  platform::engine::Ref<platform::engine::Prefab> roundReportPrefab;
  platform::engine::Ref<platform::engine::Transform> reportParent;
  platform::engine::Ref<RoundSummary> roundSummary;
  platform::engine::Ref<platform::engine::Prefab> roundSummaryPrefab;
  // Between two rounds of an online campaign game (inactive until a round is shown).
  platform::engine::Ref<RoundTransitionPanel> roundTransition;
  platform::engine::Ref<ConfirmDialog> leaveDialog;
  // The screen's side panel: closed when a panel opens or a hint shows; pinned, it keeps the
  // panels as they are.
  platform::engine::Ref<PanelView> sideView;
  platform::engine::Ref<platform::engine::Transform> rowParent;
  platform::engine::Ref<platform::engine::RectTransform> pointerGraphic;
  platform::engine::Ref<platform::engine::AudioSource> audioSource;
  // The screen's animator (the rows' reveal in the first round fires its trigger).
  platform::engine::Ref<platform::engine::Animator> animator;
  platform::engine::Ref<platform::engine::Prefab> playerRowPrefab;
  platform::engine::Ref<platform::engine::Prefab> otherRowPrefab;
  platform::engine::Ref<platform::engine::GameObject> startupCover;
  // The line where icons' hints show while the pointer is over them.
  platform::engine::Ref<platform::engine::Text> hintDisplay;
  std::map<Kind, platform::engine::Ref<CampaignPanel>> panels;
  // An online campaign's card game: called with the opening panel and the callback that binds
  // the game to it. Without one the panel plays the local campaign's round game.
  std::function<void(CardGamePanel&, std::function<void(std::shared_ptr<ICardGame>)>)>
      cardGameProvider;

  // --- state ---
  std::set<std::string> animatingNames;
  Kind currentPanel = Kind::None;
  std::map<const simulation::Participant*, platform::engine::Ref<ParticipantRow>> rows;
  bool roundNews = false;
  // The participants' cards and the order in which they reveal a round's purchases.
  platform::engine::Ref<platform::engine::Transform> cardParent;
  std::vector<platform::engine::Ref<ParticipantPanel>> participantPanels;
  charts::RevealQueue revealQueue;
  // Every guard must hold before ShowPanelWithAnimation opens a panel.
  std::vector<std::function<bool()>> openGuards;
  bool panelsEnabled = true;
  bool modalOpen = false;
  int32_t currentRound = -1;

  // --- the campaign manager's face of the screen (CampaignScreen) ---
  // The row of an online member: its user, and its name (a seated computer member's localised,
  // an empty seat's fixed text without avatar, a user's from the manager's name cache).
  void FillRow(const simulation::Participant& participant,
               const OnlineCampaignMember& member) override;
  void RefreshRowList(const simulation::Participant& participant) override;
  // At the panel of that kind (none: false); the action is the hint's button.
  bool ShowHint(int32_t panelId, const std::string& text, std::function<void()> action) override;
  // Enters a round: closes what the last one left open and runs the round intro.
  void RefreshPanels(int32_t round, bool skipHints) override;
  // Online, the review of an auction round first (AuctionTile::OpenStageBidReview), which enters
  // the round when the player leaves it; else, and for a round shown already, RefreshPanels.
  // Both the polls and the hub's round message enter a reached round so.
  void EnterReachedRound(int32_t round, bool skipHints) override;
  // Shows the round (the hub opens again after it, or the round is entered anew at the last).
  void ShowRound(int32_t round, bool a, bool b, bool c) override;
  void FlagOn() override;
  void FlagOff() override;
  // The campaign's result on the hub.
  void ShowResult() override;
  bool ShowPanel(Kind kind) { return ShowPanelWithAnimation(kind, true); }
  bool ShowPanelWithAnimation(Kind kind, bool animate);
  bool TogglePanel(Kind kind, bool animate);
  Promise<> OpenPrefabPanel();
  void RaiseStateChanged();
  // Queues a pointer hint at the panel; false when the queue already holds one of that text (it
  // is dropped and its callbacks never run).
  bool ShowHint(CampaignPanel& panel, const std::string& text, HintCallbacks callbacks);
  // The same at the screen's panel of that kind; a hint at a panel the screen lacks is not shown
  // (false).
  bool ShowHint(Kind kind, const std::string& text, HintCallbacks callbacks = {});
  // The hints of the online members' records of the round; the number queued.
  int32_t QueueRecordHints(int32_t round, const std::function<void()>& done);
  void ApplyPendingChanges() override;
  void RefreshRow(const simulation::Participant& participant);
  void RefreshShareLabel(const simulation::Participant& participant);
  void RefreshParticipantLabels();
  void UnmuteAll() { SetMuted(false, false); }
  void MutePanels(bool screenToo) { SetMuted(true, screenToo); }
  void SetMuted(bool panelsMuted, bool screenMuted);
  static bool IsCampaignOver();
  bool IsBusy() const;
  // A local campaign's round: the round's value to one eligible participant, then the slots
  // (Campaign::BeginLocalRound); the screen's state changes. Run as the round's level is
  // launched, after the round's auction had its chance to sell the value.
  void BeginRound();
  void ShowLeaveDialog();
  // The rounds played so far, in the round report, when the level progress holds a round's
  // record (logged as kLevelInfoEvent with the online campaign's id, empty for a local one).
  void ShowLevelInfo();
  // Developer builds only, in a managed campaign: the round's level counts as played, with the
  // result kSkippedLevelValue and no commands, and the campaign goes on once the service has it.
  static void SkipLevel();
  // Closes a local campaign whose slots all have their results (Campaign::SettleRemainingRounds).
  void SettleRemainingRounds();
  void BuildParticipantRows();
  void AnimateRowChange(const CampaignChange& change);
  // Developer builds only: money and items for trying the screen.
  void GrantDebugMoney(bool player, bool others);
  void GrantDefinitionItems();

  // The hint line's text (empty clears it).
  void ShowHintText(const std::string& text);

  CampaignPanel* Panel(Kind kind) const;
  PrefabPanel* Hub() const;
  CampaignScreenController* Controller() const { return controller_.get(); }
  // The controller of an online campaign game (null otherwise).
  OnlineCampaignController* OnlineController() const { return onlineController_.get(); }
  int32_t CurrentRound() const override { return currentRound; }
  void SetCurrentRound(int32_t round) override { currentRound = round; }

  // The round intro's hints still unanswered.
  int32_t PendingIntroHints() const { return introCounter_ ? *introCounter_ : 0; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  platform::engine::IEnumerator RoundIntro(int32_t round, bool skipHints,
                                           std::shared_ptr<int32_t> counter);
  void ShowRoundSummary(int32_t round);
  void OpenRoundReport();
  void QueueDebtWarning(const simulation::Campaign& campaign);
  // A local campaign's end ceremony, once the campaign has its outcome: as the screen opens
  // after the level that decided it, or when a sale on the screen decides it (the share of the
  // weakest, sold again past the last round). Once per screen.
  void StartCeremonyWhenDecided(bool opening);
  static int32_t LevelProgressShownRound();

  std::unique_ptr<CampaignScreenController> controller_;
  std::unique_ptr<OnlineCampaignController> onlineController_;
  platform::engine::Ref<platform::engine::CanvasScaler> scaler_;
  std::shared_ptr<int32_t> introCounter_;
  // The campaign had no outcome yet when the screen opened; the ceremony has been started.
  bool undecidedAtStart_ = false;
  bool ceremonyStarted_ = false;
  base::Subscription flagOn_;
  base::Subscription flagOff_;
};

}  // namespace frontend
