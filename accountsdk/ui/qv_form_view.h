#pragma once

// QVFormView: a panel whose text fields it serves as their delegate. A field that begins
// editing lifts the panel over the keyboard (QVBaseView::BeginEditingTextField); the return key
// puts the keyboard away. Panels that do more on either step override them.
//
//   class SetPwdView : public QVFormView { ... };
//   pwdText_->SetDelegate(this);

#include "accountsdk/ui/qv_base_view.h"
#include "platform/phone/text_field.h"

namespace accountsdk {

class QVFormView : public QVBaseView, public platform::phone::TextFieldDelegate {
 public:
  bool ShouldBeginEditing(platform::phone::TextField& field) override {
    BeginEditingTextField(field);
    return true;
  }
  bool ShouldReturn(platform::phone::TextField& field) override {
    field.ResignFirstResponder();
    return true;
  }
};

}  // namespace accountsdk
