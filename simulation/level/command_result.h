#pragma once

// CommandResult: what every command of the level simulation returns: accepted, with the cost
// it booked (the money it took, 0 for a free command), or refused, with the reason. A refused
// command has changed nothing: not the money, the lists, the statistics, the recorder or
// anything else the level digest sees.
//
//   const CommandResult result = simulation.BuyNextTier();
//   if (!result) std::cerr << "refused: " << result.RefusalText() << '\n';
//
// The reasons are one enum for every command, listed once in COMMAND_REFUSALS with their text.

#include <cstdint>
#include <string_view>

#include "simulation/core/fixed_point.h"

namespace simulation {

// X(Member, text) for every reason a command can be refused.
#define COMMAND_REFUSALS(X)                                                              \
  X(NotEnoughMoney, "the money does not cover the price")                                \
  X(LoanLimitReached, "the debt has reached its limit of 100 loans")                     \
  X(TierLimitReached, "every tier is bought")                                            \
  X(EndingAlreadyBegun, "the ending has already begun")                                  \
  X(NoExtensionLeft, "no time extension is left")                                        \
  X(AlreadyExtended,                                                                     \
    "the level's time has already been extended, and a level is extended once at most, " \
    "even with an extension left (a buried item's)")                                     \
  X(NoOfferOpen, "no offer is open: the period's offer amount is 0")                     \
  X(OfferAlreadyAccepted, "an offer has already been accepted, and a level takes one offer")

enum class CommandRefusal : uint8_t {
  None,  // accepted
#define COMMAND_REFUSAL_DECLARE(member, text) member,
  COMMAND_REFUSALS(COMMAND_REFUSAL_DECLARE)
#undef COMMAND_REFUSAL_DECLARE
};

// The reason's text, as messages and tools show it ("" for None).
constexpr std::string_view CommandRefusalText(CommandRefusal refusal) {
  switch (refusal) {
    case CommandRefusal::None:
      return "";
#define COMMAND_REFUSAL_TEXT(member, text) \
  case CommandRefusal::member:             \
    return text;
      COMMAND_REFUSALS(COMMAND_REFUSAL_TEXT)
#undef COMMAND_REFUSAL_TEXT
  }
  return "refused for an unknown reason";
}

class CommandResult {
 public:
  // Accepted, having taken `cost` from the money.
  static constexpr CommandResult Accept(FixedQ32 cost = FixedQ32()) {
    return CommandResult(CommandRefusal::None, cost);
  }
  // Refused for `reason` (not None).
  static constexpr CommandResult Refuse(CommandRefusal reason) {
    return CommandResult(reason, FixedQ32());
  }

  constexpr bool Accepted() const { return refusal_ == CommandRefusal::None; }
  constexpr explicit operator bool() const { return Accepted(); }
  // None when accepted.
  constexpr CommandRefusal Refusal() const { return refusal_; }
  constexpr std::string_view RefusalText() const { return CommandRefusalText(refusal_); }
  // The money the command took and booked; 0 when refused or free.
  constexpr FixedQ32 Cost() const { return cost_; }

  friend constexpr bool operator==(const CommandResult&, const CommandResult&) = default;

 private:
  constexpr CommandResult(CommandRefusal refusal, FixedQ32 cost) : refusal_(refusal), cost_(cost) {}

  CommandRefusal refusal_;
  FixedQ32 cost_;
};

}  // namespace simulation
