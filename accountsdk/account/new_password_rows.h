#pragma once

// The two rows of a new password and its confirmation, as the reset and set-password panels
// show them: a framed field with its icon and eye button each, blanks removed while typing, and
// the check (the password rule, then "两次密码输入不一致，请重新输入").
//
//   rows_.Build(*this, "请输入新密码", "请确认新密码");    // in CreateViews
//   rows_.Layout(x, y, width, height, gap);                // in the layouts
//   if (!rows_.Check()) return;                            // toasts shown
//   std::string typed = rows_.Password();                  // trimmed

#include <memory>
#include <string>

#include "accountsdk/ui/keyboard_tool_bar.h"
#include "accountsdk/ui/qv_base_view.h"
#include "platform/phone/button.h"
#include "platform/phone/image_view.h"
#include "platform/phone/notification_center.h"

namespace accountsdk {

class NewPasswordRows {
 public:
  static constexpr const char* kMismatch = "两次密码输入不一致，请重新输入";

  // The fields take `delegate`; their elements are "password", "confirm", "eye", "confirmEye".
  void Build(QVBaseView& panel, platform::phone::TextFieldDelegate* delegate,
             const char* placeholder, const char* confirmPlaceholder);
  void Layout(double x, double y, double width, double height, double gap);
  // The bottom of the confirmation row after Layout.
  double Bottom() const { return bottom_; }
  void Detach();

  bool Check() const;
  std::string Password() const;
  void ToggleShown(bool confirmation);

  QVTextField* Field() const { return field_.get(); }
  QVTextField* Confirmation() const { return confirm_.get(); }

 private:
  struct Row {
    std::shared_ptr<platform::phone::View> back;
    std::shared_ptr<platform::phone::ImageView> icon;
    std::shared_ptr<platform::phone::Button> eye;
    platform::phone::ObserverToken changed;
    bool shown = false;
  };
  std::shared_ptr<QVTextField> MakeRow(QVBaseView& panel, Row& row,
                                       platform::phone::TextFieldDelegate* delegate,
                                       const char* element, const char* eyeElement,
                                       const char* placeholder, bool confirmation);

  Row fieldRow_;
  Row confirmRow_;
  std::shared_ptr<QVTextField> field_;
  std::shared_ptr<QVTextField> confirm_;
  double bottom_ = 0;
};

}  // namespace accountsdk
