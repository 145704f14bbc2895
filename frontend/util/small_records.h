#pragma once

// Two small records of the campaign screens: an id with a count, and a holder of one prefab.
//
//   std::vector<IdValuePair> counts;
//   counts.push_back({item.id, item.count});
//   Object::Instantiate(holder.Prefab(), transform());

#include <cstdint>

#include "platform/engine/core/object.h"
#include "platform/engine/core/ref.h"

namespace frontend {

struct IdValuePair {
  int32_t id = 0;
  int32_t value = 0;
};

class PrefabHolder {
 public:
  platform::engine::Ref<platform::engine::Object> prefab;
  const platform::engine::Ref<platform::engine::Object>& Prefab() const { return prefab; }
};

}  // namespace frontend
