#pragma once

// What both promise kinds share: the handler records, the settling rules and the process-wide
// state (the id counter, the pending set, the unhandled-error event).
//
// A promise is a shared object reached through handles (`Promise<>`, `Promise<T>`, in
// promise.h); `PromiseCore` is the part of it that does not depend on the value type. Each
// continuation is a pair of handler records on the source promise: an action and the promise
// that the action's failure rejects (its dependent). Handlers run synchronously, in the order
// they were attached, inside the call that settles the promise or reports its progress; a
// handler that throws rejects its dependent and the others still run.
//
// Ownership runs one way, from a source to the promises that depend on it, so a settled chain
// is freed with its last handle. A progress handler whose dependent is the promise it sits on
// keeps an empty dependent instead of a reference to that promise, which would keep it alive.
//
// Everything here runs on the main thread; nothing is locked.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/event.h"
#include "frontend/util/promise_exceptions.h"
#include "frontend/util/promise_status.h"

namespace frontend {

// What a failing handler rejects: either promise kind.
class RejectTarget {
 public:
  virtual ~RejectTarget() = default;
  virtual void Reject(std::exception_ptr error) = 0;
};

using ExceptionAction = std::function<void(const std::exception_ptr&)>;
using ProgressAction = std::function<void(float)>;

// A handler on an exception and the promise its failure rejects (empty: the promise that holds
// the record).
struct RejectHandlerRecord {
  ExceptionAction Action;
  std::shared_ptr<RejectTarget> Dependent;
};

// A handler on a progress value and the promise its failure rejects (empty: the promise that
// holds the record).
struct ProgressHandlerRecord {
  ProgressAction Action;
  std::shared_ptr<RejectTarget> Dependent;
};

// The event data of an unhandled error.
struct UnhandledErrorArgs {
  std::exception_ptr Exception;
};

class PromiseCore;
// The promise an unhandled error came from (empty when it is gone already).
using PromiseSender = std::shared_ptr<const PromiseCore>;

class PromiseCore : public RejectTarget {
 public:
  // Pending promises by id (so in order of making).
  using PendingMap = std::map<int32_t, std::shared_ptr<const PromiseCore>>;
  using UnhandledErrorEvent = base::Event<PromiseSender, UnhandledErrorArgs>;

  PromiseCore(const PromiseCore&) = delete;
  PromiseCore& operator=(const PromiseCore&) = delete;
  ~PromiseCore() override = default;

  int32_t Id() const { return id_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  PromiseStatus Status() const { return status_; }
  bool IsPending() const { return status_ == PromiseStatus::Pending; }
  // The exception of a rejected promise; empty otherwise.
  const std::exception_ptr& RejectionError() const { return rejectionError_; }

  // Outside Pending: PromiseNotPendingException, nothing changes. Otherwise the promise is
  // rejected and its reject handlers run. An empty exception is replaced by a
  // PromiseBaseException, so that no handler is ever given nothing to rethrow.
  void Reject(std::exception_ptr error) override;
  // Outside Pending: PromiseNotPendingException. Otherwise runs every progress handler with the
  // value, unchanged; the handlers stay registered.
  void ReportProgress(float progress);
  // Registers a progress handler while the promise is pending; does nothing once it settled.
  // An empty dependent stands for this promise.
  void AttachProgressHandler(std::shared_ptr<RejectTarget> dependent, ProgressAction action);

  // Adds 1 to the id counter shared by both kinds and returns it (the first promise gets 1).
  static int32_t NextId();
  // Off at start. While on, new promises join the pending set and leave it when they settle.
  static bool TrackPending();
  static void SetTrackPending(bool on);
  static const PendingMap& PendingSet();
  // Handlers take the sender and the event data; the start-up sequence adds the only one.
  static UnhandledErrorEvent& UnhandledError();
  // Raises UnhandledError when it has a handler; otherwise does nothing.
  static void RaiseUnhandledError(const PromiseSender& sender, const std::exception_ptr& error);

  // Adds a new promise to the pending set when tracking is on. Called by the handles right
  // after a promise is made (a promise cannot share itself from its constructor).
  static void Track(const std::shared_ptr<const PromiseCore>& promise);

 protected:
  enum class Operation { Resolve, Reject, ReportProgress };

  PromiseCore();

  // Throws PromiseNotPendingException, naming the operation and the state, outside Pending.
  void RequirePending(Operation operation) const;
  // Moves to the final state and drops the progress handlers (after a report that is
  // running). Returns the pending set's reference, for the caller to hold until it is done.
  std::shared_ptr<const PromiseCore> MarkSettled(PromiseStatus status);
  void AppendRejectEntry(ExceptionAction action, std::shared_ptr<RejectTarget> dependent);
  std::vector<RejectHandlerRecord> TakeRejectEntries() {
    return std::exchange(rejectHandlers_, {});
  }
  // Drops the resolve handlers, which each kind keeps in its own form.
  virtual void DropResolveEntries() = 0;

  // Calls the action; when it throws, rejects the dependent (this promise when it is empty)
  // with the exception. When that rejection fails too (the dependent has settled already), the
  // first such failure is kept in `failure` for the settling call to throw once every handler
  // has run, so that no later handler is skipped and no dependent is left pending.
  template <typename Action, typename... Args>
  void RunEntry(const Action& action, const std::shared_ptr<RejectTarget>& dependent,
                std::exception_ptr& failure, const Args&... args) {
    try {
      action(args...);
    } catch (...) {
      RejectDependent(dependent, std::current_exception(), failure);
    }
  }
  void RejectDependent(const std::shared_ptr<RejectTarget>& dependent, std::exception_ptr error,
                       std::exception_ptr& failure);
  static void RethrowIf(const std::exception_ptr& failure) {
    if (failure) std::rethrow_exception(failure);
  }

 private:
  void DropProgressEntries();

  std::exception_ptr rejectionError_;
  std::vector<RejectHandlerRecord> rejectHandlers_;
  // Shared records, so that a report can go on while a handler adds to the list.
  std::vector<std::shared_ptr<const ProgressHandlerRecord>> progressHandlers_;
  int32_t reportDepth_ = 0;
  int32_t id_;
  std::string name_;
  PromiseStatus status_ = PromiseStatus::Pending;
};

}  // namespace frontend
