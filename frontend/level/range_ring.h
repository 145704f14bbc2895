#pragma once

// RangeRing: a filled disc with a rim band at a radius in simulation units, the area a reveal
// timer or an area marker uncovers. The disc is a fan from the centre to the inner rim, the rim
// a band of two triangles a segment; the segment count keeps each chord within the allowed
// error of the circle.
//
//   Ref<RangeRing> ring = object->GetComponent<RangeRing>();
//   ring->SetRadius(12.0f);                  // while the player chooses
//   ring->Setup(level, /*fadeOut=*/true, r); // a placed timer: fades out, then goes (the fade
//                                            // holds while the level is paused)
//
// A radius of 0 or less (or a scale of 0) draws nothing; the segment count is kept between 3
// and kMaxSegments. Main thread only.

#include <cstdint>
#include <vector>

#include "platform/engine/core/color.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/mesh_renderer.h"

namespace frontend {

class LevelScript;

class RangeRing final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(RangeRing);

  static constexpr int32_t kMaxSegments = 4096;
  // The ring material's tint while it fades.
  static constexpr const char* kColorProperty = "_Color";

  // ---- Settings ----
  float radius = 0.0f;
  float rimWidth = 1.0f;
  // World units.
  float chordError = 0.02f;
  platform::engine::Color centreColour{0.0f, 0.9339623f, 0.1170428f, 0.2509804f};
  platform::engine::Color innerRimColour{0.0f, 0.9339623f, 0.1170428f, 0.2509804f};
  platform::engine::Color bandColour{0.0f, 0.5943396f, 0.0749168f, 1.0f};
  // Seconds a placed timer's ring takes to fade.
  float fadeSeconds = 1.0f;

  // Segments for an inner radius r and a chord error e, both in world units (0 for r <= 0).
  static int32_t SegmentCount(float r, float e);

  void Setup(platform::engine::Ref<LevelScript> level, bool fadeOut, float radius);
  void SetRadius(float radius);
  const platform::engine::Ref<platform::engine::Mesh>& RingMesh() const { return mesh_; }
  int32_t Builds() const { return builds_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Ensure();
  void BuildMesh();
  platform::engine::IEnumerator Fade(float duration);

  platform::engine::Ref<platform::engine::MeshRenderer> renderer_;
  platform::engine::Ref<platform::engine::Mesh> mesh_;
  int32_t builds_ = 0;
};

}  // namespace frontend
