#pragma once

// The two ways the level model refuses: a command that fails its rules in strict mode, and a
// broken model rule (also a recorded command that a replay could not apply).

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

}  // namespace simulation
