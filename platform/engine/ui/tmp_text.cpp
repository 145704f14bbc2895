/*
 * Measures, draws and hit-tests rich text from one private Layout function, so that the three
 * agree on where lines break. Drawing goes through Text's PopulateTextQuads. FindLinkAt walks the
 * same lines in local space, and FindIntersectingLink first turns a screen position into that
 * space.
 */
#include "platform/engine/ui/tmp_text.h"

#include "platform/engine/render/camera.h"

namespace platform::engine {
namespace {

// Tests the horizontal bits: Center is 514 = 512 + 2 and gives 0.5, Right is 516 = 512 + 4 and
// gives 1. Justified, 520 = 512 + 8, has neither bit and is placed like left.
float AlignX(TextAlignmentOptions a) {
  const auto v = static_cast<int32_t>(a);
  if (v & 2) return 0.5f;
  if (v & 4) return 1.0f;
  return 0.0f;
}

// Tests the vertical bits in the same way; the top values have neither bit and fall through to 0.
float AlignY(TextAlignmentOptions a) {
  const auto v = static_cast<int32_t>(a);
  if (v & 512) return 0.5f;
  if (v & 1024) return 1.0f;
  return 0.0f;
}

}  // namespace

void TMP_Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  SetAllDirty();
}

void TMP_Text::SetFontSize(float size) {
  fontSize_ = size;
  SetAllDirty();
}

void TMP_Text::SetAlignment(TextAlignmentOptions a) {
  alignment_ = a;
  SetVerticesDirty();
}

void TMP_Text::SetEnableWordWrapping(bool wrap) {
  wordWrap_ = wrap;
  SetAllDirty();
}

void TMP_Text::SetFont(Ref<TMP_FontAsset> font) {
  if (font == font_) return;
  font_ = std::move(font);
  SetAllDirty();
}

// The layout does not depend on the material, so no new layout or vertices are asked for.
void TMP_Text::SetFontSharedMaterial(Ref<Material> material) {
  if (material == fontSharedMaterial_) return;
  fontSharedMaterial_ = std::move(material);
  SetMaterialDirty();
}

// Without wrapAtWidth the text is measured unwrapped at width 0, whatever wordWrap_ says.
// lineSpacing counts hundredths, so 20 gives a line factor of 1.2.
TextLayout TMP_Text::Layout(const std::string& text, bool wrapAtWidth) const {
  const Ref<RectTransform> rt = rectTransform();
  const float width = rt && wrapAtWidth ? rt->rect().width : 0.0f;
  return TextLayout::Build(text, fontSize_, 1.0f + lineSpacing / 100.0f, width,
                           wordWrap_ && wrapAtWidth, richText);
}

float TMP_Text::preferredWidth() const { return Layout(text_, false).width; }
float TMP_Text::preferredHeight() const { return Layout(text_, true).height; }

// Needs two layouts, since the width is the unwrapped one and the height the wrapped one. The
// component's own text is left alone.
Vector2 TMP_Text::GetPreferredValues(const std::string& text) const {
  return {Layout(text, false).width, Layout(text, true).height};
}

bool TMP_Text::isTextOverflowing() const {
  const Ref<RectTransform> rt = rectTransform();
  return rt && preferredHeight() > rt->rect().height;
}

int32_t TMP_Text::characterCount() const { return Layout(text_, true).visibleCharacters(); }

void TMP_Text::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  const Ref<RectTransform> rt = rectTransform();
  if (!rt) return;
  PopulateTextQuads(vh, Layout(text_, true), rt->rect(), AlignX(alignment_), AlignY(alignment_),
                    fontSize_, color());
}

// Edges count as inside on both sides, so a point on the border of two cells belongs to the
// earlier one. A point beside a line's characters falls through to the next line and in the end to
// -1.
int32_t TMP_Text::FindLinkAt(Vector2 p) const {
  const Ref<RectTransform> rt = rectTransform();
  if (!rt) return -1;
  // The cells as OnPopulateMesh places the characters: each line a line height high, each
  // character its advance wide.
  const TextLayout layout = Layout(text_, true);
  const Rect rect = rt->rect();
  const IFontMetrics& m = FontMetrics::Get();
  float top = rect.yMax() - (rect.height - layout.height) * AlignY(alignment_);
  for (const TextLine& line : layout.lines) {
    const float bottom = top - layout.lineHeight;
    if (p.y <= top && p.y >= bottom) {
      float x = rect.xMin() + (rect.width - line.width) * AlignX(alignment_);
      for (std::size_t i = 0; i < line.characters.size(); ++i) {
        const float a = m.Advance(line.characters[i], fontSize_);
        // links runs parallel to characters; the size check keeps the index valid where it is
        // shorter.
        if (p.x >= x && p.x <= x + a && i < line.links.size()) return line.links[i];
        x += a;
      }
    }
    top = bottom;
  }
  return -1;
}

int32_t TMP_TextUtilities::FindIntersectingLink(const TMP_Text& text, Vector3 position,
                                                const Camera* camera) {
  const Ref<Transform> t = text.transform();
  if (!t) return -1;
  Vector3 world(position.x, position.y, 0.0f);
  if (camera != nullptr) {
    const Ref<Transform> ct = camera->transform();
    // ScreenToWorldPoint needs a depth along the camera's view. For a camera at z -10 looking
    // along +z and a text at z 5 it is 15, which puts the point level with the text's origin.
    const float distance = Vector3::Dot(t->position() - ct->position(), ct->forward());
    world = camera->ScreenToWorldPoint({position.x, position.y, distance});
  }
  const Vector3 local = t->InverseTransformPoint(world);
  return text.FindLinkAt({local.x, local.y});
}

}  // namespace platform::engine
