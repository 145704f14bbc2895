#pragma once

// The device's language and region settings, from the settings "locale.language" ("zh"),
// "locale.country" ("CN") and "locale.preferred" (the preferred languages, first the most
// preferred; ["zh-Hans-CN"]). Thread-safe.
//
//   std::string first = LocaleInfo::PreferredLanguages().front();

#include <string>
#include <vector>

namespace platform::phone {

class LocaleInfo {
 public:
  static std::string LanguageCode();
  static std::string CountryCode();
  // Never empty: a missing or empty setting gives the default list.
  static std::vector<std::string> PreferredLanguages();
};

}  // namespace platform::phone
