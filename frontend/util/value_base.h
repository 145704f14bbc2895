#pragma once

// The base of a family of small value classes of the level views; it has no operations and
// sets nothing beyond default values.

namespace frontend {

class ValueBaseRoot {
 public:
  virtual ~ValueBaseRoot() = default;
};

template <typename T>
class ValueBase : public ValueBaseRoot {};

}  // namespace frontend
