/*
 * Turns the level's terrain grid into a flat-coloured mesh, or into the colour list alone when
 * `buildsMesh` is off. BuildMesh first compares the grid's size and outer corners with those of
 * the last build, and draws colours only when something differs. Both ways go through DrawColours,
 * so they take the same numbers from the engine's generator, and both raise Rebuilt last, when the
 * colours can be read. List memory passes through the Terrain slot of SpareMeshLists: taken at a
 * build, given back when a mesh is replaced or the component destroyed.
 */
#include "frontend/level/terrain_mesh_view.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "frontend/level/grid_math.h"
#include "frontend/level/level_script.h"
#include "frontend/level/spare_mesh_lists.h"
#include "platform/engine/core/bounds.h"
#include "platform/engine/core/engine.h"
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

// Forces z to 0, so corners kept in `built_` compare by x and y alone.
Vector3 WorldOf(FixedQ16 x, FixedQ16 y) {
  const Vector3 world = GridMath::GridToWorld(FixedVector2(x, y).ToPacked());
  return Vector3(world.x, world.y, 0.0f);
}

}  // namespace

// The pointer is borrowed from the level's state, which owns the grid: fetch it again for each
// build and don't store it. A level that holds no grid gives null too.
const simulation::TerrainGrid* TerrainMeshView::TerrainGrid() const {
  if (!levelScript || !levelScript->Query().HasLevel()) return nullptr;
  return levelScript->Query().State().TerrainGrid.get();
}

// Advances the engine's shared generator by exactly w * h * 4 draws, so changing the loop order or
// the count changes every colour drawn after it. The store order differs from the draw order: with
// w = 3, the cell at column 2, row 1 is the sixth stored, and its colours go to entries (1 * 3 +
// 2) * 4 = 20 to 23.
template <typename PerCell>
void TerrainMeshView::DrawColours(std::size_t w, std::size_t h, PerCell&& perCell) {
  cellColours_.assign(w * h * kColoursPerCell, Color{});
  const Color table[3] = {colour1, colour2, colour3};
  platform::engine::XorShift128& random = platform::engine::Engine::current().random();
  for (std::size_t c = 0; c < w; ++c) {
    for (std::size_t r = 0; r < h; ++r) {
      // The colour list the margin mesh reads runs row by row; the mesh runs column by column.
      Color* cellColours = cellColours_.data() + (r * w + c) * kColoursPerCell;
      for (int k = 0; k < kColoursPerCell; ++k) cellColours[k] = table[random.Range(0, 3)];
      perCell(c, r, cellColours);
    }
  }
}

