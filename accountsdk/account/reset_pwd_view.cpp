#include "accountsdk/account/reset_pwd_view.h"

#include <algorithm>

#include "accountsdk/account/account_panels.h"
#include "accountsdk/account/find_pwd_service.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/des_util.h"
#include "accountsdk/foundation/stores/pwd_util.h"
#include "accountsdk/foundation/stores/sdk_notice.h"
#include "accountsdk/foundation/stores/sdk_settings.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/foundation/stores/string_util.h"
#include "accountsdk/login/login_action_queue.h"
#include "accountsdk/login/login_panels.h"
#include "accountsdk/login/login_view.h"
#include "accountsdk/services/qv_thinking_data_manage.h"
#include "accountsdk/ui/image_extension.h"
#include "accountsdk/ui/jy_manage.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/font.h"

namespace accountsdk {

using namespace platform::phone;

namespace {

// The text without its blanks and tabs.
std::string WithoutBlanks(std::string text) {
  std::erase_if(text, [](char c) { return c == ' ' || c == '\t'; });
  return text;
}

}  // namespace

ResetPwdView::~ResetPwdView() {
  if (nPwdText_) nPwdText_->SetDelegate(nullptr);
  if (nPwdSureText_) nPwdSureText_->SetDelegate(nullptr);
}

std::shared_ptr<QVTextField> ResetPwdView::PasswordField(const char* element,
                                                         const char* placeholder) {
  auto field = QVTextField::Make();
  field->SetIdentifier(ElementId(element));
  field->SetPlaceholder(placeholder);
  field->SetSecureTextEntry(true);
  field->SetFont(Font::System(16));
  field->SetKeyboardType(KeyboardType::AsciiCapable);
  field->SetDelegate(this);
  AddSubview(field);
  return field;
}

void ResetPwdView::CreateViews() {
  if (TitleImg()) TitleImg()->SetHidden(true);
  TitleLable()->SetText(kTitle);
  SetBackgroundColor(Color::FromRgb255(248, 248, 248));

  helpBtn_ = AccountPanels::Link("遇到问题", AccountPanels::LinkColor(), 14);
  helpBtn_->SetIdentifier(ElementId("help"));
  helpBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { HelpBtnClick(); });
  AddSubview(helpBtn_);

  tipLabel_ = std::make_shared<Label>();
  tipLabel_->SetText(kRule);
  tipLabel_->SetTextColor(ImageExtension::GreyMode() ? Color::FromRgb255(128, 128, 128)
                                                     : Color::FromRgb255(255, 42, 207));
  tipLabel_->SetNumberOfLines(0);
  tipLabel_->SetTextAlignment(TextAlignment::Left);
  tipLabel_->SetFont(Font::System(14));
  AddSubview(tipLabel_);

  auto frame = [this] {
    auto view = std::make_shared<View>();
    view->SetBackgroundColor(Color::WhiteColor());
    view->GetLayer().borderWidth = 1;
    view->GetLayer().borderColor = AccountPanels::FrameColor();
    AddSubview(view);
    return view;
  };
  auto eye = [this](const char* element, std::function<void()> click) {
    auto button = Button::Make();
    button->SetIdentifier(ElementId(element));
    button->SetBackgroundImage(BundleImage("light_password_hide"), kControlStateNormal);
    button->AddTarget(kControlEventTouchUpInside, [click](Control&) { click(); });
    AddSubview(button);
    return button;
  };
  pwdBackView_ = frame();
  pwdImageView_ = std::make_shared<ImageView>(BundleImage("light_password"));
  AddSubview(pwdImageView_);
  nPwdText_ = PasswordField("password", "请输入新密码");
  isShowPwd_ = false;
  pwdHideBtn_ = eye("eye", [this] { ShowPwdClick(); });
  surePwdBackView_ = frame();
  surePwdImageView_ = std::make_shared<ImageView>(BundleImage("light_password"));
  AddSubview(surePwdImageView_);
  nPwdSureText_ = PasswordField("confirm", "请确认新密码");
  isShowSurePwd_ = false;
  surePwdHideBtn_ = eye("confirmEye", [this] { ShowSurePwdClick(); });

  submitBtn_ = AccountPanels::MainButton("提交");
  submitBtn_->SetIdentifier(ElementId("submit"));
  submitBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { SubmitBtnClick(); });
  AddSubview(submitBtn_);

  AddKeyboardObserver();
  auto strip = [](QVTextField* field) {
    return [field](const Notification&) {
      const std::string text = WithoutBlanks(field->Text());
      if (text != field->Text()) field->SetText(text);
    };
  };
  pwdChanged_ = NotificationCenter::Default().AddObserver(kTextFieldTextDidChange, nPwdText_.get(),
                                                          strip(nPwdText_.get()));
  sureChanged_ = NotificationCenter::Default().AddObserver(
      kTextFieldTextDidChange, nPwdSureText_.get(), strip(nPwdSureText_.get()));
}

