#pragma once

// Deferred results: the untyped promise `Promise<>` (settles without a value) and the typed
// promise `Promise<T>` (settles with a value of type T), with continuations, combinators and
// progress.
//
// A promise settles once, resolved or rejected with an exception, and may report progress (a
// float) while it is pending. The producer keeps the promise and calls Resolve, Reject or
// ReportProgress; consumers attach continuations, each of which returns a new promise named
// like its source, so that chains read in order and an exception anywhere in a chain ends in
// one place. Handlers run synchronously, in the order they were attached, inside the call that
// settles, reports or attaches; a continuation attached to a settled promise runs at once. A
// chain that ends with ThenOrReport (or Done) hands an error nobody handled to the
// `PromiseCore::UnhandledError` event.
//
// Promises are handles: copies share one promise, which lives as long as a handle or a
// continuation of another promise refers to it. `Promise<> p;` makes a new pending promise;
// `Promise<> p = nullptr;` is no promise at all (a function that has none to return).
//
//   frontend::Promise<int> reply;                     // the producer keeps it
//   reply.Then([](int v) { return Lookup(v); })       // continue with a Promise<std::string>
//       .Then([](const std::string& name) { Show(name); })
//       .Catch([](const std::exception_ptr& e) { ShowError(e); })
//       .ThenOrReport();
//   reply.Resolve(7);                                 // runs the chain now
//
// Callbacks that may be absent are passed as nullptr. Main thread only; nothing is locked.

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "frontend/util/enumerable_extensions.h"
#include "frontend/util/promise_core.h"
#include "frontend/util/promise_exceptions.h"
#include "frontend/util/promise_status.h"

namespace frontend {

template <typename T = void>
class Promise;

namespace detail {

class UntypedPromiseState;
template <typename T>
class TypedPromiseState;

template <typename P>
struct PromiseTraits {
  static constexpr bool IsPromise = false;
};
template <typename T>
struct PromiseTraits<Promise<T>> {
  static constexpr bool IsPromise = true;
  using Value = T;
};

template <typename F, typename... Args>
using InvokeResult = std::remove_cvref_t<std::invoke_result_t<F, Args...>>;

// F(Args...) returns a Promise<X> with a value type X.
template <typename F, typename... Args>
concept ReturnsTypedPromise =
    std::invocable<F, Args...> && PromiseTraits<InvokeResult<F, Args...>>::IsPromise &&
    !std::is_void_v<typename PromiseTraits<InvokeResult<F, Args...>>::Value>;

// F(Args...) returns an untyped Promise<>.
template <typename F, typename... Args>
concept ReturnsUntypedPromise =
    std::invocable<F, Args...> && std::same_as<InvokeResult<F, Args...>, Promise<void>>;

template <typename F, typename... Args>
using PromiseValueOf = typename PromiseTraits<InvokeResult<F, Args...>>::Value;

// F(Args...) returns a vector of promises; its element type.
template <typename F, typename... Args>
using BatchElementOf = typename InvokeResult<F, Args...>::value_type;

template <typename>
inline constexpr bool kAlwaysFalse = false;

// The error of a callback that had to be called but is absent, or of a function that had to
// return a promise and returned none.
[[noreturn]] void ThrowMissing(const char* what);

// The callback itself, or one that fails with the absent-callback error when it is called.
template <typename R, typename... A>
std::function<R(A...)> Required(std::function<R(A...)> callback, const char* what) {
  if (callback) return callback;
  return [what](A...) -> R { ThrowMissing(what); };
}

// The last progress value of each part of a combinator. The mean is kept as an exact sum of the
// finite values (every float is a whole number of 2^-149, so the sum fits in a few machine
// words) beside counts of the NaNs and infinities: a report costs the same however many parts
// there are, and a part that reports again takes its earlier value out exactly, so no NaN,
// infinity or huge value it once reported lingers, and none swamps the small ones. The largest
// is taken anew at each call.
class PartProgress {
 public:
  explicit PartProgress(std::size_t count) : values_(count, 0.0f) {}
  void Set(std::size_t index, float value);
  // The arithmetic mean of the values as they are now: their sum (exact, rounded once to
  // double precision) divided by their number.
  float Mean() const;
  // The largest value as they are now. A part that has not reported, or whose last report was
  // NaN, counts as 0: a NaN is no amount of progress, and would otherwise hide every number.
  float Max() const;

 private:
  // Adds (sign +1) or takes out (-1) one value.
  void Count(float value, int sign);

