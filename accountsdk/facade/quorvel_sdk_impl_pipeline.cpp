// The facade's post-login pipeline: the panels due after a mainland login, each holding the
// login result; the last one to close hands it to the game, and the facade only when none is due.

#include <spdlog/spdlog.h>

#include <cmath>
#include <cstdio>

#include "accountsdk/account/bind_phone_service.h"
#include "accountsdk/compliance/real_name_rules.h"
#include "accountsdk/facade/facade_panels.h"
#include "accountsdk/facade/quorvel_sdk_impl.h"
#include "accountsdk/facade/quorvel_sdk_impl_shared.h"
#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/config/user_location_manger.h"
#include "accountsdk/foundation/faces/account_util.h"
#include "accountsdk/foundation/stores/data_util.h"
#include "accountsdk/foundation/stores/mobile_util.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/login/login_reply.h"
#include "accountsdk/login/login_service.h"
#include "accountsdk/services/ad_log_manage.h"
#include "accountsdk/services/chn_gdpr_manage.h"
#include "accountsdk/services/kochava_manage.h"
#include "accountsdk/services/logmonitor_manager.h"
#include "accountsdk/services/qv_thinking_data_manage.h"
#include "accountsdk/services/zc_customer_manage.h"
#include "accountsdk/ui/held_login_result.h"
#include "accountsdk/ui/qv_alert_view.h"
#include "accountsdk/ui/tips_view.h"
#include "accountsdk/ui/view_manage.h"
#include "base/logging.h"
#include "platform/phone/device.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/json_reader.h"
#include "platform/phone/user_defaults.h"

