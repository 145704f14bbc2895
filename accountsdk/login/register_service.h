#pragma once

// Registration of a new account on the account server, stored on the device so that the next
// automatic login signs in with it. Here: the device's guest account (the main login panel's
// guest road when no guest is stored yet).
//
//   RegisterBean bean = RegisterBean::ForGuest();   // phone model, serial, game, channel, os "2"
//   LoginCallBackBean result = RegisterService().GuestRegister(bean);
//   if (result.checkBool) ...                        // bean.username is the server's name
//
// Synchronous on the caller's thread, like the login service. A refusal (or an accepted status
// whose data does not open) toasts the message and reports the failed result to the facade's
// LoginCallBack itself. The guest's password is stored only in keychain items.

#include <optional>
#include <string>

#include "accountsdk/foundation/stores/login_call_back_bean.h"
#include "platform/phone/secret.h"
#include "platform/phone/types.h"

namespace accountsdk {

struct RegisterBean {
  std::optional<std::string> username;
  std::optional<platform::phone::Secret> userpwd;
  std::optional<std::string> regMethod;
  std::optional<std::string> serial;
  std::optional<std::string> game;
  std::optional<std::string> channelNo;
  std::optional<platform::phone::Secret> phoneActiveKey;
  std::optional<std::string> os;
  std::optional<std::string> phoneModel;
  std::optional<std::string> phoneNum;
  std::optional<std::string> area;

  // The guest registration's bean: phone model, serial, game, channel number, os "2", no phone.
  static RegisterBean ForGuest();
  // The encrypted body of "sdk/guest_reg.do": phoneModel, game, channelNo, serial (read afresh),
  // os, mmid, versionCode, versionName, checkAuth.
  platform::phone::Value CreateGuestRegisterPostParamsNew() const;
};

class RegisterService {
 public:
  static constexpr const char* kGuestRegPath = "sdk/guest_reg.do";
  // The user-defaults table of member numbers by user name the guest body reads.
  static constexpr const char* kMmidTable = "MMID";

  LoginCallBackBean GuestRegister(RegisterBean& bean);
};

}  // namespace accountsdk
