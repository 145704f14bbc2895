/*
 * Provides recorders that take the place of four SDK interfaces and write what is called on them
 * into a log. Code under test reaches a recorder through its interface; the override adds an
 * operation name and arguments to that recorder's CallLog and, where a result is due, returns a
 * fixed value, a stored flag or a public answer field. Tests set those fields before running the
 * code and read the log afterwards. Each recorder has its own log, so order is known within one
 * recorder but not between two.
 */
#pragma once

// Recording stand-ins for what the SDK's lower layers call above them: the facade faces
// (QuorvelSDK, FQuorvelSDK), the notice outlet (toasts, loading) and the reports outlet. Each
// installs itself when made and uninstalls when it goes; calls are recorded in order, from any
// thread, as {operation, arguments}.
//
//   testing_support::RecordingSdk sdk;               // all four installed
//   sdk.facade.hasBindPhoneAnswer.isBindPhone = true;
//   RunTheCode();
//   EXPECT_THAT(sdk.notice.Toasts(), ElementsAre(Pair("网络问题，请重新尝试！404", 2.0)));

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/sdk_notice.h"
#include "accountsdk/foundation/stores/sdk_reports.h"
#include "platform/phone/types.h"

namespace accountsdk::testing_support {

// Arguments are null for a call without any, the bare value for one, and a list in parameter order
// for several: Helper("a") keeps "a", HintViewWithType("{}", 2) keeps ["{}", 2]. Callables are
// left out.
struct RecordedCall {
  std::string operation;
  platform::phone::Value arguments;
};

// Appends under a lock and hands out copies, so calls may arrive on several threads while a test
// reads. Entries stand in the order in which the threads got the lock.
class CallLog {
 public:
  void Add(std::string operation, platform::phone::Value arguments = nullptr);
  std::vector<RecordedCall> Calls() const;
  // The operations' names in order.
  std::vector<std::string> Operations() const;
  void Clear();

 private:
  // Mutable so that the const readers can lock it too.
  mutable std::mutex mutex_;
  std::vector<RecordedCall> calls_;
};

// Records facade calls without carrying them out: Login, for example, leaves an entry and changes
// no login state. The setters for the two click and login flags, the language and the delegate
// also store their value, so the matching getter gives back what was last set.
class RecordingQuorvelSDK : public QuorvelSDK {
 public:
  RecordingQuorvelSDK();
  ~RecordingQuorvelSDK() override;

  CallLog log;
  // What HasBindPhone answers.
  PhoneBean hasBindPhoneAnswer;
  std::string macAnswer = "00000000-0000-0000-0000-000000000000";
  // The game's callback object the facade reports (nullptr: none).
  QuorvelCallBackDelegate* gameDelegate = nullptr;

  // Not logged. The pointer is borrowed: the recorder does not delete it, so the object must
  // outlive its use here.
  QuorvelCallBackDelegate* Delegate() const override { return gameDelegate; }
  // An empty function, which throws std::bad_function_call if called; a caller has to test it
  // first.
  std::function<void(bool)> InitCallable() const override { return {}; }
  void Login() override { log.Add("login"); }
  void Logout() override { log.Add("logout"); }
  void LogoutNoTip() override { log.Add("logoutNoTip"); }
  void CancelLoginCallback() override { log.Add("cancelLoginCallback"); }
  void LoginView() override { log.Add("loginView"); }
  void HomeView() override { log.Add("homeView"); }
  void PullOnekeyLogin() override { log.Add("pullOnekeyLogin"); }
  void OnkeyLogin(const platform::phone::Value& answer) override { log.Add("onkeyLogin", answer); }
  void MainLoginView(bool flag) override { log.Add("mainLoginView", flag); }
  void MainLoginViewCanBackPreviousPage(bool flag) override {
    log.Add("mainLoginViewCanBackPreviousPage", flag);
  }
  void GcSwitchAccount() override { log.Add("gcSwitchAccount"); }
  void SetIsNoCanCallLogin(bool flag) override;
  bool IsNoCanCallLogin() const override;
  void SetIsRepeatedClick(bool flag) override;
  bool IsRepeatedClick() const override;
  void AccountCenter() override { log.Add("accountCenter"); }
  void TemporaryAccountCenterView() override { log.Add("temporaryAccountCenterView"); }
  void Helper(const std::string& text) override { log.Add("helper", text); }
  void ShowHelpPage() override { log.Add("showHelpPage"); }
  void HintViewWithType(const std::string& json, int32_t type) override {
    log.Add("hintViewWithType", {json, type});
  }
  void ShowText(const std::string& text) override { log.Add("showText", text); }
  void ShowWebView(const std::string& parameters) override { log.Add("showWebView", parameters); }
  // Logged with a capital C, unlike the other operations here; expectations must match that
  // spelling exactly.
  void ChangeScreen() override { log.Add("ChangeScreen"); }
  void RegisterPushNotification() override { log.Add("registerPushNotification"); }
  // Both call back at once, on the calling thread, with their answer when one is set.
  void Start(const std::string& action, const std::string& parameters,
             TextCallable callable) override;
  void EventReport(const std::string& channel, const std::string& key, const std::string& value,
                   TextCallable callable) override;
  // The callable is dropped, so code that waits for it gets no answer, whatever startAnswer and
  // eventReportAnswer hold.
  void TraceRouteDidEnd(const std::string& status, TextCallable) override {
    log.Add("traceRouteDidEnd", status);
  }
  PhoneBean HasBindPhone() override;
  std::string GetMAC() override;

