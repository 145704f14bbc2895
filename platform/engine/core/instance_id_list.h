#pragma once

// Registries of live components (cameras, renderers, canvases, raycasters...) kept in
// instance-id order, so every pass over them visits one stable order whatever order they were
// enabled in.

#include <algorithm>
#include <vector>

namespace platform::engine {

// Adds `item` at its place by instance id; adding it twice keeps one entry.
template <class T>
void InsertByInstanceId(std::vector<T*>& list, T* item) {
  const auto at = std::lower_bound(list.begin(), list.end(), item, [](const T* a, const T* b) {
    return a->GetInstanceID() < b->GetInstanceID();
  });
  if (at != list.end() && *at == item) return;
  list.insert(at, item);
}

// Removes every entry of `item`, keeping the order of the rest.
template <class T>
void EraseFromList(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace platform::engine
