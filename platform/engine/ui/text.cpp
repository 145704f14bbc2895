/*
 * Turns a string into placed lines and those lines into quads. The setters store a value and mark
 * the graphic dirty, and the geometry is made later in OnPopulateMesh. No layout is cached: the
 * preferred sizes, the best-fit search and the drawing each build one from the current fields.
 * PopulateTextQuads knows nothing of Text, so TMP_Text draws through it as well.
 */
#include "platform/engine/ui/text.h"

#include <memory>

#include "platform/engine/core/engine.h"

namespace platform::engine {

// The constructor is private, so make_unique could not reach it. The engine takes ownership of the
// font, and the caller gets a Ref to it.
Ref<Font> Font::Create(std::string name) {
  std::unique_ptr<Font> f(new Font(std::move(name)));
  return Ref<Font>(static_cast<Font*>(Engine::current().AdoptAsset(std::move(f))));
}

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  SetAllDirty();
}

void Text::SetFontSize(int32_t size) {
  if (size == fontSize_) return;
  fontSize_ = size;
  SetAllDirty();
}

// Alignment only moves the finished lines within the rect and changes no preferred size, so the
// vertices alone are marked dirty.
void Text::SetAlignment(TextAnchor a) {
  alignment_ = a;
  SetVerticesDirty();
}

void Text::SetLineSpacing(float s) {
  lineSpacing_ = s;
  SetAllDirty();
}

float Text::preferredWidth() const {
  return TextLayout::Build(text_, static_cast<float>(fontSize_), lineSpacing_, 0.0f, false,
                           supportRichText)
      .width;
}

float Text::preferredHeight() const {
  const Ref<RectTransform> rt = rectTransform();
  // Without a rect transform the text is measured at width 0.
  const float width = rt ? rt->rect().width : 0.0f;
  return TextLayout::Build(text_, static_cast<float>(fontSize_), lineSpacing_, width,
                           horizontalOverflow == HorizontalWrapMode::Wrap, supportRichText)
      .height;
}

// Tries each whole size from the font size down, laying the text out anew because a smaller size
// can also break lines elsewhere. With size 14 and minimum 10 it tests 14, 13, 12 and 11, then
// returns 10 untested.
int32_t Text::shownFontSize() const {
  const Ref<RectTransform> rt = rectTransform();
  if (!resizeTextForBestFit || !rt || fontSize_ <= resizeTextMinSize) return fontSize_;
  const Rect rect = rt->rect();
  const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  for (int32_t size = fontSize_; size > resizeTextMinSize; --size) {
    const TextLayout layout = TextLayout::Build(text_, static_cast<float>(size), lineSpacing_,
                                                rect.width, wrap, supportRichText);
    if (layout.height <= rect.height && layout.width <= rect.width) return size;
  }
  return resizeTextMinSize;
}

TextLayout Text::Layout() const {
  const Ref<RectTransform> rt = rectTransform();
  const float width = rt ? rt->rect().width : 0.0f;
  return TextLayout::Build(text_, static_cast<float>(shownFontSize()), lineSpacing_, width,
                           horizontalOverflow == HorizontalWrapMode::Wrap, supportRichText);
}

void PopulateTextQuads(VertexHelper& vh, const TextLayout& layout, const Rect& rect, float alignX,
                       float alignY, float fontSize, Color32 color) {
  const IFontMetrics& m = FontMetrics::Get();
  float y = rect.yMax() - (rect.height - layout.height) * alignY;
  // The cell is a line of the font high whatever the spacing, so that glyphs keep their shape.
  const float cellHeight = m.LineHeight(fontSize);
  for (const TextLine& line : layout.lines) {
    float x = rect.xMin() + (rect.width - line.width) * alignX;
    const float bottom = y - cellHeight;
    for (char32_t c : line.characters) {
      const float a = m.Advance(c, fontSize);
      // Blank characters get no quad but still advance x, so what follows them keeps its place.
      if (c != U' ' && c != U'\t' && c != U'\r' && c != 0x3000) {
        UIVertex quad[4];
        quad[0].position = {x, bottom, 0};
        quad[1].position = {x, y, 0};
        quad[2].position = {x + a, y, 0};
        quad[3].position = {x + a, bottom, 0};
        quad[0].uv0 = {0, 0};
        quad[1].uv0 = {0, 1};
        quad[2].uv0 = {1, 1};
        quad[3].uv0 = {1, 0};
        for (UIVertex& v : quad) {
          v.color = color;
          v.uv1 = {static_cast<float>(c), 0, 0, 1};  // exact: code points stay below 2^24
        }
        vh.AddUIVertexQuad(quad);
      }
      x += a;
    }
    y -= layout.lineHeight;
  }
}

void Text::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  const Ref<RectTransform> rt = rectTransform();
  if (!rt) return;
  // Layout and the glyph size must both come from shownFontSize. Otherwise the advances would not
  // add up to the line widths used for alignment.
  PopulateTextQuads(vh, Layout(), rt->rect(), HorizontalFraction(alignment_),
                    VerticalFraction(alignment_), static_cast<float>(shownFontSize()), color());
}

}  // namespace platform::engine
