#include "accountsdk/login/security_pwd_login_view.h"

#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/des_util.h"
#include "accountsdk/foundation/stores/login_bean.h"
#include "accountsdk/foundation/stores/sdk_notice.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/foundation/stores/string_util.h"
#include "accountsdk/login/login_action_queue.h"
#include "accountsdk/login/login_panels.h"
#include "accountsdk/login/login_service.h"
#include "accountsdk/login/main_login_view.h"
#include "accountsdk/ui/jy_manage.h"
#include "accountsdk/ui/panel_factory.h"
#include "accountsdk/ui/view_manage.h"
#include "base/utf16.h"
#include "platform/phone/attributed_string.h"
#include "platform/phone/font.h"

namespace accountsdk {

using namespace platform::phone;

namespace {

const Color kSecurityPwdLoginViewAccent = Color::FromRgb255(102, 69, 234);
const Color kSecurityPwdLoginViewLightGrey = Color::White(2.0 / 3.0);

}  // namespace

SecurityPwdLoginView::~SecurityPwdLoginView() {
  if (pwdText_) pwdText_->SetDelegate(nullptr);
}

void SecurityPwdLoginView::CreateViews() {
  TitleLable()->SetHidden(true);
  if (TitleImg()) TitleImg()->SetHidden(true);
  if (BackButton() != nullptr) {
    BackButton()->SetImage(BundleImage("ic_back_black"), kControlStateNormal);
  }

  tipsLabel_ = std::make_shared<Label>();
  tipsLabel_->SetIdentifier(ElementId("tips"));
  tipsLabel_->SetNumberOfLines(0);
  tipsLabel_->SetTextColor(Color::Black());
  tipsLabel_->SetTextAlignment(TextAlignment::Left);
  tipsLabel_->SetFont(Font::System(15));
  tipsLabel_->SetText(kTips);
  AddSubview(tipsLabel_);

  pwdImageView_ = std::make_shared<ImageView>(BundleImage("ic_key_black"));
  AddSubview(pwdImageView_);

  pwdText_ = QVTextField::Make();
  pwdText_->SetIdentifier(ElementId("password"));
  pwdText_->SetPlaceholder("请输入密码");
  pwdText_->SetFont(Font::System(16));
  pwdText_->SetSecureTextEntry(true);
  pwdText_->SetDelegate(this);
  pwdText_->SetTag(2);
  pwdText_->SetKeyboardType(KeyboardType::AsciiCapable);
  AddSubview(pwdText_);

  showPwd_ = Button::Make();
  showPwd_->SetIdentifier(ElementId("eye"));
  showPwd_->SetImage(BundleImage("ic_password_disable"), kControlStateNormal);
  showPwd_->AddTarget(kControlEventTouchUpInside, [this](Control&) { ShowPwdClick(); });
  AddSubview(showPwd_);
  isShowPwd_ = false;

  line1_ = std::make_shared<Label>();
  line1_->SetBackgroundColor(kSecurityPwdLoginViewLightGrey);
  AddSubview(line1_);

  forgetPwdBtn_ = Button::Make();
  forgetPwdBtn_->SetIdentifier(ElementId("forget"));
  forgetPwdBtn_->SetTitle("忘记密码", kControlStateNormal);
  forgetPwdBtn_->TitleLabel()->SetFont(Font::System(14));
  forgetPwdBtn_->TitleLabel()->SetTextAlignment(TextAlignment::Center);
  forgetPwdBtn_->SetTitleColor(kSecurityPwdLoginViewAccent, kControlStateNormal);
  AttributedString forget("忘记密码");
  TextAttributes underlined;
  underlined.color = kSecurityPwdLoginViewAccent;
  underlined.underline = true;
  forget.AddAttributes({0, forget.Length()}, underlined);
  forgetPwdBtn_->SetAttributedTitle(forget, kControlStateNormal);
  forgetPwdBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { ForgetPwdBtnClick(); });
  AddSubview(forgetPwdBtn_);

