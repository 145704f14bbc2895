#pragma once

// The localised texts of the current language, by key. Screens hold keys and ask Get (or
// GetWithParams for texts with named placeholders, written "{name}" in the language data) when a
// text is shown; components that show texts refresh on the language-changed event.
//
//   Localization::SetLanguage(Resources::Load<LocalizationLanguage>("localization/en"));
//   Localization::Get("menu.start");                                   // "Start"
//   Localization::GetWithParams("level.goal", {"money", "$1,000"});    // "Earn $1,000"
//   base::Subscription s = Localization::AddLanguageChangedListener([this] { Refresh(); });
//
// Failures never stop the caller but for an odd pair list: a lookup without a language logs an
// error and gives the empty text; a missing key logs an error and gives "#" followed by the key;
// a placeholder missing from the text logs a warning and that pair is skipped.
//
// The state is static game state kept in the running engine (each engine starts with no
// language). Main thread only; GetWithParams and ReplaceTokens share two work buffers and are not
// re-entrant.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/event.h"
#include "frontend/core/localization_language.h"
#include "frontend/core/number_culture.h"
#include "platform/engine/core/ref.h"

namespace frontend {

class Localization {
 public:
  // The fixed texts of the lookups.
  static constexpr std::string_view kOpenDelimiter = "{";
  static constexpr std::string_view kCloseDelimiter = "}";
  static constexpr std::string_view kMissingKeyPrefix = "#";
  // The culture's decimal and group separators (the same for every language).
  static constexpr std::string_view kDecimalSeparator = ".";
  static constexpr std::string_view kGroupSeparator = ",";

  // Fonts (LocalizedFont): a language's fonts are the font assets kFontFolder + name; a world-space
  // text of font F also takes the shared material kFontMaterialPrefix + F + kFontMaterialSuffix
  // when there is one. The alternative-font option is the on/off preference
  // kAlternativeFontPreference (the display options write it). Outside kLanguageSceneName, where
  // the player picks the language, only texts marked to follow always change with it.
  static constexpr std::string_view kFontFolder = "Fonts/";
  static constexpr std::string_view kFontMaterialPrefix = "Fonts/Materials/";
  static constexpr std::string_view kFontMaterialSuffix = " World";
  static constexpr std::string_view kAlternativeFontPreference = "Options.AlternativeFont";
  static constexpr std::string_view kLanguageSceneName = "Menu";

  // The text of the key in the current language, unchanged (also when empty).
  static std::string Get(std::string_view key);
  // The key's text with each placeholder {name} replaced, pair by pair on the text as the earlier
  // pairs left it: pairs = {name0, value0, name1, value1, ...}. Throws std::invalid_argument
  // for an odd count (before any lookup); without pairs it is Get.
  static std::string GetWithParams(std::string_view key);
  static std::string GetWithParams(std::string_view key, const std::vector<std::string>& pairs);

  // Makes the language current: its table merged with its fallback chain (own texts win), its id,
  // its code lower-cased, a new culture; then raises the language-changed event. A missing
  // language or a chain without a code throws std::invalid_argument and changes nothing.
  static void SetLanguage(const platform::engine::Ref<LocalizationLanguage>& language);
  // Writes the language's chain into the current table, fallbacks first, overwriting.
  static void FillFromLanguage(const platform::engine::Ref<LocalizationLanguage>& language);

  static bool IsLoaded();
  // These need a current language (std::logic_error otherwise).
  static bool HasKey(std::string_view key);
  // The keys prefix0, prefix1, ... the table holds: a missing prefix0 is skipped, the first
  // missing key from prefix1 on ends the list.
  static std::vector<std::string> GetNumberedKeys(std::string_view prefix);

  // The template with each {tokens[i]} replaced by replacements[i], index by index; lists of
  // different lengths throw std::invalid_argument.
  static std::string ReplaceTokens(std::string_view templateText,
                                   const std::vector<std::string>& tokens,
                                   const std::vector<std::string>& replacements);

  [[nodiscard]] static base::Subscription AddLanguageChangedListener(std::function<void()> action);
  static void RemoveLanguageChangedListener(base::Subscription& listener);
  static base::Event<>& LanguageChanged();

  static const NumberCulture& Culture();
  static int32_t LanguageId();
  static platform::engine::Ref<LocalizationLanguage> CurrentLanguage();
  // Lower-case; empty until a language is current.
  static const std::string& LanguageCode();
};

}  // namespace frontend
