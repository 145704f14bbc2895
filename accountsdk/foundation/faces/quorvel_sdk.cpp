#include "accountsdk/foundation/faces/quorvel_sdk.h"

#include <spdlog/spdlog.h>

#include <atomic>

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "base/logging.h"

namespace accountsdk {
namespace {

void NotWired(const char* operation) {
  base::GetLogger("QuorvelSDK")->warn("{}: no facade wired, the call is dropped", operation);
}

// Answers every call while no facade is installed: logs it and gives a neutral value.
class UnwiredQuorvelSDK final : public QuorvelSDK {
 public:
  QuorvelCallBackDelegate* Delegate() const override { return nullptr; }
  std::function<void(bool)> InitCallable() const override { return {}; }
  void Login() override { NotWired("login"); }
  void Logout() override { NotWired("logout"); }
  void LogoutNoTip() override { NotWired("logoutNoTip"); }
  void CancelLoginCallback() override { NotWired("cancelLoginCallback"); }
  void LoginView() override { NotWired("loginView"); }
  void HomeView() override { NotWired("homeView"); }
  void PullOnekeyLogin() override { NotWired("pullOnekeyLogin"); }
  void OnkeyLogin(const platform::phone::Value&) override { NotWired("onkeyLogin"); }
  void MainLoginView(bool) override { NotWired("mainLoginView"); }
  void MainLoginViewCanBackPreviousPage(bool) override {
    NotWired("mainLoginViewCanBackPreviousPage");
  }
  void GcSwitchAccount() override { NotWired("gcSwitchAccount"); }
  void SetIsNoCanCallLogin(bool) override { NotWired("setIsNoCanCallLogin"); }
  bool IsNoCanCallLogin() const override { return false; }
  void SetIsRepeatedClick(bool) override { NotWired("setIsRepeatedClick"); }
  bool IsRepeatedClick() const override { return false; }
  void AccountCenter() override { NotWired("accountCenter"); }
  void TemporaryAccountCenterView() override { NotWired("temporaryAccountCenterView"); }
  void Helper(const std::string&) override { NotWired("helper"); }
  void ShowHelpPage() override { NotWired("showHelpPage"); }
  void HintViewWithType(const std::string&, int32_t) override { NotWired("hintViewWithType"); }
  void ShowText(const std::string&) override { NotWired("showText"); }
  void ShowWebView(const std::string&) override { NotWired("showWebView"); }
  void ChangeScreen() override { NotWired("ChangeScreen"); }
  void RegisterPushNotification() override { NotWired("registerPushNotification"); }
  void Start(const std::string&, const std::string&, TextCallable) override { NotWired("start"); }
  void EventReport(const std::string&, const std::string&, const std::string&,
                   TextCallable) override {
    NotWired("eventReport");
  }
  void TraceRouteDidEnd(const std::string&, TextCallable) override { NotWired("traceRouteDidEnd"); }
  PhoneBean HasBindPhone() override {
    NotWired("hasBindPhone");
    return {};
  }
  std::string GetMAC() override {
    NotWired("getMAC");
    return {};
  }
  void Init() override { NotWired("init"); }
  void SetDelegate(QuorvelCallBackDelegate*) override { NotWired("setDelegate"); }
  void SwitchAccount() override { NotWired("switchAccount"); }
  void SwitchAccountWith(const std::string&) override { NotWired("switchAccount:"); }
  std::optional<std::string> GetPhoneBindMessage() override {
    NotWired("getPhoneBindMessage");
    return std::nullopt;
  }
  std::optional<std::string> GetDeviceInfo(const std::string&) override {
    NotWired("getDeviceInfo");
    return std::nullopt;
  }
  std::string GetPropertiesValue(const std::string& key) override { return PropertiesValueOf(key); }
  void ShowStoreReview() override { NotWired("showStoreReview"); }
  void SetLanguageType(uint64_t) override { NotWired("setLanguageType"); }
  uint64_t GetLanguage() override { return 0; }
  void Share(const std::string&, const std::string&) override { NotWired("share"); }
  bool IsCHN() override { return false; }
  void SetTopView() override { NotWired("setTopView"); }
  bool HasView() override { return false; }
  bool DidFinishLaunching(const platform::phone::Value&) override {
    NotWired("didFinishLaunching");
    return true;
  }
  bool OpenUrl(const std::string&, const platform::phone::Value&) override {
    NotWired("openURL");
    return false;
  }
  bool OpenUrlFromSource(const std::string&, const std::string&,
                         const platform::phone::Value&) override {
    NotWired("openURL:sourceApplication:");
    return false;
  }
  void UpdateToken(const platform::phone::Bytes&) override { NotWired("updateToken"); }
  void ApplicationDidBecomeActive() override { NotWired("applicationDidBecomeActive"); }
  void ApplicationDidEnterBackground() override { NotWired("applicationDidEnterBackground"); }
  void ApplicationWillResignActive() override { NotWired("applicationWillResignActive"); }
};

class UnwiredFQuorvelSDK final : public FQuorvelSDK {
 public:
  QuorvelCallBackDelegate* Delegate() const override { return nullptr; }
  void SetDelegate(QuorvelCallBackDelegate*) override { NotWired("FQuorvelSDK setDelegate"); }
  void LoginInAuto() override { NotWired("FQuorvelSDK loginInAuto"); }
  void LoginInQuorvel() override { NotWired("FQuorvelSDK loginInQuorvel"); }
  void AccountCenter() override { NotWired("FQuorvelSDK accountCenter"); }
  void UserBindCallback(const std::string&) override { NotWired("FQuorvelSDK userBindCallback"); }
  void DisConnect(uint32_t) override { NotWired("FQuorvelSDK disConnect"); }
  void Share(const std::string&, const std::string&) override { NotWired("FQuorvelSDK share"); }
  void WelcomBackView(const std::string&) override { NotWired("FQuorvelSDK welcomBackView"); }
};

std::atomic<QuorvelSDK*> g_facade{nullptr};
std::atomic<FQuorvelSDK*> g_overseas{nullptr};

const QVLocalConfigModel& Local() { return QVSDKConfigManager::ShareInstance().LocalConfig(); }

}  // namespace

QuorvelSDK& QuorvelSDK::GetInstance() {
  static UnwiredQuorvelSDK* unwired = new UnwiredQuorvelSDK();
  QuorvelSDK* facade = g_facade.load();
  return facade ? *facade : *unwired;
}

void QuorvelSDK::Install(QuorvelSDK* facade) { g_facade = facade; }

std::optional<std::string> QuorvelSDK::GetQuorvelGame() {
  return QVSDKConfigManager::ShareInstance().QuorvelGame();
}

std::optional<std::string> QuorvelSDK::GetChannelNo() {
  return QVSDKConfigManager::ShareInstance().ChannelNo();
}

std::optional<std::string> QuorvelSDK::GetGameName() { return Local().gameName; }

std::optional<std::string> QuorvelSDK::GetOrientation() { return Local().orientation; }

std::string QuorvelSDK::PropertiesValueOf(const std::string& key) {
  std::optional<std::string> value;
  if (key == "game" || key == "QUORVEL_GAME") {
    value = GetQuorvelGame();
  } else if (key == "gameName" || key == "GAME_NAME") {
    value = GetGameName();
  } else if (key == "channelType" || key == "CHANNEL_NO") {
    value = GetChannelNo();
  } else if (key == "screenOrientation" || key == "ORIENTATION") {
    value = GetOrientation();
  }
  return value.value_or("");
}

FQuorvelSDK& FQuorvelSDK::ShareInstance() {
  static UnwiredFQuorvelSDK* unwired = new UnwiredFQuorvelSDK();
  FQuorvelSDK* facade = g_overseas.load();
  return facade ? *facade : *unwired;
}

void FQuorvelSDK::Install(FQuorvelSDK* facade) { g_overseas = facade; }

}  // namespace accountsdk
