#include "accountsdk/foundation/stores/keychain_util.h"

#include <spdlog/spdlog.h>

#include "base/logging.h"
#include "platform/phone/value_archive.h"

namespace accountsdk {

using platform::phone::Keychain;
using platform::phone::KeychainQuery;

KeychainQuery KeychainUtil::GetKeychainQuery(std::string_view key) {
  KeychainQuery query;
  query.service = std::string(key);
  query.account = std::string(key);
  return query;
}

bool KeychainUtil::Save(std::string_view key, const platform::phone::Value& value) {
  auto& keychain = Keychain::Shared();
  platform::phone::Bytes data;
  try {
    data = platform::phone::ArchiveValue(value);
  } catch (const platform::phone::Value::exception&) {
    base::GetLogger("KeychainUtil")
        ->error("the value for the item {} holds text that is not UTF-8; not saved", key);
    return false;
  }
  platform::phone::KeychainAttributes attributes;
  attributes.data = data;
  attributes.accessible = platform::phone::kKeychainAccessibleAfterFirstUnlock;
  int32_t status = keychain.Update(GetKeychainQuery(key), attributes);
  if (status == platform::phone::kKeychainItemNotFound) {
    platform::phone::KeychainItem item;
    item.service = std::string(key);
    item.account = std::string(key);
    item.accessible = platform::phone::kKeychainAccessibleAfterFirstUnlock;
    item.data = data;
    status = keychain.Add(item);
    // Another thread added it in between: replace that one.
    if (status == platform::phone::kKeychainDuplicateItem) {
      status = keychain.Update(GetKeychainQuery(key), attributes);
    }
  }
  if (status != platform::phone::kKeychainSuccess) {
    base::GetLogger("KeychainUtil")->error("saving the item {} failed: {}", key, status);
    return false;
  }
  return true;
}

std::optional<platform::phone::Value> KeychainUtil::Load(std::string_view key) {
  platform::phone::KeychainItem item;
  if (Keychain::Shared().CopyMatching(GetKeychainQuery(key), &item) !=
      platform::phone::kKeychainSuccess) {
    return std::nullopt;
  }
  auto value = platform::phone::UnarchiveValue(item.data);
  if (!value) base::GetLogger("KeychainUtil")->warn("the item {} cannot be read", key);
  return value;
}

bool KeychainUtil::Delete(std::string_view key) {
  const int32_t status = Keychain::Shared().Delete(GetKeychainQuery(key));
  return status == platform::phone::kKeychainSuccess ||
         status == platform::phone::kKeychainItemNotFound;
}

}  // namespace accountsdk
