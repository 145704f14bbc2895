#include "accountsdk/foundation/faces/login_facts.h"

#include <cctype>
#include <charconv>

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/faces/account_util.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/date_util.h"
#include "accountsdk/foundation/stores/mobile_util.h"
#include "accountsdk/foundation/stores/sdk_settings.h"
#include "accountsdk/foundation/stores/user_default_manage.h"
#include "platform/phone/bundle.h"

namespace accountsdk {
namespace {

std::string MemberNumber(const std::optional<std::string>& username) {
  if (!username) return {};
  const auto table = UserDefaultManage::ShareInstance().GetValueForKey(LoginFacts::kZunidTable);
  if (!table || !table->is_object()) return {};
  const auto it = table->find(*username);
  if (it == table->end()) return {};
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number()) return it->dump();
  return {};
}

}  // namespace

int64_t LoginFacts::ConfigVersion(const std::optional<std::string>& version) {
  if (!version || version->empty()) return 1;
  std::string_view text = *version;
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
    text.remove_prefix(1);
  }
  int64_t n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  (void)end;
  return error == std::errc() ? n : 0;
}

LoginRequestFacts LoginFacts::For(const LoginBean& bean) {
  const auto& bundle = platform::phone::Bundle::Main();
  LoginRequestFacts facts;
  facts.serial = MobileUtil::GetPhoneSerial();
  facts.zunid = MemberNumber(bean.username);
  facts.configVersion =
      ConfigVersion(QVSDKConfigManager::ShareInstance().SdkOnlineConfig()->version);
  facts.appShortVersion = bundle.InfoString("CFBundleShortVersionString");
  facts.packageName = bundle.InfoString("CFBundleIdentifier");
  facts.isFast = AccountUtil::IsGuestAccount(bean.username);
  facts.facadeGame = QuorvelSDK::GetQuorvelGame();
  facts.facadeChannelNo = QuorvelSDK::GetChannelNo();
  facts.signSalt = SdkSettings::SignSalt();
  facts.date = DateUtil::GetyyyyMMddDate();
  return facts;
}

}  // namespace accountsdk