  std::vector<float> values_;
  // The finite values' sum in units of 2^-149, two's complement over 320 bits, low word first:
  // a float is below 2^277 such units, so 2^32 parts still leave the sign bit free.
  std::array<uint64_t, 5> sum_{};
  int64_t nans_ = 0;
  int64_t positiveInfinities_ = 0;
  int64_t negativeInfinities_ = 0;
};

// The fixed names of the results of All and Race (both kinds), and the message of a Race
// over nothing.
inline constexpr const char* kAllName = "All";
inline constexpr const char* kRaceName = "Race";
[[noreturn]] void ThrowEmptyRace();

// The dependent of the library's own registrations whose result nobody keeps: what fails there
// goes nowhere, as it would on a continuation result that is dropped at once.
const std::shared_ptr<RejectTarget>& Discard();

}  // namespace detail

// The untyped promise.
template <>
class Promise<void> {
 public:
  using Action = std::function<void()>;
  using Function = std::function<Promise<>()>;
  using Resolver =
      std::function<void(std::function<void()> resolve, std::function<void(std::exception_ptr)>)>;

  // A new pending promise with the next id.
  Promise();
  // A new promise given to the resolver at once, with callbacks bound to its Resolve and
  // Reject; a resolver that throws rejects it (and one that settled it first makes that
  // rejection throw PromiseNotPendingException out of the constructor).
  explicit Promise(Resolver resolver);
  // No promise.
  Promise(std::nullptr_t) noexcept {}  // NOLINT(google-explicit-constructor)

  explicit operator bool() const noexcept { return state_ != nullptr; }
  friend bool operator==(const Promise& a, const Promise& b) noexcept {
    return a.Core() == b.Core();
  }
  // As the dependent of another promise's handler.
  operator std::shared_ptr<RejectTarget>() const;  // NOLINT(google-explicit-constructor)
  std::shared_ptr<const PromiseCore> Core() const;

  static int32_t NextId() { return PromiseCore::NextId(); }
  int32_t Id() const;
  const std::string& Name() const;
  PromiseStatus Status() const;
  PromiseStatus CurState() const { return Status(); }
  const std::exception_ptr& RejectionError() const;
  // Sets Name; returns this promise.
  Promise Named(std::string name) const;
  Promise WithName(std::string name) const { return Named(std::move(name)); }

  // Outside Pending each throws PromiseNotPendingException and changes nothing.
  void Resolve() const;
  void Reject(std::exception_ptr error) const;
  template <typename E>
  requires std::derived_from<E, std::exception>
  void Reject(E error) const { Reject(std::make_exception_ptr(std::move(error))); }
  void ReportProgress(float progress) const;

  // Continuations. Then: the result resolves after onResolved ran; a rejection runs onRejected
  // and then resolves the result (handled), or without onRejected rejects it with the same
  // exception. onProgress sees this promise's progress; its failure rejects this promise.
  Promise Then(Action onResolved, ExceptionAction onRejected = nullptr,
               ProgressAction onProgress = nullptr) const;
  // With a function that returns a typed promise: the result follows that promise (its value,
  // failure and progress). A rejection of this promise goes to onRejected when given (the
  // result follows its promise, without progress), else to the result unchanged.
  template <typename F>
  requires detail::ReturnsTypedPromise<F> Promise<detail::PromiseValueOf<F>> Then(
      F onResolved,
      std::function<Promise<detail::PromiseValueOf<F>>(const std::exception_ptr&)> onRejected =
          nullptr,
      ProgressAction onProgress = nullptr)
  const;
  template <typename F>
  requires detail::ReturnsUntypedPromise<F> Promise Then(F, ExceptionAction = nullptr,
                                                         ProgressAction = nullptr)
  const {
    static_assert(detail::kAlwaysFalse<F>, "a function returning a Promise<> goes to ThenChain");
    return nullptr;
  }
  // The result follows the promise onResolved returns (resolves at once without onResolved);
  // a rejection runs onRejected and passes the exception on.
  Promise ThenChain(Function onResolved, ExceptionAction onRejected = nullptr,
                    ProgressAction onProgress = nullptr) const;
  // The result resolves when this one resolves, or after onRejected handled its rejection
  // (rejects with onRejected's own failure); progress is passed on.
  Promise Catch(ExceptionAction onRejected) const;
  // Ends a chain: an error that reaches it goes to the unhandled-error event with this promise
  // as the sender.
  void ThenOrReport() const;
  void ThenOrReport(Action onResolved) const;
  void ThenOrReport(Action onResolved, ExceptionAction onRejected) const;
  void Done() const { ThenOrReport(); }
  void Done(Action onResolved) const { ThenOrReport(std::move(onResolved)); }
  void Done(Action onResolved, ExceptionAction onRejected) const {
    ThenOrReport(std::move(onResolved), std::move(onRejected));
  }
  // onComplete runs once either way; the result settles like this promise, or rejects with
  // onComplete's failure.
  Promise Finally(Action onComplete) const;
  // onComplete runs once this promise settled either way; the result follows its promise.
  Promise AfterSettled(Function onComplete) const;
  Promise ContinueWith(Function onComplete) const { return AfterSettled(std::move(onComplete)); }
  // The same with a function that returns a typed promise.
  template <typename F>
  requires detail::ReturnsTypedPromise<F> Promise<detail::PromiseValueOf<F>> ContinueWith(
      F onComplete)
  const;
  // Registers onProgress while pending; returns this promise.
  Promise Progress(ProgressAction onProgress) const;
  // Once this promise resolves: All, Sequence or Race over what chain returns.
  Promise ThenAllOf(std::function<std::vector<Promise>()> chain) const;
  Promise ThenInSequence(std::function<std::vector<Function>()> chain) const;
  Promise ThenFirstOf(std::function<std::vector<Promise>()> chain) const;
  // The same over typed promises: their values in batch order, or the first to settle.
  template <typename F>
  requires detail::PromiseTraits<detail::BatchElementOf<F>>::IsPromise auto ThenAll(F batch) const;
  template <typename F>
  requires detail::PromiseTraits<detail::BatchElementOf<F>>::IsPromise auto ThenRace(F batch) const;

