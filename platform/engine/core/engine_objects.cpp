// The engine's object table: creation, activation, the lifecycle callbacks, destruction and
// the sweeps, and searches.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "platform/engine/core/destroyed_objects.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/transform.h"

namespace platform::engine {
namespace {

// DestroyedObjectCount; atomic, as engines of tests may run on threads of their own.
std::atomic<uint64_t> destroyedObjects{0};

// The object as a game object, or nullptr: GameObject is final, so one type comparison answers
// what a dynamic_cast would find by walking the hierarchy.
GameObject* AsGameObject(Object* object) {
  return typeid(*object) == typeid(GameObject) ? static_cast<GameObject*>(object) : nullptr;
}

}  // namespace

uint64_t DestroyedObjectCount() { return destroyedObjects.load(std::memory_order_relaxed); }

MonoBehaviour* Engine::BehaviourOf(Component* component) {
  return component->behaviour_ ? static_cast<MonoBehaviour*>(component) : nullptr;
}

// The subtree of `root` in pre-order, dead objects included.
std::vector<GameObject*> Engine::PreOrder(GameObject& root) {
  std::vector<GameObject*> order;
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    order.push_back(go);
    const auto& children = go->transform_->children_;
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      stack.push_back((*it)->gameObject_);
  }
  return order;
}

SceneRecord* Engine::RecordOf(int32_t handle) {
  for (auto& s : scenes_) {
    if (s->handle == handle) return s.get();
  }
  if (keptScene_ && keptScene_->handle == handle) return keptScene_.get();
  if (prototypes_ && prototypes_->handle == handle) return prototypes_.get();
  return nullptr;
}

SceneRecord* Engine::CreationScene() {
  if (prototypeDepth_ > 0) return prototypes_.get();
  if (buildingScene_ != nullptr) return buildingScene_;
  if (SceneRecord* active = RecordOf(activeScene_);
      active != nullptr && active->kind == SceneRecord::Kind::Normal) {
    return active;
  }
  scenes_.emplace_back(NewSceneRecord("", -1, SceneRecord::Kind::Normal));
  activeScene_ = scenes_.back()->handle;
  return scenes_.back().get();
}

SceneRecord* Engine::SceneOf(const GameObject& go) const {
  const GameObject* root = &go;
  while (const GameObject* parent = root->parentObject()) root = parent;
  return root->scene_;
}

GameObject* Engine::CreateGameObject(std::string&& name, bool rectTransform) {
  std::unique_ptr<GameObject> go(new GameObject(std::move(name), rectTransform));
  // As a RectTransform replacing the plain one would.
  if (rectTransform) NoteStructureChange();
  GameObject* raw = go.get();
  SceneRecord* scene = CreationScene();
  raw->scene_ = scene;
  raw->activeInHierarchy_ = scene->kind != SceneRecord::Kind::Prototypes;
  scene->roots.push_back(raw);
  raw->tableIndex_ = objects_.size();
  objects_.push_back(std::move(go));
  return raw;
}

void Engine::OnComponentAttached(GameObject& go, Component& component, uint32_t mask) {
  NoteStructureChange();
  auto* b = BehaviourOf(&component);
  if (b == nullptr) return;
  b->callbackMask_ = mask;
  // A prefab's prototype never wakes, so every pass would only skip its behaviours (and a level
  // scene registers its views' prefabs anew at each build, prototypes and all): they join the
  // lists if they ever wake.
  if (SceneOf(go) != prototypes_.get()) Enlist(*b);
  if (deferDepth_ > 0) {
    deferred_.emplace_back(&component);
    return;
  }
  if (go.activeInHierarchy_) WakeComponent(*b);
}

void Engine::Enlist(MonoBehaviour& b) {
  if (b.enlisted_) return;
  b.enlisted_ = true;
  const uint32_t mask = b.callbackMask_;
  if ((mask & kCallbackFixedUpdate) != 0) fixedUpdate_.push_back(&b);
  if ((mask & kCallbackUpdate) != 0) update_.push_back(&b);
  if ((mask & kCallbackLateUpdate) != 0) lateUpdate_.push_back(&b);
  if ((mask & kCallbackOnApplicationPause) != 0) pauseListeners_.push_back(&b);
  if ((mask & kCallbackOnApplicationFocus) != 0) focusListeners_.push_back(&b);
  if ((mask & kCallbackOnApplicationQuit) != 0) quitListeners_.push_back(&b);
}

