#include "accountsdk/foundation/stores/qv_keychain_item_wrapper.h"

#include <spdlog/spdlog.h>

#include "base/logging.h"
#include "platform/phone/text_encoding.h"

namespace accountsdk {
namespace {

using platform::phone::Keychain;
using platform::phone::KeychainItem;
using platform::phone::Value;

std::string TextOf(const Value& data, const char* key) {
  const auto it = data.find(key);
  return it != data.end() && it->is_string() ? it->get<std::string>() : std::string();
}

platform::phone::Value ToData(const KeychainItem& item) {
  std::string text(item.data.begin(), item.data.end());
  if (!platform::phone::IsValidUtf8(text)) text.clear();
  return Value{{QVKeychainItemWrapper::kClass, QVKeychainItemWrapper::kGenericPassword},
               {QVKeychainItemWrapper::kGeneric, item.generic},
               {QVKeychainItemWrapper::kGroup, item.group},
               {QVKeychainItemWrapper::kService, item.service},
               {QVKeychainItemWrapper::kAccount, item.account},
               {QVKeychainItemWrapper::kLabel, item.label},
               {QVKeychainItemWrapper::kDescription, item.description},
               {QVKeychainItemWrapper::kAccessible, item.accessible},
               {QVKeychainItemWrapper::kData, text}};
}

KeychainItem ToItem(const Value& data) {
  KeychainItem item;
  item.generic = TextOf(data, QVKeychainItemWrapper::kGeneric);
  item.group = TextOf(data, QVKeychainItemWrapper::kGroup);
  item.service = TextOf(data, QVKeychainItemWrapper::kService);
  item.account = TextOf(data, QVKeychainItemWrapper::kAccount);
  item.label = TextOf(data, QVKeychainItemWrapper::kLabel);
  item.description = TextOf(data, QVKeychainItemWrapper::kDescription);
  item.accessible = TextOf(data, QVKeychainItemWrapper::kAccessible);
  const std::string text = TextOf(data, QVKeychainItemWrapper::kData);
  item.data.assign(text.begin(), text.end());
  return item;
}

platform::phone::KeychainQuery KeyQuery(const KeychainItem& item) {
  platform::phone::KeychainQuery q;
  q.group = item.group;
  q.service = item.service;
  q.account = item.account;
  return q;
}

}  // namespace

QVKeychainItemWrapper::QVKeychainItemWrapper(std::string_view identifier,
                                             std::optional<std::string> accessGroup) {
  qvGenericPasswordQuery_.generic = std::string(identifier);
  if (accessGroup) qvGenericPasswordQuery_.group = *accessGroup;
  KeychainItem found;
  if (Keychain::Shared().CopyMatching(qvGenericPasswordQuery_, &found) ==
      platform::phone::kKeychainSuccess) {
    qvKeychainItemData_ = ToData(found);
    return;
  }
  ResetKeychainItem();
  qvKeychainItemData_[kGeneric] = std::string(identifier);
  if (accessGroup) qvKeychainItemData_[kGroup] = *accessGroup;
}

std::optional<Value> QVKeychainItemWrapper::ObjectForKey(std::string_view key) const {
  const auto it = qvKeychainItemData_.find(std::string(key));
  if (it == qvKeychainItemData_.end() || it->is_null()) return std::nullopt;
  return *it;
}

bool QVKeychainItemWrapper::SetObjectForKey(const Value& value, std::string_view key) {
  if (value.is_null()) return true;
  const std::string k(key);
  const auto it = qvKeychainItemData_.find(k);
  if (it != qvKeychainItemData_.end() && *it == value) return true;
  qvKeychainItemData_[k] = value;
  return Write();
}

void QVKeychainItemWrapper::ResetKeychainItem() {
  if (qvKeychainItemData_.is_object()) {
    const int32_t status = Keychain::Shared().Delete(KeyQuery(ToItem(qvKeychainItemData_)));
    if (status != platform::phone::kKeychainSuccess &&
        status != platform::phone::kKeychainItemNotFound) {
      base::GetLogger("QVKeychainItemWrapper")->error("deleting the item failed: {}", status);
    }
  } else {
    qvKeychainItemData_ = Value::object();
  }
  qvKeychainItemData_[kAccount] = "";
  qvKeychainItemData_[kLabel] = "";
  qvKeychainItemData_[kDescription] = "";
  qvKeychainItemData_[kData] = "";
}

bool QVKeychainItemWrapper::Write() {
  auto& keychain = Keychain::Shared();
  const KeychainItem item = ToItem(qvKeychainItemData_);
  KeychainItem found;
  int32_t status = keychain.CopyMatching(qvGenericPasswordQuery_, &found);
  if (status == platform::phone::kKeychainItemNotFound) {
    status = keychain.Add(item);
  } else if (status == platform::phone::kKeychainSuccess) {
    platform::phone::KeychainAttributes a;
    a.generic = item.generic;
    a.group = item.group;
    a.service = item.service;
    a.account = item.account;
    a.label = item.label;
    a.description = item.description;
    a.accessible = item.accessible;
    a.data = item.data;
    status = keychain.Update(KeyQuery(found), a);
  }
  if (status != platform::phone::kKeychainSuccess) {
    base::GetLogger("QVKeychainItemWrapper")->error("writing the item failed: {}", status);
    return false;
  }
  return true;
}

}  // namespace accountsdk