  // Resolves when every promise resolved, rejects with the first rejection; reports the mean
  // of the parts' progress (a resolved part counts 1). Nothing: an already resolved promise.
  static Promise All(std::vector<Promise> promises);
  template <typename... P>
  static Promise AllOfArray(P... promises) {
    return All(std::vector<Promise>{std::move(promises)...});
  }
  // Runs the functions one after another, each once the promise of the one before resolved;
  // a rejection stops the sequence. Reports (k + p) / n for function k at progress p.
  static Promise Sequence(std::vector<Function> functions);
  template <typename... F>
  requires(sizeof...(F) > 0 && (std::convertible_to<F, Function> && ...)) static Promise
      Sequence(F... functions) {
    return Sequence(std::vector<Function>{Function(std::move(functions))...});
  }
  // Settled by the first promise to settle; reports the largest progress. Nothing: throws
  // std::logic_error.
  static Promise Race(std::vector<Promise> promises);
  template <typename... P>
  requires(sizeof...(P) >= 1 && (std::same_as<P, Promise> && ...)) static Promise
      Race(P... promises) {
    return Race(std::vector<Promise>{std::move(promises)...});
  }
  static Promise Resolved();
  static Promise Rejected(std::exception_ptr error);

  // Process-wide state shared with the typed promises.
  static bool TrackPending() { return PromiseCore::TrackPending(); }
  static void SetTrackPending(bool on) { PromiseCore::SetTrackPending(on); }
  static bool EnablePromiseTracking() { return TrackPending(); }
  static void SetEnablePromiseTracking(bool on) { SetTrackPending(on); }
  static const PromiseCore::PendingMap& PendingSet() { return PromiseCore::PendingSet(); }
  static const PromiseCore::PendingMap& PendingPromises() { return PendingSet(); }
  static PromiseCore::UnhandledErrorEvent& UnhandledError() {
    return PromiseCore::UnhandledError();
  }
  static PromiseCore::UnhandledErrorEvent& UnhandledException() { return UnhandledError(); }
  static void RaiseUnhandledError(const PromiseSender& sender, const std::exception_ptr& error) {
    PromiseCore::RaiseUnhandledError(sender, error);
  }
  static void PropagateUnhandledException(const PromiseSender& sender,
                                          const std::exception_ptr& error) {
    RaiseUnhandledError(sender, error);
  }

  // Registration for a dependent: on a settled promise the matching handler runs at once;
  // on a pending one both are appended. A handler that throws rejects the dependent.
  void AttachHandlers(std::shared_ptr<RejectTarget> dependent, Action onResolved,
                      ExceptionAction onRejected) const;
  void AttachProgressHandler(std::shared_ptr<RejectTarget> dependent,
                             ProgressAction onProgress) const;
  void ActionHandlers(std::shared_ptr<RejectTarget> dependent, Action onResolved,
                      ExceptionAction onRejected) const {
    AttachHandlers(std::move(dependent), std::move(onResolved), std::move(onRejected));
  }
  void ProgressHandlers(std::shared_ptr<RejectTarget> dependent, ProgressAction onProgress) const {
    AttachProgressHandler(std::move(dependent), std::move(onProgress));
  }

 private:
  // The shared state, or the error of a call on no promise.
  detail::UntypedPromiseState& State() const;
  std::shared_ptr<detail::UntypedPromiseState> state_;
};

namespace detail {

template <typename T>
class TypedPromiseState final : public PromiseCore {
 public:
  using ValueAction = std::function<void(const T&)>;

