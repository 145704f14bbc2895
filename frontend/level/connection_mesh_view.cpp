/*
 * Draws the area enclosed by a ring of links around a store, and keeps one such area per store.
 * LevelAreas listens to the relay's loop events, checks that the store and links belong to the
 * current level, and instantiates a ConnectionMeshView. Its Build turns the links into a triangle
 * fan and follows the store's GrowingChanged event, and Update then scrolls the material. Since
 * areas come from events, LevelAreas has to be subscribed before the loops are announced.
 */
#include "frontend/level/connection_mesh_view.h"

#include <algorithm>
#include <cstddef>

#include "frontend/level/grid_math.h"
#include "frontend/level/level_script.h"
#include "frontend/level/level_view_prefabs.h"
#include "frontend/level/store_view.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/mesh_filter.h"
#include "simulation/model/level_link.h"
#include "simulation/model/level_node.h"
#include "simulation/model/level_state.h"
#include "simulation/model/observable_store.h"

namespace frontend {

using platform::engine::Ref;
using platform::engine::Vector2;
using platform::engine::Vector3;

// Makes a flat fan at depth z, with vertex 0 in the middle and the rim from vertex 1. Three linked
// nodes give 4 vertices and the triangles (0,1,2), (0,2,3), (0,3,1). No links, or no second link
// at the first one's end node, give an empty fan.
ConnectionMeshView::Fan ConnectionMeshView::BuildFan(Vector3 centre,
                                                     const std::vector<RingLink>& links, float z) {
  Fan fan;
  if (links.empty()) return fan;
  const auto at = [z](Vector3 p) {
    p.z = z;
    return p;
  };
  centre.z = z;
  fan.vertices.push_back(centre);
  fan.uvs.emplace_back(0.5f, 1.0f);

  // Junctions in ring order, from the end node of the first link.
  std::vector<Vector3> points;
  // Links may come in any order and direction, so the ring is walked by matching node indices. For
  // 1-2, 2-3, 3-1 the walk starts at 2, crosses the second link to 3, the third to 1 and the first
  // back to 2, collecting junctions 2, 3, 1.
  int32_t v = links[0].to;
  std::size_t last = 0;
  // If the chain breaks, v and last stay as they are, so the remaining steps add nothing and
  // points is shorter than links.
  for (std::size_t step = 0; step < links.size(); ++step) {
    for (std::size_t k = 0; k < links.size(); ++k) {
      // Skips the link just crossed, which also touches v and would lead straight back.
      if (k == last) continue;
      const RingLink& link = links[k];
      if (link.to == v) {
        points.push_back(at(link.toAt));
        v = link.from;
      } else if (link.from == v) {
        points.push_back(at(link.fromAt));
        v = link.to;
      } else {
        continue;
      }
      last = k;
      break;
    }
  }
  if (points.empty()) return Fan{};
  // An odd rim: the first junction closes a ring of an even number of links.
  const int32_t found = static_cast<int32_t>(points.size());
  // Four junctions give a rim of 5, the fifth being a copy of the first; three stay 3.
  const int32_t rim = found % 2 == 1 ? found : found + 1;
  for (int32_t i = 0; i < rim; ++i) {
    fan.vertices.push_back(i < found ? points[static_cast<std::size_t>(i)] : points.front());
    fan.uvs.emplace_back(i % 2 == 0 ? 0.0f : 1.0f, 0.0f);
  }
  for (int32_t k = 1; k <= found; ++k) {
    // An odd count has no copied vertex, so its last triangle returns to vertex 1. With the copy,
    // k + 1 reaches it.
    const bool closing = rim == found && k == found;
    fan.triangles.insert(fan.triangles.end(), {0, k, closing ? 1 : k + 1});
  }
  return fan;
}

void ConnectionMeshView::Build(const simulation::ObservableStore& store,
                               const std::vector<const simulation::LevelLink*>& links,
                               Ref<LevelScript> level) {
  store_ = &store;
  links_ = links;
  // This object's own depth is the fallback when the store has no StoreView.
  float z = transform()->localPosition().z;
  for (const Ref<StoreView>& view : platform::engine::Object::FindObjectsOfType<StoreView>()) {
    if (view->Store() == &store) {
      z = view->transform()->localPosition().z - 1.0f;
      break;
    }
  }
  renderer_ = GetComponent<platform::engine::Renderer>();
  block_ = platform::engine::MaterialPropertyBlock();
  // The slots don't follow the array's order: A takes entry 2, B entry 0 and C entry 1.
  block_.SetColor(kColorA, kAreaColours[2]);
  block_.SetColor(kColorB, kAreaColours[0]);
  block_.SetColor(kColorC, kAreaColours[1]);
  if (renderer_) renderer_->SetPropertyBlock(block_);
  (void)level;

  std::vector<RingLink> ring;
  ring.reserve(links.size());
  for (const simulation::LevelLink* link : links) {
    if (link == nullptr || link->From == nullptr || link->To == nullptr) continue;
    ring.push_back({link->FromIndex, link->ToIndex,
                    GridMath::GridToWorld(link->From->Position.ToPacked()),
                    GridMath::GridToWorld(link->To->Position.ToPacked())});
  }
  const Fan fan = BuildFan(GridMath::GridToWorld(store.Position.ToPacked()), ring, z);
  if (Ref<platform::engine::MeshFilter> filter = GetComponent<platform::engine::MeshFilter>()) {
    // The mesh is made once and refilled by a later Build; this view owns it and destroys it in
    // OnDestroy.
    if (!mesh_) {
      mesh_ = platform::engine::Mesh::Create("EnclosedArea");
      filter->SetSharedMesh(mesh_);
    }
    mesh_->Clear();
    mesh_->SetVertices(fan.vertices);
    mesh_->SetTriangles(fan.triangles, 0);
    mesh_->SetUVs(0, fan.uvs);
    mesh_->RecalculateBounds();
  }
  if (renderer_) renderer_->SetEnabled(true);
  // The cast is there to subscribe to the event; no value of the store is changed through it.
  auto& events = const_cast<simulation::ObservableStore&>(store);
  flagChanged_ = events.GrowingChanged.Subscribe(
      [this](simulation::EventSender, const simulation::ObservableStoreFlagEventArgs& e) {
        OnStoreFlagChanged(e.NewValue);
      });
}

void ConnectionMeshView::OnStoreFlagChanged(bool growing) {
  if (renderer_) renderer_->SetEnabled(growing);
}

void ConnectionMeshView::Update() {
  if (!renderer_ || paused_.Hold()) return;
  // block_ still holds the colours from Build, so sending it whole keeps them while the offset
  // moves.
  block_.SetFloat(kOffset, scrollSpeed * -paused_.Time());
  renderer_->SetPropertyBlock(block_);
}

void ConnectionMeshView::OnDestroy() {
  flagChanged_.Unsubscribe();
  if (mesh_) platform::engine::Object::Destroy(Ref<platform::engine::Object>(mesh_));
  mesh_ = nullptr;
  store_ = nullptr;
}

// ---- LevelAreas ----

LevelAreas& LevelAreas::For(LevelScript& level) {
  Ref<LevelAreas> areas = level.GetComponent<LevelAreas>();
  if (!areas) {
    areas = level.gameObject()->AddComponent<LevelAreas>();
    areas->levelScript = Ref<LevelScript>(&level);
  }
  // Subscribe returns early without levelScript, so it comes after the assignment. Its flag keeps
  // repeated For calls from subscribing twice.
  areas->Subscribe();
  return *areas;
}

void LevelAreas::Subscribe() {
  if (subscribed_ || !levelScript) return;
  subscribed_ = true;
  LevelRelay& relay = levelScript->Relay();
  subscriptions_.push_back(relay.GrowthLoopFormed.Subscribe(
      [this](simulation::EventSender, const simulation::NetworkGroupEventArgs& e) {
        OnLoop(e.Subject, e.Items);
      }));
  subscriptions_.push_back(relay.GrowthLoopKept.Subscribe(
      [this](simulation::EventSender, const simulation::NetworkGroupEventArgs& e) {
        OnLoop(e.Subject, e.Items);
      }));
  subscriptions_.push_back(relay.GrowthLoopLost.Subscribe(
      [this](simulation::EventSender, const simulation::NetworkNoticeEventArgs& e) {
        OnLoopLost(e.Subject);
      }));
}

// Drops the records without destroying the view objects, which were instantiated under the level's
// transform.
void LevelAreas::OnDestroy() {
  subscriptions_.clear();
  areas_.clear();
}

// Loops come whole with the level's events; a rebuilt level announces its loops again.
void LevelAreas::Build() {}

void LevelAreas::Clear() {
  for (const Area& area : areas_) {
    if (area.view)
      platform::engine::Object::Destroy(Ref<platform::engine::Object>(area.view->gameObject()));
  }
  areas_.clear();
}

Ref<ConnectionMeshView> LevelAreas::AreaOf(const simulation::ObservableStore* store) const {
  for (const Area& area : areas_) {
    if (area.store == store) return area.view;
  }
  return nullptr;
}

// Compares by identity: the store must be one of the level's own, and a link with Id 7 must be the
// very object in Links[7]. A null link or an Id out of range refuses the whole loop.
bool LevelAreas::IsOfLevel(const simulation::ObservableStore* store,
                           const std::vector<simulation::LevelLink*>& links) const {
  if (store == nullptr || !levelScript || !levelScript->Query().HasLevel()) return false;
  const simulation::LevelState& state = levelScript->Query().State();
  const auto hasStore = std::any_of(state.Stores.begin(), state.Stores.end(),
                                    [store](const auto& s) { return s.get() == store; });
  if (!hasStore) return false;
  return std::all_of(links.begin(), links.end(), [&state](const simulation::LevelLink* link) {
    return link != nullptr && link->Id >= 0 &&
           static_cast<std::size_t>(link->Id) < state.Links.size() &&
           state.Links[static_cast<std::size_t>(link->Id)].get() == link;
  });
}

void LevelAreas::OnLoop(const simulation::ObservableStore* store,
                        const std::vector<simulation::LevelLink*>& links) {
  if (!IsOfLevel(store, links)) return;
  const std::vector<const simulation::LevelLink*> ring(links.begin(), links.end());
  auto found = std::find_if(areas_.begin(), areas_.end(),
                            [store](const Area& a) { return a.store == store; });
  if (found != areas_.end()) {
    std::vector<const simulation::LevelLink*> a = found->links;
    std::vector<const simulation::LevelLink*> b = ring;
    // Sorted copies make the comparison independent of order, so the same links announced from
    // another starting point keep the existing view.
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    if (a == b && found->view) return;
    if (found->view)
      platform::engine::Object::Destroy(Ref<platform::engine::Object>(found->view->gameObject()));
    areas_.erase(found);
  }
  // An outdated area is already gone here, so without the prefab the store ends up with none.
  if (!platform::engine::PrefabRegistry::Contains(level_view_prefabs::kEnclosedArea)) return;
  const Ref<platform::engine::Prefab> prefab =
      platform::engine::Resources::Load<platform::engine::Prefab>(
          level_view_prefabs::kEnclosedArea);
  Ref<ConnectionMeshView> view = platform::engine::Object::Instantiate(
      prefab->As<ConnectionMeshView>(), levelScript->transform());
  if (!view) return;
  view->Build(*store, ring, levelScript);
  areas_.push_back({store, ring, view});
}

void LevelAreas::OnLoopLost(const simulation::ObservableStore* store) {
  auto found = std::find_if(areas_.begin(), areas_.end(),
                            [store](const Area& a) { return a.store == store; });
  if (found == areas_.end()) return;
  if (found->view)
    platform::engine::Object::Destroy(Ref<platform::engine::Object>(found->view->gameObject()));
  areas_.erase(found);
}

// Build itself does nothing; the call to For matters, as it creates the component and subscribes
// it to the loop events.
void BuildAreaViews(LevelScript& level) { LevelAreas::For(level).Build(); }
// The subscriptions survive clearing, so loops announced later can get views again.
void ClearAreaViews(LevelScript& level) { LevelAreas::For(level).Clear(); }

}  // namespace frontend
