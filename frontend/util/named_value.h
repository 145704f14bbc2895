#pragma once

// A value with the object it applies to and the name under which it is applied (the audio
// volume channel's mixer group, exposed parameter and linear volume).

#include <any>
#include <string>
#include <utility>

namespace frontend {

template <typename T>
class NamedValue {
 public:
  NamedValue(std::any target, std::string name, T value)
      : Target(std::move(target)), Name(std::move(name)), Value(std::move(value)) {}

  std::any Target;
  std::string Name;
  T Value;
};

}  // namespace frontend
