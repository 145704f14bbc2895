#pragma once

// Small generic operations over sequences: run an action for every element (with or without
// its position), drop the elements a predicate matches, and a sequence over a fixed list of
// items.
//
//   EnumerableExtensions::EachWithIndex(parts, [](const Part& p, int32_t i) { ... });
//   for (const Request& r : EnumerableExtensions::WhereNot(queue, IsStale)) { ... }
//   for (int v : EnumerableExtensions::OfItems(1, 2, 3)) { ... }

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace frontend {

// The items it was made from, shared by every copy and every walk; each walk starts again at
// the first item.
template <typename T>
class ItemSequence {
 public:
  explicit ItemSequence(std::vector<T> items)
      : items_(std::make_shared<const std::vector<T>>(std::move(items))) {}
  auto begin() const { return items_->begin(); }
  auto end() const { return items_->end(); }
  std::size_t size() const { return items_->size(); }
  bool empty() const { return items_->empty(); }

 private:
  std::shared_ptr<const std::vector<T>> items_;
};

// The elements of a sequence for which a predicate is false, found as it is walked.
template <typename R, typename Predicate>
class WhereNotView {
  using Inner = decltype(std::begin(std::declval<const R&>()));
  using End = decltype(std::end(std::declval<const R&>()));

 public:
  class iterator {
   public:
    using value_type = std::remove_cvref_t<decltype(*std::declval<Inner>())>;
    using difference_type = std::ptrdiff_t;

    iterator() = default;
    iterator(Inner at, End end, const Predicate* predicate)
        : at_(at), end_(end), predicate_(predicate) {
      Skip();
    }
    decltype(auto) operator*() const { return *at_; }
    iterator& operator++() {
      ++at_;
      Skip();
      return *this;
    }
    iterator operator++(int) {
      iterator before = *this;
      ++*this;
      return before;
    }
    friend bool operator==(const iterator& a, const iterator& b) { return a.at_ == b.at_; }

   private:
    void Skip() {
      while (at_ != end_ && std::invoke(*predicate_, *at_)) ++at_;
    }
    Inner at_{};
    End end_{};
    const Predicate* predicate_ = nullptr;
  };

  WhereNotView(const R& sequence, Predicate predicate)
      : sequence_(&sequence), predicate_(std::move(predicate)) {}
  iterator begin() const {
    return iterator(std::begin(*sequence_), std::end(*sequence_), &predicate_);
  }
  iterator end() const { return iterator(std::end(*sequence_), std::end(*sequence_), &predicate_); }

 private:
  const R* sequence_;
  Predicate predicate_;
};

struct EnumerableExtensions {
  // Calls the action with every element in order. An exception from the action passes to the
  // caller, and the elements after it are not visited. The action is only called when there
  // is an element.
  template <typename R, typename Action>
  static void Each(R&& sequence, Action&& action) {
    for (auto&& element : sequence) std::invoke(action, element);
  }

  // The same, with each element's position from 0.
  template <typename R, typename Action>
  static void EachWithIndex(R&& sequence, Action&& action) {
    int32_t index = 0;
    for (auto&& element : sequence) {
      std::invoke(action, element, index);
      ++index;
    }
  }

  // The elements for which the predicate is false, in their order, computed as the result is
  // walked (the predicate runs once per element then, not here). The sequence must outlive
  // the result.
  template <typename R, typename Predicate>
  static WhereNotView<R, Predicate> WhereNot(const R& sequence, Predicate predicate) {
    return WhereNotView<R, Predicate>(sequence, std::move(predicate));
  }

  // A sequence of the given items, in argument order.
  template <typename T, typename... More>
  requires(std::convertible_to<More, T>&&...) static ItemSequence<T> OfItems(T first,
                                                                             More... more) {
    return ItemSequence<T>(std::vector<T>{std::move(first), static_cast<T>(std::move(more))...});
  }
  template <typename T>
  static ItemSequence<T> OfItems() {
    return ItemSequence<T>({});
  }
};

}  // namespace frontend
