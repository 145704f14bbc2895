#pragma once

// The tail of a callout: UiVertexEffect turns the graphic on its object into one coloured
// triangle whose corners are set from code (vertex 0 the tip, 1 the left and 2 the right base
// corner, in the object's local space). TailAnchor marks a possible base of the tail on the
// bubble's edge: a point with a half-width.
//
//   tail->Apply(panelColour);
//   tail->PointAt({left, middle, right}, true, target->position());   // tip at the target, base
//                                                                     // on the nearest anchor
//   tail->SetVertex(0, 10, -40, 0);                                   // or corner by corner
//
// Until the first Apply or SetVertex the triangle is empty; after it, the corners not set are
// white and at the origin.

#include <cstdint>
#include <vector>

#include "platform/engine/core/color.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/ui/base_mesh_effect.h"
#include "platform/engine/ui/vertex_helper.h"

namespace frontend {

class TailAnchor final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(TailAnchor);

  // Half the width of the tail's base here, in the anchor's own units.
  float halfWidth = 20.0f;

  platform::engine::Vector3 GetWorldPosition() const;
  // The world position minus / plus halfWidth times the x of the world scale, along world x.
  platform::engine::Vector3 GetLeftWorldPoint() const;
  platform::engine::Vector3 GetRightWorldPoint() const;
  platform::engine::Vector3 LeftWorldPoint() const { return GetLeftWorldPoint(); }
  platform::engine::Vector3 RightWorldPoint() const { return GetRightWorldPoint(); }
  // The anchored position (z = 0), minus / plus halfWidth in x. std::bad_cast when the anchor has
  // no RectTransform.
  platform::engine::Vector3 GetAnchoredPoint() const;
  platform::engine::Vector3 GetLeftAnchoredPoint() const;
  platform::engine::Vector3 GetRightAnchoredPoint() const;
};

// The three anchors a callout offers its tail, left to right along its edge.
struct TailAnchors {
  platform::engine::Ref<TailAnchor> first;
  platform::engine::Ref<TailAnchor> middle;
  platform::engine::Ref<TailAnchor> third;
};

class UiVertexEffect final : public platform::engine::BaseMeshEffect {
 public:
  ENGINE_COMPONENT(UiVertexEffect);

  static constexpr int32_t kVertexCount = 3;

  UiVertexEffect() { vertices.reserve(kVertexCount); }

  // The local space of the corners: this object's RectTransform (from Awake on).
  platform::engine::Ref<platform::engine::RectTransform> spaceSource;
  // Empty until the first Apply or SetVertex, then exactly three.
  std::vector<platform::engine::UIVertex> vertices;

  // Every corner in this colour (channels clamped to 0..1); the graphic redraws.
  void Apply(platform::engine::Color colour);
  // One corner's position; std::out_of_range for an index outside 0..2.
  void SetVertex(int32_t index, float x, float y, float z);
  // The tip at the world target; the base on the first anchor when it is nearer in x than the
  // middle one, else on the third when allowed and nearer than the middle one, else on the
  // middle one. Each anchor must exist.
  void PointAt(const TailAnchors& anchors, bool allowThird, platform::engine::Vector3 target);

  // Active: the graphic draws exactly the triangle. Inactive: its own mesh, unchanged.
  void ModifyMesh(platform::engine::VertexHelper& vh) override;

 protected:
  void Awake() override;

 private:
  void PrepareVertices();
  platform::engine::Vector3 ToLocal(platform::engine::Vector3 world) const;
};

// The prefabs (registered by RegisterWidgetPrefabs): a tail (an image with the effect), and an
// anchor.
platform::engine::Ref<platform::engine::GameObject> BuildCalloutTailPrefab();
platform::engine::Ref<platform::engine::GameObject> BuildTailAnchorPrefab();

}  // namespace frontend
