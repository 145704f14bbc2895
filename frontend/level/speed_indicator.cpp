/*
 * Turns the level's speed and the fast-play key's name into one localised line, worked out afresh
 * each frame.
 */
#include "frontend/level/speed_indicator.h"

#include <cmath>

#include "frontend/core/localization.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/level/hotkey_button.h"
#include "frontend/level/input_bindings.h"
#include "frontend/level/level_script.h"

namespace frontend {

std::string SpeedIndicator::TextFor(float speed, std::string_view fastKey) {
  if (!Localization::IsLoaded()) return std::string();
  if (speed > 1.0f) {
    // The factor is shown as a whole number: 2.6 reads as 3.
    return Localization::GetWithParams(
        kFastKey, {"speed", std::to_string(static_cast<int32_t>(std::lround(speed)))});
  }
  if (fastKey.empty()) return Localization::Get(kNormalKey);
  return Localization::GetWithParams(kNormalWithKeyKey, {"key", std::string(fastKey)});
}

void SpeedIndicator::Refresh() {
  if (!text || !levelScript) return;
  // A paused level reads as normal speed, whatever factor is set.
  const float speed = LevelScript::IsPaused() ? 1.0f : levelScript->Speed();
  std::string key;
  // The key is worth naming where there is a keyboard, and while the tutorial has not taken it.
  if (PlatformHelpers::UsesMouse() && !InputBindings::IsQuitting()) {
    const platform::engine::Ref<InputBindings> input = InputBindings::Instance();
    if (input && input->fastForwardAction) {
      key = HotkeyButton::ShortcutKeyText(*input->fastForwardAction);
    }
  }
  std::string line = TextFor(speed, key);
  // Before the strings are loaded the line is empty, which equals the initial shown_, so the label
  // is left alone.
  if (line == shown_) return;
  shown_ = std::move(line);
  text->SetText(shown_);
}

}  // namespace frontend
