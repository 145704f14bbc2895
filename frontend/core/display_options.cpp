/*
 * Reads the stored frame rate, anti-aliasing and cursor choices and hands them to the engine. The
 * two Set methods both store and apply, while the Apply and Use methods leave the preferences as
 * they are, so start-up code can put stored choices into effect without writing them back. The
 * cursor has no Set method here: its preference is only read.
 */
#include "frontend/core/display_options.h"

#include <string>

#include "frontend/core/prefs_helper.h"
#include "platform/engine/core/application.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/player_prefs.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/render/cursor.h"
#include "platform/engine/render/sprite.h"

namespace frontend {

using platform::engine::Application;
using platform::engine::Cursor;
using platform::engine::CursorMode;
using platform::engine::PlayerPrefs;

int32_t DisplayOptions::StoredFrameRate() {
  return PlayerPrefs::GetInt(std::string(kFrameRate), kDefaultFrameRate);
}

void DisplayOptions::SetFrameRate(int32_t framesPerSecond) {
  ApplyFrameRate(framesPerSecond);
  PlayerPrefs::SetInt(std::string(kFrameRate), framesPerSecond);
}

void DisplayOptions::ApplyFrameRate(int32_t framesPerSecond) {
  Application::SetTargetFrameRate(framesPerSecond);
}

bool DisplayOptions::AntiAliasingOn() {
  // The default is passed as the integer flag 1, so a player who never chose gets anti-aliasing.
  return PrefsHelper::GetBool(std::string(kAntiAliasing), 1);
}

void DisplayOptions::SetAntiAliasing(bool on, int32_t offSamples) {
  // The result is not looked at: the choice takes effect for this run even when the store is
  // refused.
  PrefsHelper::TrySetInt(std::string(kAntiAliasing), on ? 1 : 0);
  ApplyAntiAliasing(on, offSamples);
}

void DisplayOptions::ApplyAntiAliasing(bool on, int32_t offSamples) {
  platform::engine::QualitySettings::SetAntiAliasing(on ? 2 : offSamples);
}

void DisplayOptions::ApplyStoredCursor() {
  const int32_t choice = PlayerPrefs::GetInt(std::string(kCursor), kCustomCursor);
  // A stored 1, for example, matches neither constant (0 and 2), so no cursor call is made.
  if (choice == kCustomCursor) {
    UseCustomCursor();
  } else if (choice == kSystemCursor) {
    UseSystemCursor();
  }
}

void DisplayOptions::UseCustomCursor() {
  const platform::engine::Ref<platform::engine::Sprite> image =
      platform::engine::Sprite::LoadResource(std::string(kCursorImagePath));
  if (!image) {
    // Without its image the pointer keeps the system's look rather than vanishing.
    platform::engine::Debug::LogWarning("DisplayOptions: no cursor image at " +
                                        std::string(kCursorImagePath));
    UseSystemCursor();
    return;
  }
  Cursor::SetCursor(image->texture(), {kCursorHotspot, kCursorHotspot}, CursorMode::Auto);
}

void DisplayOptions::UseSystemCursor() {
  Cursor::SetCursor(nullptr, platform::engine::Vector2::zero(), CursorMode::Auto);
}

}  // namespace frontend
