#pragma once

// What the login-domain choice needs of the layers above: the login base URLs of the online
// configuration and whether the player's region is the mainland. The facade implements it
// (from its configuration manager and region finder) and installs it with
// DataUtil::SetLoginDomainSource.

#include <optional>
#include <string>

namespace accountsdk {

class LoginDomainSource {
 public:
  virtual ~LoginDomainSource() = default;
  // The online configuration's values; nothing when absent.
  virtual std::optional<std::string> LoginUrl() const = 0;
  virtual std::optional<std::string> FLoginUrl() const = 0;
  virtual std::optional<std::string> LoginUrlAli() const = 0;
  virtual std::optional<std::string> LoginUrlBRUX() const = 0;
  // The region flag: true for the mainland.
  virtual bool IsCHN() const = 0;
};

}  // namespace accountsdk
