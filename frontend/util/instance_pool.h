#pragma once

// A growing set of reusable items, each made once by a factory: Take hands out a free item
// (making a new one when every item is in use) and Return takes it back. Free items are handed
// out round-robin, starting after the entry handed out last, so a pool of three hands out its
// entries 1, 2, 0. The pool never shrinks and never looks at its items (it does not activate,
// place, destroy or test them); its one client, the world views' prefab pool, does that.
//
//   InstancePool<Ref<GameObject>> pool([prefab] { return Object::Instantiate(prefab); }, 8);
//   Ref<GameObject> shot = pool.Take();
//   ...
//   pool.Return(shot);
//
// Finding the next free entry costs O(1) words of a two-level bitmap, whatever the share of
// entries in use. Main thread only.

#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace frontend {

template <typename T>
struct PooledEntry {
  T Item;
  bool InUse = false;

  void MarkInUse() { InUse = true; }
  void MarkFree() { InUse = false; }
};

namespace detail {

// Which of n slots are free: one bit per slot, and one summary bit per 64-slot word that has a
// free slot.
class FreeSlots {
 public:
  // A new slot at the end, free or not; its index.
  int32_t Append(bool free);
  // Drops the last slot.
  void PopBack();
  void Set(int32_t index, bool free);
  // The first free slot at or after `from`, going round to the start; -1 when none is free.
  int32_t NextFreeFrom(int32_t from) const;

 private:
  int32_t FirstFreeAtOrAfter(int32_t from) const;

  std::vector<uint64_t> words_;
  std::vector<uint64_t> summary_;
  int32_t count_ = 0;
};

// The warning of an item given back that is not handed out.
void WarnNotHandedOut(std::string_view itemText);
[[noreturn]] void ThrowEmptyPoolItem();

// The item's text form, for the warning.
template <typename T>
std::string PoolItemText(const T& item) {
  if constexpr (std::is_arithmetic_v<T>) {
    return std::to_string(item);
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    return std::string(std::string_view(item));
  } else if constexpr (requires { item->name(); }) {
    return std::string(item->name());
  } else {
    return "an item of the pool's type";
  }
}

// An empty reference, which the pool cannot key by.
template <typename T>
bool IsEmptyPoolItem(const T& item) {
  if constexpr (requires { item.IsEmptyReference(); }) {
    return item.IsEmptyReference();
  } else if constexpr (std::is_pointer_v<T> || requires { item == nullptr; }) {
    return item == nullptr;
  } else {
    return false;
  }
}

}  // namespace detail

template <typename T, typename Hash = std::hash<T>, typename KeyEqual = std::equal_to<T>>
class InstancePool {
 public:
  using Factory = std::function<T()>;

  // Stores the factory and makes `initialSize` entries (an error of the factory reaches the
  // caller; the entries made before it stay).
  InstancePool(Factory factory, int32_t initialSize) : factory_(std::move(factory)) {
    if (initialSize > 0) {
      entries_.reserve(static_cast<std::size_t>(initialSize));
      index_.reserve(static_cast<std::size_t>(initialSize));
    }
    Prefill(initialSize);
  }

  // Makes `count` free entries; nothing for 0 or less.
  void Prefill(int32_t count) {
    for (int32_t i = 0; i < count; ++i) CreateEntry();
  }

  // A new free entry at the end, with the factory's item. A factory that returns an empty
  // reference, or an item the pool holds already, throws std::invalid_argument and adds
  // nothing.
  PooledEntry<T>& CreateEntry() {
    T item = factory_();
    if (detail::IsEmptyPoolItem(item)) detail::ThrowEmptyPoolItem();
    const auto index = static_cast<int32_t>(entries_.size());
    if (!index_.emplace(item, index).second) {
      throw std::invalid_argument("InstancePool: the factory returned an item the pool holds");
    }
    entries_.push_back(PooledEntry<T>{std::move(item), false});
    free_.Append(true);
    return entries_.back();
  }

  // Hands out the first free entry after the one examined last, going round; makes a new
  // entry when none is free.
  T Take() {
    const auto count = static_cast<int32_t>(entries_.size());
    int32_t chosen = -1;
    if (count > 0) {
      const int32_t start = cursor_ + 1 > count - 1 ? 0 : cursor_ + 1;
      chosen = free_.NextFreeFrom(start);
    }
    if (chosen >= 0) {
      cursor_ = chosen;
    } else {
      CreateEntry();
      chosen = count;
    }
    PooledEntry<T>& entry = entries_[static_cast<std::size_t>(chosen)];
    entry.MarkInUse();
    free_.Set(chosen, false);
    ++inUse_;
    return entry.Item;
  }

  // Takes a handed-out item back. An item that is not handed out (never taken, or given back
  // already) is only logged as a warning; an empty reference is std::invalid_argument.
  void Return(const T& item) {
    if (detail::IsEmptyPoolItem(item)) detail::ThrowEmptyPoolItem();
    const auto it = index_.find(item);
    if (it == index_.end() || !entries_[static_cast<std::size_t>(it->second)].InUse) {
      detail::WarnNotHandedOut(detail::PoolItemText(item));
      return;
    }
    entries_[static_cast<std::size_t>(it->second)].MarkFree();
    free_.Set(it->second, true);
    --inUse_;
  }

  // Drops the item's entry, handed out or free, so that the pool neither hands it out nor
  // counts it again (an item destroyed by someone else); false when the pool does not hold it.
  // The last entry takes the dropped one's place.
  bool Remove(const T& item) {
    const auto it = index_.find(item);
    if (it == index_.end()) return false;
    const int32_t index = it->second;
    const auto last = static_cast<int32_t>(entries_.size()) - 1;
    if (entries_[static_cast<std::size_t>(index)].InUse) --inUse_;
    index_.erase(it);
    if (index != last) {
      PooledEntry<T>& moved = entries_[static_cast<std::size_t>(index)];
      moved = std::move(entries_[static_cast<std::size_t>(last)]);
      index_[moved.Item] = index;
      free_.Set(index, !moved.InUse);
    }
    entries_.pop_back();
    free_.PopBack();
    return true;
  }

  // The same for an item given as an untyped object; one of another type is std::bad_any_cast.
  void ReturnObject(const std::any& item) { Return(std::any_cast<const T&>(item)); }

  int32_t TotalCount() const { return static_cast<int32_t>(entries_.size()); }
  int32_t InUseCount() const { return inUse_; }
  // Every entry in the order of making.
  const std::vector<PooledEntry<T>>& Entries() const { return entries_; }

 private:
  std::vector<PooledEntry<T>> entries_;
  // Every item with its entry's index; an entry is handed out exactly when its InUse is set.
  std::unordered_map<T, int32_t, Hash, KeyEqual> index_;
  Factory factory_;
  int32_t cursor_ = 0;
  int32_t inUse_ = 0;
  detail::FreeSlots free_;
};

}  // namespace frontend