  loginBtn_ = Button::Make();
  loginBtn_->SetIdentifier(ElementId("login"));
  loginBtn_->SetTitle("登录", kControlStateNormal);
  loginBtn_->SetTitleColor(Color::WhiteColor(), kControlStateNormal);
  loginBtn_->TitleLabel()->SetFont(Font::System(16));
  loginBtn_->SetBackgroundImage(BundleImage("custom_btn_login"), kControlStateNormal);
  loginBtn_->GetLayer().cornerRadius = 4;
  loginBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { LoginBtnClick(); });
  AddSubview(loginBtn_);

  AddKeyboardObserver();
}

void SecurityPwdLoginView::InterfaceChange() {
  if (!loginBtn_) return;  // the hook runs again once the content exists
  SetFrame({0, 0, 350, 255});
  tipsLabel_->SetFrame({40, 50, 290, 40});
  pwdImageView_->SetFrame({50, 107, 25, 25});
  pwdText_->SetFrame({80, 100, 190, 40});
  showPwd_->SetFrame({288, 107, 18, 22});
  line1_->SetFrame({40, 135, 270, 1});
  forgetPwdBtn_->SetFrame({135, 150, 80, 30});
  loginBtn_->SetFrame({98, 190, 160, 40});
  if (BackButton() != nullptr) BringSubviewToFront(BackButton());
}

void SecurityPwdLoginView::ShowPwdClick() {
  showPwd_->SetImage(BundleImage(isShowPwd_ ? "ic_password_disable" : "ic_password_enable"),
                     kControlStateNormal);
  pwdText_->SetSecureTextEntry(isShowPwd_);
  isShowPwd_ = !isShowPwd_;
}

bool SecurityPwdLoginView::CheckPwd() {
  const std::string password = StringUtil::StringTrim(pwdText_->Text());
  if (base::Utf16Length(password) < kMinLength) {
    SdkNotice::Toast(kShortPasswordToast, 1);
    return false;
  }
  if (LoginPanels::HasIdeograph(password)) {
    SdkNotice::Toast(kBadPasswordToast, 1);
    return false;
  }
  return true;
}

void SecurityPwdLoginView::LoginBtnClick() {
  if (!CheckPwd()) return;
  const auto key = LoginPanels::PasswordKeyOrSay();
  if (!key) return;
  const auto cipher = DESUtil::EncryptUseDES(StringUtil::StringTrim(pwdText_->Text()), *key);
  if (!cipher) return;
  LoginBean record = SqlUtil::GetChnDataFromDb();
  record.userpwd = Secret(*cipher);
  record.game = QuorvelSDK::GetQuorvelGame();
  LoginActionQueue::Run<LoginCallBackBean>(
      shared_from_this(), [record]() mutable { return LoginService().SdkLogin(record); },
      [](View& view, LoginCallBackBean result) {
        // A refusal was shown by the service; the panel stays open.
        if (!result.checkBool) return;
        static_cast<SecurityPwdLoginView&>(view).FinishLogin(result);
      });
}

void SecurityPwdLoginView::FinishLogin(const LoginCallBackBean& result) {
  if (ViewManageController()) ViewManageController()->PopView();
  auto report = [self = std::static_pointer_cast<SecurityPwdLoginView>(shared_from_this()),
                 result] {
    if (result.status == "1") LoginPanels::ShowBanner(result);
    if (!self->delegateCallback_) return;
    // A password login, as on the account-and-password panel.
    LoginCallBackBean reported = result;
    reported.isCodeLogin = "0";
    if (!self->delegateCallback_->LoginCallBack(reported.CreateJson())) {
      QuorvelCallBackDelegate::LogNotImplemented("loginCallBack");
    }
  };
  if (result.status == "1") {
    LoginPanels::AfterOneTapPage(report);
  } else {
    report();
  }
}

void SecurityPwdLoginView::BackButtonClick() {
  ViewManage* stack = ViewManageController();
  if (stack) stack->PopView();
  // A later one-tap attempt finds a fresh pre-login.
  JYManage::ShareInstance().PreLogin();
  auto main = QVBaseView::Create<MainLoginView>();
  main->SetIsNoBackOnekeyLogin(false);
  ViewManage::ShareInstance().PushView(main);
}

void SecurityPwdLoginView::ForgetPwdBtnClick() {
  auto panel = PanelFactory::Current().MakeFindPasswordView();
  if (panel && ViewManageController()) ViewManageController()->PushView(panel);
}

}  // namespace accountsdk
