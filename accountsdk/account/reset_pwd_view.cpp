#include "accountsdk/account/reset_pwd_view.h"

#include <algorithm>

#include "accountsdk/account/account_panels.h"
#include "accountsdk/account/find_pwd_service.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/des_util.h"
#include "accountsdk/foundation/stores/pwd_util.h"
#include "accountsdk/foundation/stores/sdk_notice.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/foundation/stores/string_util.h"
#include "accountsdk/login/login_action_queue.h"
#include "accountsdk/login/login_panels.h"
#include "accountsdk/login/login_view.h"
#include "accountsdk/services/qv_thinking_data_manage.h"
#include "accountsdk/ui/image_extension.h"
#include "accountsdk/ui/jy_manage.h"
#include "accountsdk/ui/sdk_theme.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/font.h"

namespace accountsdk {

using namespace platform::phone;

ResetPwdView::~ResetPwdView() { rows_.Detach(); }

void ResetPwdView::CreateViews() {
  if (TitleImg()) TitleImg()->SetHidden(true);
  TitleLable()->SetText(change_ ? "修改登录密码" : kTitle);
  SetBackgroundColor(Color::FromRgb255(248, 248, 248));

  helpBtn_ = AccountPanels::HelpLink(ElementId("help"), [this] { HelpBtnClick(); });
  AddSubview(helpBtn_);

  tipLabel_ = std::make_shared<Label>();
  tipLabel_->SetText(kRule);
  tipLabel_->SetTextColor(ImageExtension::GreyMode() ? SdkTheme::kGreyText
                                                     : SdkTheme::kHighlightText);
  tipLabel_->SetNumberOfLines(0);
  tipLabel_->SetTextAlignment(TextAlignment::Left);
  tipLabel_->SetFont(Font::System(14));
  AddSubview(tipLabel_);

  rows_.Build(*this, this, "请输入新密码", "请确认新密码");

  submitBtn_ = AccountPanels::MainButton("提交");
  submitBtn_->SetIdentifier(ElementId("submit"));
  submitBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { SubmitBtnClick(); });
  AddSubview(submitBtn_);

  AddKeyboardObserver();
}

void ResetPwdView::Layout(bool landscape) {
  if (!submitBtn_) return;  // the hook runs again once the content exists
  const double width = landscape ? 368 : 350;
  const double rowWidth = landscape ? 322 : 300;
  const double rowHeight = landscape ? 42 : 45;
  const double x = (width - rowWidth) / 2;
  SetFrame({0, 0, width, landscape ? 306.0 : 340.0});
  helpBtn_->SetFrame({width - 90, 10, 80, 30});
  // Below the title, clear of it.
  tipLabel_->SetFrame({x, 70, rowWidth, 42});
  rows_.Layout(x, 115, rowWidth, rowHeight, landscape ? 12 : 15);
  const double y = rows_.Bottom() + (landscape ? 12 : 15);
  submitBtn_->SetFrame({x, y, rowWidth, rowHeight});
  submitBtn_->GetLayer().cornerRadius = rowHeight / 2;
}

void ResetPwdView::ShowPwdClick() { rows_.ToggleShown(false); }

void ResetPwdView::ShowSurePwdClick() { rows_.ToggleShown(true); }

bool ResetPwdView::CheckPwd() { return rows_.Check(); }

void ResetPwdView::SubmitBtnClick() {
  if (!CheckPwd()) return;
  const auto key = LoginPanels::PasswordKeyOrSay();
  if (!key) return;
  const auto cipher = DESUtil::EncryptUseDES(rows_.Password(), *key);
  if (!cipher) return;
  FindPwdBean bean;
  bean.username = AccountName();
  if (!change_) bean.mode = "phone";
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

std::string ResetPwdView::AccountName() const {
  return change_ ? SqlUtil::GetChnDataFromDb().username.value_or("") : username_;
}

void ResetPwdView::Finish() {
  const bool pageUp = !change_ && JYManage::ShareInstance().AuthIsPullup();
  // Before the logout clears the signed-in record the change road takes its name from.
  const std::string name = AccountName();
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
  QVThinkingDataManage::ShareInstance().CustomerWithEventType(change_ ? 5 : 4);
  QuorvelSDK::GetInstance().Helper("");
}

}  // namespace accountsdk