void Engine::WakeComponent(MonoBehaviour& b) {
  if (b.awakened_ || !b.life_->alive) return;
  b.awakened_ = true;
  Enlist(b);
  constexpr uint32_t kFrameCallbacks =
      kCallbackStart | kCallbackFixedUpdate | kCallbackUpdate | kCallbackLateUpdate;
  if ((b.callbackMask_ & kFrameCallbacks) != 0) pendingStart_.push_back(&b);
  if ((b.callbackMask_ & kCallbackAwake) != 0) Guard(&b, [&] { b.Awake(); });
  RefreshEnabled(b);
}

void Engine::RefreshEnabled(MonoBehaviour& b) {
  const GameObject* go = b.gameObject_;
  if (go == nullptr || !b.awakened_) return;
  const bool should = b.life_->alive && b.enabled() && go->activeInHierarchy_;
  if (should == b.enabledNotified_) return;
  b.enabledNotified_ = should;
  if (should) {
    if ((b.callbackMask_ & kCallbackOnEnable) != 0) Guard(&b, [&] { b.OnEnable(); });
  } else {
    if ((b.callbackMask_ & kCallbackOnDisable) != 0) Guard(&b, [&] { b.OnDisable(); });
  }
}

void Engine::Wake(GameObject& root) {
  for (GameObject* go : PreOrder(root)) {
    if (go->dead_ || !go->activeInHierarchy_) continue;
    for (std::size_t i = 0; i < go->components_.size(); ++i) {
      if (auto* b = BehaviourOf(go->components_[i].get())) {
        if (b->awakened_) {
          RefreshEnabled(*b);
        } else {
          WakeComponent(*b);
        }
      }
    }
  }
}

void Engine::WakeLeftovers(std::vector<Ref<Component>>& deferred) {
  // What the main wake (a scene's roots, a prefab's copy) woke needs nothing more: nothing
  // defers during a wake, so a walk of its whole tree would find every callback sent. A tree is
  // walked only for a component still asleep; walking it for the others made every prefab copy
  // under a level walk the level's whole tree (a resume's views: quadratic in the network).
  for (const Ref<Component>& c : deferred) {
    Component* component = c.get();
    if (component == nullptr || component->gameObject_ == nullptr) continue;
    const MonoBehaviour* behaviour = BehaviourOf(component);
    if (behaviour != nullptr && behaviour->awakened_) continue;
    // One inactive in its hierarchy wakes when it is activated: a walk would not wake it.
    if (component->gameObject_->dead_ || !component->gameObject_->activeInHierarchy_) continue;
    GameObject* root = component->gameObject_;
    while (GameObject* parent = root->parentObject()) root = parent;
    if (!root->dead_) Wake(*root);
  }
}

void Engine::WithDeferredAwake(const std::function<void()>& body,
                               const std::function<void(std::vector<Ref<Component>>&)>& wake) {
  std::vector<Ref<Component>> outer;
  outer.swap(deferred_);
  const int32_t outerDepth = deferDepth_;
  deferDepth_ = 1;
  Guard(nullptr, body);
  std::vector<Ref<Component>> collected;
  collected.swap(deferred_);
  deferDepth_ = 0;
  wake(collected);
  deferDepth_ = outerDepth;
  deferred_.swap(outer);
  if (deferDepth_ > 0) {
    for (Ref<Component>& c : collected) {
      auto* b = BehaviourOf(c.get());
      if (b != nullptr && !b->awakened_) deferred_.push_back(std::move(c));
    }
  }
}

void Engine::SetActive(GameObject& go, bool active) {
  if (go.activating_) {
    Debug::LogError("GameObject::SetActive: '" + go.name() +
                    "' is already changing its activation; the nested call is refused");
    return;
  }
  if (go.activeSelf_ == active) return;
  go.activeSelf_ = active;
  go.activating_ = true;
  ApplyActivation(go);
  go.activating_ = false;
}

