#pragma once

// The login-domain choice's view of the online configuration and the region (DataUtil's
// LoginDomainSource): the configuration manager's loginUrl, fLoginUrl, loginUrlAli and
// loginUrlBRUX, and UserLocationManger's decision. Installed by the SDK's start-up (and the
// login tests) before the first login request.
//
//   static OnlineLoginDomains domains;
//   DataUtil::SetLoginDomainSource(&domains);

#include <optional>
#include <string>

#include "accountsdk/foundation/stores/login_domain_source.h"

namespace accountsdk {

class OnlineLoginDomains : public LoginDomainSource {
 public:
  std::optional<std::string> LoginUrl() const override;
  std::optional<std::string> FLoginUrl() const override;
  std::optional<std::string> LoginUrlAli() const override;
  std::optional<std::string> LoginUrlBRUX() const override;
  bool IsCHN() const override;
};

}  // namespace accountsdk
