#pragma once

// LevelSimulationInternals: what LevelSimulation does without showing it: the steps of the
// tick, each family of steps in a file of its own, and the helpers of the command framework.
// Only the simulation's own source files include this header; the class is a friend of
// LevelSimulation, and each function takes the simulation it works on.
//
// The files of the simulation, by concern:
// - level_simulation.cpp: construction, time and the calendar, the node and walker factories;
// - level_simulation_tick.cpp: the tick's steps in their fixed order, the ending, the end
//   check and the per-day statistics;
// - level_simulation_economy.cpp: depth limit, debt interest, market prices, the offer,
//   market premiums and sales;
// - level_simulation_network.cpp: links: digging, upgrades and flow;
// - level_simulation_drawing.cpp: node meters, attachment intake, market delivery, the
//   deposits' availability, node drawing and conversion, deposit growth, attachment overflow;
// - level_simulation_growth.cpp: the growth-loop update (not a step: digging and the node
//   option run it);
// - level_simulation_agents.cpp: surface agents and timers: scanners, walkers, the area
//   marker, reveal timers;
// - level_simulation_placement.cpp: the surface placement commands (walkers, the area marker,
//   reveal timers, scanners);
// - level_simulation_wagons.cpp: wagons, their planning, the market actions and their flush
//   into the log;
// - level_simulation_depots.cpp: the depot commands and their queries;
// - level_simulation_commands.cpp: the command framework and the economy commands;
// - level_simulation_building.cpp: the pipe network's building commands and their queries;
// - level_simulation_queries.cpp: queries over the level's lists and its configuration.
// A family's commands may live in its file or in one of their own (level_simulation_<x>.cpp).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "simulation/core/fixed_point.h"
#include "simulation/level/command_result.h"
#include "simulation/level/level_simulation.h"
#include "simulation/level/link_flow_lanes.h"
#include "simulation/level/network_index.h"
#include "simulation/model/command_type.h"
#include "simulation/model/fixed_vector2.h"
#include "simulation/model/level_config.h"
#include "simulation/model/level_statistics.h"

namespace simulation {

// The inputs the growth-loop update read the last time it traced its loops, and what it found;
// a later update over the same inputs gives the same result without tracing again.
struct GrowthLoopMemo {
  bool Valid = false;
  // Per working link: its id, its ends' ids and positions.
  std::vector<int64_t> Links;
  // Per deposit with second-kind content: its index and position.
  std::vector<int64_t> Deposits;
  // Per such deposit, in the same order: its growth rate, whether a loop encloses it, and the
  // links of that loop in edge order.
  std::vector<FixedQ16> Rates;
  std::vector<uint8_t> Enclosed;
  std::vector<std::vector<int32_t>> LoopLinks;
};

// The flow step's links in lanes (LevelSimulationInternals::StepLinkFlowInLanes): the working
// links of a network that is dug through, in groups that share no node, in an order that lets
// every link see the amounts the links before it in the list left. Built once every link is
// dug or abandoned and none upgrades; built again when a link is appended, abandoned or
// upgraded. Used on the ticks where every node of it is cold with its option off.
struct FlowLanes {
  // Whether the groups are built, and how many links the list had then. Refused: the list
  // holds a link the lanes do not take (a loop onto one node, a level without capacities) or
  // too few to gain; tried again once the list changes or an upgrade runs.
  bool Built = false;
  bool Refused = false;
  std::size_t LinkCount = 0;
  // The working links, and the nodes the groups name.
  std::vector<const LevelLink*> Links;
  std::vector<const LevelNode*> Nodes;
  // How many links had been abandoned when the lanes were built (TickMemo::AbandonedLinks).
  uint64_t AbandonedLinks = 0;
  // The nodes the groups do not name, in list order, and how many nodes the list had then.
  std::vector<LevelNode*> OtherNodes;
  std::size_t NodeCount = 0;
  std::vector<link_flow_lanes::Group> Groups;
  // What the lanes without a link read and write: three per group.
  std::vector<ContentPair> Spares;
};

// What the regular steps found last and from what; a later tick over the same inputs takes the
// result instead of computing it again.
struct TickMemo {
  // The whole days elapsed that the current period was last found from (while the time is
  // below LevelDuration).
  std::optional<int32_t> PeriodDay;
  // The debt the interest step last saw and the interest it adds per tick for it: the rate
  // and the increment depend on the debt alone, which changes only with loans.
  std::optional<std::pair<FixedQ32, FixedQ32>> Interest;
  // The deposit growth's scratch list for a grown outline.
  std::vector<FixedVector2> GrownOutline;
  // Every link below this index is dug through or abandoned. Neither state ends and links are
  // only ever appended, so the dig step need not look at those links again.
  std::size_t DoneLinksBelow = 0;
  // The nodes that stand on a deposit, in list order, and how many of the nodes were looked at
  // for it (LevelSimulationInternals::NodesOnDeposits).
  std::vector<LevelNode*> DepositNodes;
  std::size_t NodesSeen = 0;
  // How many of the level's links have been abandoned (LevelSimulation::LinkAbandoned).
  uint64_t AbandonedLinks = 0;
  // Whether a link may be upgrading: the upgrade command sets it (and a level built from a
  // record may hold upgrading links), and the upgrade step clears it once no link upgrades.
  bool MayUpgrade = true;
  FlowLanes Flow;
};

// A configured price or amount added to money: the raw Q16 value widened to Q32.
inline FixedQ32 Widen(FixedQ16 value) { return FixedQ32::FromQ16(value); }

// The spacing rule's distance: FixedQ16::Abs of the difference, at least `least`.
inline bool FarEnough(FixedQ16 a, FixedQ16 b, FixedQ16 least) {
  return FixedQ16::Abs(a - b) >= least;
}

// The wagon step's running plan (level_simulation_wagons.cpp).
class WagonPlanner;

class LevelSimulationInternals {
 public:
  using S = LevelSimulation;

