#pragma once

// Whether this build keeps the developer tools (the level's debug panel and editors, the replay
// tools, the demo scenes). One switch for the whole game: the engine's debug-build flag (the
// build option DEPOSITS_DEBUG_BUILD, off in Release builds).

#include "platform/engine/core/debug.h"

namespace frontend {

inline bool DeveloperToolsEnabled() { return platform::engine::Debug::isDebugBuild(); }

}  // namespace frontend
