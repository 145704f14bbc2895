/*
 * Moves a promise from pending to its final state, runs the handlers attached to it and keeps the
 * data that all promises share. Reject and ReportProgress check the state with RequirePending,
 * then pass their records to RunEntry, where a throwing action leads to RejectDependent and so to
 * the next promise in the chain. If that rejection fails too, the first such failure is held until
 * the loop ends and then rethrown. Track and MarkSettled are the two ends of a promise's stay in
 * the pending set.
 */
#include "frontend/util/promise_core.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <utility>

namespace frontend {

namespace {

struct ProcessState {
  uint32_t idCounter = 0;
  bool trackPending = false;
  PromiseCore::PendingMap pendingSet;
  PromiseCore::UnhandledErrorEvent unhandledError;
};

// The local static is built on the first call, so a promise made while other static objects are
// being initialised already finds its state ready.
ProcessState& Process() {
  static ProcessState state;
  return state;
}

}  // namespace

std::string_view ToString(PromiseStatus status) {
  switch (status) {
    case PromiseStatus::Pending:
      return "Pending";
    case PromiseStatus::Rejected:
      return "Rejected";
    case PromiseStatus::Resolved:
      return "Resolved";
  }
  return "Unknown";
}

PromiseCore::PromiseCore() : id_(NextId()) {}

// Ids are signed, so the one after 2147483647 is -2147483648; a larger id means a later promise
// only up to that point.
int32_t PromiseCore::NextId() {
  // Wraps after 2^32 promises instead of overflowing.
  return static_cast<int32_t>(++Process().idCounter);
}

bool PromiseCore::TrackPending() { return Process().trackPending; }
void PromiseCore::SetTrackPending(bool on) { Process().trackPending = on; }
const PromiseCore::PendingMap& PromiseCore::PendingSet() { return Process().pendingSet; }
PromiseCore::UnhandledErrorEvent& PromiseCore::UnhandledError() { return Process().unhandledError; }

void PromiseCore::RaiseUnhandledError(const PromiseSender& sender,
                                      const std::exception_ptr& error) {
  Process().unhandledError.RaiseWith(sender, [&error] { return UnhandledErrorArgs{error}; });
}

void PromiseCore::Track(const std::shared_ptr<const PromiseCore>& promise) {
  if (Process().trackPending && promise->IsPending()) {
    Process().pendingSet.emplace(promise->Id(), promise);
  }
}

void PromiseCore::RequirePending(Operation operation) const {
  if (status_ == PromiseStatus::Pending) return;
  const char* first = "";
  const char* second = "";
  switch (operation) {
    case Operation::Resolve:
      first = "Attempt to resolve a promise that is already in state ";
      second = "; a promise can be resolved only in state ";
      break;
    case Operation::Reject:
      first = "Attempt to reject a promise that is already in state ";
      second = "; a promise can be rejected only in state ";
      break;
    case Operation::ReportProgress:
      first = "Attempt to report progress on a promise that is already in state ";
      second = "; progress can be reported only in state ";
      break;
  }
  throw PromiseNotPendingException(std::string(first) + std::string(ToString(status_)) + second +
                                   std::string(ToString(PromiseStatus::Pending)));
}

std::shared_ptr<const PromiseCore> PromiseCore::MarkSettled(PromiseStatus status) {
  status_ = status;
  std::shared_ptr<const PromiseCore> tracked;
  if (Process().trackPending) {
    const auto it = Process().pendingSet.find(id_);
    // Track's emplace keeps an existing entry with the same id, so after a wrap the entry found
    // may belong to another promise; the pointer comparison leaves that one alone.
    if (it != Process().pendingSet.end() && it->second.get() == this) {
      // Moved out before the erase because the map may hold the last reference, and dropping it
      // here would destroy this promise inside its own method.
      tracked = std::move(it->second);
      Process().pendingSet.erase(it);
    }
  }
  if (reportDepth_ == 0) DropProgressEntries();
  return tracked;
}

void PromiseCore::DropProgressEntries() { progressHandlers_ = {}; }

void PromiseCore::AppendRejectEntry(ExceptionAction action,
                                    std::shared_ptr<RejectTarget> dependent) {
  rejectHandlers_.push_back(RejectHandlerRecord{std::move(action), std::move(dependent)});
}

// An empty dependent means this promise rejects itself. That works for a failing progress handler
// while the promise is pending; once it has settled, Reject throws and the exception lands in
// failure.
void PromiseCore::RejectDependent(const std::shared_ptr<RejectTarget>& dependent,
                                  std::exception_ptr error, std::exception_ptr& failure) {
  try {
    if (dependent) {
      dependent->Reject(std::move(error));
    } else {
      Reject(std::move(error));
    }
  } catch (...) {
    if (!failure) failure = std::current_exception();
  }
}

void PromiseCore::Reject(std::exception_ptr error) {
  RequirePending(Operation::Reject);
  if (!error) {
    error = std::make_exception_ptr(
        PromiseBaseException("A promise was rejected without an exception"));
  }
  rejectionError_ = std::move(error);
  // The loop below walks a local list, so nothing a handler does to this promise can disturb the
  // iteration.
  std::vector<RejectHandlerRecord> handlers = TakeRejectEntries();
  // The state changes before any handler runs, so a handler that tries to settle this promise
  // again gets PromiseNotPendingException.
  const std::shared_ptr<const PromiseCore> tracked = MarkSettled(PromiseStatus::Rejected);
  DropResolveEntries();
  std::exception_ptr failure;
  for (const RejectHandlerRecord& handler : handlers) {
    RunEntry(handler.Action, handler.Dependent, failure, rejectionError_);
  }
  RethrowIf(failure);
}

void PromiseCore::ReportProgress(float progress) {
  RequirePending(Operation::ReportProgress);
  // Fixed before the loop: with 2 handlers, one added by the first of them becomes the third and
  // waits for the next report.
  const std::size_t count = progressHandlers_.size();
  if (count == 0) return;
  // The list stays put while a report runs: a handler may add to it (read by index below) or
  // settle this promise (the list is dropped when the outermost report ends).
  struct Depth {
    PromiseCore& promise;
    explicit Depth(PromiseCore& p) : promise(p) { ++promise.reportDepth_; }
    ~Depth() {
      // A handler may report again, taking the depth to 2; the inner report's end brings it back
      // to 1 and leaves the list for the outer loop.
      if (--promise.reportDepth_ == 0 && !promise.IsPending()) promise.DropProgressEntries();
    }
  };
  std::exception_ptr failure;
  {
    const Depth depth(*this);
    for (std::size_t i = 0; i < count; ++i) {
      // The copied pointer keeps the record alive when a handler's push_back reallocates the list.
      const std::shared_ptr<const ProgressHandlerRecord> handler = progressHandlers_[i];
      RunEntry(handler->Action, handler->Dependent, failure, progress);
    }
  }
  RethrowIf(failure);
}

void PromiseCore::AttachProgressHandler(std::shared_ptr<RejectTarget> dependent,
                                        ProgressAction action) {
  if (!IsPending()) return;
  progressHandlers_.push_back(std::make_shared<const ProgressHandlerRecord>(
      ProgressHandlerRecord{std::move(action), std::move(dependent)}));
}

}  // namespace frontend