void ResetPwdView::Layout(bool landscape) {
  if (!submitBtn_) return;  // the hook runs again once the content exists
  const double width = landscape ? 368 : 350;
  const double rowWidth = landscape ? 322 : 300;
  const double rowHeight = landscape ? 42 : 45;
  const double x = (width - rowWidth) / 2;
  SetFrame({0, 0, width, landscape ? 306.0 : 340.0});
  helpBtn_->SetFrame({width - 90, 10, 80, 30});
  tipLabel_->SetFrame({x, 60, rowWidth, 50});
  double y = 115;
  for (auto [back, icon, field, button] :
       {std::tuple{pwdBackView_, pwdImageView_, nPwdText_, pwdHideBtn_},
        std::tuple{surePwdBackView_, surePwdImageView_, nPwdSureText_, surePwdHideBtn_}}) {
    back->SetFrame({x, y, rowWidth, rowHeight});
    back->GetLayer().cornerRadius = rowHeight / 2;
    icon->SetFrame({x + 15, y + (rowHeight - 25) / 2, 25, 25});
    field->SetFrame({x + 50, y + 5, rowWidth - 100, rowHeight - 10});
    button->SetFrame({x + rowWidth - 40, y + (rowHeight - 20) / 2, 25, 20});
    y += rowHeight + (landscape ? 12 : 15);
  }
  submitBtn_->SetFrame({x, y, rowWidth, rowHeight});
  submitBtn_->GetLayer().cornerRadius = rowHeight / 2;
}

bool ResetPwdView::ShouldBeginEditing(TextField& field) {
  BeginEditingTextField(field);
  return true;
}

bool ResetPwdView::ShouldReturn(TextField& field) {
  field.ResignFirstResponder();
  return true;
}

void ResetPwdView::ShowPwdClick() {
  pwdHideBtn_->SetBackgroundImage(
      BundleImage(isShowPwd_ ? "light_password_hide" : "light_password_show"), kControlStateNormal);
  nPwdText_->SetSecureTextEntry(isShowPwd_);
  isShowPwd_ = !isShowPwd_;
}

void ResetPwdView::ShowSurePwdClick() {
  surePwdHideBtn_->SetBackgroundImage(
      BundleImage(isShowSurePwd_ ? "light_password_hide" : "light_password_show"),
      kControlStateNormal);
  nPwdSureText_->SetSecureTextEntry(isShowSurePwd_);
  isShowSurePwd_ = !isShowSurePwd_;
}

bool ResetPwdView::CheckPwd() {
  const std::string password = StringUtil::StringTrim(nPwdText_->Text());
  if (!PwdUtil::CheckPwd(password)) return false;
  if (password != StringUtil::StringTrim(nPwdSureText_->Text())) {
    SdkNotice::Toast(kMismatch, 1);
    return false;
  }
  return true;
}

void ResetPwdView::SubmitBtnClick() {
  if (!CheckPwd()) return;
  const auto key = SdkSettings::DesKey();
  if (!key) return;  // no key in the settings: nothing can be sent
  const auto cipher = DESUtil::EncryptUseDES(StringUtil::StringTrim(nPwdText_->Text()), *key);
  if (!cipher) return;
  FindPwdBean bean;
  bean.username = username_;
  bean.mode = "phone";
  bean.nPwd = Secret(*cipher);
  bean.phoneActiveKey = code_;
  bean.phoneNum = phoneNum_;
  LoginActionQueue::Run<bool>(
      shared_from_this(), [bean] { return FindPwdService().ResetPwd(bean); },
      [](View& view, bool reset) {
        // A refusal was shown by the service; the typed passwords stay.
        if (reset) static_cast<ResetPwdView&>(view).Finish();
      });
}

void ResetPwdView::Finish() {
  const bool pageUp = JYManage::ShareInstance().AuthIsPullup();
  const std::string name = username_;
  LoginPanels::AfterOneTapPage([pageUp, name] {
    if (pageUp) ViewManage::ShareInstance().PopAllViews();
    auto& facade = QuorvelSDK::GetInstance();
    // The game's reaction to the logout must not open a second login panel over this one.
    facade.SetIsNoCanCallLogin(true);
    facade.LogoutNoTip();
    SqlUtil::DeleteUserPwd(name);
    auto login = QVBaseView::Create<LoginView>();
    login->SetDelegateCallback(&facade);
    ViewManage::ShareInstance().SetViews({login});
    SdkNotice::Toast(kDone, 1);
  });
}

void ResetPwdView::HelpBtnClick() {
  QVThinkingDataManage::ShareInstance().CustomerWithEventType(4);
  QuorvelSDK::GetInstance().Helper("");
}

}  // namespace accountsdk