  void Resolve(T value) {
    RequirePending(Operation::Resolve);
    value_.emplace(std::move(value));
    std::vector<ResolveRecord> handlers = std::exchange(resolveHandlers_, {});
    TakeRejectEntries();
    const std::shared_ptr<const PromiseCore> tracked = MarkSettled(PromiseStatus::Resolved);
    std::exception_ptr failure;
    for (const ResolveRecord& handler : handlers) {
      RunEntry(handler.Action, handler.Dependent, failure, *value_);
    }
    RethrowIf(failure);
  }

  void ActionHandlers(std::shared_ptr<RejectTarget> dependent, ValueAction onResolved,
                      ExceptionAction onRejected) {
    std::exception_ptr failure;
    switch (Status()) {
      case PromiseStatus::Resolved:
        RunEntry(onResolved, dependent, failure, *value_);
        break;
      case PromiseStatus::Rejected:
        RunEntry(onRejected, dependent, failure, RejectionError());
        break;
      case PromiseStatus::Pending:
        resolveHandlers_.push_back(ResolveRecord{std::move(onResolved), dependent});
        AppendRejectEntry(std::move(onRejected), std::move(dependent));
        break;
    }
    RethrowIf(failure);
  }

 private:
  struct ResolveRecord {
    ValueAction Action;
    std::shared_ptr<RejectTarget> Dependent;
  };

  void DropResolveEntries() override { resolveHandlers_ = {}; }

  std::optional<T> value_;
  std::vector<ResolveRecord> resolveHandlers_;
};

}  // namespace detail

// The typed promise.
template <typename T>
class Promise {
  static_assert(std::is_object_v<T> && !std::is_const_v<T>, "a promise holds a plain value");

 public:
  using Value = T;
  using ValueAction = std::function<void(const T&)>;
  using Resolver =
      std::function<void(std::function<void(T)> resolve, std::function<void(std::exception_ptr)>)>;

  // A new pending promise with the next id.
  Promise() : state_(std::make_shared<State>()) { PromiseCore::Track(state_); }
  // A new promise given to the resolver at once (as for the untyped promise).
  explicit Promise(Resolver resolver) : Promise() {
    const std::shared_ptr<State> state = state_;
    try {
      resolver([state](T value) { state->Resolve(std::move(value)); },
               [state](std::exception_ptr error) { state->Reject(std::move(error)); });
    } catch (...) {
      state->Reject(std::current_exception());
    }
  }
  static Promise CtorWithResolver(Resolver resolver) { return Promise(std::move(resolver)); }
  // No promise.
  Promise(std::nullptr_t) noexcept {}  // NOLINT(google-explicit-constructor)

  explicit operator bool() const noexcept { return state_ != nullptr; }
  friend bool operator==(const Promise& a, const Promise& b) noexcept {
    return a.state_ == b.state_;
  }
  operator std::shared_ptr<RejectTarget>() const {  // NOLINT(google-explicit-constructor)
    return Shared();
  }
  std::shared_ptr<const PromiseCore> Core() const { return state_; }

  int32_t Id() const { return Get().Id(); }
  const std::string& Name() const { return Get().Name(); }
  PromiseStatus CurState() const { return Get().Status(); }
  PromiseStatus Status() const { return CurState(); }
  const std::exception_ptr& RejectionError() const { return Get().RejectionError(); }
  Promise WithName(std::string name) const {
    Get().SetName(std::move(name));
    return *this;
  }
  Promise Named(std::string name) const { return WithName(std::move(name)); }

  // Outside Pending each throws PromiseNotPendingException and changes nothing.
  void Resolve(T value) const { Shared()->Resolve(std::move(value)); }
  void Reject(std::exception_ptr error) const { Shared()->Reject(std::move(error)); }
  template <typename E>
  requires std::derived_from<E, std::exception>
  void Reject(E error) const { Reject(std::make_exception_ptr(std::move(error))); }
  void ReportProgress(float progress) const { Shared()->ReportProgress(progress); }

  static Promise Resolved(T value) {
    Promise promise;
    promise.Resolve(std::move(value));
    return promise;
  }
  static Promise Rejected(std::exception_ptr error) {
    Promise promise;
    promise.Reject(std::move(error));
    return promise;
  }

