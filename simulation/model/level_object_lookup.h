#pragma once

// How level objects turn the list indices they hold into the objects of the level state, and
// objects back into indices. For sources only (the objects' and the simulation's): it needs the
// complete LevelState.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "simulation/model/level_state.h"
#include "simulation/model/simulation_context.h"

namespace simulation {

// The failures of the look-ups below, kept out of line: the look-ups run in every tick's steps.
[[noreturn]] [[gnu::noinline]] inline void ThrowNotAttached(const char* owner) {
  throw std::logic_error(std::string(owner) + " is not attached to a simulation");
}
[[noreturn]] [[gnu::noinline]] inline void ThrowIndexOutside(const char* owner, int32_t index,
                                                             const char* listName,
                                                             std::size_t size) {
  throw std::out_of_range(std::string(owner) + ": index " + std::to_string(index) +
                          " outside LevelState." + listName + " of " + std::to_string(size));
}

// The owning simulation; an object that was never attached to one cannot reach the others.
inline SimulationContext& RequireSimulation(SimulationContext* simulation, const char* owner) {
  if (simulation == nullptr) [[unlikely]] {
    ThrowNotAttached(owner);
  }
  return *simulation;
}

// The index of an object in one of the state's lists, found by identity; -1 for none.
template <typename T>
int32_t IndexInList(const std::vector<std::unique_ptr<T>>& list, const T* object) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == object) return static_cast<int32_t>(i);
  }
  return -1;
}

// The object at index in the state's list List (a pointer to a LevelState member holding
// std::unique_ptr elements): nullptr for -1, std::out_of_range for any other index outside the
// list.
template <auto List>
auto ResolveIndex(SimulationContext* simulation, int32_t index, const char* owner,
                  const char* listName) {
  using Pointer = decltype((std::declval<LevelState&>().*List)[0].get());
  if (index == -1) return static_cast<Pointer>(nullptr);
  const auto& list = RequireSimulation(simulation, owner).State().*List;
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) [[unlikely]] {
    ThrowIndexOutside(owner, index, listName, list.size());
  }
  return list[static_cast<std::size_t>(index)].get();
}

// The same for an index that must name an object: -1 is out of range too.
template <auto List>
auto ResolveRequiredIndex(SimulationContext* simulation, int32_t index, const char* owner,
                          const char* listName) {
  auto* object = ResolveIndex<List>(simulation, index, owner, listName);
  if (object == nullptr) {
    throw std::out_of_range(std::string(owner) + ": index -1 names no entry of LevelState." +
                            listName);
  }
  return object;
}

}  // namespace simulation
