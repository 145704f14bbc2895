/*
 * Feeds the calendar button from three sides: level events change the date text and the find icon,
 * each frame checks for overtime, and pointer input refreshes the text or opens the page. Start
 * reads the public references once to find the page, measure the bar and subscribe, so they must
 * be set before it runs. What depends on the level is skipped while there is no level.
 */
#include "frontend/level/calendar_button.h"

#include <string>

#include "frontend/core/localization.h"
#include "frontend/level/level_script.h"
#include "frontend/level/pause_menu.h"
#include "frontend/level/placement_button.h"
#include "platform/engine/core/application.h"
#include "platform/engine/core/rect_transform.h"
#include "simulation/model/artifact.h"

namespace frontend {

using platform::engine::Ref;
using platform::engine::Vector2;
using platform::engine::Vector3;
using simulation::FixedQ16;

int32_t CalendarButton::DaysInMonth1980(int32_t month) {
  static constexpr int32_t kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month >= 1 && month <= 12 ? kDays[month - 1] : 0;
}

void CalendarButton::Start() {
  if (pauseMenu) {
    // The first page carrying a CalendarPage wins and is hidden until OnClick opens it. Empty
    // entries in the list are passed over.
    for (const Ref<platform::engine::Component>& page : pauseMenu->pages) {
      if (page && page->GetComponent<CalendarPage>()) {
        calendarPage_ = page;
        page->gameObject()->SetActive(false);
        break;
      }
    }
  }
  if (overtimeBar && overtimeObject) {
    if (const auto rect = overtimeBar->GetComponent<platform::engine::RectTransform>()) {
      // Measured before Update first resizes the bar, because afterwards the rect would give the
      // shortened width. Without a bar or a rect the default of 100 stays.
      overtimeBarWidth = rect->rect().width;
    }
  }
  RefreshLabel();
  if (clickSound) clickSound->ignoreListenerPause = true;
  shortcut = nullptr;
  // No key: the tooltip shows none.
  RefreshTooltip();
  // The page, bar width and label above are set up even without a level, but a level assigned
  // after this point gets no subscriptions.
  if (!levelScript || !levelScript->Query().HasLevel()) return;
  LevelRelay& relay = levelScript->Relay();
  periodChanged_ = relay.StoredPeriodChanged.Subscribe(
      [this](simulation::EventSender, const simulation::PeriodClosedEventArgs&) {
        UpdateDateLabel();
      });
  UpdateDateLabel();
  if (findIcon) {
    // Statistics can be null, which counts as nothing found and hides the icon.
    const simulation::LevelStatistics* statistics = levelScript->Query().Statistics();
    findIcon->gameObject()->SetActive(statistics != nullptr && statistics->BuriedItemFound);
  }
  // A buried item found shows the icon (so the start-up rule above holds for a restored level);
  // an extension only changes its picture.
  buriedFound_ = relay.BuriedItemFound.Subscribe(
      [this](simulation::EventSender, const simulation::BuriedItemFoundEventArgs&) {
        ShowBuriedFind();
      });
  extended_ = relay.ExtensionUsed.Subscribe(
      [this](simulation::EventSender, const simulation::ExtensionUsedEventArgs&) {
        ShowExtensionFind();
      });
  artifactFound_ = relay.ArtifactFound.Subscribe(
      [this](simulation::EventSender, const simulation::ArtifactFoundEventArgs& e) {
        if (e.Artifact != nullptr) ShowArtifact(e.Artifact->Key);
      });
}

// Builds the text in two steps, the date first and then the sentence around it. Period 2 gives the
// key "level.calendar.month_2" with day 29, and the resulting date fills the tooltip's own
// placeholder.
void CalendarButton::UpdateDateLabel() {
  if (!levelScript || !levelScript->Query().HasLevel() || !tooltip || !tooltip->mobileGraphic) {
    return;
  }
  const Ref<platform::engine::TMP_Text> text =
      tooltip->mobileGraphic.As<platform::engine::TMP_Text>();
  if (!text) return;
  const int32_t period = levelScript->Query().State().StoredPeriod;
  const int32_t day = DaysInMonth1980(period);
  // Leaves before anything is written, so the last valid date remains.
  if (day == 0) return;
  const std::string date = Localization::GetWithParams(
      std::string(kMonthKeyPrefix) + std::to_string(period) + kMonthKeySuffix,
      {kDayPlaceholder, std::to_string(day)});
  text->SetText(Localization::GetWithParams(kTooltipKey, {kDatePlaceholder, date}));
}

void CalendarButton::Update() {
  HotkeyButton::Update();
  if (!levelScript || !levelScript->Query().HasLevel() || !overtimeObject || !overtimeBar) return;
  const LevelQuery& level = levelScript->Query();
  const FixedQ16 extension = level.State().TimeExtension;
  if (!level.IsInOvertime() || !(extension.ToFloat() > 0.0f)) return;
  // The switch goes one way: no code here brings the hidden part back or turns the overtime object
  // off.
  if (overtimeHiddenPart) overtimeHiddenPart->SetActive(false);
  overtimeObject->SetActive(true);
  // Time past the end of the contracted periods. With 100 contracted, a time of 105 and an
  // extension of 20, over is 5 and used is 0.25, which makes a bar of full width 240 draw 60 wide.
  const FixedQ16 over = level.Time() - level.GetPeriodsLength(level.State().StoredPeriod);
  // An extension of 0 has no used part (the test above keeps it out; the guard keeps the
  // division defined whatever calls this).
  const float used = extension.raw > 0 ? FixedQ16::Div(over, extension).ToFloat() : 0.0f;
  if (const auto rect = overtimeBar->GetComponent<platform::engine::RectTransform>()) {
    rect->SetSizeDelta(Vector2(used * overtimeBarWidth, rect->sizeDelta().y));
  }
  if (overtimeLabel && overtimeHiddenBehaviour) {
    overtimeLabel->SetText(Localization::Get(kOvertimeKey));
    overtimeHiddenBehaviour->SetEnabled(false);
  }
}

void CalendarButton::OnPointerEnter(platform::engine::PointerEventData& e) {
  // Written before the base class handles the hover, so that the tooltip it deals with already has
  // the current date.
  UpdateDateLabel();
  HotkeyButton::OnPointerEnter(e);
}

void CalendarButton::OnClick() {
  HotkeyButton::OnClick();
  if (levelScript && !levelScript->IsReplay()) {
    if (pauseMenu && calendarPage_) pauseMenu->OpenPage(calendarPage_);
    // Does not depend on the page: the click sounds even when no calendar page was found.
    if (clickSound) clickSound->Play();
  }
  if (PlacementButton::ToolChanged().HasSubscribers()) {
    PlacementButton::ToolChanged().Raise(PlacementButton::Sender(this), ValueEventArgs());
  }
}

void CalendarButton::ShowBuriedFind() {
  if (!findIcon) return;
  findIcon->SetSprite(iconSpriteA);
  findIcon->gameObject()->SetActive(true);
}

void CalendarButton::ShowExtensionFind() {
  // Does not activate the icon, so before any find the new picture waits on a hidden icon, and a
  // buried find then replaces it with iconSpriteA.
  if (findIcon) findIcon->SetSprite(iconSpriteB);
}

void CalendarButton::ShowArtifact(const std::string& key) {
  if (!findIcon) return;
  findIcon->transform()->SetLocalScale(Vector3(2.0f, 2.0f, 2.0f));
  findIcon->gameObject()->SetActive(true);
  const auto sprite = artifactSprites.find(key);
  // A key with no picture clears the sprite, while the icon itself is still active.
  findIcon->SetSprite(sprite != artifactSprites.end() ? sprite->second : nullptr);
}

}  // namespace frontend
