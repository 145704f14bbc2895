/*
 * Turns a deposit's outline into concentric ring meshes and a filled interior, then shows its
 * contents on them. Bind has to precede Build, which makes vertices and triangles together. After
 * that the Grown event leads to new vertices, at once or in the next Update after a restore, while
 * Update polls the contents for the fills and the empty look. LevelStores sits on the level's
 * object, creates one view per deposit in the order of the level state and destroys them in Clear.
 */
#include "frontend/level/store_view.h"

#include <cstddef>

#include "frontend/app/achievements.h"
#include "frontend/level/grid_math.h"
#include "frontend/level/level_script.h"
#include "frontend/level/level_view_prefabs.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/transform.h"
#include "simulation/core/fixed_point.h"
#include "simulation/model/level_state.h"
#include "simulation/model/observable_store.h"

namespace frontend {

using platform::engine::Mesh;
using platform::engine::MeshFilter;
using platform::engine::Ref;
using platform::engine::Vector2;
using platform::engine::Vector3;

// The outline width is already in world units and is not scaled, whereas the depth is. For radius
// 10, depth 2, scale 0.15 and width 1.2, rs is 1.5, outer is 1.2 / 1.5 + 1 = 1.8 and k is 0.3 /
// 1.5 = 0.2, giving 0.8 and 0.6. Radius and scale must not be zero, since rs is a divisor.
std::array<float, 3> StoreView::RingFactors(float radius, float depth, float scale,
                                            float outlineWidth) {
  // The scale takes the same Q32.32 round trip as the level's lengths.
  const float s = simulation::FixedQ32::FromFloat(scale).ToFloat();
  const float rs = radius * s;
  const float outer = outlineWidth / rs + 1.0f;
  const float k = (depth * s) / rs;
  return {outer, 1.0f - k, 1.0f - 2.0f * k};
}

// Vertices are expected in pairs, the first ring at even indices and the second at odd ones. Each
// step joins pair l to pair m with two triangles, and the last pair wraps to the first: for n = 3
// the final six indices are 4, 0, 5, 5, 0, 1.
std::vector<int32_t> StoreView::BandTriangles(int32_t n) {
  std::vector<int32_t> t;
  if (n <= 0) return t;
  t.reserve(static_cast<std::size_t>(n) * 6);
  for (int32_t l = 0; l < 2 * n; l += 2) {
    const int32_t m = l + 2 < 2 * n ? l + 2 : 0;
    t.insert(t.end(), {l, m, l + 1, l + 1, m, m + 1});
  }
  return t;
}

// The hub is vertex n, after the rim points 0 to n - 1. For n = 3 the list is 3, 0, 1, 3, 1, 2, 3,
// 2, 0.
std::vector<int32_t> StoreView::FanTriangles(int32_t n) {
  std::vector<int32_t> t;
  if (n <= 0) return t;
  t.reserve(static_cast<std::size_t>(n) * 3);
  for (int32_t g = 0; g < n; ++g) t.insert(t.end(), {n, g, g + 1 < n ? g + 1 : 0});
  return t;
}

// Only the address of the store is kept, so the deposit must stay alive while the view is bound to
// it. The starting capacity and contents are recorded here because OnStoreChanged judges the
// growth achievement against them.
void StoreView::Bind(const simulation::ObservableStore& store, Ref<LevelScript> level) {
  store_ = &store;
  levelScript_ = std::move(level);
  initialCapacity_ = store.Capacity.Second.ToFloat();
  hadContents_ = store.Contents.First.raw > 0;
  // The outline moves when the deposit grows.
  auto& events = const_cast<simulation::ObservableStore&>(store);
  grown_ = events.Grown.Subscribe(
      [this](simulation::EventSender, const simulation::NodeStateEventArgs&) { OnStoreChanged(); });
  particles_ =
      emitterFilter ? emitterFilter->GetComponent<platform::engine::ParticleSystem>() : nullptr;
}

// Only meshes created here are listed in made_, so OnDestroy leaves alone a mesh the filter
// already had. A null filter gives a null mesh, which callers skip.
Ref<Mesh> StoreView::MeshOf(const Ref<MeshFilter>& filter) {
  if (!filter) return nullptr;
  if (!filter->sharedMesh()) {
    Ref<Mesh> mesh = Mesh::Create(filter->gameObject()->name());
    mesh->MarkDynamic();
    filter->SetSharedMesh(mesh);
    made_.push_back(mesh);
  }
  return filter->sharedMesh();
}

// Points are taken relative to the centre and flattened to z 0, so multiplying by a factor moves
// them straight towards or away from the centre. The store must be set; Build and UpdateVertices
// check that first.
StoreView::Rings StoreView::ComputeRings() const {
  Rings rings;
  const float scale = GridMath::GetScale();
  const std::array<float, 3> f =
      RingFactors(store_->Radius.ToFloat(), bandDepth, scale, outlineWidth);
  const Vector3 c = GridMath::GridToWorld(store_->Position.ToPacked());
  for (const simulation::FixedVector2& point : store_->Outline) {
    Vector3 p = GridMath::GridToWorld(point.ToPacked()) - c;
    p.z = 0.0f;
    rings.outline.push_back(p);
    rings.outer.push_back(p * f[0]);
    rings.inner.push_back(p * f[1]);
    rings.deep.push_back(p * f[2]);
  }
  return rings;
}

void StoreView::ApplyVertices(const Rings& rings, bool withTriangles) {
  const std::size_t n = rings.outline.size();
  // Interleaves two rings as a0, b0, a1, b1, the order BandTriangles relies on.
  const auto band = [n](const std::vector<Vector3>& a, const std::vector<Vector3>& b) {
    std::vector<Vector3> v;
    v.reserve(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
      v.push_back(a[i]);
      v.push_back(b[i]);
    }
    return v;
  };
  const std::vector<int32_t> bandTriangles =
      withTriangles ? BandTriangles(static_cast<int32_t>(n)) : std::vector<int32_t>{};
  const std::vector<int32_t> fanTriangles =
      withTriangles ? FanTriangles(static_cast<int32_t>(n)) : std::vector<int32_t>{};
  const auto set = [&](const Ref<MeshFilter>& filter, std::vector<Vector3> vertices,
                       const std::vector<int32_t>& triangles) {
    Ref<Mesh> mesh = MeshOf(filter);
    if (!mesh) return Ref<Mesh>();
    // Fewer vertices than the old triangles name would be refused: triangles go first.
    if (withTriangles) mesh->Clear();
    mesh->SetVertices(std::move(vertices));
    if (withTriangles) mesh->SetTriangles(triangles, 0);
    // The texture coordinates below are computed from these bounds, so they have to match the new
    // vertices by then.
    mesh->RecalculateBounds();
    return mesh;
  };
  set(outerBandFilter, band(rings.outer, rings.outline), bandTriangles);
  set(innerBandFilter, band(rings.outline, rings.inner), bandTriangles);
  set(deepBandFilter, band(rings.inner, rings.deep), bandTriangles);
  std::vector<Vector3> fan = rings.deep;
  // The hub goes last so that its index is n, as FanTriangles expects.
  fan.push_back(Vector3::zero());
  set(fillFilter, fan, fanTriangles);
  // These two meshes also get texture coordinates, spread over their bounds from 0 to 1. With x
  // running from -3 to 3, a vertex at 1.5 gets 1.5 / 6 + 0.5 = 0.75. A flat axis gets 0.5 instead
  // of a division by zero.
  for (const Ref<MeshFilter>& mapped : {fillFilterMapped, emitterFilter}) {
    Ref<Mesh> mesh = set(mapped, fan, fanTriangles);
    if (!mesh) continue;
    const platform::engine::Bounds b = mesh->bounds();
    const Vector3 size = b.size();
    std::vector<Vector2> uvs;
    uvs.reserve(fan.size());
    for (const Vector3& v : fan) {
      uvs.emplace_back(size.x > 0.0f ? (v.x - b.center.x) / size.x + 0.5f : 0.5f,
                       size.y > 0.0f ? (v.y - b.center.y) / size.y + 0.5f : 0.5f);
    }
    mesh->SetUVs(0, uvs);
  }
  // UpdateVertices compares this with the next outline's size to tell whether the triangles still
  // fit.
  builtPoints_ = static_cast<int32_t>(n);
}

void StoreView::Build() {
  if (store_ == nullptr) {
    platform::engine::Debug::LogError("StoreView: Build without a deposit");
    return;
  }
  const Vector3 c = GridMath::GridToWorld(store_->Position.ToPacked());
  // The vertices are relative to the centre, so the object itself has to stand there. Its own z is
  // kept.
  transform()->SetPosition(Vector3(c.x, c.y, transform()->position().z));
  ApplyVertices(ComputeRings(), true);
  // This follows ApplyVertices because the emitter's mesh may have been created only there.
  if (particles_ && emitterFilter) particles_->shape.mesh = emitterFilter->sharedMesh();
  // The fill updates change one property and send the whole block back, so the blocks start from
  // what the renderers already carry.
  if (fillRendererA) fillRendererA->GetPropertyBlock(fillBlockA_);
  if (fillRendererB) fillRendererB->GetPropertyBlock(fillBlockB_);
}

void StoreView::UpdateVertices() {
  if (store_ == nullptr) return;
  const Rings rings = ComputeRings();
  // An outline with a new number of points needs new triangles too.
  ApplyVertices(rings, static_cast<int32_t>(rings.outline.size()) != builtPoints_);
  ++vertexUpdates_;
}

void StoreView::OnStoreChanged() {
  // A resume runs the whole recording in one frame: the deposit may grow hundreds of times.
  if (levelScript_ && levelScript_->IsRestoring) {
    outlineStale_ = true;
  } else {
    UpdateVertices();
  }
  // This runs on every growth, also during a restore. A deposit starting with room for 100 of the
  // second content qualifies at 300, provided it held some of the first content when bound.
  if (hadContents_ && store_ != nullptr &&
      store_->Capacity.Second.ToFloat() >= initialCapacity_ * kGrowthAchievementFactor) {
    Achievements::Unlock(kGrowthAchievement);
  }
}

void StoreView::UpdateFillA() {
  if (store_ == nullptr || !fillRendererA) return;
  // Update calls this only while the capacity is above zero, which keeps the divisor from being
  // zero.
  const float share =
      simulation::FixedQ32::Div(store_->Contents.First, store_->Capacity.First).ToFloat();
  fillBlockA_.SetFloat(kFillProperty, share);
  fillRendererA->SetPropertyBlock(fillBlockA_);
}

void StoreView::UpdateFillB() {
  if (store_ == nullptr || !fillRendererB) return;
  const float share =
      simulation::FixedQ32::Div(store_->Contents.Second, store_->Capacity.Second).ToFloat();
  fillBlockB_.SetFloat(kFillProperty, share);
  fillRendererB->SetPropertyBlock(fillBlockB_);
}

void StoreView::Update() {
  if (store_ == nullptr) return;
  // However many growths the restore brought, they end in one rebuild from the latest outline.
  if (outlineStale_ && !(levelScript_ && levelScript_->IsRestoring)) {
    outlineStale_ = false;
    UpdateVertices();
  }
  const float first = store_->Contents.First.ToFloat();
  const float second = store_->Contents.Second.ToFloat();
  if (fillRendererA) {
    if (store_->Capacity.First.ToFloat() > 0.0f && first > 0.0f) {
      fillRendererA->SetEnabled(true);
      if (first != lastFillA_) {
        lastFillA_ = first;
        UpdateFillA();
      }
    } else {
      fillRendererA->SetEnabled(false);
    }
  }
  if (fillRendererB) {
    if (store_->Capacity.Second.ToFloat() > 0.0f && second > 0.0f) {
      // While the renderer is on, the share is sent every frame, so a change of capacity shows
      // even when the amount held stays the same.
      if (fillRendererB->enabled() || second != lastFillB_) {
        lastFillB_ = second;
        UpdateFillB();
      }
      fillRendererB->SetEnabled(true);
    } else {
      fillRendererB->SetEnabled(false);
    }
  }
  // Comparing raw values means exactly zero; the smallest remainder keeps the normal materials.
  if (store_->Contents.First.raw == 0 && store_->Contents.Second.raw == 0) {
    if (bandRendererA && emptyMaterialA) bandRendererA->SetSharedMaterial(emptyMaterialA);
    if (bandRendererB && emptyMaterialB) bandRendererB->SetSharedMaterial(emptyMaterialB);
    if (bandRendererC && emptyMaterialC) bandRendererC->SetSharedMaterial(emptyMaterialC);
  }
}

void StoreView::OnDestroy() {
  grown_.Unsubscribe();
  for (const Ref<Mesh>& mesh : made_) {
    if (mesh) platform::engine::Object::Destroy(Ref<platform::engine::Object>(mesh));
  }
  made_.clear();
  // With no store, Update and UpdateVertices return at once.
  store_ = nullptr;
}

// ---- LevelStores ----

LevelStores& LevelStores::For(LevelScript& level) {
  // The component is created on first use and found again afterwards, so callers for the same
  // level share one list of views.
  Ref<LevelStores> stores = level.GetComponent<LevelStores>();
  if (!stores) {
    stores = level.gameObject()->AddComponent<LevelStores>();
    stores->levelScript = Ref<LevelScript>(&level);
  }
  return *stores;
}

// Views are appended, so a second Build without Clear in between would give each deposit another
// view.
void LevelStores::Build() {
  if (!levelScript || !levelScript->Query().HasLevel() ||
      !platform::engine::PrefabRegistry::Contains(level_view_prefabs::kStoreView)) {
    return;
  }
  const Ref<platform::engine::Prefab> prefab =
      platform::engine::Resources::Load<platform::engine::Prefab>(level_view_prefabs::kStoreView);
  for (const auto& store : levelScript->Query().State().Stores) {
    Ref<StoreView> view =
        platform::engine::Object::Instantiate(prefab->As<StoreView>(), levelScript->transform());
    if (!view) continue;
    // Bind must come first: without a store, Build logs an error and makes nothing.
    view->Bind(*store, levelScript);
    view->Build();
    views_.push_back(view);
  }
}

void LevelStores::Clear() {
  for (const Ref<StoreView>& view : views_) {
    // Destroying the game object, not just the component, takes the view's renderers and filters
    // with it.
    if (view) platform::engine::Object::Destroy(Ref<platform::engine::Object>(view->gameObject()));
  }
  views_.clear();
}

void BuildStoreViews(LevelScript& level) { LevelStores::For(level).Build(); }
void ClearStoreViews(LevelScript& level) { LevelStores::For(level).Clear(); }

}  // namespace frontend
