/*
 * Stores three on/off options as integer preferences, with one shared reader and one shared writer
 * so that they all follow the same rules.
 */
#include "frontend/core/accessibility_options.h"

#include <string>

#include "frontend/core/prefs_helper.h"

namespace frontend {

namespace {
// The 0 is the default for an absent key. The key is copied into a std::string for the preference
// helper.
bool Read(std::string_view key) { return PrefsHelper::GetBool(std::string(key), 0); }
bool Write(std::string_view key, bool on) {
  return PrefsHelper::TrySetInt(std::string(key), on ? 1 : 0);
}
}  // namespace

bool AccessibilityOptions::LargeText() { return Read(kLargeTextPreference); }
bool AccessibilityOptions::MarketScrollOff() { return Read(kMarketScrollOffPreference); }
bool AccessibilityOptions::AlternativeFont() { return Read(kAlternativeFontPreference); }
bool AccessibilityOptions::SetLargeText(bool on) { return Write(kLargeTextPreference, on); }
bool AccessibilityOptions::SetMarketScrollOff(bool on) {
  return Write(kMarketScrollOffPreference, on);
}
bool AccessibilityOptions::SetAlternativeFont(bool on) {
  return Write(kAlternativeFontPreference, on);
}

}  // namespace frontend
