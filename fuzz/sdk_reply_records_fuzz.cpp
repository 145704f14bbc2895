// The SDK's reply readers over arbitrary text: the SKAdNetwork configuration, the patch-version
// list, the captcha mode reply, the IP-geolocation page and the overseas login result. A record
// maps back to itself, and the login message always parses with its 21 text members.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "accountsdk/foundation/config/captcha_service.h"
#include "accountsdk/foundation/config/sk_ad_network_model.h"
#include "accountsdk/foundation/config/user_location_manger.h"
#include "accountsdk/foundation/exchange/qv_download_manager.h"
#include "accountsdk/foundation/exchange/qv_user_info_model.h"
#include "platform/phone/json_reader.h"
#include "platform/phone/sandbox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    std::string root = (std::filesystem::temp_directory_path() / "sdk-records-fuzz-XXXXXX");
    if (!::mkdtemp(root.data())) __builtin_trap();
    platform::phone::Sandbox::SetDataRootForTesting(root);
    return true;
  }();
  (void)ready;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto json = platform::phone::ParseJsonBounded(text, 1 << 20)) {
    const auto bean = accountsdk::CaptchaService::BeanFromReply(*json);
    if (json->is_object() && json->contains("data") && !(*json)["data"].is_null() && !bean.data) {
      __builtin_trap();
    }
    if (const auto list = accountsdk::QVWaxConfigModel::FromJson(*json)) {
      const auto given = json->find("patchVersions");
      const std::size_t count = given != json->end() && given->is_array() ? given->size() : 0;
      if (list->patchVersions.size() > count) __builtin_trap();
    }
    if (const auto model = accountsdk::SKAdNetworkModel::FromJson(*json)) {
      if (accountsdk::SKAdNetworkModel::FromJson(model->ToJson()) != model) __builtin_trap();
    }
  }
  // The IP-geolocation page: any text gives a decision or hands over to the probe.
  (void)accountsdk::UserLocationManger::DecideFromCityJson(text);
  const auto user = accountsdk::QVUserInfoModel::MjObjectWithKeyValues(text);
  const auto message = platform::phone::ParseJsonBounded(user.MjJSONString(), 1 << 22);
  if (!message || message->size() != 21) __builtin_trap();
  for (const auto& member : *message) {
    if (!member.is_string()) __builtin_trap();
  }
  return 0;
}
