#pragma once

// The second step of finding a password: the phone bound to the account, its SMS code (sent
// by the member service, 120-second countdown) and the hand-over of the code to the reset
// panel (ResetPwdView), which sends it; this panel does not check the code with the server.
//
//   auto panel = QVBaseView::Create<FindPwdGetKeyView>("+852");   // the entry panel's area
//   panel->SetUsername("(852)tom");
//   stack.PushView(panel);
//
// The code request runs on LoginActionQueue behind the loading indicator.
//
// Elements: FindPwdGetKeyView.code, .codeButton, .next, .help.

#include <memory>
#include <string>

#include "accountsdk/ui/area_phone_view.h"
#include "accountsdk/ui/keyboard_tool_bar.h"
#include "accountsdk/ui/qv_form_view.h"
#include "platform/phone/button.h"
#include "platform/phone/image_view.h"

namespace accountsdk {

class FindPwdGetKeyView : public QVFormView, public AreaPhoneDelegate {
 public:
  static constexpr const char* kTitle = "找回密码";
  static constexpr int kCountdownSeconds = 120;
  static constexpr const char* kEmptyPhone = "请输入账号绑定的手机号";
  static constexpr const char* kBadPhone = "请输入正确的手机号";
  static constexpr const char* kBadOverseasPhone = "请输入正确的海外手机号";
  static constexpr const char* kEmptyCode = "请输入验证码";
  static constexpr const char* kBadCode = "请输入正确的验证码";

  explicit FindPwdGetKeyView(std::string area = std::string()) : currentArea_(std::move(area)) {}
  ~FindPwdGetKeyView() override;
  const char* ClassName() const override { return "FindPwdGetKeyView"; }

  void SetUsername(std::string name) { username_ = std::move(name); }
  const std::string& Username() const { return username_; }

  void CodeBtnClick();
  void NextBtnClick();
  void HelpBtnClick();
  void HideAreaTable();
  bool CheckPhone();
  bool CheckCode();

  AreaPhoneView* PhoneEntry() const { return areaPhoneView_.get(); }
  QVTextField* CodeText() const { return codeText_.get(); }
  platform::phone::Button* CodeBtn() const { return codeBtn_.get(); }

 protected:
  // The change-password code step (ChangePwdGetKeyView): the signed-in account's own name, the
  // stored area, the new-password step ChangePwdView.
  struct ChangeFlavour {};
  explicit FindPwdGetKeyView(ChangeFlavour) : change_(true) {}
  void CreateViews() override;
  void InterfacePortraitUpsideDown() override { Layout(false); }
  void InterfacePortraitLandscape() override { Layout(true); }

 private:
  void Layout(bool landscape);
  std::string Phone() const;

  bool change_ = false;
  std::string username_;
  std::string currentArea_;
  std::shared_ptr<platform::phone::Button> helpBtn_;
  std::shared_ptr<AreaPhoneView> areaPhoneView_;
  std::shared_ptr<platform::phone::View> codeBackView_;
  std::shared_ptr<platform::phone::ImageView> codeImageView_;
  std::shared_ptr<QVTextField> codeText_;
  std::shared_ptr<platform::phone::Button> codeBtn_;
  std::shared_ptr<platform::phone::Button> submitBtn_;
};

}  // namespace accountsdk
