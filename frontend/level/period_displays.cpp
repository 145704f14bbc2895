/*
 * Keeps the HUD's period number and its time-extension panel in step with the running level. The
 * label and the title wait in a coroutine until a level runs, then compare its period with the one
 * last shown in every Update and rewrite their text only on a difference. The panel decides its
 * visibility in Start, subscribes to the level's events, polls the period as well, and passes a
 * change on to its indicators, counter and markers. Apart from the indicators, which are handed
 * the level, the displays look it up anew through Running each time, so null has to be handled at
 * each use.
 */
#include "frontend/level/period_displays.h"

#include <string>

#include "frontend/app/game_session.h"
#include "frontend/app/scene_loader.h"
#include "frontend/core/localization.h"
#include "frontend/level/extend_time_button.h"
#include "frontend/level/hud_marker.h"
#include "frontend/level/level_script.h"
#include "platform/engine/core/application.h"
#include "platform/engine/core/engine_local.h"
#include "simulation/campaign/campaign.h"
#include "simulation/campaign/campaign_definition.h"

namespace frontend {

using platform::engine::Ref;

namespace {

// The running level of a script, or null.
LevelScript* Running(const Ref<LevelScript>& set) {
  // An empty reference falls back to the current level script; a script that has no level yet
  // counts as not running.
  LevelScript* level = set ? set.get() : LevelScript::Current();
  return level != nullptr && level->Query().HasLevel() ? level : nullptr;
}

// Shared between titles, not kept per object: once one title hears of the quit, OnDisable of the
// others leaves their animators alone too.
struct PeriodTitleStatics {
  bool tearingDown = false;
};

}  // namespace

// ---- PeriodIndicator ----

void PeriodIndicator::Refresh(const LevelScript& level) {
  // The comparison is strict: an indicator with threshold 2 is off in period 2 and on from period
  // 3.
  if (!target || !level.Query().HasLevel()) return;
  target->gameObject()->SetActive(threshold < level.Query().PeriodNumber());
}

// ---- PeriodLabel ----

void PeriodLabel::Start() { StartCoroutine(WaitForLevel(), "WaitForLevel"); }

platform::engine::IEnumerator PeriodLabel::WaitForLevel() {
  // Taken before the wait, to tell a script that was never assigned (keep waiting for a current
  // level) from one that was assigned and has since gone (stop waiting).
  const bool hadScript = static_cast<bool>(levelScript);
  const platform::engine::WaitUntil ready(
      [this, hadScript] { return (hadScript && !levelScript) || Running(levelScript) != nullptr; });
  co_await ready;
  // The wait also ends when the assigned script goes away, so a level has to be looked for again
  // before watching starts.
  if (Running(levelScript) == nullptr) co_return;
  watching_ = true;
  OnPeriodChanged();
}

void PeriodLabel::Update() {
  if (!watching_) return;
  const LevelScript* level = Running(levelScript);
  if (level != nullptr && level->Query().PeriodNumber() != shownPeriod_) OnPeriodChanged();
}

void PeriodLabel::OnPeriodChanged() {
  const LevelScript* level = Running(levelScript);
  if (level == nullptr) return;
  // Recorded even when there is no text, otherwise Update would call this again every frame of the
  // period.
  shownPeriod_ = level->Query().PeriodNumber();
  if (text) text->SetText(std::to_string(shownPeriod_));
}

// ---- PeriodTitle ----

bool PeriodTitle::TearingDown() {
  return platform::engine::EngineLocal<PeriodTitleStatics>::Get().tearingDown;
}

void PeriodTitle::SetTearingDown(bool value) {
  platform::engine::EngineLocal<PeriodTitleStatics>::Get().tearingDown = value;
}

void PeriodTitle::Start() { StartCoroutine(WaitForLevel(), "WaitForLevel"); }

platform::engine::IEnumerator PeriodTitle::WaitForLevel() {
  const platform::engine::WaitUntil ready([this] { return Running(levelScript) != nullptr; });
  co_await ready;
  watching_ = true;
  RefreshText();
}

void PeriodTitle::Update() {
  if (!watching_) return;
  const LevelScript* level = Running(levelScript);
  if (level != nullptr && level->Query().PeriodNumber() != shownPeriod_) RefreshText();
}

void PeriodTitle::RefreshText() {
  const LevelScript* level = Running(levelScript);
  if (level == nullptr) return;
  shownPeriod_ = level->Query().PeriodNumber();
  if (!text) return;
  const std::string number = std::to_string(shownPeriod_);
  // Until the localisation is loaded the bare number stands in for the title; it stays until the
  // next refresh.
  text->SetText(Localization::IsLoaded() ? Localization::GetWithParams(
                                               kTitleKey, {std::string(kPeriodParameter), number})
                                         : number);
}

void PeriodTitle::OnEnable() {
  if (animator) animator->SetBool(kShownFlag, true);
}

void PeriodTitle::OnDisable() {
  watching_ = false;
  // The animator is left alone outside play and during the quit; the next line also skips one that
  // is inactive or disabled itself.
  if (!animator || !platform::engine::Application::isPlaying() || TearingDown()) return;
  if (!animator->gameObject()->activeSelf() || !animator->isActiveAndEnabled()) return;
  animator->SetBool(kShownFlag, false);
}

void PeriodTitle::OnApplicationQuit() { SetTearingDown(true); }

// ---- TimeExtensionPanel ----

float TimeExtensionPanel::StageGoal(const simulation::Stage& stage) {
  return stage.ValueDMean.ToFloat();
}

LevelScript* TimeExtensionPanel::Level() const { return Running(levelScript); }

// Only ever hides the target, never switches it on. Outside the campaign it needs a running level
// with buried items; in the campaign, IsCampaignNamedB and a current stage whose goal is above
// zero. With no campaign object, or a stage index outside the list (3 in a list of 3), it is left
// as it was.
void TimeExtensionPanel::ApplyVisibility() {
  if (!levelScript) levelScript = Ref<LevelScript>(LevelScript::Current());
  if (!target) return;
  if (const Ref<ExtendTimeButton> button = target.As<ExtendTimeButton>()) {
    button->levelScript = levelScript;
  }
  bool shown = true;
  if (!SceneLoader::IsCampaignMode()) {
    const LevelScript* level = Level();
    shown = level != nullptr && !level->Query().State().BuriedItems.empty();
  } else if (!GameSession::HasCampaignDefinition() || !GameSession::IsCampaignNamedB()) {
    shown = false;
  } else if (const auto campaign = GameSession::Campaign()) {
    const int32_t stage = campaign->GetCurrentStageIndex();
    const auto& stages = GameSession::CampaignDefinition()->Stages;
    if (stage >= 0 && static_cast<std::size_t>(stage) < stages.size()) {
      shown = StageGoal(stages[static_cast<std::size_t>(stage)]) > 0.0f;
    }
  }
  if (!shown) target->gameObject()->SetActive(false);
}

void TimeExtensionPanel::Start() {
  // Comes first because it fills in an empty levelScript, which the lookups after it then use.
  ApplyVisibility();
  LevelScript* level = Level();
  if (level != nullptr && level->IsReplay() && runningView) runningView->SetActive(false);
  if (level != nullptr) {
    extensionUsed_ = level->Relay().ExtensionUsed.Subscribe(
        [this](simulation::EventSender, const simulation::ExtensionUsedEventArgs&) {
          RefreshLabel();
        });
    storedPeriod_ = level->Relay().StoredPeriodChanged.Subscribe(
        [this](simulation::EventSender, const simulation::PeriodClosedEventArgs&) {
          RefreshAll();
        });
    finished_ = level->Relay().LevelFinished.Subscribe(
        [this](simulation::EventSender, const simulation::PeriodClosedEventArgs&) {
          ShowFinished();
        });
  }
  RefreshLabel();
}

void TimeExtensionPanel::Update() {
  const LevelScript* level = Level();
  // A finished level is not polled, so a late period change can't write over the counter that
  // ShowFinished cleared.
  if (level != nullptr && !level->Query().IsFinished() &&
      level->Query().PeriodNumber() != shownPeriod_) {
    RefreshAll();
  }
}

void TimeExtensionPanel::RefreshLabel() {
  const LevelScript* level = Level();
  if (level == nullptr) return;
  const auto& state = level->Query().State();
  std::string_view key = state.ExtensionsLeft < 1 ? kNoneLeftKey : kLeftKey;
  // An extension in use outranks the count: with the last one running and 0 left, the label reads
  // as in use, not as none left.
  if (state.ExtensionInUse) {
    if (inUseObject) inUseObject->SetActive(true);
    key = kInUseKey;
  }
  if (label && Localization::IsLoaded()) label->SetText(Localization::Get(key));
}

void TimeExtensionPanel::RefreshAll() {
  LevelScript* level = Level();
  if (level == nullptr) return;
  shownPeriod_ = level->Query().PeriodNumber();
  for (const Ref<PeriodIndicator>& indicator : indicators) {
    if (indicator) indicator->Refresh(*level);
  }
  if (counter) counter->SetValue(level->Query().RemainingContractValue().ToFloat());
  RefreshLabel();
  // The first marker lends its colour to the whole row, so without it no marker is touched.
  if (markers.empty() || !markers[0]) return;
  const platform::engine::Color first = markers[0]->color();
  const int32_t stored = level->Query().State().StoredPeriod;
  for (std::size_t i = 0; i < markers.size(); ++i) {
    if (!markers[i]) continue;
    platform::engine::Color c = first;
    // Markers below the stored period turn transparent, the rest half visible: with 2 stored of 5,
    // markers 0 and 1 get alpha 0 and markers 2 to 4 get 0.5. The signed cast keeps a negative
    // stored period below every index.
    c.a = static_cast<int64_t>(i) < stored ? 0.0f : 0.5f;
    markers[i]->SetColor(c);
  }
}

void TimeExtensionPanel::ShowFinished() {
  if (runningView) runningView->SetActive(false);
  if (finishedView) finishedView->SetActive(true);
  if (counter) counter->Clear();
}

// ---- HasComponentFilter ----

bool HasComponentFilter::operator()(const platform::engine::GameObject& go) const {
  // Looks at the object itself, not at its children.
  return static_cast<bool>(go.GetComponent<HudMarker>());
}

}  // namespace frontend
