#include "frontend/level/terrain_margin_mesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "frontend/level/grid_math.h"
#include "frontend/level/level_script.h"
#include "frontend/level/spare_mesh_lists.h"
#include "frontend/level/terrain_mesh_view.h"
#include "platform/engine/core/bounds.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/random.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/camera_render_event.h"
#include "platform/engine/render/mesh_renderer.h"
#include "simulation/model/terrain_grid.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::Mesh;
using platform::engine::MeshFilter;
using platform::engine::Ref;
using platform::engine::Vector3;

namespace {

// The cells the mesh covers: `rows` rows from the grid's first, `columns` columns from `first`.
struct Span {
  int32_t rows = 0;
  int32_t first = 0;
  int32_t columns = 0;
};

Span SpanOf(int32_t width, int32_t height, int32_t extraRows, int32_t leftColumns,
            int32_t rightColumns) {
  Span span;
  span.rows = height + extraRows > 0 ? height + extraRows : 0;
  span.first = -leftColumns;
  span.columns = width + rightColumns - span.first > 0 ? width + rightColumns - span.first : 0;
  return span;
}

// The generator draws a build of the span makes: one for each triangle of a margin cell, and for
// each of a grid cell's that the view drew no colour for.
uint64_t ColourDraws(const Span& span, int32_t width, int32_t height, std::size_t viewColours) {
  const int64_t cells = int64_t{span.rows} * int64_t{span.columns};
  const int64_t gridRows = std::min<int64_t>(span.rows, height);
  const int64_t gridColumns =
      std::max<int64_t>(0, std::min<int64_t>(int64_t{span.first} + span.columns, width) -
                               std::max<int64_t>(span.first, 0));
  const auto gridTriangles = static_cast<uint64_t>(gridRows * gridColumns) *
                             static_cast<uint64_t>(TerrainMeshView::kColoursPerCell);
  const auto triangles = static_cast<uint64_t>(cells) * 4;
  return triangles - std::min<uint64_t>(gridTriangles, viewColours);
}

}  // namespace

void TerrainMarginMesh::Start() {
  if (view) {
    rebuilt_ = view->Rebuilt.Subscribe([this] { Build(); });
    if (!view->CellColours().empty()) Build();
  }
  depthPropertyId_ = platform::engine::Shader::PropertyToID(kDepthProperty);
  widthPropertyId_ = platform::engine::Shader::PropertyToID(kWidthProperty);
}

void TerrainMarginMesh::Update() { UpdateDepthProperty(); }

void TerrainMarginMesh::Build() {
  if (!view || !view->levelScript || !view->levelScript->Query().HasLevel()) return;
  const LevelQuery& level = view->levelScript->Query();
  const simulation::TerrainGrid* grid = level.State().TerrainGrid.get();
  if (grid == nullptr) return;

  meshFilter_ = gameObject()->GetComponent<MeshFilter>();
  if (!meshFilter_) meshFilter_ = gameObject()->AddComponent<MeshFilter>();
  if (!meshFilter_->sharedMesh()) meshFilter_->SetSharedMesh(Mesh::Create("TerrainMargin"));
  if (const Ref<platform::engine::MeshRenderer> renderer =
          gameObject()->GetComponent<platform::engine::MeshRenderer>()) {
    material_ = renderer->material();
  }
  if (material_) {
    material_->SetFloat(platform::engine::Shader::PropertyToID(kWidthProperty),
                        level.Config().HalfWidth.ToFloat() * GridMath::GetScale());
  }
  platform::engine::XorShift128& random = platform::engine::Engine::current().random();
  draws_ = random;
  random.Discard(
      ColourDraws(SpanOf(grid->Width(), grid->Height(), ExtraRows, LeftColumns, RightColumns),
                  grid->Width(), grid->Height(), view->CellColours().size()));
  buildWaits_ = true;
  if (!beforeRender_.IsActive()) {
    beforeRender_ = platform::engine::CameraRenderEvent::preRender().Subscribe(
        [this](const Ref<platform::engine::Camera>&) {
          if (buildWaits_) MakeMesh();
        });
  }
}

