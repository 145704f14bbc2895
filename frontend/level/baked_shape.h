#pragma once

// BakedShape: a soft, rounded area drawn as one textured quad. Capture inflates the edges of a
// list of triangles into a band with round corners and returns a new object with a quad over the
// band's bounds that shows the band's picture: the band rendered in one colour through a hidden
// camera into a temporary texture, copied into a texture of its own. The picture is drawn only
// where a renderer draws frames: headless nothing is drawn (no texture), and a shape made so
// draws it once, in its first Update with a window. The component owns the quad's mesh and the
// texture and destroys them with itself. The texture has half the level's pixel density.
// Triangles that make no area (none, or all in one point) bake nothing: the quad is empty and
// there is no texture.
//
//   Ref<BakedShape> outline = BakedShape::Capture(corners, 5, "Outline", -2,
//                                                 3.0f * GridMath::GetScale(), colour);
//   outline->transform()->SetParent(cluster->transform(), true);
//
// The band is drawn on kBakeLayer, which only the bake's camera sees. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/core/color.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/texture.h"

namespace frontend {

class BakedShape final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(BakedShape);

  static constexpr int32_t kBakeLayer = 9;
  static constexpr const char* kTextureProperty = "_MainTex";

  static platform::engine::Ref<BakedShape> Capture(
      const std::vector<platform::engine::Vector3>& corners, int32_t cornerSteps,
      const std::string& name, int32_t sortingOrder, float bandRadius,
      platform::engine::Color colour);
  // The band: two triangles per edge and `cornerSteps` per corner, three vertices each,
  // indices 0, 1, 2, ... (a trailing partial triangle of corners is ignored).
  static platform::engine::Ref<platform::engine::Mesh> BuildOutlineMesh(
      const std::vector<platform::engine::Vector3>& corners, int32_t cornerSteps, float bandRadius);

  const platform::engine::Ref<platform::engine::Mesh>& QuadMesh() const { return quadMesh_; }
  const platform::engine::Ref<platform::engine::Texture2D>& Texture() const { return texture_; }
  // Whether the picture is still to be drawn (made headless, no window since).
  bool WaitsForBake() const { return static_cast<bool>(band_); }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  // Draws the band into the shape's texture and lets the band go.
  void Bake();

  platform::engine::Ref<platform::engine::Mesh> quadMesh_;
  platform::engine::Ref<platform::engine::Texture2D> texture_;
  // The band, kept until its picture is drawn.
  platform::engine::Ref<platform::engine::Mesh> band_;
  platform::engine::Color colour_;
  int32_t width_ = 0;
  int32_t height_ = 0;
};

}  // namespace frontend
