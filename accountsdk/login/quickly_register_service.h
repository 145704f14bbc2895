#pragma once

// The overseas quick registration: registers the device's quick account (an account the
// service generates, or the stored quick account again) and stores what the service returns as
// the overseas login record; the device's first quick account also becomes its quick record
// and is reported to the attribution service as a registration.
//
//   RegisterBean bean = RegisterBean::ForGuest();   // no name, no password: a new account
//   bean.area = "1";
//   QuicklyRegisterService::RegisterAccount(bean, [](const QVUserInfoModel& r) { ... });
//
// Asynchronous, like QuicklyLoginService: the reply is converted and stored on the main queue
// before the block runs there.

#include <optional>

#include "accountsdk/foundation/exchange/qv_user_info_model.h"
#include "accountsdk/login/quickly_login_service.h"
#include "accountsdk/login/register_service.h"
#include "platform/phone/types.h"

namespace accountsdk {

class QuicklyRegisterService {
 public:
  static void RegisterAccount(const RegisterBean& bean, UserInfoResult result);
  // The reply's account (no reply: status "0"), stored.
  static QVUserInfoModel GetBeanByDict(const std::optional<platform::phone::Value>& reply,
                                       const RegisterBean& request);
};

}  // namespace accountsdk
