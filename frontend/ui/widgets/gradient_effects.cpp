/*
 * Recolours the vertices of a UI mesh each time ModifyMesh is called, keeping nothing between
 * calls. The rectangle effects map every vertex position into the graphic's unit square and sample
 * the gradient there. The text effects sample it only at the four corners of a quad and hand the
 * results out by vertex index modulo 4, so they depend on a mesh made of whole quads in the order
 * of GradientMath::quadCorners. Tints multiply into the colour already present, so effects on one
 * graphic combine, except in per-vertex mode, which overwrites.
 */
#include "frontend/ui/widgets/gradient_effects.h"

#include <cstddef>

#include "frontend/util/gradient_math.h"
#include "platform/engine/core/rect.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/ui/graphic.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::Color32;
using platform::engine::Graphic;
using platform::engine::Rect;
using platform::engine::Ref;
using platform::engine::UIVertex;
using platform::engine::Vector2;
using platform::engine::VertexHelper;

namespace {

void Tint(UIVertex& v, Color c) { v.color = Color32(static_cast<Color>(v.color) * c); }

// The graphic's rectangle when it has an area to spread a gradient over.
bool GraphicRect(const platform::engine::BaseMeshEffect& effect, Rect& rect) {
  // On false the caller must not use rect: it is either untouched or has no area, which would make
  // the position matrix divide by zero.
  const Ref<Graphic> graphic = effect.graphic();
  if (!graphic || !graphic->rectTransform()) return false;
  rect = graphic->rectTransform()->rect();
  return GradientMath::HasArea(rect);
}

Vector2 PositionOf(const UIVertex& v) { return {v.position.x, v.position.y}; }

// Tints the vertices of character quads by the colour of their corner, remembering the last
// result per corner: a text's vertices mostly share one colour, so most need no arithmetic.
class CornerTints {
 public:
  explicit CornerTints(const std::array<Color, 4>& colours) : colours_(colours) {}
  void Apply(std::vector<UIVertex>& vertices) {
    for (std::size_t i = 0; i < vertices.size(); ++i) {
      // Each corner has its own memo because each has its own tint. A text of 1000 characters in
      // one colour has 4000 vertices but needs only four multiplications.
      Memo& memo = memo_[i % 4];
      const Color32 in = vertices[i].color;
      // Without the valid flag, a first vertex whose colour equals the memo's initial one would be
      // given an output that was never computed.
      if (!memo.valid || !(memo.in == in)) {
        memo = {true, in, Color32(static_cast<Color>(in) * colours_[i % 4])};
      }
      vertices[i].color = memo.out;
    }
  }

 private:
  struct Memo {
    bool valid = false;
    Color32 in;
    Color32 out;
  };
  std::array<Color, 4> colours_;
  std::array<Memo, 4> memo_{};
};

}  // namespace

void CornersGradientEffect::ModifyMesh(VertexHelper& vh) {
  Rect rect;
  if (!isActiveAndEnabled() || !GraphicRect(*this, rect)) return;
  const Matrix2x3 m = GradientMath::LocalPositionMatrix(rect, {1.0f, 0.0f});
  for (UIVertex& v : vh.vertices()) {
    Tint(v, GradientMath::Bilerp(bottomLeftColor, bottomRightColor, topLeftColor, topRightColor,
                                 m * PositionOf(v)));
  }
}

void GradientEffect::ModifyMesh(VertexHelper& vh) {
  if (!isActiveAndEnabled()) return;
  // Handled ahead of the rectangle check, since it uses no positions and so also works on a
  // graphic without area.
  if (perVertexColors) {
    const std::array<Color, 4> colours = vertexColors;
    std::vector<UIVertex>& vertices = vh.vertices();
    for (std::size_t i = 0; i < vertices.size() && i < colours.size(); ++i) {
      vertices[i].color = Color32(colours[i]);
    }
    return;
  }
  Rect rect;
  if (!GraphicRect(*this, rect)) return;
  Vector2 dir = GradientMath::RotationDir(angle);
  // The direction has to be corrected before the matrix is built from it.
  if (!ignoreRatio) dir = GradientMath::CompensateAspectRatio(rect, dir);
  const Matrix2x3 m = GradientMath::LocalPositionMatrix(rect, dir);
  // The mapped y is the place along the gradient: 0 gives color2, 1 gives color1, and 0.5 an even
  // mix.
  for (UIVertex& v : vh.vertices()) Tint(v, Color::Lerp(color2, color1, (m * PositionOf(v)).y));
}

void TextCornersGradientEffect::ModifyMesh(VertexHelper& vh) {
  if (!isActiveAndEnabled()) return;
  // The four corner colours of a character, once per rebuild.
  std::array<Color, 4> corners;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    corners[i] = GradientMath::Bilerp(bottomLeftColor, bottomRightColor, topLeftColor,
                                      topRightColor, GradientMath::quadCorners[i]);
  }
  CornerTints(corners).Apply(vh.vertices());
}

void TextGradientEffect::ModifyMesh(VertexHelper& vh) {
  if (!isActiveAndEnabled()) return;
  // Every character counts as a unit square, so neither the graphic's rectangle nor its
  // proportions matter and no area check is needed.
  const Matrix2x3 m =
      GradientMath::LocalPositionMatrix(Rect(0, 0, 1, 1), GradientMath::RotationDir(angle));
  std::array<Color, 4> corners;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    corners[i] = Color::Lerp(color2, color1, (m * GradientMath::quadCorners[i]).y);
  }
  CornerTints(corners).Apply(vh.vertices());
}

}  // namespace frontend
