#pragma once

// The base of game components with callbacks. Each component class declares its type name with
// ENGINE_COMPONENT, which also tells the engine at compile time which callbacks it overrides:
// only those components join each pass of the frame.
//
//   class Spinner final : public MonoBehaviour {
//    public:
//     ENGINE_COMPONENT(Spinner);
//     float speed = 90.0f;                       // inspector field, with its default
//    protected:
//     void Update() override { transform()->Rotate({0, 0, speed * Time::deltaTime()}); }
//   };
//   Ref<Spinner> s = go->AddComponent<Spinner>();   // Awake and OnEnable run before this returns
//
// Lifecycle: Awake once when the object is first active (even when disabled), OnEnable after it
// and each time the component becomes enabled and active, Start once in the next Start pass
// (waiting while disabled), OnDisable when disabled or deactivated (deactivation also stops its
// coroutines), OnDestroy at the sweep or the unload that removes an awakened component.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/core/component.h"
#include "platform/engine/core/coroutine.h"

namespace platform::engine {

class MonoBehaviour;

// The collider messages of the pointer (OnMouseEnter, ...), sent by the render layer.
enum class MouseMessage : int32_t { Enter, Exit, Down, Drag, Up, UpAsButton };

namespace detail {
// Sends one collider message to a behaviour that overrides it; exceptions are logged.
void SendMouseMessage(MonoBehaviour& behaviour, MouseMessage message);
}  // namespace detail

// One bit per callback that a component may override.
enum CallbackBit : uint32_t {
  kCallbackAwake = 1u << 0,
  kCallbackOnEnable = 1u << 1,
  kCallbackStart = 1u << 2,
  kCallbackFixedUpdate = 1u << 3,
  kCallbackUpdate = 1u << 4,
  kCallbackLateUpdate = 1u << 5,
  kCallbackOnDisable = 1u << 6,
  kCallbackOnDestroy = 1u << 7,
  kCallbackOnApplicationPause = 1u << 8,
  kCallbackOnApplicationFocus = 1u << 9,
  kCallbackOnApplicationQuit = 1u << 10,
  kCallbackOnMouse = 1u << 11,
};

namespace detail {
// A member named through the derived class has the type of the class that declares it: only
// MonoBehaviour's own declaration means "not overridden".
template <class Declaring, class R, class... A>
constexpr bool Overrides(R (Declaring::*)(A...)) {
  return !std::is_same_v<Declaring, MonoBehaviour>;
}
}  // namespace detail

// Declares the component's type name and the callbacks it overrides. Put it in the public part
// of the class; it leaves the access at public.
#define ENGINE_COMPONENT(T)                                                                       \
 public:                                                                                          \
  static constexpr std::string_view EngineTypeName() { return #T; }                               \
  std::string_view GetTypeName() const override { return EngineTypeName(); }                      \
  static constexpr uint32_t EngineCallbackMask() {                                                \
    using ::platform::engine::detail::Overrides;                                                  \
    uint32_t mask = 0;                                                                            \
    if constexpr (std::is_base_of_v<::platform::engine::MonoBehaviour, T>) {                      \
      mask |= Overrides(&T::Awake) ? ::platform::engine::kCallbackAwake : 0u;                     \
      mask |= Overrides(&T::OnEnable) ? ::platform::engine::kCallbackOnEnable : 0u;               \
      mask |= Overrides(&T::Start) ? ::platform::engine::kCallbackStart : 0u;                     \
      mask |= Overrides(&T::FixedUpdate) ? ::platform::engine::kCallbackFixedUpdate : 0u;         \
      mask |= Overrides(&T::Update) ? ::platform::engine::kCallbackUpdate : 0u;                   \
      mask |= Overrides(&T::LateUpdate) ? ::platform::engine::kCallbackLateUpdate : 0u;           \
      mask |= Overrides(&T::OnDisable) ? ::platform::engine::kCallbackOnDisable : 0u;             \
      mask |= Overrides(&T::OnDestroy) ? ::platform::engine::kCallbackOnDestroy : 0u;             \
      mask |= Overrides(&T::OnApplicationPause) ? ::platform::engine::kCallbackOnApplicationPause \
                                                : 0u;                                             \
      mask |= Overrides(&T::OnApplicationFocus) ? ::platform::engine::kCallbackOnApplicationFocus \
                                                : 0u;                                             \
      mask |=                                                                                     \
          Overrides(&T::OnApplicationQuit) ? ::platform::engine::kCallbackOnApplicationQuit : 0u; \
      mask |= (Overrides(&T::OnMouseDown) || Overrides(&T::OnMouseDrag) ||                        \
               Overrides(&T::OnMouseUp) || Overrides(&T::OnMouseUpAsButton) ||                    \
               Overrides(&T::OnMouseEnter) || Overrides(&T::OnMouseExit))                         \
                  ? ::platform::engine::kCallbackOnMouse                                          \
                  : 0u;                                                                           \
    }                                                                                             \
    return mask;                                                                                  \
  }                                                                                               \
  static_assert(true)

class MonoBehaviour : public Behaviour {
 public:
  std::string_view GetTypeName() const override { return "MonoBehaviour"; }

  // Runs the body up to its first wait inside the call. Refused (an error, and an empty handle)
  // on an inactive or dying object.
  Coroutine StartCoroutine(IEnumerator routine, std::string name = {});
  void StopCoroutine(const Coroutine& routine);
  // Stops every coroutine started with that name.
  void StopCoroutine(std::string_view name);
  void StopAllCoroutines();

  // The callbacks this component's class overrides (CallbackBit values).
  uint32_t callbackMask() const { return callbackMask_; }

 protected:
  MonoBehaviour() = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) { (void)paused; }
  virtual void OnApplicationFocus(bool focused) { (void)focused; }
  virtual void OnApplicationQuit() {}
  virtual void OnMouseDown() {}
  virtual void OnMouseDrag() {}
  virtual void OnMouseUp() {}
  virtual void OnMouseUpAsButton() {}
  virtual void OnMouseEnter() {}
  virtual void OnMouseExit() {}

  // Receives native messages (NativeMessageQueue::Post) sent to this object's name with this
  // method name.
  void RegisterNativeMessage(std::string method, std::function<void(const std::string&)> handler);

  void EnabledChanged() override;

 private:
  friend class Engine;
  friend class CoroutineScheduler;
  friend void detail::SendMouseMessage(MonoBehaviour& behaviour, MouseMessage message);

  struct NativeHandler {
    std::string method;
    std::function<void(const std::string&)> handler;
  };

  uint32_t callbackMask_ = 0;
  bool awakened_ = false;
  bool enabledNotified_ = false;  // OnEnable ran and OnDisable has not yet
  bool started_ = false;
  bool enlisted_ = false;  // in the engine's lists of the callbacks it overrides
  std::vector<std::shared_ptr<CoroutineState>> coroutines_;
  std::vector<NativeHandler> nativeHandlers_;
};

}  // namespace platform::engine
