/*
 * Reads the window and audio settings from a JSON file under the data root and forces them into
 * usable ranges; an unreadable or damaged file costs a logged warning and yields the defaults.
 */
#include "platform/engine/sdl/sdl_settings.h"

#include <algorithm>
#include <cmath>

#include "base/atomic_file.h"
#include "platform/engine/core/debug.h"

namespace platform::engine::sdl {
namespace {

constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

void Clamp(SdlSettings& s) {
  // The minimums go first because they are the lower bounds for width and height below; capped at
  // 8192, they keep each std::clamp range valid. A minWidth of 9000 becomes 8192, which then
  // forces width to 8192.
  s.minWidth = std::clamp(s.minWidth, 160, 8192);
  s.minHeight = std::clamp(s.minHeight, 120, 8192);
  s.width = std::clamp(s.width, s.minWidth, 8192);
  s.height = std::clamp(s.height, s.minHeight, 8192);
  // Negated so that NaN fails too; a bad share returns to 0.9 instead of the nearest bound (1.5
  // gives 0.9).
  if (!(s.displayShare >= 0.25f && s.displayShare <= 1.0f)) s.displayShare = 0.9f;
  s.audioFrequency = std::clamp(s.audioFrequency, 8000, 192000);
  s.audioBufferFrames = std::clamp(s.audioBufferFrames, 128, 16384);
}

}  // namespace

std::filesystem::path SdlSettings::FileIn(const std::filesystem::path& dataRoot) {
  return dataRoot / "engine" / "sdl.json";
}

SdlSettings SdlSettings::Load(const std::filesystem::path& dataRoot) {
  SdlSettings settings;
  const std::filesystem::path file = FileIn(dataRoot);
  std::string error;
  const auto text = base::ReadTextFileLimited(file, kMaxSettingsBytes, &error);
  if (!text) {
    Debug::LogWarning("SdlSettings: " + file.string() + " cannot be read (" + error +
                      "); the defaults are used");
  } else {
    try {
      settings = JsonUtility::FromJson<SdlSettings>(*text);
    } catch (const ArgumentException& e) {
      Debug::LogWarning("SdlSettings: " + file.string() + " is damaged (" + e.what() +
                        "); the defaults are used");
      settings = SdlSettings();
    }
  }
  // Applies on every path, and corrects out-of-range values without a warning.
  Clamp(settings);
  return settings;
}

}  // namespace platform::engine::sdl
