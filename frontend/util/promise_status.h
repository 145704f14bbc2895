#pragma once

// The three states of a promise of either kind. A promise starts Pending and moves once, to
// Resolved or to Rejected; the names are part of the texts of state errors.

#include <cstdint>
#include <string_view>

namespace frontend {

enum class PromiseStatus : int32_t { Pending = 0, Rejected = 1, Resolved = 2 };

// The name the front end's older code uses for the same type.
using PromiseState = PromiseStatus;

// "Pending", "Rejected" or "Resolved".
std::string_view ToString(PromiseStatus status);

}  // namespace frontend
