#pragma once

// ValueEventArgs: the arguments of the level's front-end events that carry one value (the tool a
// placement button arms, a 64-bit value): the value, as the raiser gives it.
//
//   PlacementButton::ToolChanged.Raise(self, ValueEventArgs(self));
//   if (auto* tool = std::any_cast<Ref<Object>>(&args.Value)) ...

#include <any>
#include <utility>

namespace frontend {

struct ValueEventArgs {
  ValueEventArgs() = default;
  explicit ValueEventArgs(std::any value) : Value(std::move(value)) {}
  // Empty when the event carries nothing.
  std::any Value;
};

}  // namespace frontend
