#pragma once

// Registration of a new account on the account server, stored on the device so that the next
// automatic login signs in with it: the device's guest account (the main login panel's guest
// road when no guest is stored yet), a phone account on the login service and an account on
// the member service.
//
//   RegisterBean bean = RegisterBean::ForGuest();   // phone model, serial, game, channel, os "2"
//   LoginCallBackBean result = RegisterService().GuestRegister(bean);
//   if (result.checkBool) ...                        // bean.username is the server's name
//
// Synchronous on the caller's thread, like the login service. A guest refusal (or an accepted
// status whose data does not open) toasts the message and reports the failed result to the
// facade's LoginCallBack itself. The guest's password is stored only in keychain items.
//
// The signed forms write every element in its fixed order, an absent value as "(null)" (the
// service signs that text too), every name and value percent-encoded; the signatures are taken
// over the raw values. A signed builder gives nothing when the signing salt is missing.

#include <optional>
#include <string>

#include "accountsdk/foundation/stores/login_bean.h"
#include "accountsdk/foundation/stores/login_call_back_bean.h"
#include "platform/phone/secret.h"
#include "platform/phone/types.h"

namespace accountsdk {

struct RegisterBean {
  std::optional<std::string> username;
  // The password as sent (DES hex for the phone and member registrations).
  std::optional<platform::phone::Secret> userpwd;
  std::optional<std::string> regMethod;
  std::optional<std::string> serial;
  std::optional<std::string> game;
  std::optional<std::string> channelNo;
  std::optional<platform::phone::Secret> phoneActiveKey;
  // The signature CreateCookie made last.
  std::optional<std::string> cookie;
  std::optional<std::string> key;
  std::optional<std::string> os;
  std::optional<std::string> phoneModel;
  std::optional<std::string> phoneNum;
  std::optional<std::string> realName;
  std::optional<std::string> idCard;
  std::optional<std::string> area;

  // The guest registration's bean: phone model, serial, game, channel number, os "2", no phone.
  static RegisterBean ForGuest();
  // The encrypted body of "sdk/guest_reg.do": phoneModel, game, channelNo, serial (read afresh),
  // os, mmid, versionCode, versionName, checkAuth.
  platform::phone::Value CreateGuestRegisterPostParamsNew() const;

  // MD5("(" username "|" userpwd "|" game "%" salt "%" date ")"), kept in `cookie`.
  std::optional<std::string> CreateCookie(const LoginRequestFacts& facts);
  // The phone registration's form: mobile.username, mobile.password, mobile.serial,
  // mobile.game, mobile.channelNo, mobile.cookie, mobile.regMethod, mobile.os ("2"),
  // mobile.phoneModel, mobile.media (""), phonenumber, code.
  std::optional<std::string> CreatePostParams(const LoginRequestFacts& facts);
  // The member registration's form: username, password, phone, code, timestamp, serial, game,
  // channelNo, regMethod, os ("2"), phoneModel, sign = MD5(username userpwd timestamp "%" salt).
  std::optional<std::string> CreateRegisterParams(const LoginRequestFacts& facts,
                                                  const std::string& timestamp) const;
  // The overseas quick registration's form: [userpwd], [username] (each only when set), game,
  // channelNo, serial, phoneNum, phoneModel, os ("2"), key (CreateCookie's text), area.
  std::optional<std::string> CreateOverseaFastRegosterPostParams(
      const LoginRequestFacts& facts) const;
};

class RegisterService {
 public:
  static constexpr const char* kGuestRegPath = "sdk/guest_reg.do";
  static constexpr const char* kMemberRegisterPath = "sdk/register/common";
  // The user-defaults table of member numbers by user name the guest body reads.
  static constexpr const char* kMmidTable = "MMID";
  // The localised greeting of a phone registration (one placeholder, the user name).
  static constexpr const char* kRegisterSuccessKey = "QVRegisterSuccess";

  LoginCallBackBean GuestRegister(RegisterBean& bean);
  // On the login service, at the configuration's iPhoneReg path.
  LoginCallBackBean RegisterAccount(RegisterBean& bean);
  // On the member service.
  LoginCallBackBean RegisterAccountMember(RegisterBean& bean);
};

}  // namespace accountsdk
