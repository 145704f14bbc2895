/*
 * Keeps the language choice twice: the user defaults hold a code and a number, and the members
 * hold a working copy guarded by the mutex. Initialise fills the members from the defaults,
 * SetLanguage writes both and then announces the change, and text lookups read only the members.
 * GetLanguage and GetLanguageStr go back to the defaults, so the plain setters, which change
 * members alone, do not affect them.
 */
#include "accountsdk/foundation/config/language_manage.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <limits>

#include "accountsdk/foundation/stores/user_default_manage.h"
#include "base/logging.h"
#include "platform/phone/bundle.h"
#include "platform/phone/locale_info.h"
#include "platform/phone/notification_center.h"
#include "platform/phone/user_defaults.h"

namespace accountsdk {
namespace {

using platform::phone::Value;

auto Log() { return base::GetLogger("LanguageManage"); }

std::optional<std::string> StoredCode() {
  const auto stored = UserDefaultManage::ShareInstance().GetValueForKey(LanguageManage::kTypeKey);
  // A stored value that is not a string counts as no choice, so Initialise replaces it with kAuto.
  if (!stored || !stored->is_string()) return std::nullopt;
  return stored->get<std::string>();
}

}  // namespace

LanguageManage& LanguageManage::ShareInstance() {
  static LanguageManage* manage = new LanguageManage();
  return *manage;
}

LanguageManage::LanguageManage() { Initialise(); }

void LanguageManage::Initialise() {
  const auto stored = StoredCode();
  std::lock_guard lock(mutex_);
  if (!stored || *stored == kAuto) {
    isAuto_ = true;
    languageType_ = kAuto;
    // Without this write GetLanguageStr would give nothing until the game makes a choice.
    UserDefaultManage::ShareInstance().SetValue(kAuto, kTypeKey);
  } else {
    isAuto_ = false;
    languageType_ = *stored;
  }
  // Worked out in both modes, because SetLanguage(0) switches to automatic without asking the
  // device again. front() needs a list with at least one entry.
  defaultLanguage_ = DeviceCode(platform::phone::LocaleInfo::PreferredLanguages().front());
}

void LanguageManage::ResetForTesting() { Initialise(); }

std::string LanguageManage::CodeOfType(uint32_t type) {
  switch (type) {
    case 0:
      return kAuto;
    case 2:
      return "zh-Hant";
    case 3:
      return "en";
    case 4:
      return "ja";
    case 5:
      return "ko";
    default:
      return "zh-Hans";
  }
}

std::string LanguageManage::DeviceCode(std::string_view preferred) {
  // Cut in UTF-16 units as the platform counts; language tags are ASCII, so bytes serve.
  const std::string_view cut = preferred.substr(0, 7);
  if (cut == "en" || cut == "zh-Hans" || cut == "zh-Hant") return std::string(cut);
  // "ja-JP" fails the whole-tag test above but matches here on "ja"; "en-AU" matches neither and
  // gets "en" from the last return.
  const std::string_view two = cut.substr(0, 2);
  if (two == "ja" || two == "ko") return std::string(two);
  return "en";
}

void LanguageManage::SetLanguage(uint32_t type) {
  const std::string code = CodeOfType(type);
  auto& defaults = UserDefaultManage::ShareInstance();
  defaults.SetValue(code, kTypeKey);
  // The number is stored as given: type 7 reads back as 7 although its code is "zh-Hans".
  defaults.SetValue(type, kNumberKey);
  {
    std::lock_guard lock(mutex_);
    isAuto_ = type == 0;
    languageType_ = code;
  }
  // Posted after the lock is released: the mutex is not recursive, so an observer that fetched a
  // text during the post would otherwise block on it.
  platform::phone::NotificationCenter::Default().Post(kReloadNotification);
}

uint32_t LanguageManage::GetLanguage() const {
  const auto stored = UserDefaultManage::ShareInstance().GetValueForKey(kNumberKey);
  const int64_t number = platform::phone::UserDefaults::AsInteger(stored);
  // Clamped while still 64 bits wide, so a stored -4 gives 0 instead of wrapping to 4294967292.
  return static_cast<uint32_t>(
      std::clamp<int64_t>(number, 0, std::numeric_limits<uint32_t>::max()));
}

std::optional<std::string> LanguageManage::GetLanguageStr() const {
  const auto stored = StoredCode();
  if (stored && *stored == kAuto) {
    return DeviceCode(platform::phone::LocaleInfo::PreferredLanguages().front());
  }
  return stored;
}

std::string LanguageManage::GetPreferredLanguage() const {
  std::string first = platform::phone::LocaleInfo::PreferredLanguages().front();
  Log()->info("系统当前语言:{}", first);
  return first;
}

std::optional<std::string> LanguageManage::LocalizedStringByKey(std::string_view key,
                                                                std::string_view table) const {
  // Looked up once per process; a missing bundle is remembered too.
  static const std::optional<platform::phone::Bundle> bundle =
      platform::phone::Bundle::Main().Nested("quorvelbundle.bundle");
  if (!bundle) return std::nullopt;
  std::string folder;
  {
    // The mode and the code are read under one lock so they belong together; the table lookup then
    // runs on a copy, without the lock.
    std::lock_guard lock(mutex_);
    folder = isAuto_ ? defaultLanguage_ : languageType_;
  }
  return bundle->LocalizedString(key, table, folder, "");
}

std::string LanguageManage::LanguageType() const {
  std::lock_guard lock(mutex_);
  return languageType_;
}

// Changes lookups only while isAuto_ is false; nothing is stored or posted.
void LanguageManage::SetLanguageType(std::string code) {
  std::lock_guard lock(mutex_);
  languageType_ = std::move(code);
}

bool LanguageManage::IsAuto() const {
  std::lock_guard lock(mutex_);
  return isAuto_;
}

void LanguageManage::SetIsAuto(bool automatic) {
  std::lock_guard lock(mutex_);
  isAuto_ = automatic;
}

std::string LanguageManage::DefaultLanguage() const {
  std::lock_guard lock(mutex_);
  return defaultLanguage_;
}

void LanguageManage::SetDefaultLanguage(std::string code) {
  std::lock_guard lock(mutex_);
  defaultLanguage_ = std::move(code);
}

std::string LocalizedText(std::string_view key) {
  return LanguageManage::ShareInstance()
      .LocalizedStringByKey(key, "Localizable")
      .value_or(std::string(key));
}

}  // namespace accountsdk
