#pragma once

// ConnectionMeshView: the area that a ring of pipes encloses around a deposit, drawn as a
// filled fan from the deposit's centre through the ring's junctions, coloured with the level's
// three area colours, its texture scrolling (not while the level is paused), hidden while the
// deposit does not grow.
//
//   Ref<ConnectionMeshView> area = object->GetComponent<ConnectionMeshView>();
//   area->Build(store, links, level);
//
// LevelAreas (below, a line of the view table) makes one when the relay announces a loop
// (GrowthLoopFormed, or GrowthLoopKept with other links) and drops it when the loop is lost. The
// fan: vertex 0 the centre at texture (0.5, 1), then one rim vertex per junction, walked in ring
// order from the end node of the first link, texture x alternating 0 and 1; with an even number of
// links the first junction is repeated to close the fan, so the rim count is always odd. The area
// lies one unit in front of the deposit's view. A list that is not one closed ring yields fewer
// junctions; the fan then closes over the ones found. Main thread only.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/event.h"
#include "frontend/core/pause_state.h"
#include "platform/engine/core/color.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/render/material_property_block.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/renderer.h"

namespace simulation {
class LevelLink;
class ObservableStore;
}  // namespace simulation

namespace frontend {

class LevelScript;

class ConnectionMeshView final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(ConnectionMeshView);

  // The area material's properties.
  static constexpr const char* kColorA = "_ColorA";
  static constexpr const char* kColorB = "_ColorB";
  static constexpr const char* kColorC = "_ColorC";
  static constexpr const char* kOffset = "_Offset";
  // The level's three area colours (of the level's colours, after its palette pair).
  static constexpr platform::engine::Color kAreaColours[3] = {
      {0.35f, 0.75f, 0.45f, 0.55f}, {0.25f, 0.6f, 0.35f, 0.55f}, {0.5f, 0.9f, 0.55f, 0.45f}};

  // Texture offset units per second.
  float scrollSpeed = 1.0f;

  // One link of the ring: its end node ids and their world positions.
  struct RingLink {
    int32_t from = -1;
    int32_t to = -1;
    platform::engine::Vector3 fromAt;
    platform::engine::Vector3 toAt;
  };
  // The fan's vertices (texture coordinates alongside) and triangles for a centre and the
  // ring's links, at depth z.
  struct Fan {
    std::vector<platform::engine::Vector3> vertices;
    std::vector<platform::engine::Vector2> uvs;
    std::vector<int32_t> triangles;
  };
  static Fan BuildFan(platform::engine::Vector3 centre, const std::vector<RingLink>& links,
                      float z);

  void Build(const simulation::ObservableStore& store,
             const std::vector<const simulation::LevelLink*>& links,
             platform::engine::Ref<LevelScript> level);
  void OnStoreFlagChanged(bool growing);

  const platform::engine::Ref<platform::engine::Mesh>& AreaMesh() const { return mesh_; }
  const simulation::ObservableStore* Store() const { return store_; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  const simulation::ObservableStore* store_ = nullptr;
  std::vector<const simulation::LevelLink*> links_;
  platform::engine::MaterialPropertyBlock block_;
  platform::engine::Ref<platform::engine::Renderer> renderer_;
  platform::engine::Ref<platform::engine::Mesh> mesh_;
  base::Subscription flagChanged_;
  // The scroll stands still while the level is paused.
  HeldTime paused_;
};

// LevelAreas: the enclosed-area views of one level object, one per deposit with a loop. Only a
// deposit and links of the running level are drawn (an announcement naming anything else is
// ignored).
class LevelAreas final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(LevelAreas);

  platform::engine::Ref<LevelScript> levelScript;

  static LevelAreas& For(LevelScript& level);
  void Build();
  void Clear();
  // The area of the deposit, or null.
  platform::engine::Ref<ConnectionMeshView> AreaOf(const simulation::ObservableStore* store) const;
  std::size_t Count() const { return areas_.size(); }

 protected:
  void OnDestroy() override;

 private:
  struct Area {
    const simulation::ObservableStore* store = nullptr;
    std::vector<const simulation::LevelLink*> links;
    platform::engine::Ref<ConnectionMeshView> view;
  };
  void Subscribe();
  void OnLoop(const simulation::ObservableStore* store,
              const std::vector<simulation::LevelLink*>& links);
  void OnLoopLost(const simulation::ObservableStore* store);
  bool IsOfLevel(const simulation::ObservableStore* store,
                 const std::vector<simulation::LevelLink*>& links) const;

  std::vector<Area> areas_;
  std::vector<base::Subscription> subscriptions_;
  bool subscribed_ = false;
};

}  // namespace frontend