Ref<Mesh> TerrainMeshView::BuildMesh() {
  const simulation::TerrainGrid* grid = TerrainGrid();
  if (grid == nullptr) return nullptr;
  const int32_t width = grid->Width();
  const int32_t height = grid->Height();
  // A negative size becomes 0 here; cast directly, it would wrap to a huge count.
  const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
  const std::size_t h = height > 0 ? static_cast<std::size_t>(height) : 0;
  const std::size_t cells = w * h;
  const std::size_t n = cells * kVerticesPerCell;
  const auto& columnCentres = grid->ColumnCentres();
  const auto& columnLeft = grid->ColumnLeftEdges();
  const auto& columnRight = grid->ColumnRightEdges();
  const auto& rowCentres = grid->RowCentres();
  const auto& rowTop = grid->RowTopEdges();
  const auto& rowBottom = grid->RowBottomEdges();
  // The grid's shape and where its outer corners fall in the world: a grid of another shape with
  // as many cells, or of other cells or scale, is another mesh.
  BuiltGrid shape{width, height, Vector3(), Vector3(), buildsMesh};
  // Without cells the edge lists may be empty and w - 1 would wrap, so the corners stay at their
  // defaults.
  if (cells > 0) {
    shape.topLeft = WorldOf(columnLeft[0], rowTop[0]);
    shape.bottomRight = WorldOf(columnRight[w - 1], rowBottom[h - 1]);
  }
  if (!buildsMesh) {
    // The size test matters after OnDestroy, which empties the colours but leaves `built_` as it
    // was.
    if (built_ == shape && cellColours_.size() == cells * kColoursPerCell) return nullptr;
    built_ = shape;
    if (cellColours_.capacity() == 0) {
      cellColours_ = SpareMeshLists::For(SpareMeshLists::Slot::Terrain).TakeCellColours();
    }
    DrawColours(w, h, [](std::size_t, std::size_t, const Color*) {});
    Rebuilt.Raise();
    return nullptr;
  }
  if (meshFilter && meshFilter->sharedMesh() &&
      static_cast<std::size_t>(meshFilter->sharedMesh()->vertexCount()) == n && built_ == shape) {
    return meshFilter->sharedMesh();
  }
  // Recorded before Rebuilt is raised, so a subscriber that asks for the mesh again gets this one
  // and starts no second build.
  built_ = shape;

  meshFilter = gameObject()->GetComponent<MeshFilter>();
  if (!meshFilter) meshFilter = gameObject()->AddComponent<MeshFilter>();
  SpareMeshLists& spare = SpareMeshLists::For(SpareMeshLists::Slot::Terrain);
  if (const Ref<Mesh>& old = meshFilter->sharedMesh()) {
    // The lists are taken out before the mesh is destroyed, ready for the Take calls below.
    spare.KeepFrom(*old);
    platform::engine::Object::Destroy(Ref<platform::engine::Object>(old));
  }
  Ref<Mesh> mesh = Mesh::Create("Terrain");
  // 5461 cells make 65532 vertices and fit 16-bit indices; 5462 make 65544 and need 32-bit ones.
  if (n > 65535) mesh->SetIndexFormat(platform::engine::IndexFormat::UInt32);
  meshFilter->SetSharedMesh(mesh);

  // A world x depends on the column only and a world y on the row only: each edge and centre is
  // converted once, not three times per cell.
  std::vector<float> xs(3 * w);  // left, centre, right of each column
  std::vector<float> ys(3 * h);  // top, centre, bottom of each row
  for (std::size_t c = 0; c < w; ++c) {
    xs[3 * c] = WorldOf(columnLeft[c], FixedQ16::Zero).x;
    xs[3 * c + 1] = WorldOf(columnCentres[c], FixedQ16::Zero).x;
    xs[3 * c + 2] = WorldOf(columnRight[c], FixedQ16::Zero).x;
  }
  for (std::size_t r = 0; r < h; ++r) {
    ys[3 * r] = WorldOf(FixedQ16::Zero, rowTop[r]).y;
    ys[3 * r + 1] = WorldOf(FixedQ16::Zero, rowCentres[r]).y;
    ys[3 * r + 2] = WorldOf(FixedQ16::Zero, rowBottom[r]).y;
  }

  // The last level's lists, filled again: each entry is written once, appended.
  std::vector<Vector3> vertices = spare.TakeVertices();
  std::vector<Color> colours = spare.TakeColours();
  std::vector<int32_t> indices = spare.TakeTriangles();
  vertices.reserve(n);
  colours.reserve(n);
  indices.reserve(n);
  if (cellColours_.capacity() == 0) cellColours_ = spare.TakeCellColours();
  std::size_t v = 0;
  // Cells are appended column by column, so with h = 5 the cell at column 2, row 1 starts at
  // vertex (2 * 5 + 1) * 12 = 132.
  DrawColours(w, h, [&](std::size_t c, std::size_t r, const Color* cellColours) {
    const float l = xs[3 * c], mx = xs[3 * c + 1], rx = xs[3 * c + 2];
    const float t = ys[3 * r], my = ys[3 * r + 1], d = ys[3 * r + 2];
    const Vector3 m(mx, my, 0.0f);
    const Vector3 lt(l, t, 0.0f);
    const Vector3 rt(rx, t, 0.0f);
    const Vector3 ld(l, d, 0.0f);
    const Vector3 rd(rx, d, 0.0f);
    // The order top, left, right, bottom must match the four colours of a cell, since `k` picks
    // both. With y growing upwards, all four list their corners clockwise; swapping two corners
    // would turn that triangle's face away.
    const Vector3 triangles[4][3] = {{lt, rt, m}, {m, ld, lt}, {m, rt, rd}, {m, rd, ld}};
    for (int k = 0; k < 4; ++k) {
      for (int corner = 0; corner < 3; ++corner, ++v) {
        vertices.push_back(triangles[k][corner]);
        colours.push_back(cellColours[k]);
        indices.push_back(static_cast<int32_t>(v));
      }
    }
  });

  mesh->SwapVertices(vertices);
  mesh->SwapTriangles(indices, 0);
  mesh->SwapColors(colours);
  // Every vertex is one of a column's and a row's values: the box of those lists is the mesh's.
  mesh->SetBounds(cells > 0 ? TerrainMeshView::BoundsOfColumnsAndRows(xs, ys)
                            : platform::engine::Bounds());
  // Comes after the colours are complete because TerrainMarginMesh::Build, run from here, counts
  // its own draws from the size of CellColours() and takes them next from the same generator.
  Rebuilt.Raise();
  return mesh;
}

// Searches for the extremes because the callers' lists are not sorted: the margin's hold centre,
// right, left for each column. Columns {1, 2, 0} and rows {-1, 0, -2} give a box from (0, -2) to
// (2, 0). The early return also keeps the end iterators of an empty list from being dereferenced.
platform::engine::Bounds TerrainMeshView::BoundsOfColumnsAndRows(const std::vector<float>& columns,
                                                                 const std::vector<float>& rows) {
  platform::engine::Bounds bounds;
  if (columns.empty() || rows.empty()) return bounds;
  const auto [xLo, xHi] = std::minmax_element(columns.begin(), columns.end());
  const auto [yLo, yHi] = std::minmax_element(rows.begin(), rows.end());
  bounds.SetMinMax(platform::engine::Vector3(*xLo, *yLo, 0.0f),
                   platform::engine::Vector3(*xHi, *yHi, 0.0f));
  return bounds;
}

void TerrainMeshView::OnDestroy() {
  SpareMeshLists& spare = SpareMeshLists::For(SpareMeshLists::Slot::Terrain);
  if (meshFilter && meshFilter->sharedMesh()) {
    spare.KeepFrom(*meshFilter->sharedMesh());
    platform::engine::Object::Destroy(Ref<platform::engine::Object>(meshFilter->sharedMesh()));
  }
  spare.KeepCellColours(std::move(cellColours_));
  // A moved-from vector has no guaranteed content; clearing it makes CellColours() read as empty
  // from here on.
  cellColours_.clear();
}

}  // namespace frontend
