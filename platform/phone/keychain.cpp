/*
 * Keeps a list of items in memory that mirrors one sealed file. Each operation takes the mutex,
 * asks the fault injector, has LoadLocked read the file if that has not happened yet, and then
 * works on items_. Changes are made to a copy, which StoreLocked serialises, seals and writes; the
 * copy replaces items_ only after that succeeds. Loading runs the other way: open, unseal, parse,
 * and set the file aside when its contents make no sense. Methods ending in Locked rely on the
 * caller holding mutex_.
 */
#include "platform/phone/keychain.h"

#include <fcntl.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <tuple>

#include "base/logging.h"
#include "base/sealing/sealed_box.h"
#include "platform/phone/codecs.h"
#include "platform/phone/file_util.h"
#include "platform/phone/json_reader.h"
#include "platform/phone/sandbox.h"
#include "platform/phone/settings.h"

namespace platform::phone {
namespace {

// 16 MiB, checked against the file's size before a buffer is allocated, and again by the JSON
// reader.
constexpr std::size_t kMaxKeychainBytes = 16 << 20;
constexpr std::size_t kMaxKeychainItems = 100'000;
// The sealing key's name and the purpose bound into the seal.
constexpr const char* kKeyName = "keychain";
// Seal and Open must be given the same text. Changing it would make existing files fail to open,
// and LoadLocked would then set them aside as damaged.
constexpr const char* kSealPurpose = "keychain items";

// A query with no fields set matches every item, so a Delete with one empties the keychain.
// `generic` can be searched by but is not part of an item's key.
bool Matches(const KeychainItem& item, const KeychainQuery& q) {
  return (!q.service || *q.service == item.service) && (!q.account || *q.account == item.account) &&
         (!q.group || *q.group == item.group) && (!q.generic || *q.generic == item.generic);
}

// A tuple of references, not copies: compare it at once, while the item is still alive.
auto KeyOf(const KeychainItem& item) { return std::tie(item.group, item.service, item.account); }

// Tightens a mode wider than `wanted`, logging that it did.
void Tighten(int fd, const std::string& path, mode_t wanted) {
  // Works on the open descriptor, so the mode is checked and changed on the very file that is
  // read, even if the path is replaced meanwhile.
  struct stat st {};
  if (::fstat(fd, &st) != 0) return;
  // Only bits beyond `wanted` count: 0644 against 0600 leaves 0044 and is tightened, while 0400
  // leaves nothing and stays as it is.
  if ((st.st_mode & 0777 & ~wanted) == 0) return;
  base::GetLogger("Keychain")
      ->warn("{} had mode {:o}; tightened to {:o}", path, st.st_mode & 0777, wanted);
  if (::fchmod(fd, wanted) != 0) {
    base::GetLogger("Keychain")->error("cannot tighten {}: {}", path, std::strerror(errno));
  }
}

}  // namespace

// All or nothing: one bad entry refuses the whole text. Skipping it would lose it for good,
// because the next change rewrites the file from the parsed list.
std::optional<std::vector<KeychainItem>> ParseKeychainItems(std::span<const uint8_t> bytes) {
  const auto root =
      ParseJsonBounded(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                       kMaxKeychainBytes);
  if (!root || !root->is_object()) return std::nullopt;
  const auto version = root->find("version");
  // Must be an integer in the text as well: 1.0 is read as a floating-point number and refused.
  if (version == root->end() || !version->is_number_integer() || version->get<int64_t>() != 1) {
    return std::nullopt;
  }
  const auto list = root->find("items");
  if (list == root->end() || !list->is_array() || list->size() > kMaxKeychainItems) {
    return std::nullopt;
  }
  std::vector<KeychainItem> items;
  std::set<std::tuple<std::string, std::string, std::string>> keys;
  for (const auto& entry : *list) {
    if (!entry.is_object()) return std::nullopt;
    KeychainItem item;
    // A missing field is accepted and leaves the string empty; a field that is present but not a
    // string fails the parse.
    const auto text = [&](const char* name, std::string& into) {
      const auto it = entry.find(name);
      if (it == entry.end()) return true;
      if (!it->is_string()) return false;
      into = it->get<std::string>();
      return true;
    };
    std::string data;
    if (!text("service", item.service) || !text("account", item.account) ||
        !text("group", item.group) || !text("generic", item.generic) ||
        !text("label", item.label) || !text("description", item.description) ||
        !text("accessible", item.accessible) || !text("data", data)) {
      return std::nullopt;
    }
    auto decoded = Base64DecodeStrict(data);
    if (!decoded) return std::nullopt;
    item.data = std::move(*decoded);
    // Add and Update keep the key unique, so a second item with the same key means the file is not
    // one they wrote.
    if (!keys.emplace(item.group, item.service, item.account).second) return std::nullopt;
    items.push_back(std::move(item));
  }
  return items;
}

std::string SerializeKeychainItems(const std::vector<KeychainItem>& items) {
  Value list = Value::array();
  for (const auto& item : items) {
    list.push_back(Value{{"service", item.service},
                         {"account", item.account},
                         {"group", item.group},
                         {"generic", item.generic},
                         {"label", item.label},
                         {"description", item.description},
                         {"accessible", item.accessible},
                         {"data", Base64Encode(item.data)}});
  }
  return Value{{"version", 1}, {"items", std::move(list)}}.dump();
}

Keychain& Keychain::Shared() {
  // Never deleted, so code that runs during process exit can still use the keychain.
  static Keychain* keychain = new Keychain();
  return *keychain;
}

void Keychain::SetFaultInjectorForTesting(FaultInjector injector) {
  std::lock_guard lock(mutex_);
  injector_ = std::move(injector);
}

void Keychain::SetWriteHookForTesting(std::function<void(base::AtomicWriteStep)> hook) {
  std::lock_guard lock(mutex_);
  writeHook_ = std::move(hook);
}

// Drops the keys too, so KeysLocked reads the settings again. No change is lost, since items_
// never holds one that was not written.
void Keychain::ReloadForTesting() {
  std::lock_guard lock(mutex_);
  loaded_ = false;
  items_.clear();
  keys_.reset();
}

// Built once and kept: a setting changed later has no effect until ReloadForTesting clears the
// keys.
base::SealingKeys& Keychain::KeysLocked() {
  if (!keys_) {
    const Settings& settings = Settings::Get();
    base::SealingKeysOptions options =
        base::SealingKeys::DefaultOptions(settings.String("app.id", "deposits"));
    options.keyFolder = settings.String("keychain.key_folder", options.keyFolder.string());
    // Clearing the application name is what switches the secret service off.
    if (!settings.Bool("keychain.secret_service", true)) options.secretServiceApplication.clear();
    keys_ = std::make_unique<base::SealingKeys>(std::move(options));
  }
  return *keys_;
}

std::optional<int32_t> Keychain::Injected(KeychainOperation op) {
  if (!injector_) return std::nullopt;
  // Called with mutex_ held, so an injector that calls back into the keychain would deadlock. The
  // write hook runs under the same lock.
  return injector_(op);
}

// Reads the file at most once. Every failing path returns before loaded_ is set, so the next
// operation tries again from the start instead of working on an empty list.
int32_t Keychain::LoadLocked() {
  if (loaded_) return kKeychainSuccess;
  auto logger = base::GetLogger("Keychain");
  const auto dir = Sandbox::KeychainDir();
  if (!CreateDirectories(dir, 0700)) {
    logger->error("cannot create the keychain folder {}", dir.string());
    return kKeychainIoError;
  }
  // O_NOFOLLOW makes the open fail if the folder itself is a symbolic link; O_DIRECTORY makes it
  // fail for anything that is not a folder.
  const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dirFd < 0) {
    logger->error("cannot open the keychain folder {}: {}", dir.string(), std::strerror(errno));
    return kKeychainIoError;
  }
  Tighten(dirFd, dir.string(), 0700);
  ::close(dirFd);