  // --- calendar (level_simulation.cpp) ---
  static void ComputeDayLength(S& s);
  static void UpdateCurrentPeriod(S& s);
  // The same with the whole days elapsed, Div(Time(), DayLength()) floored, already found.
  static void UpdateCurrentPeriod(S& s, int32_t elapsedDays);

  // --- the ending and the end check (level_simulation_tick.cpp) ---
  static void StepEndingReveal(S& s);
  static void StepEndCheck(S& s, int32_t previousPeriod);
  static void StepStatistics(S& s);

  // --- economy (level_simulation_economy.cpp); StepDepthLimit and StepOfferAmount are public
  // members, as the constructor runs them too ---
  static void StepDebtInterest(S& s);
  static void StepMarketPrices(S& s);
  static void StepMarketPremiums(S& s);
  static void StepMarketSales(S& s);

  // The entry that an object's look-up of one of its level's lists gives (RootNode,
  // TargetAttachment, ...: ResolveIndex over the object's simulation), without the look-up's
  // call through the simulation's interface for an object of this simulation: null for -1,
  // the entry for an index in the list, and the object's own look-up otherwise (another
  // simulation, or an index that names no entry: it names the fault).
  template <auto List, typename Lookup>
  static auto OwnEntry(S& s, const SimulationContext* owner, int32_t index, Lookup&& lookup) {
    const auto& list = s.levelState_.get()->*List;
    using Pointer = decltype(list[0].get());
    if (index == -1) return static_cast<Pointer>(nullptr);
    if (owner == &s && index >= 0 && static_cast<std::size_t>(index) < list.size()) {
      return static_cast<Pointer>(list[static_cast<std::size_t>(index)].get());
    }
    return static_cast<Pointer>(lookup());
  }

  // --- level tables (level_simulation_queries.cpp) ---
  // The entry of a level table for a level: the last entry for levels beyond the table. An
  // empty table (or a negative level) has no entry: std::out_of_range naming the table. Inline,
  // as the flow step looks up two tables per link; the failure's text is built out of line.
  static FixedQ16 LevelTableAt(const Q16Array& table, int32_t level, const char* name) {
    const int64_t index = std::min<int64_t>(level, static_cast<int64_t>(table.size()) - 1);
    if (index < 0) [[unlikely]] {
      ThrowNoLevelEntry(name, level);
    }
    return table[static_cast<std::size_t>(index)];
  }
  [[noreturn, gnu::cold, gnu::noinline]] static void ThrowNoLevelEntry(const char* name,
                                                                       int32_t level);

