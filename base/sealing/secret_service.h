#pragma once

// SecretService: sealing keys kept by the desktop's secret service (GNOME Keyring, KWallet and
// the like, over the session bus, through libsecret), which keeps them encrypted under the
// user's login. This is the only file that speaks to it: the road is taken only where a
// session bus is there to ask, and a service that does not answer is reported, never waited
// for past the bus's own time-out.
//
//   if (base::SecretService::SessionBusPresent()) {
//     std::optional<base::SealingKey> key;
//     auto answer = base::SecretService::Lookup("deposits", "keychain", &key, &error);
//   }
//
// Items carry the attributes application and key (the key's name), under the schema
// "org.deposits.SealingKey"; the secret is the key's bytes in hexadecimal.

#include <optional>
#include <string>
#include <string_view>

#include "base/sealing/sealing_key.h"

namespace base {

class SecretService {
 public:
  enum class Answer { Found, NotFound, Unavailable };

  // Whether the session has a bus to ask ($DBUS_SESSION_BUS_ADDRESS, or the bus socket in
  // $XDG_RUNTIME_DIR): without one, nothing is started to make one.
  static bool SessionBusPresent();
  // The key stored under (application, name): Found with `key` set, NotFound, or Unavailable
  // (with `error`) when no service answers or the stored secret is not a key.
  static Answer Lookup(std::string_view application, std::string_view name,
                       std::optional<SealingKey>* key, std::string* error);
  // Stores the key under (application, name) in the default collection; false (with `error`)
  // when the service does not take it.
  static bool Store(std::string_view application, std::string_view name, const SealingKey& key,
                    std::string* error);
  // Removes what is stored under (application, name); false (with `error`) when the service
  // does not answer.
  static bool Clear(std::string_view application, std::string_view name, std::string* error);
};

}  // namespace base
