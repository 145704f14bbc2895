/*
 * Runs coroutines from one wait to the next. Start drives a body up to its first wait; awaiting
 * something calls SuspendOn, and Suspend files an Entry on the container for that kind of wait.
 * The frame passes later take the due entries, check them with Claim and OwnerMayStep, and resume
 * the innermost frame through Run. A body that ends or is stopped goes through Finish, which
 * destroys its frames. Entries hold weak references and a wait number, so stopping a coroutine
 * leaves its entry behind to be dropped when it comes up.
 */
#include "platform/engine/core/coroutine_scheduler.h"

#include <algorithm>

#include "platform/engine/core/engine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"

namespace platform::engine {

namespace detail {

void SuspendOn(CoroutineState* state, std::coroutine_handle<> leaf, WaitRequest request) {
  Engine::current().coroutines().Suspend(state, leaf, std::move(request));
}

// A state that no longer exists counts as finished, so an old handle may be asked at any time.
bool IsFinished(const std::weak_ptr<CoroutineState>& state) {
  const auto s = state.lock();
  return !s || s->finished;
}

}  // namespace detail

// The owner's list keeps the state alive, while the returned handle and the wait entries refer to
// it weakly. The promise must know its state before Run, because the body may wait during that
// first resume. The coroutine may already be finished when this returns.
Coroutine CoroutineScheduler::Start(MonoBehaviour& owner, IEnumerator body, std::string name) {
  auto state = std::make_shared<CoroutineState>(std::move(body));
  state->owner = &owner;
  state->name = std::move(name);
  state->order = nextOrder_++;
  const IEnumerator::Handle top = state->body.handle();
  top.promise().state = state.get();
  state->leaf = top;
  owner.coroutines_.push_back(state);
  Coroutine handle{std::weak_ptr<CoroutineState>(state)};
  Run(state);  // up to the first wait, inside the call
  return handle;
}

// A running coroutine cannot have its frames destroyed beneath it, so it is just flagged here and
// Run finishes it once resume returns. Null or finished states are ignored.
void CoroutineScheduler::Stop(const std::shared_ptr<CoroutineState>& state) {
  if (!state || state->finished) return;
  if (state->running) {
    state->stopRequested = true;  // destroyed when it next suspends
    return;
  }
  Finish(state);
}

void CoroutineScheduler::Suspend(CoroutineState* state, std::coroutine_handle<> leaf,
                                 WaitRequest request) {
  state->leaf = leaf;
  // A new number makes entries from earlier waits stale: after the third wait waitSeq is 3, and
  // Claim refuses an entry that carries 2.
  const uint64_t seq = ++state->waitSeq;
  const TimeState& t = engine_.timeState();
  Entry entry{state->weak_from_this(), state->order, seq, t.frameCount, 0.0, {}};
  switch (request.kind) {
    case WaitKind::NextFrame:
      nextFrame_.push_back(std::move(entry));
      break;
    case WaitKind::ScaledSeconds:
      entry.due = (t.inFixedStep ? t.fixedTime : t.time) + request.seconds;
      scaled_.push_back(std::move(entry));
      // LaterDue puts the earliest due time at the front; with equal times, the coroutine started
      // first.
      std::push_heap(scaled_.begin(), scaled_.end(), LaterDue());
      break;
    case WaitKind::RealSeconds:
      entry.due = t.realtimeSinceStartup + request.seconds;
      real_.push_back(std::move(entry));
      std::push_heap(real_.begin(), real_.end(), LaterDue());
      break;
    case WaitKind::Predicate:
      entry.predicate = std::move(request.predicate);
      predicates_.push_back(std::move(entry));
      break;
    case WaitKind::EndOfFrame:
      endOfFrame_.push_back(std::move(entry));
      break;
    case WaitKind::FixedUpdate:
      fixedUpdate_.push_back(std::move(entry));
      break;
  }
}

std::shared_ptr<CoroutineState> CoroutineScheduler::Claim(const Entry& entry) const {
  auto state = entry.state.lock();
  if (!state || state->finished || state->waitSeq != entry.seq) return nullptr;
  return state;
}

// Callers drop an entry that fails this test instead of queueing it again. The behaviour's enabled
// flag is not consulted, so disabling it does not hold its coroutines back here.
bool CoroutineScheduler::OwnerMayStep(const CoroutineState& state) const {
  const MonoBehaviour* owner = state.owner;
  const Ref<GameObject> go = owner->gameObject();
  return go && go->activeInHierarchy() && !Engine::IsMarked(*owner) && !Engine::IsMarked(*go);
}

void CoroutineScheduler::Run(const std::shared_ptr<CoroutineState>& state) {
  state->running = true;
  state->leaf.resume();  // exceptions stay in the frames' promises
  state->running = false;
  // Completion is read from the outermost frame, since leaf may belong to a child it awaits.
  if (state->body.handle().done() || state->stopRequested) Finish(state);
}

void CoroutineScheduler::Finish(const std::shared_ptr<CoroutineState>& state) {
  if (state->finished) return;
  // Set before the frames go, so a destructor that calls Stop on this coroutine returns early
  // instead of destroying it twice.
  state->finished = true;
  const IEnumerator::Handle top = state->body.handle();
  std::exception_ptr error;
  // The exception lives in the promise and must be copied out before the frame is destroyed. A
  // coroutine stopped midway is not done and reports no error.
  if (top && top.done()) error = top.promise().exception;
  MonoBehaviour* owner = state->owner;
  // Destroying the outermost frame destroys the children it awaits: every local's destructor
  // runs. Keep the state alive until then.
  const std::shared_ptr<CoroutineState> keep = state;
  { IEnumerator gone = std::move(state->body); }
  auto& list = owner->coroutines_;
  list.erase(std::remove(list.begin(), list.end(), state), list.end());
  if (error) {
    try {
      std::rethrow_exception(error);
    } catch (...) {
      engine_.LogCurrentException(owner);
    }
  }
}

// Gathers the due entries from four containers first, then resumes them in start order, whatever
// they waited on. Waits begun during the resumes land in the members, not in due, and so stay for
// a later pass.
void CoroutineScheduler::RunPass() {
  const TimeState& t = engine_.timeState();
  std::vector<Entry> due;
  std::vector<Entry> later;
  // A wait begun in frame 7 is kept while frameCount is 7 and becomes due in frame 8. The time
  // heaps below go by due time alone.
  for (Entry& e : nextFrame_) (e.frame < t.frameCount ? due : later).push_back(std::move(e));
  nextFrame_.swap(later);
  // After the swap this holds the old, moved-from entries, so it is emptied before the predicates
  // use it.
  later.clear();
  while (!scaled_.empty() && scaled_.front().due <= t.time) {
    std::pop_heap(scaled_.begin(), scaled_.end(), LaterDue());
    due.push_back(std::move(scaled_.back()));
    scaled_.pop_back();
  }
  while (!real_.empty() && real_.front().due <= t.realtimeSinceStartup) {
    std::pop_heap(real_.begin(), real_.end(), LaterDue());
    due.push_back(std::move(real_.back()));
    real_.pop_back();
  }
  for (Entry& e : predicates_) (e.frame < t.frameCount ? due : later).push_back(std::move(e));
  predicates_.swap(later);
  if (due.empty()) return;
  std::stable_sort(due.begin(), due.end(),
                   [](const Entry& a, const Entry& b) { return a.order < b.order; });
  for (Entry& e : due) {
    // Checked just before the resume, because a coroutine earlier in this pass may have stopped
    // this one or deactivated its owner.
    std::shared_ptr<CoroutineState> state = Claim(e);
    if (!state || !OwnerMayStep(*state)) continue;
    if (e.predicate) {
      bool ready = false;
      try {
        ready = e.predicate();
      } catch (...) {
        engine_.LogCurrentException(state->owner);
        // A predicate that throws ends its coroutine; the others in the pass go on.
        Stop(state);
        continue;
      }
      if (!ready) {
        // The entry keeps its wait number and starting frame, so it is still valid and is tested
        // again next frame.
        predicates_.push_back(std::move(e));
        continue;
      }
    }
    Run(state);
  }
}

void CoroutineScheduler::RunList(std::vector<Entry>& list) {
  if (list.empty()) return;
  std::vector<Entry> batch;
  batch.swap(list);  // waits begun now are for the next time
  std::stable_sort(batch.begin(), batch.end(),
                   [](const Entry& a, const Entry& b) { return a.order < b.order; });
  for (Entry& e : batch) {
    std::shared_ptr<CoroutineState> state = Claim(e);
    if (state && OwnerMayStep(*state)) Run(state);
  }
}

void CoroutineScheduler::RunFixedUpdateWaits() { RunList(fixedUpdate_); }

void CoroutineScheduler::RunEndOfFrameWaits() { RunList(endOfFrame_); }

// Entries already taken into a running pass are not counted.
std::size_t CoroutineScheduler::pendingEntries() const {
  return nextFrame_.size() + scaled_.size() + real_.size() + predicates_.size() +
         endOfFrame_.size() + fixedUpdate_.size();
}

}  // namespace platform::engine
