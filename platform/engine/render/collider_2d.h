#pragma once

// 2D colliders for pointer picking: boxes and circles in the transform's plane. They feed the
// event system's Physics2DRaycaster and the OnMouse* messages of the main camera's pointer
// (sent at frame step 7, not blocked by the UI).
//
//   auto box = go->AddComponent<BoxCollider2D>();
//   box->size = {1, 2.6f};
//   Ref<Collider2D> hit = Physics2D::OverlapPoint(world);

#include <cstdint>
#include <vector>

#include "platform/engine/core/bounds.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/vector2.h"

namespace platform::engine {

class Collider2D : public MonoBehaviour {
 public:
  ENGINE_COMPONENT(Collider2D);
  Vector2 offset;
  bool isTrigger = false;
  // Whether the world point lies inside (edges included).
  virtual bool OverlapPoint(Vector2 worldPoint) const = 0;
  virtual Bounds bounds() const = 0;

 protected:
  Collider2D() = default;
  void OnEnable() override;
  void OnDisable() override;
  // The point in the collider's local frame, offset removed.
  Vector2 ToLocal(Vector2 worldPoint) const;
};

class BoxCollider2D final : public Collider2D {
 public:
  ENGINE_COMPONENT(BoxCollider2D);
  Vector2 size{1.0f, 1.0f};
  bool OverlapPoint(Vector2 worldPoint) const override;
  Bounds bounds() const override;
};

class CircleCollider2D final : public Collider2D {
 public:
  ENGINE_COMPONENT(CircleCollider2D);
  float radius = 0.5f;
  bool OverlapPoint(Vector2 worldPoint) const override;
  Bounds bounds() const override;
};

class Physics2D {
 public:
  static constexpr int32_t kAllLayers = -1;
  // The top-most enabled collider at the point (nearest to the camera side, z smallest; then the
  // newest), or nothing.
  static Ref<Collider2D> OverlapPoint(Vector2 point, int32_t layerMask = kAllLayers);
  // Every one, top-most first.
  static std::vector<Ref<Collider2D>> OverlapPointAll(Vector2 point,
                                                      int32_t layerMask = kAllLayers);
};

}  // namespace platform::engine
