#include "accountsdk/account/email_bind_phone_code.h"

#include "accountsdk/account/account_panels.h"
#include "accountsdk/account/bind_account_service.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/des_util.h"
#include "accountsdk/foundation/stores/mobile_util.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/login/login_action_queue.h"
#include "accountsdk/login/login_panels.h"
#include "accountsdk/login/login_service.h"
#include "accountsdk/login/login_view.h"
#include "accountsdk/login/register_service.h"
#include "accountsdk/services/ad_log_manage.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/font.h"

namespace accountsdk {

using namespace platform::phone;

EmailBindPhoneCode::~EmailBindPhoneCode() { rows_.Detach(); }

void EmailBindPhoneCode::SetType(uint32_t type) {
  type_ = type;
  if (type == 1 || type == 2) {
    TitleLable()->SetText(kTitle);
    InterfaceOrientation();
  }
}

void EmailBindPhoneCode::CreateViews() {
  TitleLable()->SetText(kTitle);
  rows_.Build(*this, this, "请输入新密码", "请确认新密码");
  submitBtn_ = AccountPanels::MainButton("确认注册");
  submitBtn_->SetIdentifier(ElementId("submit"));
  submitBtn_->GetLayer().cornerRadius = 4;
  submitBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { SubmitBtnClick(); });
  AddSubview(submitBtn_);
  AddKeyboardObserver();
}

void EmailBindPhoneCode::Layout(bool landscape) {
  if (!submitBtn_) return;  // the hook runs again once the content exists
  const double width = 350;
  const double rowWidth = 300;
  SetFrame({0, 0, width, landscape ? 278.0 : 300.0});
  rows_.Layout((width - rowWidth) / 2, landscape ? 80 : 95, rowWidth, 45, 15);
  submitBtn_->SetFrame({(width - 163) / 2, rows_.Bottom() + (landscape ? 25 : 35), 163, 40});
}

void EmailBindPhoneCode::SubmitBtnClick() {
  EndEditing(true);
  if (!rows_.Check()) return;
  if (type_ != 1 && type_ != 2) return;
  const auto key = LoginPanels::PasswordKeyOrSay();
  if (!key) return;
  const auto cipher = DESUtil::EncryptUseDES(rows_.Password(), *key);
  if (!cipher) return;
  if (type_ == 1) {
    UpGrade(*cipher);
  } else {
    RegisterAccount(*cipher);
  }
}

void EmailBindPhoneCode::UpGrade(const std::string& cipher) {
  UpgradePhoneBean bean;
  bean.username = phone_;
  bean.pwd = Secret(cipher);
  bean.sid = SqlUtil::GetChnDataFromDb().userid;
  bean.game = QuorvelSDK::GetQuorvelGame();
  bean.serial = MobileUtil::GetPhoneSerial();
  bean.code = code_;
  LoginActionQueue::Run<bool>(
      shared_from_this(), [bean] { return BindAccountService().RegisterUpgrade(bean); },
      [](View&, bool upgraded) {
        // A refusal was shown by the service.
        if (!upgraded) return;
        auto login = QVBaseView::Create<LoginView>();
        login->SetDelegateCallback(&QuorvelSDK::GetInstance());
        ViewManage::ShareInstance().SetViews({login});
      });
}

void EmailBindPhoneCode::RegisterAccount(const std::string& cipher) {
  RegisterBean bean;
  bean.username = username_;
  bean.userpwd = Secret(cipher);
  bean.phoneNum = phone_;
  bean.serial = MobileUtil::GetPhoneSerial();
  bean.game = QuorvelSDK::GetQuorvelGame();
  bean.channelNo = QuorvelSDK::GetChannelNo();
  bean.regMethod = "phone";
  bean.os = "2";
  bean.phoneActiveKey = code_;
  bean.phoneModel = MobileUtil::GetPhoneModel();
  struct Outcome {
    bool registered = false;
    LoginCallBackBean login;
  };
  LoginActionQueue::Run<Outcome>(
      shared_from_this(),
      [bean, cipher]() mutable {
        Outcome outcome;
        LoginCallBackBean registered = RegisterService().RegisterAccountMember(bean);
        registered.realAuthType = "0";
        outcome.registered = registered.checkBool;
        if (!outcome.registered) return outcome;
        // The registration's record has no token: a login with the new password brings one.
        LoginBean login = LoginBean::Init();
        login.username = bean.username;
        login.userpwd = Secret(cipher);
        login.game = QuorvelSDK::GetQuorvelGame();
        outcome.login = LoginService().SdkLogin(login);
        return outcome;
      },
      [](View& view, Outcome outcome) {
        if (!outcome.registered) return;
        auto& self = static_cast<EmailBindPhoneCode&>(view);
        ADLogManage::ShareInstance().PostRegisterLog(1);
        QuorvelCallBackDelegate* delegate = self.delegateCallback_;
        ViewManage::ShareInstance().PopAllViews();
        if (!outcome.login.checkBool) return;
        // Signed in as on every other road: the welcome banner, then the game.
        if (outcome.login.status == "1") LoginPanels::ShowBanner(outcome.login);
        QuorvelCallBackDelegate::HandLogin(delegate, outcome.login);
      });
}

}  // namespace accountsdk
