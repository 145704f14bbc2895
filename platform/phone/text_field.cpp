/*
 * Keeps the text as UTF-8 but edits it in UTF-16 units: inserting and deleting each work out a
 * range and end in one replace step, where the delegate can refuse before anything changes.
 * Gaining or losing the first responder flips the editing flag, which decides whether the side
 * views show. The delegate, the control's targets and the notification center are then told, in
 * that order.
 */
#include "platform/phone/text_field.h"

#include "base/utf16.h"
#include "platform/phone/keyboard.h"
#include "platform/phone/notification_center.h"
#include "platform/phone/ui_thread.h"

namespace platform::phone {

namespace {

bool Shown(ViewMode mode, bool editing) {
  switch (mode) {
    case ViewMode::Never:
      return false;
    case ViewMode::WhileEditing:
      return editing;
    case ViewMode::UnlessEditing:
      return !editing;
    case ViewMode::Always:
      return true;
  }
  return false;
}

}  // namespace

TextField::TextField() = default;

TextField::TextField(Rect frame) : Control(frame) {}

TextField::~TextField() = default;

std::string TextField::VisibleText() const {
  if (!secure_) return text_;
  std::string dots;
  std::size_t pos = 0;
  while (pos < text_.size()) {
    // DecodeUtf8 moves `pos` past one code point, so dots count code points and not bytes: "pa55密"
    // is 7 bytes and gives 5 dots.
    base::DecodeUtf8(text_, pos);
    dots += "\u2022";
  }
  return dots;
}

void TextField::SetText(std::string text) {
  RequireMainThread("TextField::SetText");
  text_ = std::move(text);
}

void TextField::SetLeftView(std::shared_ptr<View> view, ViewMode mode) {
  if (left_) left_->RemoveFromSuperview();
  left_ = std::move(view);
  leftMode_ = mode;
  if (left_) AddSubview(left_);
  UpdateSideViews();
}

void TextField::SetRightView(std::shared_ptr<View> view, ViewMode mode) {
  if (right_) right_->RemoveFromSuperview();
  right_ = std::move(view);
  rightMode_ = mode;
  if (right_) AddSubview(right_);
  UpdateSideViews();
}

void TextField::UpdateSideViews() {
  if (left_) left_->SetHidden(!Shown(leftMode_, editing_));
  if (right_) right_->SetHidden(!Shown(rightMode_, editing_));
  LayoutSubviews();
}

void TextField::LayoutSubviews() {
  Rect b = Bounds();
  if (left_) {
    Rect f = left_->Frame();
    // The side view keeps its own size and is centered vertically: a view 20 high in a field 40
    // high gets y = 10.
    left_->SetFrame({0, (b.Height() - f.Height()) / 2, f.Width(), f.Height()});
  }
  if (right_) {
    Rect f = right_->Frame();
    right_->SetFrame({b.Width() - f.Width(), (b.Height() - f.Height()) / 2, f.Width(), f.Height()});
  }
}

bool TextField::ReplaceCharacters(Utf16Range range, const std::string& replacement) {
  RequireMainThread("TextField::ReplaceCharacters");
  std::u16string units = base::ToUtf16(text_);
  // Checked before the delegate is asked, so a delegate can subtract the range length from the
  // text length without wrapping.
  if (!range.Fits(units.size())) return false;
  if (delegate_ != nullptr && !delegate_->ShouldChangeCharacters(*this, range, replacement)) {
    return false;
  }
  units.replace(range.location, range.length, base::ToUtf16(replacement));
  // Stored before the action and the notification go out, so handlers that read Text() see the new
  // text.
  text_ = base::FromUtf16(units);
  SendActions(kControlEventEditingChanged);
  NotificationCenter::Default().Post(kTextFieldTextDidChange, this);
  return true;
}

bool TextField::InsertText(const std::string& text) {
  return ReplaceCharacters({base::Utf16Length(text_), 0}, text);
}

bool TextField::DeleteBackward() {
  std::u16string units = base::ToUtf16(text_);
  if (units.empty()) return false;
  std::size_t n = 1;
  // A low surrogate after a high one is half of a character, so both units go. For "登😀" the range
  // is {1, 2}; removing one unit would leave a lone surrogate, which has no valid UTF-8 form.
  if (units.size() >= 2 && units.back() >= 0xDC00 && units.back() <= 0xDFFF &&
      units[units.size() - 2] >= 0xD800 && units[units.size() - 2] <= 0xDBFF) {
    n = 2;
  }
  return ReplaceCharacters({units.size() - n, n}, "");
}

bool TextField::Return() {
  RequireMainThread("TextField::Return");
  if (delegate_ != nullptr && !delegate_->ShouldReturn(*this)) return false;
  SendActions(kControlEventEditingDidEndOnExit);
  return true;
}

bool TextField::BecomeFirstResponder() {
  if (IsFirstResponder()) return true;
  if (!Enabled()) return false;
  if (delegate_ != nullptr && !delegate_->ShouldBeginEditing(*this)) return false;
  if (!View::BecomeFirstResponder()) return false;
  // Set only once the base class has accepted, and before the callbacks, so a delegate sees
  // Editing() as true.
  editing_ = true;
  UpdateSideViews();
  if (delegate_ != nullptr) delegate_->DidBeginEditing(*this);
  SendActions(kControlEventEditingDidBegin);
  NotificationCenter::Default().Post(kTextFieldTextDidBeginEditing, this);
  Keyboard::ShowForEditing();
  return true;
}

bool TextField::ResignFirstResponder() {
  // Not being the responder counts as success and sends no end events.
  if (!IsFirstResponder()) return true;
  View::ResignFirstResponder();
  editing_ = false;
  UpdateSideViews();
  if (delegate_ != nullptr) delegate_->DidEndEditing(*this);
  SendActions(kControlEventEditingDidEnd);
  NotificationCenter::Default().Post(kTextFieldTextDidEndEditing, this);
  // When focus is moving on to another responder, the keyboard is left up.
  if (!SwitchingResponder()) Keyboard::HideAfterEditing();
  return true;
}

bool TextField::HandleTap() {
  if (!Enabled()) return true;
  BecomeFirstResponder();
  // The result does not tell whether editing began: it is true even when the field is disabled or
  // the delegate refuses.
  return true;
}

}  // namespace platform::phone
