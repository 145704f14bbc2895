#pragma once

// The mainland centre of a temporary trial account: its name and two ways to make it a full
// account (bind a phone through the upgrade panel, or an existing pass account through the
// bind-account panels), switching account and customer service.
//
//   ViewManage::ShareInstance().PushView(QVBaseView::Create<TemporaryAccountCenterView>());
//
// Switching signs out silently, blocks the automatic login and leaves the password login panel
// alone on the stack. Elements: TemporaryAccountCenterView.account, .usePhone, .useOldAccount,
// .changeAccount, .contact. Main thread only.

#include <memory>

#include "accountsdk/ui/qv_base_view.h"

namespace accountsdk {

class TemporaryAccountCenterView : public QVBaseView {
 public:
  static constexpr const char* kSwitched = "退出账号成功,请重新登录";

  TemporaryAccountCenterView() = default;
  const char* ClassName() const override { return "TemporaryAccountCenterView"; }

  void UsePhoneBtnClick();
  void UseOldAccountBtnClick();
  void ChangeAccountBtnClick();
  void ContactBtnClick();

  platform::phone::Label* NowAccount() const { return nowAccount_.get(); }

 protected:
  void CreateViews() override;
  void InterfacePortraitUpsideDown() override { Layout(false); }
  void InterfacePortraitLandscape() override { Layout(true); }

 private:
  void Layout(bool landscape);
  std::shared_ptr<platform::phone::Button> MainButton(const char* element, const char* title,
                                                      const char* icon,
                                                      void (TemporaryAccountCenterView::*action)());
  std::shared_ptr<platform::phone::Button> TextButton(const char* element, const char* title,
                                                      void (TemporaryAccountCenterView::*action)());

  std::shared_ptr<platform::phone::ImageView> logoImgView_;
  std::shared_ptr<platform::phone::Label> nowAccount_;
  std::shared_ptr<platform::phone::Label> memeoLable1_;
  std::shared_ptr<platform::phone::Button> usePhoneBtn_;
  std::shared_ptr<platform::phone::Button> useOldAccountBtn_;
  std::shared_ptr<platform::phone::ImageView> phoneImageView_;
  std::shared_ptr<platform::phone::ImageView> userImageView_;
  std::shared_ptr<platform::phone::Button> changeAccountBtn_;
  std::shared_ptr<platform::phone::Button> contactBtn_;
  std::shared_ptr<platform::phone::Label> memeoLable2_;
};

}  // namespace accountsdk
