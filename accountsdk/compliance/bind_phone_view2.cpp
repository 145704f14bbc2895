#include "accountsdk/compliance/bind_phone_view2.h"

#include "accountsdk/account/account_panels.h"
#include "accountsdk/account/captcha_marks.h"
#include "accountsdk/compliance/bind_identity_service.h"
#include "accountsdk/compliance/real_name_rules.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/sdk_notice.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/foundation/stores/string_util.h"
#include "accountsdk/login/login_action_queue.h"
#include "accountsdk/services/qv_thinking_data_manage.h"
#include "accountsdk/ui/view_manage.h"

namespace accountsdk {

using namespace platform::phone;

bool BindPhoneView2::CheckPhone() {
  return AccountPanels::Passes(AccountPanels::PhoneProblem(
      PhoneEntry()->CurrentArea(), Number(), kEmptyPhone, kBadPhone, kBadOverseasPhone));
}

void BindPhoneView2::CodeBtnClick() {
  if (!CheckPhone()) return;
  QVThinkingDataManage::ShareInstance().ClickCertificationMessage();
  // The mark is looked up under the number as the request sends it, as it was written.
  if (CaptchaMarks::DueToday(CaptchaMarks::kBind, RequestForm())) {
    captcha_.Open(*this,
                  [](QVBaseView& panel) { static_cast<BindPhoneView2&>(panel).RequestCode(); });
    return;
  }
  RequestCode();
}

void BindPhoneView2::RequestCode() {
  if (!CheckPhone()) return;
  PhoneBean bean;
  bean.sid = SqlUtil::GetChnDataFromDb().userid;
  bean.area = PhoneEntry()->CurrentArea();
  bean.phone = RequestForm();
  bean.captchaMode = "0";
  if (CaptchaMarks::DueToday(CaptchaMarks::kBind, *bean.phone)) captcha_.Apply(bean);
  AccountPanels::RequestCode(
      shared_from_this(), [bean] { return BindIdentityService().GetBindIdentityCodeDynamic(bean); },
      *CodeText(), *CodeBtn(), kCountdownSeconds);
}

void BindPhoneView2::BindBtnClick() {
  if (!CheckPhone() || !CheckCode()) return;
  const LoginBean record = SqlUtil::GetChnDataFromDb();
  IdentityBean bean;
  bean.sid = record.userid;
  bean.phoneActiveKey = StringUtil::StringTrim(CodeText()->Text());
  bean.realName = name_;
  bean.idCard = idcard_;
  bean.token = record.token;
  bean.phoneNum = BindingForm();
  bean.username = record.username;
  LoginActionQueue::Run<BindIdCardCallBackBean>(
      shared_from_this(), [bean] { return BindIdentityService().BindIdentity(bean); },
      [](View& view, BindIdCardCallBackBean result) {
        // A refusal was shown and reported by the service; the entries stay.
        if (!result.checkBool) return;
        auto& self = static_cast<BindPhoneView2&>(view);
        QVThinkingDataManage::ShareInstance().RealNameCertificationResult(true, "");
        self.Stack().PopAllViews();
        SdkNotice::Toast(RealNameRules::kBound, 1.5);
        QuorvelSDK::GetInstance().Login();
      });
}

void BindPhoneView2::HelpBtnClick() {
  QVThinkingDataManage::ShareInstance().CustomerWithEventType(6);
  QuorvelSDK::GetInstance().Helper("");
}

}  // namespace accountsdk
