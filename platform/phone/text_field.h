#pragma once

// A one-line text field: text, placeholder, secure entry, keyboard type, content type (the
// one-time code), left and right views, an input accessory view (shown over the keyboard,
// not part of the view tree) and a delegate.
//
//   field->SetDelegate(this);        // not owned: clear it before the delegate goes
//   field->SetSecureTextEntry(true);
//   field->BecomeFirstResponder();   // should-begin → responder → did-begin → keyboard
//   field->InsertText("a");          // should-change → apply → changed → notification
//
// Typing goes through `ReplaceCharacters` with UTF-16 ranges, as the phone's delegate sees
// them; a range that does not fit the text is refused. Setting the text in code asks nobody
// and sends nothing. A secure field shows (and DumpTree prints) one dot per character.

#include <memory>
#include <string>

#include "platform/phone/control.h"
#include "platform/phone/font.h"
#include "platform/phone/label.h"
#include "platform/phone/utf16_range.h"

namespace platform::phone {

class TextField;

inline constexpr const char* kTextFieldTextDidChange = "TextFieldTextDidChangeNotification";
inline constexpr const char* kTextFieldTextDidBeginEditing =
    "TextFieldTextDidBeginEditingNotification";
inline constexpr const char* kTextFieldTextDidEndEditing = "TextFieldTextDidEndEditingNotification";

class TextFieldDelegate {
 public:
  virtual ~TextFieldDelegate() = default;
  virtual bool ShouldBeginEditing(TextField&) { return true; }
  virtual void DidBeginEditing(TextField&) {}
  virtual bool ShouldChangeCharacters(TextField&, Utf16Range, const std::string&) { return true; }
  virtual bool ShouldReturn(TextField&) { return true; }
  virtual void DidEndEditing(TextField&) {}
};

enum class KeyboardType {
  Default,
  AsciiCapable,
  NumbersAndPunctuation,
  NumberPad,
  PhonePad,
  EmailAddress
};
enum class ViewMode { Never, WhileEditing, UnlessEditing, Always };

class TextField : public Control {
 public:
  static constexpr const char* kOneTimeCode = "oneTimeCode";

  TextField();
  explicit TextField(Rect frame);
  ~TextField() override;
  const char* ClassName() const override { return "TextField"; }
  std::string VisibleText() const override;

  const std::string& Text() const { return text_; }
  void SetText(std::string text);
  const std::string& Placeholder() const { return placeholder_; }
  void SetPlaceholder(std::string text) { placeholder_ = std::move(text); }
  const Font& GetFont() const { return font_; }
  void SetFont(Font font) { font_ = std::move(font); }
  Color TextColor() const { return textColor_; }
  void SetTextColor(Color color) { textColor_ = color; }
  TextAlignment Alignment() const { return alignment_; }
  void SetTextAlignment(TextAlignment alignment) { alignment_ = alignment; }

  bool SecureTextEntry() const { return secure_; }
  void SetSecureTextEntry(bool secure) { secure_ = secure; }
  KeyboardType GetKeyboardType() const { return keyboardType_; }
  void SetKeyboardType(KeyboardType type) { keyboardType_ = type; }
  const std::string& TextContentType() const { return contentType_; }
  void SetTextContentType(std::string type) { contentType_ = std::move(type); }

  const std::shared_ptr<View>& InputAccessoryView() const { return accessory_; }
  void SetInputAccessoryView(std::shared_ptr<View> view) { accessory_ = std::move(view); }
  void SetLeftView(std::shared_ptr<View> view, ViewMode mode = ViewMode::Always);
  void SetRightView(std::shared_ptr<View> view, ViewMode mode = ViewMode::Always);
  View* LeftView() const { return left_.get(); }
  View* RightView() const { return right_.get(); }

  TextFieldDelegate* Delegate() const { return delegate_; }
  void SetDelegate(TextFieldDelegate* delegate) { delegate_ = delegate; }
  bool Editing() const { return editing_; }

  // Editing as the keyboard does it.
  bool ReplaceCharacters(Utf16Range range, const std::string& replacement);
  bool InsertText(const std::string& text);
  bool DeleteBackward();
  // The return key: asks the delegate, then sends "did end on exit".
  bool Return();

  bool CanBecomeFirstResponder() const override { return Enabled(); }
  bool BecomeFirstResponder() override;
  bool ResignFirstResponder() override;
  bool HandleTap() override;
  void LayoutSubviews() override;

 private:
  void UpdateSideViews();

  std::string text_;
  std::string placeholder_;
  Font font_ = Font::System(17);
  Color textColor_ = Color::Black();
  TextAlignment alignment_ = TextAlignment::Natural;
  bool secure_ = false;
  KeyboardType keyboardType_ = KeyboardType::Default;
  std::string contentType_;
  std::shared_ptr<View> accessory_;
  std::shared_ptr<View> left_;
  std::shared_ptr<View> right_;
  ViewMode leftMode_ = ViewMode::Never;
  ViewMode rightMode_ = ViewMode::Never;
  TextFieldDelegate* delegate_ = nullptr;
  bool editing_ = false;
};

}  // namespace platform::phone
