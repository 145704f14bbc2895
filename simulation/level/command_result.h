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
#define COMMAND_REFUSALS(X)                                                                   \
  X(NotEnoughMoney, "the money does not cover the price")                                     \
  X(LoanLimitReached, "the debt has reached its limit of 100 loans")                          \
  X(TierLimitReached, "every tier is bought")                                                 \
  X(EndingAlreadyBegun, "the ending has already begun")                                       \
  X(NoExtensionLeft, "no time extension is left")                                             \
  X(AlreadyExtended,                                                                          \
    "the level's time has already been extended, and a level is extended once at most, "      \
    "even with an extension left (a buried item's)")                                          \
  X(NoOfferOpen, "no offer is open: the period's offer amount is 0")                          \
  X(OfferAlreadyAccepted, "an offer has already been accepted, and a level takes one offer")  \
  /* the pipe network's building commands */                                                  \
  X(PositionTaken, "the position lies outside the level or too close to another building")    \
  X(RockAlreadyUnlocked, "the network can already dig through rock")                          \
  X(UnlockNotOffered, "the level offers no unlocking")                                        \
  X(AttachmentAtTopLevel, "the storage attachment is at its top level")                       \
  X(NodeDismantled, "the node has been dismantled")                                           \
  X(NodeFull, "the node has no connection left")                                              \
  X(InletNeedsNode, "a market inlet's first link must end at an existing node")               \
  X(EndNodeFull, "the node at the point has no connection left")                              \
  X(AlreadyLinked, "the two nodes are already linked")                                        \
  X(SpecialNodesJoined, "two storage attachments or market inlets are never linked directly") \
  X(LinkCrossesLink, "the link would cross another link")                                     \
  X(LinkToItself, "the link would end at its own start node")                                 \
  X(PointOutsideLevel, "the point lies outside the level")                                    \
  X(PointBelowDepthLimit, "the point lies deeper than the depth limit")                       \
  X(LinkNotDug, "the link is not dug through yet")                                            \
  X(LinkUpgrading, "the link is being upgraded")                                              \
  X(LinkAtTopLevel, "the link is at its top level")                                           \
  X(NodeOptionDisabled, "the level offers no node option")                                    \
  /* the surface placements */                                                                \
  X(NoWalkerPosition, "no walker may stand there: outside the level or beside a market")      \
  X(NoAreaMarker, "the level has no area marker")                                             \
  /* wagons and market actions */                                                             \
  X(WagonLimitReached, "the level has as many wagons as it takes")                            \
  X(NoWagonToRoute, "no wagon can take this market action")                                   \
  X(MarketActionsStopped, "an offer has been accepted at the other market: wagons stay put")  \
  X(MarketActionsFull, "two other market actions are already queued this tick")               \
  X(UnknownMarketAction, "the market action's code is not one of 151 to 154")                 \
  X(NoMarketActionCount, "a market action is repeated once or more, not 0 times or fewer")    \
  /* depots */                                                                                \
  X(DepotAtTopLevel, "the depot is at its top level")                                         \
  X(JoinNotOffered, "the level offers no joining of depots")                                  \
  X(JoinWithItself, "a depot cannot be joined with itself")                                   \
  X(DepotAlreadyJoined, "a depot is joined once at most")                                     \
  X(DepotLevelTooLow, "a depot is below the level that joining takes")                        \
  X(DepotsTooFarApart, "the depots are too far apart to be joined")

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
  // The same result, naming the index of the object the command created in its level-state list
  // (the storage attachment of command 100, the link of command 300, ...).
  constexpr CommandResult WithCreated(int32_t index) const {
    CommandResult result = *this;
    result.created_ = index;
    return result;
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
  // The money the command took and booked; 0 when refused or free, negative for a refund.
  constexpr FixedQ32 Cost() const { return cost_; }
  // The index of the object the command created in its list; -1 when it created none.
  constexpr int32_t CreatedIndex() const { return created_; }

  friend constexpr bool operator==(const CommandResult&, const CommandResult&) = default;

 private:
  constexpr CommandResult(CommandRefusal refusal, FixedQ32 cost) : refusal_(refusal), cost_(cost) {}

  CommandRefusal refusal_;
  FixedQ32 cost_;
  int32_t created_ = -1;
};

}  // namespace simulation
