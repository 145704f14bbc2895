#pragma once

// The faces of the SDK's facade as the layers below it see them. The facade itself (its
// start-up, login flows and panels) sits at the top of the SDK and installs its two objects at
// start-up; the lower layers reach them here:
//
//   QuorvelSDK::GetInstance().LoginCallBack(json);      // results go up through the facade
//   PhoneBean bound = QuorvelSDK::GetInstance().HasBindPhone();
//   FQuorvelSDK::ShareInstance().UserBindCallback(json);
//   std::optional<std::string> game = QuorvelSDK::GetQuorvelGame();
//
// Until one is installed the instance is a stand-in that logs each call as not wired and
// answers neutral values (false, empty texts, an empty PhoneBean), so nothing below the facade
// ever dereferences a missing object. Tests install a recording one
// (testing/sdk_fixture). Install before the SDK starts and keep the object alive while it is
// installed; installing nullptr goes back to the stand-in.
//
// The class getters read the application's own configuration (QVSDKConfigManager's local
// configuration) and, for the game code and channel number, the region decision (mainland
// values in the mainland, overseas values elsewhere). Each is absent when the property list
// lacks it.
//
// Operations whose arguments are panels (the start-up panel list, the real-name and identity
// panels) join these faces with the panel type of the UI kit.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "accountsdk/foundation/config/quorvel_callback_delegate.h"
#include "accountsdk/foundation/stores/phone_bean.h"
#include "platform/phone/types.h"

namespace accountsdk {

// A completion that takes the text of a result.
using TextCallable = std::function<void(const std::string&)>;

// The facade. It is itself a callback object: panels and the region finder report to it, and
// its forwarding operations pass results on to the game's delegate.
class QuorvelSDK : public QuorvelCallBackDelegate {
 public:
  // The installed facade, else the logging stand-in. Thread-safe.
  static QuorvelSDK& GetInstance();
  // Not owned. nullptr goes back to the stand-in.
  static void Install(QuorvelSDK* facade);

  static std::optional<std::string> GetQuorvelGame();
  static std::optional<std::string> GetChannelNo();
  static std::optional<std::string> GetGameName();
  // "0" a landscape game, anything else portrait.
  static std::optional<std::string> GetOrientation();
  // The configuration value a key names: "game" or "QUORVEL_GAME" the game code, "gameName" or
  // "GAME_NAME" the game name, "channelType" or "CHANNEL_NO" the channel number (of the region),
  // "screenOrientation" or "ORIENTATION" the orientation; "" for any other key or a value the
  // configuration lacks.
  static std::string PropertiesValueOf(const std::string& key);

  // The game's callback object, or nullptr.
  virtual QuorvelCallBackDelegate* Delegate() const = 0;
  // The game's init completion, when one is set.
  virtual std::function<void(bool)> InitCallable() const = 0;

  // Login and logout.
  virtual void Login() = 0;
  virtual void Logout() = 0;
  virtual void LogoutNoTip() = 0;
  virtual void CancelLoginCallback() = 0;
  virtual void LoginView() = 0;
  virtual void HomeView() = 0;
  virtual void PullOnekeyLogin() = 0;
  // The carrier's answer: "token", "carrier", "authCode"; null when none.
  virtual void OnkeyLogin(const platform::phone::Value& answer) = 0;
  virtual void MainLoginView(bool noBackOnekeyLogin) = 0;
  virtual void MainLoginViewCanBackPreviousPage(bool backPreviousPage) = 0;
  virtual void GcSwitchAccount() = 0;
  virtual void SetIsNoCanCallLogin(bool blocked) = 0;
  virtual bool IsNoCanCallLogin() const = 0;
  virtual void SetIsRepeatedClick(bool running) = 0;
  virtual bool IsRepeatedClick() const = 0;

