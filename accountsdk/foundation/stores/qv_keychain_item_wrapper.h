#pragma once

// A second, attribute-level view of one generic-password item, found by its generic attribute
// (the identifier) and access group; the device identifier uses it. The item's attributes are
// held as a dictionary keyed by the attribute names below, the value data as text under "data".
//
//   QVKeychainItemWrapper uuid("UUID", std::nullopt);
//   uuid.SetObjectForKey("0F1E...", QVKeychainItemWrapper::kData);   // written at once
//   std::optional<platform::phone::Value> v = uuid.ObjectForKey(QVKeychainItemWrapper::kData);
//
// The keychain keys items by (group, service, account), which this wrapper leaves empty: two
// wrappers with different identifiers in one group share that key, so the second one's first
// write fails as a duplicate (reported by SetObjectForKey).

#include <optional>
#include <string>
#include <string_view>

#include "platform/phone/keychain.h"
#include "platform/phone/types.h"

namespace accountsdk {

class QVKeychainItemWrapper {
 public:
  static constexpr const char* kClass = "class";
  static constexpr const char* kGenericPassword = "genericPassword";
  static constexpr const char* kGeneric = "generic";
  static constexpr const char* kGroup = "group";
  static constexpr const char* kService = "service";
  static constexpr const char* kAccount = "account";
  static constexpr const char* kLabel = "label";
  static constexpr const char* kDescription = "description";
  static constexpr const char* kAccessible = "accessible";
  static constexpr const char* kData = "data";

  QVKeychainItemWrapper(std::string_view identifier, std::optional<std::string> accessGroup);

  std::optional<platform::phone::Value> ObjectForKey(std::string_view key) const;
  // An absent (null) value, or one equal to the present value, changes nothing; otherwise the
  // item is written to the keychain. Whether the item data is now in the keychain.
  bool SetObjectForKey(const platform::phone::Value& value, std::string_view key);
  // Deletes the item the data describes (when there is data), then empties account, label,
  // description and value data.
  void ResetKeychainItem();

  const platform::phone::Value& QvKeychainItemData() const { return qvKeychainItemData_; }
  const platform::phone::KeychainQuery& QvGenericPasswordQuery() const {
    return qvGenericPasswordQuery_;
  }

 private:
  bool Write();

  platform::phone::Value qvKeychainItemData_;
  platform::phone::KeychainQuery qvGenericPasswordQuery_;
};

}  // namespace accountsdk
