#include "frontend/level/terrain_margin_mesh.h"

#include <cmath>
#include <cstddef>

#include "frontend/level/grid_math.h"
#include "frontend/level/level_script.h"
#include "frontend/level/terrain_mesh_view.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/random.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/mesh_renderer.h"
#include "simulation/model/terrain_grid.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::Mesh;
using platform::engine::MeshFilter;
using platform::engine::Ref;
using platform::engine::Vector3;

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
  const int32_t width = grid->Width();
  const int32_t height = grid->Height();
  const float c = level.Config().TerrainCellSize.ToFloat();
  const float h = c * 0.5f;
  const float s = GridMath::GetScale();

  meshFilter_ = gameObject()->GetComponent<MeshFilter>();
  if (!meshFilter_) meshFilter_ = gameObject()->AddComponent<MeshFilter>();
  if (!meshFilter_->sharedMesh()) meshFilter_->SetSharedMesh(Mesh::Create("TerrainMargin"));
  if (const Ref<platform::engine::MeshRenderer> renderer =
          gameObject()->GetComponent<platform::engine::MeshRenderer>()) {
    material_ = renderer->material();
  }

  // Every cell the loop below meets, the margins' too, so that no list grows while it is filled.
  const int64_t rows = static_cast<int64_t>(height) + ExtraRows;
  const int64_t columns = static_cast<int64_t>(width) + LeftColumns + RightColumns;
  const std::size_t capacity =
      rows > 0 && columns > 0 ? static_cast<std::size_t>(rows * columns) * 12 : 0;
  vertices_.clear();
  colours_.clear();
  triangles_.clear();
  vertices_.reserve(capacity);
  colours_.reserve(capacity);
  triangles_.reserve(capacity);

  const float x0 = grid->ColumnCentres().empty() ? 0.0f : grid->ColumnCentres()[0].ToFloat();
  const float y0 = grid->RowCentres().empty() ? 0.0f : -grid->RowCentres()[0].ToFloat();
  const Color base[3] = {view->colour1, view->colour2, view->colour3};
  const std::vector<Color>& cellColours = view->CellColours();
  // Corner offsets of the four triangles, in level units before the scale.
  const float corners[4][2][2] = {
      {{h, h}, {-h, h}}, {{-h, h}, {-h, -h}}, {{h, h}, {h, -h}}, {{h, -h}, {-h, -h}}};
  std::size_t k = 0;  // grid cells met so far
  int32_t next = 0;
  for (int32_t j = 0; j < height + ExtraRows; ++j) {
    for (int32_t i = -LeftColumns; i < width + RightColumns; ++i) {
      const bool margin = !(i >= 0 && i < width && j < height);
      const Vector3 p((c * static_cast<float>(i) + x0) * s, (y0 - c * static_cast<float>(j)) * s,
                      0.0f);
      for (int t = 0; t < 4; ++t) {
        vertices_.push_back(p);
        for (const auto& corner : corners[t]) {
          vertices_.push_back(Vector3(p.x + corner[0] * s, p.y + corner[1] * s, 0.0f));
        }
        const std::size_t entry =
            k * TerrainMeshView::kColoursPerCell + static_cast<std::size_t>(t);
        // A view that drew fewer colours than its grid has cells (it has not built for this
        // grid) gives the margin's draw instead of a read past its list.
        const Color colour = !margin && entry < cellColours.size()
                                 ? cellColours[entry]
                                 : base[platform::engine::Random::Range(0, 3)];
        colours_.insert(colours_.end(), 3, colour);
        for (int v = 0; v < 3; ++v) triangles_.push_back(next++);
      }
      if (!margin) ++k;
    }
  }

  const Ref<Mesh>& mesh = meshFilter_->sharedMesh();
  mesh->Clear();
  mesh->SetIndexFormat(vertices_.size() > 65535 ? platform::engine::IndexFormat::UInt32
                                                : platform::engine::IndexFormat::UInt16);
  mesh->SetVertices(vertices_);
  mesh->SetColors(colours_);
  mesh->SetTriangles(triangles_, 0);
  mesh->RecalculateBounds();
  if (material_) {
    material_->SetFloat(platform::engine::Shader::PropertyToID(kWidthProperty),
                        level.Config().HalfWidth.ToFloat() * s);
  }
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
  if (meshFilter_ && meshFilter_->sharedMesh()) {
    platform::engine::Object::Destroy(Ref<platform::engine::Object>(meshFilter_->sharedMesh()));
  }
}

}  // namespace frontend
