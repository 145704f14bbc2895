#pragma once

// Coroutines: C++20 coroutines of return type `IEnumerator`, run by a behaviour's
// StartCoroutine and resumed by the engine's frame.
//
//   IEnumerator Panel::FadeOut(float seconds) {          // a member: nothing captured
//     co_await WaitForSecondsRealtime{seconds};
//     co_await Blink(3);                                  // a child: resumes when it ends
//     gameObject()->SetActive(false);
//   }
//   Coroutine c = StartCoroutine(FadeOut(0.5f));
//   StopCoroutine(c);                                     // destroys the frame: locals'
//   destructors run
//
// When each wait resumes (in the frame's coroutine pass, in start order, unless noted):
//   co_yield nullptr                 the next frame
//   WaitForSeconds{s}                a later frame with Time::time() - t0 >= s (scaled time, so it
//                                    holds at scale 0); s <= 0 means the next frame
//   WaitForSecondsRealtime{s}        the same on real time
//   WaitUntil / WaitWhile            tested once per frame from the next frame on
//   WaitForEndOfFrame                at the end of the frame (after rendering)
//   WaitForFixedUpdate               after the next fixed step
//   co_await Child()                 when the child ends; its exception is rethrown here
//   co_await coroutineHandle         the pass after that coroutine ended
//   co_await op (isDone()/IsDone())  the pass after it is done (AsyncOperation, Completion, ...)
//
// g++ 12 may destroy a temporary of a co_await expression twice: a wait whose predicate captures
// state with a destructor (a shared_ptr, a string) is bound to a local first
// (`const WaitUntil ready([flag] { return *flag; }); co_await ready;`); `[this]` captures are fine.
//
// Safety rule: coroutine bodies are members or free functions taking their arguments by value,
// never capturing lambdas (a lambda's captures die with the lambda object, not with the frame).
// A coroutine belongs to the behaviour that started it: it dies when the behaviour is destroyed
// or its object is deactivated, and an uncaught exception is logged and ends it.

#include <concepts>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/engine/core/completion.h"
#include "platform/engine/core/yield_instructions.h"

namespace platform::engine {

class MonoBehaviour;
struct CoroutineState;

enum class WaitKind { NextFrame, ScaledSeconds, RealSeconds, Predicate, EndOfFrame, FixedUpdate };

struct WaitRequest {
  WaitKind kind = WaitKind::NextFrame;
  double seconds = 0.0;
  std::function<bool()> predicate;  // Predicate: resume once it returns true
};

namespace detail {
// Registers the suspended frame `leaf` of the coroutine `state` with the current engine.
void SuspendOn(CoroutineState* state, std::coroutine_handle<> leaf, WaitRequest request);
bool IsFinished(const std::weak_ptr<CoroutineState>& state);
}  // namespace detail

template <class T>
concept HasIsDoneMethod = requires(const T& t) {
  { t.IsDone() } -> std::convertible_to<bool>;
};
template <class T>
concept HasIsDoneProperty = requires(const T& t) {
  { t.isDone() } -> std::convertible_to<bool>;
};
template <class T>
concept Awaitable = HasIsDoneMethod<T> || HasIsDoneProperty<T>;

template <class T>
bool IsDoneOf(const T& t) {
  if constexpr (HasIsDoneMethod<T>) {
    return t.IsDone();
  } else {
    return t.isDone();
  }
}

// A handle to a started coroutine: true while it was started (even after it ended), like the
// engine's coroutine object; it never keeps the coroutine alive.
class Coroutine {
 public:
  Coroutine() = default;
  explicit operator bool() const { return started_; }
  // True until the coroutine ends or is stopped.
  bool isRunning() const { return !detail::IsFinished(state_); }
  const std::weak_ptr<CoroutineState>& state() const { return state_; }

 private:
  friend class MonoBehaviour;
  friend class CoroutineScheduler;
  explicit Coroutine(std::weak_ptr<CoroutineState> state)
      : state_(std::move(state)), started_(true) {}
  std::weak_ptr<CoroutineState> state_;
  bool started_ = false;
};

class IEnumerator {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct WaitAwaiter {
    CoroutineState* state;
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> leaf) {
      detail::SuspendOn(state, leaf, std::move(request));
    }
    void await_resume() const noexcept {}
  };

