#pragma once

// DashedLine: a straight dashed line between two world points, made of sprite pieces. The pipe
// views draw their planned route with one while the pipe is dug (white); a placement preview
// draws one red where the placement is refused.
//
//   Ref<DashedLine> line = Object::Instantiate(prefab->As<DashedLine>(), level->transform());
//   line->Set(level, 12.0f, rotation, start, end);   // lengths in simulation units
//   line->Build(false);                              // white dashes; true draws them red
//   line->Clear();                                   // before the line's object is destroyed
//
// Dashes and gaps are dashLength long; the line starts with a dash at its start and its last
// dash is cut at its end. The dashes hang under the owner's transform, not under the line's own
// object, so the owner clears them first. A rebuild reuses the dashes made before (the surplus
// is deactivated, kept for the next rebuild). Main thread only.

#include <vector>

#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/quaternion.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/core/vector3.h"

namespace frontend {

class LevelScript;

class DashedLine final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(DashedLine);

  // A line is drawn only for dashes longer than this (simulation units).
  static constexpr float kMinimumDashLength = 0.1f;
  // The dashes lie this far in front of the line's plane.
  static constexpr float kDashDepth = 2.0f;

  // ---- Settings (the prefab's) ----
  // One dash: a sprite one unit long, drawn from its pivot along x.
  platform::engine::Ref<platform::engine::Prefab> dashPrefab;
  float dashThickness = 0.6f;
  float dashLength = 5.0f;

  // Stores the line; draws nothing.
  void Set(platform::engine::Ref<LevelScript> owner, float lineLength,
           platform::engine::Quaternion rotation, platform::engine::Vector3 start,
           platform::engine::Vector3 end);
  // Lays the dashes out for the stored line, red when invalid, else white.
  void Build(bool invalid);
  // Destroys every dash.
  void Clear();

  // ---- State (read by tests and the owner) ----
  const std::vector<platform::engine::Ref<platform::engine::Transform>>& Dashes() const {
    return dashes_;
  }
  float LineLength() const { return lineLength_; }

 protected:
  void OnDestroy() override;

 private:
  float lineLength_ = 0.0f;
  platform::engine::Vector3 lineStart_;
  platform::engine::Vector3 lineEnd_;
  platform::engine::Quaternion lineRotation_ = platform::engine::Quaternion::identity();
  platform::engine::Ref<LevelScript> owner_;
  std::vector<platform::engine::Ref<platform::engine::Transform>> dashes_;
};

}  // namespace frontend
