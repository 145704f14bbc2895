#include "accountsdk/account/set_pwd_view.h"

#include "accountsdk/account/account_panels.h"
#include "accountsdk/account/find_pwd_service.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/des_util.h"
#include "accountsdk/foundation/stores/sdk_notice.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/login/login_action_queue.h"
#include "accountsdk/login/login_panels.h"
#include "accountsdk/login/login_reply.h"
#include "accountsdk/login/login_service.h"
#include "accountsdk/ui/image_extension.h"
#include "accountsdk/ui/panel_factory.h"
#include "accountsdk/ui/sdk_theme.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/font.h"
#include "platform/phone/user_defaults.h"

namespace accountsdk {

using namespace platform::phone;

namespace {

// The outcome of a set request and the login after it.
struct SetOutcome {
  bool set = false;
  LoginCallBackBean login;
};

}  // namespace

SetPwdView::~SetPwdView() { rows_.Detach(); }

void SetPwdView::CreateViews() {
  if (TitleImg()) TitleImg()->SetHidden(true);
  TitleLable()->SetText(kTitle);
  SetBackgroundColor(Color::FromRgb255(248, 248, 248));

  tipLabel_ = std::make_shared<Label>();
  tipLabel_->SetText(kRule);
  tipLabel_->SetFont(Font::System(14));
  tipLabel_->SetTextAlignment(TextAlignment::Left);
  tipLabel_->SetNumberOfLines(0);
  tipLabel_->SetTextColor(ImageExtension::GreyMode() ? SdkTheme::kGreyText
                                                     : SdkTheme::kHighlightText);
  AddSubview(tipLabel_);

  rows_.Build(*this, this, "请输入新密码", "请确认新密码");

  checkBtn_ = CheckBoxButton::Make("阅读并同意", 20, Font::System(14), SdkTheme::kSecondaryText);
  checkBtn_->SetIdentifier(ElementId("check"));
  checkBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { CheckBtnClick(); });
  AddSubview(checkBtn_);

  andLabel_ = std::make_shared<Label>();
  andLabel_->SetText("和");
  andLabel_->SetTextColor(SdkTheme::kSecondaryText);
  andLabel_->SetFont(Font::System(14));
  AddSubview(andLabel_);

  auto link = [this](const char* element, const char* title, std::function<void()> click) {
    auto button = Button::Make();
    button->SetIdentifier(ElementId(element));
    button->SetTitle(title, kControlStateNormal);
    button->TitleLabel()->SetFont(Font::System(14));
    button->SetTitleColor(Color::FromRgb255(102, 69, 234), kControlStateNormal);
    button->AddTarget(kControlEventTouchUpInside, [click](Control&) { click(); });
    AddSubview(button);
    return button;
  };
  protocolBtn_ = link("protocol", "《用户协议》", [this] { ProtocolBtnClick(); });
  privacyBtn_ = link("privacy", "《隐私政策》", [this] { PrivacyBtnClick(); });

  submitBtn_ = AccountPanels::MainButton("确认");
  submitBtn_->SetIdentifier(ElementId("submit"));
  submitBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { SubmitBtnClick(); });
  AddSubview(submitBtn_);

  AddKeyboardObserver();
}

void SetPwdView::Layout(bool landscape) {
  if (!submitBtn_) return;  // the hook runs again once the content exists
  const double width = landscape ? 368 : 350;
  const double rowWidth = landscape ? 322 : 300;
  const double rowHeight = landscape ? 42 : 45;
  const double x = (width - rowWidth) / 2;
  SetFrame({0, 0, width, landscape ? 320.0 : 360.0});
  tipLabel_->SetFrame({x, landscape ? 70.0 : 90.0, rowWidth, 50});
  rows_.Layout(x, landscape ? 122 : 152, rowWidth, rowHeight, landscape ? 12 : 13);
  const double row = landscape ? 225 : 260;
  CheckBoxButton::LayOutLine(
      {x + 12, row}, 30, rowWidth - 12,
      {checkBtn_.get(), protocolBtn_.get(), andLabel_.get(), privacyBtn_.get()});
  submitBtn_->SetFrame({x, landscape ? 260.0 : 300.0, rowWidth, rowHeight});
  submitBtn_->GetLayer().cornerRadius = rowHeight / 2;
}

void SetPwdView::CheckBtnClick() { checkBtn_->Toggle(); }

void SetPwdView::ProtocolBtnClick() {
  auto panel = PanelFactory::Current().MakeShowProtocolView(1, 3, "license");
  if (panel && ViewManageController()) ViewManageController()->PushView(panel);
}

void SetPwdView::PrivacyBtnClick() {
  auto panel = PanelFactory::Current().MakeShowProtocolView(1, 2, "privacy");
  if (panel && ViewManageController()) ViewManageController()->PushView(panel);
}

void SetPwdView::SubmitBtnClick() {
  if (!CheckPwd()) return;
  if (!Ticked()) {
    SdkNotice::Toast(kAgree, 1.5);
    return;
  }
  const auto key = LoginPanels::PasswordKeyOrSay();
  if (!key) return;
  const auto cipher = DESUtil::EncryptUseDES(rows_.Password(), *key);
  if (!cipher) return;
  const LoginBean record = SqlUtil::GetChnDataFromDb();
  const auto code = UserDefaults::Standard().Get(LoginFlags::kCode);
  FindPwdBean bean;
  bean.username = record.username;
  bean.nPwd = Secret(*cipher);
  bean.phoneActiveKey = Secret(code && code->is_string() ? code->get<std::string>() : "");
  LoginActionQueue::Run<SetOutcome>(
      shared_from_this(),
      [bean, name = record.username, cipher = *cipher] {
        SetOutcome outcome;
        outcome.set = FindPwdService().SetPwd(bean);
        if (!outcome.set) return outcome;
        LoginFlags::Set(LoginFlags::kIsSetPwd, "1");
        LoginFlags::Synchronize();
        // The account signs in again with its new password.
        LoginBean login = LoginBean::Init();
        login.username = name;
        login.userpwd = Secret(cipher);
        login.game = QuorvelSDK::GetQuorvelGame();
        outcome.login = LoginService().SdkLogin(login);
        return outcome;
      },
      [](View& view, SetOutcome outcome) {
        // A refusal was shown by the service; the panel keeps its input.
        if (!outcome.set) return;
        auto self = std::static_pointer_cast<SetPwdView>(view.shared_from_this());
        ViewManage::ShareInstance().PopAllViews();
        SdkNotice::Toast(kDone, 2);
        self->Report(outcome.login);
      });
}

void SetPwdView::Report(const LoginCallBackBean& result) {
  if (!result.checkBool) return;
  QuorvelCallBackDelegate* delegate = delegateCallback_;
  auto report = [delegate, result] {
    if (result.status == "1") LoginPanels::ShowBanner(result);
    QuorvelCallBackDelegate::HandLogin(delegate, result);
  };
  if (result.status == "1") {
    LoginPanels::AfterOneTapPage(report);
  } else {
    report();
  }
}

}  // namespace accountsdk
