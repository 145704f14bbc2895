#pragma once

// CurvedText: bends a rich text along a curve: each character is lifted by the curve's value at
// its place across the text (0 at the left edge, 1 at the right) times curveScale, and turned to
// follow the curve's slope there. A mesh effect on the text's object: the text lays its
// characters out, this moves their quads, so a change of the text bends the new one at once; a
// change of the curve or the scale is taken up at most every 0.025 s.
//
//   auto curve = label->gameObject()->AddComponent<CurvedText>();
//   curve->curveScale = 20.0f;      // an arch of the default wave, 40 units high at its peaks
//
// Spaces lay out no quads and are left as they are. The curve is clamped before 0 and after 1.
// angleMultiplier and speedMultiplier are kept for the scenes; the bend does not read them.
// Main thread only.

#include <cstdint>

#include "platform/engine/core/animation_curve.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/ui/base_mesh_effect.h"
#include "platform/engine/ui/tmp_text.h"

namespace frontend {

class CurvedText final : public platform::engine::BaseMeshEffect {
 public:
  ENGINE_COMPONENT(CurvedText);

  // The longest wait before a change of the curve shows.
  static constexpr float kRefreshSeconds = 0.025f;

  // Taken from the object when it wakes.
  platform::engine::Ref<platform::engine::TMP_Text> text;
  platform::engine::AnimationCurve vertexCurve{std::vector<platform::engine::Keyframe>{
      {0.0f, 0.0f}, {0.25f, 2.0f}, {0.5f, 0.0f}, {0.75f, 2.0f}, {1.0f, 0.0f}}};
  float angleMultiplier = 1.0f;
  float speedMultiplier = 1.0f;
  float curveScale = 1.0f;

  void ModifyMesh(platform::engine::VertexHelper& vh) override;
  // How often the bend was taken up (the text marked for a new mesh).
  int32_t refreshCount() const { return refreshes_; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  platform::engine::IEnumerator Warp();

  // The curve and scale the mesh is bent with.
  platform::engine::AnimationCurve appliedCurve_;
  float appliedScale_ = 0.0f;
  bool pending_ = true;
  int32_t refreshes_ = 0;
};

}  // namespace frontend
