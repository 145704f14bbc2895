#include "frontend/campaign/campaign_ui.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "base/logging.h"
#include "frontend/app/build_config.h"
#include "frontend/app/game_session.h"
#include "frontend/app/scene_loader.h"
#include "frontend/campaign/campaign_screen_controller.h"
#include "frontend/campaign/participant_row.h"
#include "frontend/campaign/prefab_panel.h"
#include "frontend/campaign/round_summary.h"
#include "frontend/core/analytics.h"
#include "frontend/core/localization.h"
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
#include "simulation/core/lcg_random.h"

namespace frontend {

using platform::engine::GameObject;
using platform::engine::Object;
using platform::engine::Ref;
using platform::engine::Vector3;

namespace {

CampaignUI* instance = nullptr;

std::string Text(const std::string& key, std::vector<std::string> pairs = {}) {
  if (!Localization::IsLoaded()) return key;
  return pairs.empty() ? Localization::Get(key) : Localization::GetWithParams(key, pairs);
}

Vector3 AnchoredOf(const Ref<platform::engine::RectTransform>& rt) {
  return rt ? rt->anchoredPosition3D() : Vector3();
}

std::shared_ptr<spdlog::logger> Logger() { return base::GetLogger("CampaignUI"); }

}  // namespace

CampaignUI::CampaignUI() = default;
CampaignUI::~CampaignUI() = default;

CampaignUI* CampaignUI::Instance() { return instance; }

std::shared_ptr<simulation::Campaign> CampaignUI::GetCampaign() { return GameSession::Campaign(); }

CampaignPanel* CampaignUI::Panel(Kind kind) const {
  const auto found = panels.find(kind);
  return found != panels.end() && found->second ? found->second.get() : nullptr;
}

PrefabPanel* CampaignUI::Hub() const {
  CampaignPanel* panel = Panel(Kind::Hub);
  if (panel == nullptr) return nullptr;
  auto* hub = dynamic_cast<PrefabPanel*>(panel);
  if (hub == nullptr) throw std::bad_cast();
  return hub;
}

void CampaignUI::Awake() {
  instance = this;
  if (const auto canvas = gameObject()->GetComponent<platform::engine::Canvas>()) {
    canvas->worldCamera = platform::engine::Camera::main();
  }
  scaler_ = Object::FindObjectOfType<platform::engine::CanvasScaler>();
  const auto flag = [](const char* value) {
    const auto definition = GameSession::CampaignDefinition();
    Analytics::Instance().LogEvent(
        kFlagEvent, EventParameters{{kFlagValueKey, value},
                                    {kFlagCampaignKey, definition ? definition->Name : ""}});
  };
  flagOn_ = FlagOnEvent.Subscribe([flag](const ScreenEventArgs&) { flag("1"); });
  flagOff_ = FlagOffEvent.Subscribe([flag](const ScreenEventArgs&) { flag("0"); });
  if (startupCover) startupCover->SetActive(false);
}

void CampaignUI::Start() {
  const auto campaign = GetCampaign();
  if (!campaign || campaign->Participants.empty()) throw std::logic_error(kMissingCampaign);
  LaunchState& launch = SceneLoader::State();
  const bool managed = SceneLoader::IsCampaignGame();
  if (managed) {
    if (launch.LaunchCounter >= 1) {
      RefreshPanels(launch.LaunchCounter, false);
      launch.LaunchCounter = -1;
    }
  } else {
    controller_ = std::make_unique<CampaignScreenController>(campaign, *this);
    SettleRemainingRounds();
  }
  roundNews = launch.CampaignLevelEnded;
  if (roundNews && RoundNewsShown.HasSubscribers()) RoundNewsShown.Raise(0);
  if (roundNews && !managed && campaign->Round > 1 && !campaign->LevelInProgress &&
      (roundReport || roundReportPrefab)) {
    if (roundReport) {
      roundReport->SetActive(true);
    } else {
      roundReport = Object::Instantiate(roundReportPrefab->As<GameObject>(), reportParent);
    }
  } else if (hintQueue) {
    hintQueue->Resume();
  }
  if (!managed) BuildParticipantRows();
  if (campaign->Round == 1) roundNews = true;
  const simulation::Participant& player = campaign->Player();
  if (!managed && player.Share <= kWinningShare &&
      campaign->Round == campaign->Def().RoundCount() + 1 && !player.IsOut &&
      !campaign->LevelInProgress) {
    if (CampaignPanel* hub = Panel(Kind::Hub)) ShowHint(*hub, Text(kCampaignEndKey), {});
  }
  QueueDebtWarning(*campaign);
  if (ScreenReady.HasSubscribers()) ScreenReady.Raise(ScreenEventArgs{this});
  RaiseStateChanged();
  launch.CampaignLevelEnded = false;
  // The screen opens on the round it is in: the intro of a new round, else the hub.
  if (!managed && (LevelProgressShownRound() < campaign->Round || currentRound < 0)) {
    RefreshPanels(campaign->Round, false);
  }
}

int32_t CampaignUI::LevelProgressShownRound() {
  const auto& progress = GameSession::GetLevelProgress();
  return progress ? progress->ShownRound : 0;
}

void CampaignUI::QueueDebtWarning(const simulation::Campaign& campaign) {
  const int32_t money = campaign.Player().Money();
  if (money >= kDebtWarningMoney || campaign.HasPlayerLost()) return;
  CampaignPanel* bank = Panel(Kind::Bank);
  if (bank == nullptr) bank = Panel(Kind::Hub);
  if (bank == nullptr) return;
  const bool managed = SceneLoader::IsCampaignGame();
  const std::string amount = PlatformHelpers::FormatMoney(false, -static_cast<float>(money));
  HintCallbacks callbacks;
  callbacks.ShowSecondButton = true;
  if (managed) {
    callbacks.ButtonAction = [this] { ShowLeaveDialog(); };
  } else {
    callbacks.ButtonAction = [] { SceneLoader::ReturnToMenu(SceneLoader::kMenuPageNone); };
  }
  ShowHint(*bank, Text(managed ? kDebtManagedKey : kDebtLocalKey, {kDebtValueName, amount}),
           std::move(callbacks));
}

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
  controller_.reset();
  flagOn_.Reset();
  flagOff_.Reset();
  if (instance == this) instance = nullptr;
}

