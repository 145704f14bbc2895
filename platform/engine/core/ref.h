#pragma once

// Non-owning handles to engine objects.
//
// A `Ref<T>` shares a small life block with its object. Once the object is destroyed (at the
// sweep after `Object::Destroy`, or when its scene unloads) every handle to it turns false, so the
// engine's "x == null" test is `!x`. Using an empty or dead handle throws
// `NullReferenceException` or `MissingReferenceException`; it never touches freed memory.
//
//   Ref<GameObject> go = GameObject::Create("Panel");
//   Object::Destroy(go);          // still true and readable until the sweep
//   ...                           // next sweep
//   if (!go) { ... }              // destroyed
//   go->name();                   // throws MissingReferenceException
//
// Handles are main-thread values: never hand one to another thread.

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace platform::engine {

class Object;

// A handle that was never set (or was set to nothing) was used.
class NullReferenceException : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// A handle to an object that has been destroyed was used.
class MissingReferenceException : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Shared by an object and every handle to it; outlives the object.
struct LifeBlock {
  Object* object = nullptr;
  bool alive = true;
};

namespace detail {
[[noreturn]] void ThrowDeadReference(const LifeBlock* life);
std::shared_ptr<LifeBlock> LifeOf(const Object* object);
}  // namespace detail

template <class T>
class Ref {
 public:
  Ref() noexcept = default;
  Ref(std::nullptr_t) noexcept {}  // NOLINT: a handle converts from nullptr like a pointer
  explicit Ref(T* object) : ptr_(object) {
    if (object != nullptr) life_ = detail::LifeOf(object);
  }
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)  // NOLINT: upcasts are implicit
  noexcept : ptr_(other.ptr_), life_(other.life_) {}

  // The existence test: false when empty or destroyed.
  explicit operator bool() const noexcept { return life_ && life_->alive; }
  friend bool operator==(const Ref& r, std::nullptr_t) noexcept { return !r; }
  // Two handles are equal when they name the same object, or both name nothing alive.
  template <class U>
  friend bool operator==(const Ref& a, const Ref<U>& b) noexcept {
    const bool aliveA = static_cast<bool>(a);
    const bool aliveB = static_cast<bool>(b);
    if (!aliveA || !aliveB) return aliveA == aliveB;
    return a.lifeBlock() == b.lifeBlock();
  }

  T* operator->() const {
    if (!*this) detail::ThrowDeadReference(life_.get());
    return ptr_;
  }
  T& operator*() const { return *operator->(); }
  // The object, or nullptr when the handle is empty or dead.
  T* get() const noexcept { return *this ? ptr_ : nullptr; }
  // The plain reference test, ignoring destruction: true only for a handle never set.
  bool IsEmptyReference() const noexcept { return life_ == nullptr; }
  // The block shared with the object (its identity), or nullptr for an empty handle.
  const LifeBlock* lifeBlock() const noexcept { return life_.get(); }

  // The same object as another type, or an empty handle when it is not one.
  template <class U>
  Ref<U> As() const noexcept {
    Ref<U> result;
    if (!*this) return result;
    if (U* cast = dynamic_cast<U*>(ptr_)) {
      result.ptr_ = cast;
      result.life_ = life_;
    }
    return result;
  }

 private:
  template <class U>
  friend class Ref;
  T* ptr_ = nullptr;
  std::shared_ptr<LifeBlock> life_;
};

}  // namespace platform::engine
