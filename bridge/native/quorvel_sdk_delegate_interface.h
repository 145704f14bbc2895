#pragma once

// The SDK's delegate on the game's side: every result the facade reports becomes one message
// (object "QuorvelSdk", message name, text) through the bridge's sender. One instance for the
// process, made on first use; QVSdkBridge_Init registers it with the facade.
//
//   login result        "LoginCallBack"          the result JSON
//   logout result       "LogoutCallBack"         the text
//   quit                "QuitCallBack"           the text
//   user located        "DidLocateUserCallBack"  ""
//   share result        "PayCallBack"            the result JSON
//   privacy accepted    "AgreePrivacy"           ""
//
// Other callbacks are not answered (the facade logs them as not implemented). Callbacks arrive
// on any thread; each posts exactly one message and keeps nothing.

#include <string>

#include "accountsdk/foundation/config/quorvel_callback_delegate.h"

namespace bridge {

class QuorvelSdkDelegateInterface final : public accountsdk::QuorvelCallBackDelegate {
 public:
  static constexpr const char* kObjectName = "QuorvelSdk";

  static QuorvelSdkDelegateInterface& Shared();

  // Posts (kObjectName, message, text) through the installed sender; false without one.
  static bool Post(const std::string& message, const std::string& text);

  bool LoginCallBack(const std::string& text) override;
  bool LogoutCallBack(const std::string& text) override;
  bool QuitCallBack(const std::string& text) override;
  bool DidLocateUserCallBack() override;
  bool ShareCallBack(const std::string& text) override;
  bool AgreePrivacy() override;

 private:
  QuorvelSdkDelegateInterface() = default;
};

}  // namespace bridge
