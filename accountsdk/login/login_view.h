#pragma once

// The account-and-password login panel: the account row with the list of names remembered on
// this device (and their remembered passwords), the password row with its eye, the login
// button, the forgot-password and help links and, when overseas numbers are on, the area row
// in front of the account. A successful login empties the panel stack, shows the welcome-back
// banner and hands the result (isCodeLogin "0") to the delegate; a second success status "9"
// reaches the delegate with the panel left open and no banner.
//
//   auto panel = QVBaseView::Create<LoginView>(phoneText, "+86");   // or Create<LoginView>()
//   panel->SetIsOneKeyLoginJoin(true);               // back only returns to the panel beneath
//   panel->SetDelegateCallback(&QuorvelSDK::GetInstance());
//   ViewManage::ShareInstance().PushView(panel);
//
// Names of other areas are stored as "(852)91234567"; the mainland panel never lists them.
// The login runs on LoginActionQueue behind the loading indicator. A remembered password is
// opened only in memory (`localPwd`) and sent DES-encrypted like a typed one.
//
// Elements: LoginView.account, .password, .more (the list), .eye, .login, .forget, .help,
// .names (the list), .caption, .remove (a row's delete button).

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accountsdk/foundation/stores/login_call_back_bean.h"
#include "accountsdk/ui/area_name_view.h"
#include "accountsdk/ui/keyboard_tool_bar.h"
#include "accountsdk/ui/qv_base_view.h"
#include "platform/phone/button.h"
#include "platform/phone/image_view.h"
#include "platform/phone/notification_center.h"
#include "platform/phone/secret.h"
#include "platform/phone/table_view.h"

namespace accountsdk {

class LoginView : public QVBaseView,
                  public AreaNameDelegate,
                  public platform::phone::TextFieldDelegate,
                  public platform::phone::TableViewDataSource,
                  public platform::phone::TableViewDelegate {
 public:
  static constexpr const char* kEmptyAccountToast = "请输入Quorvel账号";
  static constexpr const char* kEmptyPasswordToast = "请输入密码";
  static constexpr const char* kBadPasswordToast = "输入的密码格式有误，请重新输入";
  // What the password field shows for a remembered password.
  static constexpr const char* kRememberedMask = "**********";
  static constexpr int kMaxRows = 3;

  LoginView() = default;
  LoginView(std::string account, std::string area)
      : account_(std::move(account)), currentArea_(std::move(area)) {}
  ~LoginView() override;
  const char* ClassName() const override { return "LoginView"; }

  void SetIsOneKeyLoginJoin(bool v) { isOneKeyLoginJoin_ = v; }
  // Not owned (the facade); nullptr: a login reports nothing.
  void SetDelegateCallback(QuorvelCallBackDelegate* d) { delegateCallback_ = d; }

  void DownBtnClick();
  void ShowPwdClick();
  void LoginBtnClick();
  void ForgetPwdBtnClick();
  void HelpBtnClick();
  void CleanBtnClick(int64_t tag);
  void BackButtonClick() override;
  void HideTable();
  void TextFieldDidChangeValue();

  // Whether the overseas form (area row, area-qualified names) is in use.
  static bool OverseasPanel();

  const std::string& CurrentArea() const { return currentArea_; }
  const std::string& CurrentAreaName() const { return currentAreaName_; }
  bool ShowList() const { return showList_; }
  bool IsShowPwd() const { return isShowPwd_; }
  bool HasLocalPwd() const { return localPwd_.has_value(); }
  const std::vector<std::string>& UserNameArr() const { return userNameArr_; }
  QVTextField* UsernameText() const { return usernameText_.get(); }
  QVTextField* UserpwdText() const { return userpwdText_.get(); }
  platform::phone::Button* ShowPwdBtn() const { return showPwd_.get(); }
  platform::phone::View* PhoneBackView() const { return phoneBackView_.get(); }
  platform::phone::View* PwdBackView() const { return pwdBackView_.get(); }
  platform::phone::TableView* Table() const { return table_.get(); }
  AreaNameView* GetAreaNameView() const { return areaNameView_.get(); }

  // AreaNameDelegate.
  void DidSelectAreaCallBack(const std::string& area, const std::string& name) override;
  void HideAccountView() override;
  // TextFieldDelegate.
  bool ShouldBeginEditing(platform::phone::TextField& field) override;
  bool ShouldReturn(platform::phone::TextField& field) override;
  // The list.
  int32_t NumberOfRows(platform::phone::TableView&, int32_t) override;
  double HeightForRow(platform::phone::TableView&, platform::phone::IndexPath) override;
  std::shared_ptr<platform::phone::TableViewCell> CellForRow(platform::phone::TableView& table,
                                                             platform::phone::IndexPath) override;
  void DidSelectRow(platform::phone::TableView&, platform::phone::IndexPath path) override;

 protected:
  void CreateViews() override;
  void InterfacePortraitUpsideDown() override { Layout(false); }
  void InterfacePortraitLandscape() override { Layout(true); }

 private:
  void Layout(bool landscape);
  void LayoutRow(platform::phone::View& row, platform::phone::ImageView& icon,
                 platform::phone::TextField& field, double width, double height);
  void ShowOrHideViews();
  bool ListLandscape() const;
  double RowHeight() const { return ListLandscape() ? 43 : 45; }
  void FinishLogin(LoginCallBackBean result);
  // The stack closed and the banner (status "1"), then the delegate.
  void Welcome(LoginCallBackBean result);

  std::string account_;
  std::string currentArea_;
  std::string currentAreaName_;
  bool isOneKeyLoginJoin_ = false;
  QuorvelCallBackDelegate* delegateCallback_ = nullptr;
  std::optional<platform::phone::Secret> localPwd_;
  bool isShowPwd_ = false;
  bool showList_ = false;
  bool landscape_ = false;
  std::vector<std::string> userNameArr_;
  std::map<std::string, platform::phone::Secret> userPwdDict_;

  std::shared_ptr<AreaNameView> areaNameView_;
  std::shared_ptr<platform::phone::ImageView> logoImgView_;
  std::shared_ptr<platform::phone::View> phoneBackView_;
  std::shared_ptr<platform::phone::ImageView> phoneImageView_;
  std::shared_ptr<QVTextField> usernameText_;
  std::shared_ptr<platform::phone::Button> dropDownBtn_;
  std::shared_ptr<platform::phone::Button> tipsBtn_;
  std::shared_ptr<platform::phone::View> pwdBackView_;
  std::shared_ptr<platform::phone::ImageView> pwdImageView_;
  std::shared_ptr<QVTextField> userpwdText_;
  std::shared_ptr<platform::phone::Button> showPwd_;
  std::shared_ptr<platform::phone::Button> loginBtn_;
  std::shared_ptr<platform::phone::Button> forgetPwdBtn_;
  std::shared_ptr<platform::phone::Button> helpBtn_;
  std::shared_ptr<platform::phone::TableView> table_;
  // The caption's underline while the list is open.
  std::shared_ptr<platform::phone::View> accountLine_;
  platform::phone::ObserverToken pwdChanged_;
};

}  // namespace accountsdk