  // The action form: onResolved(v), then the result resolves; onRejected(e), then the result
  // rejects with e (a side effect, not a recovery: Catch recovers).
  Promise<> Then(ValueAction onResolved, ExceptionAction onRejected = nullptr,
                 ProgressAction onProgress = nullptr) const {
    Promise<> result;
    result.Named(Name());
    ActionHandlers(
        result,
        [onResolved = std::move(onResolved), result](const T& value) {
          if (onResolved) onResolved(value);
          result.Resolve();
        },
        [onRejected = std::move(onRejected), result](const std::exception_ptr& error) {
          if (onRejected) onRejected(error);
          result.Reject(error);
        });
    RegisterProgress(std::move(onProgress));
    return result;
  }
  Promise<> ThenAction(ValueAction onResolved, ExceptionAction onRejected = nullptr,
                       ProgressAction onProgress = nullptr) const {
    return Then(std::move(onResolved), std::move(onRejected), std::move(onProgress));
  }

  // With a function that returns a typed promise: the result follows that promise (value,
  // failure, progress). Without onRejected a rejection passes on unchanged; with it, the result
  // follows the promise onRejected returns (without its progress).
  template <typename F>
  requires detail::ReturnsTypedPromise<F, const T&> Promise<detail::PromiseValueOf<F, const T&>>
  Then(F onResolved,
       std::function<Promise<detail::PromiseValueOf<F, const T&>>(const std::exception_ptr&)>
           onRejected = nullptr,
       ProgressAction onProgress = nullptr)
  const {
    using Next = detail::PromiseValueOf<F, const T&>;
    Promise<Next> result;
    result.WithName(Name());
    std::function<Promise<Next>(const T&)> resolve =
        detail::Required(std::function<Promise<Next>(const T&)>(std::move(onResolved)), "Then");
    ActionHandlers(
        result,
        [resolve = std::move(resolve), result](const T& value) {
          Promise<Next> next = resolve(value);
          if (!next) detail::ThrowMissing("Then: the function returned no promise");
          Forward(next, result, /*withProgress=*/true);
        },
        [onRejected = std::move(onRejected), result](const std::exception_ptr& error) {
          if (!onRejected) {
            result.Reject(error);
            return;
          }
          try {
            Promise<Next> next = onRejected(error);
            if (!next) detail::ThrowMissing("Then: the reject function returned no promise");
            Forward(next, result, /*withProgress=*/false);
          } catch (...) {
            result.Reject(std::current_exception());
          }
        });
    RegisterProgress(std::move(onProgress));
    return result;
  }
  template <typename F>
  requires detail::ReturnsUntypedPromise<F, const T&> Promise<> Then(F, ExceptionAction = nullptr,
                                                                     ProgressAction = nullptr)
  const {
    static_assert(detail::kAlwaysFalse<F>, "a function returning a Promise<> goes to ThenChain");
    return nullptr;
  }

  // The result follows the untyped promise onResolved returns (resolves at once without
  // onResolved); onRejected(e), then the result rejects with e.
  Promise<> ThenChain(std::function<Promise<>(const T&)> onResolved,
                      ExceptionAction onRejected = nullptr,
                      ProgressAction onProgress = nullptr) const {
    Promise<> result;
    result.Named(Name());
    ActionHandlers(
        result,
        [onResolved = std::move(onResolved), result](const T& value) {
          if (!onResolved) {
            result.Resolve();
            return;
          }
          Promise<> next = onResolved(value);
          if (!next) detail::ThrowMissing("ThenChain: the function returned no promise");
          next.Progress([result](float progress) {
                if (result.Status() == PromiseStatus::Pending) result.ReportProgress(progress);
              })
              .AttachHandlers(
                  detail::Discard(), [result] { result.Resolve(); },
                  [result](const std::exception_ptr& error) { result.Reject(error); });
        },
        [onRejected = std::move(onRejected), result](const std::exception_ptr& error) {
          if (onRejected) onRejected(error);
          result.Reject(error);
        });
    RegisterProgress(std::move(onProgress));
    return result;
  }

  // The result resolves with convert(v), or rejects with this promise's exception or
  // convert's failure.
  template <typename F>
  requires std::invocable<F, const T&> &&
      (!std::is_void_v<detail::InvokeResult<F, const T&>>)auto ThenConvert(F convert) const {
    using Next = detail::InvokeResult<F, const T&>;
    std::function<Next(const T&)> function =
        detail::Required(std::function<Next(const T&)>(std::move(convert)), "ThenConvert");
    return Then([function = std::move(function)](const T& value) {
      return Promise<Next>::Resolved(function(value));
    });
  }

