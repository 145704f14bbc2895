/*
 * Reads the device's language and region from the settings on each call, with a default for every
 * value.
 */
#include "platform/phone/locale_info.h"

#include "platform/phone/settings.h"

namespace platform::phone {

std::string LocaleInfo::LanguageCode() { return Settings::Get().String("locale.language", "zh"); }

std::string LocaleInfo::CountryCode() { return Settings::Get().String("locale.country", "CN"); }

std::vector<std::string> LocaleInfo::PreferredLanguages() {
  std::vector<std::string> languages;
  if (const auto list = Settings::Get().Find("locale.preferred"); list && list->is_array()) {
    for (const auto& item : *list) {
      // Entries that are not strings or are empty are skipped, so a list holding only such entries
      // also ends in the default below.
      if (item.is_string() && !item.get<std::string>().empty()) {
        languages.push_back(item.get<std::string>());
      }
    }
  }
  if (languages.empty()) languages.push_back("zh-Hans-CN");
  return languages;
}

}  // namespace platform::phone
