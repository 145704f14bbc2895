#include "frontend/core/main_thread_dispatcher.h"

#include "platform/engine/core/engine_local.h"
#include "platform/engine/core/game_object.h"

namespace frontend {

using platform::engine::Object;
using platform::engine::Ref;

namespace {
struct DispatcherStatics {
  Ref<MainThreadDispatcher> instance;
};
DispatcherStatics& TheDispatcherStatics() {
  return platform::engine::EngineLocal<DispatcherStatics>::Get();
}
}  // namespace

void MainThreadDispatcher::ActionQueue::Enqueue(Action action) {
  std::lock_guard<std::mutex> lock(mutex_);
  actions_.push_back(std::move(action));
}

bool MainThreadDispatcher::ActionQueue::TryDequeue(Action& action) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (actions_.empty()) return false;
  action = std::move(actions_.front());
  actions_.pop_front();
  return true;
}

bool MainThreadDispatcher::ActionQueue::IsEmpty() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return actions_.empty();
}

std::size_t MainThreadDispatcher::ActionQueue::Count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return actions_.size();
}

void MainThreadDispatcher::ActionQueue::Clear() {
  std::deque<Action> dropped;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    dropped.swap(actions_);
  }
  // The actions are destroyed outside the lock: their captures may enqueue.
}

MainThreadDispatcher::ActionQueue& MainThreadDispatcher::Queue() {
  static ActionQueue queue;
  return queue;
}

Ref<MainThreadDispatcher> MainThreadDispatcher::Instance() {
  return TheDispatcherStatics().instance;
}

void MainThreadDispatcher::Awake() {
  DispatcherStatics& statics = TheDispatcherStatics();
  if (!statics.instance) {
    statics.instance = Ref<MainThreadDispatcher>(this);
    Object::DontDestroyOnLoad(gameObject());
  } else {
    Object::Destroy(gameObject());
  }
}

void MainThreadDispatcher::Update() {
  // Only the registered dispatcher drains (a duplicate is gone by its first frame anyway).
  if (TheDispatcherStatics().instance.get() != this) return;
  Action action;
  while (Queue().TryDequeue(action)) {
    Action run = std::move(action);
    action = nullptr;
    run();
  }
}

void MainThreadDispatcher::OnDestroy() {
  DispatcherStatics& statics = TheDispatcherStatics();
  if (statics.instance.get() == this) statics.instance = nullptr;
}

}  // namespace frontend
