#pragma once

// The carrier one-tap login: the player confirms, on the aggregator's pop-up page, the number
// of the SIM in his device, and the carrier hands the SDK a token from which the login service
// derives the account. This manager initialises the aggregator with the carrier's app data of
// the online configuration, keeps one pre-login (the pre-fetched number) ready for at most
// kPreLoginLifetime seconds, dresses the page in the SDK's artwork and agreement links, and
// reports the page's outcome to the one completion its caller gave.
//
//   JYManage::ShareInstance().GetPhoneTokenFromCarrier(
//       [](bool ok, std::optional<Value> answer, bool pageShown) { ... });   // any thread
//   if (JYManage::ShareInstance().AuthIsPullup()) JYManage::ShareInstance().Close(then);
//
// The completion's calls:
//   (true, {"carrier", "token", "authCode"}, true)  confirmed ("authCode" "" when none came)
//   (true, none, true)                              cancelled on the aggregator's own page
//   (false, {"code": n}, true)                      the authorisation failed with code n
//   (false, none, true)                             "其他登录方式": the page stays up
//   (false, none, false)                            not possible now: still initialising, the
//                                                   initialisation failed, no pre-login, or a
//                                                   failed one (which is dropped)
// A pre-login serves one page. Every close of the page, and every panel that sends the player
// back to the login, starts the next one (PreLogin). The overlay's close button reports a
// cancelled login itself.
//
// Calls come from the main thread; the aggregator's answers may arrive on any thread, so the
// state is guarded and the token completion runs on the thread the answer came on (callers that
// touch panels move to the main queue); Close's completion comes on the main queue. The page,
// its configuration and the expiry timer are main thread work.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "accountsdk/foundation/stores/login_call_back_bean.h"
#include "platform/phone/timer.h"
#include "platform/phone/types.h"
#include "platform/vendors/one_tap_login.h"

namespace platform::phone {
class View;
}

namespace accountsdk {

class JYManage : public platform::vendors::OneTapPageDelegate {
 public:
  using Completion = std::function<void(bool success, std::optional<platform::phone::Value> answer,
                                        bool pageShown)>;

  // Seconds a pre-login stays usable.
  static constexpr double kPreLoginLifetime = 1800;
  // Seconds the aggregator may take for a pre-login.
  static constexpr double kPreLoginTimeout = 5.0;
  // The aggregator's code of a page the player cancelled.
  static constexpr int64_t kCancelledCode = 30001;
  // The two clause entries; they only tell the entries apart in LinkTapped.
  static constexpr const char* kAgreementLink = "https://onetap.clause.test/license";
  static constexpr const char* kPrivacyLink = "https://onetap.clause.test/privacy";
  static constexpr const char* kClauseText = "我已阅读并同意{*}、{*}和{*}";
  static constexpr const char* kUntickedToast = "请勾选同意用户协议及隐私政策";
  static constexpr const char* kCancelMemo = "用户取消登录";
  static constexpr const char* kOtherLoginTitle = "其他登录方式";

  static JYManage& ShareInstance();

  void InitializeXWSDKWithAppInfo();
  void PreLogin();
  void DeletePreLoginResult();
  void GetPhoneTokenFromCarrier(Completion completion);
  // 2 the portrait pop-up, 3 the landscape one; other types get no overlay.
  void CustomUIWithType(int32_t type);
  // The overlay laid over the page, by the status bar's orientation.
  std::shared_ptr<platform::phone::View> GetCustomeView();
  // The overlay's close button: closes the page and reports a cancelled login.
  void CloseWindows();
  // Closes the page for a caller that finishes the login itself; `completion` (may be empty)
  // runs once the page is gone, on the main queue (the aggregator answers on any thread, and
  // every caller goes on with panels).
  void Close(std::function<void()> completion = {});
  void OtherLogin();
  bool AuthIsPullup() const { return isShowOneKeyLoginPage_.load(); }
  // 1 "mobile", 2 "unicom", 3 "telecom".
  static std::optional<std::string> GetCarrierType(int64_t carrier);

  // The cancelled login as the game receives it: status "2", memo "用户取消登录", the game
  // name and channel number, every other text empty.
  static LoginCallBackBean CancelledLoginResult();

  // The page's delegate.
  bool LinkTapped(const std::string& url) override;
  bool LoginTappedUnticked(platform::phone::View* page) override;

  // Test access.
  bool HoldsPreLogin() const;
  std::optional<int64_t> InitResult() const;
  static void ResetForTesting();

 private:
  JYManage() = default;
  void ResetCloseState();
  void Report(bool success, std::optional<platform::phone::Value> answer, bool pageShown);

  mutable std::mutex mutex_;
  std::optional<int64_t> initResult_;
  std::optional<platform::phone::Value> resultDic_;
  Completion xwcallback_;
  std::shared_ptr<platform::phone::Timer> timer_;
  std::atomic<bool> isShowOneKeyLoginPage_{false};
};

}  // namespace accountsdk