const Ref<MeshFilter>& TerrainMarginMesh::Filter() {
  if (buildWaits_) MakeMesh();
  return meshFilter_;
}

void TerrainMarginMesh::MakeMesh() {
  buildWaits_ = false;
  if (!meshFilter_ || !meshFilter_->sharedMesh()) return;
  if (!view || !view->levelScript || !view->levelScript->Query().HasLevel()) return;
  const LevelQuery& level = view->levelScript->Query();
  const simulation::TerrainGrid* grid = level.State().TerrainGrid.get();
  if (grid == nullptr) return;
  const int32_t width = grid->Width();
  const int32_t height = grid->Height();
  const float c = level.Config().TerrainCellSize.ToFloat();
  const float h = c * 0.5f;
  const float s = GridMath::GetScale();

  // Every cell the loop below meets, the margins' too: each list is made at its full length once.
  const Span span = SpanOf(width, height, ExtraRows, LeftColumns, RightColumns);
  const int32_t rows = span.rows;
  const int32_t first = span.first;
  const int32_t columns = span.columns;
  const std::size_t cells = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
  // Kept between builds: a rebuild fills the lists the mesh handed back at the last one, so
  // neither a build nor a rebuild copies them, and a rebuild allocates nothing. Each entry is
  // written once, appended: sizing the lists first would write the whole of them twice, and on
  // a level's first build that is megabytes of fresh memory. Lists with no room yet take those
  // the last level's margin left (SpareMeshLists).
  if (vertices_.capacity() == 0 && colours_.capacity() == 0 && triangles_.capacity() == 0) {
    SpareMeshLists& spare = SpareMeshLists::For(SpareMeshLists::Slot::Margin);
    vertices_ = spare.TakeVertices();
    colours_ = spare.TakeColours();
    triangles_ = spare.TakeTriangles();
  }
  std::vector<Vector3>& vertices = vertices_;
  std::vector<Color>& colours = colours_;
  std::vector<int32_t>& triangles = triangles_;
  vertices.clear();
  colours.clear();
  triangles.clear();
  vertices.reserve(cells * 12);
  colours.reserve(cells * 12);
  triangles.reserve(cells * 12);

  const float x0 = grid->ColumnCentres().empty() ? 0.0f : grid->ColumnCentres()[0].ToFloat();
  const float y0 = grid->RowCentres().empty() ? 0.0f : -grid->RowCentres()[0].ToFloat();
  // A vertex's x depends on its column only and its y on its row only: each column's centre and
  // its two edges (and each row's) are worked out once, not for every vertex.
  std::vector<float> xs(3 * static_cast<std::size_t>(columns));  // centre, right, left
  std::vector<float> ys(3 * static_cast<std::size_t>(rows));     // centre, top, bottom
  for (int32_t i = 0; i < columns; ++i) {
    const float x = (c * static_cast<float>(i + first) + x0) * s;
    xs[3 * static_cast<std::size_t>(i)] = x;
    xs[3 * static_cast<std::size_t>(i) + 1] = x + h * s;
    xs[3 * static_cast<std::size_t>(i) + 2] = x + -h * s;
  }
  for (int32_t j = 0; j < rows; ++j) {
    const float y = (y0 - c * static_cast<float>(j)) * s;
    ys[3 * static_cast<std::size_t>(j)] = y;
    ys[3 * static_cast<std::size_t>(j) + 1] = y + h * s;
    ys[3 * static_cast<std::size_t>(j) + 2] = y + -h * s;
  }
  const Color base[3] = {view->colour1, view->colour2, view->colour3};
  const std::vector<Color>& cellColours = view->CellColours();
  // The draws Build took from the engine's generator, made now.
  platform::engine::XorShift128 random = draws_;
  // Corners of the four triangles after the centre, as (x, y) picks of the lists above:
  // 1 right or 2 left, 1 top or 2 bottom.
  constexpr int kCorners[4][2][2] = {
      {{1, 1}, {2, 1}}, {{2, 1}, {2, 2}}, {{1, 1}, {1, 2}}, {{1, 2}, {2, 2}}};
  std::size_t k = 0;  // grid cells met so far
  std::size_t v = 0;
  for (int32_t j = 0; j < rows; ++j) {
    const float* y = &ys[3 * static_cast<std::size_t>(j)];
    for (int32_t column = 0; column < columns; ++column) {
      const int32_t i = column + first;
      const bool margin = !(i >= 0 && i < width && j < height);
      const float* x = &xs[3 * static_cast<std::size_t>(column)];
      const Vector3 p(x[0], y[0], 0.0f);
      for (int t = 0; t < 4; ++t) {
        vertices.push_back(p);
        vertices.emplace_back(x[kCorners[t][0][0]], y[kCorners[t][0][1]], 0.0f);
        vertices.emplace_back(x[kCorners[t][1][0]], y[kCorners[t][1][1]], 0.0f);
        const std::size_t entry =
            k * TerrainMeshView::kColoursPerCell + static_cast<std::size_t>(t);
        // A view that drew fewer colours than its grid has cells (it has not built for this
        // grid) gives the margin's draw instead of a read past its list.
        const Color colour =
            !margin && entry < cellColours.size() ? cellColours[entry] : base[random.Range(0, 3)];
        for (int corner = 0; corner < 3; ++corner, ++v) {
          colours.push_back(colour);
          triangles.push_back(static_cast<int32_t>(v));
        }
      }
      if (!margin) ++k;
    }
  }

  const Ref<Mesh>& mesh = meshFilter_->sharedMesh();
  mesh->Clear();
  mesh->SetIndexFormat(vertices.size() > 65535 ? platform::engine::IndexFormat::UInt32
                                               : platform::engine::IndexFormat::UInt16);
  mesh->SwapVertices(vertices);
  mesh->SwapColors(colours);
  mesh->SwapTriangles(triangles, 0);
  // Every vertex is one of a column's and a row's values: the box of those lists is the mesh's.
  mesh->SetBounds(cells > 0 ? TerrainMeshView::BoundsOfColumnsAndRows(xs, ys)
                            : platform::engine::Bounds());
}