  // What the game-side queries answer.
  std::optional<std::string> phoneBindMessageAnswer = "{\"isBind\":\"0\"}";
  // Set to std::nullopt to answer with no device information, which differs from the default, an
  // empty JSON object.
  std::optional<std::string> deviceInfoAnswer = "{}";
  bool isChnAnswer = true;
  bool hasViewAnswer = false;
  // Shared by OpenUrl and OpenUrlFromSource; the log tells them apart by operation name.
  bool openUrlAnswer = true;
  // The texts the next Start and EventReport calls answer (nothing: they do not call back).
  std::optional<std::string> startAnswer;
  std::optional<std::string> eventReportAnswer;
  void Init() override { log.Add("init"); }
  void SetDelegate(QuorvelCallBackDelegate* delegate) override;
  void SwitchAccount() override { log.Add("switchAccount"); }
  // The trailing colon in the name separates this call from SwitchAccount without a text.
  void SwitchAccountWith(const std::string& text) override { log.Add("switchAccount:", text); }
  std::optional<std::string> GetPhoneBindMessage() override;
  std::optional<std::string> GetDeviceInfo(const std::string& mode) override;
  std::string GetPropertiesValue(const std::string& key) override;
  void ShowStoreReview() override { log.Add("showStoreReview"); }
  void SetLanguageType(uint64_t type) override;
  uint64_t GetLanguage() override;
  void Share(const std::string& kind, const std::string& parameters) override {
    log.Add("share", {kind, parameters});
  }
  bool IsCHN() override;
  void SetTopView() override { log.Add("setTopView"); }
  bool HasView() override;
  bool DidFinishLaunching(const platform::phone::Value& options) override;
  bool OpenUrl(const std::string& url, const platform::phone::Value& options) override;
  bool OpenUrlFromSource(const std::string& url, const std::string& sourceApplication,
                         const platform::phone::Value& annotation) override;
  void UpdateToken(const platform::phone::Bytes& token) override;
  void ApplicationDidBecomeActive() override { log.Add("applicationDidBecomeActive"); }
  void ApplicationDidEnterBackground() override { log.Add("applicationDidEnterBackground"); }
  void ApplicationWillResignActive() override { log.Add("applicationWillResignActive"); }

  // The callback operations the lower layers report through the facade.
  bool LoginCallBack(const std::string& text) override { return Record("loginCallBack", text); }
  bool LogoutCallBack(const std::string& text) override { return Record("logoutCallBack", text); }
  bool QuitCallBack(const std::string& text) override { return Record("quitCallBack", text); }
  bool BindIdCardCallBack(const std::string& text) override {
    return Record("bindIdCardCallBack", text);
  }
  bool DisMisGMContractCallBack() override { return Record("disMisGMContractCallBack", nullptr); }
  bool DidLocateUserCallBack() override { return Record("didLocateUserCallBack", nullptr); }
  bool BindStatueCallBack(const std::string& text) override {
    return Record("bindStatueCallBack", text);
  }
  bool UserBindCallback(const std::string& text) override {
    return Record("userBindCallback", text);
  }
  bool QvAdCallback(const std::string& text) override { return Record("qvAdCallback", text); }
  bool ShareCallBack(const std::string& text) override { return Record("shareCallBack", text); }
  bool DisMisLogViewCallBack() override { return Record("disMisLogViewCallBack", nullptr); }
  bool CloseHomeViewCallBack() override { return Record("closeHomeViewCallBack", nullptr); }
  bool AdCallBack(const std::string& text) override { return Record("adCallBack", text); }
  bool AgreePrivacy() override { return Record("agreePrivacy", nullptr); }
  std::optional<bool> WillExitAppCallBack() override;
  bool UnReadMsg(const std::string& text) override { return Record("unReadMsg", text); }

