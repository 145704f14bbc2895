#pragma once

// The front end's one access point to the account SDK: an abstract manager with one instance of
// a platform variant per running engine. The headless variant QuorvelSdkEditor is the default;
// the application registers the native variant with SetVariantFactory before first use.
//
//   QuorvelSdkBase& sdk = QuorvelSdkBase::Instance();   // creates the receiver object first
//   sdk.SetLoginCallback(OnLoginResult);
//   sdk.Init();
//   sdk.Login(OnLoginResult);                           // the result arrives as "LoginCallBack"
//   if (QuorvelSdkRegion::IsDomestic(sdk)) { ... }
//
// The manager keeps the result callbacks that the receiver (QuorvelSdkReceiver) runs when the
// SDK's messages arrive, the last successful login result, the device information and the region
// code. Every operation a variant does not override does nothing; queries answer false, 0 or the
// empty text, except IsAvailable and IsCHN (true) and GetMAC (a placeholder address).
//
// Main thread only. The login result carries tokens: never log it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/event.h"
#include "frontend/core/login_result.h"
#include "frontend/core/text_callback.h"

namespace frontend {

// The keys of GetDeviceValue; the native side is given the member's name.
enum class SdkDeviceKey : int32_t {
  channelType = 0,  // the channel number: the region code
  game = 1,
  gameName = 2,
  screenOrientation = 3,
  terminInfo = 4,
  imei = 5,
  osVer = 6,
  QUORVEL_GAME = 7,
};

const char* SdkDeviceKeyName(SdkDeviceKey key);

class QuorvelSdkBase {
 public:
  using VariantFactory = std::function<std::unique_ptr<QuorvelSdkBase>()>;

  // The base's answer of GetMAC.
  static constexpr std::string_view kPlaceholderMac = "02:00:00:00:00:00";

  virtual ~QuorvelSdkBase() = default;
  QuorvelSdkBase(const QuorvelSdkBase&) = delete;
  QuorvelSdkBase& operator=(const QuorvelSdkBase&) = delete;

  // The running engine's manager, created on first use: the receiver object first
  // (QuorvelSdkReceiver::EnsureCreated), then the variant from the factory.
  static QuorvelSdkBase& Instance();
  // The variant that Instance creates from now on; an empty factory restores the editor variant.
  // Process-wide: the application sets it once at start.
  static void SetVariantFactory(VariantFactory factory);

  // Raised with false when a login attempt fails, with true when the sign-in to the online
  // service completed (and with false once more when that attempt ends).
  static base::Event<bool>& LoginFailed();
  // Raised after an SDK logout.
  static base::Event<>& LoggedOut();

  // The operations, in the order the variants know them.
  virtual void Init() = 0;
  virtual void Login(TextCallback callback);
  virtual void Logout(TextCallback callback);
  virtual void AccountCenter();
  virtual void ShowHelpPage();
  virtual void SubmitProfileC(const std::string& json);
  virtual void SubmitProfileB(const std::string& json);
  virtual void SubmitProfileA(const std::string& json);
  virtual void EventReport(const std::string& channel, const std::string& eventName,
                           const std::string& json);
  // A missing value is the empty text.
  virtual std::string GetDeviceValue(SdkDeviceKey key);
  virtual bool IsCHN();
  virtual void SetTopView();
  virtual void StartWithCallback(const std::string& action, const std::string& parameter,
                                 TextCallback callback);
  virtual void Start(const std::string& action, const std::string& parameter,
                     const std::string& callbackName);
  virtual std::string GetMAC();
  virtual void Quit(TextCallback callback);
  virtual void SwitchAccount();
  virtual void SwitchAccountWith(const std::string& text);
  virtual void Helper();
  virtual std::string GetPhoneBindMessage();
  virtual std::optional<DeviceInfoRecord> GetDeviceInfo();
  virtual void ShowStoreReview();
  virtual void SetLanguageType(int32_t type);
  virtual int32_t GetLanguage();
  virtual void Share(const std::string& type, const std::string& parameter);
  virtual void ShowWebView(const std::string& url);
  virtual void Start2(const std::string& action, const std::string& parameter,
                      const std::string& callbackName);
  virtual bool IsAvailable();
  virtual bool HasView();
  virtual void LoginVariantA(TextCallback callback);
  virtual void LoginVariantB(TextCallback callback);

