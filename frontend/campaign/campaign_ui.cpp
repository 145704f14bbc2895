/*
 * Runs the campaign screen from opening to teardown. Awake registers the instance; Start creates
 * the online or the local controller, builds rows and panels and settles which round to enter. A
 * round's entry goes from RefreshPanels through the RoundIntro coroutine, which waits for its
 * hints to be answered, to ShowRoundSummary. Panels open through ShowPanelWithAnimation, which may
 * refuse, and TogglePanel, which keeps currentPanel. ShowHint and TogglePanel call each other,
 * because the end of a hint closes the open panel. RaiseStateChanged informs subscribers and then
 * checks for the end ceremony.
 */
#include "frontend/campaign/campaign_ui.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "base/logging.h"
#include "frontend/app/build_config.h"
#include "frontend/app/campaign_manager.h"
#include "frontend/app/game_session.h"
#include "frontend/app/grandpump_challenge.h"
#include "frontend/app/online_campaign_records.h"
#include "frontend/app/scene_loader.h"
#include "frontend/campaign/auction_tile.h"
#include "frontend/campaign/campaign_end_ceremony.h"
#include "frontend/campaign/campaign_screen_controller.h"
#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/challenge_conditions.h"
#include "frontend/campaign/level_exit_dialog.h"
#include "frontend/campaign/online_campaign_controller.h"
#include "frontend/campaign/online_participant_row.h"
#include "frontend/campaign/panel_view.h"
#include "frontend/campaign/participant_panel.h"
#include "frontend/campaign/participant_row.h"
#include "frontend/campaign/prefab_panel.h"
#include "frontend/campaign/round_report_panel.h"
#include "frontend/campaign/round_summary.h"
#include "frontend/campaign/round_summary_card.h"
#include "frontend/campaign/round_transition_panel.h"
#include "frontend/core/analytics.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/ui/popups/confirm_dialog.h"
#include "frontend/ui/popups/hint_queue.h"
#include "platform/engine/core/application.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/random.h"
#include "platform/engine/core/yield_instructions.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/ui/canvas.h"
#include "simulation/campaign/campaign_conversions.h"

