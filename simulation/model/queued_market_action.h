#pragma once

// QueuedMarketAction: a market action (commands 151 to 154) waiting to be recorded at the
// start of the next tick.

#include <cstdint>
#include <memory>

namespace simulation {

class QueuedMarketAction {
 public:
  // 151 to 154.
  int32_t Code = 0;
  int32_t Count = 0;

  std::unique_ptr<QueuedMarketAction> Clone() const {
    return std::make_unique<QueuedMarketAction>(*this);
  }
};

}  // namespace simulation
