#pragma once

// The command manifest: one line per numbered player command, read by everything that must
// know the commands. CommandType and its names (command_type.h) are generated from it, the
// recorder checks every command it keeps against its line (CommandRecorder::Add), the replayer
// checks a log against it and dispatches from it (command_replayer.cpp), and levelsim parses
// scripts and writes its help from it. A new command is one line here plus its rule: a
// LevelSimulation method that returns a CommandResult.
//
// LEVEL_COMMANDS(C) calls C(code, Member, Target, Args, Use, Rule) once per command, in code
// order:
// - code: the number a command log records;
// - Member: its CommandType member, also its name in logs, messages and scripts;
// - Target: what the recorded TargetId holds: None (always -1), or the index of the addressed
//   object in a level-state list: StorageAttachment, Depot, Node, Link (CommandTarget);
// - Args: the recorded arguments (CommandArgs);
// - Use: Play, or Debug for the debug menu's commands, which a verifier of uploaded logs
//   refuses unless asked;
// - Rule: RULE(call) names the rule and how a recorded command reaches it: the replayer
//   evaluates `simulation.call` with `in`, the recorded command's decoder, at hand:
//   in.Q16(i) is argument i as a raw FixedQ16, in.Point(i) arguments i and i + 1 as a
//   FixedVector2, in.Whole(i) argument i as a whole FixedQ16 floored to an int, in.Market(i)
//   market i of the level, in.Depot(i) the depot whose index argument i holds as a whole
//   FixedQ16, in.Target() the addressed object. NOT_BUILT marks a command this
//   build does not implement yet: the replayer refuses it and levelsim does not offer it.
//
// Example, a command with a target and a point (the rule
// `CommandResult BuildLinkFromNode(LevelNode& start, FixedVector2 point)`):
//   C(300, BuildLink, Node, Point, Play, RULE(BuildLinkFromNode(in.Target(), in.Point(0))))

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace simulation {

// clang-format off
#define LEVEL_COMMANDS(C)                                                                                               \
  C(0,   EndContract,              None,              None,          Play,  RULE(EndContractAtCurrentPeriod()))         \
  C(1,   BeginEnding,              None,              None,          Play,  RULE(BeginEnding()))                        \
  C(2,   TakeLoan,                 None,              None,          Play,  RULE(TakeLoan()))                           \
  C(50,  PlaceWalker,              None,              X,             Play,  RULE(PlaceObjectAt(in.Q16(0))))             \
  C(100, PlaceStorageAttachment,   None,              X,             Play,  RULE(PlaceStorageAttachment(in.Q16(0))))    \
  C(101, UnlockStorageAttachment,  StorageAttachment, None,          Play,  RULE(UnlockStorageAttachment(in.Target()))) \
  C(102, UpgradeStorageAttachment, StorageAttachment, None,          Play,  RULE(UpgradeStorageAttachment(in.Target())))\
  C(150, PlaceTimedObject,         None,              X,             Play,  RULE(PlaceTimedObject(in.Q16(0))))          \
  C(151, SendToMarket0,            None,              None,          Play,  RULE(QueueMarketAction(in.Market(0), LevelSimulation::MarketSendMode))) \
  C(152, CallBackFromMarket0,      None,              None,          Play,  RULE(QueueMarketAction(in.Market(0), LevelSimulation::MarketCallBackMode))) \
  C(153, SendToMarket1,            None,              None,          Play,  RULE(QueueMarketAction(in.Market(1), LevelSimulation::MarketSendMode))) \
  C(154, CallBackFromMarket1,      None,              None,          Play,  RULE(QueueMarketAction(in.Market(1), LevelSimulation::MarketCallBackMode))) \
  C(155, BuyNextTier,              None,              None,          Play,  RULE(BuyNextTier()))                        \
  C(156, MarketActions,            None,              MarketActions, Play,  RULE(QueueMarketActionRepeated(in.Whole(0), in.Whole(1)))) \
  C(200, PlaceDepot,               None,              X,             Play,  RULE(PlaceDepot(in.Q16(0))))                \
  C(201, UpgradeDepot,             Depot,             None,          Play,  RULE(UpgradeDepot(in.Target())))            \
  C(202, JoinDepots,               Depot,             DepotIndex,    Play,  RULE(JoinDepots(in.Target(), in.Depot(0)))) \
  C(300, BuildLink,                Node,              Point,         Play,  RULE(BuildLinkFromNode(in.Target(), in.Point(0))))\
  C(301, UpgradeLink,              Link,              None,          Play,  RULE(UpgradeLink(in.Target())))             \
  C(302, ToggleNodeOption,         Node,              None,          Play,  RULE(ToggleNodeOption(in.Target())))        \
  C(401, PlaceAreaMarker,          None,              Point,         Play,  RULE(PlaceAreaMarker(in.Point(0))))         \
  C(402, PlaceRevealTimer,         None,              PointAmount,   Play,  RULE(PlaceRevealTimer(in.Point(0), in.Q16(2))))\
  C(500, PlaceMovingObject,        None,              Point,         Play,  RULE(PlaceMovingObject(in.Point(0))))       \
  C(600, ExtendTime,               None,              None,          Play,  RULE(ExtendLevelTime()))                    \
  C(610, AcceptOffer0,             None,              None,          Play,  RULE(AcceptMarketOffer(in.Market(0))))      \
  C(611, AcceptOffer1,             None,              None,          Play,  RULE(AcceptMarketOffer(in.Market(1))))      \
  C(900, AddMoney,                 None,              Amount,        Debug, RULE(AddMoney(in.Q16(0))))                  \
  C(901, AddMarket0FirstContent,   None,              Amount,        Debug, RULE(AddMarketFirstContent(0, in.Q16(0))))  \
  C(902, AddMarket1FirstContent,   None,              Amount,        Debug, RULE(AddMarketFirstContent(1, in.Q16(0))))  \
  C(903, AddMarket0SecondContent,  None,              Amount,        Debug, RULE(AddMarketSecondContent(0, in.Q16(0)))) \
  C(904, AddMarket1SecondContent,  None,              Amount,        Debug, RULE(AddMarketSecondContent(1, in.Q16(0)))) \
  C(905, ToggleFullDepth,          None,              None,          Debug, RULE(ToggleFullDepth()))
// clang-format on

// What a recorded command's TargetId holds.
enum class CommandTarget : uint8_t {
  None,               // -1: the command addresses no object
  StorageAttachment,  // an index in LevelState::StorageAttachments
  Depot,              // an index in LevelState::Depots
  Node,               // an index in LevelState::Nodes
  Link,               // an index in LevelState::Links
};

// A recorded command's arguments. Positions and amounts travel as raw FixedQ16 values (a point
// as x, then y), counts and indices as whole FixedQ16 values (the number shifted left by 16).
enum class CommandArgs : uint8_t {
  None,           // []
  X,              // [x]: a surface position
  Point,          // [x, y]
  PointAmount,    // [x, y, amount]: the amount passed through raw
  Amount,         // [amount]
  MarketActions,  // [code, count]: one tick's market action (151 to 154), repeated count times
  DepotIndex,     // [index]: the second depot of a join
};

constexpr int32_t CommandArgCount(CommandArgs args) {
  switch (args) {
    case CommandArgs::None:
      return 0;
    case CommandArgs::X:
    case CommandArgs::Amount:
    case CommandArgs::DepotIndex:
      return 1;
    case CommandArgs::Point:
    case CommandArgs::MarketActions:
      return 2;
    case CommandArgs::PointAmount:
      return 3;
  }
  return 0;
}

// For help texts and messages: "x y: a point (FixedQ16 values)".
std::string_view CommandArgsText(CommandArgs args);
// For help texts and messages: "a storage attachment's index".
std::string_view CommandTargetText(CommandTarget target);

// One line of the manifest.
struct CommandInfo {
  int32_t Code = 0;
  std::string_view Name;
  CommandTarget Target = CommandTarget::None;
  CommandArgs Args = CommandArgs::None;
  bool IsDebug = false;
  // The build implements the command's rule (its line names a RULE).
  bool IsBuilt = false;

  constexpr int32_t ArgCount() const { return CommandArgCount(Args); }
};

#define LEVEL_COMMAND_BUILT_RULE(...) true
#define LEVEL_COMMAND_BUILT_NOT_BUILT false
#define LEVEL_COMMAND_DEBUG_Play false
#define LEVEL_COMMAND_DEBUG_Debug true
#define LEVEL_COMMAND_INFO(code, member, target, args, use, rule) \
  CommandInfo{code,                                               \
              #member,                                            \
              CommandTarget::target,                              \
              CommandArgs::args,                                  \
              LEVEL_COMMAND_DEBUG_##use,                          \
              LEVEL_COMMAND_BUILT_##rule},
inline constexpr std::array kCommandManifest = {LEVEL_COMMANDS(LEVEL_COMMAND_INFO)};
#undef LEVEL_COMMAND_INFO
#undef LEVEL_COMMAND_DEBUG_Debug
#undef LEVEL_COMMAND_DEBUG_Play
#undef LEVEL_COMMAND_BUILT_NOT_BUILT
#undef LEVEL_COMMAND_BUILT_RULE

namespace command_manifest_detail {
constexpr bool InCodeOrder() {
  for (std::size_t i = 1; i < kCommandManifest.size(); ++i) {
    if (kCommandManifest[i - 1].Code >= kCommandManifest[i].Code) return false;
  }
  return true;
}
}  // namespace command_manifest_detail
static_assert(command_manifest_detail::InCodeOrder(),
              "LEVEL_COMMANDS must list each code once, in code order");

// Every command, in code order.
constexpr std::span<const CommandInfo> AllCommands() { return kCommandManifest; }

// The line of a code, or nullptr for a code that names no command.
constexpr const CommandInfo* FindCommand(int32_t code) {
  for (const CommandInfo& info : kCommandManifest) {
    if (info.Code == code) return &info;
  }
  return nullptr;
}

// The line of a member name ("TakeLoan"), or nullptr.
constexpr const CommandInfo* FindCommand(std::string_view name) {
  for (const CommandInfo& info : kCommandManifest) {
    if (info.Name == name) return &info;
  }
  return nullptr;
}

}  // namespace simulation
