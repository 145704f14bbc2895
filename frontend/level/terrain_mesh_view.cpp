#include "frontend/level/terrain_mesh_view.h"

#include <cstddef>

#include "frontend/level/grid_math.h"
#include "frontend/level/level_script.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/random.h"
#include "simulation/model/fixed_vector2.h"
#include "simulation/model/terrain_grid.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::Mesh;
using platform::engine::MeshFilter;
using platform::engine::Ref;
using platform::engine::Vector3;
using simulation::FixedQ16;
using simulation::FixedVector2;

namespace {

Vector3 WorldOf(FixedQ16 x, FixedQ16 y) {
  const Vector3 world = GridMath::GridToWorld(FixedVector2(x, y).ToPacked());
  return Vector3(world.x, world.y, 0.0f);
}

}  // namespace

const simulation::TerrainGrid* TerrainMeshView::TerrainGrid() const {
  if (!levelScript || !levelScript->Query().HasLevel()) return nullptr;
  return levelScript->Query().State().TerrainGrid.get();
}

Ref<Mesh> TerrainMeshView::BuildMesh() {
  const simulation::TerrainGrid* grid = TerrainGrid();
  if (grid == nullptr) return nullptr;
  const int32_t width = grid->Width();
  const int32_t height = grid->Height();
  const std::size_t cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  const std::size_t n = cells * kVerticesPerCell;
  const auto& columnCentres = grid->ColumnCentres();
  const auto& columnLeft = grid->ColumnLeftEdges();
  const auto& columnRight = grid->ColumnRightEdges();
  const auto& rowCentres = grid->RowCentres();
  const auto& rowTop = grid->RowTopEdges();
  const auto& rowBottom = grid->RowBottomEdges();
  // The grid's shape and where its outer corners fall in the world: a grid of another shape with
  // as many cells, or of other cells or scale, is another mesh.
  BuiltGrid shape{width, height, Vector3(), Vector3()};
  if (cells > 0) {
    shape.topLeft = WorldOf(columnLeft[0], rowTop[0]);
    shape.bottomRight = WorldOf(columnRight[static_cast<std::size_t>(width) - 1],
                                rowBottom[static_cast<std::size_t>(height) - 1]);
  }
  if (meshFilter && meshFilter->sharedMesh() &&
      static_cast<std::size_t>(meshFilter->sharedMesh()->vertexCount()) == n && built_ == shape) {
    return meshFilter->sharedMesh();
  }
  built_ = shape;

  meshFilter = gameObject()->GetComponent<MeshFilter>();
  if (!meshFilter) meshFilter = gameObject()->AddComponent<MeshFilter>();
  if (const Ref<Mesh>& old = meshFilter->sharedMesh()) {
    platform::engine::Object::Destroy(Ref<platform::engine::Object>(old));
  }
  Ref<Mesh> mesh = Mesh::Create("Terrain");
  if (n > 65535) mesh->SetIndexFormat(platform::engine::IndexFormat::UInt32);
  meshFilter->SetSharedMesh(mesh);

  std::vector<Vector3> vertices;
  std::vector<Color> colours;
  vertices.reserve(n);
  colours.reserve(n);
  cellColours_.assign(cells * kColoursPerCell, Color{});
  const Color table[3] = {colour1, colour2, colour3};

  for (int32_t c = 0; c < width; ++c) {
    for (int32_t r = 0; r < height; ++r) {
      const Vector3 m = WorldOf(columnCentres[c], rowCentres[r]);
      const Vector3 a = WorldOf(columnLeft[c], rowTop[r]);
      const Vector3 b = WorldOf(columnRight[c], rowBottom[r]);
      const Vector3 lt(a.x, a.y, 0.0f);
      const Vector3 rt(b.x, a.y, 0.0f);
      const Vector3 ld(a.x, b.y, 0.0f);
      const Vector3 rd(b.x, b.y, 0.0f);
      const Vector3 triangles[4][3] = {{lt, rt, m}, {m, ld, lt}, {m, rt, rd}, {m, rd, ld}};
      // The colour list the margin mesh reads runs row by row; the mesh runs column by column.
      const std::size_t cell = static_cast<std::size_t>(r) * static_cast<std::size_t>(width) +
                               static_cast<std::size_t>(c);
      for (int t = 0; t < 4; ++t) {
        vertices.insert(vertices.end(), triangles[t], triangles[t] + 3);
        const Color colour = table[platform::engine::Random::Range(0, 3)];
        colours.insert(colours.end(), 3, colour);
        cellColours_[cell * kColoursPerCell + static_cast<std::size_t>(t)] = colour;
      }
    }
  }
  std::vector<int32_t> indices(vertices.size());
  for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<int32_t>(i);

  mesh->SetVertices(std::move(vertices));
  mesh->SetTriangles(std::move(indices), 0);
  mesh->SetColors(std::move(colours));
  mesh->RecalculateBounds();
  Rebuilt.Raise();
  return mesh;
}

void TerrainMeshView::OnDestroy() {
  if (meshFilter && meshFilter->sharedMesh()) {
    platform::engine::Object::Destroy(Ref<platform::engine::Object>(meshFilter->sharedMesh()));
  }
}

}  // namespace frontend