  // --- network: links (level_simulation_network.cpp) ---
  static void StepDigLinks(S& s);
  static void StepLinkUpgrades(S& s);
  // The lanes when the flow went in them and found every node they name out of lava (cold and
  // with its option off, as the lanes need): the meter step leaves those nodes as they are.
  // Null otherwise.
  static const FlowLanes* StepLinkFlow(S& s);
  // The flow step over the links in lanes, where the processor has them and the tick allows
  // (see FlowLanes); false when it did nothing and the step goes link by link. `outOfLava`,
  // when given, tells whether every node the lanes name is out of lava.
  static bool StepLinkFlowInLanes(S& s, bool* outOfLava = nullptr);
  static void StepLinkFlowLinkByLink(S& s);
  static bool BuildFlowLanes(S& s, FlowLanes& lanes);

  // --- drawing: nodes and deposits (level_simulation_drawing.cpp) ---
  // With `coldLanes` (what StepLinkFlow gave just before), only the nodes the lanes do not
  // name: the others are cold and out of lava, and nothing changes them in between.
  static void StepNodeMeters(S& s, const FlowLanes* coldLanes = nullptr);
  static void StepAttachmentIntake(S& s);
  static void StepMarketDelivery(S& s);
  static void StepDepositAvailability(S& s);
  // The nodes on a deposit, in list order: the only ones that draw, convert or switch drawing,
  // and mostly a few of the network's nodes. A node's deposit is found when it is made and
  // never changes, and nodes are only appended, so the list only takes in the nodes made since
  // it was last asked for.
  static const std::vector<LevelNode*>& NodesOnDeposits(S& s) {
    TickMemo& memo = *s.tickMemo_;
    if (memo.NodesSeen != s.levelState_->Nodes.size()) [[unlikely]] {
      TakeInNewNodes(s);
    }
    return memo.DepositNodes;
  }
  static void TakeInNewNodes(S& s);
  // A node starts or stops drawing from its deposit (a node on none has nothing to do).
  static void UpdateNode(S& s, LevelNode& node) {
    if (node.StoreId != -1) UpdateDrawingNode(s, node);
  }
  static void UpdateDrawingNode(S& s, LevelNode& node);
  static void StepConversion(S& s);
  static void StepNodesDraw(S& s);
  static void StepDepositGrowth(S& s);
  static void StepAttachmentOverflow(S& s);

  // --- growth loops (level_simulation_growth.cpp) ---
  static void UpdateGrowthLoops(S& s);

  // --- the network's operations (level_simulation_network.cpp) ---
  static NetworkIndex& Index(const S& s);
  // Spreads the node's level and rock digging over the active network, depth first.
  static void RefreshNode(S& s, LevelNode& node);
  // What dismantling refunds, by what it was booked as.
  struct Refund {
    // Link lengths and node prices (booked as link building).
    FixedQ32 Links;
    // Node options.
    FixedQ32 Options;
    FixedQ32 Total() const { return Links + Options; }
  };
  // The part of a stopped link that remains on side 0 (toward From) or 1 (toward To), searched
  // from b on; null and a price of 0 when no free position is found.
  static std::pair<LevelLink*, FixedQ32> BuildStubLink(S& s, LevelLink& link, int32_t side,
                                                       FixedQ16 b);
  // Removes the part of the network around `start` that has no anchor (an active node that is
  // no market inlet) and returns what it refunds; nothing when anchored.
  static Refund DismantleDetachedNetwork(S& s, LevelNode& start);
  // Money back from the network, booked as negative spending of its kinds.
  static void PayRefund(S& s, Refund refund);

  // --- building (level_simulation_building.cpp) ---
  // The object's index in its list; std::invalid_argument when it is not of this level.
  static int32_t NodeIndexOf(const S& s, const LevelNode& node);
  static int32_t LinkIndexOf(const S& s, const LevelLink& link);
  static int32_t AttachmentIndexOf(const S& s, const StorageAttachment& attachment);
  static StorageAttachment* CreateStorageAttachment(S& s, FixedQ16 x);
  // Builds the link that CheckLinkFromNode allows (to `end`, or to a new node at the point).
  static LevelLink& CreateLink(S& s, LevelNode& node, FixedVector2 point, LevelNode* end);

  // --- agents: surface agents and timers (level_simulation_agents.cpp) ---
  static void StepMovingObjects(S& s);
  static void StepWalkers(S& s);
  static void StepHelper(S& s);
  static void StepRevealTimers(S& s);
  // The scanner's next target: a lava piece, a deposit or a random hop. Draws from the level's
  // generator and may mark a lava zone or a deposit as taken.
  static FixedVector2 ChooseScannerTarget(S& s, const MovingObject& scanner);

