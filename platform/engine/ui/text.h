#pragma once

// A UI text. Its sizes come from FontMetrics (headless: 0.5 em per code point, 1 em per line),
// it wraps at its width unless it may overflow, and it draws one quad per visible character.
// As a layout element it prefers its unwrapped width and the height of its lines at its width.
// With resizeTextForBestFit it shrinks, down to resizeTextMinSize, until its lines fit its rect.
//
//   auto label = go->AddComponent<Text>();
//   label->SetText("Level 3");
//   label->SetFontSize(24);
//   label->SetAlignment(TextAnchor::MiddleCenter);
//   float w = label->preferredWidth();               // 7 characters x 12 = 84

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/core/object.h"
#include "platform/engine/ui/font_metrics.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/layout_element.h"
#include "platform/engine/ui/text_anchor.h"

namespace platform::engine {

class Font final : public Object {
 public:
  static Ref<Font> Create(std::string name);
  std::string_view GetTypeName() const override { return "Font"; }

 private:
  explicit Font(std::string name) : Object(std::move(name)) {}
};

enum class FontStyle : int32_t { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
enum class HorizontalWrapMode : int32_t { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode : int32_t { Truncate = 0, Overflow = 1 };

class Text : public Graphic, public ILayoutElement {
 public:
  ENGINE_COMPONENT(Text);

  const std::string& text() const { return text_; }
  virtual void SetText(std::string text);
  Ref<Font> font;
  int32_t fontSize() const { return fontSize_; }
  void SetFontSize(int32_t size);
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a);
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float s);
  bool supportRichText = true;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  // With best fit the text is drawn at the largest whole size from its font size down to
  // resizeTextMinSize at which its lines fit its rect (at the minimum when none does); its
  // preferred sizes stay those of its font size.
  bool resizeTextForBestFit = false;
  int32_t resizeTextMinSize = 10;
  // The size the text is drawn at: its font size, or the best fit's.
  int32_t shownFontSize() const;

  float preferredWidth() const override;
  float preferredHeight() const override;
  float minWidth() const override { return 0.0f; }
  float minHeight() const override { return 0.0f; }
  float flexibleWidth() const override { return -1.0f; }
  float flexibleHeight() const override { return -1.0f; }
  // The lines as drawn in the current rect.
  TextLayout Layout() const;

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  std::string text_;
  int32_t fontSize_ = 14;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  float lineSpacing_ = 1.0f;
};

// Puts one quad per visible character of the layout into the rect, aligned (fractions: 0 left
// or top, 1 right or bottom). A quad is the character's cell: its advance wide and a line of
// the font high, from the top of its line; its vertices carry the character in uv1.x and 1 in
// uv1.w, which the canvas hands to the renderer as the item's glyphs.
void PopulateTextQuads(VertexHelper& vh, const TextLayout& layout, const Rect& rect, float alignX,
                       float alignY, float fontSize, Color32 color);

}  // namespace platform::engine
