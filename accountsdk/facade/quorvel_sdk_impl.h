#pragma once

// The SDK's facade: the one object the native bridge talks to and the owner of the game's
// callback object. Made once for the life of the SDK; while it lives it is the installed
// QuorvelSDK (and its overseas half the installed FQuorvelSDK, its panel factory the kit's
// PanelFactory). Its Init installs the rest of what the lower layers report through (toasts and
// alerts, reports, the consent answer, the login domains, the install hooks, the grey image
// mode) and starts the SDK:
//
//   accountsdk::QuorvelSDKImpl sdk;     // before the bridge's init
//   sdk.SetDelegate(&gameDelegate);
//   sdk.Init();                         // region, configuration, set-up, DidLocateUserCallBack
//
// Start-up, login, the action dispatcher, the event report, the application events and the
// post-login pipeline run on the main thread; every network exchange the Parts make synchronous
// (the configuration download, the automatic and one-tap logins, the notice and phone-binding
// queries, the community pages) runs on the facade's worker queue, and the flow continues on the
// main queue in the same order. Results reach the game only through its delegate.
//
// Login results, tokens and identifiers are never logged: only statuses and lengths.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/login_call_back_bean.h"
#include "platform/phone/notification_center.h"
#include "platform/phone/types.h"

namespace platform::phone {
class DispatchQueue;
class View;
}  // namespace platform::phone

namespace accountsdk {

class ConfigInstallHooks;
class FQuorvelSDKImpl;
class FacadePanelFactory;
class LogView;
class OnlineLoginDomains;
class PrivacyConsent;
class QVReachability;
class ServicesReports;

// The carrier one-tap login service as the facade asks it: a token request whose handler gets
// (success, the result dictionary or null, whether the one-tap page was on screen), and the
// page's close with its completion. Installed by the one-tap service; without one the facade
// opens the main login panel.
struct OneTapService {
  using TokenHandler =
      std::function<void(bool success, const platform::phone::Value& result, bool pageShown)>;
  std::function<void(TokenHandler)> getPhoneTokenFromCarrier;
  std::function<void(std::function<void()>)> close;
};

class QuorvelSDKImpl final : public QuorvelSDK {
 public:
  static constexpr const char* kVersionToast = "SDK版本过低，请立即更新，系统正在为您登出";
  static constexpr double kVersionToastSeconds = 3;
  static constexpr double kVersionExitSeconds = 3;
  static constexpr double kReachReportDelaySeconds = 2;
  static constexpr double kAutoLoginRetrySeconds = 1.5;
  static constexpr double kLogoutDelaySeconds = 1;
  static constexpr const char* kReportWhenReachKey = "IS_REPORT_MG_WHEN_REACHNET";
  static constexpr const char* kDefaultTrackingVersion = "14.0";
  static constexpr const char* kCancelMemo = "用户取消登录";
  static constexpr const char* kUnreadableLogin = "数据异常，请重新登录";
  static constexpr const char* kCheckNetKey = "CHECKNET";
  static constexpr int32_t kDefaultTracePort = 30001;
  static constexpr const char* kScreenShotFile = "quorvel_screen.png";

  QuorvelSDKImpl();
  ~QuorvelSDKImpl() override;
  QuorvelSDKImpl(const QuorvelSDKImpl&) = delete;
  QuorvelSDKImpl& operator=(const QuorvelSDKImpl&) = delete;

  // The installed facade when it is this class (nullptr otherwise).
  static QuorvelSDKImpl* Current();

  // ---- QuorvelSDK: the game's side.
  void Init() override;
  void SetDelegate(QuorvelCallBackDelegate* delegate) override { delegate_ = delegate; }
  QuorvelCallBackDelegate* Delegate() const override { return delegate_.load(); }
  std::function<void(bool)> InitCallable() const override;
  void SetInitCallable(std::function<void(bool)> callable);

