#pragma once

// BuriedItem: something buried in the ground that a scanner or a digging head can find.

#include <memory>

#include "simulation/model/event.h"
#include "simulation/model/event_args.h"
#include "simulation/model/fixed_vector2.h"

namespace simulation {

class BuriedItem {
 public:
  FixedVector2 Position;
  bool IsFound = false;
  Event<BuriedItemEventArgs> Found;

  // A member-wise copy (event handlers included).
  std::unique_ptr<BuriedItem> Clone() const { return std::make_unique<BuriedItem>(*this); }
};

}  // namespace simulation
