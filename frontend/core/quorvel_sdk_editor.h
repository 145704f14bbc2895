#pragma once

// The headless SDK manager: no SDK behind it, fixed answers at once. It is the default variant
// (and the one tests and desktop runs use): started, it reports the player located as the native
// SDK does (the message "DidLocateUserCallBack", delivered in a later frame); a login succeeds at
// once with an editor account, the region is region code 1 (domestic), and the other operations
// do nothing.
//
//   QuorvelSdkBase& sdk = QuorvelSdkBase::Instance();      // a QuorvelSdkEditor by default
//   sdk.Init();                                             // next frame: the player is located
//   sdk.Login([](const std::string& json) { ... });         // called before Login returns

#include <string>
#include <string_view>

#include "frontend/core/quorvel_sdk_base.h"

namespace frontend {

class QuorvelSdkEditor : public QuorvelSdkBase {
 public:
  // The login message of the editor account: status success and a stand-in login token, which
  // the game hands on to the online service at its sign-in as it does the SDK's own (only the
  // scripted test service takes it).
  static constexpr std::string_view kLoginResult =
      R"({"status":"1","token":"editor-login","game":"editor","type":"editor","userName":"Editor",)"
      R"("userId":"editor","isGuest":"0","adult":"1","channelNo":"1001"})";
  // The answer of Logout and Quit.
  static constexpr std::string_view kDoneResult = R"({"status":"1","message":"editor"})";

  // Posts the located message to the receiver, as the native side does once it has started.
  void Init() override;
  void Login(TextCallback callback) override;
  void Logout(TextCallback callback) override;
  void Quit(TextCallback callback) override;
  void LoginVariantA(TextCallback callback) override { Login(std::move(callback)); }
  void LoginVariantB(TextCallback callback) override { Login(std::move(callback)); }
  std::string GetDeviceValue(SdkDeviceKey key) override;
  std::string GetPhoneBindMessage() override { return std::string(); }
  // Writes the address to the log instead of opening it.
  void ShowWebView(const std::string& url) override;
};

}  // namespace frontend
