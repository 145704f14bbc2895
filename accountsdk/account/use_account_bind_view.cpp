#include "accountsdk/account/use_account_bind_view.h"

#include "accountsdk/account/account_panels.h"
#include "accountsdk/account/bind_account_service.h"
#include "accountsdk/account/find_pwd_view.h"
#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/date_util.h"
#include "accountsdk/foundation/stores/mobile_util.h"
#include "accountsdk/foundation/stores/sdk_endpoints.h"
#include "accountsdk/foundation/stores/sdk_notice.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/foundation/stores/string_util.h"
#include "accountsdk/login/login_action_queue.h"
#include "accountsdk/services/qv_thinking_data_manage.h"
#include "accountsdk/ui/sdk_theme.h"
#include "platform/phone/application.h"
#include "platform/phone/font.h"
#include "platform/phone/gesture_recognizer.h"

namespace accountsdk {

using namespace platform::phone;

UseAccountBindView::~UseAccountBindView() {
  if (accountText_) accountText_->SetDelegate(nullptr);
  if (codeText_) codeText_->SetDelegate(nullptr);
  if (areaNameView_) areaNameView_->SetDelegate(nullptr);
}

void UseAccountBindView::CreateViews() {
  SetBackgroundColor(Color::FromRgb255(248, 248, 248));
  if (TitleImg()) TitleImg()->SetHidden(true);
  TitleLable()->SetText(kTitle);

  accountBackView_ = AccountPanels::EntryBack();
  accountBackView_->GetLayer().cornerRadius = 22;
  AddSubview(accountBackView_);
  accountImageView_ = std::make_shared<ImageView>(BundleImage("light_name"));
  AddSubview(accountImageView_);
  accountText_ = QVTextField::Make();
  accountText_->SetIdentifier(ElementId("account"));
  accountText_->SetPlaceholder("请输入您想绑定的账号");
  accountText_->SetFont(Font::System(16));
  accountText_->SetKeyboardType(KeyboardType::AsciiCapable);
  accountText_->SetDelegate(this);
  AddSubview(accountText_);

  codeBackView_ = AccountPanels::EntryBack();
  codeBackView_->GetLayer().cornerRadius = 22;
  AddSubview(codeBackView_);
  codeImageView_ = std::make_shared<ImageView>(BundleImage("light_password"));
  AddSubview(codeImageView_);
  codeText_ = AccountPanels::CodeField(ElementId("code"), "请输入验证码", this);
  AddSubview(codeText_);

  codeBtn_ = AccountPanels::CodeButton(ElementId("codeButton"), [this] { CodeBtnClick(); });
  AddSubview(codeBtn_);

  sureBtn_ = AccountPanels::MainButton("确定");
  sureBtn_->SetIdentifier(ElementId("sure"));
  sureBtn_->GetLayer().cornerRadius = 22;
  sureBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { NextBtnClick(); });
  AddSubview(sureBtn_);

  forgetBtn_ = AccountPanels::Link("忘记账号", SdkTheme::kSecondaryText, 14);
  forgetBtn_->SetIdentifier(ElementId("forget"));
  forgetBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { ForgetBtnClick(); });
  AddSubview(forgetBtn_);

  AddKeyboardObserver();
  SetUserInteractionEnabled(true);
  AddGestureRecognizer(
      std::make_shared<GestureRecognizer>(GestureRecognizer::Kind::Tap, [this](GestureRecognizer&) {
        if (areaNameView_) areaNameView_->HideAreaTable();
        EndEditing(true);
      }));

  areaNameView_ = AreaNameView::Make({}, "", 4, true);
  areaNameView_->SetDelegate(this);
  const auto config = QVSDKConfigManager::ShareInstance().SdkOnlineConfig();
  showsArea_ = config && config->openOversea && *config->openOversea == "1";
  if (showsArea_) AddSubview(areaNameView_);
}

