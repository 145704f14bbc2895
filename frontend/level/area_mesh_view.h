#pragma once

// AreaMeshView: the view of one moving object (placed by 500) as it wanders over the terrain:
// it follows the object, and a small triangle marks the edge of the terrain cell nearest to
// the object, turned toward it. It goes a second after the object is done.
//
//   view->Build(object, level);    // LevelViews, right after making it
//
// The marker is built once from the configuration's cell size c and the world scale s: (0, 0),
// (c s / 2, c s / 2), (0, c s). The cell's sides (the grid's quarters): 1 top, 2 bottom,
// 3 left, 4 right; the marker stands on the side's edge at 270, 90, 0 and 180 degrees. While a
// saved level is run forward the view is made without its renderer and extra object, and still
// follows. Main thread only.

#include <cstdint>

#include "base/event.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/render/mesh.h"

namespace simulation {
class MovingObject;
}

namespace frontend {

class LevelScript;

class AreaMeshView final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(AreaMeshView);

  // Seconds the view stays after its object is done.
  static constexpr float kLingerSeconds = 1.0f;

  platform::engine::Ref<platform::engine::GameObject> markerObject;
  platform::engine::Ref<platform::engine::GameObject> extraObject;

  // The marker's place for a side of a cell (column x, row y): {px, py, degrees}.
  struct MarkerPlace {
    float px, py, degrees;
  };
  static MarkerPlace PlaceFor(int32_t side, int32_t column, int32_t row);

  void Build(const simulation::MovingObject& object, platform::engine::Ref<LevelScript> level);
  void PlaceMarker(int64_t packed);
  // The side of the cell under the last placed marker.
  int32_t Side() const { return side_; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  const simulation::MovingObject* object_ = nullptr;
  platform::engine::Ref<LevelScript> levelScript_;
  platform::engine::Ref<platform::engine::Mesh> mesh_;
  base::Subscription finished_;
  int32_t side_ = 0;
};

}  // namespace frontend
