#pragma once

// A text entry. While focused it takes the frame's typed text: characters its content type
// allows are appended while the text stays within characterLimit UTF-16 units (0: no limit),
// so a character that would pass the limit, or split a surrogate pair, is refused; backspace
// removes the last character; Return ends a single-line edit; Escape ends it keeping the text.
// Ending an edit fires onEndEdit with the text; every change of the text fires onValueChanged
// (but SetTextWithoutNotify).
//
//   field->SetCharacterLimit(12);
//   field->onEndEdit.AddListener([this](const std::string& text) { Rename(text); });
//   field->ActivateInputField();

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/core/engine_event.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/text.h"

namespace platform::engine {

class InputField : public Selectable, public IUpdateSelectedHandler, public IPointerClickHandler {
 public:
  ENGINE_COMPONENT(InputField);
  enum class ContentType : int32_t {
    Standard = 0,
    Autocorrected = 1,
    IntegerNumber = 2,
    DecimalNumber = 3,
    Alphanumeric = 4,
    Name = 5,
    EmailAddress = 6,
    Password = 7,
    Pin = 8,
    Custom = 9
  };
  enum class LineType : int32_t { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };

  const std::string& text() const { return text_; }
  void SetText(std::string text) { Set(std::move(text), true); }
  void SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }
  int32_t characterLimit() const { return characterLimit_; }
  // Cuts the present text to the limit (a change fires onValueChanged).
  void SetCharacterLimit(int32_t limit);
  ContentType contentType = ContentType::Standard;
  LineType lineType = LineType::SingleLine;
  bool readOnly = false;
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  // Called for each typed character; returning 0 refuses it.
  std::function<char32_t(const std::string& text, int32_t charIndex, char32_t added)>
      onValidateInput;
  EngineEvent<const std::string&> onValueChanged;
  EngineEvent<const std::string&> onEndEdit;

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  void OnUpdateSelected(BaseEventData& e) override;
  void OnPointerClick(PointerEventData& e) override;
  void OnSelect(BaseEventData& e) override;
  void OnDeselect(BaseEventData& e) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Set(std::string text, bool notify);
  bool Allows(char32_t c) const;
  void Append(char32_t c);
  void Backspace();
  void UpdateLabel();
  std::string text_;
  int32_t characterLimit_ = 0;
  bool focused_ = false;
};

}  // namespace platform::engine
