/*
 * Writes a notice's failure as one error line to the "LevelRelay" logger; LevelNotice::Report
 * calls it for the first failure only.
 */
#include "frontend/level/level_notice.h"

#include <spdlog/spdlog.h>

#include "base/logging.h"

namespace frontend {

void LogLevelNoticeFailure(const char* notice, const char* what) {
  base::GetLogger("LevelRelay")
      ->error(
          "a handler of the notice {} failed, and the level went on: {} (later failures of "
          "this notice are counted, not logged)",
          notice, what);
}

}  // namespace frontend
