#pragma once

// StoreView: the view of one deposit (ObservableStore) as generated meshes: a band just outside
// its outline, two bands just inside it, and the filled interior, whose two renderers show how
// full the deposit is of each content (through per-renderer property blocks, so the materials
// stay shared). Particles rise from the interior. When the deposit has grown (its outline moved)
// only the vertices are replaced; the triangles are built once. A deposit emptied of both
// contents takes the empty look for good.
//
//   Ref<StoreView> view = Object::Instantiate(prefab->As<StoreView>(), level->transform());
//   view->Bind(store, level);
//   view->Build();
//
// The views are LevelStores', a line of the view table: one per deposit of the level, made at
// each set-up. Rings, by the outline points p around the centre: outer p x (outlineWidth /
// (r s) + 1), inner p x (1 - k), deep p x (1 - 2k), with k = (bandDepth s) / (r s), r the
// radius and s the level's scale (taken through the simulation's Q32.32, as the rest of the
// level's lengths are). Main thread only.

#include <array>
#include <cstdint>
#include <vector>

#include "base/event.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/material_property_block.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/mesh_filter.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/render/renderer.h"

namespace simulation {
class ObservableStore;
}

namespace frontend {

class LevelScript;

class StoreView final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(StoreView);

  // The fill materials' property: the share of the content held, 0 to 1.
  static constexpr const char* kFillProperty = "_Fill";
  // Unlocked when a deposit that held content when the level began has grown to three times
  // its room for the second content.
  static constexpr const char* kGrowthAchievement = "deposit_tripled";
  static constexpr float kGrowthAchievementFactor = 3.0f;

  // ---- Settings (the prefab's) ----
  platform::engine::Ref<platform::engine::MeshFilter> outerBandFilter;
  platform::engine::Ref<platform::engine::MeshFilter> innerBandFilter;
  platform::engine::Ref<platform::engine::MeshFilter> deepBandFilter;
  platform::engine::Ref<platform::engine::MeshFilter> fillFilter;
  platform::engine::Ref<platform::engine::MeshFilter> fillFilterMapped;
  platform::engine::Ref<platform::engine::MeshFilter> emitterFilter;
  platform::engine::Ref<platform::engine::Renderer> fillRendererA;
  platform::engine::Ref<platform::engine::Renderer> fillRendererB;
  platform::engine::Ref<platform::engine::Material> emptyMaterialA;
  platform::engine::Ref<platform::engine::Material> emptyMaterialB;
  platform::engine::Ref<platform::engine::Material> emptyMaterialC;
  platform::engine::Ref<platform::engine::Renderer> bandRendererA;
  platform::engine::Ref<platform::engine::Renderer> bandRendererB;
  platform::engine::Ref<platform::engine::Renderer> bandRendererC;
  // World units.
  float outlineWidth = 1.2f;
  // How deep each of the two inner bands reaches, in simulation units.
  float bandDepth = 2.0f;

  // The three ring factors {outer, inner, deep} for a radius, a band depth and a scale.
  static std::array<float, 3> RingFactors(float radius, float depth, float scale,
                                          float outlineWidth);
  // Band triangles for n outline points (6n indices) and fan triangles (3n).
  static std::vector<int32_t> BandTriangles(int32_t n);
  static std::vector<int32_t> FanTriangles(int32_t n);

  void Bind(const simulation::ObservableStore& store, platform::engine::Ref<LevelScript> level);
  void Build();
  // The rings again from the deposit's outline; every mesh gets its new vertices.
  void UpdateVertices();
  void OnStoreChanged();

  const simulation::ObservableStore* Store() const { return store_; }
  // The rising particles (a store link drives their emission); may be empty.
  const platform::engine::Ref<platform::engine::ParticleSystem>& Particles() const {
    return particles_;
  }
  // Mesh rebuilds so far (triangle lists are built once, in Build). While the level restores, a
  // growth only marks the rings stale: the next Update rebuilds them once.
  int32_t VertexUpdates() const { return vertexUpdates_; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  struct Rings {
    std::vector<platform::engine::Vector3> outline, outer, inner, deep;
  };
  Rings ComputeRings() const;
  void ApplyVertices(const Rings& rings, bool withTriangles);
  void UpdateFillA();
  void UpdateFillB();
  platform::engine::Ref<platform::engine::Mesh> MeshOf(
      const platform::engine::Ref<platform::engine::MeshFilter>& filter);

  const simulation::ObservableStore* store_ = nullptr;
  platform::engine::Ref<LevelScript> levelScript_;
  platform::engine::Ref<platform::engine::ParticleSystem> particles_;
  base::Subscription grown_;
  float initialCapacity_ = 0.0f;
  bool hadContents_ = false;
  float lastFillA_ = 0.0f;
  float lastFillB_ = 0.0f;
  platform::engine::MaterialPropertyBlock fillBlockA_;
  platform::engine::MaterialPropertyBlock fillBlockB_;
  int32_t builtPoints_ = -1;
  int32_t vertexUpdates_ = 0;
  bool outlineStale_ = false;  // grown while the level restored: the rings follow in Update
  std::vector<platform::engine::Ref<platform::engine::Mesh>> made_;
};

// LevelStores: the deposit views of one level object; a line of the view table.
class LevelStores final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(LevelStores);

  platform::engine::Ref<LevelScript> levelScript;

  static LevelStores& For(LevelScript& level);
  void Build();
  void Clear();
  const std::vector<platform::engine::Ref<StoreView>>& Views() const { return views_; }

 private:
  std::vector<platform::engine::Ref<StoreView>> views_;
};

}  // namespace frontend
