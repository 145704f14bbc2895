#pragma once

// CalendarButton: the HUD button whose hover tooltip shows the end of the contracted periods as
// a date of 1980 (the month numbered by the contracted period count, on its last day: 29 for
// February, a leap year). During overtime (the time bought by command 600) it shows a bar of the
// part of the extension used up, hiding the usual display part. Its find icon shows once a buried
// item is found (also in a restored level) and an artifact's picture when one is found. A click
// opens the pause menu's calendar page with a click sound that the pause does not silence (not
// during a replay) and always raises the tools' ToolChanged, so an armed tool drops out.
//
//   Ref<CalendarButton> calendar = hudButton->AddComponent<CalendarButton>();
//   calendar->levelScript = level;  calendar->pauseMenu = menu;
//
// A contracted period count outside 1 to 12 names no month: the date text stays as it was. An
// extension of 0 shows an empty bar. It has no shortcut. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "base/event.h"
#include "frontend/level/hotkey_button.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/tmp_text.h"

namespace frontend {

class LevelScript;
class PauseMenu;

// Marks the pause menu's page that the calendar button opens.
class CalendarPage final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(CalendarPage);
};

class CalendarButton final : public HotkeyButton {
 public:
  ENGINE_COMPONENT(CalendarButton);

  // ---- Values chosen once: the texts (localisation keys and placeholders) ----
  // The month's name with its day: kMonthKeyPrefix + month + kMonthKeySuffix, "{day}" in it.
  static constexpr const char* kMonthKeyPrefix = "level.calendar.month_";
  static constexpr const char* kMonthKeySuffix = "";
  static constexpr const char* kDayPlaceholder = "day";
  // The tooltip's description, "{date}" in it.
  static constexpr const char* kTooltipKey = "level.calendar.tooltip";
  static constexpr const char* kDatePlaceholder = "date";
  static constexpr const char* kOvertimeKey = "level.calendar.overtime";

  // ---- Settings ----
  platform::engine::Ref<LevelScript> levelScript;
  platform::engine::Ref<PauseMenu> pauseMenu;
  // The display part that overtime hides.
  platform::engine::Ref<platform::engine::GameObject> overtimeHiddenPart;
  platform::engine::Ref<platform::engine::Image> findIcon;
  platform::engine::Ref<platform::engine::Sprite> iconSpriteA;
  platform::engine::Ref<platform::engine::Sprite> iconSpriteB;
  // The pictures of the level's artifacts, by key.
  std::map<std::string, platform::engine::Ref<platform::engine::Sprite>, std::less<>>
      artifactSprites;
  platform::engine::Ref<platform::engine::AudioSource> clickSound;
  platform::engine::Ref<platform::engine::GameObject> overtimeObject;
  platform::engine::Ref<platform::engine::Graphic> overtimeBar;
  platform::engine::Ref<platform::engine::TMP_Text> overtimeLabel;
  platform::engine::Ref<platform::engine::Behaviour> overtimeHiddenBehaviour;
  // The bar's full width; its rect's width at start.
  float overtimeBarWidth = 100.0f;

  // The pause menu's calendar page (null when none carries CalendarPage).
  const platform::engine::Ref<platform::engine::Component>& CalendarPageRef() const {
    return calendarPage_;
  }

  // The days of the month (1 to 12) in 1980; 0 for no month.
  static int32_t DaysInMonth1980(int32_t month);
  void UpdateDateLabel();

  void OnPointerEnter(platform::engine::PointerEventData& e) override;

 protected:
  void Start() override;
  void Update() override;
  void OnClick() override;

 private:
  void ShowBuriedFind();
  void ShowExtensionFind();
  void ShowArtifact(const std::string& key);

  platform::engine::Ref<platform::engine::Component> calendarPage_;
  base::Subscription periodChanged_;
  base::Subscription buriedFound_;
  base::Subscription extended_;
  base::Subscription artifactFound_;
};

}  // namespace frontend