void Engine::ApplyActivation(GameObject& root) {
  const GameObject* parent = root.parentObject();
  const SceneRecord* scene = SceneOf(root);
  const bool parentActive =
      parent != nullptr ? parent->activeInHierarchy_
                        : (scene != nullptr && scene->kind != SceneRecord::Kind::Prototypes);
  // New flags first, pre-order; a subtree whose root keeps its flag keeps its own.
  if ((root.activeSelf_ && parentActive) == root.activeInHierarchy_) return;
  std::vector<GameObject*> changed;
  std::vector<std::pair<GameObject*, bool>> stack{{&root, parentActive}};
  while (!stack.empty()) {
    auto [go, above] = stack.back();
    stack.pop_back();
    const bool now = go->activeSelf_ && above;
    if (now == go->activeInHierarchy_) continue;
    go->activeInHierarchy_ = now;
    changed.push_back(go);
    const auto& children = go->transform_->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      stack.emplace_back((*it)->gameObject_, now);
    }
  }
  if (!changed.empty()) NoteStructureChange();
  if (!changed.empty() && parent != nullptr) parent->transform_->NotifyChildrenChanged();
  if (deferDepth_ > 0) return;  // the wake after the builder or factory sends the callbacks
  for (GameObject* go : changed) {
    if (go->dead_) continue;
    for (std::size_t i = 0; i < go->components_.size(); ++i) {
      auto* b = BehaviourOf(go->components_[i].get());
      if (b == nullptr) continue;
      if (go->activeInHierarchy_) {
        if (b->awakened_) {
          RefreshEnabled(*b);
        } else {
          WakeComponent(*b);
        }
      } else {
        RefreshEnabled(*b);
        b->StopAllCoroutines();
      }
    }
  }
}

void Engine::RemoveRoot(GameObject& go) {
  if (go.scene_ == nullptr) return;
  // A root is there once; mostly it is the newest, made a moment ago to be parented, so the
  // search runs from the back and the order of the others stays.
  auto& roots = go.scene_->roots;
  const auto at = std::find(roots.rbegin(), roots.rend(), &go);
  if (at != roots.rend()) roots.erase(std::next(at).base());
  go.scene_ = nullptr;
}

void Engine::Reparent(Transform& child, Transform* parent) {
  GameObject& go = *child.gameObject_;
  SceneRecord* scene = SceneOf(go);
  NoteStructureChange();
  if (child.parent_ != nullptr) {
    auto& siblings = child.parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &child), siblings.end());
  } else {
    RemoveRoot(go);
  }
  child.parent_ = parent;
  if (parent != nullptr) {
    // A parent of one child mostly gets more (a row its parts): room for a few at once.
    if (parent->children_.capacity() == 0) parent->children_.reserve(8);
    parent->children_.push_back(&child);
  } else if (scene != nullptr) {
    go.scene_ = scene;
    scene->roots.push_back(&go);
  }
  if (parent != nullptr && parent->gameObject_->marked_) {
    for (GameObject* o : PreOrder(go)) o->marked_ = true;  // it dies with its new parent
  }
  if (!go.activating_) {
    go.activating_ = true;
    ApplyActivation(go);
    go.activating_ = false;
  }
}

void Engine::MarkForDestroy(const Ref<Object>& object, float delay) {
  if (!object) return;
  if (delay > 0.0f) {
    delayed_.push_back({time_.time + delay, object});
    return;
  }
  Object* obj = object.get();
  if (obj->marked_) return;
  GameObject* go = AsGameObject(obj);
  if (go == nullptr && dynamic_cast<Transform*>(obj) != nullptr) {
    Debug::LogError("Object::Destroy: a transform cannot be destroyed; destroy its game object");
    return;
  }
  obj->marked_ = true;
  if (go != nullptr && !go->transform_->children_.empty()) {
    for (GameObject* o : PreOrder(*go)) o->marked_ = true;
  }
  marked_.push_back(object);
}

void Engine::KeepAcrossLoads(const Ref<Object>& object) {
  if (!object) return;
  GameObject* go = dynamic_cast<GameObject*>(object.get());
  if (go == nullptr) {
    if (auto* c = dynamic_cast<Component*>(object.get())) go = c->gameObject_;
  }
  if (go == nullptr) {
    Debug::LogWarning("DontDestroyOnLoad: only game objects and components can be kept");
    return;
  }
  if (go->parentObject() != nullptr) {
    Debug::LogWarning("DontDestroyOnLoad only works for root game objects: '" + go->name() + "'");
    return;
  }
  if (go->scene_ == keptScene_.get()) return;
  if (go->scene_ == nullptr || go->scene_->kind == SceneRecord::Kind::Prototypes) {
    Debug::LogWarning("DontDestroyOnLoad: a prefab's prototype cannot be kept");
    return;
  }
  RemoveRoot(*go);
  go->scene_ = keptScene_.get();
  keptScene_->roots.push_back(go);
}