  // The result resolves when this one resolves (the value is dropped) or after onRejected
  // handled its rejection; progress is passed on.
  Promise<> Catch(ExceptionAction onRejected) const {
    Promise<> result;
    result.Named(Name());
    ExceptionAction handler = detail::Required(std::move(onRejected), "Catch");
    ActionHandlers(
        result, [result](const T&) { result.Resolve(); },
        [handler = std::move(handler), result](const std::exception_ptr& error) {
          handler(error);
          result.Resolve();
        });
    ForwardProgressTo(result);
    return result;
  }
  // The result resolves with this promise's value, or with onRejected's value for its
  // exception; progress is passed on.
  Promise CatchWithValue(std::function<T(const std::exception_ptr&)> onRejected) const {
    Promise result;
    result.WithName(Name());
    std::function<T(const std::exception_ptr&)> handler =
        detail::Required(std::move(onRejected), "CatchWithValue");
    ActionHandlers(
        result, [result](const T& value) { result.Resolve(value); },
        [handler = std::move(handler), result](const std::exception_ptr& error) {
          result.Resolve(handler(error));
        });
    ForwardProgressTo(result);
    return result;
  }

  // Ends a chain. With actions: Then(onResolved, onRejected), and whatever fails there, a
  // rejection included (after onRejected ran), goes to the unhandled-error event with this
  // promise as the sender.
  void Done(ValueAction onResolved, ExceptionAction onRejected) const {
    Then(std::move(onResolved), std::move(onRejected)).Catch(Reporter());
  }
  void Done(ValueAction onResolved) const { Then(std::move(onResolved)).Catch(Reporter()); }
  void Done() const { Catch(Reporter()); }
  void ThenOrReport(ValueAction onResolved, ExceptionAction onRejected) const {
    Done(std::move(onResolved), std::move(onRejected));
  }
  void ThenOrReport(ValueAction onResolved) const { Done(std::move(onResolved)); }
  void ThenOrReport() const { Done(); }

  // onComplete runs once either way; the result settles like this promise (its value or
  // exception), or rejects with onComplete's failure. Progress is not passed on.
  Promise Finally(std::function<void()> onComplete) const {
    std::function<void()> complete = detail::Required(std::move(onComplete), "Finally");
    Promise inner;
    inner.WithName(Name());
    ActionHandlers(
        detail::Discard(), [inner](const T& value) { inner.Resolve(value); },
        [inner, complete](const std::exception_ptr& error) {
          try {
            complete();
          } catch (...) {
            inner.Reject(std::current_exception());
            return;
          }
          inner.Reject(error);
        });
    return inner.ThenConvert([complete](const T& value) {
      complete();
      return value;
    });
  }

  // onComplete runs once this promise settled either way (the value or exception is dropped);
  // the result follows the promise it returns.
  Promise<> ContinueWith(std::function<Promise<>()> onComplete) const {
    return Settled().ThenChain(detail::Required(std::move(onComplete), "ContinueWith"));
  }
  template <typename F>
  requires detail::ReturnsTypedPromise<F> Promise<detail::PromiseValueOf<F>> ContinueWith(
      F onComplete)
  const { return Settled().Then(std::move(onComplete)); }

  // Registers onProgress (with this promise as its dependent) while pending.
  Promise Progress(ProgressAction onProgress) const {
    RegisterProgress(std::move(onProgress));
    return *this;
  }

  // Waits for every part: resolves with their values in input order, rejects with the first
  // rejection, reports the mean of the parts' progress. Nothing: resolves with nothing.
  static Promise<std::vector<T>> All(std::vector<Promise> parts);
  template <typename... P>
  requires(std::same_as<P, Promise>&&...) static Promise<std::vector<T>> AllParams(P... parts) {
    return All(std::vector<Promise>{std::move(parts)...});
  }
  // Settled by the first part to settle; reports the largest progress of the parts. Nothing:
  // throws std::logic_error.
  static Promise Race(std::vector<Promise> parts);
  template <typename... P>
  requires(std::same_as<P, Promise>&&...) static Promise RaceParams(P... parts) {
    return Race(std::vector<Promise>{std::move(parts)...});
  }

  // Once this promise resolves with v: All or Race over the promises chain(v) returns, typed
  // (a typed result) or untyped (an untyped result).
  template <typename F>
  requires detail::PromiseTraits<detail::BatchElementOf<F, const T&>>::IsPromise auto ThenAll(
      F chain) const {
    using Part = detail::BatchElementOf<F, const T&>;
    using Batch = std::function<std::vector<Part>(const T&)>;
    Batch batch = detail::Required(Batch(std::move(chain)), "ThenAll");
    if constexpr (std::is_same_v<Part, Promise<>>) {
      return ThenChain(
          [batch = std::move(batch)](const T& value) { return Promise<>::All(batch(value)); });
    } else {
      return Then([batch = std::move(batch)](const T& value) { return Part::All(batch(value)); });
    }
  }
  template <typename F>
  requires detail::PromiseTraits<detail::BatchElementOf<F, const T&>>::IsPromise auto ThenRace(
      F chain) const {
    using Part = detail::BatchElementOf<F, const T&>;
    using Batch = std::function<std::vector<Part>(const T&)>;
    Batch batch = detail::Required(Batch(std::move(chain)), "ThenRace");
    if constexpr (std::is_same_v<Part, Promise<>>) {
      return ThenChain(
          [batch = std::move(batch)](const T& value) { return Promise<>::Race(batch(value)); });
    } else {
      return Then([batch = std::move(batch)](const T& value) { return Part::Race(batch(value)); });
    }
  }

