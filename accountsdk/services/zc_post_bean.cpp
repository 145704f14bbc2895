#include "accountsdk/services/zc_post_bean.h"

#include "accountsdk/foundation/stores/date_util.h"
#include "accountsdk/foundation/stores/md5.h"
#include "accountsdk/foundation/stores/sdk_settings.h"
#include "platform/phone/percent_encoding.h"

namespace accountsdk {

std::optional<std::string> ZCPostBean::Signature() const {
  const auto salt = SdkSettings::Key(SdkSettings::kVipSaltSetting);
  if (!salt) return std::nullopt;
  return MD5::EncryptUseMDfive(sid.value_or("(null)") + "%" + DateUtil::GetyyyyMMddDate() + "%" +
                               salt->Reveal());
}

std::optional<platform::phone::Value> ZCPostBean::CreateVIPDict() const {
  const auto signature = Signature();
  if (!signature) return std::nullopt;
  return platform::phone::Value{{"sid", sid.value_or("")}, {"sign", *signature}};
}

std::optional<std::string> ZCPostBean::CreatJsonString() const {
  const auto signature = Signature();
  if (!signature) return std::nullopt;
  return platform::phone::FormUrlEncode({{"sid", sid.value_or("")}, {"sign", *signature}});
}

}  // namespace accountsdk