void CampaignUI::OnApplicationPause(bool paused) {
  if (paused && GetCampaign()) GameSession::SaveCampaignProgress(false);
}

void CampaignUI::OnApplicationQuit() {
  if (GetCampaign()) GameSession::SaveCampaignProgress(true);
}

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
  introCounter_ = std::make_shared<int32_t>(0);
  StartCoroutine(RoundIntro(round, skipHints, introCounter_));
}

platform::engine::IEnumerator CampaignUI::RoundIntro(int32_t round, bool skipHints,
                                                     std::shared_ptr<int32_t> counter) {
  if (auto& progress = GameSession::GetLevelProgress()) progress->ShownRound = round;
  if (!skipHints) {
    CampaignPanel* hub = Panel(Kind::Hub);
    if (round == 1 && currentPanel != Kind::Hub && currentRound == -1 && hub != nullptr) {
      co_yield nullptr;
      const std::weak_ptr<int32_t> weak = counter;
      HintCallbacks callbacks;
      callbacks.OnHidden = [weak] {
        if (const auto c = weak.lock()) --*c;
      };
      // Only the hints the queue accepted are waited for.
      for (const char* key : {kFirstRoundHintKeyA, kFirstRoundHintKeyB}) {
        if (ShowHint(*hub, Text(key), callbacks)) ++*counter;
      }
    }
    const std::weak_ptr<int32_t> weak = counter;
    *counter += QueueRecordHints(round, [weak] {
      if (const auto c = weak.lock()) --*c;
    });
  }
  const platform::engine::WaitUntil answered([counter] { return *counter <= 0; });
  co_await answered;
  Logger()->info("the campaign screen enters round {}", round);
  currentRound = round;
  ShowRoundSummary(round);
}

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

