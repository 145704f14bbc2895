/*
 * Turns selection, clicks, key state and the frame's typed UTF-8 into edits of one string. While
 * the field is focused, OnUpdateSelected decodes the typed text and passes characters to Append or
 * Backspace; both build a whole new string and hand it to Set, which stores it, redraws the label
 * and then fires onValueChanged. ActivateInputField grants the focus this path needs, and
 * DeactivateInputField takes it away and fires onEndEdit.
 */
#include "platform/engine/ui/input_field.h"

#include "base/utf16.h"
#include "platform/engine/core/input.h"
#include "platform/engine/ui/event_system.h"

namespace platform::engine {
namespace {

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool IsAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

}  // namespace

void InputField::OnEnable() {
  Selectable::OnEnable();
  UpdateLabel();
}

void InputField::OnDisable() {
  // Cleared directly, so disabling the field drops the edit without onEndEdit, and a later
  // DeactivateInputField returns at once.
  focused_ = false;
  Selectable::OnDisable();
}

void InputField::Set(std::string text, bool notify) {
  if (characterLimit_ > 0)
    text = base::Utf16Truncate(text, static_cast<std::size_t>(characterLimit_));
  // Compared after the cut: with limit 3 and "abc" stored, setting "abcd" changes nothing and
  // fires nothing.
  if (text == text_) return;
  text_ = std::move(text);
  UpdateLabel();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetCharacterLimit(int32_t limit) {
  characterLimit_ = limit < 0 ? 0 : limit;
  Set(text_, true);
}

void InputField::UpdateLabel() {
  if (textComponent) {
    if (contentType == ContentType::Password || contentType == ContentType::Pin) {
      textComponent->SetText(std::string(base::Utf16Length(text_), '*'));
    } else {
      textComponent->SetText(text_);
    }
  }
  if (placeholder) placeholder->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  if (readOnly || !isActiveAndEnabled() || !IsInteractable()) return;
  focused_ = true;
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event, so a listener that calls back in here, or the deselect that follows
  // a Return, does not fire onEndEdit again.
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::OnSelect(BaseEventData& e) {
  Selectable::OnSelect(e);
  ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& e) {
  DeactivateInputField();
  Selectable::OnDeselect(e);
}

void InputField::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  ActivateInputField();
}

bool InputField::Allows(char32_t c) const {
  if (c < 0x20 && c != U'\n') return false;
  const std::size_t n = base::Utf16Length(text_);
  switch (contentType) {
    case ContentType::IntegerNumber:
      return IsDigit(c) || (c == U'-' && n == 0);
    case ContentType::DecimalNumber:
      return IsDigit(c) || (c == U'-' && n == 0) ||
             (c == U'.' && text_.find('.') == std::string::npos);
    case ContentType::Pin:
      return IsDigit(c);
    case ContentType::Alphanumeric:
      return IsDigit(c) || IsAsciiLetter(c);
    default:
      return true;
  }
}

void InputField::Append(char32_t c) {
  if (onValidateInput) {
    // The validator runs first, so a character it substitutes must still pass Allows and the
    // limit. The index is the text's end, where typing appends.
    c = onValidateInput(text_, static_cast<int32_t>(base::Utf16Length(text_)), c);
    if (c == 0) return;
  }
  if (!Allows(c)) return;
  if (characterLimit_ > 0 && base::Utf16Length(text_) + base::Utf16UnitsOf(c) >
                                 static_cast<std::size_t>(characterLimit_)) {
    return;  // never a half of a pair, never past the limit
  }
  std::string next = text_;
  base::AppendUtf8(next, c);
  Set(std::move(next), true);
}

void InputField::Backspace() {
  if (text_.empty()) return;
  // Steps back from the last byte over UTF-8 continuation bytes (10xxxxxx) to the lead byte: "aé"
  // is 61 C3 A9, so cut goes from 2 to 1 and "a" is left.
  std::size_t cut = text_.size() - 1;
  while (cut > 0 && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80) --cut;
  Set(text_.substr(0, cut), true);
}

void InputField::OnUpdateSelected(BaseEventData&) {
  if (!focused_) return;
  if (Input::GetKeyDown(KeyCode::Escape)) {
    DeactivateInputField();
    return;
  }
  const bool enter = Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter);
  if (enter && lineType != LineType::MultiLineNewline) {
    DeactivateInputField();
    return;
  }
  if (Input::GetKeyDown(KeyCode::Backspace)) Backspace();
  const std::string& typed = Input::inputString();
  // The focus test drops the rest of the typed text once a Return in it has ended the edit.
  // DecodeUtf8 moves pos on, as the loop has no step of its own.
  for (std::size_t pos = 0; pos < typed.size() && focused_;) {
    const char32_t c = base::DecodeUtf8(typed, pos);
    if (c == U'\b') {
      Backspace();
    } else if (c == U'\n' || c == U'\r') {
      if (lineType == LineType::MultiLineNewline) {
        Append(U'\n');
      } else {
        DeactivateInputField();
      }
    } else {
      Append(c);
    }
  }
}

}  // namespace platform::engine
