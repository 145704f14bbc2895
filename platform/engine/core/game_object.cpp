/*
 * Builds game objects and answers questions about their hierarchy. Creation, activation and
 * component wake-up go through the current engine, while the object owns its components and keeps
 * a raw pointer to its transform, which also sits first in the component list. Lookups walk up the
 * parent links or down the subtree in pre-order. Turning a plain transform into a RectTransform
 * swaps that component in place and relinks its neighbours.
 */
#include "platform/engine/core/game_object.h"

#include "platform/engine/core/debug.h"
#include "platform/engine/core/engine.h"

namespace platform::engine {

GameObject::GameObject(std::string&& name, bool rectTransform)
    : Object(std::move(name)), rectTransform_(rectTransform) {
  // A fresh RectTransform stands where a replaced fresh plain transform would: at the origin,
  // anchored there, 100 by 100.
  std::unique_ptr<Transform> transform(rectTransform ? new RectTransform() : new Transform());
  transform_ = transform.get();
  transform_->gameObject_ = this;
  components_.reserve(4);  // the transform and the few components most objects get
  // Slot 0 must hold the transform: EnsureRectTransform replaces it by that index.
  components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

Ref<GameObject> GameObject::Create(std::string name) {
  return Ref<GameObject>(Engine::current().CreateGameObject(std::move(name)));
}

Ref<GameObject> GameObject::CreateWithRectTransform(std::string name) {
  return Ref<GameObject>(Engine::current().CreateGameObject(std::move(name), true));
}

Scene GameObject::scene() const {
  // The record is kept on roots, so climb first; a root without one gives a default Scene.
  const GameObject* root = this;
  while (const GameObject* parent = root->parentObject()) root = parent;
  return root->scene_ != nullptr ? Scene(root->scene_->handle) : Scene();
}

GameObject* GameObject::parentObject() const {
  const Transform* parent = transform_->parentTransform();
  return parent != nullptr ? parent->gameObjectPointer() : nullptr;
}

void GameObject::SetActive(bool active) { Engine::current().SetActive(*this, active); }

void GameObject::SetLayer(int32_t layer) {
  if (layer < 0 || layer > 31) {
    Debug::LogError("GameObject::SetLayer: layer " + std::to_string(layer) +
                    " is not in 0 to 31 ('" + name() + "')");
    return;
  }
  layer_ = layer;
}

namespace detail {

RectTransform* AsRectTransform(const Component* c) noexcept {
  // As dynamic_cast: also while the object is being destroyed.
  const GameObject* go = c->gameObject_;
  // Compares pointers instead of casting: a component is a RectTransform when it is its object's
  // transform and the object is flagged as having one. The argument must not be null.
  return go != nullptr && go->transformPointer() == c ? go->rectTransformPointer() : nullptr;
}

}  // namespace detail

RectTransform* GameObject::EnsureRectTransform() {
  if (rectTransform_) return static_cast<RectTransform*>(transform_);
  Engine::current().NoteStructureChange();
  std::unique_ptr<RectTransform> made(new RectTransform());
  RectTransform* rt = made.get();
  Transform* old = transform_;
  rt->gameObject_ = this;
  rt->localPosition_ = old->localPosition_;
  rt->localRotation_ = old->localRotation_;
  rt->localScale_ = old->localScale_;
  rt->parent_ = old->parent_;
  rt->children_ = old->children_;
  if (rt->parent_ != nullptr) {
    // Replaces the entry where it stands to keep the sibling order: {p, old, q} becomes {p, new,
    // q}.
    for (Transform*& sibling : rt->parent_->children_) {
      if (sibling == old) sibling = rt;
    }
  }
  for (Transform* child : rt->children_) child->parent_ = rt;
  old->parent_ = nullptr;
  old->children_.clear();
  // This must move on before slot 0 is overwritten, since that assignment destroys the old
  // transform.
  transform_ = rt;
  rectTransform_ = true;
  components_[0] = std::move(made);          // the old transform goes, and handles to it turn null
  rt->SetLocalPosition(rt->localPosition_);  // anchoredPosition from where it stands
  rt->Reapply();
  return rt;
}

void GameObject::Attach(std::unique_ptr<Component> component, uint32_t mask, bool behaviour) {
  Component* raw = component.get();
  raw->gameObject_ = this;
  raw->behaviour_ = behaviour;
  components_.push_back(std::move(component));
  // Comes last because it can run Awake before returning, and Awake may ask for its object or its
  // sibling components.
  Engine::current().OnComponentAttached(*this, *raw, mask);
}

void GameObject::VisitSubtree(bool includeInactive,
                              const std::function<bool(const GameObject&)>& visitor) const {
  std::vector<const GameObject*> stack{this};
  while (!stack.empty()) {
    const GameObject* go = stack.back();
    stack.pop_back();
    // Skipping an object skips its whole subtree, as its children are never pushed. This holds for
    // the starting object too, so an inactive start yields nothing unless includeInactive is set.
    if (go->dead_ || (!includeInactive && !go->activeInHierarchy_)) continue;
    if (visitor(*go)) return;
    const auto& children = go->transform_->children();
    // Pushing in reverse makes the first child pop next, which gives pre-order.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      if (const GameObject* child = (*it)->gameObject().get()) stack.push_back(child);
    }
  }
}

Ref<Component> GameObject::GetComponent(std::string_view typeName) const {
  for (const auto& c : components_) {
    if (c->GetTypeName() == typeName) return Ref<Component>(c.get());
  }
  return nullptr;
}

Ref<GameObject> GameObject::Find(std::string_view name) {
  const std::size_t slash = name.find('/');
  // Without a slash this is the whole name; "kept/keptChild" splits into the root "kept" and the
  // rest "keptChild".
  const std::string_view first = name.substr(0, slash);
  Ref<GameObject> found;
  Engine::current().VisitObjects(false, [&](GameObject& go) {
    if (go.name() != first) return false;
    if (slash == std::string_view::npos) {
      found = Ref<GameObject>(&go);
      return true;
    }
    if (go.parentObject() != nullptr) return false;  // a path starts at a root
    const Ref<Transform> t = go.transform()->Find(name.substr(slash + 1));
    // The visit covers active objects, but the descendant may be inactive, so it is checked here.
    // On a miss the search goes on to another root of the same name.
    if (t && t->gameObject()->activeInHierarchy()) {
      found = t->gameObject();
      return true;
    }
    return false;
  });
  return found;
}

}  // namespace platform::engine
