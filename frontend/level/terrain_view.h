#pragma once

// TerrainView: the level's rock clusters. Each cluster becomes one child object: a flat-shaded
// mesh of its rocks (each rock three triangles fanned round its centroid, nine vertices, in the
// level's four rock shades drawn at random from the engine's generator each build, so two plays
// of a seed show slightly different shades) over a soft outline (a BakedShape) behind it.
// Built once per set-up (a rebuild removes the previous clusters); nothing runs per frame.
//
//   Ref<TerrainView> rocks = levelObject->AddComponent<TerrainView>();
//   rocks->levelScript = level;   rocks->Build();   // the view table's RockViews does both
//
// Main thread only.

#include <vector>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/render/mesh_filter.h"

namespace frontend {

class BakedShape;
class LevelScript;

class TerrainView final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(TerrainView);

  static constexpr const char* kClusterName = "RockCluster";
  static constexpr const char* kOutlineName = "RockOutline";
  static constexpr int32_t kOutlineSteps = 5;
  static constexpr int32_t kOutlineOrder = -2;
  // The rocks draw just in front of their outline (the terrain's meshes are at -20 and -21).
  static constexpr int32_t kRockOrder = -1;

  struct Cluster {
    platform::engine::Ref<platform::engine::GameObject> object;
    platform::engine::Ref<platform::engine::MeshFilter> filter;
    platform::engine::Ref<BakedShape> outline;
  };

  platform::engine::Ref<LevelScript> levelScript;

  static TerrainView& For(LevelScript& level);
  void Build();
  // Destroys every cluster's mesh, outline and object (the list itself is kept).
  void Clear();
  const std::vector<Cluster>& Clusters() const { return clusters_; }

 protected:
  void OnDestroy() override;

 private:
  std::vector<Cluster> clusters_;
};

}  // namespace frontend