  // ---- Start-up steps.
  void AddNetOberver();
  void NetworkStateChange();
  void TransferUserData();
  void CallBackToGame();
  void InitCustomerSDK();
  void RegisterPushNotification() override;
  // The version kill switch: a toast, then the application's own exit (the game's quit path).
  void CheckVersion();
  // The start-up consent panels a later agreement panel stays under.
  std::vector<std::shared_ptr<platform::phone::View>>& AllViews() { return allViews_; }
  bool HasAllViews() const { return hasAllViews_; }

  // ---- Callbacks from the SDK's own objects (the region finder, panels).
  bool LoginCallBack(const std::string& text) override;
  bool DidLocateUserCallBack() override;
  bool BindIdCardCallBack(const std::string& text) override;
  bool QuitCallBack(const std::string& text) override;
  bool DisMisGMContractCallBack() override;
  bool AgreePrivacy() override;
  bool CloseHomeViewCallBack() override;
  bool ShareCallBack(const std::string& text) override;
  bool BindStatueCallBack(const std::string& text) override;
  bool UserBindCallback(const std::string& text) override;
  std::optional<bool> WillExitAppCallBack() override;
  bool AdCallBack(const std::string& text) override;
  bool DisMisLogViewCallBack() override;

  // ---- Login, logout and account switch.
  void Login() override;
  void HomeView() override;
  void PullOnekeyLogin() override;
  void OnkeyLogin(const platform::phone::Value& answer) override;
  void CancelLoginCallback() override;
  void MainLoginView(bool noBackOnekeyLogin) override;
  void MainLoginViewCanBackPreviousPage(bool backPreviousPage) override;
  void LoginView() override;
  void HintViewWithType(const std::string& loginJson, int32_t hintType) override;
  void Logout() override;
  void LogoutNoTip() override;
  void SwitchAccount() override;
  void SwitchAccountWith(const std::string& text) override;
  void GcSwitchAccount() override;
  void Quit();
  void SetOneTapService(OneTapService service) { oneTap_ = std::move(service); }
  void AccountCenter() override;
  void TemporaryAccountCenterView() override;
  void SetIsNoCanCallLogin(bool blocked) override { isNoCanCallLogin_ = blocked; }
  bool IsNoCanCallLogin() const override { return isNoCanCallLogin_.load(); }
  void SetIsRepeatedClick(bool running) override { isRepeatedClick_ = running; }
  bool IsRepeatedClick() const override { return isRepeatedClick_.load(); }

  // ---- Actions, reports and the network trace.
  void Start(const std::string& action, const std::string& parameters,
             TextCallable callable) override;
  void EventReport(const std::string& channel, const std::string& key, const std::string& value,
                   TextCallable callable) override;
  // "CheckNet"'s address and port: "host" or "host:port" (30001 without a port; a port out of
  // range is 0, which the trace refuses).
  static std::pair<std::string, int32_t> CheckNetTarget(const std::string& parameters);
  void AppendRouteLog(const std::string& line);
  void TraceRouteDidEnd(const std::string& status, TextCallable callable) override;
  // Outside the mainland the overseas facade's share; in it "qvshare" of a photo or a video
  // through the system share sheet. The result JSON goes to `callable`, or, without one, to
  // the game's shareCallBack:.
  void Share(const std::string& kind, const std::string& parameters) override;
  void Share(const std::string& kind, const std::string& parameters, TextCallable callable);
  const std::string& TraceroutLog() const { return traceroutLog_; }
  const std::string& CurrentIP() const { return currentIP_; }