  // Registration for a dependent: on a settled promise the matching handler runs at once; on
  // a pending one both are appended. A handler that throws rejects the dependent.
  void ActionHandlers(std::shared_ptr<RejectTarget> dependent, ValueAction onResolved,
                      ExceptionAction onRejected) const {
    Shared()->ActionHandlers(std::move(dependent), std::move(onResolved), std::move(onRejected));
  }
  void ProgressHandlers(std::shared_ptr<RejectTarget> dependent, ProgressAction onProgress) const {
    Get().AttachProgressHandler(std::move(dependent), std::move(onProgress));
  }
  void AttachHandlers(std::shared_ptr<RejectTarget> dependent, ValueAction onResolved,
                      ExceptionAction onRejected) const {
    ActionHandlers(std::move(dependent), std::move(onResolved), std::move(onRejected));
  }
  void AttachProgressHandler(std::shared_ptr<RejectTarget> dependent,
                             ProgressAction onProgress) const {
    ProgressHandlers(std::move(dependent), std::move(onProgress));
  }

 private:
  using State = detail::TypedPromiseState<T>;
  template <typename>
  friend class Promise;

  State& Get() const {
    if (!state_) detail::ThrowMissing("a call on no promise");
    return *state_;
  }
  // A reference that keeps the promise alive while its handlers run.
  std::shared_ptr<State> Shared() const {
    Get();
    return state_;
  }

  // A progress action on this promise with this promise as its dependent (an empty one).
  void RegisterProgress(ProgressAction onProgress) const {
    if (onProgress) Get().AttachProgressHandler(nullptr, std::move(onProgress));
  }
  // Passes each progress report on to the target while the target is pending.
  template <typename Target>
  void ForwardProgressTo(const Target& target) const {
    Get().AttachProgressHandler(target, [target](float progress) {
      if (target.Status() == PromiseStatus::Pending) target.ReportProgress(progress);
    });
  }
  // The target follows the source: its value, its failure and (when asked) its progress.
  template <typename Source, typename Target>
  static void Forward(const Source& source, const Target& target, bool withProgress) {
    if (withProgress) {
      source.Progress([target](float progress) {
        if (target.Status() == PromiseStatus::Pending) target.ReportProgress(progress);
      });
    }
    source.ActionHandlers(
        detail::Discard(), [target](const typename Source::Value& value) { target.Resolve(value); },
        [target](const std::exception_ptr& error) { target.Reject(error); });
  }
  // An untyped promise named like this one, resolved once this one settled either way.
  Promise<> Settled() const {
    Promise<> settled;
    settled.Named(Name());
    ActionHandlers(
        detail::Discard(), [settled](const T&) { settled.Resolve(); },
        [settled](const std::exception_ptr&) { settled.Resolve(); });
    return settled;
  }
  // The handler of Done: the error goes to the unhandled-error event, sent by this promise.
  ExceptionAction Reporter() const {
    std::weak_ptr<const PromiseCore> sender = state_;
    return [sender](const std::exception_ptr& error) {
      PromiseCore::RaiseUnhandledError(sender.lock(), error);
    };
  }

