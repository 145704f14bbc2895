#include "accountsdk/account/new_password_rows.h"

#include <algorithm>

#include "accountsdk/account/account_panels.h"
#include "accountsdk/foundation/stores/pwd_util.h"
#include "accountsdk/foundation/stores/sdk_notice.h"
#include "accountsdk/foundation/stores/string_util.h"
#include "platform/phone/font.h"

namespace accountsdk {

using namespace platform::phone;

std::shared_ptr<QVTextField> NewPasswordRows::MakeRow(QVBaseView& panel, Row& row,
                                                      TextFieldDelegate* delegate,
                                                      const char* element, const char* eyeElement,
                                                      const char* placeholder, bool confirmation) {
  row.back = AccountPanels::EntryBack();
  panel.AddSubview(row.back);
  row.icon = std::make_shared<ImageView>(QVBaseView::BundleImage("light_password"));
  panel.AddSubview(row.icon);

  auto field = QVTextField::Make();
  field->SetIdentifier(std::string(panel.ClassName()) + "." + element);
  field->SetPlaceholder(placeholder);
  field->SetSecureTextEntry(true);
  field->SetFont(Font::System(16));
  field->SetKeyboardType(KeyboardType::AsciiCapable);
  field->SetDelegate(delegate);
  panel.AddSubview(field);

  row.shown = false;
  row.eye = Button::Make();
  row.eye->SetIdentifier(std::string(panel.ClassName()) + "." + eyeElement);
  // The eye is the button's own image (not its background), so the button shows what it does.
  row.eye->SetImage(QVBaseView::BundleImage("light_password_hide"), kControlStateNormal);
  row.eye->AddTarget(kControlEventTouchUpInside,
                     [this, confirmation](Control&) { ToggleShown(confirmation); });
  panel.AddSubview(row.eye);

  // No blank can stay in either field.
  QVTextField* raw = field.get();
  row.changed = NotificationCenter::Default().AddObserver(
      kTextFieldTextDidChange, raw, [raw](const Notification&) {
        std::string text = raw->Text();
        std::erase_if(text, [](char c) { return c == ' ' || c == '\t'; });
        if (text != raw->Text()) raw->SetText(text);
      });
  return field;
}

void NewPasswordRows::Build(QVBaseView& panel, TextFieldDelegate* delegate, const char* placeholder,
                            const char* confirmPlaceholder) {
  field_ = MakeRow(panel, fieldRow_, delegate, "password", "eye", placeholder, false);
  confirm_ =
      MakeRow(panel, confirmRow_, delegate, "confirm", "confirmEye", confirmPlaceholder, true);
}

void NewPasswordRows::Layout(double x, double y, double width, double height, double gap) {
  if (!field_) return;
  for (auto* row : {&fieldRow_, &confirmRow_}) {
    QVTextField* field = row == &fieldRow_ ? field_.get() : confirm_.get();
    row->back->SetFrame({x, y, width, height});
    row->back->GetLayer().cornerRadius = height / 2;
    row->icon->SetFrame({x + 15, y + (height - 25) / 2, 25, 25});
    field->SetFrame({x + 50, y + 5, width - 100, height - 10});
    row->eye->SetFrame({x + width - 40, y + (height - 20) / 2, 25, 20});
    bottom_ = y + height;
    y += height + gap;
  }
}

void NewPasswordRows::Detach() {
  if (field_) field_->SetDelegate(nullptr);
  if (confirm_) confirm_->SetDelegate(nullptr);
}

void NewPasswordRows::ToggleShown(bool confirmation) {
  Row& row = confirmation ? confirmRow_ : fieldRow_;
  QVTextField* field = confirmation ? confirm_.get() : field_.get();
  row.eye->SetImage(
      QVBaseView::BundleImage(row.shown ? "light_password_hide" : "light_password_show"),
      kControlStateNormal);
  field->SetSecureTextEntry(row.shown);
  row.shown = !row.shown;
}

std::string NewPasswordRows::Password() const { return StringUtil::StringTrim(field_->Text()); }

bool NewPasswordRows::Check() const {
  const std::string password = Password();
  if (!PwdUtil::CheckPwd(password)) return false;
  if (password != StringUtil::StringTrim(confirm_->Text())) {
    SdkNotice::Toast(kMismatch, 1);
    return false;
  }
  return true;
}

}  // namespace accountsdk
