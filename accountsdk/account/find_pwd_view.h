#pragma once

// The first step of finding a forgotten password: the player names the account, the member
// service says whether it exists, and the code panel (FindPwdGetKeyView) opens for it. With the
// overseas features on, an area line stands above the field and an account of another area is
// sent as "(area digits)account". "忘记账号" opens the account-retrieval page in the browser.
//
//   ViewManage::ShareInstance().PushView(QVBaseView::Create<FindPwdView>());
//
// The account check runs on LoginActionQueue behind the loading indicator; "账号不存在" is shown
// only when the service answered that the account does not exist.
//
// Elements: FindPwdView.account, .next, .forget, .version.

#include <memory>

#include "accountsdk/ui/area_name_view.h"
#include "accountsdk/ui/keyboard_tool_bar.h"
#include "accountsdk/ui/qv_form_view.h"
#include "platform/phone/button.h"
#include "platform/phone/image_view.h"
#include "platform/phone/label.h"

namespace accountsdk {

class FindPwdView : public QVFormView, public AreaNameDelegate {
 public:
  static constexpr const char* kTitle = "找回登录密码";
  static constexpr const char* kEmptyAccount = "请输入账号";
  static constexpr const char* kNoSuchAccount = "账号不存在";
  static constexpr const char* kRetrievePage = "account_retrieve/id_card.do";

  ~FindPwdView() override;
  const char* ClassName() const override { return "FindPwdView"; }

  void NextBtnClick();
  void ForgetBtnClick();
  void HideTable();

  QVTextField* UserNameText() const { return userNameText_.get(); }
  AreaNameView* AreaName() const { return areaNameView_.get(); }
  // Whether the area line is shown (the overseas features are on).
  bool ShowsArea() const { return showsArea_; }
  // The account as sent: trimmed, lower case, "(area digits)" before it outside "+86".
  std::string Account() const;

  void DidSelectAreaCallBack(const std::string&, const std::string&) override {}
  void HideAccountView() override {}

 protected:
  void CreateViews() override;
  void InterfacePortraitUpsideDown() override { Layout(false); }
  void InterfacePortraitLandscape() override { Layout(true); }

 private:
  void Layout(bool landscape);

  std::shared_ptr<AreaNameView> areaNameView_;
  std::shared_ptr<platform::phone::View> userBackView_;
  std::shared_ptr<platform::phone::ImageView> userImageView_;
  std::shared_ptr<QVTextField> userNameText_;
  std::shared_ptr<platform::phone::Button> nextBtn_;
  std::shared_ptr<platform::phone::Button> forgetBtn_;
  std::shared_ptr<platform::phone::Label> versionLabel_;
  bool showsArea_ = false;
};

}  // namespace accountsdk