  // The result callbacks the receiver invokes.
  const TextCallback& LoginCallback() const { return loginCallback_; }
  void SetLoginCallback(TextCallback callback) { loginCallback_ = std::move(callback); }
  const TextCallback& LogoutCallback() const { return logoutCallback_; }
  void SetLogoutCallback(TextCallback callback) { logoutCallback_ = std::move(callback); }
  const TextCallback& QuitCallback() const { return quitCallback_; }
  void SetQuitCallback(TextCallback callback) { quitCallback_ = std::move(callback); }
  const TextCallback& LocateCallback() const { return locateCallback_; }
  void SetLocateCallback(TextCallback callback) { locateCallback_ = std::move(callback); }
  const TextCallback& SwitchAccountCallback() const { return switchAccountCallback_; }
  void SetSwitchAccountCallback(TextCallback callback) {
    switchAccountCallback_ = std::move(callback);
  }
  const TextCallback& AccountCenterCallback() const { return accountCenterCallback_; }
  void SetAccountCenterCallback(TextCallback callback) {
    accountCenterCallback_ = std::move(callback);
  }
  const TextCallback& BindPhoneCallback() const { return bindPhoneCallback_; }
  void SetBindPhoneCallback(TextCallback callback) { bindPhoneCallback_ = std::move(callback); }
  const TextCallback& RealNameCallback() const { return realNameCallback_; }
  void SetRealNameCallback(TextCallback callback) { realNameCallback_ = std::move(callback); }
  const TextCallback& StartActionCallback() const { return startActionCallback_; }
  void SetStartActionCallback(TextCallback callback) { startActionCallback_ = std::move(callback); }

  // The last successful login; none before a login, after logout and after a failed token post.
  const std::optional<frontend::LoginResult>& LoginResult() const { return loginResult_; }
  void SetLoginResult(std::optional<frontend::LoginResult> result) {
    loginResult_ = std::move(result);
  }
  const std::optional<DeviceInfoRecord>& DeviceInfo() const { return deviceInfo_; }
  void SetDeviceInfo(std::optional<DeviceInfoRecord> info) { deviceInfo_ = std::move(info); }
  const std::string& DeviceInfoJson() const { return deviceInfoJson_; }
  void SetDeviceInfoJson(std::string json) { deviceInfoJson_ = std::move(json); }
  // The channel number the SDK reports once it has located the user; empty until then.
  const std::string& RegionCode() const { return regionCode_; }
  void SetRegionCode(std::string code) { regionCode_ = std::move(code); }

  // Region tests (QuorvelSdkRegion holds the codes).
  bool IsRegionCode1() const;
  bool IsRegionCode2() const;
  bool IsRegionCode3() const;
  // Neither domestic code: an empty code counts as overseas.
  bool IsOverseasRegion() const;
  bool IsRegionGroupA() const;
  bool IsRegionGroupB() const;

 protected:
  QuorvelSdkBase() = default;

 private:
  TextCallback loginCallback_;
  TextCallback logoutCallback_;
  TextCallback quitCallback_;
  TextCallback locateCallback_;
  TextCallback switchAccountCallback_;
  TextCallback accountCenterCallback_;
  TextCallback bindPhoneCallback_;
  TextCallback realNameCallback_;
  TextCallback startActionCallback_;
  std::optional<frontend::LoginResult> loginResult_;
  std::optional<DeviceInfoRecord> deviceInfo_;
  std::string deviceInfoJson_;
  std::string regionCode_;
};

}  // namespace frontend