void Engine::Sweep() {
  std::vector<Ref<Object>> batch;
  while (!marked_.empty()) {
    batch.swap(marked_);  // marks made by OnDestroy go in the next round
    for (const Ref<Object>& ref : batch) {
      Object* obj = ref.get();
      if (obj == nullptr) continue;
      if (GameObject* go = AsGameObject(obj)) {
        KillTree(*go);
      } else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (auto* b = BehaviourOf(c)) {
          KillComponent(*b);
        } else {
          KillComponentOnly(*c);
        }
      } else {
        DestroyAsset(*obj);
      }
    }
    batch.clear();
  }
  if (batch.capacity() > marked_.capacity()) marked_.swap(batch);  // the next marks reuse it
  FlushGraveyard();
}

void Engine::KillTree(GameObject& root) {
  if (root.dead_) return;
  NoteStructureChange();
  std::vector<GameObject*> killed;
  if (root.transform_->children_.empty()) {  // a leaf, as most destroyed objects are
    KillObject(root);
    if (root.transform_->children_.empty()) {
      Bury(root);
      return;
    }
    killed.push_back(&root);
  }
  // Objects made under the dying tree by its own OnDestroy go with it.
  for (bool more = true; more;) {
    more = false;
    for (GameObject* go : PreOrder(root)) {
      if (go->dead_) continue;
      more = true;
      KillObject(*go);
      killed.push_back(go);
    }
  }
  for (GameObject* go : killed) Bury(*go);
}

void Engine::KillObject(GameObject& go) {
  go.dead_ = true;
  // The behaviours it has now: a dying object's component list only grows (KillComponentOnly
  // leaves it alone), so those added by these callbacks come after `n` and are not called. The
  // first component is the transform.
  const std::size_t n = go.components_.size();
  const auto behaviour = [&go](std::size_t i) { return BehaviourOf(go.components_[i].get()); };
  for (std::size_t i = 1; i < n; ++i) {
    MonoBehaviour* b = behaviour(i);
    if (b != nullptr && b->enabledNotified_) {
      b->enabledNotified_ = false;
      if ((b->callbackMask_ & kCallbackOnDisable) != 0) Guard(b, [&] { b->OnDisable(); });
    }
  }
  for (std::size_t i = 1; i < n; ++i) {
    MonoBehaviour* b = behaviour(i);
    if (b != nullptr && b->awakened_ && (b->callbackMask_ & kCallbackOnDestroy) != 0) {
      Guard(b, [&] { b->OnDestroy(); });
    }
  }
  for (std::size_t i = 1; i < n; ++i) {
    if (MonoBehaviour* b = behaviour(i)) b->StopAllCoroutines();
  }
  for (auto& c : go.components_) c->life_->alive = false;
  go.life_->alive = false;
  destroyedObjects.fetch_add(1, std::memory_order_relaxed);
}

void Engine::Bury(GameObject& go) {
  NoteStructureChange();
  Transform* t = go.transform_;
  if (t->parent_ != nullptr && !t->parent_->gameObject_->dead_) {
    auto& siblings = t->parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), t), siblings.end());
    t->parent_->NotifyChildrenChanged();
  } else if (t->parent_ == nullptr && go.scene_ != nullptr) {
    ++go.scene_->buriedRoots;  // one compaction per flush, not one scan per root
  }
  passListsDirty_ = true;
  const std::size_t slot = go.tableIndex_;
  if (slot < objects_.size() && objects_[slot].get() == &go) {
    graveyard_.push_back(std::move(objects_[slot]));
    if (slot + 1 != objects_.size()) {
      objects_[slot] = std::move(objects_.back());
      objects_[slot]->tableIndex_ = slot;
    }
    objects_.pop_back();
  }
}

void Engine::KillComponent(MonoBehaviour& b) {
  if (!b.life_->alive) return;
  if (b.enabledNotified_) {
    b.enabledNotified_ = false;
    if ((b.callbackMask_ & kCallbackOnDisable) != 0) Guard(&b, [&] { b.OnDisable(); });
  }
  if (b.awakened_ && (b.callbackMask_ & kCallbackOnDestroy) != 0) {
    Guard(&b, [&] { b.OnDestroy(); });
  }
  b.StopAllCoroutines();
  KillComponentOnly(b);
}

