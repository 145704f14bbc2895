#pragma once

// LavaAreaView: the level's lava wells. Each cluster of lava pieces is a triangle mesh in the
// level's lava colours (each piece a random pair, its third corner one of the two), rendered
// once through a hidden camera into a texture shown on a flat quad over the cluster's bounds
// with half a unit of margin (only where a renderer draws frames: headless nothing is drawn,
// and a view built so draws its clusters once, in its first Update with a window); the quad carries
// the flow texture, a time value advanced every frame the level plays (the lava's flow), a spark
// emitter on the cluster's triangles, and two soft edges baked as BakedShapes. Pieces given in
// either winding are drawn with the same orientation.
//
//   LavaAreaView& lava = LavaAreaView::For(level);   // the view table's LavaViews
//   lava.Build();
//
// The engine's particle systems are state: the sparks' child system holds the start values
// (speed, lifetime, colour, size) of one spark per birth. Main thread only.

#include <vector>

#include "frontend/core/pause_state.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/material_property_block.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/render/texture.h"

namespace frontend {

class BakedShape;
class LevelScript;

class LavaAreaView final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(LavaAreaView);

  static constexpr const char* kTimeProperty = "_FlowTime";
  static constexpr const char* kFlowTextureProperty = "_FlowTex";
  static constexpr const char* kBakedTextureProperty = "_MainTex";
  static constexpr const char* kQuadName = "LavaArea";
  static constexpr const char* kSparksName = "LavaSparks";
  static constexpr const char* kInnerEdgeName = "LavaEdge";
  static constexpr const char* kOuterEdgeName = "LavaGlow";
  static constexpr float kMargin = 0.5f;

  // ---- Settings (a default material each when not set) ----
  platform::engine::Ref<LevelScript> levelScript;
  platform::engine::Ref<platform::engine::Texture> flowTexture;
  platform::engine::Ref<platform::engine::Material> sparkMaterial;
  platform::engine::Ref<platform::engine::Material> bakeMaterial;
  platform::engine::Ref<platform::engine::Material> quadMaterial;

  static LavaAreaView& For(LevelScript& level);
  void Build();
  void Clear();

  const std::vector<platform::engine::Ref<platform::engine::Mesh>>& Meshes() const {
    return meshes_;
  }
  const std::vector<platform::engine::Ref<platform::engine::MeshRenderer>>& QuadRenderers() const {
    return quadRenderers_;
  }
  const std::vector<platform::engine::Ref<BakedShape>>& Layers() const { return layers_; }
  const std::vector<platform::engine::MaterialPropertyBlock>& Blocks() const { return blocks_; }
  // The bake cameras made and destroyed so far (one per bake of a build's clusters).
  int32_t CamerasMade() const { return camerasMade_; }
  // Whether the clusters' pictures are still to be drawn (built headless, no window since).
  bool WaitsForBake() const { return waitsForBake_; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  std::vector<platform::engine::MaterialPropertyBlock> blocks_;
  // The flow stands still while the level is paused.
  HeldTime paused_;
  std::vector<platform::engine::Ref<platform::engine::MeshRenderer>> quadRenderers_;
  std::vector<platform::engine::Ref<platform::engine::Mesh>> meshes_;
  // Draws each cluster's picture into a texture of its quad's own material.
  void Bake();

  std::vector<platform::engine::Ref<BakedShape>> layers_;
  int32_t camerasMade_ = 0;
  bool waitsForBake_ = false;
};

}  // namespace frontend
