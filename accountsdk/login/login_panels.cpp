#include "accountsdk/login/login_panels.h"

#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/sdk_notice.h"
#include "accountsdk/login/qv_welcome_view.h"
#include "base/utf16.h"

namespace accountsdk {

bool LoginPanels::HasIdeograph(std::string_view text) {
  for (const char16_t unit : base::ToUtf16(text)) {
    if (unit > 0x4E00 && unit < 0x9FFF) return true;
  }
  return false;
}

void LoginPanels::ShowBanner(const LoginCallBackBean& result) {
  if (result.zunid && !result.zunid->empty()) {
    QVWelcomeView::ShowTarnWelcomeView(result.zunid);
  } else {
    QVWelcomeView::ShowWelcomeView(result.userName);
  }
}

LoginCallBackBean LoginPanels::CancelledResult() {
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
  result.age = platform::phone::Value("");
  result.status = "2";
  result.memo = kCancelMemo;
  result.game = QuorvelSDK::GetGameName();
  result.channelNo = QuorvelSDK::GetChannelNo();
  return result;
}

void LoginPanels::ReportCancelledLogin() {
  SdkNotice::Toast(kCancelMemo, 1);
  QuorvelSDK::GetInstance().LoginCallBack(CancelledResult().CreateJson());
}

}  // namespace accountsdk
