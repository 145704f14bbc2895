/*
 * Implements promises without a value, and the operations that chain and join them. A
 * Promise<void> is a handle on a shared UntypedPromiseState, so copies captured in callbacks
 * settle the same promise. Then, ThenChain and Catch each create a result promise and attach a
 * pair of handlers that settle it; the other operations build on these. Handlers run
 * synchronously, inside Resolve or inside the attaching call when the promise has settled already.
 * All and Race share a join object whose PartProgress combines the progress of the parts.
 */
#include "frontend/util/promise.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace frontend {

namespace detail {

void ThrowMissing(const char* what) {
  throw std::invalid_argument(std::string(what) + ": the callback is absent or gave no promise");
}

const std::shared_ptr<RejectTarget>& Discard() {
  struct Nowhere final : RejectTarget {
    void Reject(std::exception_ptr) override {}
  };
  static const std::shared_ptr<RejectTarget> nowhere = std::make_shared<Nowhere>();
  return nowhere;
}

void ThrowEmptyRace() { throw std::logic_error("Race needs at least one promise to wait for"); }

// Takes the old value out of the running sum before adding the new one. The sum is exact, so
// repeated reports leave no rounding drift and their order doesn't change the mean.
void PartProgress::Set(std::size_t index, float value) {
  Count(values_[index], -1);
  values_[index] = value;
  Count(value, +1);
}

void PartProgress::Count(float value, int sign) {
  // NaN and the infinities don't fit the fixed-point sum, so they are counted apart and can be
  // taken out again when the part reports a finite value.
  if (std::isnan(value)) {
    nans_ += sign;
    return;
  }
  if (std::isinf(value)) {
    (value > 0.0f ? positiveInfinities_ : negativeInfinities_) += sign;
    return;
  }
  // value = mantissa x 2^(shift - 149), with mantissa below 2^24 and shift in [0, 253].
  const auto bits = std::bit_cast<uint32_t>(value);
  const uint32_t exponent = (bits >> 23) & 0xffu;
  const uint64_t mantissa = exponent == 0 ? (bits & 0x7fffffu) : ((bits & 0x7fffffu) | 0x800000u);
  if (mantissa == 0) return;
  const uint32_t shift = exponent == 0 ? 0 : exponent - 1;
  // The magnitude as 320 bits, then added or subtracted with the carry running through.
  std::array<uint64_t, 5> term{};
  // 1.0f has exponent 127 and mantissa 2^23, so shift is 126, word 1 and offset 62. Its single bit
  // falls into word 2 as 2^21, which is 2^149 in all, or 1.0 in units of 2^-149.
  const uint32_t word = shift / 64;
  const uint32_t offset = shift % 64;
  term[word] = mantissa << offset;
  if (offset > 40 && word + 1 < term.size()) term[word + 1] = mantissa >> (64 - offset);
  const bool negative = (bits >> 31) != 0;
  // Adding a positive value and removing a negative one both raise the sum; the other two cases
  // subtract. A sum below zero is held in two's complement, with its sign in the top bit of the
  // last word.
  if (negative == (sign < 0)) {
    uint64_t carry = 0;
    for (std::size_t k = 0; k < sum_.size(); ++k) {
      const uint64_t a = sum_[k] + carry;
      carry = a < carry ? 1 : 0;
      sum_[k] = a + term[k];
      carry += sum_[k] < term[k] ? 1 : 0;
    }
  } else {
    uint64_t borrow = 0;
    for (std::size_t k = 0; k < sum_.size(); ++k) {
      const uint64_t a = sum_[k];
      const uint64_t b = term[k] + borrow;
      borrow = (b < borrow || a < b) ? 1 : 0;
      sum_[k] = a - b;
    }
  }
}

// Divides the exact sum by the number of parts, so rounding comes only at the end. Two parts at
// 1.0 sum to 2^150, giving top 2, lead 22, head 2^63 and headExponent 87; 2^63 x 2^(87 - 149) is
// 2.0 and the mean 1.0.
float PartProgress::Mean() const {
  const double parts = static_cast<double>(values_.size());
  if (nans_ > 0 || (positiveInfinities_ > 0 && negativeInfinities_ > 0)) {
    return std::numeric_limits<float>::quiet_NaN();
  }
  if (positiveInfinities_ > 0) return std::numeric_limits<float>::infinity();
  if (negativeInfinities_ > 0) return -std::numeric_limits<float>::infinity();
  // The magnitude of the sum, then its top 64 bits with every bit below folded into the
  // lowest one, so that converting them to double rounds as the whole sum would.
  std::array<uint64_t, 5> magnitude = sum_;
  const bool negative = (magnitude.back() >> 63) != 0;
  if (negative) {
    // Two's complement negation: invert each word and add one, the carry passing on only while a
    // word comes out as 0.
    uint64_t carry = 1;
    for (uint64_t& w : magnitude) {
      w = ~w + carry;
      carry = (carry != 0 && w == 0) ? 1 : 0;
    }
  }
  int top = static_cast<int>(magnitude.size()) - 1;
  while (top >= 0 && magnitude[static_cast<std::size_t>(top)] == 0) --top;
  if (top < 0) return 0.0f;
  const uint64_t high = magnitude[static_cast<std::size_t>(top)];
  const int lead = 63 - std::countl_zero(high);  // the highest set bit of the top word
  uint64_t head = high;
  bool sticky = false;
  if (top > 0) {
    const uint64_t next = magnitude[static_cast<std::size_t>(top - 1)];
    if (lead < 63) {
      // The upper lead + 1 bits of head come from high, the rest from the top of next. With lead
      // at 63 the shift of next would be by 64, which is undefined, hence the separate branch.
      head = (high << (63 - lead)) | (next >> (lead + 1));
      sticky = (next << (63 - lead)) != 0;
    } else {
      head = high;
      sticky = next != 0;
    }
    for (int k = top - 2; k >= 0 && !sticky; --k)
      sticky = magnitude[static_cast<std::size_t>(k)] != 0;
  }
  if (sticky) head |= 1;
  const int headExponent = top > 0 ? 64 * top + lead - 63 : 0;
  const double sum = std::ldexp(static_cast<double>(head), headExponent - 149);
  return static_cast<float>((negative ? -sum : sum) / parts);
}

float PartProgress::Max() const {
  if (values_.empty()) return 0.0f;
  float largest = -std::numeric_limits<float>::infinity();
  // NaN counts as 0, because comparisons with NaN are false and std::max would then depend on the
  // argument order.
  for (const float value : values_) largest = std::max(largest, std::isnan(value) ? 0.0f : value);
  return largest;
}

class UntypedPromiseState final : public PromiseCore {
 public:
  // Takes the handlers out and settles before running them, so one that attaches another to this
  // promise gets it run at once and doesn't touch the list being walked. The reject entries are
  // dropped, as they can no longer apply.
  void Resolve() {
    RequirePending(Operation::Resolve);
    std::vector<ResolveRecord> handlers = std::exchange(resolveHandlers_, {});
    TakeRejectEntries();
    const std::shared_ptr<const PromiseCore> tracked = MarkSettled(PromiseStatus::Resolved);
    std::exception_ptr failure;
    for (const ResolveRecord& handler : handlers) {
      // failure is looked at only after the loop, so an error recorded there surfaces once the
      // remaining handlers have had their turn.
      RunEntry(handler.Action, handler.Dependent, failure);
    }
    RethrowIf(failure);
  }

