#pragma once

// The engine's coroutine runner: keeps every suspended coroutine on the list or heap of its
// wait, and resumes the due ones at their point of the frame. Waits on time sit in min-heaps,
// so a frame with thousands of coroutines waiting on WaitForSeconds costs one look at each
// heap's top; predicate waits (WaitUntil, awaited operations) are tested once per frame.
// Internal to the engine: game code uses MonoBehaviour::StartCoroutine.

#include <coroutine>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/coroutine.h"

namespace platform::engine {

class Engine;

class CoroutineScheduler {
 public:
  explicit CoroutineScheduler(Engine& engine) : engine_(engine) {}

  Coroutine Start(MonoBehaviour& owner, IEnumerator body, std::string name);
  // Destroys the coroutine's frames (locals' destructors run); a running coroutine goes at its
  // next suspension.
  void Stop(const std::shared_ptr<CoroutineState>& state);
  void Suspend(CoroutineState* state, std::coroutine_handle<> leaf, WaitRequest request);

  // Frame step 10: resumes every coroutine whose wait is over, in start order.
  void RunPass();
  // After each fixed step, and at frame step 15.
  void RunFixedUpdateWaits();
  void RunEndOfFrameWaits();

  // The number of wait entries held (stale ones included until they are dropped).
  std::size_t pendingEntries() const;

 private:
  struct Entry {
    std::weak_ptr<CoroutineState> state;
    uint64_t order = 0;
    uint64_t seq = 0;
    int64_t frame = 0;  // the frame in which the wait began
    double due = 0.0;
    std::function<bool()> predicate;
  };
  struct LaterDue {
    bool operator()(const Entry& a, const Entry& b) const {
      return a.due != b.due ? a.due > b.due : a.order > b.order;
    }
  };

  void Run(const std::shared_ptr<CoroutineState>& state);
  void Finish(const std::shared_ptr<CoroutineState>& state);
  // The state the entry still stands for, or nothing when the wait is stale.
  std::shared_ptr<CoroutineState> Claim(const Entry& entry) const;
  bool OwnerMayStep(const CoroutineState& state) const;
  void RunList(std::vector<Entry>& list);

  Engine& engine_;
  uint64_t nextOrder_ = 1;
  std::vector<Entry> nextFrame_;
  std::vector<Entry> scaled_;  // heaps ordered by LaterDue
  std::vector<Entry> real_;
  std::vector<Entry> predicates_;
  std::vector<Entry> endOfFrame_;
  std::vector<Entry> fixedUpdate_;
};

}  // namespace platform::engine
