#pragma once

// Whether this build keeps the developer tools (the level's debug panel and editors, the replay
// tools, the demo scenes). One place for the switch: Debug builds keep them, Release builds
// (NDEBUG) do not.

namespace frontend {

inline bool DeveloperToolsEnabled() {
#ifdef NDEBUG
  return false;
#else
  return true;
#endif
}

}  // namespace frontend
