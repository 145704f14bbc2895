#pragma once

// Records of two, three or four items, the values that the joins of typed promises deliver.
// A record is shared, never copied by value: copies of a `Tuple` refer to one record, so an
// item set through one copy is seen through all. Records define no equality of their own.
//
//   Tuple<int, std::string> pair = Tuple<>::Create(1, std::string("one"));
//   pair.SetItem1(2);   // pair.Item2() is still "one"

#include <cstddef>
#include <memory>
#include <tuple>
#include <utility>

namespace frontend {

template <typename... Ts>
class Tuple {
  static_assert(sizeof...(Ts) >= 2 && sizeof...(Ts) <= 4, "a record holds two to four items");
  template <std::size_t I>
  using Item = std::tuple_element_t<I, std::tuple<Ts...>>;

 public:
  // Stores the items in order.
  explicit Tuple(Ts... items) : items_(std::make_shared<std::tuple<Ts...>>(std::move(items)...)) {}

  const Item<0>& Item1() const { return std::get<0>(*items_); }
  void SetItem1(Item<0> value) { std::get<0>(*items_) = std::move(value); }
  const Item<1>& Item2() const { return std::get<1>(*items_); }
  void SetItem2(Item<1> value) { std::get<1>(*items_) = std::move(value); }
  // The third and fourth items, on the records that have them.
  template <std::size_t I = 2>
  requires(I < sizeof...(Ts)) const Item<I>& Item3() const { return std::get<I>(*items_); }
  template <std::size_t I = 2>
  requires(I < sizeof...(Ts)) void SetItem3(Item<I> value) {
    std::get<I>(*items_) = std::move(value);
  }
  template <std::size_t I = 3>
  requires(I < sizeof...(Ts)) const Item<I>& Item4() const { return std::get<I>(*items_); }
  template <std::size_t I = 3>
  requires(I < sizeof...(Ts)) void SetItem4(Item<I> value) {
    std::get<I>(*items_) = std::move(value);
  }

 private:
  std::shared_ptr<std::tuple<Ts...>> items_;
};

// The record makers.
template <>
class Tuple<> {
 public:
  template <typename T1, typename T2>
  static Tuple<T1, T2> Create(T1 item1, T2 item2) {
    return Tuple<T1, T2>(std::move(item1), std::move(item2));
  }
  template <typename T1, typename T2, typename T3>
  static Tuple<T1, T2, T3> Create(T1 item1, T2 item2, T3 item3) {
    return Tuple<T1, T2, T3>(std::move(item1), std::move(item2), std::move(item3));
  }
  template <typename T1, typename T2, typename T3, typename T4>
  static Tuple<T1, T2, T3, T4> Create(T1 item1, T2 item2, T3 item3, T4 item4) {
    return Tuple<T1, T2, T3, T4>(std::move(item1), std::move(item2), std::move(item3),
                                 std::move(item4));
  }
};

}  // namespace frontend
