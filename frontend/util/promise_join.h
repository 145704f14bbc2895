#pragma once

// Waits for two to four typed promises of different value types at once. The joined promise
// resolves, once every promise has resolved, with a record of their values in argument order,
// or rejects with the first rejection; later outcomes are ignored and progress is not passed
// on.
//
//   PromiseJoin::All(LoadProfile(), LoadSlots())
//       .Then([](const Tuple<Profile, Slots>& both) { Show(both.Item1(), both.Item2()); });

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>

#include "frontend/util/promise.h"
#include "frontend/util/tuple.h"

namespace frontend {

struct PromiseJoin {
  template <typename T1, typename T2>
  static Promise<Tuple<T1, T2>> All(const Promise<T1>& first, const Promise<T2>& second) {
    // No promise to join is the caller's error, raised before anything is registered.
    if (!first || !second) detail::ThrowMissing("PromiseJoin::All: a promise");
    struct Join {
      std::optional<T1> firstValue;
      int32_t remaining = 2;
      Promise<Tuple<T1, T2>> result;
      std::optional<T2> secondValue;
      bool rejected = false;
    };
    const auto join = std::make_shared<Join>();
    const auto finishOne = [join] {
      if (--join->remaining > 0) return;
      join->result.Resolve(Tuple<>::Create(*join->firstValue, *join->secondValue));
    };
    const auto fail = [join](const std::exception_ptr& error) {
      if (join->rejected) return;
      join->result.Reject(error);
      join->rejected = true;
    };
    first
        .Then([join, finishOne](const T1& value) {
          join->firstValue = value;
          finishOne();
        })
        .Catch(fail)
        .Done();
    second
        .Then([join, finishOne](const T2& value) {
          join->secondValue = value;
          finishOne();
        })
        .Catch(fail)
        .Done();
    return join->result;
  }

  template <typename T1, typename T2, typename T3>
  static Promise<Tuple<T1, T2, T3>> All(const Promise<T1>& first, const Promise<T2>& second,
                                        const Promise<T3>& third) {
    if (!third) detail::ThrowMissing("PromiseJoin::All: a promise");
    return All(All(first, second), third).ThenConvert([](const Tuple<Tuple<T1, T2>, T3>& nested) {
      return Tuple<>::Create(nested.Item1().Item1(), nested.Item1().Item2(), nested.Item2());
    });
  }

  template <typename T1, typename T2, typename T3, typename T4>
  static Promise<Tuple<T1, T2, T3, T4>> All(const Promise<T1>& first, const Promise<T2>& second,
                                            const Promise<T3>& third, const Promise<T4>& fourth) {
    if (!first || !second || !third || !fourth) detail::ThrowMissing("PromiseJoin::All: a promise");
    const Promise<Tuple<T1, T2>> firstPair = All(first, second);
    const Promise<Tuple<T3, T4>> secondPair = All(third, fourth);
    return All(firstPair, secondPair)
        .ThenConvert([](const Tuple<Tuple<T1, T2>, Tuple<T3, T4>>& nested) {
          return Tuple<>::Create(nested.Item1().Item1(), nested.Item1().Item2(),
                                 nested.Item2().Item1(), nested.Item2().Item2());
        });
  }
};

}  // namespace frontend
