/*
 * Places the marker and its view from the simulation object's position each frame. Build stores
 * the object and level, makes the triangle mesh and subscribes to the end of the object; from then
 * on Update moves the view and hands the same position to PlaceMarker, which looks up the terrain
 * cell and takes edge and angle from PlaceFor. The object is held as a bare pointer and read every
 * frame, so it must outlive the view, the linger time included.
 */
#include "frontend/level/area_mesh_view.h"

#include "frontend/level/grid_math.h"
#include "frontend/level/level_script.h"
#include "platform/engine/core/quaternion.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/mesh_filter.h"
#include "platform/engine/render/renderer.h"
#include "simulation/model/level_state.h"
#include "simulation/model/moving_object.h"
#include "simulation/model/terrain_grid.h"

namespace frontend {

using platform::engine::Ref;
using platform::engine::Vector3;

// Places are in cell units with y growing downward; a cell spans column - 0.5 to column + 0.5 and
// row to row + 1. Each angle lays the triangle's long side along the edge with its tip on the
// cell's middle: for side 1 of cell (3, 7) it starts at (2.5, 7) and, turned 270 degrees, runs
// right to (3.5, 7) with the tip at (3, 7.5).
AreaMeshView::MarkerPlace AreaMeshView::PlaceFor(int32_t side, int32_t column, int32_t row) {
  const float x = static_cast<float>(column);
  const float y = static_cast<float>(row);
  switch (side) {
    case 1:
      return {x - 0.5f, y, 270.0f};
    case 2:
      return {x + 0.5f, y + 1.0f, 90.0f};
    case 3:
      return {x - 0.5f, y + 1.0f, 0.0f};
    case 4:
      return {x + 0.5f, y, 180.0f};
    default:
      return {x, y + 1.0f, 0.0f};
  }
}

void AreaMeshView::Build(const simulation::MovingObject& object, Ref<LevelScript> level) {
  object_ = &object;
  levelScript_ = std::move(level);
  auto& events = const_cast<simulation::MovingObject&>(object);
  finished_ = events.Finished.Subscribe([this](simulation::EventSender,
                                               const simulation::MovingObjectEventArgs&) {
    platform::engine::Object::Destroy(Ref<platform::engine::Object>(gameObject()), kLingerSeconds);
  });
  // Without a level the cell size is 0, so the marker's three corners fall together and it shows
  // nothing.
  const float c = levelScript_ && levelScript_->Query().HasLevel()
                      ? levelScript_->Query().Config().TerrainCellSize.ToFloat()
                      : 0.0f;
  const float s = GridMath::GetScale();
  if (!mesh_) mesh_ = platform::engine::Mesh::Create("AreaMarker");
  mesh_->Clear();
  // With c = 2 and s = 0.5 the corners are (0, 0), (0.5, 0.5) and (0, 1).
  mesh_->SetVertices(
      {Vector3(0, 0, 0), Vector3(0.5f * c * s, 0.5f * c * s, 0), Vector3(0, c * s, 0)});
  mesh_->SetTriangles({0, 1, 2}, 0);
  mesh_->RecalculateBounds();
  if (markerObject) {
    if (Ref<platform::engine::MeshFilter> filter =
            markerObject->GetComponent<platform::engine::MeshFilter>()) {
      filter->SetSharedMesh(mesh_);
    }
  }
  if (levelScript_ && levelScript_->IsRestoring) {
    // Only the renderer is switched off, not the game object, so Update goes on following.
    if (Ref<platform::engine::Renderer> own = GetComponent<platform::engine::Renderer>()) {
      own->SetEnabled(false);
    }
    if (extraObject) extraObject->SetActive(false);
  }
  transform()->SetLocalPosition(GridMath::GridToWorld(object.Position.ToPacked()));
}

void AreaMeshView::PlaceMarker(int64_t packed) {
  if (!levelScript_ || !levelScript_->Query().HasLevel() || !markerObject) return;
  const simulation::LevelState& state = levelScript_->Query().State();
  if (!state.TerrainGrid) return;
  const simulation::GridCellRef cell =
      state.TerrainGrid->GetCellAt(simulation::FixedVector2::FromPacked(packed));
  side_ = static_cast<int32_t>(cell.Quarter);
  const MarkerPlace place = PlaceFor(side_, cell.Column, cell.Row);
  const simulation::LevelConfig& config = levelScript_->Query().Config();
  const float c = config.TerrainCellSize.ToFloat();
  const float w = config.HalfWidth.ToFloat();
  const float s = GridMath::GetScale();
  const Vector3 at = Vector3(c * place.px - w, -c * place.py, 0) * s;
  // The offset is relative to the view, so the view must be moved first, as Update does; otherwise
  // the marker would be off by the frame's movement.
  markerObject->transform()->SetLocalPosition(at - transform()->localPosition());
  markerObject->transform()->SetLocalRotation(
      platform::engine::Quaternion::Euler(0, 0, place.degrees));
}

void AreaMeshView::Update() {
  if (object_ == nullptr) return;
  transform()->SetLocalPosition(GridMath::GridToWorld(object_->Position.ToPacked()));
  PlaceMarker(object_->Position.ToPacked());
}

void AreaMeshView::OnDestroy() {
  // The handler captures this view, so it must not stay subscribed after the view is gone.
  finished_.Unsubscribe();
  if (mesh_) platform::engine::Object::Destroy(Ref<platform::engine::Object>(mesh_));
  mesh_ = nullptr;
  object_ = nullptr;
}

}  // namespace frontend
