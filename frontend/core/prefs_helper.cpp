/*
 * Wraps the preference store so that a failed integer write becomes a logged false, and a flag is
 * read by comparing with 1.
 */
#include "frontend/core/prefs_helper.h"

#include <exception>

#include "platform/engine/core/debug.h"
#include "platform/engine/core/player_prefs.h"

namespace frontend {

using platform::engine::Debug;
using platform::engine::PlayerPrefs;

bool PrefsHelper::TrySetInt(const std::string& key, int32_t value) {
  try {
    PlayerPrefs::SetInt(key, value);
    return true;
  } catch (const std::exception& e) {
    Debug::LogException(e);
    return false;
  }
}

bool PrefsHelper::GetBool(const std::string& key, int32_t defaultValue) {
  // The default takes the same comparison, so a default of 2 reads as off.
  return PlayerPrefs::GetInt(key, defaultValue) == 1;
}

}  // namespace frontend
