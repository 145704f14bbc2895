#include "accountsdk/account/bind_account_views.h"

#include "accountsdk/account/account_panels.h"
#include "accountsdk/account/bind_account_service.h"
#include "accountsdk/account/binding_beans.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/des_util.h"
#include "accountsdk/foundation/stores/mobile_util.h"
#include "accountsdk/foundation/stores/sdk_notice.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/foundation/stores/string_util.h"
#include "accountsdk/login/login_action_queue.h"
#include "accountsdk/login/login_panels.h"
#include "accountsdk/login/login_view.h"
#include "accountsdk/ui/panel_factory.h"
#include "accountsdk/ui/sdk_theme.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/attributed_string.h"
#include "platform/phone/device.h"
#include "platform/phone/font.h"

namespace accountsdk {

using namespace platform::phone;

namespace {

constexpr Color kOrange = SdkTheme::kCodeText;
constexpr Color kPurple = Color::FromRgb255(102, 69, 234);
constexpr Color kLineGrey = Color::FromRgb255(218, 218, 218);

std::shared_ptr<Label> SeparatorLine() {
  auto line = std::make_shared<Label>();
  line->SetBackgroundColor(kLineGrey);
  return line;
}

std::shared_ptr<QVTextField> Field(const std::string& id, const char* placeholder,
                                   TextFieldDelegate* delegate) {
  auto field = QVTextField::Make();
  field->SetIdentifier(id);
  field->SetPlaceholder(placeholder);
  field->SetFont(Font::System(16));
  field->SetTextAlignment(TextAlignment::Left);
  field->SetDelegate(delegate);
  return field;
}

std::optional<std::string> StoredUserId() { return SqlUtil::GetChnDataFromDb().userid; }

}  // namespace

// ---- BindAccountView ----

BindAccountView::~BindAccountView() {
  if (userNameText_) userNameText_->SetDelegate(nullptr);
  if (userPwdText_) userPwdText_->SetDelegate(nullptr);
}

const char* BindAccountView::Problem(const std::string& username, const std::string& password) {
  const std::string name = StringUtil::StringTrim(username);
  const std::string pwd = StringUtil::StringTrim(password);
  if (name.empty()) return kNoAccount;
  if (pwd.empty()) return kNoPassword;
  if (AttributedString(pwd).Length() <= 5) return kShortPassword;
  const AttributedString units(pwd);
  for (const char16_t unit : units.Utf16()) {
    if (unit >= 0x4E01 && unit <= 0x9FFE) return kBadPassword;
  }
  return nullptr;
}

std::string BindAccountView::MaskPhone(const std::string& phone) {
  bool ascii = true;
  for (const char c : phone) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  // Under seven characters there are no four to mask after the first three.
  if (!ascii || phone.size() < 7) return MobileUtil::GetMaskUserName(phone);
  return MobileUtil::MaskPhoneMiddle(phone);
}

void BindAccountView::CreateViews() {
  if (TitleImg()) TitleImg()->SetHidden(true);
  TitleLable()->SetText(kTitle);
  userImageView_ = std::make_shared<ImageView>(BundleImage("ic_user_black"));
  AddSubview(userImageView_);
  userNameText_ = Field(ElementId("userName"), "请输入Quorvel通行证账号", this);
  AddSubview(userNameText_);
  line1_ = SeparatorLine();
  AddSubview(line1_);
  pwdImageView_ = std::make_shared<ImageView>(BundleImage("ic_key_black"));
  AddSubview(pwdImageView_);
  userPwdText_ = Field(ElementId("password"), "请输入密码", this);
  userPwdText_->SetSecureTextEntry(true);
  userPwdText_->SetKeyboardType(KeyboardType::AsciiCapable);
  AddSubview(userPwdText_);
  line2_ = SeparatorLine();
  AddSubview(line2_);
  showPwd_ = Button::Make();
  showPwd_->SetIdentifier(ElementId("showPwd"));
  showPwd_->SetImage(BundleImage("ic_password_disable"), kControlStateNormal);
  showPwd_->AddTarget(kControlEventTouchUpInside, [this](Control&) { ShowPwdClick(); });
  AddSubview(showPwd_);
  nextStepBtn_ = Button::Make();
  nextStepBtn_->SetIdentifier(ElementId("next"));
  nextStepBtn_->SetBackgroundImage(BundleImage("custom_btn_login"), kControlStateNormal);
  nextStepBtn_->SetTitle("下一步", kControlStateNormal);
  nextStepBtn_->TitleLabel()->SetFont(Font::System(16));
  nextStepBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { NextStepBtnClick(); });
  AddSubview(nextStepBtn_);
  tintLable_ = std::make_shared<Label>();
  tintLable_->SetText("如您未曾拥有Quorvel通行证账号，请立即");
  tintLable_->SetFont(Font::System(12));
  tintLable_->SetTextColor(SdkTheme::kGreyText);
  AddSubview(tintLable_);
  registerBtn_ = Button::Make();
  registerBtn_->SetIdentifier(ElementId("register"));
  registerBtn_->SetTitle("点击注册", kControlStateNormal);
  registerBtn_->SetTitleColor(kOrange, kControlStateNormal);
  registerBtn_->TitleLabel()->SetFont(Font::System(12));
  registerBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { RegisterBtnClick(); });
  AddSubview(registerBtn_);
  AddKeyboardObserver();
}