  // Queues the pair while pending, otherwise runs the matching one inside this call, so callers
  // must be ready for a callback to run before the method returns.
  void AttachHandlers(std::shared_ptr<RejectTarget> dependent, std::function<void()> onResolved,
                      ExceptionAction onRejected) {
    std::exception_ptr failure;
    switch (Status()) {
      case PromiseStatus::Resolved:
        RunEntry(onResolved, dependent, failure);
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
    std::function<void()> Action;
    std::shared_ptr<RejectTarget> Dependent;
  };

  void DropResolveEntries() override { resolveHandlers_ = {}; }

  std::vector<ResolveRecord> resolveHandlers_;
};

}  // namespace detail

namespace {

// Passes each progress report on to the target while the target is pending. (A target that
// has settled already would throw, and the throw would reject the promise that reported.)
ProgressAction ForwardTo(const Promise<>& target) {
  return [target](float progress) {
    if (target.Status() == PromiseStatus::Pending) target.ReportProgress(progress);
  };
}

// The handler that ends a chain: the error goes to the unhandled-error event.
ExceptionAction ReportAs(const std::shared_ptr<const PromiseCore>& sender) {
  // A strong pointer would form a cycle, since a pending sender holds this handler in its own
  // lists, directly or through the promises chained on it. Once the sender is gone, lock gives
  // null.
  std::weak_ptr<const PromiseCore> weak = sender;
  return [weak](const std::exception_ptr& error) {
    PromiseCore::RaiseUnhandledError(weak.lock(), error);
  };
}

}  // namespace

Promise<void>::Promise() : state_(std::make_shared<detail::UntypedPromiseState>()) {
  PromiseCore::Track(state_);
}

Promise<void>::Promise(Resolver resolver) : Promise() {
  const std::shared_ptr<detail::UntypedPromiseState> state = state_;
  try {
    resolver([state] { state->Resolve(); },
             [state](std::exception_ptr error) { state->Reject(std::move(error)); });
  } catch (...) {
    state->Reject(std::current_exception());
  }
}

detail::UntypedPromiseState& Promise<void>::State() const {
  if (!state_) detail::ThrowMissing("a call on no promise");
  return *state_;
}

Promise<void>::operator std::shared_ptr<RejectTarget>() const {
  State();
  return state_;
}

std::shared_ptr<const PromiseCore> Promise<void>::Core() const { return state_; }

int32_t Promise<void>::Id() const { return State().Id(); }
const std::string& Promise<void>::Name() const { return State().Name(); }
PromiseStatus Promise<void>::Status() const { return State().Status(); }
const std::exception_ptr& Promise<void>::RejectionError() const { return State().RejectionError(); }

Promise<> Promise<void>::Named(std::string name) const {
  State().SetName(std::move(name));
  return *this;
}

void Promise<void>::Resolve() const {
  // Handlers that run in this call may destroy the handle it was made through; the local copy
  // keeps the state alive until it returns.
  const std::shared_ptr<detail::UntypedPromiseState> keep = state_;
  State().Resolve();
}

void Promise<void>::Reject(std::exception_ptr error) const {
  const std::shared_ptr<detail::UntypedPromiseState> keep = state_;
  State().Reject(std::move(error));
}

void Promise<void>::ReportProgress(float progress) const {
  const std::shared_ptr<detail::UntypedPromiseState> keep = state_;
  State().ReportProgress(progress);
}

void Promise<void>::AttachHandlers(std::shared_ptr<RejectTarget> dependent, Action onResolved,
                                   ExceptionAction onRejected) const {
  const std::shared_ptr<detail::UntypedPromiseState> keep = state_;
  State().AttachHandlers(std::move(dependent), std::move(onResolved), std::move(onRejected));
}

void Promise<void>::AttachProgressHandler(std::shared_ptr<RejectTarget> dependent,
                                          ProgressAction onProgress) const {
  State().AttachProgressHandler(std::move(dependent), std::move(onProgress));
}

// Runs onResolved before resolving result, so a throw finds result still pending and able to be
// rejected. An onRejected that returns counts as recovery and result resolves; without one the
// error passes on. onProgress listens to this promise, and result gets no progress from it.
Promise<> Promise<void>::Then(Action onResolved, ExceptionAction onRejected,
                              ProgressAction onProgress) const {
  Promise result;
  result.Named(Name());
  AttachHandlers(
      result,
      [onResolved = std::move(onResolved), result] {
        if (onResolved) onResolved();
        result.Resolve();
      },
      [onRejected = std::move(onRejected), result](const std::exception_ptr& error) {
        if (onRejected) {
          onRejected(error);
          result.Resolve();
        } else {
          result.Reject(error);
        }
      });
  if (onProgress) AttachProgressHandler(nullptr, std::move(onProgress));
  return result;
}

// The result follows the promise that onResolved returns, not the mere return of the function.
// Unlike in Then, onRejected only observes: result is rejected with the same error afterwards.
Promise<> Promise<void>::ThenChain(Function onResolved, ExceptionAction onRejected,
                                   ProgressAction onProgress) const {
  Promise result;
  result.Named(Name());
  AttachHandlers(
      result,
      [onResolved = std::move(onResolved), result] {
        if (!onResolved) {
          result.Resolve();
          return;
        }
        Promise next = onResolved();
        if (!next) detail::ThrowMissing("ThenChain: the function returned no promise");
        next.Progress(ForwardTo(result))
            .AttachHandlers(
                detail::Discard(), [result] { result.Resolve(); },
                [result](const std::exception_ptr& error) { result.Reject(error); });
      },
      [onRejected = std::move(onRejected), result](const std::exception_ptr& error) {
        if (onRejected) onRejected(error);
        result.Reject(error);
      });
  if (onProgress) AttachProgressHandler(nullptr, std::move(onProgress));
  return result;
}

Promise<> Promise<void>::Catch(ExceptionAction onRejected) const {
  Promise result;
  result.Named(Name());
  ExceptionAction handler = detail::Required(std::move(onRejected), "Catch");
  AttachHandlers(
      result, [result] { result.Resolve(); },
      [handler = std::move(handler), result](const std::exception_ptr& error) {
        handler(error);
        result.Resolve();
      });
  // Unlike Then, Catch passes progress through to result, so a progress handler placed after it
  // still hears reports.
  AttachProgressHandler(result, ForwardTo(result));
  return result;
}

void Promise<void>::ThenOrReport() const { Catch(ReportAs(Core())); }

void Promise<void>::ThenOrReport(Action onResolved) const {
  Then(std::move(onResolved)).Catch(ReportAs(Core()));
}

void Promise<void>::ThenOrReport(Action onResolved, ExceptionAction onRejected) const {
  Then(std::move(onResolved), std::move(onRejected)).Catch(ReportAs(Core()));
}

// Runs onComplete on either outcome and keeps the original error, unless onComplete throws, in
// which case its error takes over. On success inner resolves and the closing Then makes the call.
Promise<> Promise<void>::Finally(Action onComplete) const {
  Action complete = detail::Required(std::move(onComplete), "Finally");
  Promise inner;
  inner.Named(Name());
  AttachHandlers(
      detail::Discard(), [inner] { inner.Resolve(); },
      [inner, complete](const std::exception_ptr& error) {
        try {
          complete();
        } catch (...) {
          inner.Reject(std::current_exception());
          return;
        }
        inner.Reject(error);
      });
  // On the reject path inner is rejected already, so complete does not run again.
  return inner.Then(complete);
}

// Differs from Finally in dropping the rejection: settled resolves either way, and the outcome is
// that of the promise onComplete returns.
Promise<> Promise<void>::AfterSettled(Function onComplete) const {
  Function complete = detail::Required(std::move(onComplete), "AfterSettled");
  Promise settled;
  settled.Named(Name());
  AttachHandlers(
      detail::Discard(), [settled] { settled.Resolve(); },
      [settled](const std::exception_ptr&) { settled.Resolve(); });
  return settled.ThenChain(std::move(complete));
}

Promise<> Promise<void>::Progress(ProgressAction onProgress) const {
  if (onProgress) AttachProgressHandler(nullptr, std::move(onProgress));
  return *this;
}

Promise<> Promise<void>::ThenAllOf(std::function<std::vector<Promise>()> chain) const {
  // Required runs while the callback is built, so an absent chain fails at this call and not when
  // the promise resolves.
  return ThenChain(
      [chain = detail::Required(std::move(chain), "ThenAllOf")] { return All(chain()); });
}

Promise<> Promise<void>::ThenInSequence(std::function<std::vector<Function>()> chain) const {
  return ThenChain(
      [chain = detail::Required(std::move(chain), "ThenInSequence")] { return Sequence(chain()); });
}

Promise<> Promise<void>::ThenFirstOf(std::function<std::vector<Promise>()> chain) const {
  return ThenChain(
      [chain = detail::Required(std::move(chain), "ThenFirstOf")] { return Race(chain()); });
}

// Resolves when every part has resolved and rejects with the first error; an empty list resolves
// at once. The callbacks hold join by value, which keeps the shared state alive after the call
// returns.
Promise<> Promise<void>::All(std::vector<Promise> promises) {
  if (promises.empty()) return Resolved();
  struct Join {
    explicit Join(std::size_t count) : progress(count), remaining(count) {}
    Promise result;
    detail::PartProgress progress;
    std::size_t remaining;
  };
  const auto join = std::make_shared<Join>(promises.size());
  join->result.Named(detail::kAllName);
  EnumerableExtensions::EachWithIndex(promises, [&join](const Promise& part, int32_t index) {
    const auto i = static_cast<std::size_t>(index);
    part.Progress([join, i](float progress) {
          join->progress.Set(i, progress);
          if (join->result.Status() == PromiseStatus::Pending) {
            join->result.ReportProgress(join->progress.Mean());
          }
        })
        .Then([join, i] {
          // Counts a finished part as full without reporting: with two parts, one resolved and the
          // other then reporting 0.5, the mean is 0.75.
          join->progress.Set(i, 1.0f);
          // Then comes before Catch in this chain, so a rejected part skips the countdown and
          // remaining cannot reach 0.
          if (--join->remaining == 0 && join->result.Status() == PromiseStatus::Pending) {
            join->result.Resolve();
          }
        })
        .Catch([join](const std::exception_ptr& error) {
          if (join->result.Status() == PromiseStatus::Pending) join->result.Reject(error);
        })
        .ThenOrReport();
  });
  return join->result;
}

// Starts each function once the promise of the one before it resolves. A rejection skips the
// remaining functions, because ThenChain then doesn't call them, and rejects result. An empty list
// resolves result at once.
Promise<> Promise<void>::Sequence(std::vector<Function> functions) {
  Promise result;
  // The number of functions folded so far: a step that runs while the fold goes on (its
  // predecessor resolved already) sees that count, a later one the total.
  const auto folded = std::make_shared<int32_t>(0);
  Promise accumulated = Resolved();
  for (Function& function : functions) {
    // Raised before ThenChain, which may run the step inside the call: with folded still 0 the
    // division would give infinity, and infinity times k = 0 is NaN.
    const int32_t k = (*folded)++;
    Function step = detail::Required(std::move(function), "Sequence");
    accumulated =
        accumulated
            .ThenChain([result, folded, k, step = std::move(step)] {
              result.ReportProgress((1.0f / static_cast<float>(*folded)) * static_cast<float>(k));
              return step();
            })
            .Progress([result, folded, k](float progress) {
              // With three functions folded, the second (k = 1) at 0.5 reports 1/3 x 1.5 = 0.5.
              result.ReportProgress((1.0f / static_cast<float>(*folded)) *
                                    (static_cast<float>(k) + progress));
            });
  }
  accumulated.Then([result] { result.Resolve(); }).Catch([result](const std::exception_ptr& error) {
    result.Reject(error);
  });
  return result;
}

// Settles the way the first part to settle does, and reports the progress of the part furthest
// ahead: 0.2 and 0.6 give 0.6. An empty list throws, since no part could ever settle the result.
Promise<> Promise<void>::Race(std::vector<Promise> promises) {
  if (promises.empty()) detail::ThrowEmptyRace();
  struct Join {
    explicit Join(std::size_t count) : progress(count) {}
    Promise result;
    detail::PartProgress progress;
  };
  const auto join = std::make_shared<Join>(promises.size());
  join->result.Named(detail::kRaceName);
  EnumerableExtensions::EachWithIndex(promises, [&join](const Promise& part, int32_t index) {
    const auto i = static_cast<std::size_t>(index);
    part.Progress([join, i](float progress) {
          join->progress.Set(i, progress);
          if (join->result.Status() == PromiseStatus::Pending) {
            join->result.ReportProgress(join->progress.Max());
          }
        })
        .Catch([join](const std::exception_ptr& error) {
          if (join->result.Status() == PromiseStatus::Pending) join->result.Reject(error);
        })
        .Then([join] {
          // Also runs after a rejection, which the Catch before it turned into a success; the
          // status check keeps that from resolving result.
          if (join->result.Status() == PromiseStatus::Pending) join->result.Resolve();
        })
        .ThenOrReport();
  });
  return join->result;
}

Promise<> Promise<void>::Resolved() {
  Promise promise;
  promise.Resolve();
  return promise;
}

Promise<> Promise<void>::Rejected(std::exception_ptr error) {
  Promise promise;
  promise.Reject(std::move(error));
  return promise;
}

}  // namespace frontend