  struct ChildAwaiter {
    Handle child;
    CoroutineState* state;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
      child.promise().state = state;
      child.promise().continuation = parent;
      return child;  // start the child now; it hands back to the parent when it ends
    }
    void await_resume() const {
      if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
    }
  };

  template <class T>
  struct CompletionAwaiter {
    WaitAwaiter wait;
    Completion<T> completion;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> leaf) { wait.await_suspend(leaf); }
    T await_resume() const { return completion.value(); }
  };

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle self) noexcept {
      const std::coroutine_handle<> parent = self.promise().continuation;
      return parent ? parent : std::noop_coroutine();
    }
    void await_resume() const noexcept {}
  };

  struct promise_type {
    CoroutineState* state = nullptr;       // the started coroutine this frame runs under
    std::coroutine_handle<> continuation;  // the parent awaiting this frame, if any
    std::exception_ptr exception;

    IEnumerator get_return_object() { return IEnumerator(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() { exception = std::current_exception(); }

    WaitAwaiter yield_value(std::nullptr_t) { return {state, {WaitKind::NextFrame, 0.0, {}}}; }

    WaitAwaiter await_transform(const WaitForSeconds& w) {
      if (w.seconds <= 0.0f) return {state, {WaitKind::NextFrame, 0.0, {}}};
      return {state, {WaitKind::ScaledSeconds, w.seconds, {}}};
    }
    WaitAwaiter await_transform(const WaitForSecondsRealtime& w) {
      if (w.seconds <= 0.0f) return {state, {WaitKind::NextFrame, 0.0, {}}};
      return {state, {WaitKind::RealSeconds, w.seconds, {}}};
    }
    WaitAwaiter await_transform(const WaitForEndOfFrame&) {
      return {state, {WaitKind::EndOfFrame, 0.0, {}}};
    }
    WaitAwaiter await_transform(const WaitForFixedUpdate&) {
      return {state, {WaitKind::FixedUpdate, 0.0, {}}};
    }
    WaitAwaiter await_transform(const WaitUntil& w) {
      return {state, {WaitKind::Predicate, 0.0, w.predicate()}};
    }
    WaitAwaiter await_transform(const WaitWhile& w) {
      return {state, {WaitKind::Predicate, 0.0, [p = w.predicate()] { return !p(); }}};
    }
    WaitAwaiter await_transform(const Coroutine& c) {
      return {state, {WaitKind::Predicate, 0.0, [s = c.state()] { return detail::IsFinished(s); }}};
    }
    ChildAwaiter await_transform(IEnumerator& child) { return {child.handle_, state}; }
    ChildAwaiter await_transform(IEnumerator&& child) { return {child.handle_, state}; }
    template <class T>
    CompletionAwaiter<T> await_transform(const Completion<T>& c) {
      return {{state, {WaitKind::Predicate, 0.0, [c] { return c.IsDone(); }}}, c};
    }
    template <Awaitable T>
    WaitAwaiter await_transform(const std::shared_ptr<T>& op) {
      return {state, {WaitKind::Predicate, 0.0, [op] { return !op || IsDoneOf(*op); }}};
    }
    // The awaited object lives in the awaiting frame (a local, a member, or a temporary of the
    // co_await expression), so it outlives the wait.
    template <Awaitable T>
    WaitAwaiter await_transform(const T& op) {
      return {state, {WaitKind::Predicate, 0.0, [&op] { return IsDoneOf(op); }}};
    }
  };

  IEnumerator(IEnumerator&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  IEnumerator& operator=(IEnumerator&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  IEnumerator(const IEnumerator&) = delete;
  IEnumerator& operator=(const IEnumerator&) = delete;
  ~IEnumerator() {
    if (handle_) handle_.destroy();
  }

  Handle handle() const { return handle_; }

 private:
  explicit IEnumerator(Handle handle) : handle_(handle) {}
  Handle handle_;
};

// The engine's record of one started coroutine.
struct CoroutineState : std::enable_shared_from_this<CoroutineState> {
  IEnumerator body;              // owns the outermost frame (children live inside it)
  std::coroutine_handle<> leaf;  // the frame that is suspended on a wait
  MonoBehaviour* owner = nullptr;
  std::string name;
  uint64_t order = 0;    // start order
  uint64_t waitSeq = 0;  // which registered wait is the current one
  bool running = false;
  bool stopRequested = false;
  bool finished = false;

  explicit CoroutineState(IEnumerator b) : body(std::move(b)) {}
};

}  // namespace platform::engine