 private:
  // The common path of the callbacks that return a plain bool. They all answer true, and a test
  // cannot turn one to false through a field. Callbacks without a text pass nullptr, which records
  // the same null as a plain Add.
  bool Record(const char* operation, platform::phone::Value arguments) {
    log.Add(operation, std::move(arguments));
    return true;
  }
  // Guards the flags and the language below, and is held while the overrides copy their answers.
  // It is not recursive, so no callback may run under it.
  mutable std::mutex mutex_;
  bool noCanCallLogin_ = false;
  bool repeatedClick_ = false;
  // Stays 0 until SetLanguageType is called; GetLanguage then returns the last type given.
  uint64_t language_ = 0;
};

// Shares operation names such as accountCenter, share and userBindCallback with the facade
// recorder, but writes to its own log, so check the log of the interface the code is meant to
// call.
class RecordingFQuorvelSDK : public FQuorvelSDK {
 public:
  RecordingFQuorvelSDK();
  ~RecordingFQuorvelSDK() override;

  CallLog log;

  QuorvelCallBackDelegate* Delegate() const override { return delegate_; }
  // Stored without a log entry, whereas the facade recorder logs setDelegate.
  void SetDelegate(QuorvelCallBackDelegate* delegate) override { delegate_ = delegate; }
  void LoginInAuto() override { log.Add("loginInAuto"); }
  void LoginInQuorvel() override { log.Add("loginInQuorvel"); }
  void AccountCenter() override { log.Add("accountCenter"); }
  void UserBindCallback(const std::string& json) override { log.Add("userBindCallback", json); }
  void DisConnect(uint32_t type) override { log.Add("disConnect", type); }
  void Share(const std::string& kind, const std::string& parameters) override {
    log.Add("share", {kind, parameters});
  }
  void WelcomBackView(const std::string& text) override { log.Add("welcomBackView", text); }

 private:
  // Atomic because it is the one piece of state here besides the log, so setting and reading it
  // across threads needs no mutex. The object pointed to is not owned.
  std::atomic<QuorvelCallBackDelegate*> delegate_{nullptr};
};

class RecordingSdkNotice : public SdkNotice {
 public:
  RecordingSdkNotice();
  ~RecordingSdkNotice() override;

  CallLog log;
  // The toasts shown: {text, seconds}.
  std::vector<std::pair<std::string, double>> Toasts() const;

  // Toasts finds these entries by the name "toast" and reads the text first, then the seconds.
  void ShowToast(const std::string& text, double seconds) override {
    log.Add("toast", {text, seconds});
  }
  // Logged as showLoading and hideLoading, not under the method names. Nothing is counted: two
  // starts and one stop leave three entries, and the test judges whether they balance.
  void StartLoading(const std::string& text) override { log.Add("showLoading", text); }
  void StopLoading() override { log.Add("hideLoading"); }
};

// Keeps install reports twice, by name in the log and as typed values in a list; device and error
// reports go to the log only. Clearing the log does not empty the list.
class RecordingSdkReports : public SdkReports {
 public:
  RecordingSdkReports();
  ~RecordingSdkReports() override;

  CallLog log;
  std::vector<InstallReport> InstallReports() const;

  void SendInstallReport(InstallReport report) override;
  void SendDeviceReport(const platform::phone::Value& facts) override { log.Add("device", facts); }
  void SendErrorReport(const std::string& what, const platform::phone::Value& details) override {
    log.Add("error", {what, details});
  }

 private:
  // Guards installs_ alone; the log locks itself.
  mutable std::mutex mutex_;
  std::vector<InstallReport> installs_;
};

// All four, installed together.
struct RecordingSdk {
  // Built in this order and destroyed in reverse, so the facade is installed first and uninstalled
  // last. Since each part claims its interface for its whole life, do not keep a second set, or a
  // single recorder of the same kind, beside this one.
  RecordingQuorvelSDK facade;
  RecordingFQuorvelSDK overseas;
  RecordingSdkNotice notice;
  RecordingSdkReports reports;
};

}  // namespace accountsdk::testing_support