  // --- surface placements (level_simulation_placement.cpp) ---
  // The reveal timer of command 402, appended to RevealTimers (its event raised).
  static RevealTimer& CreateRevealTimer(S& s, FixedVector2 point, FixedQ16 amount);
  // The scanner of command 500 at the point (y already limited): null outside the play area;
  // otherwise recorded, appended to MovingObjects and its event raised.
  static MovingObject* CreateMovingObject(S& s, FixedVector2 point);

  // --- wagons and market actions (level_simulation_wagons.cpp) ---
  static void FlushQueuedMarketActions(S& s);
  // planFromScratch: each decision plans with PlanWagonTargets and parks with ChooseParkingX
  // over every wagon, as the rule reads (the tests compare the step's running plan with it).
  static void StepTimedObjects(S& s, bool planFromScratch = false);
  // Builds the wagon (drawing its offset) when x is a wagon position and the limit allows;
  // null otherwise, having changed nothing.
  static TimedObject* CreateTimedObject(S& s, FixedQ16 x);
  // Writes the plan's scratch results (FreeShare, PlannedInflow) from the planner's sums.
  static void FinishWagonPlan(S& s, const WagonPlanner& planner);
  // ChooseParkingX with the planner's count of wagons parked at each x.
  static FixedQ16 ChooseParkingX(const S& s, const TimedObject& wagon, const WagonPlanner& planner);
  // One tick's exchange with the wagon's target; true when the wagon is done with it.
  static bool ServeTimedObjectTarget(S& s, TimedObject& wagon);
  // One tick's transfer of the first kind between a wagon and a place.
  static void LoadFromAttachment(S& s, TimedObject& wagon, StorageAttachment& attachment);
  static void LoadFromDepot(S& s, TimedObject& wagon, Depot& depot);
  static void LoadFromDepotJoin(S& s, TimedObject& wagon, DepotJoin& join);
  static void UnloadToDepot(S& s, TimedObject& wagon, Depot& depot);
  static void UnloadToDepotJoin(S& s, TimedObject& wagon, DepotJoin& join);
  static void UnloadToMarket(S& s, TimedObject& wagon, Market& market);

  // --- depots (level_simulation_depots.cpp) ---
  static int32_t DepotIndexOf(const S& s, const Depot& depot);
  static Depot* CreateDepot(S& s, FixedQ16 x);

  // --- the command framework (level_simulation_commands.cpp) ---

  // A refusal that the command's rules let throw: Exception("<Command> refused: <reason>") in
  // strict mode; otherwise a log line and the refused result.
  template <typename Exception>
  static CommandResult RefuseOrThrow(const S& s, CommandType command, CommandRefusal reason) {
    const std::string message = RefusalMessage(command, reason);
    if (s.IsStrict()) throw Exception(message);
    LogRefusal(s, message);
    return CommandResult::Refuse(reason);
  }
  static std::string RefusalMessage(CommandType command, CommandRefusal reason);
  static void LogRefusal(const S& s, const std::string& message);

  // A paying command's booking, found before the command changes anything: the price widened
  // to money, and the statistics' counter of its kind and the day's spending entry (null
  // without statistics). Looking them up may throw (a statistics record too short for the
  // level); paying cannot.
  struct Charge {
    FixedQ32 Amount;
    FixedQ32* Kind = nullptr;
    FixedQ32* Day = nullptr;
  };
  // The kind is a counter of the statistics, or an entry of a by-level array.
  static Charge PrepareCharge(const S& s, FixedQ16 price, FixedQ32 LevelStatistics::*kind);
  static Charge PrepareCharge(const S& s, FixedQ16 price,
                              std::vector<FixedQ32> LevelStatistics::*byLevel, int32_t level);
  // A price computed as money (not a configured FixedQ16 price).
  static Charge PrepareCharge(const S& s, FixedQ32 amount, FixedQ32 LevelStatistics::*kind);
  // The one place where a command pays: books the amount into its kind and the day's
  // spending, takes it from the money, and returns the accepted result with that cost.
  static CommandResult Pay(S& s, const Charge& charge);
};

}  // namespace simulation
