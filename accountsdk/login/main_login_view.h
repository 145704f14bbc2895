#pragma once

// The mainland login panel: the phone row with its calling code (SMS-code login after the
// agreement box is ticked), the switch to the account-password panel, the guest login (the
// stored guest, or a new one registered first), the help link, the two agreement texts and the
// list of numbers used before on this device. Its back button returns to the panel beneath,
// asks the facade to pull the one-tap login up again, or reports a cancelled login.
//
//   auto panel = QVBaseView::Create<MainLoginView>();
//   panel->SetIsNoBackOnekeyLogin(flag);
//   ViewManage::ShareInstance().PushView(panel);
//
// The services run on LoginActionQueue behind the loading indicator; their results come back on
// the main queue. Every login ends in one LoginCallBack of the facade with the result's JSON.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "accountsdk/foundation/stores/login_call_back_bean.h"
#include "accountsdk/ui/area_phone_view.h"
#include "accountsdk/ui/check_box_button.h"
#include "accountsdk/ui/qv_base_view.h"
#include "platform/phone/button.h"
#include "platform/phone/image_view.h"
#include "platform/phone/label.h"
#include "platform/phone/table_view.h"

namespace accountsdk {

class MainLoginView : public QVBaseView,
                      public AreaPhoneDelegate,
                      public platform::phone::TableViewDataSource,
                      public platform::phone::TableViewDelegate {
 public:
  static constexpr const char* kUntickedToast = "请先同意相关条款和协议";
  static constexpr const char* kEmptyPhoneToast = "请输入手机号码";
  static constexpr const char* kBadPhoneToast = "请输入正确的手机号码";
  static constexpr const char* kBadOverseasPhoneToast = "请输入正确的海外手机号码";
  static constexpr const char* kCancelMemo = "用户取消登录";
  static constexpr int kMaxRows = 3;

  ~MainLoginView() override;
  const char* ClassName() const override { return "MainLoginView"; }

  void SetIsNoBackOnekeyLogin(bool v) { isNoBackOnekeyLogin_ = v; }
  void SetIsbackPreviousPage(bool v) { isbackPreviousPage_ = v; }

  void LoginBtnClick();
  void AccountLoginBtnClick();
  void GuestLoginBtnClick();
  void HelpBtnClick();
  void CheckBtnClick();
  void ProtocolBtnClick();
  void PrivacyBtnClick();
  void DownAccountBtnClick();
  void CleanBtnClick(int64_t tag);
  void BackButtonClick() override;
  void HideAreaTable();

  bool CheckPhone();
  void RequestCode();
  void CancelLoginCallback();

  AreaPhoneView* GetAreaPhoneView() const { return areaPhoneView_.get(); }
  platform::phone::Button* CheckBtn() const { return checkBtn_.get(); }
  platform::phone::Button* GuestLoginBtn() const { return guestLoginBtn_.get(); }
  platform::phone::Button* AccountLoginBtn() const { return accountLoginBtn_.get(); }
  platform::phone::Button* DropDownAccountBtn() const { return dropDownAccountBtn_.get(); }
  platform::phone::View* PhoneBackView() const { return phoneBackView_.get(); }
  platform::phone::TableView* Table() const { return table_.get(); }
  const std::vector<std::string>& PhoneArray() const { return phoneArray_; }
  bool ShowList() const { return showList_; }

  // AreaPhoneDelegate.
  void ShowMoreAccount(bool show) override;
  void DidSelectAreaCallBack(const std::string&, const std::string&) override {}
  // The table.
  int32_t NumberOfRows(platform::phone::TableView&, int32_t) override;
  std::shared_ptr<platform::phone::TableViewCell> CellForRow(platform::phone::TableView& table,
                                                             platform::phone::IndexPath) override;
  double HeightForRow(platform::phone::TableView&, platform::phone::IndexPath) override;
  void DidSelectRow(platform::phone::TableView&, platform::phone::IndexPath path) override;

 protected:
  void CreateViews() override;
  void InterfacePortraitUpsideDown() override { Layout(false); }
  void InterfacePortraitLandscape() override { Layout(true); }

 private:
  void Layout(bool landscape);
  void ShowOrHideViews();
  double RowHeight() const { return landscape_ ? 43 : 45; }
  void FinishLogin(const LoginCallBackBean& result);
  void AutoLoginAfterRegistering(const std::string& userName);

  bool isNoBackOnekeyLogin_ = false;
  bool isbackPreviousPage_ = false;
  bool landscape_ = false;
  bool showList_ = false;
  std::vector<std::string> phoneArray_;
  std::shared_ptr<platform::phone::ImageView> logoImgView_;
  std::shared_ptr<platform::phone::View> phoneBackView_;
  std::shared_ptr<platform::phone::Button> dropDownAccountBtn_;
  std::shared_ptr<platform::phone::Button> loginBtn_;
  std::shared_ptr<platform::phone::Button> accountLoginBtn_;
  std::shared_ptr<platform::phone::Button> guestLoginBtn_;
  std::shared_ptr<platform::phone::Button> helpBtn_;
  // The box with its sentence "我已详细阅读并同意" (one button, so that the sentence ticks it),
  // then the user agreement, "和" and the privacy policy, each as wide as its text.
  std::shared_ptr<CheckBoxButton> checkBtn_;
  std::shared_ptr<platform::phone::Label> andLabel_;
  std::shared_ptr<platform::phone::Button> protocolBtn_;
  std::shared_ptr<platform::phone::Button> privacyBtn_;
  std::shared_ptr<AreaPhoneView> areaPhoneView_;
  std::shared_ptr<platform::phone::TableView> table_;
  std::shared_ptr<platform::phone::Button> tipsBtn_;
  std::shared_ptr<platform::phone::View> accountLine_;
};

}  // namespace accountsdk
