/*
 * Expands the one list of view kinds into the declarations of their builders and clearers, the
 * calls to them and a count, so a listed kind whose functions are defined nowhere fails at link
 * time.
 */
#include "frontend/level/level_view_table.h"

namespace frontend {

#define FRONTEND_VIEW_DECLARE(Name, Build, Clear) \
  void Build(LevelScript& level);                 \
  void Clear(LevelScript& level);
LEVEL_VIEW_KINDS(FRONTEND_VIEW_DECLARE)
#undef FRONTEND_VIEW_DECLARE

void LevelViewTable::Build([[maybe_unused]] LevelScript& level) {
#define FRONTEND_VIEW_BUILD(Name, Build, Clear) Build(level);
  LEVEL_VIEW_KINDS(FRONTEND_VIEW_BUILD)
#undef FRONTEND_VIEW_BUILD
}

// With an empty list nothing in the body would use level, hence the attribute.
void LevelViewTable::Clear([[maybe_unused]] LevelScript& level) {
#define FRONTEND_VIEW_CLEAR(Name, Build, Clear) Clear(level);
  LEVEL_VIEW_KINDS(FRONTEND_VIEW_CLEAR)
#undef FRONTEND_VIEW_CLEAR
}

int LevelViewTable::Count() {
  int count = 0;
#define FRONTEND_VIEW_COUNT(Name, Build, Clear) ++count;
  LEVEL_VIEW_KINDS(FRONTEND_VIEW_COUNT)
#undef FRONTEND_VIEW_COUNT
  return count;
}

}  // namespace frontend
