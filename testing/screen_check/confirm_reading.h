#pragma once

// What a shown confirm dialog reads, from a frame's record: its title, the line under it and the
// captions of its two buttons, found by the ends of their paths (a button's caption by its
// control's). A part the record does not hold reads empty.

#include <ostream>
#include <string>

#include "base/screen_record.h"

namespace testing_support {

struct ConfirmReading {
  std::string title;
  std::string message;
  std::string confirm;
  std::string cancel;
  friend bool operator==(const ConfirmReading&, const ConfirmReading&) = default;
  friend std::ostream& operator<<(std::ostream& out, const ConfirmReading& r) {
    return out << "{" << r.title << " | " << r.message << " | " << r.confirm << " | " << r.cancel
               << "}";
  }
};

ConfirmReading ReadConfirmDialog(const base::ScreenRecord& record);

}  // namespace testing_support