void Engine::KillComponentOnly(Component& component) {
  NoteStructureChange();
  component.life_->alive = false;
  GameObject* go = component.gameObject_;
  if (go == nullptr || go->dead_) return;
  auto& list = go->components_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == &component) {
      componentGraveyard_.push_back(std::move(*it));
      list.erase(it);
      break;
    }
  }
  passListsDirty_ = true;
}

// Takes the buried roots out of the scene's roots, the others keeping their order. The scan runs
// from the back and stops at the last one buried (the newest roots die most), so that the memory
// of thousands of old live roots is not read.
void Engine::DropBuriedRoots(SceneRecord& scene) {
  if (scene.buriedRoots == 0) return;
  std::vector<GameObject*>& roots = scene.roots;
  std::size_t first = roots.size();
  std::size_t found = 0;
  for (std::size_t i = roots.size(); i > 0 && found < scene.buriedRoots; --i) {
    if (roots[i - 1]->dead_) {
      first = i - 1;
      ++found;
    }
  }
  roots.erase(std::remove_if(roots.begin() + static_cast<std::ptrdiff_t>(first), roots.end(),
                             [](const GameObject* g) { return g->dead_; }),
              roots.end());
  scene.buriedRoots = 0;
}

void Engine::FlushGraveyard() {
  if (!passListsDirty_) return;
  const auto dead = [](const MonoBehaviour* b) { return !b->life_->alive; };
  for (auto* list : {&fixedUpdate_, &update_, &lateUpdate_, &pauseListeners_, &focusListeners_,
                     &quitListeners_, &pendingStart_}) {
    std::erase_if(*list, dead);
  }
  passListsDirty_ = false;
  for (SceneRecord* scene : {keptScene_.get(), prototypes_.get()}) DropBuriedRoots(*scene);
  for (auto& scene : scenes_) DropBuriedRoots(*scene);
  // Destructors of game code run here and may mark or bury more; take them in rounds.
  std::vector<std::unique_ptr<GameObject>> objects;
  std::vector<std::unique_ptr<Component>> components;
  while (!graveyard_.empty() || !componentGraveyard_.empty()) {
    objects.swap(graveyard_);
    components.swap(componentGraveyard_);
    components.clear();
    objects.clear();
  }
  // The next dead reuse the room.
  if (objects.capacity() > graveyard_.capacity()) graveyard_.swap(objects);
  if (components.capacity() > componentGraveyard_.capacity()) componentGraveyard_.swap(components);
}

void Engine::VisitObjects(bool includeInactive, const std::function<bool(GameObject&)>& visitor) {
  std::vector<SceneRecord*> order;
  for (auto& s : scenes_) order.push_back(s.get());
  order.push_back(keptScene_.get());
  for (SceneRecord* scene : order) {
    const std::vector<GameObject*> roots = scene->roots;
    for (GameObject* root : roots) {
      std::vector<GameObject*> stack{root};
      while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        if (go->dead_ || (!includeInactive && !go->activeInHierarchy_)) continue;
        if (visitor(*go)) return;
        const auto& children = go->transform_->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
          stack.push_back((*it)->gameObject_);
        }
      }
    }
  }
}

Coroutine Engine::StartCoroutine(MonoBehaviour& owner, IEnumerator routine, std::string name) {
  const GameObject* go = owner.gameObject_;
  if (go == nullptr || !go->activeInHierarchy_ || go->marked_ || owner.marked_ ||
      !owner.life_->alive) {
    Debug::LogError("StartCoroutine: coroutine '" + name + "' of " + owner.ToString() +
                    " cannot start: its object is inactive or being destroyed");
    return {};
  }
  return coroutines_.Start(owner, std::move(routine), std::move(name));
}

Object* Engine::AdoptAsset(std::unique_ptr<Object> asset) {
  Object* raw = asset.get();
  assets_.emplace(raw->GetInstanceID(), std::move(asset));
  return raw;
}

void Engine::DestroyAsset(Object& asset) {
  asset.life_->alive = false;
  resources_->Forget(asset);
  for (auto it = prefabs_.begin(); it != prefabs_.end(); ++it) {
    if (it->second.get() == nullptr) {
      prefabs_.erase(it);
      break;
    }
  }
  assets_.erase(asset.GetInstanceID());
}

namespace detail {
void VisitObjects(bool includeInactive, const std::function<bool(GameObject&)>& visitor) {
  Engine::current().VisitObjects(includeInactive, visitor);
}
}  // namespace detail

}  // namespace platform::engine
