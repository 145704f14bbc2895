#pragma once

// Hands work to the main thread. Any thread enqueues a parameterless action into the static
// queue; the dispatcher's per-frame callback runs the queued actions, oldest first, on the main
// thread. It is the one place where another thread gives work to the game code.
//
//   MainThreadDispatcher::Enqueue([] { AdService::OnRewarded(); });   // from an SDK thread
//
// One dispatcher lives at a time (a second one destroys its own object when it wakes) and is
// kept across scene loads. Without one, actions wait in the queue. Actions enqueued while the
// queue is drained, by an action or another thread, run in the same frame. An action that throws
// ends that frame's drain (the engine logs it); the rest run next frame. No lock is held while an
// action runs.

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"

namespace frontend {

class MainThreadDispatcher final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(MainThreadDispatcher);

  using Action = std::function<void()>;

  // A thread-safe first-in-first-out queue of actions.
  class ActionQueue {
   public:
    void Enqueue(Action action);
    // Takes the oldest action; false when the queue is empty.
    bool TryDequeue(Action& action);
    bool IsEmpty() const;
    std::size_t Count() const;
    // Drops every queued action (tests start from an empty queue).
    void Clear();

   private:
    mutable std::mutex mutex_;
    std::deque<Action> actions_;
  };

  // Process-wide, created on first use and never replaced.
  static ActionQueue& Queue();
  static void Enqueue(Action action) { Queue().Enqueue(std::move(action)); }
  // The registered dispatcher of the running engine, or none.
  static platform::engine::Ref<MainThreadDispatcher> Instance();

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
};

}  // namespace frontend
