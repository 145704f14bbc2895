// The scripted game session (session_driver.h): prints each scene it enters and what it found;
// exits 0 when the session passed, 1 when a step did not happen.

#include <iostream>

#include "apps/game_session/session_driver.h"

int main() { return game_session::PlaySession(std::cout, std::cerr); }
