#include "accountsdk/ui/jy_manage.h"

#include <spdlog/spdlog.h>

#include <utility>

#include "accountsdk/foundation/config/game_view_util.h"
#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/date_util.h"
#include "accountsdk/foundation/stores/sdk_notice.h"
#include "accountsdk/ui/image_extension.h"
#include "accountsdk/ui/panel_factory.h"
#include "accountsdk/ui/qv_base_view.h"
#include "accountsdk/ui/sdk_theme.h"
#include "accountsdk/ui/view_manage.h"
#include "base/logging.h"
#include "platform/phone/application.h"
#include "platform/phone/attributed_string.h"
#include "platform/phone/button.h"
#include "platform/phone/device.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/font.h"
#include "platform/phone/image_view.h"
#include "platform/phone/view_controller.h"
#include "platform/vendors/registry.h"

namespace accountsdk {
namespace {

using platform::phone::AttributedString;
using platform::phone::Button;
using platform::phone::Color;
using platform::phone::Control;
using platform::phone::DispatchQueue;
using platform::phone::Font;
using platform::phone::ImageView;
using platform::phone::Rect;
using platform::phone::TextAttributes;
using platform::phone::Value;
using platform::phone::View;
using platform::vendors::OneTapPageConfig;
using platform::vendors::Registry;

constexpr const char* kBundle = "quorvelbundle.bundle/Contents/Resources/";
const Color kSecondary = SdkTheme::kSecondaryText;
const Color kAccent = Color::FromRgb255(102, 69, 234);
const Color kJyGrey = Color::FromRgb255(128, 128, 128);

base::LoggerPtr JyManageLog() { return base::GetLogger("JYManage"); }

// A value as text in the platform's way ("(null)" for none), as the aggregator's answers are
// read.
std::string TextOf(const Value& answer, const char* member) {
  return ReplyText::Format(answer, member);
}

std::optional<int64_t> CodeOf(const Value& answer) {
  const auto it = answer.find("resultCode");
  if (it == answer.end()) return std::nullopt;
  if (it->is_number_integer()) return it->get<int64_t>();
  if (it->is_string()) {
    try {
      return std::stoll(it->get<std::string>());
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

bool StatusBarLandscape() {
  const int32_t o = platform::phone::Application::Shared().StatusBarOrientation();
  return o == 3 || o == 4;
}

JYManage*& Instance() {
  static JYManage* instance = nullptr;
  return instance;
}

}  // namespace

JYManage& JYManage::ShareInstance() {
  static std::once_flag once;
  std::call_once(once, [] { Instance() = new JYManage(); });
  return *Instance();
}

void JYManage::ResetForTesting() {
  JYManage& m = ShareInstance();
  std::shared_ptr<platform::phone::Timer> timer;
  {
    std::lock_guard lock(m.mutex_);
    m.initResult_.reset();
    m.resultDic_.reset();
    m.xwcallback_ = nullptr;
    timer = std::move(m.timer_);
  }
  if (timer) timer->Invalidate();
  m.isShowOneKeyLoginPage_ = false;
}

bool JYManage::HoldsPreLogin() const {
  std::lock_guard lock(mutex_);
  return resultDic_.has_value();
}

std::optional<int64_t> JYManage::InitResult() const {
  std::lock_guard lock(mutex_);
  return initResult_;
}

std::optional<std::string> JYManage::GetCarrierType(int64_t carrier) {
  switch (carrier) {
    case 1:
      return "mobile";
    case 2:
      return "unicom";
    case 3:
      return "telecom";
    default:
      return std::nullopt;
  }
}

void JYManage::InitializeXWSDKWithAppInfo() {
  auto& oneTap = Registry::Get().OneTap();
  const Value network = oneTap.NetworkCarrier();
  const auto it = network.find("carrier");
  const int64_t carrier = it != network.end() && it->is_number_integer() ? it->get<int64_t>() : 0;
  const auto config = QVSDKConfigManager::ShareInstance().SdkOnlineConfig();
  auto text = [](const std::optional<std::string>& v) { return v.value_or(""); };
  std::string id, key, secret;
  if (carrier == 3) {
    id = text(config->telecomAppID), key = text(config->telecomAppKey),
    secret = text(config->telecomAppSecret);
  } else if (carrier == 2) {
    id = text(config->unicomAppID), key = text(config->unicomAppKey),
    secret = text(config->unicomAppSecret);
  } else if (carrier == 1) {
    id = text(config->mobileAppID), key = text(config->mobileAppKey),
    secret = text(config->mobileAppSecret);
  }
  oneTap.Initialize(id, key, secret, [](const Value& result) {
    const std::optional<int64_t> code = CodeOf(result);
    JyManageLog()->info("SDK初始化结果, result:{} {}", code.value_or(-1),
                        TextOf(result, "resultMsg"));
    JYManage& self = ShareInstance();
    {
      std::lock_guard lock(self.mutex_);
      // An answer without a code counts as a failed initialisation.
      self.initResult_ = code.value_or(-1);
    }
    if (code == 0) {
      JyManageLog()->info("zzz---{}", DateUtil::GetyyyyMMddHHmmssDate());
      self.PreLogin();
    }
  });
}

void JYManage::PreLogin() {
  if (!platform::phone::Device::SystemVersionAtLeast(9)) return;
  {
    std::lock_guard lock(mutex_);
    if (resultDic_) return;
  }
  Registry::Get().OneTap().PreLogin(kPreLoginTimeout, [](const Value& result) {
    JyManageLog()->info("zzz---{}", DateUtil::GetyyyyMMddHHmmssDate());
    JyManageLog()->info("预取号结果，result:{} {}", CodeOf(result).value_or(-1),
                        TextOf(result, "resultMsg"));
    JYManage& self = ShareInstance();
    {
      std::lock_guard lock(self.mutex_);
      self.resultDic_ = result;
    }
    DispatchQueue::Main().Async([] {
      JYManage& self = ShareInstance();
      std::shared_ptr<platform::phone::Timer> old;
      {
        std::lock_guard lock(self.mutex_);
        old = std::move(self.timer_);
      }
      if (old) old->Invalidate();
      auto timer = platform::phone::Timer::Schedule(
          kPreLoginLifetime, false,
          [](platform::phone::Timer&) { ShareInstance().DeletePreLoginResult(); }, nullptr);
      std::lock_guard lock(self.mutex_);
      self.timer_ = std::move(timer);
    });
  });
}

void JYManage::DeletePreLoginResult() {
  JyManageLog()->info("预取号凭证失效...");
  std::lock_guard lock(mutex_);
  resultDic_.reset();
}

void JYManage::Report(bool success, std::optional<Value> answer, bool pageShown) {
  Completion callback;
  {
    std::lock_guard lock(mutex_);
    callback = xwcallback_;
  }
  if (callback) callback(success, std::move(answer), pageShown);
}

void JYManage::GetPhoneTokenFromCarrier(Completion completion) {
  isShowOneKeyLoginPage_ = false;
  std::optional<int64_t> init;
  std::optional<Value> held;
  {
    std::lock_guard lock(mutex_);
    xwcallback_ = std::move(completion);
    init = initResult_;
    held = resultDic_;
  }
  if (!init) {
    JyManageLog()->info("一键登录还在初始化中...");
    return Report(false, std::nullopt, false);
  }
  if (*init != 0) {
    JyManageLog()->info("一键登录初始化失败，请检查网络");
    return Report(false, std::nullopt, false);
  }
  if (!held) return Report(false, std::nullopt, false);
  const std::optional<int64_t> code = CodeOf(*held);
  if (code != 0) {
    JyManageLog()->info("预取号失败,code:{},msg:{}", code.value_or(-1), TextOf(*held, "resultMsg"));
    DeletePreLoginResult();
    return Report(false, std::nullopt, false);
  }
  // A pre-login serves one page: it goes as the page is asked for, so that the page's close
  // (which may come before the aggregator answers, or instead of it) finds none and fetches a
  // fresh one.
  {
    std::lock_guard lock(mutex_);
    resultDic_.reset();
  }
  isShowOneKeyLoginPage_ = true;
  DispatchQueue::Main().Async([] {
    JYManage& self = ShareInstance();
    self.CustomUIWithType(QuorvelSDK::GetOrientation() == "1" ? 2 : 3);
    auto* top = GameViewUtil::ActivityViewController();
    JyManageLog()->info("一键登录控制器：{}", top ? top->ClassName() : "(null)");
    Registry::Get().OneTap().RequestToken(top, [](const Value& result) {
      JYManage& self = ShareInstance();
      {
        // A pre-login serves one page.
        std::lock_guard lock(self.mutex_);
        self.resultDic_.reset();
      }
      self.isShowOneKeyLoginPage_ = false;
      const std::optional<int64_t> code = CodeOf(result);
      if (code == 0) {
        const std::string authCode = TextOf(result, "authCode");
        self.Report(true,
                    Value{{"carrier", TextOf(result, "carrier")},
                          {"token", TextOf(result, "token")},
                          {"authCode", authCode == ReplyText::kMissing ? "" : authCode}},
                    true);
      } else if (code == kCancelledCode) {
        JyManageLog()->info("用户取消登录...");
        self.Report(true, std::nullopt, true);
      } else {
        JyManageLog()->info("授权失败:{},msg:{}", code.value_or(-1), TextOf(result, "resultMsg"));
        self.Report(false, Value{{"code", code.value_or(-1)}}, true);
      }
    });
  });
}

void JYManage::CustomUIWithType(int32_t type) {
  OneTapPageConfig config;
  config.pageType = type;
  config.manualClose = true;
  config.loginAttemptLimit = 0;
  config.delegate = this;
  config.logoSize = {0, 0};
  config.numberColor = Color::Black();
  config.numberFontSize = 24;
  config.numberBold = true;
  config.sloganShown = true;
  config.sloganFontSize = 15;
  config.sloganColor = kSecondary;
  config.loginButtonColor = Color::WhiteColor();
  config.loginButtonTitleColor = Color::WhiteColor();
  config.loginButtonFontSize = 16;
  config.loginButtonImage = std::string(kBundle) + "custom_btn_login";
  config.loginButtonCornerRadius = 22;
  config.switchAccountHidden = true;
  config.backHidden = true;
  config.checkBoxAlignment = 1;
  config.checkedImage = std::string(kBundle) + "light_selce_pre";
  config.uncheckedImage = std::string(kBundle) + "light_selce_nor";
  config.checkBoxSize = {21, 21};
  config.checkBoxTicked = false;
  config.maskColor = Color::White(0.5, 0.4);
  config.clauseBaseColor = kSecondary;
  config.clauseLinkColor = kAccent;
  config.clauseSelectedColor = kAccent;
  config.clauseAlignment = 0;
  config.clauseFontSize = 13;
  config.carrierTermsFirst = true;
  config.clauseText = kClauseText;
  config.clauses = {{"《用户协议》", kAgreementLink}, {"《隐私政策》", kPrivacyLink}};
  if (type == 2) {
    config.popupSize = {350, 420};
    config.numberOffset = {0, 20};
    config.sloganOffset = {0, 20};
    config.loginButtonOffset = {0, 30};
    config.loginButtonWidth = 262;
    config.clauseOffset = {0, -50};
    config.overlayOffset = {0, 80};
  } else if (type == 3) {
    config.orientationMask =
        platform::phone::Application::Shared().StatusBarOrientation() == 4 ? 16 : 8;
    config.popupSize = {480, 262};
    config.numberOffset = {80, -90};
    config.sloganOffset = {80, -90};
    config.loginButtonOffset = {80, -80};
    config.loginButtonWidth = 260;
    config.clauseMarginLeft = 210;
    config.clauseMarginRight = -20;
    config.clauseOffset = {80, -55};
    config.clauseFontSize = 12;
    config.overlayOffset = {0, -75};
  }
  if (type == 2 || type == 3) {
    config.overlay = GetCustomeView();
    config.overlaySize = config.popupSize;
  }
  Registry::Get().OneTap().SetPageConfig(std::move(config));
}

std::shared_ptr<View> JYManage::GetCustomeView() {
  const bool landscape = StatusBarLandscape();
  auto overlay = std::make_shared<View>(landscape ? Rect{0, 0, 480, 262} : Rect{0, 0, 350, 420});
  overlay->SetIdentifier("JYManage.overlay");
  overlay->SetBackgroundColor(Color::WhiteColor());
  auto art = std::make_shared<ImageView>(
      QVBaseView::BundleImage(landscape ? "custom_gamebg_landscape" : "custom_gamebg_portrait"));
  art->SetFrame(landscape ? Rect{0, 0, 160, 262} : Rect{0, 0, 350, 160});
  art->SetIdentifier("JYManage.art");
  overlay->AddSubview(art);

  auto close = Button::Make();
  close->SetIdentifier("JYManage.close");
  close->SetFrame({5, 5, 40, 40});
  close->SetImage(QVBaseView::BundleImage("light_off_nor"), platform::phone::kControlStateNormal);
  close->AddTarget(platform::phone::kControlEventTouchUpInside,
                   [](Control&) { ShareInstance().CloseWindows(); });
  overlay->AddSubview(close);

  auto other = Button::Make();
  other->SetIdentifier("JYManage.otherLogin");
  other->SetFrame(landscape ? Rect{190, 210, 260, 45} : Rect{25, 370, 300, 45});
  other->SetBackgroundColor(Color::Clear());
  other->SetTitleColor(kAccent, platform::phone::kControlStateNormal);
  other->TitleLabel()->SetFont(Font::System(15));
  AttributedString title(kOtherLoginTitle);
  TextAttributes underlined;
  underlined.color = SdkTheme::LinkText();
  underlined.underline = true;
  title.AddAttributes({0, title.Length()}, underlined);
  other->SetAttributedTitle(title, platform::phone::kControlStateNormal);
  other->AddTarget(platform::phone::kControlEventTouchUpInside,
                   [](Control&) { ShareInstance().OtherLogin(); });
  overlay->AddSubview(other);
  return overlay;
}

void JYManage::ResetCloseState() {
  isShowOneKeyLoginPage_ = false;
  QuorvelSDK::GetInstance().SetIsRepeatedClick(false);
  QuorvelSDK::GetInstance().SetIsNoCanCallLogin(false);
  ViewManage::ShareInstance().DeleteViewCache();
}

void JYManage::Close(std::function<void()> completion) {
  ResetCloseState();
  Registry::Get().OneTap().ManualClose([completion = std::move(completion)] {
    ShareInstance().PreLogin();
    // Every caller goes on with panels: the main queue.
    if (completion) DispatchQueue::Main().Async(completion);
  });
}

void JYManage::CloseWindows() {
  ResetCloseState();
  Registry::Get().OneTap().ManualClose([] {
    ShareInstance().PreLogin();
    SdkNotice::Toast(kCancelMemo, 1);
    // The facade's callback touches panels: the main queue.
    DispatchQueue::Main().Async(
        [] { QuorvelSDK::GetInstance().LoginCallBack(CancelledLoginResult().CreateJson()); });
  });
}

void JYManage::OtherLogin() { Report(false, std::nullopt, true); }

LoginCallBackBean JYManage::CancelledLoginResult() {
  LoginCallBackBean result;
  for (auto* empty :
       {&result.openKey,     &result.payToken,   &result.userId,   &result.userKey,
        &result.pf,          &result.pfKey,      &result.type,     &result.sessionId,
        &result.sessionType, &result.statusCode, &result.bind,     &result.userName,
        &result.nickName,    &result.serverId,   &result.adult,    &result.realAuthType,
        &result.isGuest,     &result.destroyTip, &result.isSetPwd, &result.usableTime,
        &result.tip}) {
    *empty = "";
  }
  result.token = platform::phone::Secret("");
  result.age = Value("");
  result.checkBool = false;
  result.status = "2";
  result.memo = kCancelMemo;
  result.game = QuorvelSDK::GetGameName();
  result.channelNo = QuorvelSDK::GetChannelNo();
  return result;
}

bool JYManage::LinkTapped(const std::string& url) {
  auto open = [](int32_t type, const char* name) {
    if (auto panel = PanelFactory::Current().MakeShowProtocolView(1, type, name)) {
      ViewManage::ShareInstance().AddView(panel);
    }
  };
  if (url == kAgreementLink) {
    open(3, "license");
    return false;
  }
  if (url == kPrivacyLink) {
    open(2, "privacy");
    return false;
  }
  return true;
}

bool JYManage::LoginTappedUnticked(View*) {
  SdkNotice::Toast(kUntickedToast, 1.5);
  return false;
}

}  // namespace accountsdk