void UseAccountBindView::Layout(bool landscape) {
  if (!forgetBtn_) return;  // the hook runs again once the content exists
  const double width = landscape ? 368 : 350;
  const double x = landscape ? 23 : 25;
  const double rowWidth = landscape ? 322 : 300;
  const double rowHeight = landscape ? 42 : 45;
  const double shift = showsArea_ ? (landscape ? 20 : 30) : 0;
  SetFrame({0, 0, width, showsArea_ ? (landscape ? 310.0 : 330.0) : 300.0});
  if (showsArea_) areaNameView_->SetFrame({x, landscape ? 94.0 : 104.0, rowWidth, 30});
  const double account = 105 + shift;
  const double code = 160 + shift;
  accountBackView_->SetFrame({x, account, rowWidth, rowHeight});
  accountImageView_->SetFrame({x + 15, account + (rowHeight - 25) / 2, 25, 25});
  accountText_->SetFrame({x + 50, account + 5, 220, rowHeight - 10});
  codeBackView_->SetFrame({x, code, rowWidth, rowHeight});
  codeImageView_->SetFrame({x + 15, code + (rowHeight - 25) / 2, 25, 25});
  codeText_->SetFrame({x + 50, code + 5, 140, rowHeight - 10});
  codeBtn_->SetFrame({x + rowWidth - 105, code + (rowHeight - 28) / 2, 100, 28});
  sureBtn_->SetFrame({x, 215 + shift, rowWidth, rowHeight});
  forgetBtn_->SetFrame(
      {(width - 100) / 2, (landscape ? 260.0 : 265.0) + (showsArea_ ? 17 : 0), 100, 35});
}

std::string UseAccountBindView::Account() const {
  const std::string account = AccountPanels::Lower(StringUtil::StringTrim(accountText_->Text()));
  const std::string area = areaNameView_->CurrentArea();
  if (area.empty() || area == "+86") return account;
  return PhoneBean::PhoneFor(area, account);
}

bool UseAccountBindView::CheckAccount() {
  if (!AccountPanels::Lower(StringUtil::StringTrim(accountText_->Text())).empty()) return true;
  SdkNotice::Toast(kEmptyAccount, 1.5);
  return false;
}

bool UseAccountBindView::CheckCode() {
  return AccountPanels::Passes(
      AccountPanels::CodeProblem(StringUtil::StringTrim(codeText_->Text()), kEmptyCode, kBadCode));
}

void UseAccountBindView::CodeBtnClick() {
  QVThinkingDataManage::ShareInstance().VisitorWithEventType(6, "");
  if (!CheckAccount()) return;
  PhoneBean bean;
  bean.phone = "";
  bean.game = QuorvelSDK::GetQuorvelGame();
  bean.timestamp = DateUtil::GetNowTimestamp();
  bean.area = areaNameView_->CurrentArea();
  // The same name as the binding sends, so the code proves the account that is bound.
  bean.username = Account();
  AccountPanels::RequestCode(
      shared_from_this(), [bean] { return BindAccountService().GetUseAccountBindCode(bean); },
      *codeText_, *codeBtn_, kCountdownSeconds);
}

void UseAccountBindView::NextBtnClick() {
  if (!CheckAccount() || !CheckCode()) return;
  BindQuorvelAccountBean bean;
  bean.sid = SqlUtil::GetChnDataFromDb().userid;
  bean.game = QuorvelSDK::GetQuorvelGame();
  bean.phoneActiveKey = Secret(AccountPanels::Lower(StringUtil::StringTrim(codeText_->Text())));
  bean.serial = MobileUtil::GetPhoneSerial();
  bean.username = Account();
  LoginActionQueue::Run<LoginCallBackBean>(
      shared_from_this(), [bean] { return BindAccountService().BindAccount(bean); },
      [](View& view, LoginCallBackBean result) {
        AccountPanels::FinishAccountLogin(
            result, static_cast<UseAccountBindView&>(view).delegateCallback_, kLogInAgain);
      });
}

void UseAccountBindView::ForgetBtnClick() {
  Application::Shared().OpenUrl(SdkEndpoints::Get(SdkEndpoints::kHelpHost) +
                                FindPwdView::kRetrievePage);
}

}  // namespace accountsdk