void BindAccountView::Layout(bool landscape) {
  if (!registerBtn_) return;
  SetFrame({0, 0, 350, landscape ? 275.0 : 330.0});
  const double name = landscape ? 80 : 100;
  const double pwd = landscape ? 130 : 160;
  userImageView_->SetFrame({50, name + 7, 25, 25});
  userNameText_->SetFrame({80, name, 220, 40});
  line1_->SetFrame({40, name + 40, 270, 1});
  pwdImageView_->SetFrame({50, pwd + 7, 25, 25});
  // The field ends where the eye begins.
  userPwdText_->SetFrame({80, pwd, 195, 40});
  line2_->SetFrame({40, pwd + 40, 270, 1});
  showPwd_->SetFrame({280, pwd + 8, 20, 24});
  nextStepBtn_->SetFrame({93, landscape ? 190.0 : 230.0, 163, 40});
  const double hint = landscape ? 240 : 285;
  tintLable_->SetFrame({45, hint, 220, 20});
  registerBtn_->SetFrame({255, hint, 50, 20});
}

void BindAccountView::ShowPwdClick() {
  showPwd_->SetImage(BundleImage(isShowPwd_ ? "ic_password_disable" : "ic_password_enable"),
                     kControlStateNormal);
  userPwdText_->SetSecureTextEntry(isShowPwd_);
  isShowPwd_ = !isShowPwd_;
}

bool BindAccountView::CheckAccountAndPwd() {
  const char* problem = Problem(userNameText_->Text(), userPwdText_->Text());
  if (problem == nullptr) return true;
  SdkNotice::Toast(problem, 1);
  return false;
}

void BindAccountView::NextStepBtnClick() {
  if (!CheckAccountAndPwd()) return;
  const auto key = LoginPanels::PasswordKeyOrSay();
  if (!key) return;
  const auto cipher = DESUtil::EncryptUseDES(StringUtil::StringTrim(userPwdText_->Text()), *key);
  if (!cipher) return;
  BindQuorvelAccountBean bean;
  bean.username = AccountPanels::Lower(StringUtil::StringTrim(userNameText_->Text()));
  bean.pwd = Secret(*cipher);
  bean.game = QuorvelSDK::GetQuorvelGame();
  bean.sid = StoredUserId();
  LoginActionQueue::Run<BindQuorvelAccountBean>(
      shared_from_this(),
      [bean] {
        BindQuorvelAccountBean answer = BindAccountService().CanBindAccount(bean);
        answer.username = bean.username;
        answer.pwd = bean.pwd;
        return answer;
      },
      [](View&, BindQuorvelAccountBean answer) {
        if (!answer.isBind) return;  // the service has said why
        const std::string phone = answer.phoneNum.value_or("");
        auto next = QVBaseView::Create<BindAccount2View>();
        next->PhoneLable()->SetText("当前账号绑定手机号为:\n" + MaskPhone(phone));
        next->SetUsername(answer.username.value_or(""));
        next->SetNewpwd(answer.pwd.value_or(Secret()));
        next->SetPhone(phone);
        ViewManage::ShareInstance().PushView(next);
      });
}

