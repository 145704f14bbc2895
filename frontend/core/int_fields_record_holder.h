#pragma once

// A holder of one campaign item record (empty until filled), for views that pass a record by
// reference through engine events.
//
//   auto holder = std::make_shared<IntFieldsRecordHolder>();
//   holder->Record.ValueA = item.id;

#include "simulation/campaign/save_section.h"

namespace frontend {

class IntFieldsRecordHolder {
 public:
  simulation::IntFieldsRecord Record;
};

}  // namespace frontend
