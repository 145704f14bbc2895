#pragma once

// What the play-throughs share: the game started in its window under the test's display and
// driven by what it draws (testing/screen_driver, each game on a virtual display of its own),
// the steps a new player takes to reach the main menu, and the steps that a known fault still
// breaks. With DEPOSITS_REQUIRE_DISPLAY set (as scripts/test sets it) a machine that cannot open
// windows fails a play-through instead of skipping it.
//
//   TEST_F(PlaythroughTest, SomethingAPlayerDoes) {
//     ScreenDriver game(Game("something", {"--sdk", "editor"}));
//     ReachMainMenu(game);
//     game.ClickText("Play");
//   }
//
// A step that waits for a mend is written as the player would take it, inside
//
//   if (Mended(Fault::kOneOfflineNotice, "one notice before the menu")) { ... }
//
// which runs it once the mend is in (kMended below) and otherwise prints that it waits.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "testing/screen_driver/screen_driver.h"

namespace game {

// Faults of the assembled game that a play-through meets and another change mends; a step that
// one of them breaks waits for it.
enum class Fault {
  kOneOfflineNotice,  // offline, the start-up shows several notices before the menu
};

// The faults mended on main.
inline bool IsMended(Fault fault) {
  switch (fault) {
    case Fault::kOneOfflineNotice:
      return false;
  }
  return false;
}

class PlaythroughTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!testing_support::ScreenDriver::CanOpenWindows(&why)) {
      if (std::getenv("DEPOSITS_REQUIRE_DISPLAY") != nullptr) FAIL() << why;
      GTEST_SKIP() << why << " (scripts/test installs Xvfb)";
    }
  }

  // The game of this build, started in its window as a player starts it, with English as the
  // desktop's language unless the test says otherwise.
  static testing_support::GameStart Game(
      std::string name, std::vector<std::string> args = {},
      std::vector<std::pair<std::string, std::string>> env = {}) {
    testing_support::GameStart start;
    start.name = std::move(name);
    start.executable = DEPOSITS_GAME_EXECUTABLE;
    start.args = std::move(args);
    start.environment = {{"LANG", "en_US.UTF-8"}, {"LC_ALL", ""}, {"LANGUAGE", ""}};
    for (auto& e : env) start.environment.push_back(std::move(e));
    return start;
  }

  // Whether the step waiting for `fault` runs; when not, says that it waits (on the output and
  // in <shots>/waiting.txt, which scripts/test lists).
  static bool Mended(Fault fault, std::string_view step) {
    if (IsMended(fault)) return true;
    const std::string line =
        std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ": " +
        std::string(step) + " (waits for a known fault's mend)";
    std::cout << "[ WAITING  ] " << line << '\n';
    std::filesystem::create_directories(testing_support::ShotsRoot());
    std::ofstream(testing_support::ShotsRoot() / "waiting.txt", std::ios::app) << line << '\n';
    return false;
  }

  // From the first frame to the main menu as a new player: each notice the start screen shows
  // is answered with its OK, and Start is pressed once it can be.
  static void ReachMainMenu(testing_support::ScreenDriver& game) {
    for (int round = 0; round < 40; ++round) {
      const base::ScreenRecord record = game.Record();
      if (record.scene == "Menu") break;
      const base::ScreenElement* ok = nullptr;
      const base::ScreenElement* start = nullptr;
      for (const base::ScreenElement& e : record.elements) {
        if (!e.text || !e.reachable) continue;
        if (e.text->value == "OK") ok = &e;
        if (e.text->value == "Start") start = &e;
      }
      if (ok != nullptr) {
        game.Click(*ok);
      } else if (start != nullptr) {
        game.Click(*start);
      } else {
        game.Frames(15);
      }
    }
    game.WaitForScene("Menu", 60);
  }
};

}  // namespace game