void BindAccountView::RegisterBtnClick() {
  if (!Device::SystemVersionAtLeast(8)) {
    SdkNotice::Toast("当前系统版本过低", 2);
    return;
  }
  if (auto panel = PanelFactory::Current().MakeUpgradeView("", "")) {
    ViewManage::ShareInstance().PushView(panel);
  }
}

// ---- BindAccount2View ----

BindAccount2View::~BindAccount2View() {
  if (codeText_) codeText_->SetDelegate(nullptr);
}

void BindAccount2View::CreateViews() {
  if (TitleImg()) TitleImg()->SetHidden(true);
  TitleLable()->SetText(BindAccountView::kTitle);
  phoneLable_ = std::make_shared<Label>();
  phoneLable_->SetIdentifier(ElementId("phone"));
  phoneLable_->SetTextAlignment(TextAlignment::Center);
  phoneLable_->SetFont(Font::System(15));
  phoneLable_->SetNumberOfLines(0);
  phoneLable_->SetLineBreakMode(LineBreak::WordWrap);
  AddSubview(phoneLable_);
  codeImageView_ = std::make_shared<ImageView>(BundleImage("ic_code_black"));
  AddSubview(codeImageView_);
  codeText_ = AccountPanels::CodeField(ElementId("code"), "请输入验证码", this);
  AddSubview(codeText_);
  codeBtn_ = Button::Make();
  codeBtn_->SetIdentifier(ElementId("codeButton"));
  codeBtn_->SetTitle(kFirstCodeTitle, kControlStateNormal);
  codeBtn_->TitleLabel()->SetFont(Font::System(11));
  codeBtn_->SetTitleColor(kOrange, kControlStateNormal);
  codeBtn_->GetLayer().borderWidth = 1;
  codeBtn_->GetLayer().borderColor = kOrange;
  codeBtn_->GetLayer().cornerRadius = 13;
  codeBtn_->GetLayer().masksToBounds = true;
  codeBtn_->SetClipsToBounds(true);
  codeBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { CodeBtnClick(); });
  AddSubview(codeBtn_);
  line1_ = SeparatorLine();
  AddSubview(line1_);
  bindBtn_ = Button::Make();
  bindBtn_->SetIdentifier(ElementId("bind"));
  bindBtn_->SetTitle("绑 定", kControlStateNormal);
  bindBtn_->SetTitleColor(Color::WhiteColor(), kControlStateNormal);
  bindBtn_->SetBackgroundImage(BundleImage("custom_btn_login"), kControlStateNormal);
  bindBtn_->TitleLabel()->SetFont(Font::System(16));
  bindBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { RegisterBtnClick(); });
  AddSubview(bindBtn_);
  checkBtn_ = CheckBoxButton::Make("阅读并同意", 20, Font::System(15), Color::Black(),
                                   "ic_check_normal", "ic_check_click");
  checkBtn_->SetIdentifier(ElementId("check"));
  checkBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { CheckBtnClick(); });
  AddSubview(checkBtn_);
  andLabel_ = std::make_shared<Label>();
  andLabel_->SetText("和");
  andLabel_->SetTextColor(Color::Black());
  andLabel_->SetFont(Font::System(15));
  AddSubview(andLabel_);
  protocolBtn_ = AccountPanels::Link("《用户协议》", kPurple, 14);
  protocolBtn_->SetIdentifier(ElementId("protocol"));
  protocolBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { ProtocolBtnClick(); });
  AddSubview(protocolBtn_);
  privacyBtn_ = AccountPanels::Link("《隐私政策》", kPurple, 14);
  privacyBtn_->SetIdentifier(ElementId("privacy"));
  privacyBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { PrivacyBtnClick(); });
  AddSubview(privacyBtn_);
  termsBtn_ = AccountPanels::Link("《Quorvel通行证服务条款》", kPurple, 14);
  termsBtn_->SetIdentifier(ElementId("terms"));
  termsBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { ServiceTermsBtnClick(); });
  AddSubview(termsBtn_);
  AddKeyboardObserver();
}

