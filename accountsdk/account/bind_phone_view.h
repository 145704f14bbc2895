#pragma once

// Binds a phone to the signed-in mainland account: the number with its area, the SMS code sent
// to it (120-second countdown), and the binding; after it "bind" is "1", "恭喜您，绑定手机成功！"
// shows and every panel closes.
//
//   ViewManage::ShareInstance().PushView(QVBaseView::Create<BindPhoneView>());
//
// The code request and the binding run on LoginActionQueue behind the loading indicator.
//
// Elements: BindPhoneView.code, .codeButton, .sure, .help.
//
// The real-name phone step (BindPhoneView2, in the compliance layer) has the same look and
// overrides the buttons and the phone check.

#include <memory>
#include <string>

#include "accountsdk/ui/area_phone_view.h"
#include "accountsdk/ui/keyboard_tool_bar.h"
#include "accountsdk/ui/qv_form_view.h"
#include "platform/phone/button.h"
#include "platform/phone/image_view.h"

namespace accountsdk {

class BindPhoneView : public QVFormView, public AreaPhoneDelegate {
 public:
  static constexpr const char* kTitle = "绑定手机号";
  static constexpr int kCountdownSeconds = 120;
  static constexpr const char* kEmptyPhone = "请输入账号绑定的手机号";
  static constexpr const char* kBadPhone = "请输入正确的手机号码";
  static constexpr const char* kEmptyCode = "请输入验证码";
  static constexpr const char* kBadCode = "请输入正确的验证码";
  static constexpr const char* kBound = "恭喜您，绑定手机成功！";

  BindPhoneView() = default;
  ~BindPhoneView() override;
  const char* ClassName() const override { return "BindPhoneView"; }

  virtual void CodeBtnClick();
  virtual void BindBtnClick();
  virtual void HelpBtnClick();
  virtual bool CheckPhone();
  bool CheckCode();
  // The number as code requests send it (no "+" at all) and as the binding sends it (the
  // area's "+" dropped, a typed one kept).
  std::string RequestForm() const;
  std::string BindingForm() const;

  AreaPhoneView* PhoneEntry() const { return areaPhoneView_.get(); }
  QVTextField* CodeText() const { return codeText_.get(); }
  platform::phone::Button* CodeBtn() const { return codeBtn_.get(); }

 protected:
  // The look of the real-name phone step: its area list's rows, its landscape code field's
  // height.
  BindPhoneView(int areaRows, double landscapeCodeHeight)
      : areaRows_(areaRows), landscapeCodeHeight_(landscapeCodeHeight) {}
  // The typed number, trimmed and lower-cased.
  std::string Number() const;

  void CreateViews() override;
  void InterfacePortraitUpsideDown() override { Layout(false); }
  void InterfacePortraitLandscape() override { Layout(true); }

 private:
  void Layout(bool landscape);

  int areaRows_ = 3;
  double landscapeCodeHeight_ = 35;

  std::shared_ptr<platform::phone::Button> helpBtn_;
  std::shared_ptr<AreaPhoneView> areaPhoneView_;
  std::shared_ptr<platform::phone::View> codeBackView_;
  std::shared_ptr<platform::phone::ImageView> codeImageView_;
  std::shared_ptr<QVTextField> codeText_;
  std::shared_ptr<platform::phone::Button> codeBtn_;
  std::shared_ptr<platform::phone::Button> submitBtn_;
};

}  // namespace accountsdk
