#pragma once

// The surroundings of a login request, as the login record's builders take them
// (LoginRequestFacts): the device serial, the member number of the record's user name, the
// online configuration's version, the application's version and identifier, the guest-account
// test, the facade's game code and channel number, the signing salt and today's Shanghai date.
// Read afresh on every call, so a set built after midnight in Shanghai carries the new date.
//
//   LoginBean bean = LoginBean::Init();
//   bean.username = name;
//   auto form = bean.CreatePostParams(LoginFacts::For(bean));

#include <string_view>

#include "accountsdk/foundation/stores/login_bean.h"

namespace accountsdk {

class LoginFacts {
 public:
  // The user-defaults table of member numbers by user name.
  static constexpr const char* kZunidTable = "ZUNID";

  static LoginRequestFacts For(const LoginBean& bean);
  // The integer value of the configuration version text: "" or absent 1, else its leading
  // decimal digits (0 when there are none).
  static int64_t ConfigVersion(const std::optional<std::string>& version);
};

}  // namespace accountsdk
