// The checks of the field lists of level_record_fields.h against their structs.

#include "simulation/model/level_record_fields.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "simulation/model/record_members.h"

namespace simulation {

// Each entry brings its own leading comma, so Seed becomes ", Seed_"; the bindings below must
// start without one.
#define LEVEL_RECORD_MEMBER(type, name) , name##_
// A structured binding needs exactly as many names as the struct has members, so a missing or
// extra list entry stops the build. The binding compares the number of names, not their spelling
// or order.
template <>
void RecordMembers::Check(const LevelDefinition& definition) {
  [[maybe_unused]] const auto& [RECORD_MEMBERS_DROP_FIRST(
      LEVEL_DEFINITION_FIELDS(LEVEL_RECORD_MEMBER))] = definition;
}

template <>
void RecordMembers::Check(const LevelSetup& setup) {
  [[maybe_unused]] const auto& [RECORD_MEMBERS_DROP_FIRST(
      LEVEL_SETUP_FIELDS(LEVEL_RECORD_MEMBER))] = setup;
}
#undef LEVEL_RECORD_MEMBER

namespace {

// The binary record's order holds each field of the struct once.
#define LEVEL_SETUP_NAME(type, name) std::string_view(#name),
#define LEVEL_SETUP_RECORD_NAME(name) std::string_view(#name),
constexpr std::array kSetupFields = {LEVEL_SETUP_FIELDS(LEVEL_SETUP_NAME)};
constexpr std::array kSetupRecordOrder = {LEVEL_SETUP_RECORD_ORDER(LEVEL_SETUP_RECORD_NAME)};
#undef LEVEL_SETUP_RECORD_NAME
#undef LEVEL_SETUP_NAME

// With equal sizes, finding each field exactly once leaves no room for a stray name. If StartMoney
// stood in Seed's place, both lists would still hold 11 names, but Seed would count 0.
constexpr bool IsPermutation() {
  if (kSetupFields.size() != kSetupRecordOrder.size()) return false;
  for (const std::string_view field : kSetupFields) {
    std::size_t count = 0;
    for (const std::string_view recorded : kSetupRecordOrder) count += recorded == field ? 1 : 0;
    if (count != 1) return false;
  }
  return true;
}
static_assert(IsPermutation(),
              "LEVEL_SETUP_RECORD_ORDER must name every field of LEVEL_SETUP_FIELDS once");

}  // namespace

}  // namespace simulation
