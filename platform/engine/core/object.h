#pragma once

// The base of everything the engine owns and game code refers to by `Ref`: game objects,
// components and runtime assets. Every object has a name and an instance id that is never
// reused within an engine; passes and searches follow these ids.
//
//   Object::Destroy(panel);              // marks it; it goes at the frame's next sweep
//   Object::Destroy(toast, 2.0f);        // after two seconds of scaled time
//   Object::DontDestroyOnLoad(manager);  // survives single scene loads (roots only)
//   auto clone = Object::Instantiate(Resources::Load<Prefab>("UI/Toast")->As<ToastView>());
//   auto timer = Object::FindObjectOfType<PromiseTimerUpdater>();
//
// The templates are defined in game_object.h (finds) and prefab.h (Instantiate).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/object_memory.h"
#include "platform/engine/core/ref.h"

namespace platform::engine {

class Engine;
class Transform;
template <class T>
class PrefabRef;

class Object {
 public:
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Objects' memory comes from the running engine's store of blocks (ObjectMemory); over-aligned
  // ones use the heap.
  static void* operator new(std::size_t size) { return ObjectMemory::Allocate(size); }
  static void operator delete(void* block, std::size_t size) noexcept {
    ObjectMemory::Free(block, size);
  }
  static void* operator new(std::size_t size, std::align_val_t align) {
    return ::operator new(size, align);
  }
  // The unsized global form: clang offers the sized ones only with -fsized-deallocation.
  static void operator delete(void* block, std::size_t, std::align_val_t align) noexcept {
    ::operator delete(block, align);
  }

  virtual const std::string& name() const { return name_; }
  virtual void SetName(std::string name) { name_ = std::move(name); }
  int32_t GetInstanceID() const { return id_; }
  // The type's name as ENGINE_COMPONENT (or the engine's own classes) declares it.
  virtual std::string_view GetTypeName() const { return "Object"; }
  // "name (Type)", the textual form log lines use.
  std::string ToString() const;

  // Marks the object (a game object with its whole subtree, or one component) for destruction
  // at the next sweep, or after `t` seconds of scaled time. Empty and dead handles are ignored.
  static void Destroy(Ref<Object> object, float t = 0.0f);
  // Moves a root game object (or a component's root object) into the scene that single loads
  // keep. Objects that are not roots stay where they are, with a warning.
  static void DontDestroyOnLoad(Ref<Object> object);

  // A new instance of the prefab, made by its factory, named "<root>(Clone)", placed under
  // `parent` (or at the root of the active scene) and awake when this returns.
  template <class T>
  static Ref<T> Instantiate(const PrefabRef<T>& prefab, Ref<Transform> parent = nullptr,
                            bool worldPositionStays = false);
  // A new instance of the prefab a live object was made from; a live object that was not made
  // from a prefab cannot be cloned (an error, and nothing).
  template <class T>
  static Ref<T> Instantiate(const Ref<T>& original, Ref<Transform> parent = nullptr,
                            bool worldPositionStays = false);

  // The first component of type T on an object active in the loaded scenes (or any object, with
  // `includeInactive`), in search order: scenes in load order, then the kept scene; roots in
  // order, each subtree in pre-order; components in add order. Enabled or not, marked for
  // destruction or not; prefab prototypes never.
  template <class T>
  static Ref<T> FindObjectOfType(bool includeInactive = false);
  template <class T>
  static std::vector<Ref<T>> FindObjectsOfType(bool includeInactive = false);

 protected:
  Object();
  explicit Object(std::string name);

 private:
  friend class Engine;
  friend class Component;  // reads its object's life without making a handle
  friend std::shared_ptr<LifeBlock> detail::LifeOf(const Object* object);

  int32_t id_;
  std::string name_;
  std::shared_ptr<LifeBlock> life_;
  bool marked_ = false;  // Destroy was called; the next sweep takes it
};

}  // namespace platform::engine
