#pragma once

// StoreLinkView: the fan from a node to the outline of the deposit it draws from (the deposit's
// linked area): one vertex at the node, one per outline point (an even count is closed by the
// first point again), scaled with the deposit's radius since set-up, its shader time advanced
// every frame the level plays. It shows while the deposit holds none of the first content and some
// of the second and the level converts; it drives the deposit view's rising particles while the
// deposit holds the first content and the level's draws make deposits grow (the emission sound
// once as they start).
//
//   link->Setup(level, store, node);   // the node view makes one for its deposit
//
// Main thread only.

#include <cstdint>

#include "base/event.h"
#include "frontend/core/pause_state.h"
#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/render/material_property_block.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/mesh_renderer.h"

namespace simulation {
class LevelNode;
class ObservableStore;
}  // namespace simulation

namespace frontend {

class LevelScript;
class StoreView;

class StoreLinkView final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(StoreLinkView);

  static constexpr const char* kTimeProperty = "_LinkTime";
  static constexpr const char* kColourA = "_ColorA";
  static constexpr const char* kColourB = "_ColorB";
  static constexpr const char* kColourC = "_ColorC";

  float speed = 1.0f;
  platform::engine::Ref<platform::engine::AudioClip> emissionClip;

  void Setup(platform::engine::Ref<LevelScript> level, simulation::ObservableStore& store,
             const simulation::LevelNode& node);
  const platform::engine::Ref<platform::engine::Mesh>& FanMesh() const { return mesh_; }
  const platform::engine::Ref<StoreView>& LinkedStoreView() const { return storeView_; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  platform::engine::Ref<LevelScript> level_;
  const simulation::ObservableStore* store_ = nullptr;
  platform::engine::MaterialPropertyBlock block_;
  // The shader time stands still while the level is paused.
  HeldTime paused_;
  platform::engine::Ref<platform::engine::MeshRenderer> renderer_;
  platform::engine::Ref<platform::engine::Mesh> mesh_;
  platform::engine::Ref<StoreView> storeView_;
  base::Subscription grown_;
  float initialValue_ = 0.0f;
};

}  // namespace frontend
