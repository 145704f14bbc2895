#pragma once

// The login request and stored login record: the fields the account store reads and writes.
// Absent fields are nothing (a new bean has all absent); the password (in the form the servers
// are sent: DES-encrypted hex) and the token are secrets and print as "***".

#include <optional>
#include <string>

#include "platform/phone/secret.h"

namespace accountsdk {

struct LoginBean {
  std::optional<std::string> username;
  std::optional<platform::phone::Secret> userpwd;
  std::optional<std::string> game;
  std::optional<std::string> userid;
  std::optional<platform::phone::Secret> token;
  std::optional<std::string> bind;
  std::optional<std::string> timestamp;
  std::optional<std::string> age;
};

}  // namespace accountsdk
