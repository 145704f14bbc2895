/*
 * Maps sorting layer names to ids, which renderers store, and to values, which draw lists sort by.
 * Define rebuilds both tables of the current engine together; the lookups index them by id and
 * fall back when a name or id is unknown.
 */
#include "platform/engine/render/sorting_layer.h"

#include <algorithm>

#include "platform/engine/core/engine_local.h"

namespace platform::engine {
namespace {

// Ids are given in definition order with "Default" first (id 0); values follow the drawing order.
struct SortingLayers {
  std::vector<std::string> byId{"Default"};
  std::vector<int32_t> valueOfId{0};
};

SortingLayers& SortingLocals() { return EngineLocal<SortingLayers>::Get(); }

}  // namespace

// Takes the names in drawing order and measures values from "Default". {"Back", "Default",
// "Front"} gives Back id 1 and value -1, Front id 2 and value 1. Ids handed out before a new call
// may name other layers after it.
void SortingLayer::Define(std::vector<std::string> names) {
  if (std::find(names.begin(), names.end(), "Default") == names.end()) {
    names.insert(names.begin(), "Default");
  }
  const auto defaultAt = std::find(names.begin(), names.end(), "Default") - names.begin();
  SortingLayers& s = SortingLocals();
  s.byId = {"Default"};
  s.valueOfId = {0};
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == "Default") continue;
    s.byId.push_back(names[i]);
    s.valueOfId.push_back(static_cast<int32_t>(i) - static_cast<int32_t>(defaultAt));
  }
}

int32_t SortingLayer::NameToID(std::string_view name) {
  const auto& ids = SortingLocals().byId;
  const auto it = std::find(ids.begin(), ids.end(), name);
  // An unknown name gives id 0, which is "Default".
  return it == ids.end() ? 0 : static_cast<int32_t>(it - ids.begin());
}

std::string SortingLayer::IDToName(int32_t id) {
  const auto& ids = SortingLocals().byId;
  if (id < 0 || id >= static_cast<int32_t>(ids.size())) return {};
  return ids[static_cast<std::size_t>(id)];
}

int32_t SortingLayer::GetLayerValueFromName(std::string_view name) {
  return GetLayerValueFromID(NameToID(name));
}

int32_t SortingLayer::GetLayerValueFromID(int32_t id) {
  const auto& values = SortingLocals().valueOfId;
  // An id outside the table sorts like "Default", whose value is 0.
  if (id < 0 || id >= static_cast<int32_t>(values.size())) return 0;
  return values[static_cast<std::size_t>(id)];
}

std::vector<std::string> SortingLayer::layers() {
  const SortingLayers& s = SortingLocals();
  std::vector<std::pair<int32_t, std::string>> ordered;
  for (std::size_t i = 0; i < s.byId.size(); ++i) ordered.emplace_back(s.valueOfId[i], s.byId[i]);
  // Pairs sort by value first, and values are distinct, so names never decide the order.
  std::sort(ordered.begin(), ordered.end());
  std::vector<std::string> names;
  for (auto& [value, name] : ordered) names.push_back(std::move(name));
  return names;
}

}  // namespace platform::engine