  const auto path = dir / "items.json";
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    // No file yet is a valid empty keychain. Nothing is written until the first change. Any other
    // error must not be taken for this, or the next Add would replace a file that exists.
    if (errno == ENOENT) {
      items_.clear();
      loaded_ = true;
      return kKeychainSuccess;
    }
    logger->error("cannot open {}: {}", path.string(), std::strerror(errno));
    return kKeychainIoError;
  }
  Tighten(fd, path.string(), 0600);
  struct stat st {};
  // Asked of the open descriptor, so the answer is about the file being read. The size must be
  // bounded here because it sets the allocation below.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<uint64_t>(st.st_size) > kMaxKeychainBytes) {
    ::close(fd);
    logger->error("{} is not a keychain file of bounded size", path.string());
    return kKeychainIoError;
  }
  Bytes bytes(static_cast<std::size_t>(st.st_size));
  std::size_t got = 0;
  int readError = 0;
  // A read may return less than was asked for, so the pieces are added up. An interrupted call is
  // repeated; a return of 0 before the end means the file shrank, and readError stays 0 to tell
  // that from a real error.
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) readError = errno;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (got < bytes.size()) {
    // A failed or short read says nothing about the file's contents: setting it aside as
    // damaged would forget every stored login over a passing I/O error. Report it; the next
    // call reads again.
    logger->error("cannot read {}: {}", path.string(),
                  readError != 0 ? std::strerror(readError) : "the file shrank while read");
    return kKeychainIoError;
  }
  std::optional<std::vector<KeychainItem>> parsed;
  bool writtenPlain = false;
  if (base::SealedBox::IsSealed(bytes)) {
    std::string why;
    // If no key id can be read from the seal, `parsed` stays empty and the file is handled as
    // damaged below.
    if (const auto id = base::SealedBox::KeyIdOf(bytes)) {
      const std::optional<base::SealingKey> key = KeysLocked().ForOpening(kKeyName, *id, &why);
      if (!key) {
        // Not damage: the key may come back (a secret service that runs again, a key folder
        // set back). Until then the file is left as it is and nothing is written over it.
        logger->error("{} is sealed with a key that is not here now: {}", path.string(), why);
        return kKeychainIoError;
      }
      // The key is at hand here, so a seal that does not open counts as damage, unlike a missing
      // key.
      if (auto plain = base::SealedBox::Open(bytes, *key, kSealPurpose, &why)) {
        parsed = ParseKeychainItems(*plain);
        base::SealedBox::Wipe(*plain);
      }
    }
  } else {
    parsed = ParseKeychainItems(bytes);
    // Set only if the parse succeeded, so a damaged plain file is set aside and not sealed over.
    writtenPlain = parsed.has_value();
  }
  // Wiped on the sealed path as well, because for a plain file this buffer holds the items in the
  // clear.
  base::SealedBox::Wipe(bytes);
  if (!parsed) {
    // Each damaged copy is kept ("items.json.corrupt", ".corrupt.2", ...): an earlier one may
    // hold logins a later one lost. One that cannot be set aside stays where it is, and the
    // keychain answers I/O errors rather than write over it.
    std::string why;
    const auto aside = base::SetAside(path, ".corrupt", &why);
    if (!aside) {
      logger->error("{} is damaged and could not be set aside: {}", path.string(), why);
      return kKeychainIoError;
    }
    logger->error("{} is damaged; kept aside as {}, the keychain starts empty", path.string(),
                  aside->string());
    parsed.emplace();
  }
  items_ = std::move(*parsed);
  loaded_ = true;
  // Written before the keychain was sealed: sealed now, not only at the next change.
  if (writtenPlain && StoreLocked(items_) == kKeychainSuccess) {
    logger->info("{} was kept in the clear; it is sealed now", path.string());
  }
  return kKeychainSuccess;
}

