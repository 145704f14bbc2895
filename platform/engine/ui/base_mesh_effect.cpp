/*
 * ModifyMesh rewrites the mesh that a graphic has just built in the VertexHelper, putting
 * recoloured and shifted copies in front of what is there. Shadow does this once over all
 * vertices, Outline four times through the same ApplyShadow. Enabling, disabling or calling
 * Refresh only marks the graphic dirty, if there is one.
 */
#include "platform/engine/ui/base_mesh_effect.h"

#include "platform/engine/ui/graphic.h"

namespace platform::engine {

Ref<Graphic> BaseMeshEffect::graphic() const { return GetComponent<Graphic>(); }

void BaseMeshEffect::Refresh() {
  if (const Ref<Graphic> g = graphic()) g->SetVerticesDirty();
}

void Shadow::ApplyShadow(VertexHelper& vh, int32_t start, int32_t end, float x, float y) {
  std::vector<UIVertex>& verts = vh.vertices();
  std::vector<int32_t>& indices = vh.indices();
  const int32_t count = end - start;
  std::vector<UIVertex> copies(verts.begin() + start, verts.begin() + end);
  for (UIVertex& v : copies) {
    v.position.x += x;
    v.position.y += y;
    Color32 c = effectColor;
    // The product is an int before the division, so nothing overflows: 128 on a vertex of alpha
    // 128 gives 64.
    if (useGraphicAlpha) c.a = static_cast<uint8_t>(c.a * v.color.a / 255);
    v.color = c;
  }
  // The copies go first: they are drawn before (under) what they copy.
  std::vector<int32_t> copiedIndices;
  // Must run before the shift below, while indices still match start and end. In Outline's second
  // pass with n = 4, index 5 is copied as 1 and itself becomes 9.
  for (int32_t i : indices) {
    if (i >= start && i < end) copiedIndices.push_back(i - start);
  }
  for (int32_t& i : indices) i += count;
  verts.insert(verts.begin(), copies.begin(), copies.end());
  indices.insert(indices.begin(), copiedIndices.begin(), copiedIndices.end());
}

void Shadow::ModifyMesh(VertexHelper& vh) {
  if (!isActiveAndEnabled()) return;
  ApplyShadow(vh, 0, vh.currentVertCount(), effectDistance.x, effectDistance.y);
}

void Outline::ModifyMesh(VertexHelper& vh) {
  if (!isActiveAndEnabled()) return;
  const int32_t n = vh.currentVertCount();
  const float x = effectDistance.x;
  const float y = effectDistance.y;
  // Each copy is made from the original vertices, which move to the end as copies go in front.
  const float offsets[4][2] = {{x, y}, {x, -y}, {-x, y}, {-x, -y}};
  for (int i = 0; i < 4; ++i) {
    const int32_t start = vh.currentVertCount() - n;
    ApplyShadow(vh, start, start + n, offsets[i][0], offsets[i][1]);
  }
}

}  // namespace platform::engine
