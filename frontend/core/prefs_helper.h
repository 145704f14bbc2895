#pragma once

// Guarded player-preference access. On/off preferences are the integers 1 and 0, and read back
// as on exactly when the stored integer is 1.
//
//   if (!PrefsHelper::TrySetInt("Notice.Shown", 1)) { ... }   // the store refused; logged
//   bool shown = PrefsHelper::GetBool("Notice.Shown", 0);

#include <cstdint>
#include <string>

namespace frontend {

class PrefsHelper {
 public:
  // Stores the integer; false (with the error logged as an exception) when the store refuses.
  static bool TrySetInt(const std::string& key, int32_t value);
  // The stored integer, or `defaultValue`, compared with 1.
  static bool GetBool(const std::string& key, int32_t defaultValue);
};

}  // namespace frontend
