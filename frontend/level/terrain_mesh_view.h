#pragma once

// TerrainMeshView: the underground of a level as one mesh over the level's terrain grid. Each
// cell is four triangles meeting at its centre (top, left, right, bottom, in that order), twelve
// vertices with none shared, so that each triangle carries its own flat earth colour, one of the
// three colours drawn with the engine's random generator (presentation only, never the level's).
//
//   Ref<TerrainMeshView> terrain = levelObject->AddComponent<TerrainMeshView>();
//   terrain->levelScript = level;
//   terrain->BuildMesh();   // the level script, while it sets up the level
//
// The mesh is made on the first build and again only when the grid changes (its columns and rows,
// or where its corners fall in the world); a build on the same grid returns the same mesh with
// the colours first drawn. Each new mesh keeps
// its colours as a per-cell list (four per cell, cells row by row from the top, triangles in the
// order above) and raises Rebuilt, so the terrain margin mesh can continue the same cells. The
// mesh goes with the component. Where another mesh draws the grid (the level scene's margin),
// `buildsMesh` is off: a build then draws the same colours in the same order and makes no mesh.
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/event.h"
#include "platform/engine/core/bounds.h"
#include "platform/engine/core/color.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/mesh_filter.h"

namespace simulation {
class TerrainGrid;
}

namespace frontend {

class LevelScript;

class TerrainMeshView final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(TerrainMeshView);

  // Vertices per cell: four triangles of three.
  static constexpr int32_t kVerticesPerCell = 12;
  // Colours per cell in CellColours: one per triangle.
  static constexpr int32_t kColoursPerCell = 4;

  // ---- Settings ----
  platform::engine::Ref<LevelScript> levelScript;
  platform::engine::Color colour1{80.0f / 255.0f, 51.0f / 255.0f, 37.0f / 255.0f, 1.0f};
  platform::engine::Color colour2{115.0f / 255.0f, 73.0f / 255.0f, 53.0f / 255.0f, 1.0f};
  platform::engine::Color colour3{77.0f / 255.0f, 37.0f / 255.0f, 38.0f / 255.0f, 1.0f};
  // Off where nothing draws this mesh: a build draws the colours only.
  bool buildsMesh = true;
  // Taken from the game object when the mesh is first built.
  platform::engine::Ref<platform::engine::MeshFilter> meshFilter;

  // Raised after a new mesh and its colours were made.
  base::Event<> Rebuilt;

  // The running level's terrain grid, or null without a level.
  const simulation::TerrainGrid* TerrainGrid() const;
  // The mesh of the terrain, built when there is none of this grid; null without a level or
  // without `buildsMesh` (the colours are drawn all the same).
  platform::engine::Ref<platform::engine::Mesh> BuildMesh();
  // The colours of the last build (empty before one).
  const std::vector<platform::engine::Color>& CellColours() const { return cellColours_; }

  // The box of a mesh whose every vertex is one of the column values and one of the row values
  // (z = 0); empty when either list is, as for a mesh with no cells.
  static platform::engine::Bounds BoundsOfColumnsAndRows(const std::vector<float>& columns,
                                                         const std::vector<float>& rows);

 protected:
  void OnDestroy() override;

 private:
  struct BuiltGrid {
    int32_t width = 0;
    int32_t height = 0;
    platform::engine::Vector3 topLeft;
    platform::engine::Vector3 bottomRight;
    bool withMesh = false;
    bool operator==(const BuiltGrid&) const = default;
  };

  // Draws each cell's four colours, columns outer and rows inner (the mesh's order), into
  // cellColours_; `perCell(c, r, colours)` runs after each cell's draws.
  template <typename PerCell>
  void DrawColours(std::size_t w, std::size_t h, PerCell&& perCell);

  std::vector<platform::engine::Color> cellColours_;
  BuiltGrid built_;
};

}  // namespace frontend
