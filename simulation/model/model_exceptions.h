#pragma once

// The ways the level model refuses: a command that fails its rules in strict mode, a broken
// model rule (also a recorded command that a replay could not apply), and an amount that would
// leave its range.

#include <stdexcept>
#include <string>

namespace simulation {

class InvalidCommandException : public std::runtime_error {
 public:
  explicit InvalidCommandException(const std::string& message) : std::runtime_error(message) {}
};

class LevelModelException : public std::runtime_error {
 public:
  explicit LevelModelException(const std::string& message) : std::runtime_error(message) {}
};

// An amount of the level (its money, debt, interest or a statistics total) that a command or
// a step would take out of the FixedQ32 range (checked_amount.h): the level cannot go on.
class AmountOverflowException : public std::overflow_error {
 public:
  explicit AmountOverflowException(const std::string& message) : std::overflow_error(message) {}
};

}  // namespace simulation
