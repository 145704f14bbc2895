/*
 * Stores each sealing key as a hexadecimal password item in the secret service, found again by its
 * application and key attributes. Lookup, Store and Clear are blocking libsecret calls that share
 * one schema and pass the same two attributes, which is what makes them meet on the same item. Hex
 * and FromHex convert between key and text, and Taken turns a GLib error into the reason handed
 * back. The functions keep no state between calls apart from the schema, so not asking a silent
 * service again is up to the caller.
 */
#include "base/sealing/secret_service.h"

#include <libsecret/secret.h>
#include <openssl/crypto.h>
#include <sys/stat.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace base {
namespace {

const SecretSchema* Schema() {
  // Made once and kept for the process: libsecret holds schemas by reference count.
  static const SecretSchema* schema = secret_schema_new(
      "org.deposits.SealingKey", SECRET_SCHEMA_NONE, "application", SECRET_SCHEMA_ATTRIBUTE_STRING,
      "key", SECRET_SCHEMA_ATTRIBUTE_STRING, static_cast<const char*>(nullptr));
  return schema;
}

// Takes ownership of `error`: the message is copied before the error is freed, so the caller must
// not touch it afterwards. A null error gives "no answer".
std::string Taken(GError* error) {
  std::string text = error != nullptr && error->message != nullptr ? error->message : "no answer";
  if (error != nullptr) g_error_free(error);
  return "the secret service: " + text;
}

// The key's bytes as hexadecimal text, wiped by the caller.
std::array<char, SealingKey::kSize * 2 + 1> Hex(const SealingKey& key) {
  static constexpr char kDigits[] = "0123456789abcdef";
  // Zero-filled, so the 65th character stays the terminator after the 64 digits.
  std::array<char, SealingKey::kSize * 2 + 1> text{};
  for (std::size_t i = 0; i < SealingKey::kSize; ++i) {
    // High half first: the byte 0xa7 becomes 'a' then '7'.
    text[2 * i] = kDigits[key.bytes()[i] >> 4];
    text[2 * i + 1] = kDigits[key.bytes()[i] & 0x0f];
  }
  return text;
}

// Accepts just the lower-case digits that Hex writes: 'c' gives 12, 'C' gives -1.
int Nibble(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<SealingKey> FromHex(const char* text) {
  std::array<uint8_t, SealingKey::kSize> bytes{};
  std::size_t i = 0;
  for (; i < bytes.size(); ++i) {
    // The second digit is read only when the first is valid, so a short text is never read past
    // its terminator. "a7" gives 10 << 4 | 7 = 167.
    const int high = text[2 * i] == '\0' ? -1 : Nibble(text[2 * i]);
    const int low = high < 0 || text[2 * i + 1] == '\0' ? -1 : Nibble(text[2 * i + 1]);
    if (high < 0 || low < 0) break;
    bytes[i] = static_cast<uint8_t>(high << 4 | low);
  }
  std::optional<SealingKey> key;
  // Exactly 64 digits pass. With 63 the loop stops at i = 31; with 65 the character after the last
  // pair is not the terminator.
  if (i == bytes.size() && text[2 * i] == '\0') key = SealingKey::FromBytes(bytes);
  // Run for rejected text too. OPENSSL_cleanse is used because a plain memset of a dying buffer
  // may be optimised away.
  OPENSSL_cleanse(bytes.data(), bytes.size());
  return key;
}

}  // namespace

bool SecretService::SessionBusPresent() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
      address != nullptr && *address != '\0') {
    return true;
  }
  // Without an address, the usual socket path is tried, and it must be a socket: a plain file
  // named "bus" does not count.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime == '\0') return false;
  struct stat info {};
  return ::stat((std::filesystem::path(runtime) / "bus").c_str(), &info) == 0 &&
         S_ISSOCK(info.st_mode);
}

SecretService::Answer SecretService::Lookup(std::string_view application, std::string_view name,
                                            std::optional<SealingKey>* key, std::string* error) {
  // The C calls need terminated strings, which a string_view does not promise.
  const std::string app(application);
  const std::string keyName(name);
  GError* failure = nullptr;
  gchar* secret =
      secret_password_lookup_sync(Schema(), nullptr, &failure, "application", app.c_str(), "key",
                                  keyName.c_str(), static_cast<const char*>(nullptr));
  // The error is tested before the secret, since a null secret means "not found" only if no error
  // was set.
  if (failure != nullptr) {
    if (secret != nullptr) secret_password_free(secret);
    const std::string why = Taken(failure);
    if (error != nullptr) *error = why;
    return Answer::Unavailable;
  }
  if (secret == nullptr) return Answer::NotFound;
  *key = FromHex(secret);
  secret_password_free(secret);
  // Reported as Unavailable and not NotFound, because NotFound would let ForSealing store a new
  // key over the item. `*key` is empty at this point.
  if (!*key) {
    if (error != nullptr) *error = "the secret service holds something that is not a key";
    return Answer::Unavailable;
  }
  return Answer::Found;
}

bool SecretService::Store(std::string_view application, std::string_view name,
                          const SealingKey& key, std::string* error) {
  const std::string app(application);
  const std::string keyName(name);
  const std::string label = app + " sealing key: " + keyName;
  std::array<char, SealingKey::kSize* 2 + 1> hex = Hex(key);
  GError* failure = nullptr;
  const gboolean stored = secret_password_store_sync(
      Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), hex.data(), nullptr, &failure,
      "application", app.c_str(), "key", keyName.c_str(), static_cast<const char*>(nullptr));
  // Wiped before the result is looked at, so both outcomes pass through here.
  OPENSSL_cleanse(hex.data(), hex.size());
  if (!stored || failure != nullptr) {
    const std::string why = Taken(failure);
    if (error != nullptr) *error = why;
    return false;
  }
  return true;
}

bool SecretService::Clear(std::string_view application, std::string_view name, std::string* error) {
  const std::string app(application);
  const std::string keyName(name);
  GError* failure = nullptr;
  // The returned flag is ignored: it is false without an error when nothing matched, so clearing
  // an absent key succeeds.
  secret_password_clear_sync(Schema(), nullptr, &failure, "application", app.c_str(), "key",
                             keyName.c_str(), static_cast<const char*>(nullptr));
  if (failure != nullptr) {
    const std::string why = Taken(failure);
    if (error != nullptr) *error = why;
    return false;
  }
  return true;
}

}  // namespace base