int32_t CampaignUI::QueueRecordHints(int32_t, const std::function<void()>&) {
  // Only an online campaign's members have records of a round.
  return 0;
}

void CampaignUI::ShowRound(int32_t round, bool, bool, bool) {
  currentRound = round;
  if (auto& progress = GameSession::GetLevelProgress()) progress->ShownRound = round;
  const auto campaign = GetCampaign();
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
  modalOpen = true;
  PrefabPanel* hub = Hub();
  if (hub == nullptr) return Promise<>::Resolved();
  return hub->Show();
}

void CampaignUI::RaiseStateChanged() {
  if (StateChanged.HasSubscribers()) StateChanged.Raise(ScreenEventArgs{this});
}

bool CampaignUI::ShowPanelWithAnimation(Kind kind, bool animate) {
  if (animate && roundNews && hintQueue && (hintQueue->HasItems() || hintQueue->IsShown())) {
    return false;
  }
  if (!panelsEnabled) return false;
  for (const auto& guard : openGuards) {
    if (guard && !guard()) return false;
  }
  return TogglePanel(kind, animate);
}

bool CampaignUI::TogglePanel(Kind kind, bool animate) {
  LaunchState& launch = SceneLoader::State();
  if (launch.LevelEnded) launch.LevelEnded = false;
  if (currentPanel != kind && currentPanel != Kind::None) {
    CampaignPanel* open = Panel(currentPanel);
    if (open != nullptr && open->availability && !open->availability()) return false;
  }
  if (hintQueue && hintQueue->HasTarget() && currentPanel != Kind::None && currentPanel != kind) {
    currentPanel = Kind::None;
    hintQueue->HideCurrent();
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
  currentPanel = kind;
  if (panel->lockMarker && panel->lockMarker->activeInHierarchy()) {
    const HintItem* running = hintQueue ? hintQueue->Current.get() : nullptr;
    const std::string panelKey = panel->hintRecord ? panel->hintRecord->Id : std::string();
    if (running != nullptr && hintQueue->HasTarget() && running->Key != panelKey) return false;
    ShowHint(*panel, panel->GetTitle(), {});
    return false;
  }
  panel->Show(animate);
  return true;
}

bool CampaignUI::ShowHint(CampaignPanel& panel, const std::string& text, HintCallbacks callbacks) {
  if (!hintQueue) return false;
  const Vector3 a = AnchoredOf(panel.firstAnchor);
  const Vector3 b = AnchoredOf(panel.secondAnchor);
  const Vector3 lo(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
  const Vector3 hi(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
  const float r = platform::engine::Random::value();
  const Vector3 start = lo + (hi - lo) * r;
  const Ref<platform::engine::Behaviour> graphic =
      panel.highlightOn ? panel.highlightOn : panel.highlightOff;
  float endX = 0.0f;
  if (graphic) {
    if (const auto rt = graphic->transform().As<platform::engine::RectTransform>()) {
      endX = rt->anchoredPosition3D().x;
    }
  }
  const std::string key = panel.hintRecord ? panel.hintRecord->Id : std::string();
  auto item = std::make_shared<HintItem>(key, start, Vector3(endX, b.y, 0.0f));
  item->Message = text;
  const Ref<CampaignPanel> target(&panel);
  item->OnPointerStart = [target] {
    if (target) target->SetHighlight(true);
  };
  item->OnShown = [this, onShown = std::move(callbacks.OnShown)] {
    if (onShown) onShown();
  };
  item->OnPointerReturned = [target, onCompleted = std::move(callbacks.OnCompleted)] {
    if (target) target->SetHighlight(false);
    if (onCompleted) onCompleted();
  };
  item->OnHidden = [this, onHidden = std::move(callbacks.OnHidden)] {
    TogglePanel(Kind::None, true);
    if (onHidden) onHidden();
  };
  item->ShowFirstButton = true;
  item->ShowSecondButton = callbacks.ShowSecondButton;
  item->OnFirstButton = std::move(callbacks.ButtonAction);
  item->OnSecondButton = std::move(callbacks.SecondButtonAction);
  item->Deferred = callbacks.WaitForOthers;
  item->PointerParent = panel.transform();
  // The queue drops a hint whose text it holds already; only an accepted one calls back.
  const bool held = hintQueue->HasItem([&text](const HintItem& queued) {
    return queued.Message && *queued.Message == text;
  }) || (hintQueue->Current && hintQueue->Current->Message == text);
  if (held) return false;
  hintQueue->Enqueue(item);
  return true;
}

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
  pending.clear();
}

void CampaignUI::RefreshRow(const simulation::Participant& participant) {
  if (animatingNames.contains(participant.Name)) return;
  const auto row = rows.find(&participant);
  const auto campaign = GetCampaign();
  if (row != rows.end() && row->second && campaign) CampaignList::Refresh(*row->second, *campaign);
}

void CampaignUI::AnimateRowChange(const CampaignChange& change) {
  const auto row = rows.find(change.Participant);
  if (row == rows.end() || !row->second) return;
  animatingNames.insert(change.Participant->Name);
  if (!row->second->busy) {
    StartCoroutine(CampaignStandingsView::CreateRowData(row->second, change.Money));
  }
}

void CampaignUI::RefreshShareLabel(const simulation::Participant& participant) {
  const auto campaign = GetCampaign();
  if (!campaign) return;
  const bool anyShare = std::any_of(campaign->Participants.begin(), campaign->Participants.end(),
                                    [](const auto& p) { return p && p->Share > 0; });
  if (const auto row = rows.find(&participant); row != rows.end() && row->second) {
    SignedValueLabel::Refresh(*row->second, anyShare);
  }
}

void CampaignUI::RefreshParticipantLabels() {
  const auto campaign = GetCampaign();
  if (!campaign) return;
  for (const auto& participant : campaign->Participants) RefreshShareLabel(*participant);
}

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

bool CampaignUI::IsCampaignOver() {
  const auto campaign = GetCampaign();
  if (!campaign || campaign->Participants.empty()) return true;
  const simulation::Participant& player = campaign->Player();
  if (SceneLoader::IsCampaignGame()) {
    return campaign->IsPastLastRound() || player.IsOut || campaign->IsDebtLimitReached();
  }
  return player.IsOut || campaign->IsDebtLimitReached() || campaign->IsOver();
}

bool CampaignUI::IsBusy() const {
  return currentPanel != Kind::None ||
         (hintQueue && (hintQueue->HasItems() || hintQueue->HasTarget()));
}

void CampaignUI::SettleRemainingRounds() {
  const auto campaign = GetCampaign();
  if (!campaign) return;
  const int32_t roundCount = campaign->Def().RoundCount();
  const bool allPlayed =
      std::all_of(campaign->Levels.begin(), campaign->Levels.end(),
                  [](const auto& level) { return level.CompletedRound.has_value(); });
  if (!allPlayed || static_cast<int64_t>(campaign->Round) >= static_cast<int64_t>(roundCount) + 1) {
    return;
  }
  campaign->Round = roundCount;
  int64_t pool = 0;
  for (int32_t r = 1;
       r < campaign->Round && static_cast<std::size_t>(r - 1) < campaign->RoundValues.size(); ++r) {
    pool += campaign->RoundValues[static_cast<std::size_t>(r - 1)];
  }
  auto& participants = campaign->Participants;
  for (std::size_t i = 1; i < participants.size(); ++i) {
    if (participants[i]->Share >= kWinningShare) {
      pool += participants[i]->Share - kSettledShareCap;
      participants[i]->Share = kSettledShareCap;
    }
  }
  const auto n = static_cast<int64_t>(participants.size());
  if (n == 0) return;
  while (pool / n >= 1) {
    const int64_t each = pool / n;
    int64_t given = 0;
    for (const auto& p : participants) {
      const int64_t add =
          std::max<int64_t>(0, std::min<int64_t>(each, kSettledShareCap - p->Share));
      p->Share = static_cast<int32_t>(p->Share + add);
      pool -= add;
      given += add;
    }
    // Nobody has room left: the rest of the pool goes by the remainder rule below.
    if (given == 0) break;
  }
  const int64_t rest = std::max<int64_t>(0, pool % n);
  for (int64_t i = 0; i < rest; ++i) participants[static_cast<std::size_t>(i)]->Share += 1;
  campaign->AdvancePeriodEntry();
}

void CampaignUI::BeginRound() {
  const auto campaign = GetCampaign();
  if (!campaign || SceneLoader::IsCampaignGame()) return;
  const int32_t value = campaign->GetCurrentRoundValue();
  std::vector<simulation::Participant*> eligible;
  for (const auto& p : campaign->Participants) {
    if (p && !p->IsOut && static_cast<int64_t>(p->Share) + value < kWinningShare)
      eligible.push_back(p.get());
  }
  if (!eligible.empty() && campaign->Round <= campaign->Def().RoundCount()) {
    // Every eligible participant can be drawn, from the campaign's own seeded generator.
    simulation::LcgRandom random = simulation::LcgRandom::Create(campaign->Seed);
    const auto pick = static_cast<std::size_t>(random.NextIntBelow(
        static_cast<int32_t>(std::min<std::size_t>(eligible.size(), 1u << 20))));
    eligible[pick]->Share = simulation::campaign_conversions::SaturateToInt(
        static_cast<int64_t>(eligible[pick]->Share) + value);
    if (campaign->Round >= 1 &&
        static_cast<std::size_t>(campaign->Round) <= campaign->RoundValues.size()) {
      campaign->RoundValues[static_cast<std::size_t>(campaign->Round - 1)] = 0;
    }
  }
  simulation::Participant& player = campaign->Player();
  if (player.LevelIndex != -1) {
    RaiseStateChanged();
    return;
  }
  const int32_t stage = campaign->GetCurrentStageIndex();
  std::vector<int32_t> open;
  for (std::size_t i = 0; i < campaign->Levels.size(); ++i) {
    const auto& level = campaign->Levels[i];
    if (!level.CompletedRound && level.StageIndex == stage) open.push_back(static_cast<int32_t>(i));
  }
  if (open.size() >= campaign->Participants.size()) {
    for (std::size_t i = 0; i < campaign->Participants.size(); ++i) {
      campaign->Participants[i]->LevelIndex = open[i];
    }
  }
  RaiseStateChanged();
}

void CampaignUI::ShowLeaveDialog() {
  if (!leaveDialog) return;
  leaveDialog->SetConfirmAction([] { SceneLoader::ReturnToMenu(SceneLoader::kMenuPageOnline); });
  leaveDialog->SetTitle(Text(kLeaveTitleKey));
  leaveDialog->SetConfirmText(Text(kLeaveConfirmKey));
  leaveDialog->SetMessage(Text(kLeaveMessageKey));
  leaveDialog->gameObject()->SetActive(true);
}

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
    rows[campaign->Participants[i].get()] = row;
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
    p.SetMoney(simulation::campaign_conversions::SaturateToInt(static_cast<int64_t>(p.Money()) +
                                                               kDebugMoney));
  }
}

void CampaignUI::GrantDefinitionItems() {
  const auto campaign = GetCampaign();
  if (!campaign || !BuildConfig::IsDeveloperBuild()) return;
  for (const auto& item : campaign->Def().ShopItems)
    campaign->Player().OwnedItems.push_back(item.Id);
}

}  // namespace frontend
