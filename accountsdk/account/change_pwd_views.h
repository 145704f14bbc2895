#pragma once

// Changing the password of the signed-in mainland account: the code step (the phone bound to
// it and the SMS code sent there, 120-second countdown) and the new-password step, which sends
// the change with that code (no old password is asked). After the change the account is logged
// out silently with the login blocked, and the password login panel stands alone.
//
//   ViewManage::ShareInstance().PushView(QVBaseView::Create<ChangePwdGetKeyView>());
//
// They are the find-password panels' code and reset steps for the signed-in account's own name.

#include "accountsdk/account/find_pwd_get_key_view.h"
#include "accountsdk/account/reset_pwd_view.h"

namespace accountsdk {

class ChangePwdGetKeyView : public FindPwdGetKeyView {
 public:
  static constexpr const char* kTitle = "修改登录密码";
  ChangePwdGetKeyView() : FindPwdGetKeyView(ChangeFlavour{}) {}
  const char* ClassName() const override { return "ChangePwdGetKeyView"; }
};

class ChangePwdView : public ResetPwdView {
 public:
  ChangePwdView() : ResetPwdView(ChangeFlavour{}) {}
  const char* ClassName() const override { return "ChangePwdView"; }
  // The phone as the service knows it ("(852)…" outside +86).
  void SetBindname(std::string v) { SetPhoneNum(std::move(v)); }
};

}  // namespace accountsdk