  // Account centres, help and pages.
  virtual void AccountCenter() = 0;
  virtual void TemporaryAccountCenterView() = 0;
  virtual void Helper(const std::string& text) = 0;
  virtual void ShowHelpPage() = 0;
  virtual void HintViewWithType(const std::string& loginJson, int32_t hintType) = 0;
  virtual void ShowText(const std::string& text) = 0;
  virtual void ShowWebView(const std::string& parameters) = 0;
  virtual void ChangeScreen() = 0;
  virtual void RegisterPushNotification() = 0;

  // Actions, reports and the network trace.
  virtual void Start(const std::string& action, const std::string& parameters,
                     TextCallable callable) = 0;
  virtual void EventReport(const std::string& channel, const std::string& key,
                           const std::string& value, TextCallable callable) = 0;
  virtual void TraceRouteDidEnd(const std::string& status, TextCallable callable) = 0;

  // The game's side: start-up, its callback object, the operations its bridge calls.
  // Starts the SDK (the facade's class initialiser).
  virtual void Init() = 0;
  // Not owned; nullptr: none.
  virtual void SetDelegate(QuorvelCallBackDelegate* delegate) = 0;
  virtual void SwitchAccount() = 0;
  virtual void SwitchAccountWith(const std::string& text) = 0;
  virtual std::optional<std::string> GetPhoneBindMessage() = 0;
  // The device-information JSON text of the mode (the facade's class getDeviceInfo:).
  virtual std::optional<std::string> GetDeviceInfo(const std::string& mode) = 0;
  // PropertiesValueOf, as the facade answers it.
  virtual std::string GetPropertiesValue(const std::string& key) = 0;
  virtual void ShowStoreReview() = 0;
  virtual void SetLanguageType(uint64_t type) = 0;
  virtual uint64_t GetLanguage() = 0;
  virtual void Share(const std::string& kind, const std::string& parameters) = 0;
  // The mainland region.
  virtual bool IsCHN() = 0;
  virtual void SetTopView() = 0;
  // Whether one of the SDK's panels is open.
  virtual bool HasView() = 0;

  // Application events (the facade's class methods for them).
  virtual bool DidFinishLaunching(const platform::phone::Value& options) = 0;
  virtual bool OpenUrl(const std::string& url, const platform::phone::Value& options) = 0;
  virtual bool OpenUrlFromSource(const std::string& url, const std::string& sourceApplication,
                                 const platform::phone::Value& annotation) = 0;
  // The push device token.
  virtual void UpdateToken(const platform::phone::Bytes& token) = 0;
  virtual void ApplicationDidBecomeActive() = 0;
  virtual void ApplicationDidEnterBackground() = 0;
  virtual void ApplicationWillResignActive() = 0;

  // Account facts.
  // The stored mainland account's phone binding, as the binding service answers it (waits for
  // its exchange).
  virtual PhoneBean HasBindPhone() = 0;
  // The SDK's device identifier.
  virtual std::string GetMAC() = 0;
};

// The overseas facade beside QuorvelSDK; its delegate is the QuorvelSDK instance.
class FQuorvelSDK {
 public:
  virtual ~FQuorvelSDK() = default;

  // The installed overseas facade, else the logging stand-in. Thread-safe.
  static FQuorvelSDK& ShareInstance();
  // Not owned. nullptr goes back to the stand-in.
  static void Install(FQuorvelSDK* facade);

  virtual QuorvelCallBackDelegate* Delegate() const = 0;
  virtual void SetDelegate(QuorvelCallBackDelegate* delegate) = 0;

  virtual void LoginInAuto() = 0;
  virtual void LoginInQuorvel() = 0;
  virtual void AccountCenter() = 0;
  virtual void UserBindCallback(const std::string& loginRecordJson) = 0;
  // Account type 4 (Facebook) signs out of that service; other types do nothing.
  virtual void DisConnect(uint32_t accountType) = 0;
  virtual void Share(const std::string& kind, const std::string& parameters) = 0;
  virtual void WelcomBackView(const std::string& text) = 0;
};

}  // namespace accountsdk
