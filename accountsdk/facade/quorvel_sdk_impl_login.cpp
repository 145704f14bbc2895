// The facade's login, logout and account switch.

#include <spdlog/spdlog.h>

#include "accountsdk/facade/facade_panels.h"
#include "accountsdk/facade/quorvel_sdk_impl.h"
#include "accountsdk/facade/quorvel_sdk_impl_shared.h"
#include "accountsdk/foundation/config/game_view_util.h"
#include "accountsdk/foundation/config/language_manage.h"
#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/config/user_location_manger.h"
#include "accountsdk/foundation/faces/account_util.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/login/login_service.h"
#include "accountsdk/login/login_view.h"
#include "accountsdk/login/main_login_view.h"
#include "accountsdk/login/qv_welcome_view.h"
#include "accountsdk/services/qv_thinking_data_manage.h"
#include "accountsdk/services/zc_customer_manage.h"
#include "accountsdk/ui/hint_view.h"
#include "accountsdk/ui/qv_alert_view.h"
#include "accountsdk/ui/tips_view.h"
#include "accountsdk/ui/view_manage.h"
#include "base/logging.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/user_defaults.h"
#include "platform/phone/view_controller.h"

namespace accountsdk {
namespace {

using platform::phone::DispatchQueue;
using platform::phone::Value;

// The online config's value "2" selects the chat service. A config without the value reads as
// empty text and gives false.
bool ChineseServiceIsChat() {
  return QVSDKConfigManager::ShareInstance().SdkOnlineConfig()->chineseService.value_or("") == "2";
}

// A null panel is dropped here, so callers can pass on what a factory returned without testing it
// first.
void PushPanel(std::shared_ptr<QVBaseView> panel) {
  if (panel) ViewManage::ShareInstance().PushView(std::move(panel));
}

std::shared_ptr<QVBaseView> MakeOrdered(const char* name) {
  PanelOrder order;
  order.name = name;
  order.delegateCallback = QuorvelSDKImpl::Current();
  return FacadePanels::Current().Make(order);
}

// An overseas result of a sign-out: status "1", the memo, game and channel, all else empty.
LoginCallBackBean SignOutResult(const char* memo) {
  LoginCallBackBean bean;
  bean.status = "1";
  bean.memo = memo;
  bean.game = QuorvelSDK::GetQuorvelGame();
  bean.channelNo = QuorvelSDK::GetChannelNo();
  return bean;
}

}  // namespace

// Overseas players are handed to FQuorvelSDK at once. A mainland login first tries the stored
// token, and without a usable one it goes to HomeView. Either way the result ends up in
// LoginCallBack, which decides which panels follow.
void QuorvelSDKImpl::Login() {
  QuorvelSdkLog()->info("login start");
  if (!QuorvelSdkMainland()) {
    FQuorvelSDK::ShareInstance().LoginInAuto();
    return;
  }
  // This gate is tested after the region branch, so it holds back mainland logins and leaves the
  // overseas road alone.
  if (isNoCanCallLogin_) {
    QuorvelSdkLog()->info("login---login被阻止调用了...");
    return;
  }
  QuorvelSdkLog()->info("login---login");
  const LoginBean record = SqlUtil::GetChnDataFromDb();
  const std::string token = record.Token().Reveal();
  // A stored token can be the null marker text instead of being empty. Both mean that there is
  // nothing to log in with.
  if (token.empty() || token == LoginBean::kNullText) {
    HomeView();
    return;
  }
  // The stored login's check is a network exchange: on the worker, then on in order on main.
  std::weak_ptr<int> alive = alive_;
  // The worker task keeps its result in a local and leaves the facade's members to the main-queue
  // step. That step tests the weak pointer first, so a reply that arrives after the facade is gone
  // is dropped before any member is used.
  Worker().Async([this, alive] {
    LoginCallBackBean result = LoginService().AutoLogin();
    DispatchQueue::Main().Async([this, alive, result = std::move(result)] {
      if (!alive.lock()) return;
      // A failed check of the stored login is not reported to the game. After a pause the player
      // gets HomeView and can log in by hand.
      if (!result.checkBool) {
        AfterOnMain(kAutoLoginRetrySeconds, [this] { HomeView(); });
        return;
      }
      // The welcome is for status "1", and a non-empty zunid takes precedence over the user name.
      // Any other status skips the welcome but still goes on to LoginCallBack below.
      if (result.status.value_or("") == "1") {
        if (result.zunid && !result.zunid->empty()) {
          QVWelcomeView::ShowTarnWelcomeView(result.zunid);
        } else {
          QVWelcomeView::ShowWelcomeView(result.userName);
        }
      }
      LoginCallBack(result.CreateJson());
    });
  });
}

// Opens the one-tap login when the online config has it set to "1" and the host has supplied the
// carrier callback. If either is missing, the main login panel opens instead.
void QuorvelSDKImpl::HomeView() {
  if (!QuorvelSdkMainland()) {
    FQuorvelSDK::ShareInstance().AccountCenter();
    return;
  }
  QuorvelSdkLog()->info("homeView is run 1");
  if (QVSDKConfigManager::ShareInstance().SdkOnlineConfig()->isOpenOneLogin.value_or("") != "1" ||
      !oneTap_.getPhoneTokenFromCarrier) {
    MainLoginView(true);
    return;
  }
  // A second call while the carrier is still working is turned away, so two one-tap requests
  // started from here never overlap. The test comes after the main login fallback, which is
  // therefore not limited by it.
  if (isRepeatedClick_) {
    QuorvelSdkLog()->info("homeView 防重复被拦截了...");
    return;
  }
  if (ViewManage::ShareInstance().HasView()) ViewManage::ShareInstance().PopView();
  isRepeatedClick_ = true;
  QuorvelSdkLog()->info("homeView is run 2");
  std::weak_ptr<int> alive = alive_;
  oneTap_.getPhoneTokenFromCarrier([this, alive](bool success, const Value& result, bool shown) {
    if (!alive.lock()) return;
    OneTapAnswer(true, success, result, shown);
    // Released after the answer has been handled, so a HomeView call made during that handling is
    // still turned away.
    isRepeatedClick_ = false;
  });
}

// Asks for the one-tap page directly. Where HomeView would fall back to the main login panel
// because one-tap is unavailable, this method reports a cancelled login to the game.
void QuorvelSDKImpl::PullOnekeyLogin() {
  if (QVSDKConfigManager::ShareInstance().SdkOnlineConfig()->isOpenOneLogin.value_or("") != "1" ||
      !oneTap_.getPhoneTokenFromCarrier) {
    CancelLoginCallback();
    return;
  }
  if (ViewManage::ShareInstance().HasView()) ViewManage::ShareInstance().PopView();
  std::weak_ptr<int> alive = alive_;
  oneTap_.getPhoneTokenFromCarrier([this, alive](bool success, const Value& result, bool shown) {
    if (alive.lock()) OneTapAnswer(false, success, result, shown);
  });
}

// Sorts the carrier's answer, and the order of the tests matters: success first, then an object
// with an error code, then a page that was shown without such an object, and last no page at all.
// fromHome chooses between the main login panel and a cancel result in the cases where the two
// callers differ.
void QuorvelSDKImpl::OneTapAnswer(bool fromHome, bool success, const Value& result,
                                  bool pageShown) {
  // Runs done through the host's close callback when there is one, or else at once, so the step
  // that follows is not lost when no callback was set.
  auto close = [this](std::function<void()> done) {
    if (oneTap_.close) {
      oneTap_.close(std::move(done));
    } else {
      done();
    }
  };
  if (success) {
    OnkeyLogin(result);
    return;
  }
  if (result.is_object()) {
    const Value code = result.value("code", Value());
    // The code may come as a number or as text, so 10003 and "10003" both give 10003. A missing
    // code or another type gives 0, which takes the general failure branch below and shows "(0)"
    // in its message.
    const int64_t number = code.is_number_integer() ? code.get<int64_t>()
                           : code.is_string()       ? std::atoll(code.get<std::string>().c_str())
                                                    : 0;
    // This code has its own message, which asks the player to turn on mobile data. For a call that
    // did not come from HomeView, the game gets the cancel result and no message about mobile
    // data.
    if (number == 10003) {
      if (!fromHome) {
        CancelLoginCallback();
        return;
      }
      close([this] {
        QVAlertView::ShowAlter(std::string("一键登录失败，请打开蜂窝数据网络再试"), 3);
        MainLoginView(true);
      });
      return;
    }
    close([this, number] {
      QVAlertView::ShowAlter(
          std::string("一键登录失败，已帮您切换为其他方式登录(") + std::to_string(number) + ")", 2);
      MainLoginView(true);
    });
    return;
  }
  if (pageShown) {
    // The player chose another way: the one-tap page stays beneath the main login panel.
    std::shared_ptr<platform::phone::View> page;
    auto* top = GameViewUtil::ActivityViewController();
    if (top && top->GetView()) {
      // The first visible subview of the top controller is taken as the one-tap page. The tag set
      // below marks it as that page among the other views.
      for (const auto& sub : top->GetView()->Subviews()) {
        if (!sub->Hidden()) {
          page = sub;
          break;
        }
      }
    }
    if (page) page->SetTag(ViewManage::kOneKeyLoginTag);
    ViewManage::ShareInstance().AddOneKeyLoginView(page);
    MainLoginViewCanBackPreviousPage(true);
    return;
  }
  if (fromHome) {
    MainLoginView(true);
  } else {
    CancelLoginCallback();
  }
}

// Trades the carrier's answer for an SDK login. Token and carrier are required, and without them
// the main login panel opens with no request sent. authCode may be empty and is passed on as it
// is.
void QuorvelSDKImpl::OnkeyLogin(const Value& answer) {
  // A missing key, a value that is not text and an answer that is not an object all read as empty,
  // so the one emptiness test below covers them all.
  auto text = [&answer](const char* key) {
    if (!answer.is_object()) return std::string();
    auto it = answer.find(key);
    return it != answer.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  const std::string token = text("token");
  const std::string carrier = text("carrier");
  const std::string authCode = text("authCode");
  auto close = [this](std::function<void()> done) {
    if (oneTap_.close) {
      oneTap_.close(std::move(done));
    } else {
      done();
    }
  };
  if (carrier.empty() || token.empty()) {
    close([this] { MainLoginView(true); });
    return;
  }
  std::weak_ptr<int> alive = alive_;
  Worker().Async([this, alive, token, carrier, authCode, close] {
    LoginCallBackBean result = LoginService().OneKeyLoginAndRegister(token, carrier, authCode);
    DispatchQueue::Main().Async([this, alive, close, result = std::move(result)] {
      if (!alive.lock()) return;
      // The result is copied into this step because the host may close its page later, after the
      // surrounding task has ended.
      close([this, result] {
        const std::string status = result.status.value_or("");
        // There are three outcomes once the page is closed: an accepted login goes to
        // LoginCallBack, status "10004" shows its memo in a tips panel, and the rest return to the
        // main login panel with the memo as a brief alert.
        if (result.checkBool) {
          if (status == "1") QVWelcomeView::ShowWelcomeView(result.userName);
          LoginCallBack(result.CreateJson());
        } else if (status == "10004") {
          PushPanel(TipsView::Make(8, TipsView::kDefaultTitle, result.memo.value_or("")));
        } else {
          MainLoginView(true);
          if (result.memo && !result.memo->empty()) QVAlertView::ShowAlter(*result.memo, 1.5F);
        }
      });
    });
  });
}

// Reports a cancelled login with status "2". On the mainland road LoginCallBack passes any status
// but "1" straight to the game, so none of the post-login panels open for it.
void QuorvelSDKImpl::CancelLoginCallback() {
  QVAlertView::ShowAlter(std::string(kCancelMemo), 1);
  LoginCallBackBean bean;
  bean.checkBool = false;
  bean.status = "2";
  bean.memo = kCancelMemo;
  bean.game = GetGameName();
  bean.channelNo = GetChannelNo();
  LoginCallBack(bean.CreateJson());
}

void QuorvelSDKImpl::MainLoginView(bool noBackOnekeyLogin) {
  PushPanel(PanelFactory::Current().MakeMainLoginView(noBackOnekeyLogin));
}

void QuorvelSDKImpl::MainLoginViewCanBackPreviousPage(bool backPreviousPage) {
  // The namespace is needed: inside this class the bare name MainLoginView finds the method, not
  // the panel. LoginView below has the same clash.
  auto panel = QVBaseView::Create<accountsdk::MainLoginView>();
  panel->SetIsbackPreviousPage(backPreviousPage);
  PushPanel(panel);
}

void QuorvelSDKImpl::LoginView() {
  auto panel = QVBaseView::Create<accountsdk::LoginView>();
  panel->SetDelegateCallback(this);
  PushPanel(panel);
}

void QuorvelSDKImpl::HintViewWithType(const std::string& loginJson, int32_t hintType) {
  auto hint = QVBaseView::Create<HintView>();
  hint->SetDelegateCallback(this);
  hint->SetCallBackBean(loginJson);
  // The cast wraps negative types: -1 would become 4294967295.
  hint->SetHintViewType(static_cast<uint32_t>(hintType));
  PushPanel(hint);
}

// Overseas, the sign-out is a local clear of the stored login and the game is told in the same
// call. On the mainland it goes through LoginService on the worker, and the game hears after a
// delay.
void QuorvelSDKImpl::Logout() {
  if (!QuorvelSdkMainland()) {
    QuorvelSdkLog()->info("overseas logout is running");
    const LoginCallBackBean result = SignOutResult(LoginService::kLogoutMemo);
    // The alert and the game's callback both depend on this clear. If it fails, neither happens.
    if (!SqlUtil::ClearForeignLoginData()) return;
    QVAlertView::ShowAlter(LocalizedText("QVExitAccount"), 1);
    if (QuorvelCallBackDelegate* game = Delegate()) game->LogoutCallBack(result.CreateJson());
    return;
  }
  if (ChineseServiceIsChat()) ZCCustomerManage::ShareInstance().Logout();
  QuorvelSdkLog()->info("China logout is running");
  QVThinkingDataManage::ShareInstance().Logout();
  std::weak_ptr<int> alive = alive_;
  Worker().Async([this, alive] {
    LoginCallBackBean result = LoginService().Logout();
    DispatchQueue::Main().After(kLogoutDelaySeconds, [this, alive, result = std::move(result)] {
      if (!alive.lock()) return;
      // The delegate is read when the delayed step runs, so a game that changed or removed it in
      // the meantime is respected.
      if (QuorvelCallBackDelegate* game = Delegate()) game->LogoutCallBack(result.CreateJson());
    });
  });
}

void QuorvelSDKImpl::LogoutNoTip() {
  if (ChineseServiceIsChat()) ZCCustomerManage::ShareInstance().Logout();
  QVThinkingDataManage::ShareInstance().Logout();
  std::weak_ptr<int> alive = alive_;
  Worker().Async([this, alive] {
    LoginCallBackBean result = LoginService().LogoutNoTip();
    DispatchQueue::Main().After(kLogoutDelaySeconds, [this, alive, result = std::move(result)] {
      if (!alive.lock()) return;
      if (QuorvelCallBackDelegate* game = Delegate()) game->LogoutCallBack(result.CreateJson());
    });
  });
}

void QuorvelSDKImpl::SwitchAccount() {
  QVAlertView::ShowAlter(LocalizedText("QVExitAccount"), 1);
  // The login panel is pushed before the sign-out starts. The game's logout callback comes later,
  // from the worker's answer plus the delay, so the panel is already in place by then.
  LoginView();
  LogoutNoTip();
}

// The text picks the panel to open: "1" HomeView, "2" the main login panel, "3" the account login.
// Other text opens nothing, yet the sign-out below runs in every case.
void QuorvelSDKImpl::SwitchAccountWith(const std::string& text) {
  if (text == "1") {
    HomeView();
  } else if (text == "2") {
    MainLoginView(true);
  } else if (text == "3") {
    LoginView();
  }
  LogoutNoTip();
}

void QuorvelSDKImpl::GcSwitchAccount() {
  QuorvelSdkLog()->info("logout");
  LoginCallBackBean result = SignOutResult("GC切换账号");
  result.statusCode = "1";
  // As in the overseas branch of Logout, the game is told after the stored login has been cleared,
  // and not at all if that fails.
  if (!SqlUtil::ClearForeignLoginData()) return;
  if (QuorvelCallBackDelegate* game = Delegate()) game->LogoutCallBack(result.CreateJson());
}

void QuorvelSDKImpl::Quit() {
  QuorvelSdkLog()->info("quit");
  QuitCallBack(Value{{"status", "1"}}.dump(2));
}

void QuorvelSDKImpl::AccountCenter() {
  QuorvelSdkLog()->info("accountCenter");
  if (!QuorvelSdkMainland()) {
    FQuorvelSDK::ShareInstance().AccountCenter();
    return;
  }
  QuorvelSdkLog()->info("sdklog accountCenter");
  const LoginBean record = SqlUtil::GetChnDataFromDb();
  // The stored user id decides whether someone is signed in. Without one the call turns into a
  // login through HomeView.
  if (!record.userid || record.userid->empty()) {
    HomeView();
    return;
  }
  if (AccountUtil::IsGuestAccount(record.username)) {
    QuorvelSdkLog()->info("sdklog accountCenter temporaryAccount");
    PushPanel(MakeOrdered(PanelOrder::kGuestAccountCenterView));
    return;
  }
  auto& defaults = platform::phone::UserDefaults::Standard();
  // Fills in the saved name only when none is there yet, so an existing value is not overwritten.
  // This happens before the panel is made.
  if (!defaults.Get("userName") && record.username) defaults.Set("userName", *record.username);
  PushPanel(PanelFactory::Current().MakeAccountCenterView());
}

void QuorvelSDKImpl::TemporaryAccountCenterView() {
  PushPanel(PanelFactory::Current().MakeTemporaryAccountCenterView());
}

}  // namespace accountsdk
