/*
 * Builds the by-name table of the configuration from LEVEL_CONFIG_MEMBERS, pairing each name with
 * a pointer to member, so that a member added to the list is in the table too.
 */
#include <vector>

#include "simulation/model/field_table.h"
#include "simulation/model/level_config.h"

namespace simulation {

namespace {

std::vector<FieldTable<LevelConfig>::Entry> LevelConfigEntries() {
  return {
#define LEVEL_CONFIG_FIELD(type, name) {#name, &LevelConfig::name},
      LEVEL_CONFIG_MEMBERS(LEVEL_CONFIG_FIELD)
#undef LEVEL_CONFIG_FIELD
  };
}

}  // namespace

const FieldTable<LevelConfig>& GetFieldTable(std::type_identity<LevelConfig>) {
  // Built on first use and never changed afterwards.
  static const FieldTable<LevelConfig> table("LevelConfig", LevelConfigEntries());
  return table;
}

}  // namespace simulation
