#include "accountsdk/login/online_login_domains.h"

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/config/user_location_manger.h"

namespace accountsdk {
namespace {

template <typename Field>
std::optional<std::string> Online(Field field) {
  const auto config = QVSDKConfigManager::ShareInstance().SdkOnlineConfig();
  if (!config) return std::nullopt;
  return (*config).*field;
}

}  // namespace

std::optional<std::string> OnlineLoginDomains::LoginUrl() const {
  return Online(&QVSDKConfigModel::loginUrl);
}
std::optional<std::string> OnlineLoginDomains::FLoginUrl() const {
  return Online(&QVSDKConfigModel::fLoginUrl);
}
std::optional<std::string> OnlineLoginDomains::LoginUrlAli() const {
  return Online(&QVSDKConfigModel::loginUrlAli);
}
std::optional<std::string> OnlineLoginDomains::LoginUrlBRUX() const {
  return Online(&QVSDKConfigModel::loginUrlBRUX);
}
bool OnlineLoginDomains::IsCHN() const { return UserLocationManger::ShareInstance().IsCHN(); }

}  // namespace accountsdk