namespace frontend {

using platform::engine::GameObject;
using platform::engine::Object;
using platform::engine::Ref;
using platform::engine::Vector3;

namespace {

// Does not own the screen. Null before Awake and after OnDestroy, so callers have to test it.
CampaignUI* instance = nullptr;

std::shared_ptr<spdlog::logger> Logger() { return base::GetLogger("CampaignUI"); }

// Online, as the screen opens: the round the members have reached, when it is not shown yet.
void EnterRoundReachedOnline(CampaignUI& screen, int32_t roundCount) {
  const auto manager = CampaignManager::Instance();
  if (!manager || CampaignManager::IsQuitting()) return;
  manager->AnnounceMemberEvents();
  const bool lastLevel = manager->IsLastLevel();
  const int32_t reached = lastLevel ? manager->CountPlayedRounds()
                                    : CampaignManager::GetOnlineRound(manager->LevelMembers());
  const auto& progress = GameSession::GetLevelProgress();
  // Missing progress counts as round 0. With round 2 shown and 3 reached, round 3 is entered; on
  // the last level of a five-round campaign a count of 4 is left alone and 5 is entered.
  const int32_t shown = progress ? progress->ShownRound : 0;
  // On the last level only the end of the last round is entered from here.
  if (shown >= reached || (lastLevel && reached != roundCount)) return;
  // As a poll would: the round just over shows its auction review first, when it has one.
  screen.EnterReachedRound(reached, false);
}

}  // namespace

CampaignUI::CampaignUI() = default;
CampaignUI::~CampaignUI() = default;

CampaignUI* CampaignUI::Instance() { return instance; }

std::shared_ptr<simulation::Campaign> CampaignUI::GetCampaign() { return GameSession::Campaign(); }

// Gives null both for a kind that was never registered and for an entry whose reference is empty,
// so callers need one test.
CampaignPanel* CampaignUI::Panel(Kind kind) const {
  const auto found = panels.find(kind);
  return found != panels.end() && found->second ? found->second.get() : nullptr;
}

void CampaignUI::ShowHintText(const std::string& text) {
  if (!hintDisplay) throw std::logic_error("CampaignUI: the screen has no hint line");
  hintDisplay->SetText(text);
}

// A missing hub gives null, but a panel of another class under Kind::Hub throws: that is a wrongly
// built screen, not a screen without a hub.
PrefabPanel* CampaignUI::Hub() const {
  CampaignPanel* panel = Panel(Kind::Hub);
  if (panel == nullptr) return nullptr;
  auto* hub = dynamic_cast<PrefabPanel*>(panel);
  if (hub == nullptr) throw std::bad_cast();
  return hub;
}

void CampaignUI::Awake() {
  instance = this;
  CampaignScreen::Register(this);
  if (const auto canvas = gameObject()->GetComponent<platform::engine::Canvas>()) {
    canvas->worldCamera = platform::engine::Camera::main();
  }
  scaler_ = Object::FindObjectOfType<platform::engine::CanvasScaler>();
  // Captures nothing and reads the campaign's definition when the event comes, so the name logged
  // is the one valid then. Without a definition the name is empty.
  const auto flag = [](const char* value) {
    const auto definition = GameSession::CampaignDefinition();
    Analytics::Instance().LogEvent(
        kFlagEvent, EventParameters{{kFlagValueKey, value},
                                    {kFlagCampaignKey, definition ? definition->Name : ""}});
  };
  // The subscriptions are kept in members so that OnDestroy can end them with Reset.
  flagOn_ = FlagOnEvent.Subscribe([flag](const ScreenEventArgs&) { flag("1"); });
  flagOff_ = FlagOffEvent.Subscribe([flag](const ScreenEventArgs&) { flag("0"); });
  // A campaign challenge keeps its own rules on the panels' entries.
  if (const auto challenge = GrandpumpChallenge::Current().As<GrandpumpCampaignChallenge>()) {
    RegisterChallengeConditions(challenge->Options(), *this);
  }
  if (startupCover) startupCover->SetActive(false);
}

void CampaignUI::Start() {
  const auto campaign = GetCampaign();
  if (!campaign || campaign->Participants.empty()) throw std::logic_error(kMissingCampaign);
  LaunchState& launch = SceneLoader::State();
  const bool managed = SceneLoader::IsCampaignGame();
  if (managed) {
    onlineController_ = std::make_unique<OnlineCampaignController>(campaign, *this);
    // A counter of 1 or more is itself the round to enter. It is set to -1 after use, so the next
    // opening does not enter that round again and goes by the members' progress instead.
    if (launch.LaunchCounter >= 1) {
      RefreshPanels(launch.LaunchCounter, false);
      launch.LaunchCounter = -1;
    } else {
      EnterRoundReachedOnline(*this, campaign->Def().RoundCount());
    }
    if (const auto manager = CampaignManager::Instance()) {
      manager->StartCampaignPolling();
      // A participant without a name stands for an empty seat. Level states are polled as well
      // while there is one, or on the last level; OnDestroy stops both polls.
      const bool emptySeat =
          std::any_of(campaign->Participants.begin(), campaign->Participants.end(),
                      [](const auto& p) { return p->Name.empty(); });
      if (emptySeat || manager->IsLastLevel()) manager->StartLevelStatePolling();
      // A player whose progress has not reached a round yet is pointed at the hub.
      const OnlineLevelMember* record = manager->GetCurrentLevelRecord();
      if (record != nullptr && record->MarkC <= 0) {
        if (CampaignPanel* hub = Panel(Kind::Hub)) ShowHint(*hub, CampaignText(kFirstLevelKey), {});
      }
    }
  } else {
    controller_ = std::make_unique<CampaignScreenController>(campaign, *this);
    // Comes before IsDecided is read below, so a campaign that this settling decides counts as
    // decided on opening.
    SettleRemainingRounds();
  }
  // Copied here because launch.CampaignLevelEnded is cleared near the end of Start; the calls in
  // between still find the mark as the launch left it.
  roundNews = launch.CampaignLevelEnded;
  if (roundNews && RoundNewsShown.HasSubscribers()) RoundNewsShown.Raise(0);
  RecordFinishedRound();
  // The report needs a level just ended, a round after the first, no level in progress and
  // something to show it with. When it opens, the hint queue is not resumed here, so hints do not
  // start over it.
  if (roundNews && campaign->Round > 1 && !campaign->LevelInProgress &&
      (roundReport || roundReportPrefab)) {
    OpenRoundReport();
  } else if (hintQueue) {
    hintQueue->Resume();
  }
  // Remembered for later calls of StartCeremonyWhenDecided: a decision that falls while the screen
  // is open starts the ceremony, one that was there on opening goes by the round's news instead.
  undecidedAtStart_ = !campaign->IsDecided();
  StartCeremonyWhenDecided(true);
  // (In an online campaign the rows are dressed from the manager's members as they are built.)
  BuildParticipantRows();
  BuildParticipantPanels(*this, cardParent);
  // Set only after the report and the ceremony have been considered, so the first round opens
  // neither. From here on it makes ShowPanelWithAnimation let the hints go first.
  if (campaign->Round == 1) roundNews = true;
  const simulation::Participant& player = campaign->Player();
  // The round is one past the last here: in a campaign of five rounds this is round 6, with the
  // player still in but not above the winning share.
  if (!managed && player.Share <= kWinningShare &&
      campaign->Round == campaign->Def().RoundCount() + 1 && !player.IsOut &&
      !campaign->LevelInProgress) {
    if (CampaignPanel* hub = Panel(Kind::Hub)) ShowHint(*hub, CampaignText(kCampaignEndKey), {});
  }
  QueueDebtWarning(*campaign);
  if (ScreenReady.HasSubscribers()) ScreenReady.Raise(ScreenEventArgs{this});
  RaiseStateChanged();
  launch.CampaignLevelEnded = false;
  // The screen opens on the round it is in: the intro of a new round, else the hub.
  if (!managed && (LevelProgressShownRound() < campaign->Round || currentRound < 0)) {
    // Local campaigns only, as the online round was dealt with above. A negative currentRound
    // means that this screen has not entered a round yet, so a round shown in an earlier visit is
    // entered again.
    RefreshPanels(campaign->Round, false);
  }
}

// Start calls this once with opening set; each RaiseStateChanged calls it without. The two cases
// have different conditions, and online campaigns never get past the first test.
void CampaignUI::StartCeremonyWhenDecided(bool opening) {
  const auto campaign = GetCampaign();
  if (ceremonyStarted_ || !campaign || SceneLoader::IsCampaignGame() || !campaign->IsDecided()) {
    return;
  }
  // Opening, over the report when there is one; not under the report's condition: a campaign
  // keeps its level-in-progress mark from its first level on, so that never holds after the last
  // level. Past the last round with nobody above half the campaign goes on: its ceremony waits
  // for the sale that decides it.
  if (opening ? !(roundNews && campaign->Round > 1) : !undecidedAtStart_) return;
  // Set before the ceremony starts, so a state change raised while it is starting cannot start a
  // second one.
  ceremonyStarted_ = true;
  StartEndCeremony(nullptr);
}

// The report object is created once and afterwards only activated again; ShowReport fills it at
// each opening.
void CampaignUI::OpenRoundReport() {
  if (roundReport) {
    roundReport->SetActive(true);
  } else if (roundReportPrefab) {
    roundReport = Object::Instantiate(roundReportPrefab->As<GameObject>(), reportParent);
  }
  if (const auto report = roundReport ? roundReport->GetComponent<RoundReportPanel>() : nullptr) {
    report->ShowReport(RunningReportSource());
  }
}

// Opens the same report on request, but only when the last level left sections to show. The event
// carries the online campaign's id, or an empty text for a local campaign.
void CampaignUI::ShowLevelInfo() {
  const auto& progress = GameSession::GetLevelProgress();
  if (!progress || progress->LevelSections.empty() || (!roundReport && !roundReportPrefab)) return;
  std::string campaignId;
  if (SceneLoader::IsCampaignGame() && !CampaignManager::IsQuitting()) {
    const auto manager = CampaignManager::Instance();
    if (manager && manager->CampaignState()) {
      campaignId = std::to_string(manager->CampaignState()->Id);
    }
  }
  Analytics::Instance().LogEvent(kLevelInfoEvent,
                                 EventParameters{{kLevelInfoEventKey, campaignId}});
  OpenRoundReport();
}

// Without progress the answer is 0, which is below every round, so callers treat the round as not
// shown yet.
int32_t CampaignUI::LevelProgressShownRound() {
  const auto& progress = GameSession::GetLevelProgress();
  return progress ? progress->ShownRound : 0;
}

void CampaignUI::QueueDebtWarning(const simulation::Campaign& campaign) {
  const int32_t money = campaign.Player().Money();
  if (money >= kDebtWarningMoney || campaign.HasPlayerLost()) return;
  CampaignPanel* bank = Panel(Kind::Bank);
  // The hint points at the bank, or at the hub on a screen that has no bank panel.
  if (bank == nullptr) bank = Panel(Kind::Hub);
  if (bank == nullptr) return;
  const bool managed = SceneLoader::IsCampaignGame();
  // The sign is turned for display: a balance of -500 is told as a debt of 500.
  const std::string amount = PlatformHelpers::FormatMoney(false, -static_cast<float>(money));
  HintCallbacks callbacks;
  callbacks.ShowSecondButton = true;
  // Leaving an online campaign asks first through the leave dialog; a local one goes straight back
  // to the menu.
  if (managed) {
    callbacks.ButtonAction = [this] { ShowLeaveDialog(); };
  } else {
    callbacks.ButtonAction = [] { SceneLoader::ReturnToMenu(SceneLoader::kMenuPageNone); };
  }
  ShowHint(*bank, CampaignText(managed ? kDebtManagedKey : kDebtLocalKey, {kDebtValueName, amount}),
           std::move(callbacks));
}

// The mouse position is divided by the canvas scale to get canvas units. With a scale of 0.5 the
// factor is 2, and a mouse at (400, 300) becomes (800, 600) before PointerOffset is taken off. A
// scale of zero keeps the factor at 1, which avoids a division by zero.
void CampaignUI::Update() {
  if (!pointerGraphic) return;
  float scale = 1.0f;
  if (scaler_) {
    const float x = scaler_->transform()->localScale().x;
    if (x != 0.0f) scale = 1.0f / x;
  }
  const Vector3 mouse = platform::engine::Input::mousePosition();
  pointerGraphic->SetAnchoredPosition3D(mouse * scale - PointerOffset);
}

void CampaignUI::OnDestroy() {
  // The controllers were given a reference to this screen, so they go first, while the screen is
  // still whole.
  controller_.reset();
  onlineController_.reset();
  flagOn_.Reset();
  flagOff_.Reset();
  if (SceneLoader::IsCampaignGame() && !CampaignManager::IsQuitting()) {
    if (const auto manager = CampaignManager::Instance()) {
      manager->StopCampaignPolling();
      manager->StopLevelStatePolling();
    }
  }
  CampaignScreen::Clear(this);
  // Cleared only while it still points here: a newer screen may have registered itself before this
  // one is destroyed.
  if (instance == this) instance = nullptr;
}

// Saves on going into the background; coming back does nothing.
void CampaignUI::OnApplicationPause(bool paused) {
  if (paused && GetCampaign()) GameSession::SaveCampaignProgress(false);
}

void CampaignUI::OnApplicationQuit() {
  if (GetCampaign()) GameSession::SaveCampaignProgress(true);
}

// Clears away what stands in the round's way (the old summary, the hub's open level instance, the
// open panel's frame) before the intro starts. currentPanel itself is left as it is, and
// RoundIntro still reads it.
void CampaignUI::RefreshPanels(int32_t round, bool skipHints) {
  if (roundSummary) {
    roundSummary->ContinueCampaign();
    roundSummary = nullptr;
  }
  if (PrefabPanel* hub = Hub(); hub != nullptr && modalOpen && hub->levelInstance) {
    Object::Destroy(Ref<Object>(hub->levelInstance));
    hub->levelInstance = nullptr;
    modalOpen = false;
  }
  if (currentPanel != Kind::None) {
    if (CampaignPanel* open = Panel(currentPanel)) open->HideFrame();
  }
  // Each entry gets its own counter. Hints of an earlier entry hold a weak reference to theirs, so
  // answering them cannot release the new intro too early.
  introCounter_ = std::make_shared<int32_t>(0);
  StartCoroutine(RoundIntro(round, skipHints, introCounter_));
}

void CampaignUI::EnterReachedRound(int32_t round, bool skipHints) {
  // The review goes with the round's first entry: a round shown already is entered again alone.
  auto* tile = dynamic_cast<AuctionTile*>(Panel(Kind::Auction));
  // The order matters: OpenStageBidReview has an effect, so it is called only for a round not
  // shown yet and only when there is an auction tile. If it returns true, the round is not entered
  // from here.
  if (LevelProgressShownRound() >= round || tile == nullptr ||
      !tile->OpenStageBidReview(round, skipHints)) {
    RefreshPanels(round, skipHints);
  }
}

// The counter holds the number of accepted hints not yet hidden. The coroutine queues them, waits
// for the count to fall to zero and only then sets currentRound and shows the summary. With
// skipHints, or when no hint was accepted, the count is zero from the start.
platform::engine::IEnumerator CampaignUI::RoundIntro(int32_t round, bool skipHints,
                                                     std::shared_ptr<int32_t> counter) {
  // The campaign's welcome is for its first showing: a campaign continued from the menu in its
  // first round has had it.
  const bool firstShowing = LevelProgressShownRound() < round;
  // Must follow the line that reads firstShowing; written earlier, it would make every showing
  // look like a repeat and drop the welcome.
  if (auto& progress = GameSession::GetLevelProgress()) progress->ShownRound = round;
  if (!skipHints) {
    CampaignPanel* hub = Panel(Kind::Hub);
    if (round == 1 && firstShowing && currentPanel != Kind::Hub && currentRound == -1 &&
        hub != nullptr) {
      co_yield nullptr;
      // A weak reference, so a hint hidden after the intro has ended finds no counter and does
      // nothing.
      const std::weak_ptr<int32_t> weak = counter;
      HintCallbacks callbacks;
      callbacks.OnHidden = [weak] {
        if (const auto c = weak.lock()) --*c;
      };
      // Only the hints the queue accepted are waited for.
      for (const char* key : {kFirstRoundHintKeyA, kFirstRoundHintKeyB}) {
        // If the queue takes the first hint and refuses the second, the count is 1 and one answer
        // is enough. Counting a refused hint would leave the intro waiting for a callback that
        // never comes.
        if (ShowHint(*hub, CampaignText(key), callbacks)) ++*counter;
      }
    }
    const std::weak_ptr<int32_t> weak = counter;
    *counter += QueueRecordHints(round, [weak] {
      if (const auto c = weak.lock()) --*c;
    });
  }
  // The condition keeps its own share of the counter, so the weak references in the callbacks stay
  // valid for as long as the intro waits.
  const platform::engine::WaitUntil answered([counter] { return *counter <= 0; });
  co_await answered;
  Logger()->info("the campaign screen enters round {}", round);
  currentRound = round;
  ShowRoundSummary(round);
}

// Reuses a summary that is still held. RefreshPanels drops its reference, so a round entered that
// way gets a new one from the prefab; without a prefab nothing is shown.
void CampaignUI::ShowRoundSummary(int32_t round) {
  if (!roundSummary) {
    if (!roundSummaryPrefab) return;
    roundSummary = Object::Instantiate(roundSummaryPrefab->As<RoundSummary>(), transform());
    if (!roundSummary) return;
  } else {
    roundSummary->gameObject()->SetActive(true);
  }
  roundSummary->ShowRound(round);
}

// Returns how many hints the queue accepted. Each of those calls done when it is hidden, so the
// caller can add the result to a counter that done lowers.
int32_t CampaignUI::QueueRecordHints(int32_t round, const std::function<void()>& done) {
  // Only an online campaign's members have records of a round.
  if (!SceneLoader::IsCampaignGame() || CampaignManager::IsQuitting()) return 0;
  const auto manager = CampaignManager::Instance();
  CampaignPanel* hub = Panel(Kind::Hub);
  if (!manager || !manager->CampaignState() || hub == nullptr) return 0;
  int32_t count = 0;
  for (const OnlineCampaignMember& member : manager->CampaignState()->Members) {
    // Only members who are not seated and whose Rounds contain this round are announced; the
    // player's own record has a wording without a name.
    if (member.Seated) continue;
    if (std::find(member.Rounds.begin(), member.Rounds.end(), round) == member.Rounds.end())
      continue;
    const std::string text =
        member.UserId == CampaignManager::PlayerUserId()
            ? CampaignText(kOwnRecordKey)
            : CampaignText(
                  kOtherRecordKey,
                  {kRecordNameValue, RoundSummaryCard::EscapeMarkup(manager->GetNameOf(member))});
    HintCallbacks callbacks;
    callbacks.OnHidden = done;
    if (ShowHint(*hub, text, std::move(callbacks))) ++count;
  }
  return count;
}

// The row is found by the participant's address, but Fill also needs the position in the campaign,
// so the list is searched for the same address.
void CampaignUI::FillRow(const simulation::Participant& participant,
                         const OnlineCampaignMember& member) {
  const auto row = rows.find(&participant);
  const auto campaign = GetCampaign();
  if (row == rows.end() || !row->second || !campaign) return;
  std::size_t index = 0;
  while (index < campaign->Participants.size() &&
         campaign->Participants[index].get() != &participant) {
    ++index;
  }
  OnlineParticipantRow::Of(*row->second).Fill(*campaign, participant, index, member);
}

void CampaignUI::RefreshRowList(const simulation::Participant& participant) {
  RefreshRow(participant);
}

// The number is cast to a kind without a range check; one that matches no panel ends in a lookup
// that finds nothing, and the result is false.
bool CampaignUI::ShowHint(int32_t panelId, const std::string& text, std::function<void()> action) {
  HintCallbacks callbacks;
  callbacks.ButtonAction = std::move(action);
  return ShowHint(static_cast<Kind>(panelId), text, std::move(callbacks));
}

bool CampaignUI::ShowHint(Kind kind, const std::string& text, HintCallbacks callbacks) {
  CampaignPanel* panel = Panel(kind);
  if (panel == nullptr) return false;
  return ShowHint(*panel, text, std::move(callbacks));
}

void CampaignUI::ShowRound(int32_t round, bool waitForRecords, bool skipWait, bool hideSummary) {
  currentRound = round;
  if (auto& progress = GameSession::GetLevelProgress()) progress->ShownRound = round;
  // An online game passes through the transition panel; its continue button goes on.
  if (roundTransition && SceneLoader::IsCampaignGame()) {
    // The transition is given the round that is over: on entering round 3 it gets 2.
    StartCoroutine(roundTransition->ShowRound(round - 1, waitForRecords, skipWait, hideSummary));
    return;
  }
  const auto campaign = GetCampaign();
  // A local campaign enters its last round directly, while an earlier round opens the hub's panel
  // first.
  if (campaign && round == campaign->Def().RoundCount()) {
    RefreshPanels(currentRound, false);
  } else {
    OpenPrefabPanel().ThenOrReport();
  }
}

void CampaignUI::FlagOn() { FlagOnEvent.Raise(ScreenEventArgs{this}); }
void CampaignUI::FlagOff() { FlagOffEvent.Raise(ScreenEventArgs{this}); }

void CampaignUI::ShowResult() {
  if (PrefabPanel* hub = Hub()) hub->ShowResult();
}

Promise<> CampaignUI::OpenPrefabPanel() {
  // Set before Show, which answers with a promise, so the screen counts as modal while the panel
  // is still on its way.
  modalOpen = true;
  PrefabPanel* hub = Hub();
  if (hub == nullptr) return Promise<>::Resolved();
  return hub->Show();
}

// Subscribers hear of the change first, and only then may the ceremony start.
void CampaignUI::RaiseStateChanged() {
  if (StateChanged.HasSubscribers()) StateChanged.Raise(ScreenEventArgs{this});
  StartCeremonyWhenDecided(false);
}

bool CampaignUI::ShowPanelWithAnimation(Kind kind, bool animate) {
  // A pinned side view holds the screen as it is, the open panel too.
  if (sideView && sideView->IsPinned()) return false;
  if (sideView) sideView->Close();
  // Closing the open panel makes way for the hints and waits for none: a hint queued while it
  // was open waits behind its pointer, and would otherwise hold the panel open for good.
  const bool closing = kind == Kind::None && currentPanel != Kind::None;
  // Applies only to animated openings while there is round news; a call without animation does not
  // wait for hints.
  if (!closing && animate && roundNews && hintQueue &&
      (hintQueue->HasItems() || hintQueue->IsShown())) {
    // The round's hints go first, but the last one on screen does not hold the player back: a
    // click on a tile answers it and opens the tile (the first click used to show nothing).
    if (hintQueue->HasItems() || !hintQueue->IsShown()) return false;
    hintQueue->Dismiss();
    // Dismissing may bring up something new, so the queue is asked again before the panel is
    // allowed to open.
    if (hintQueue->HasItems() || hintQueue->IsShown()) return false;
  }
  if (!panelsEnabled) return false;
  // Every guard has to agree and the first refusal ends the attempt; an empty one is skipped. The
  // side view has been closed by then, even when a guard refuses.
  for (const auto& guard : openGuards) {
    if (guard && !guard()) return false;
  }
  return TogglePanel(kind, animate);
}

// Returns true when a panel was shown or the screen was left without one. Despite the name, asking
// for the panel that is already open does not close it: that returns false, and closing takes
// Kind::None.
bool CampaignUI::TogglePanel(Kind kind, bool animate) {
  LaunchState& launch = SceneLoader::State();
  if (launch.LevelEnded) launch.LevelEnded = false;
  // The open panel can refuse to be left through its availability, and then nothing changes.
  if (currentPanel != kind && currentPanel != Kind::None) {
    CampaignPanel* open = Panel(currentPanel);
    if (open != nullptr && open->availability && !open->availability()) return false;
  }
  // The open panel's own hint ends with it (its finger goes back) and a text hint on screen is
  // answered by the press; every hint queued behind them shows next. A text hint's hiding closes
  // the panel from inside its dismissal, so a hint not on screen is left as it is. A locked
  // panel pressed now still says why it is closed (the ended hint is no hint running).
  bool endedOpenHint = false;
  if (hintQueue && hintQueue->HasTarget() && currentPanel != Kind::None && currentPanel != kind) {
    CampaignPanel* open = Panel(currentPanel);
    // Cleared before Dismiss, because the dismissed hint's OnHidden calls this method again with
    // Kind::None. That inner call then finds no open panel and has nothing left to hide.
    currentPanel = Kind::None;
    if (open != nullptr) {
      open->HideFrame();
      const auto own = [open](const HintItem& item) { return open->IsOpenHint(item); };
      if (hintQueue->Current && (own(*hintQueue->Current) || hintQueue->IsShown())) {
        hintQueue->Dismiss();
      }
      // Still waiting behind another pointer, it would open the panel just closed.
      if (hintQueue->HasItem(own)) hintQueue->OnItemDone(own);
    }
    endedOpenHint = true;
  }
  if (kind == Kind::None) {
    if (currentPanel != Kind::None) {
      if (CampaignPanel* open = Panel(currentPanel)) open->HideFrame();
    }
    currentPanel = Kind::None;
    return true;
  }
  CampaignPanel* panel = Panel(kind);
  if (panel == nullptr || kind == currentPanel) return false;
  // Set before the lock is looked at, so a locked panel counts as current while its title hint is
  // up; the hint's end sets it back to None. The call still returns false, as no panel was opened.
  currentPanel = kind;
  if (panel->lockMarker && panel->lockMarker->activeInHierarchy()) {
    const HintItem* running =
        hintQueue && hintQueue->HasTarget() && !endedOpenHint ? hintQueue->Current.get() : nullptr;
    const std::string panelKey = panel->hintRecord ? panel->hintRecord->Id : std::string();
    // A running hint that belongs to another panel is not disturbed by the press. A panel without
    // a hint record compares with an empty key.
    if (running != nullptr && running->Key != panelKey) return false;
    ShowHint(*panel, panel->GetTitle(), {});
    return false;
  }
  if (sideView) sideView->Close();
  panel->Show(animate);
  return true;
}

// Turns the caller's callbacks into a queue item for the panel and adds the screen's own steps
// around them: showing closes the side view, hiding closes the open panel. When it returns false
// none of the callbacks will run, so callers must not wait for them.
bool CampaignUI::ShowHint(CampaignPanel& panel, const std::string& text, HintCallbacks callbacks) {
  if (!hintQueue) return false;
  const std::shared_ptr<HintItem> item = panel.MakeHintItem();
  item->Message = text;
  item->OnShown = [this, onShown = std::move(callbacks.OnShown)] {
    if (sideView) sideView->Close();
    if (onShown) onShown();
  };
  // The item's own handler from MakeHintItem is moved into the new one and runs before the
  // caller's. It is called without a test, so MakeHintItem has to set it.
  item->OnPointerReturned = [highlightOff = std::move(item->OnPointerReturned),
                             onCompleted = std::move(callbacks.OnCompleted)] {
    highlightOff();
    if (onCompleted) onCompleted();
  };
  item->OnHidden = [this, onHidden = std::move(callbacks.OnHidden)] {
    // Closing comes before the caller's OnHidden; a panel opened by that callback would otherwise
    // be closed again at once.
    TogglePanel(Kind::None, true);
    if (onHidden) onHidden();
  };
  item->ShowFirstButton = true;
  item->ShowSecondButton = callbacks.ShowSecondButton;
  item->OnFirstButton = std::move(callbacks.ButtonAction);
  item->OnSecondButton = std::move(callbacks.SecondButtonAction);
  item->Deferred = callbacks.WaitForOthers;
  // The queue drops a hint whose text it holds already; only an accepted one calls back. The
  // last hint stays the queue's Current after it ended: only a running one counts.
  const bool running = hintQueue->IsShown() || hintQueue->HasTarget();
  // Only the text is compared, so the same words meant for another panel count as held too.
  const bool held = hintQueue->HasItem([&text](const HintItem& queued) {
    return queued.Message && *queued.Message == text;
  }) || (running && hintQueue->Current && hintQueue->Current->Message == text);
  if (held) return false;
  hintQueue->Enqueue(item);
  return true;
}

// Rows without a pending change are refreshed at once. The others are left alone, so that the
// animation can start from the old figure.
void CampaignUI::ApplyPendingChanges() {
  const auto campaign = GetCampaign();
  if (!campaign) return;
  std::vector<CampaignChange>& pending = GameSession::CampaignChanges();
  for (const auto& participant : campaign->Participants) {
    const bool changed = std::any_of(pending.begin(), pending.end(), [&](const CampaignChange& c) {
      return c.Participant == participant.get();
    });
    if (!changed) RefreshRow(*participant);
  }
  for (const CampaignChange& change : pending) {
    if (change.Round == campaign->Round) AnimateRowChange(change);
  }
  // The reference is to the session's own list, so clearing it keeps the same changes from being
  // shown a second time.
  pending.clear();
}

void CampaignUI::RefreshRow(const simulation::Participant& participant) {
  // A plain refresh would put the final figure on a row whose change is still being animated.
  if (animatingNames.contains(participant.Name)) return;
  const auto row = rows.find(&participant);
  const auto campaign = GetCampaign();
  if (row != rows.end() && row->second && campaign) CampaignList::Refresh(*row->second, *campaign);
}

void CampaignUI::AnimateRowChange(const CampaignChange& change) {
  const auto row = rows.find(change.Participant);
  if (row == rows.end() || !row->second) return;
  animatingNames.insert(change.Participant->Name);
  // A busy row has an animation running already, so no second coroutine is started on it.
  if (!row->second->busy) {
    StartCoroutine(CampaignStandingsView::CreateRowData(row->second, change.Money));
  }
}

// Does not look at animatingNames, so unlike RefreshRow it also updates rows that are being
// animated.
void CampaignUI::RefreshShareLabel(const simulation::Participant& participant) {
  const auto campaign = GetCampaign();
  if (!campaign) return;
  if (const auto row = rows.find(&participant); row != rows.end() && row->second) {
    CampaignStandingsView::Refresh(*row->second, *campaign);
  }
}

void CampaignUI::RefreshParticipantLabels() {
  const auto campaign = GetCampaign();
  if (!campaign) return;
  for (const auto& participant : campaign->Participants) RefreshShareLabel(*participant);
}

// The first flag reaches the sounds of active lock markers and of the rows, the second the
// screen's own source. Panels whose marker is not active are passed over.
void CampaignUI::SetMuted(bool panelsMuted, bool screenMuted) {
  for (const auto& [kind, panel] : panels) {
    if (!panel || !panel->lockMarker || !panel->lockMarker->activeInHierarchy()) continue;
    for (const auto& source :
         panel->lockMarker->GetComponentsInChildren<platform::engine::AudioSource>()) {
      source->mute = panelsMuted;
    }
  }
  for (const auto& [participant, row] : rows) {
    if (row && row->audioSource) row->audioSource->mute = panelsMuted;
  }
  if (audioSource) audioSource->mute = screenMuted;
}

// No campaign, or one without participants, counts as over. Online, the player's own exit round
// ends it too, while a local campaign asks the campaign itself.
bool CampaignUI::IsCampaignOver() {
  const auto campaign = GetCampaign();
  if (!campaign || campaign->Participants.empty()) return true;
  const simulation::Participant& player = campaign->Player();
  if (SceneLoader::IsCampaignGame()) {
    if (campaign->IsPastLastRound() || player.IsOut || campaign->IsDebtLimitReached()) return true;
    if (CampaignManager::IsQuitting()) return false;
    const auto manager = CampaignManager::Instance();
    const OnlineCampaignMember* own = manager ? manager->GetCurrentCampaignRecord() : nullptr;
    // Without the player's member the manager has not loaded the campaign: nothing is over yet.
    return own != nullptr && own->ExitRound.has_value();
  }
  return player.IsOut || campaign->IsDebtLimitReached() || campaign->IsOver();
}

// True with a side view pinned or open, a panel open, or hints waiting or pointing at a target.
// modalOpen is not part of it, so callers who care about a modal panel test that separately.
bool CampaignUI::IsBusy() const {
  return (sideView && (sideView->IsPinned() || sideView->IsOpen())) || currentPanel != Kind::None ||
         (hintQueue && (hintQueue->HasItems() || hintQueue->HasTarget()));
}

void CampaignUI::SettleRemainingRounds() {
  if (const auto campaign = GetCampaign()) campaign->SettleRemainingRounds();
}

// For local campaigns only: online, the round follows from the members' progress and is not begun
// by the screen.
void CampaignUI::BeginRound() {
  const auto campaign = GetCampaign();
  if (!campaign || SceneLoader::IsCampaignGame()) return;
  campaign->BeginLocalRound();
  RaiseStateChanged();
}

void CampaignUI::ShowLeaveDialog() {
  if (!leaveDialog) return;
  // Runs on confirmation only. The slot is posted before the return to the menu starts.
  leaveDialog->SetConfirmAction([] {
    LevelExitDialog::PostSlot();
    SceneLoader::ReturnToMenu(SceneLoader::kMenuPageOnline);
  });
  // The question tells what leaving gives up; Leave stands on the button that leaves.
  leaveDialog->SetTitle(CampaignText(kLeaveTitleKey));
  leaveDialog->SetConfirmText(CampaignText(kLeaveConfirmKey));
  leaveDialog->SetMessage(CampaignText(kLeaveMessageKey));
  leaveDialog->gameObject()->SetActive(true);
}

// Does something only in an online campaign on a developer build. The campaign goes on once the
// result is accepted; a refusal is logged and the player stays on the screen. The two handlers
// capture nothing, so they do not depend on the screen still being there when the answer comes.
void CampaignUI::SkipLevel() {
  if (!SceneLoader::IsCampaignGame() || !BuildConfig::IsDeveloperBuild()) return;
  if (CampaignManager::IsQuitting()) return;
  const auto manager = CampaignManager::Instance();
  if (!manager) return;
  const auto goOn = [](const HttpResponse&) {
    try {
      SceneLoader::ContinueCampaign();
    } catch (const std::exception& e) {
      Logger()->warn("the campaign cannot go on after the skipped level: {}", e.what());
    }
  };
  const auto refused = [](const std::exception_ptr& error) {
    Logger()->warn("the skipped level's result was not taken: {}", FailureText(error));
  };
  manager->CreateLevelResult(kSkippedLevelValue, {}, 0, std::string()).ThenOrReport(goOn, refused);
}

// Builds the rows once; a second call logs an error and changes nothing. Participant 0 is the
// player and gets the player's prefab.
void CampaignUI::BuildParticipantRows() {
  if (!rows.empty()) {
    platform::engine::Debug::LogError("CampaignUI: the participant rows are built already");
    return;
  }
  const auto campaign = GetCampaign();
  if (!campaign) return;
  for (std::size_t i = 0; i < campaign->Participants.size(); ++i) {
    const Ref<platform::engine::Prefab>& prefab = i == 0 ? playerRowPrefab : otherRowPrefab;
    if (!prefab) continue;
    const Ref<ParticipantRow> row = Object::Instantiate(prefab->As<ParticipantRow>(), rowParent);
    if (!row) throw std::bad_cast();
    row->screen = this;
    row->Setup(*campaign, *campaign->Participants[i], i == 0);
    row->Subscribe();
    // Keyed by the participant's address, so lookups work only with the objects of this campaign
    // and not with copies.
    rows[campaign->Participants[i].get()] = row;
  }
  if (SceneLoader::IsCampaignGame() && !CampaignManager::IsQuitting()) {
    const auto manager = CampaignManager::Instance();
    if (manager && manager->CampaignState()) {
      const auto& members = manager->CampaignState()->Members;
      // Members are matched to participants by position, and the shorter of the two lists sets the
      // end.
      for (std::size_t i = 0; i < campaign->Participants.size() && i < members.size(); ++i) {
        FillRow(*campaign->Participants[i], members[i]);
      }
    }
  }
  if (RowsBuilt.HasSubscribers()) {
    RowsBuilt.Raise(0);
    RowsBuilt.Raise(0);
  }
}

void CampaignUI::GrantDebugMoney(bool player, bool others) {
  const auto campaign = GetCampaign();
  if (!campaign || !BuildConfig::IsDeveloperBuild()) return;
  for (std::size_t i = 0; i < campaign->Participants.size(); ++i) {
    if ((i == 0 && !player) || (i != 0 && !others)) continue;
    auto& p = *campaign->Participants[i];
    // The sum is formed in 64 bits and then limited, so a balance near the largest 32-bit value
    // stops there instead of wrapping to a negative one.
    p.SetMoney(simulation::campaign_conversions::SaturateToInt(static_cast<int64_t>(p.Money()) +
                                                               kDebugMoney));
  }
}

// Adds the ids without looking at what the player owns already, so a second call adds each of them
// again. No money is taken.
void CampaignUI::GrantDefinitionItems() {
  const auto campaign = GetCampaign();
  if (!campaign || !BuildConfig::IsDeveloperBuild()) return;
  for (const auto& item : campaign->Def().ShopItems)
    campaign->Player().OwnedItems.push_back(item.Id);
}

}  // namespace frontend