void BindAccount2View::Layout() {
  if (!termsBtn_) return;
  SetFrame({0, 0, 350, 324});
  phoneLable_->SetFrame({0, 80, 350, 50});
  codeImageView_->SetFrame({50, 147, 25, 25});
  codeText_->SetFrame({80, 140, 140, 40});
  codeBtn_->SetFrame({230, 146, 71, 28});
  line1_->SetFrame({40, 180, 270, 1});
  CheckBoxButton::LayOutLine(
      {30, 200}, 30, 310,
      {checkBtn_.get(), protocolBtn_.get(), andLabel_.get(), privacyBtn_.get()});
  bindBtn_->SetFrame({93, 250, 163, 40});
  termsBtn_->SetFrame({75, 294, 200, 24});
}

void BindAccount2View::CodeBtnClick() {
  // The code goes out with a repeated bindability check.
  BindQuorvelAccountBean bean;
  bean.username = username_;
  bean.pwd = newpwd_;
  bean.game = QuorvelSDK::GetQuorvelGame();
  LoginActionQueue::Run<bool>(
      shared_from_this(), [bean] { return BindAccountService().CanBindAccount(bean).isBind; },
      [](View& view, bool sent) {
        if (sent) static_cast<BindAccount2View&>(view).StartTimer();
      });
}

void BindAccount2View::StartTimer() {
  codeBtn_->SetEnabled(false);
  keyCount_ = kCountdownSeconds;
  codeBtn_->SetTitle(std::to_string(keyCount_), kControlStateNormal);
  codeBtn_->SetTitleColor(SdkTheme::kGreyText, kControlStateNormal);
  codeBtn_->GetLayer().borderColor = SdkTheme::kGreyText;
  AccountPanels::Countdown(shared_from_this(), kCountdownSeconds, [](View& view, int left) {
    auto& panel = static_cast<BindAccount2View&>(view);
    if (left == 0) {
      panel.codeBtn_->SetEnabled(true);
      panel.codeBtn_->SetTitleColor(kOrange, kControlStateNormal);
      panel.codeBtn_->GetLayer().borderColor = kOrange;
      panel.codeBtn_->SetBackgroundColor(Color::WhiteColor());
      panel.codeBtn_->SetTitle(kAgainCodeTitle, kControlStateNormal);
      return false;
    }
    panel.keyCount_ = left;
    panel.codeBtn_->SetTitle(std::to_string(left), kControlStateNormal);
    return true;
  });
}

void BindAccount2View::CheckBtnClick() { checkBtn_->Toggle(); }

void BindAccount2View::OpenText(int32_t type, const char* name) {
  if (auto panel = PanelFactory::Current().MakeShowProtocolView(1, type, name)) {
    ViewManage::ShareInstance().PushView(panel);
  }
}

void BindAccount2View::ProtocolBtnClick() { OpenText(3, "license"); }

void BindAccount2View::PrivacyBtnClick() { OpenText(2, "privacy"); }

void BindAccount2View::ServiceTermsBtnClick() {
  if (auto panel = PanelFactory::Current().MakeProtocolView()) {
    ViewManage::ShareInstance().PushView(panel);
  }
}

void BindAccount2View::RegisterBtnClick() {
  const std::string code = StringUtil::StringTrim(codeText_->Text());
  if (AttributedString(code).Length() <= 5) {
    SdkNotice::Toast(kBadCode, 1.5);
    return;
  }
  if (!checkBtn_->Ticked()) {
    SdkNotice::Toast(kAgree, 1.5);
    return;
  }
  BindQuorvelAccountBean bean;
  bean.username = username_;
  bean.sid = StoredUserId();
  bean.game = QuorvelSDK::GetQuorvelGame();
  bean.phoneActiveKey = Secret(code);
  bean.pwd = newpwd_;
  bean.serial = MobileUtil::GetPhoneSerial();
  LoginActionQueue::Run<bool>(
      shared_from_this(), [bean] { return BindAccountService().BindAccount(bean).checkBool; },
      [](View&, bool bound) {
        if (!bound) return;  // the service has said why
        auto login = QVBaseView::Create<LoginView>();
        login->SetDelegateCallback(&QuorvelSDK::GetInstance());
        ViewManage::ShareInstance().SetViews({login});
        SdkNotice::Toast(BindAccountService::kRegisteredToast, 1);
      });
}

}  // namespace accountsdk
