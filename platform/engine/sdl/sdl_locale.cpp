/*
 * Turns a POSIX locale name into the engine's SystemLanguage. DesktopLanguage picks one
 * environment variable and hands its text to SystemLanguageOfLocale, which cuts out the language,
 * settles Chinese by territory and looks the rest up in a constant table. No state is kept, so the
 * environment is read anew at each call.
 */
#include "platform/engine/sdl/sdl_locale.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace platform::engine::sdl {

namespace {

// Lowers ASCII letters only, by hand, so that the result does not depend on the C locale as
// std::tolower does; other bytes pass unchanged.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return lower;
}

struct Entry {
  std::string_view code;
  SystemLanguage language;
};

// ISO 639-1 codes of the languages the engine numbers (Chinese is decided by territory).
constexpr Entry kLanguages[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch},         {"en", SystemLanguage::English},
    {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},        {"el", SystemLanguage::Greek},
    {"he", SystemLanguage::Hebrew},        {"hu", SystemLanguage::Hungarian},
    {"is", SystemLanguage::Icelandic},     {"id", SystemLanguage::Indonesian},
    {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian},    {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},     {"no", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},      {"ru", SystemLanguage::Russian},
    {"sh", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
    {"sr", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian},     {"es", SystemLanguage::Spanish},
    {"sv", SystemLanguage::Swedish},       {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},       {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},
};

}  // namespace

SystemLanguage SystemLanguageOfLocale(std::string_view locale) {
  // The first '.' or '@' ends the name: "sr_RS@latin" leaves "sr_RS". With neither, the whole
  // locale is the name.
  const std::string_view name =
      locale.substr(0, std::min(locale.find_first_of(".@"), locale.size()));
  // Clamped so that name.size() means no territory. A raw npos would miss the test below, and
  // separator + 1 would wrap to 0, taking the whole name as the territory.
  const std::size_t separator = std::min(name.find('_'), name.size());
  const std::string language = Lower(name.substr(0, separator));
  if (language == "zh") {
    if (separator == name.size()) return SystemLanguage::Chinese;
    const std::string territory = Lower(name.substr(separator + 1));
    return territory == "tw" || territory == "hk" || territory == "mo"
               ? SystemLanguage::ChineseTraditional
               : SystemLanguage::ChineseSimplified;
  }
  for (const Entry& entry : kLanguages) {
    // The whole code has to match: "j", or the empty language of "_JP", finds no entry.
    if (entry.code == language) return entry.language;
  }
  return SystemLanguage::Unknown;
}

SystemLanguage DesktopLanguage() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // A value that is set but not known still ends the search: LC_ALL=C gives Unknown even when
    // LANG is ja_JP.
    if (value != nullptr && *value != '\0') return SystemLanguageOfLocale(value);
  }
  return SystemLanguage::Unknown;
}

}  // namespace platform::engine::sdl
