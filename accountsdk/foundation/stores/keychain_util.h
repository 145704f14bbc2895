#pragma once

// One stored value per key as a keychain generic-password item (service = account = the key,
// readable after the first unlock), the value kept in the archive form of
// platform/phone/value_archive.h. Keychain items survive a reinstall. Any thread.
//
//   KeychainUtil::Save("templetUsername", "guest1");
//   std::optional<platform::phone::Value> v = KeychainUtil::Load("templetUsername");
//
// A save writes the new item before the old one goes: an update in place when the item exists
// (the keychain replaces its file atomically), else an add; a failure leaves the old value and
// is reported as false.

#include <optional>
#include <string>
#include <string_view>

#include "platform/phone/keychain.h"
#include "platform/phone/types.h"

namespace accountsdk {

class KeychainUtil {
 public:
  static platform::phone::KeychainQuery GetKeychainQuery(std::string_view key);
  static bool Save(std::string_view key, const platform::phone::Value& value);
  // Nothing when there is no item or it cannot be read.
  static std::optional<platform::phone::Value> Load(std::string_view key);
  // True when the item is gone after (also when there was none).
  static bool Delete(std::string_view key);
};

}  // namespace accountsdk
