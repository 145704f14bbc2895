/*
 * Builds a triangle fan from a node to the outline of a deposit and keeps it in step with that
 * deposit. Setup comes first and looks for the deposit's StoreView among the level's views, so
 * those must already be built for the link to find one. It also subscribes to growth and leaves
 * the new mesh hidden. Update then derives the fan's visibility and the StoreView's particle
 * emission from the deposit's contents and the level query, and OnDestroy undoes what Setup and
 * Update left running.
 */
#include "frontend/level/store_link_view.h"

#include <cstddef>
#include <vector>

#include "frontend/level/grid_math.h"
#include "frontend/level/level_script.h"
#include "frontend/level/store_view.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/mesh_filter.h"
#include "platform/engine/render/particle_system.h"
#include "simulation/model/level_node.h"
#include "simulation/model/observable_store.h"

namespace frontend {

using platform::engine::Ref;
using platform::engine::Vector2;
using platform::engine::Vector3;

void StoreLinkView::Setup(Ref<LevelScript> level, simulation::ObservableStore& store,
                          const simulation::LevelNode& node) {
  level_ = std::move(level);
  store_ = &store;
  // The radius at set-up is the divisor for later growth: from 10 to 15 the fan scales by 1.5,
  // with its vertices unchanged.
  initialValue_ = store.Radius.ToFloat();
  if (level_) {
    for (const Ref<StoreView>& view : LevelStores::For(*level_).Views()) {
      if (view && view->Store() == &store) storeView_ = view;
    }
  }
  renderer_ = GetComponent<platform::engine::MeshRenderer>();
  Ref<platform::engine::MeshFilter> filter = GetComponent<platform::engine::MeshFilter>();
  if (level_ && level_->Palette) {
    block_.SetColor(kColourA, level_->Palette->ThemeColor[0]);
    block_.SetColor(kColourB, level_->Palette->ThemeColor[0]);
    block_.SetColor(kColourC, level_->Palette->ThemeColor2[0]);
  }
  if (renderer_) renderer_->SetPropertyBlock(block_);
  grown_ =
      store.Grown.Subscribe([this](simulation::EventSender, const simulation::NodeStateEventArgs&) {
        // A starting radius of zero would make the division below meaningless, so the scale is
        // then left alone.
        if (store_ == nullptr || initialValue_ <= 0.0f) return;
        transform()->SetLocalScale(Vector3::one() * (store_->Radius.ToFloat() / initialValue_));
      });

  const Vector3 centre = GridMath::GridToWorld(store.Position.ToPacked());
  const float z = storeView_ ? storeView_->transform()->localPosition().z - 1.0f : -1.0f;
  transform()->SetLocalPosition(Vector3(centre.x, centre.y, z));

  const std::vector<simulation::FixedVector2>& items = store.Outline;
  const std::size_t count = items.size();
  // An even count gets one extra slot: 4 points give n = 5, while 5 points stay at 5.
  const std::size_t n = count % 2 == 1 ? count : count + 1;
  std::vector<Vector3> vertices;
  std::vector<Vector2> uvs;
  vertices.reserve(n + 1);
  uvs.reserve(n + 1);
  vertices.push_back(GridMath::GridToWorld(node.Position.ToPacked()) - centre);
  uvs.emplace_back(0.5f, 1.0f);
  // An empty outline still gives n = 1, so the count test is what keeps items[0] from being read.
  for (std::size_t j = 0; j < n && count > 0; ++j) {
    vertices.push_back(GridMath::GridToWorld(items[j < count ? j : 0].ToPacked()) - centre);
    uvs.emplace_back(j % 2 == 1 ? 1.0f : 0.0f, 0.0f);
  }
  std::vector<int32_t> triangles;
  for (std::size_t j = 1; j <= count && count > 0; ++j) {
    // Outline vertices start at 1, after the node's. With 4 points the last triangle is (0, 4, 5),
    // ending on the repeated point; with 3 it wraps to (0, 3, 1).
    const std::size_t next = j + 1 <= n ? j + 1 : 1;
    triangles.push_back(0);
    triangles.push_back(static_cast<int32_t>(j));
    triangles.push_back(static_cast<int32_t>(next));
  }
  mesh_ = platform::engine::Mesh::Create("StoreLink");
  mesh_->SetVertices(std::move(vertices));
  mesh_->SetUVs(0, uvs);
  mesh_->SetTriangles(std::move(triangles));
  if (filter) filter->SetSharedMesh(mesh_);
  if (renderer_) renderer_->SetEnabled(false);
}

void StoreLinkView::Update() {
  if (store_ == nullptr || !level_ || !level_->Query().HasLevel()) return;
  const bool held = paused_.Hold();
  if (!held) block_.SetFloat(kTimeProperty, paused_.Time() * speed);
  const LevelQuery& query = level_->Query();
  const bool noFirst = store_->Contents.First <= simulation::FixedQ32::Zero;
  const bool someSecond = store_->Contents.Second > simulation::FixedQ32::Zero;
  if (renderer_) {
    if (!held) renderer_->SetPropertyBlock(block_);
    renderer_->SetEnabled(noFirst && someSecond && query.HasConversions());
  }
  if (storeView_ && storeView_->Particles()) {
    platform::engine::ParticleSystem& particles = *storeView_->Particles();
    const bool emit = !noFirst && query.HasDrawGrowth();
    // This compares with the emitter's state before the next line overwrites it, so the clip plays
    // only on the change from off to on.
    if (emit && !particles.emission.enabled) level_->PlayClip(emissionClip);
    particles.emission.enabled = emit;
  }
}

void StoreLinkView::OnDestroy() {
  // The growth handler captures this, so it must be gone before the component is.
  grown_.Unsubscribe();
  if (storeView_ && storeView_->Particles()) storeView_->Particles()->emission.enabled = false;
  if (mesh_) Object::Destroy(Ref<Object>(mesh_));
}

}  // namespace frontend
