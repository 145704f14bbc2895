#include "accountsdk/foundation/user_default_manage.h"

#include "platform/phone/user_defaults.h"

namespace accountsdk {

using platform::phone::UserDefaults;
using platform::phone::Value;

UserDefaultManage& UserDefaultManage::ShareInstance() {
  static UserDefaultManage* manage = new UserDefaultManage();
  return *manage;
}

std::optional<Value> UserDefaultManage::GetValueForKey(std::string_view key) const {
  return UserDefaults::Standard().Get(key);
}

std::optional<Value> UserDefaultManage::GetValueForKey(std::string_view key,
                                                       const std::optional<Value>& dflt) {
  if (auto value = UserDefaults::Standard().Get(key)) return value;
  if (!dflt || dflt->is_null()) return std::nullopt;
  UserDefaults::Standard().Set(key, *dflt);
  return dflt;
}

void UserDefaultManage::SetValue(const Value& value, std::string_view key) {
  UserDefaults::Standard().Set(key, value.is_null() ? Value("") : value);
  UserDefaults::Standard().Synchronize();
}

void UserDefaultManage::RemoveValueForKey(std::string_view key) {
  UserDefaults::Standard().Remove(key);
  UserDefaults::Standard().Synchronize();
}

}  // namespace accountsdk
