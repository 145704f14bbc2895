#pragma once

// A label: a text, plain or attributed, in a font and colour. Not interactive unless told so
// (a tap on it goes to what is under it in the chain).
//
//   auto title = std::make_shared<Label>();
//   title->SetText("账号登录");
//   title->SetFont(Font::BoldSystem(18));
//   title->SizeToFit();                     // measured by the current text measurer

#include <optional>
#include <string>

#include "platform/phone/attributed_string.h"
#include "platform/phone/font.h"
#include "platform/phone/text_measurer.h"
#include "platform/phone/view.h"

namespace platform::phone {

class Label : public View {
 public:
  Label();
  explicit Label(Rect frame);
  const char* ClassName() const override { return "Label"; }
  std::string VisibleText() const override { return Text(); }

  // The plain text (an attributed text's string).
  std::string Text() const;
  void SetText(std::string text);
  const std::optional<AttributedString>& AttributedText() const { return attributed_; }
  void SetAttributedText(AttributedString text);

  const Font& GetFont() const { return font_; }
  void SetFont(Font font) { font_ = std::move(font); }
  Color TextColor() const { return textColor_; }
  void SetTextColor(Color color) { textColor_ = color; }
  TextAlignment Alignment() const { return alignment_; }
  void SetTextAlignment(TextAlignment alignment) { alignment_ = alignment; }
  // 0: as many lines as needed.
  int32_t NumberOfLines() const { return lines_; }
  void SetNumberOfLines(int32_t lines) { lines_ = lines; }
  LineBreak LineBreakMode() const { return lineBreak_; }
  void SetLineBreakMode(LineBreak mode) { lineBreak_ = mode; }
  bool AdjustsFontSizeToFitWidth() const { return adjustsFont_; }
  void SetAdjustsFontSizeToFitWidth(bool on) { adjustsFont_ = on; }
  // Points between two lines (a paragraph's line spacing over the whole text); 0 by default.
  double LineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(double points) { lineSpacing_ = points; }

  // The measured text: lines broken at `available.width` when more than one line is allowed,
  // at most NumberOfLines lines high, with the line spacing between the lines.
  Size SizeThatFits(Size available) const override;

 private:
  std::string text_;
  std::optional<AttributedString> attributed_;
  Font font_ = Font::System(17);
  Color textColor_ = Color::Black();
  TextAlignment alignment_ = TextAlignment::Natural;
  int32_t lines_ = 1;
  LineBreak lineBreak_ = LineBreak::TruncateTail;
  bool adjustsFont_ = false;
  double lineSpacing_ = 0;
};

}  // namespace platform::phone
