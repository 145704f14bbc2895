#pragma once

// The mainland account centre of an ordinary account: who is signed in (masked), whether the
// account is real-name verified and has a phone bound, an optional account-deletion notice
// (its part from "剩" in red), and customer service, change or set password, switch account,
// the agreement and privacy texts and the account-deletion page. Everything shown is read once,
// when the centre is built, from the stored mainland record and the login flags.
//
//   ViewManage::ShareInstance().PushView(QVBaseView::Create<AccountCenterView>());
//
// The phone query of the two small buttons runs off the main thread behind the loading layer.
// Elements: AccountCenterView.account, .bindIdentity, .bindPhone, .destroyTip, .help,
// .changePwd, .changeAccount, .privacy, .cancelAccount. Main thread only.

#include <memory>
#include <string>

#include "accountsdk/ui/qv_base_view.h"

namespace accountsdk {

struct PhoneBean;

class AccountCenterView : public QVBaseView {
 public:
  static constexpr const char* kDeletionPath = "account_destroy";

  AccountCenterView() = default;
  const char* ClassName() const override { return "AccountCenterView"; }

  // "当前账号：…" with the masked name, or "+area masked" for a phone stored as "(852)…".
  static std::string AccountLine(const std::string& username);
  // The masked number, or "+area masked" for one stored with its area in parentheses.
  static std::string MaskedPhone(const std::string& phone);
  // Whether the account has a password to change ("ISSETPWD" other than "2" and "3").
  static bool HasPassword();

  void HelpButtonClick();
  void ChangePwdBtnClick();
  void ChangeAccountBtnClick();
  void BindPhoneBtnClick();
  void BindIdentityBtnClick();
  void PrivacyBtnClick();
  void DeleteAccountBtnClick();

  platform::phone::Label* AccountLabel() const { return accountLabel_.get(); }
  platform::phone::Button* BindIdentityBtn() const { return bindIdentityBtn_.get(); }
  platform::phone::Button* BindPhoneBtn() const { return bindPhoneBtn_.get(); }
  platform::phone::Label* DestroyTipLabel() const { return destroyTipLabel_.get(); }
  platform::phone::Button* ChangePwdBtn() const { return changePwdBtn_.get(); }
  const std::string& DestroyTip() const { return destroyTip_; }

 protected:
  void CreateViews() override;
  void InterfacePortraitUpsideDown() override;
  void InterfacePortraitLandscape() override;

 private:
  std::shared_ptr<platform::phone::Button> GetAccountButton(const std::string& title,
                                                            const std::string& image,
                                                            void (AccountCenterView::*action)(),
                                                            const char* element);
  std::shared_ptr<platform::phone::Button> SmallButton(const char* element);
  void QueryPhone(void (*deliver)(AccountCenterView&, const PhoneBean&));

  std::shared_ptr<platform::phone::ImageView> logoImgView_;
  std::shared_ptr<platform::phone::Label> accountLabel_;
  std::shared_ptr<platform::phone::Button> bindIdentityBtn_;
  std::shared_ptr<platform::phone::Button> bindPhoneBtn_;
  std::shared_ptr<platform::phone::Label> destroyTipLabel_;
  std::shared_ptr<platform::phone::Button> helpButton_;
  std::shared_ptr<platform::phone::Button> changePwdBtn_;
  std::shared_ptr<platform::phone::Button> changeAccountBtn_;
  std::shared_ptr<platform::phone::Button> showPrivacyButton_;
  std::shared_ptr<platform::phone::Button> cancelAccountButton_;
  std::string destroyTip_;
};

}  // namespace accountsdk
