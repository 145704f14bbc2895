#pragma once

// Random: the static helpers that pick a random element of a list or sequence with an
// LcgRandom. A pick from a non-empty input takes two state steps: the index draw and one extra
// Step. An empty input gives the element type's default (nullptr, 0, an empty text) and draws
// nothing.
//
// The list form draws the index in float (NextInt) and the sequence form in fixed point
// (RangeInt); they can pick differently from the same state, so callers use the form their rule
// names.
//
// Elements are returned by value; a std::unique_ptr element is returned as its raw pointer. The
// index forms serve callers that need the element itself (to change it in place).

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <ranges>
#include <span>
#include <type_traits>
#include <utility>

#include "simulation/core/lcg_random.h"

namespace simulation {

namespace random_detail {

// What a pick returns for an element type: a copy, or the raw pointer of an owning pointer.
template <typename Element>
struct PickResult {
  using Type = Element;
  static Type From(const Element& element) { return element; }
};
template <typename T, typename Deleter>
struct PickResult<std::unique_ptr<T, Deleter>> {
  using Type = T*;
  static Type From(const std::unique_ptr<T, Deleter>& element) { return element.get(); }
};

template <typename Range>
using PickResultOf = PickResult<std::remove_cv_t<std::ranges::range_value_t<Range>>>;

}  // namespace random_detail

class Random {
 public:
  Random() = delete;

  // The index of a pick from a list of count elements: -1 and no draw when count is 0;
  // otherwise NextInt(0, count - 1) with float bounds, then one extra Step.
  // A drawn index outside the list (possible only with a modulus whose float fraction rounds
  // up to 1) throws std::out_of_range after the two steps; more than INT32_MAX elements throws
  // std::length_error before any draw.
  static int32_t PickIndexFromList(LcgRandom& random, std::size_t count);

  // The index of a pick from a sequence of count elements: -1 and no draw when count is 0;
  // otherwise RangeInt(Zero, FromInt(count) - One), then one extra Step. FromInt wraps above
  // 32767 elements, and the index drawn then lies outside the sequence (unless it is 0):
  // that throws std::out_of_range after the two steps; more than INT32_MAX elements throws
  // std::length_error before any draw.
  static int32_t PickIndexFromSequence(LcgRandom& random, std::size_t count);

  // A random element of a list (a random-access range such as std::vector), or the default.
  template <std::ranges::random_access_range List>
  requires std::ranges::sized_range<List>
  static typename random_detail::PickResultOf<List>::Type PickFromList(LcgRandom& random,
                                                                       List&& list) {
    using Result = random_detail::PickResultOf<List>;
    const int32_t index = PickIndexFromList(random, std::ranges::size(list));
    if (index < 0) return typename Result::Type{};
    return Result::From(std::ranges::begin(list)[index]);
  }

  // A random element of a list of ints, or 0.
  static int32_t PickFromIntList(LcgRandom& random, std::span<const int32_t> list) {
    return PickFromList(random, list);
  }

  // A random element of any sequence that can be walked twice (counted, then walked to the
  // index), in enumeration order, or the default.
  template <std::ranges::forward_range Sequence>
  static typename random_detail::PickResultOf<Sequence>::Type PickFromSequence(
      LcgRandom& random, Sequence&& sequence) {
    using Result = random_detail::PickResultOf<Sequence>;
    const auto count = std::ranges::distance(sequence);
    const int32_t index = PickIndexFromSequence(random, static_cast<std::size_t>(count));
    if (index < 0) return typename Result::Type{};
    return Result::From(*std::ranges::next(std::ranges::begin(sequence), index));
  }
};

}  // namespace simulation