  std::shared_ptr<State> state_;
};

// The combinators of the typed promise.

template <typename T>
Promise<std::vector<T>> Promise<T>::All(std::vector<Promise> parts) {
  if (parts.empty()) return Promise<std::vector<T>>::Resolved({});
  struct Join {
    explicit Join(std::size_t count) : progress(count), values(count), remaining(count) {}
    detail::PartProgress progress;
    Promise<std::vector<T>> result;
    std::vector<std::optional<T>> values;
    std::size_t remaining;
  };
  const auto join = std::make_shared<Join>(parts.size());
  join->result.WithName(detail::kAllName);
  EnumerableExtensions::EachWithIndex(parts, [&join](const Promise& part, int32_t index) {
    const auto i = static_cast<std::size_t>(index);
    part.Progress([join, i](float progress) {
          join->progress.Set(i, progress);
          if (join->result.CurState() == PromiseStatus::Pending) {
            join->result.ReportProgress(join->progress.Mean());
          }
        })
        .Then([join, i](const T& value) {
          join->progress.Set(i, 1.0f);
          join->values[i] = value;
          if (--join->remaining > 0) return;
          if (join->result.CurState() != PromiseStatus::Pending) return;
          std::vector<T> values;
          values.reserve(join->values.size());
          for (std::optional<T>& v : join->values) values.push_back(std::move(*v));
          join->result.Resolve(std::move(values));
        })
        .Catch([join](const std::exception_ptr& error) {
          if (join->result.CurState() == PromiseStatus::Pending) join->result.Reject(error);
        })
        .ThenOrReport();
  });
  return join->result;
}

template <typename T>
Promise<T> Promise<T>::Race(std::vector<Promise> parts) {
  if (parts.empty()) detail::ThrowEmptyRace();
  struct Join {
    explicit Join(std::size_t count) : progress(count) {}
    Promise result;
    detail::PartProgress progress;
  };
  const auto join = std::make_shared<Join>(parts.size());
  join->result.WithName(detail::kRaceName);
  EnumerableExtensions::EachWithIndex(parts, [&join](const Promise& part, int32_t index) {
    const auto i = static_cast<std::size_t>(index);
    part.Progress([join, i](float progress) {
          if (join->result.CurState() != PromiseStatus::Pending) return;
          join->progress.Set(i, progress);
          join->result.ReportProgress(join->progress.Max());
        })
        .Then([join](const T& value) {
          if (join->result.CurState() == PromiseStatus::Pending) join->result.Resolve(value);
        })
        .Catch([join](const std::exception_ptr& error) {
          if (join->result.CurState() == PromiseStatus::Pending) join->result.Reject(error);
        })
        .ThenOrReport();
  });
  return join->result;
}

// The typed continuations of the untyped promise.

template <typename F>
requires detail::ReturnsTypedPromise<F> Promise<detail::PromiseValueOf<F>> Promise<void>::Then(
    F onResolved,
    std::function<Promise<detail::PromiseValueOf<F>>(const std::exception_ptr&)> onRejected,
    ProgressAction onProgress)
const {
  using Next = detail::PromiseValueOf<F>;
  Promise<Next> result;
  result.WithName(Name());
  std::function<Promise<Next>()> resolve =
      detail::Required(std::function<Promise<Next>()>(std::move(onResolved)), "Then");
  AttachHandlers(
      result,
      [resolve = std::move(resolve), result] {
        Promise<Next> next = resolve();
        if (!next) detail::ThrowMissing("Then: the function returned no promise");
        Promise<Next>::Forward(next, result, /*withProgress=*/true);
      },
      [onRejected = std::move(onRejected), result](const std::exception_ptr& error) {
        if (!onRejected) {
          result.Reject(error);
          return;
        }
        try {
          Promise<Next> next = onRejected(error);
          if (!next) detail::ThrowMissing("Then: the reject function returned no promise");
          Promise<Next>::Forward(next, result, /*withProgress=*/false);
        } catch (...) {
          result.Reject(std::current_exception());
        }
      });
  if (onProgress) AttachProgressHandler(nullptr, std::move(onProgress));
  return result;
}

template <typename F>
requires detail::ReturnsTypedPromise<F> Promise<detail::PromiseValueOf<F>>
Promise<void>::ContinueWith(F onComplete)
const {
  Promise<> settled;
  settled.Named(Name());
  AttachHandlers(
      detail::Discard(), [settled] { settled.Resolve(); },
      [settled](const std::exception_ptr&) { settled.Resolve(); });
  return settled.Then(std::move(onComplete));
}

template <typename F>
requires detail::PromiseTraits<detail::BatchElementOf<F>>::IsPromise auto Promise<void>::ThenAll(
    F batch) const {
  using Part = detail::BatchElementOf<F>;
  if constexpr (std::is_same_v<Part, Promise<>>) {
    return ThenAllOf(std::move(batch));
  } else {
    using Batch = std::function<std::vector<Part>()>;
    return Then([batch = detail::Required(Batch(std::move(batch)), "ThenAll")] {
      return Part::All(batch());
    });
  }
}

template <typename F>
requires detail::PromiseTraits<detail::BatchElementOf<F>>::IsPromise auto Promise<void>::ThenRace(
    F batch) const {
  using Part = detail::BatchElementOf<F>;
  if constexpr (std::is_same_v<Part, Promise<>>) {
    return ThenFirstOf(std::move(batch));
  } else {
    using Batch = std::function<std::vector<Part>()>;
    return Then([batch = detail::Required(Batch(std::move(batch)), "ThenRace")] {
      return Part::Race(batch());
    });
  }
}

}  // namespace frontend
