#pragma once

// TerrainMarginMesh: the terrain continued past the playable area. One mesh of square cells
// covers the level's grid and extends it by LeftColumns and RightColumns on either side and
// ExtraRows below; each cell is four triangles (top, left, right, bottom) of three unshared
// vertices. Cells of the grid itself repeat the colours the TerrainMeshView drew for them, so the
// two meshes agree where they overlap; margin cells draw each triangle's colour from the view's
// three colours (engine random generator, fresh at every build).
//
//   Ref<TerrainMarginMesh> margin = object->AddComponent<TerrainMarginMesh>();  // beside a
//   MeshRenderer margin->view = terrainView;   // builds at start when the view has built, and at
//   each Rebuilt
//   const Ref<Mesh>& mesh = margin->Filter()->sharedMesh();   // made now if a build waits
//
// A build is asked for at once and made when first needed: before a camera renders (only a
// renderer that draws frames renders them) or when Filter() is read. A headless level (a
// resume, a replay) never makes the mesh, megabytes of vertices nothing would draw. What the
// build decides is settled when it is asked for: the filter, its mesh object and the material's
// width are set, and the margin's colour draws are taken from the engine's generator then, in
// the same number and order, so that the colours drawn after them (other views') are the same
// whenever, or whether, the mesh is made.
//
// Every frame the material gets the level's depth limit in world units, snapped down to a whole
// screen pixel of the main camera (so the shader's depth line never falls between pixels), under
// kDepthProperty; each build sets the level's half-width in world units under kWidthProperty.
// Our renderer runs no shaders, so the depth line is drawn by a line renderer (depthLine, when
// set): across the level's width at that snapped depth, kDepthLineWidthPixels pixels wide.
// The four triangles of a cell do not share one winding (1 and 2 turn one way, 3 and 4 the
// other): its material must not cull faces. Main thread only.

#include <cstdint>
#include <vector>

#include "base/event.h"
#include "platform/engine/core/color.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/random.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/render/line_renderer.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/mesh_filter.h"

namespace frontend {

class TerrainMeshView;

class TerrainMarginMesh final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(TerrainMarginMesh);

  // ---- Values chosen once: the material's two properties ----
  static constexpr const char* kDepthProperty = "_DepthLimit";
  static constexpr const char* kWidthProperty = "_LevelHalfWidth";
  // The drawn depth line's width in screen pixels.
  static constexpr float kDepthLineWidthPixels = 2.0f;

  // ---- Settings ----
  platform::engine::Ref<TerrainMeshView> view;
  int32_t ExtraRows = 10;
  int32_t LeftColumns = 10;
  int32_t RightColumns = 10;
  // Draws the depth line (world space), or none.
  platform::engine::Ref<platform::engine::LineRenderer> depthLine;

  // Asks for the mesh again from the view's level and colours; nothing without a level.
  void Build();
  // The material's depth value for the main camera now, and the depth line there; nothing
  // without a level or camera.
  void UpdateDepthProperty();

  // The filter, its mesh made first when a build waits; none before the first build.
  const platform::engine::Ref<platform::engine::MeshFilter>& Filter();
  const platform::engine::Ref<platform::engine::Material>& OwnMaterial() const { return material_; }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Makes the mesh a build asked for.
  void MakeMesh();

  // The engine's generator as the build waiting found it; the mesh draws from this copy.
  platform::engine::XorShift128 draws_;
  bool buildWaits_ = false;
  base::Subscription beforeRender_;
  std::vector<platform::engine::Vector3> vertices_;
  std::vector<platform::engine::Color> colours_;
  std::vector<int32_t> triangles_;
  platform::engine::Ref<platform::engine::MeshFilter> meshFilter_;
  int32_t depthPropertyId_ = 0;
  int32_t widthPropertyId_ = 0;
  platform::engine::Ref<platform::engine::Material> material_;
  base::Subscription rebuilt_;
};

}  // namespace frontend
