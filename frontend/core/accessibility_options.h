#pragma once

// The player's three presentation options, each an on/off preference (1 on, 0 off, off when
// absent): large text (LargeTextOverride enlarges the texts that start while it is on), the
// alternative font (LocalizedFont picks the language's alternative font), and the market scroll
// shortcut switched off (the level HUD hides its scroll hint and the level ignores the scroll
// wheel over a market, which otherwise queues market actions). The level reads them here, without
// the settings panel.
//
//   if (!AccessibilityOptions::MarketScrollOff()) QueueMarketScroll(...);
//   AccessibilityOptions::SetLargeText(true);    // false when the store refused (logged)

#include <string_view>

#include "frontend/core/localization.h"

namespace frontend {

class AccessibilityOptions {
 public:
  static constexpr std::string_view kLargeTextPreference = "Options.LargeText";
  static constexpr std::string_view kMarketScrollOffPreference = "Options.MarketScrollOff";
  static constexpr std::string_view kAlternativeFontPreference =
      Localization::kAlternativeFontPreference;

  static bool LargeText();
  static bool MarketScrollOff();
  static bool AlternativeFont();
  static bool SetLargeText(bool on);
  static bool SetMarketScrollOff(bool on);
  static bool SetAlternativeFont(bool on);
};

}  // namespace frontend
