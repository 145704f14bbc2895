#pragma once

// The scripted game session: the game's own scenes in an engine driven frame by frame (the
// engine fixture, on a 1/64 s frame), against the local online service over loopback HTTPS. It
// plays what a player does on a first start: the start scene checks the versions with the
// service, the player presses the start button, the main menu opens, the player starts a new free
// level, plays it to its end with fast play held, sees the results panel and goes back to the
// menu. Then it leaves a second level half-way and resumes it from the menu's resume prompt, and
// at last discards the suspended level and watches the build's featured replay (a sample
// recording the local service features), which must end with the recording's own profit; and
// the SDK signs the player out, back to the start screen without its intro, and in again. Each
// scene it enters is printed ("scene: Menu"), then what it found; the session passes when the
// server saw the version request and the save store holds what the level's launch books: a
// secondary launch's best profit for its seed; for a plain free game (which keeps no best
// profit) no resume record left behind.
//
//   return game_session::PlaySession(std::cout, std::cerr);   // 0 passed, 1 failed
//
// The driver sets the online service's address to the local server's (no server is typed or
// picked) and trusts that server's certificate alone. Main thread only.

#include <iosfwd>

namespace game_session {

inline constexpr int kSessionPassed = 0;
inline constexpr int kSessionFailed = 1;

int PlaySession(std::ostream& out, std::ostream& err);

}  // namespace game_session