// Takes the list as an argument instead of reading items_, so callers can offer a changed copy and
// keep the old list if this fails.
int32_t Keychain::StoreLocked(const std::vector<KeychainItem>& items) {
  const auto path = Sandbox::KeychainDir() / "items.json";
  std::string why;
  const std::optional<base::SealingKey> key = KeysLocked().ForSealing(kKeyName, &why);
  if (!key) {
    base::GetLogger("Keychain")->error("cannot seal the keychain, so nothing is written: {}", why);
    return kKeychainIoError;
  }
  std::string text = SerializeKeychainItems(items);
  std::vector<uint8_t> sealed;
  try {
    sealed = base::SealedBox::Seal(
        std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), *key, kSealPurpose);
  } catch (const std::exception& e) {
    // The text holds all items in the clear, so it is wiped on this way out as well as on the
    // normal one.
    base::SealedBox::Wipe(text);
    base::GetLogger("Keychain")->error("cannot seal the keychain: {}", e.what());
    return kKeychainIoError;
  }
  base::SealedBox::Wipe(text);
  base::AtomicWriteOptions options;
  options.permissions = 0600;
  // A hook that throws ends up in the handlers below, just as a real write error does.
  options.beforeStep = writeHook_;
  try {
    base::WriteFileAtomically(path, sealed, options);
  } catch (const base::AtomicWriteError& e) {
    if (e.step() == base::AtomicWriteStep::SyncDirectory) {
      // The new file is already in place; only its durability is in doubt.
      base::GetLogger("Keychain")->warn("keychain written, but not flushed: {}", e.what());
      // An error here would make the caller keep its old list while the file already holds the new
      // one.
      return kKeychainSuccess;
    }
    base::GetLogger("Keychain")->error("cannot write the keychain: {}", e.what());
    return kKeychainIoError;
  } catch (const std::exception& e) {
    base::GetLogger("Keychain")->error("cannot write the keychain: {}", e.what());
    return kKeychainIoError;
  }
  return kKeychainSuccess;
}

