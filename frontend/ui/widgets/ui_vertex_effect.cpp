/*
 * Replaces a graphic's mesh with one triangle and works out where its corners go. The setters
 * write into the vertices list and call Refresh; when the graphic rebuilds, ModifyMesh puts that
 * list in place of the graphic's own mesh. PointAt works in world space to choose an anchor and
 * converts to the effect's local space just before storing a corner, so anchors and tail may sit
 * under different parents.
 */
#include "frontend/ui/widgets/ui_vertex_effect.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "frontend/ui/widgets/prefab_parts.h"
#include "platform/engine/ui/image.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::Color32;
using platform::engine::GameObject;
using platform::engine::Image;
using platform::engine::RectTransform;
using platform::engine::Ref;
using platform::engine::UIVertex;
using platform::engine::Vector2;
using platform::engine::Vector3;
using platform::engine::VertexHelper;

namespace {
// An object with a plain Transform makes the cast come back empty, and the throw stops it from
// being dereferenced. The world-space getters don't pass through here and work without a
// RectTransform.
const RectTransform& RectOf(const TailAnchor& anchor) {
  const Ref<RectTransform> rt = anchor.transform().As<RectTransform>();
  if (!rt) throw std::bad_cast();
  return *rt;
}
}  // namespace

Vector3 TailAnchor::GetWorldPosition() const { return transform()->position(); }

Vector3 TailAnchor::GetLeftWorldPoint() const {
  return GetWorldPosition() - Vector3(halfWidth * transform()->lossyScale().x, 0, 0);
}

Vector3 TailAnchor::GetRightWorldPoint() const {
  return GetWorldPosition() + Vector3(halfWidth * transform()->lossyScale().x, 0, 0);
}

Vector3 TailAnchor::GetAnchoredPoint() const {
  const Vector2 p = RectOf(*this).anchoredPosition();
  return {p.x, p.y, 0};
}

Vector3 TailAnchor::GetLeftAnchoredPoint() const {
  const Vector2 p = RectOf(*this).anchoredPosition();
  return {p.x - halfWidth, p.y, 0};
}

Vector3 TailAnchor::GetRightAnchoredPoint() const {
  const Vector2 p = RectOf(*this).anchoredPosition();
  return {p.x + halfWidth, p.y, 0};
}

void UiVertexEffect::Awake() {
  BaseMeshEffect::Awake();
  // ToLocal dereferences this without a check, so PointAt needs Awake to have run; SetVertex and
  // Apply don't use it.
  spaceSource = transform().As<RectTransform>();
}

void UiVertexEffect::PrepareVertices() {
  // Fills the list on first use and leaves it alone afterwards, so a colour survives later moves
  // and a position survives later colours.
  if (vertices.empty()) vertices.assign(kVertexCount, UIVertex::simpleVert());
}

void UiVertexEffect::Apply(Color colour) {
  PrepareVertices();
  const Color32 bytes = colour;
  for (UIVertex& v : vertices) v.color = bytes;
  Refresh();
}

void UiVertexEffect::SetVertex(int32_t index, float x, float y, float z) {
  // The check precedes PrepareVertices, so a bad index on a fresh effect leaves the list empty and
  // the triangle undrawn.
  if (index < 0 || index >= kVertexCount) {
    throw std::out_of_range("UiVertexEffect: no corner " + std::to_string(index));
  }
  PrepareVertices();
  vertices[static_cast<std::size_t>(index)].position = {x, y, z};
  Refresh();
}

Vector3 UiVertexEffect::ToLocal(Vector3 world) const {
  return spaceSource->InverseTransformPoint(world);
}

void UiVertexEffect::PointAt(const TailAnchors& anchors, bool allowThird, Vector3 target) {
  const Vector3 tip = ToLocal(target);
  SetVertex(0, tip.x, tip.y, 0);
  // Distance is measured along world x alone; a target far above or below the bubble chooses the
  // same anchor as one close to it.
  const float dFirst = std::fabs(target.x - anchors.first->GetWorldPosition().x);
  const float dMiddle = std::fabs(target.x - anchors.middle->GetWorldPosition().x);
  const float dThird = std::fabs(target.x - anchors.third->GetWorldPosition().x);
  // The first anchor wins over the middle one without a look at the third; ties stay in the
  // middle.
  const TailAnchor* base = anchors.middle.get();
  if (dFirst < dMiddle) {
    base = anchors.first.get();
  } else if (dThird < dMiddle && allowThird) {
    base = anchors.third.get();
  }
  const Vector3 left = ToLocal(base->GetLeftWorldPoint());
  const Vector3 right = ToLocal(base->GetRightWorldPoint());
  SetVertex(1, left.x, left.y, 0);
  SetVertex(2, right.x, right.y, 0);
}

void UiVertexEffect::ModifyMesh(VertexHelper& vh) {
  // Returning before Clear is what leaves the graphic's own mesh intact when the effect is off.
  if (!isActiveAndEnabled()) return;
  vh.Clear();
  vh.AddUIVertexTriangleStream(vertices);
}

Ref<GameObject> BuildCalloutTailPrefab() {
  Ref<GameObject> root = prefab_parts::UiObject("CalloutTail");
  // The tail is decoration: it must not catch pointer events meant for what lies beneath it.
  root->AddComponent<Image>()->raycastTarget = false;
  root->AddComponent<UiVertexEffect>();
  return root;
}

Ref<GameObject> BuildTailAnchorPrefab() {
  Ref<GameObject> root = prefab_parts::UiObject("TailAnchor");
  root->AddComponent<TailAnchor>();
  return root;
}

}  // namespace frontend
