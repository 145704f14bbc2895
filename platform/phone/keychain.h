#pragma once

// The keychain: generic-password items that outlive the application's files (a reinstall wipes
// app/, not keychain/). Items are keyed by (group, service, account); all items live in one
// file, keychain/items.json, owner-only (0600 in a 0700 folder, never opened through a symbolic
// link; wider modes are tightened and logged), rewritten atomically under a mutex, so any
// thread may call. A change is in memory only once it is on disk: a failed write changes
// nothing and reports an I/O error.
//
//   KeychainItem item;
//   item.service = item.account = "QVSDKUUID";
//   item.data = bytes;
//   int32_t status = Keychain::Shared().Add(item);   // kKeychainSuccess or an error status
//
// The file is sealed at rest (base::SealedBox, AES-256-GCM): it holds none of the items' data or
// attributes in the clear. The key ("keychain") is kept outside the data root by base::SealingKeys:
// in the desktop's secret service where one runs (setting "keychain.secret_service", true unless
// set false), else in a key file in the folder the setting "keychain.key_folder" names (by
// default $DEPOSITS_KEY_FOLDER, else ~/.config/<app id>/keys). Without a key nothing is
// written (an I/O error), never the items in the clear. A file sealed with a key that is not
// there now is left as it is (I/O errors until the key is back); a plain file written before
// the keychain was sealed is read and sealed at once.
// Inside the seal the items are JSON (ParseKeychainItems), the data as Base64.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/atomic_file.h"
#include "base/sealing/sealing_keys.h"
#include "platform/phone/types.h"

namespace platform::phone {

inline constexpr int32_t kKeychainSuccess = 0;
inline constexpr int32_t kKeychainItemNotFound = -25300;
inline constexpr int32_t kKeychainDuplicateItem = -25299;
inline constexpr int32_t kKeychainIoError = -36;

// The accessibility class of items readable once the device was unlocked after start-up.
inline constexpr const char* kKeychainAccessibleAfterFirstUnlock = "AfterFirstUnlock";

struct KeychainItem {
  std::string service;
  std::string account;
  std::string group;
  std::string generic;
  std::string label;
  std::string description;
  std::string accessible;
  Bytes data;
  friend bool operator==(const KeychainItem&, const KeychainItem&) = default;
};

// Present fields must match exactly; absent fields match anything.
struct KeychainQuery {
  std::optional<std::string> service = std::nullopt;
  std::optional<std::string> account = std::nullopt;
  std::optional<std::string> group = std::nullopt;
  std::optional<std::string> generic = std::nullopt;
};

// The attributes an update sets; absent ones stay as they are.
struct KeychainAttributes {
  std::optional<std::string> service = std::nullopt;
  std::optional<std::string> account = std::nullopt;
  std::optional<std::string> group = std::nullopt;
  std::optional<std::string> generic = std::nullopt;
  std::optional<std::string> label = std::nullopt;
  std::optional<std::string> description = std::nullopt;
  std::optional<std::string> accessible = std::nullopt;
  std::optional<Bytes> data = std::nullopt;
};

enum class KeychainOperation { Add, CopyMatching, Update, Delete };

class Keychain {
 public:
  // Given an operation, returns a status to answer instead of running it, or nothing.
  using FaultInjector = std::function<std::optional<int32_t>(KeychainOperation)>;

  static Keychain& Shared();

  int32_t Add(const KeychainItem& item);
  // The first matching item (in the order they were added).
  int32_t CopyMatching(const KeychainQuery& query, KeychainItem* out);
  int32_t CopyAllMatching(const KeychainQuery& query, std::vector<KeychainItem>* out);
  // Updates every matching item.
  int32_t Update(const KeychainQuery& query, const KeychainAttributes& attributes);
  // Deletes every matching item.
  int32_t Delete(const KeychainQuery& query);

  void SetFaultInjectorForTesting(FaultInjector injector);
  // Called before each step of the file write; throwing fails the write there.
  void SetWriteHookForTesting(std::function<void(base::AtomicWriteStep)> hook);
  // Reads the file again on next use, as a restarted process would.
  void ReloadForTesting();

 private:
  Keychain() = default;
  std::optional<int32_t> Injected(KeychainOperation op);
  base::SealingKeys& KeysLocked();
  int32_t LoadLocked();
  int32_t StoreLocked(const std::vector<KeychainItem>& items);

  std::mutex mutex_;
  bool loaded_ = false;
  std::vector<KeychainItem> items_;
  // Made from the settings at the first use (and again after ReloadForTesting).
  std::unique_ptr<base::SealingKeys> keys_;
  FaultInjector injector_;
  std::function<void(base::AtomicWriteStep)> writeHook_;
};

// The keychain file's form: {"version": 1, "items": [{"service": ..., "data": "<Base64>"}]}.
// Parsing gives nothing for anything else (the file is read back from disk, so it is checked).
std::optional<std::vector<KeychainItem>> ParseKeychainItems(std::span<const uint8_t> bytes);
std::string SerializeKeychainItems(const std::vector<KeychainItem>& items);

}  // namespace platform::phone
