#pragma once

// The language of the SDK's texts: the device's preferred language (automatic) or the one the
// game chose, kept in the user defaults across launches. Texts come from the string tables of
// the SDK's resource bundle "quorvelbundle.bundle", one "<code>.lproj" folder per language.
//
//   LanguageManage::ShareInstance().SetLanguage(3);   // English; open panels reload
//   auto text = LanguageManage::ShareInstance().LocalizedStringByKey("QVExitAccount",
//                                                                    "Localizable");
//
// Types: 0 automatic ("AUTO_LANGUAGE_TYPE"), 1 "zh-Hans", 2 "zh-Hant", 3 "en", 4 "ja", 5 "ko";
// any type above 5 is "zh-Hans". The device's code: its first preferred language cut to 7
// characters, kept when "en", "zh-Hans" or "zh-Hant", else its first two letters when "ja" or
// "ko", else "en". Thread-safe.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace accountsdk {

class LanguageManage {
 public:
  static constexpr const char* kTypeKey = "QV_SDK_Language_Type_Key";
  static constexpr const char* kNumberKey = "QV_SDK_Language_Type_Number";
  static constexpr const char* kAuto = "AUTO_LANGUAGE_TYPE";
  static constexpr const char* kReloadNotification = "NOTIFICATION_SDK_LANGUAGE_RELOAD_VIEW";

  static LanguageManage& ShareInstance();

  // Stores the type and its code, then posts kReloadNotification.
  void SetLanguage(uint32_t type);
  // The stored type; 0 when none is stored.
  uint32_t GetLanguage() const;
  // The effective code (the device's, computed afresh, in automatic mode); nothing when no
  // choice is stored.
  std::optional<std::string> GetLanguageStr() const;
  // The key's text in the current language's table; the key itself when the table lacks it;
  // nothing when the bundle or the language's folder is missing.
  std::optional<std::string> LocalizedStringByKey(std::string_view key,
                                                  std::string_view table) const;
  // The device's first preferred language (logged).
  std::string GetPreferredLanguage() const;

  std::string LanguageType() const;
  void SetLanguageType(std::string code);
  bool IsAuto() const;
  void SetIsAuto(bool automatic);
  std::string DefaultLanguage() const;
  void SetDefaultLanguage(std::string code);

  // The code of a type; kAuto for 0.
  static std::string CodeOfType(uint32_t type);
  // The SDK's code for a preferred-language text.
  static std::string DeviceCode(std::string_view preferred);

  // As if the process started again: initialises anew from the user defaults and the device.
  void ResetForTesting();

 private:
  LanguageManage();
  void Initialise();

  mutable std::mutex mutex_;
  std::string languageType_;
  bool isAuto_ = true;
  std::string defaultLanguage_;
};

// The key's text in the current language's "Localizable" table; the key itself when the table
// lacks it or there is none (what the SDK's panels show).
std::string LocalizedText(std::string_view key);

}  // namespace accountsdk
