#pragma once

// Game objects: a name, an active flag, a transform and components, in a scene.
//
//   Ref<GameObject> go = GameObject::Create("Popup");     // in the active scene, at its root
//   Ref<PopupView> view = go->AddComponent<PopupView>();  // Awake, OnEnable before this returns
//   go->SetActive(false);                                 // OnDisable; its coroutines stop
//   Ref<Text> label = go->GetComponentInChildren<Text>(); // self first, then pre-order
//
// AddComponent inside a scene builder or a prefab factory waits with Awake until the builder or
// factory returns. A constructor that throws adds nothing.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/core/component.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/object_memory.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/scene.h"
#include "platform/engine/core/transform.h"

namespace platform::engine {

namespace detail {
template <class T>
constexpr uint32_t CallbackMaskOf() {
  if constexpr (std::is_base_of_v<MonoBehaviour, T>) {
    static_assert(
        requires { T::EngineCallbackMask(); }, "declare the component with ENGINE_COMPONENT(T)");
    return T::EngineCallbackMask();
  } else {
    return 0;
  }
}
// Visits objects in search order until the visitor returns true.
void VisitObjects(bool includeInactive, const std::function<bool(GameObject&)>& visitor);
}  // namespace detail

class GameObject final : public Object {
 public:
  static Ref<GameObject> Create(std::string name = "New Game Object");
  // A UI object: one whose transform is a RectTransform from the start (the same object as
  // Create followed by EnsureRectTransform, without making the plain transform first).
  static Ref<GameObject> CreateWithRectTransform(std::string name = "New Game Object");
  ~GameObject() override;

  std::string_view GetTypeName() const override { return "GameObject"; }
  Ref<Transform> transform() const { return Ref<Transform>(transform_); }
  Scene scene() const;
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Refused (an error) while this object's own activation is changing.
  void SetActive(bool active);

  // Adds a component; a class with `static void AddRequiredComponents(GameObject&)` gets what it
  // needs first (UI graphics a RectTransform and a CanvasRenderer). Adding a RectTransform
  // replaces the plain transform (handles to the old one turn null).
  template <class T>
  Ref<T> AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    static_assert(!std::is_same_v<T, Transform>, "every game object has its one transform");
    if constexpr (std::is_same_v<T, RectTransform>) {
      return Ref<RectTransform>(EnsureRectTransform());
    } else {
      if constexpr (requires(GameObject & g) { T::AddRequiredComponents(g); }) {
        T::AddRequiredComponents(*this);
      }
      std::unique_ptr<T> component(new T());
      T* raw = component.get();
      Attach(std::move(component), detail::CallbackMaskOf<T>(),
             std::is_base_of_v<MonoBehaviour, T>);
      return Ref<T>(raw);
    }
  }
  // The object's RectTransform, made from its plain transform when it has none.
  RectTransform* EnsureRectTransform();

  // The layer (0 to 31; the UI layer is 5) and the tag ("Untagged", "MainCamera", ...).
  int32_t layer() const { return layer_; }
  // Refused (an error) outside 0 to 31.
  void SetLayer(int32_t layer);
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  template <class T>
  Ref<T> GetComponent() const {
    for (const auto& c : components_) {
      if (T* cast = ComponentCast<T>(c.get())) return Ref<T>(cast);
    }
    return nullptr;
  }
  template <class T>
  std::vector<Ref<T>> GetComponents() const {
    std::vector<Ref<T>> found;
    for (const auto& c : components_) {
      if (T* cast = ComponentCast<T>(c.get())) found.emplace_back(cast);
    }
    return found;
  }
  // Self first, then the children in pre-order; inactive objects only with `includeInactive`.
  template <class T>
  Ref<T> GetComponentInChildren(bool includeInactive = false) const {
    Ref<T> found;
    VisitSubtree(includeInactive, [&](const GameObject& go) {
      found = go.GetComponent<T>();
      return static_cast<bool>(found);
    });
    return found;
  }
  template <class T>
  std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<Ref<T>> found;
    VisitSubtree(includeInactive, [&](const GameObject& go) {
      for (auto& c : go.GetComponents<T>()) found.push_back(std::move(c));
      return false;
    });
    return found;
  }
  // Self first, then each parent up to the root.
  template <class T>
  Ref<T> GetComponentInParent() const {
    for (const GameObject* go = this; go != nullptr; go = go->parentObject()) {
      if (Ref<T> found = go->GetComponent<T>()) return found;
    }
    return nullptr;
  }
  // By the name ENGINE_COMPONENT declared (or the engine's class name).
  Ref<Component> GetComponent(std::string_view typeName) const;

  // The first active object with that name, in search order; a path "a/b" names a root and a
  // descendant.
  static Ref<GameObject> Find(std::string_view name);

  // Internal: the components in add order (the transform first).
  using ComponentList =
      std::vector<std::unique_ptr<Component>, ObjectMemoryAllocator<std::unique_ptr<Component>>>;
  const ComponentList& components() const { return components_; }
  // Internal: the parent's object, and the transform of a live object, without making handles.
  GameObject* parentObject() const;
  Transform* transformPointer() const { return transform_; }
  // Internal: the transform when it is a RectTransform, else null.
  RectTransform* rectTransformPointer() const {
    return rectTransform_ ? static_cast<RectTransform*>(transform_) : nullptr;
  }

 private:
  friend class Engine;
  friend class Transform;
  GameObject(std::string&& name, bool rectTransform);

  void Attach(std::unique_ptr<Component> component, uint32_t mask, bool behaviour);
  void VisitSubtree(bool includeInactive,
                    const std::function<bool(const GameObject&)>& visitor) const;

  Transform* transform_ = nullptr;
  bool rectTransform_ = false;  // transform_ is a RectTransform
  ComponentList components_;
  SceneRecord* scene_ = nullptr;  // for roots; children follow their root
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool activating_ = false;  // its own SetActive is running
  int32_t layer_ = 0;
  std::string tag_ = "Untagged";
  bool dead_ = false;
  std::size_t tableIndex_ = 0;  // its place in the engine's table of objects
  std::string prefabPath_;      // the prefab a clone or prototype root was made from
};

template <class T>
Ref<T> Component::GetComponent() const {
  return gameObject_ != nullptr ? gameObject_->GetComponent<T>() : Ref<T>();
}
template <class T>
std::vector<Ref<T>> Component::GetComponents() const {
  return gameObject_ != nullptr ? gameObject_->GetComponents<T>() : std::vector<Ref<T>>();
}
template <class T>
Ref<T> Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_ != nullptr ? gameObject_->GetComponentInChildren<T>(includeInactive)
                                : Ref<T>();
}
template <class T>
std::vector<Ref<T>> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_ != nullptr ? gameObject_->GetComponentsInChildren<T>(includeInactive)
                                : std::vector<Ref<T>>();
}
template <class T>
Ref<T> Component::GetComponentInParent() const {
  return gameObject_ != nullptr ? gameObject_->GetComponentInParent<T>() : Ref<T>();
}

template <class T>
Ref<T> Object::FindObjectOfType(bool includeInactive) {
  Ref<T> found;
  detail::VisitObjects(includeInactive, [&](GameObject& go) {
    found = go.GetComponent<T>();
    return static_cast<bool>(found);
  });
  return found;
}

template <class T>
std::vector<Ref<T>> Object::FindObjectsOfType(bool includeInactive) {
  std::vector<Ref<T>> found;
  detail::VisitObjects(includeInactive, [&](GameObject& go) {
    for (auto& c : go.GetComponents<T>()) found.push_back(std::move(c));
    return false;
  });
  return found;
}

}  // namespace platform::engine
