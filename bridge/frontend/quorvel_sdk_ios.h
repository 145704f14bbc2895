#pragma once

// The native variant of the front end's SDK manager: every operation calls one of the bridge's
// C entry points (qv_sdk_bridge.h), its texts converted to and from UTF-8 and each returned copy
// freed. The results come back as engine messages to the receiver "QuorvelSdk".
//
//   QuorvelSdkIos::Register();                   // at start, before QuorvelSdkBase::Instance()
//   QuorvelSdkBase::Instance().Login(OnLogin);   // OnLogin runs on "LoginCallBack"
//
// Login replaces the login callback; Logout adds its handler to the earlier ones (each runs on
// every "LogoutCallBack"); Quit only stores its callback (the SDK runs its own exit flow).
// Helper sends the empty text; IsAvailable is true. GetDeviceValue passes the key's name.
// GetDeviceInfo asks for the mode "1" and keeps the record and the JSON of its system version;
// a text that is no record leaves the kept JSON as it was. StartWithCallback, the profile
// submissions and the two login variants keep the base behaviour (nothing). Main thread.

#include <memory>
#include <optional>
#include <string>

#include "frontend/core/quorvel_sdk_base.h"

namespace bridge {

class QuorvelSdkIos final : public frontend::QuorvelSdkBase {
 public:
  static constexpr const char* kDeviceInfoMode = "1";

  QuorvelSdkIos() = default;

  // Makes this the variant QuorvelSdkBase::Instance creates, and installs the sender of the
  // SDK's results onto the engine's message queue.
  static void Register();

  void Init() override;
  void Login(frontend::TextCallback callback) override;
  void Logout(frontend::TextCallback callback) override;
  void Quit(frontend::TextCallback callback) override;
  void AccountCenter() override;
  void SwitchAccount() override;
  void SwitchAccountWith(const std::string& text) override;
  void ShowHelpPage() override;
  void Helper() override;
  std::string GetPhoneBindMessage() override;
  std::string GetMAC() override;
  void ShowStoreReview() override;
  void SetLanguageType(int32_t type) override;
  int32_t GetLanguage() override;
  void Share(const std::string& type, const std::string& parameter) override;
  bool IsCHN() override;
  void ShowWebView(const std::string& url) override;
  void Start(const std::string& action, const std::string& parameter,
             const std::string& callbackName) override;
  void Start2(const std::string& action, const std::string& parameter,
              const std::string& callbackName) override;
  void SetTopView() override;
  bool HasView() override;
  void EventReport(const std::string& channel, const std::string& eventName,
                   const std::string& json) override;
  bool IsAvailable() override { return true; }
  std::string GetDeviceValue(frontend::SdkDeviceKey key) override;
  std::optional<frontend::DeviceInfoRecord> GetDeviceInfo() override;
};

}  // namespace bridge