  // ---- Application events, queries and panels.
  bool DidFinishLaunching(const platform::phone::Value& options) override;
  bool OpenUrl(const std::string& url, const platform::phone::Value& options) override;
  bool OpenUrlFromSource(const std::string& url, const std::string& sourceApplication,
                         const platform::phone::Value& annotation) override;
  void ApplicationDidBecomeActive() override;
  void ApplicationDidEnterBackground() override;
  void ApplicationWillResignActive() override;
  void UpdateToken(const platform::phone::Bytes& token) override;
  void SetLanguageType(uint64_t type) override;
  uint64_t GetLanguage() override;
  bool IsCHN() override;
  std::optional<std::string> GetDeviceInfo(const std::string& mode) override;
  std::string GetMAC() override;
  std::string GetPropertiesValue(const std::string& key) override;
  void ShowWebView(const std::string& parameters) override;
  void ShowHelpPage() override;
  void Helper(const std::string& text) override;
  void ShowStoreReview() override;
  void SetTopView() override;
  bool HasView() override;
  PhoneBean HasBindPhone() override;
  std::optional<std::string> GetPhoneBindMessage() override;
  bool IsFastAccount();
  void ShowText(const std::string& text) override;
  void ChangeScreen() override;
  int64_t TaskIdentifier() const { return taskIdentifier_; }

  // ---- The post-login pipeline's panel builders.
  void RealNameAuthenticationWithPhone(bool phoneBound, uint64_t authType, const PhoneBean& bean,
                                       const std::string& callBackStr,
                                       std::vector<std::shared_ptr<platform::phone::View>> views);
  void BindIdentityView1(const std::optional<std::string>& phone,
                         const std::optional<std::string>& callBackStr, int32_t type);

  // The masked form of a bound phone: the 4th to 7th characters replaced by "****" (a number
  // too short for that is masked from the 4th character on, never indexed past its end).
  static std::string MaskBoundPhone(const std::string& phone);
  // The worker queue of the synchronous exchanges.
  static platform::phone::DispatchQueue& Worker();

 private:
  // Runs `fn` on the main queue while this facade is alive.
  void OnMain(std::function<void()> fn);
  void AfterOnMain(double seconds, std::function<void()> fn);
  void ContinueLocated();
  void MainlandSetUp();
  void OverseasSetUp();
  void AskTracking();
  void Deliver(const std::string& text);
  void RunPipeline(const std::string& text, const platform::phone::Value& json);
  void FinishPipeline(const std::string& text, const platform::phone::Value& json, bool guest,
                      int64_t realName, std::vector<std::shared_ptr<platform::phone::View>> views,
                      std::optional<PhoneBean> bound);
  void ShowViews(std::vector<std::shared_ptr<platform::phone::View>> views,
                 const std::string& text);
  void OneTapAnswer(bool fromHome, bool success, const platform::phone::Value& result,
                    bool pageShown);
  void StartCheckNet(const std::string& parameters, TextCallable callable);
  void StartTips(const std::string& parameters, TextCallable callable);
  void StartMicroCommunity(const std::string& parameters, TextCallable callable);
  void StartScreenShot(TextCallable callable);
  void MovePendingThirdAccount();

  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  std::atomic<QuorvelCallBackDelegate*> delegate_{nullptr};
  mutable std::mutex callableMutex_;
  std::function<void(bool)> initCallable_;
  TextCallable callable_;
  std::string traceroutLog_;
  std::string currentIP_;
  std::vector<std::shared_ptr<platform::phone::View>> allViews_;
  bool hasAllViews_ = false;
  std::atomic<bool> isNoCanCallLogin_{false};
  std::atomic<bool> isRepeatedClick_{false};
  std::atomic<bool> isShowText_{false};
  int64_t taskIdentifier_ = -1;
  bool initialised_ = false;

  std::unique_ptr<FQuorvelSDKImpl> overseas_;
  std::unique_ptr<FacadePanelFactory> panelFactory_;
  std::unique_ptr<ServicesReports> reports_;
  std::unique_ptr<PrivacyConsent> consent_;
  std::unique_ptr<OnlineLoginDomains> loginDomains_;
  std::unique_ptr<ConfigInstallHooks> installHooks_;
  std::unique_ptr<QVReachability> reachability_;
  platform::phone::ObserverToken reachabilityObserver_;
  std::shared_ptr<LogView> logView_;
  OneTapService oneTap_;
};

}  // namespace accountsdk