namespace accountsdk {
namespace {

using platform::phone::DispatchQueue;
using platform::phone::Value;
using Views = std::vector<std::shared_ptr<platform::phone::View>>;

// Longer login texts are no login result.
constexpr std::size_t kMaxLoginText = 1 << 20;

// Absent and null members give no value, text comes back as it is, and other types as their JSON
// text. A status of 1 and a status of "1" therefore compare alike in the tests below.
std::optional<std::string> Member(const Value& json, const char* key) {
  auto it = json.find(key);
  if (it == json.end() || it->is_null()) return std::nullopt;
  if (it->is_string()) return it->get<std::string>();
  return it->dump();
}

// A missing setting and one that is not text both read as empty, so callers test for particular
// values without handling absence.
std::string Flag(const char* key) {
  auto value = platform::phone::UserDefaults::Standard().Get(key);
  return value && value->is_string() ? value->get<std::string>() : std::string();
}

// Bundles what a pipeline panel needs: its name and variant, the receiver of its callbacks and the
// login text it holds. The factory may return null, and callers test for that before adding the
// panel.
std::shared_ptr<QVBaseView> Order(const char* name, int32_t type, std::string text,
                                  QuorvelCallBackDelegate* delegate, const std::string& login) {
  PanelOrder order;
  order.name = name;
  order.type = type;
  order.text = std::move(text);
  order.delegateCallback = delegate;
  order.callBackStr = login;
  return FacadePanels::Current().Make(order);
}

std::shared_ptr<TipsView> Tips(std::shared_ptr<TipsView> tips, QuorvelCallBackDelegate* delegate,
                               const std::string& login) {
  tips->SetDelegateCallback(delegate);
  tips->SetCallBackStr(login);
  return tips;
}

std::string Format(const char* pattern, int64_t n) {
  char buffer[160];
  // The output is bounded by the buffer. Both patterns used below take under 100 bytes with their
  // number filled in, so they fit uncut.
  std::snprintf(buffer, sizeof buffer, pattern, static_cast<int>(n));
  return buffer;
}

}  // namespace

// The common entry for login results, among them the stored login, one-tap and cancel. Overseas
// results go to the game without panels, and mainland results go through RunPipeline. The return
// value is true on every path, so it says nothing about whether the login succeeded.
bool QuorvelSDKImpl::LoginCallBack(const std::string& text) {
  // Parsing with exceptions off gives a discarded value for malformed text, and text over the
  // limit is not parsed at all. Neither is an object, so both end in the alert below and the game
  // receives nothing.
  Value json = text.size() <= kMaxLoginText ? Value::parse(text, nullptr, false) : Value();
  if (!json.is_object()) {
    QVAlertView::ShowAlter(std::string(kUnreadableLogin), 1);
    return true;
  }
  if (!UserLocationManger::ShareInstance().IsCHN()) {
    MovePendingThirdAccount();
    KochavaManage::ShareInstance().LoginEvent(Member(json, "userId").value_or(""));
    // The text and status are copied since this step may run after the call has returned. The
    // delegate is looked up inside it, so the one set at that moment gets the result. No delegate,
    // or one that returns false, is logged as not implemented.
    OnMain([this, text, status = Member(json, "status").value_or("")] {
      QuorvelSdkLog()->info("loginCallBack: status {}", status);
      QuorvelCallBackDelegate* game = Delegate();
      if (!game || !game->LoginCallBack(text)) LogNotImplemented("loginCallBack");
    });
    return true;
  }
  RunPipeline(text, json);
  return true;
}

void QuorvelSDKImpl::Deliver(const std::string& text) {
  if (QuorvelCallBackDelegate* game = Delegate()) game->LoginCallBack(text);
}

// Runs the first half of the mainland pipeline: service upkeep, the agreement panel, and gathering
// what FinishPipeline needs. FinishPipeline then builds the list of panels on the main queue.
void QuorvelSDKImpl::RunPipeline(const std::string& text, const Value& json) {
  auto config = QVSDKConfigManager::ShareInstance().SdkOnlineConfig();
  if (config->isOpenHeartBeat.value_or("") == "1") {
    ADLogManage::ShareInstance().PostHeartBeatLog();
  } else {
    ADLogManage::ShareInstance().CloseHeartBeatLog();
  }
  ZCCustomerManage::ShareInstance().SolveUnreadMessage();
  const std::string status = Member(json, "status").value_or("");
  QuorvelSdkLog()->info("login result: status {}", status);
  // Heartbeat and unread messages above are handled for every mainland result. From here on only
  // status "1" continues, and a cancel with "2", for example, goes to the game unchanged.
  if (status != "1") {
    Deliver(text);
    return;
  }
  if (CHNGDPRManage::NeedPostPrivacyLog()) {
    // The pipeline does not wait for this answer. The callback uses no member of the facade, so it
    // may arrive at any later time.
    LogmonitorManager::ShareInstance().PostGDPRLog("1", "2", [](const std::string& result) {
      QuorvelSdkLog()->info("agree gdpr resultStr {}", result);
      // Marked only once the service took it, so a failed log goes again after the next login.
      const auto answer = platform::phone::ParseJsonBounded(result, 1024);
      if (answer && answer->is_object() && answer->value("status", "") == "1") {
        CHNGDPRManage::AddPrivacyLog();
      }
    });
  }
  // When an agreement panel is due and can be made, the pipeline stops here and the panel carries
  // the login text. If the factory returns none, the login goes on as though no agreement were
  // due, so the result is not stuck.
  if (Flag("SHOWPROTOCOL") != "2" &&
      (CHNGDPRManage::NeedShowUserProtocolView() || CHNGDPRManage::NeedShowAgainProtocol())) {
    PanelOrder order;
    order.name = PanelOrder::kShowProtocolView;
    order.from = 2;
    order.type = 3;
    order.text = "license";
    // The receiver is the facade itself, unlike the later panels, which are given the game's
    // delegate.
    order.delegateCallback = this;
    order.callBackStr = text;
    if (auto agreement = FacadePanels::Current().Make(order)) {
      // The start-up privacy pop-up stays above it: the player sees that one first.
      if (!allViews_.empty()) {
        // The agreement goes first because later entries in the list lie above earlier ones.
        Views views{agreement};
        views.insert(views.end(), allViews_.begin(), allViews_.end());
        ViewManage::ShareInstance().SetViews(std::move(views));
      } else {
        ViewManage::ShareInstance().PushView(agreement);
      }
      return;
    }
  }
  const std::optional<std::string> realNameText = Member(json, "realNameAuth");
  int64_t realName = 0;
  // An absent member leaves 0, empty text means 1, and other text is read as a number. So "2"
  // gives 2, and text that does not start with a number gives 0. FinishPipeline switches on this
  // value.
  if (realNameText) realName = realNameText->empty() ? 1 : std::atoll(realNameText->c_str());
  platform::phone::UserDefaults::Standard().Set("realNameAuth", realName);
  const bool guest = AccountUtil::IsGuestAccount(SqlUtil::GetChnDataFromDb().username);

  // The notice and the phone binding are exchanges: on the worker, then on in order on main.
  NoticeBean notice;
  bool fetchNotice = false;
  const std::string noticeId = Flag("NOTICECID");
  if (!noticeId.empty()) {
    auto cached = platform::phone::UserDefaults::Standard().Get("NOTICECONTENT");
    // The cached notice is used when its id equals the current one. A cache without an id, or with
    // another one, leads to a fetch on the worker. With no current id there is neither a fetch nor
    // a notice panel.
    if (cached && cached->is_object() && Member(*cached, "noticeId") == noticeId) {
      notice.noticeId = noticeId;
      notice.title = Member(*cached, "title");
      notice.content = Member(*cached, "content");
      notice.link = Member(*cached, "link");
    } else {
      notice.noticeId = noticeId;
      fetchNotice = true;
    }
  }
  // The binding is asked for in exactly the cases where FinishPipeline opens the real-name panel
  // for an account that is not a guest, states 0 and 2. The two conditions must change together,
  // or that panel would treat a bound phone as unbound.
  const bool askBinding = !guest && (realName == 0 || realName == 2);
  std::weak_ptr<int> alive = alive_;
  // Takes the pipeline back to the main queue with copies of all it needs, as RunPipeline has
  // returned by then. It posts even when called on the main queue, so FinishPipeline runs as a
  // later task on both roads.
  auto finish = [this, alive, text, json, guest, realName](NoticeBean bean,
                                                           std::optional<PhoneBean> bound) {
    DispatchQueue::Main().Async([=, this] {
      if (!alive.lock()) return;
      Views views;
      // A notice without a title makes no panel. This also covers the empty bean left when no
      // notice is due or when a fetch filled in nothing.
      if (bean.title && !bean.title->empty()) {
        views.push_back(Tips(TipsView::Make(7, bean), Delegate(), text));
      }
      FinishPipeline(text, json, guest, realName, std::move(views), bound);
    });
  };
  // With nothing to ask the service, the worker is skipped.
  if (!fetchNotice && !askBinding) {
    finish(notice, std::nullopt);
    return;
  }
  Worker().Async([this, finish, notice, fetchNotice, askBinding]() mutable {
    if (fetchNotice) LoginService().GetNotice(notice);
    // Stays without a value when the binding was not asked for, and FinishPipeline then reads it
    // as an empty bean.
    std::optional<PhoneBean> bound;
    if (askBinding) bound = HasBindPhone();
    finish(std::move(notice), std::move(bound));
  });
}

// Builds the panels in a fixed order after the notice: play time or account deletion, the password
// prompt, then real-name verification. Each holds the same login text, and ShowViews opens them
// together. A guest with no play time left leaves this order early.
void QuorvelSDKImpl::FinishPipeline(const std::string& text, const Value& json, bool guest,
                                    int64_t realName, Views views, std::optional<PhoneBean> bound) {
  QuorvelCallBackDelegate* game = Delegate();
  const std::string usable = Member(json, "usableTime").value_or("");
  // The literal text "(null)" counts as absent, the same as an empty value.
  if (!usable.empty() && usable != "(null)") {
    const double t = std::strtod(usable.c_str(), nullptr);
    // Text that is not a number reads as 0, so for a guest it counts as no time left. The panels
    // gathered so far are dropped, since the guide has to stand alone. If the guide cannot be
    // made, the result goes to the game after all.
    if (guest && t < 1) {
      // Out of play time: only the guide, alone; no result for the game.
      if (auto guide = Order(PanelOrder::kRealNameGuideView, 2, Member(json, "tip").value_or(""),
                             game, text)) {
        ViewManage::ShareInstance().PushView(guide);
      } else {
        Deliver(text);
      }
      return;
    }
    if (t > 1 && std::isfinite(t)) {
      // Turns seconds into minutes. With 290 left, 290 / 60 + 1 is cut to 5 and the tip says less
      // than 5 minutes. From 300 on the other text is used with n - 1: 300 gives n = 6 and shows
      // 5, and 3600 gives 61 and shows 60.
      const int64_t n = static_cast<int64_t>(std::min(t, 1e12) / 60 + 1);
      const std::string tip = t < 300 ? Format("您的账号即将无法登录，游戏剩余时长已不足%d分钟", n)
                                      : Format("您今日的剩余游戏时长还有%d分钟", n - 1);
      views.push_back(Tips(TipsView::Make(4, tip), game, text));
    }
  } else if (auto destroy = Member(json, "destroyTip"); destroy && !destroy->empty()) {
    // Considered only when the reply has no usable time, so a play-time tip and this one never
    // appear together.
    views.push_back(Tips(TipsView::Make(3, *destroy), game, text));
  }

  const std::string setPwd = Flag("ISSETPWD");
  const int32_t count = AccountUtil::GetLoginCount();
  QuorvelSdkLog()->info("loginCount {}", count);
  // The prompt is due at a login count of exactly 5, so counts of 4 and 6 do not show it. A flag
  // of "2" opens variant 0 and "3" opens variant 1.
  if ((setPwd == "2" || setPwd == "3") && count == 5) {
    if (auto ask = Order(PanelOrder::kAskSetPwdView, setPwd == "2" ? 0 : 1, "", game, text)) {
      views.push_back(ask);
    }
  }

  const PhoneBean binding = bound.value_or(PhoneBean{});
  switch (realName) {
    case 0:
      // A guest has no phone binding to show and gets the guide. Other accounts get the real-name
      // panel, whose layout depends on whether a phone is bound.
      if (guest) {
        if (auto guide = Order(PanelOrder::kRealNameGuideView, 0, "", game, text)) {
          views.push_back(guide);
        }
        ShowViews(std::move(views), text);
      } else {
        RealNameAuthenticationWithPhone(
            BindPhoneService::StateOf(binding) == BindPhoneService::State::kBound, 0, binding, text,
            std::move(views));
      }
      return;
    case 1: {
      const std::string reAuth = Flag("REAUTHTIP");
      // In this state a panel is added only if the saved re-verification flag has a value.
      // Otherwise the list goes on as it is, and with an empty list ShowViews hands the result
      // straight to the game.
      if (!reAuth.empty() && reAuth != "(null)") {
        if (auto guide = Order(PanelOrder::kRealNameGuideView, 2, "", game, text)) {
          views.push_back(guide);
        }
      }
      ShowViews(std::move(views), text);
      return;
    }
    case 2:
      // Accounts that are not guests take the same road as in state 0, but with 2 as the type
      // passed on. A guest is offered registration and verification in one panel.
      if (!guest) {
        RealNameAuthenticationWithPhone(
            BindPhoneService::StateOf(binding) == BindPhoneService::State::kBound, 2, binding, text,
            std::move(views));
      } else if (platform::phone::Device::SystemVersionAtLeast(8)) {
        QVThinkingDataManage::ShareInstance().VisitorWithEventType(1, "");
        if (auto reg = Order(PanelOrder::kRegisterAndRealNameView, 0, "", game, text)) {
          views.push_back(reg);
        }
        ShowViews(std::move(views), text);
      } else {
        QVAlertView::ShowAlter(std::string("当前系统版本过低"), 2);
      }
      return;
    default:
      // A state the service does not define: the panels due so far, else the result itself.
      ShowViews(std::move(views), text);
      return;
  }
}

void QuorvelSDKImpl::ShowViews(Views views, const std::string& text) {
  // With no panel to close later, nothing would hand the result on, so it is delivered at once.
  if (views.empty()) {
    Deliver(text);
    return;
  }
  // The panels share one token for the result: the last of them to close hands it on, once.
  HeldLoginResult::Hold(text);
  // Set after the hold, so the shared result is in place before any of these panels can close.
  ViewManage::ShareInstance().SetViews(std::move(views));
}

// Adds the real-name panel to the list and shows the whole list. authType travels in the order's
// from field, while type tells the panel whether a phone is bound (2) or not (3).
void QuorvelSDKImpl::RealNameAuthenticationWithPhone(bool phoneBound, uint64_t authType,
                                                     const PhoneBean& bean,
                                                     const std::string& callBackStr, Views views) {
  PanelOrder order;
  order.name = PanelOrder::kRealNameViewV24;
  order.from = static_cast<int64_t>(authType);
  order.delegateCallback = Delegate();
  order.callBackStr = callBackStr;
  if (phoneBound) {
    const std::string phone = bean.phone.value_or("");
    order.type = 2;
    // A bracket in the number means that it carries an area code, which is split off below. With
    // area 86 the line then reads "+86 " followed by the masked number.
    if (phone.find('(') == std::string::npos) {
      order.text = "实名认证账号：" + MobileUtil::GetMaskUserName(phone);
      // Only the displayed text is masked. The panel receives the full number in this field.
      order.phoneNum = phone;
    } else {
      const AreaAndPhone split = DataUtil::GetAreaAndPhone(phone);
      const std::string& area = split.area;
      const std::string& number = split.phone;
      order.text = "实名认证账号：+" + area + " " + MobileUtil::GetMaskUserName(number);
      order.phoneNum = number;
    }
  } else {
    order.type = 3;
    order.text = "实名认证";
  }
  // If the panel cannot be made, the others are still shown, and with none left ShowViews delivers
  // the result.
  if (auto panel = FacadePanels::Current().Make(order)) views.push_back(panel);
  ShowViews(std::move(views), callBackStr);
}

std::string QuorvelSDKImpl::MaskBoundPhone(const std::string& phone) {
  return RealNameRules::MaskBoundPhone(phone);
}

// Opens the identity panel in one of four variants: 0 for a phone given by the caller, 1 on
// request, 2 when the service reports a bound phone, and 3 when it does not.
void QuorvelSDKImpl::BindIdentityView1(const std::optional<std::string>& phone,
                                       const std::optional<std::string>& callBackStr,
                                       int32_t type) {
  PanelOrder order;
  order.name = PanelOrder::kBindIdentityView1;
  order.delegateCallback = this;
  auto& defaults = platform::phone::UserDefaults::Standard();
  // The shortcut needs callBackStr to be absent. An empty but present text takes the other branch,
  // where the binding is looked up and the text is passed to the panel.
  if (phone && !phone->empty() && !callBackStr && type == 0) {
    defaults.Set("phoneNum", *phone);
    order.text = "当前账号绑定手机号：" + MaskBoundPhone(*phone);
    order.flag = true;
    order.type = 0;
    order.phoneNum = *phone;
  } else {
    // This call runs on the caller's thread, so the panel is not made until it returns.
    // RunPipeline makes the same call on the worker.
    const PhoneBean bound = HasBindPhone();
    // A requested type of 1 takes precedence over the binding's state, so the panel then gets no
    // phone number even if one is bound.
    if (type == 1) {
      order.type = 1;
    } else if (BindPhoneService::StateOf(bound) == BindPhoneService::State::kBound) {
      const std::string number = bound.phone.value_or("");
      defaults.Set("phoneNum", number);
      order.text = "当前账号绑定手机号：" + MaskBoundPhone(number);
      order.flag = true;
      order.type = 2;
      order.phoneNum = number;
    } else {
      order.type = 3;
    }
    order.callBackStr = callBackStr.value_or("");
  }
  if (auto panel = FacadePanels::Current().Make(order)) ViewManage::ShareInstance().PushView(panel);
}

}  // namespace accountsdk