int32_t Keychain::Add(const KeychainItem& item) {
  std::lock_guard lock(mutex_);
  // Asked before loading, so an injected status needs no readable file.
  if (auto s = Injected(KeychainOperation::Add)) return *s;
  if (const int32_t s = LoadLocked(); s != kKeychainSuccess) return s;
  for (const auto& existing : items_) {
    // Group, service and account alone decide: an item with the same three and different data is
    // still a duplicate, and has to go through Update.
    if (KeyOf(existing) == KeyOf(item)) return kKeychainDuplicateItem;
  }
  auto next = items_;
  next.push_back(item);
  if (const int32_t s = StoreLocked(next); s != kKeychainSuccess) return s;
  items_ = std::move(next);
  return kKeychainSuccess;
}

int32_t Keychain::CopyMatching(const KeychainQuery& query, KeychainItem* out) {
  std::lock_guard lock(mutex_);
  if (auto s = Injected(KeychainOperation::CopyMatching)) return *s;
  if (const int32_t s = LoadLocked(); s != kKeychainSuccess) return s;
  for (const auto& item : items_) {
    if (Matches(item, query)) {
      // `out` may be null to ask only whether a match exists. It is left untouched when nothing
      // matches.
      if (out) *out = item;
      return kKeychainSuccess;
    }
  }
  return kKeychainItemNotFound;
}

int32_t Keychain::CopyAllMatching(const KeychainQuery& query, std::vector<KeychainItem>* out) {
  std::lock_guard lock(mutex_);
  // Shares its operation with CopyMatching, so one injected fault covers both lookups.
  if (auto s = Injected(KeychainOperation::CopyMatching)) return *s;
  if (const int32_t s = LoadLocked(); s != kKeychainSuccess) return s;
  std::vector<KeychainItem> found;
  for (const auto& item : items_) {
    if (Matches(item, query)) found.push_back(item);
  }
  if (found.empty()) return kKeychainItemNotFound;
  if (out) *out = std::move(found);
  return kKeychainSuccess;
}

int32_t Keychain::Update(const KeychainQuery& query, const KeychainAttributes& a) {
  std::lock_guard lock(mutex_);
  if (auto s = Injected(KeychainOperation::Update)) return *s;
  if (const int32_t s = LoadLocked(); s != kKeychainSuccess) return s;
  // Edited as a copy, so a duplicate key or a failed write leaves items_ as it was.
  auto next = items_;
  bool any = false;
  for (auto& item : next) {
    if (!Matches(item, query)) continue;
    any = true;
    if (a.service) item.service = *a.service;
    if (a.account) item.account = *a.account;
    if (a.group) item.group = *a.group;
    if (a.generic) item.generic = *a.generic;
    if (a.label) item.label = *a.label;
    if (a.description) item.description = *a.description;
    if (a.accessible) item.accessible = *a.accessible;
    if (a.data) item.data = *a.data;
  }
  if (!any) return kKeychainItemNotFound;
  // An update may change key fields, so keys are checked over the whole new list. With accounts
  // "a" and "b" under one service and group, a query by service that sets the account to "c" gives
  // both the same key: the answer is kKeychainDuplicateItem and nothing is written.
  std::set<std::tuple<std::string, std::string, std::string>> keys;
  for (const auto& item : next) {
    if (!keys.emplace(item.group, item.service, item.account).second) {
      return kKeychainDuplicateItem;
    }
  }
  if (const int32_t s = StoreLocked(next); s != kKeychainSuccess) return s;
  items_ = std::move(next);
  return kKeychainSuccess;
}

int32_t Keychain::Delete(const KeychainQuery& query) {
  std::lock_guard lock(mutex_);
  if (auto s = Injected(KeychainOperation::Delete)) return *s;
  if (const int32_t s = LoadLocked(); s != kKeychainSuccess) return s;
  auto next = items_;
  const auto removed = std::erase_if(next, [&](const auto& item) { return Matches(item, query); });
  // Returns before StoreLocked, so a query that matches nothing does not rewrite the file.
  if (removed == 0) return kKeychainItemNotFound;
  // Removing the last item writes an empty list; the file itself stays.
  if (const int32_t s = StoreLocked(next); s != kKeychainSuccess) return s;
  items_ = std::move(next);
  return kKeychainSuccess;
}

}  // namespace platform::phone
