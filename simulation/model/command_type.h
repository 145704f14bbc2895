#pragma once

// The numbered player commands. A recorded command keeps its code as a plain int32, so a log
// may hold codes that are not members; CommandTypeName shows those as their number.

#include <cstdint>
#include <string>
#include <string_view>

namespace simulation {

// X(member, value) for every command, in value order.
#define COMMAND_TYPE_MEMBERS(X)    \
  X(EndContract, 0)                \
  X(BeginEnding, 1)                \
  X(TakeLoan, 2)                   \
  X(PlaceWalker, 50)               \
  X(PlaceStorageAttachment, 100)   \
  X(UnlockStorageAttachment, 101)  \
  X(UpgradeStorageAttachment, 102) \
  X(PlaceTimedObject, 150)         \
  X(SendToMarket0, 151)            \
  X(CallBackFromMarket0, 152)      \
  X(SendToMarket1, 153)            \
  X(CallBackFromMarket1, 154)      \
  X(BuyNextTier, 155)              \
  X(MarketActions, 156)            \
  X(PlaceDepot, 200)               \
  X(UpgradeDepot, 201)             \
  X(JoinDepots, 202)               \
  X(BuildLink, 300)                \
  X(UpgradeLink, 301)              \
  X(ToggleNodeOption, 302)         \
  X(PlaceAreaMarker, 401)          \
  X(PlaceRevealTimer, 402)         \
  X(PlaceMovingObject, 500)        \
  X(ExtendTime, 600)               \
  X(AcceptOffer0, 610)             \
  X(AcceptOffer1, 611)             \
  X(AddMoney, 900)                 \
  X(AddMarket0FirstContent, 901)   \
  X(AddMarket1FirstContent, 902)   \
  X(AddMarket0SecondContent, 903)  \
  X(AddMarket1SecondContent, 904)  \
  X(ToggleFullDepth, 905)

enum class CommandType : int32_t {
#define COMMAND_TYPE_DECLARE(member, value) member = value,
  COMMAND_TYPE_MEMBERS(COMMAND_TYPE_DECLARE)
#undef COMMAND_TYPE_DECLARE
};

// Whether the code is a member of CommandType.
constexpr bool IsDefinedCommandType(int32_t code) {
  switch (code) {
#define COMMAND_TYPE_CASE(member, value) case value:
    COMMAND_TYPE_MEMBERS(COMMAND_TYPE_CASE)
#undef COMMAND_TYPE_CASE
    return true;
    default:
      return false;
  }
}

// The member's name, or the code in decimal when it names no member.
inline std::string CommandTypeName(int32_t code) {
  switch (code) {
#define COMMAND_TYPE_NAME(member, value) \
  case value:                            \
    return #member;
    COMMAND_TYPE_MEMBERS(COMMAND_TYPE_NAME)
#undef COMMAND_TYPE_NAME
    default:
      return std::to_string(code);
  }
}

inline std::string CommandTypeName(CommandType type) {
  return CommandTypeName(static_cast<int32_t>(type));
}

}  // namespace simulation