void TerrainMarginMesh::UpdateDepthProperty() {
  if (!view || !view->levelScript || !view->levelScript->Query().HasLevel()) return;
  if (!material_ && !depthLine) return;
  const Ref<platform::engine::Camera> camera = platform::engine::Camera::main();
  if (!camera || camera->pixelHeight() <= 0) return;
  const LevelQuery& level = view->levelScript->Query();
  const float u = camera->orthographicSize() / (static_cast<float>(camera->pixelHeight()) * 0.5f);
  const float d = -level.State().DepthLimit.ToFloat() * GridMath::GetScale();
  const float depth = u * std::floor(d / u);
  if (material_) material_->SetFloat(depthPropertyId_, depth);
  if (depthLine) {
    const float halfWidth = level.Config().HalfWidth.ToFloat() * GridMath::GetScale();
    depthLine->useWorldSpace = true;
    depthLine->SetPositions({Vector3(-halfWidth, depth, 0.0f), Vector3(halfWidth, depth, 0.0f)});
    depthLine->startWidth = depthLine->endWidth = kDepthLineWidthPixels * u;
  }
}

void TerrainMarginMesh::OnDestroy() {
  beforeRender_.Unsubscribe();
  buildWaits_ = false;
  if (meshFilter_ && meshFilter_->sharedMesh()) {
    SpareMeshLists::For(SpareMeshLists::Slot::Margin).KeepFrom(*meshFilter_->sharedMesh());
    platform::engine::Object::Destroy(Ref<platform::engine::Object>(meshFilter_->sharedMesh()));
  }
}

}  // namespace frontend
