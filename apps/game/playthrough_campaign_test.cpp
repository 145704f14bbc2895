// The short campaign as a new player plays it, from the start screen: New game, Short campaign,
// the campaign screen's welcome, the hub and its level, the level's tutorial answered with the
// mouse and the wheel, the level played fast to its end, the round's report, and the next
// round's level menu on the campaign screen.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "apps/game/playthrough_fixture.h"

namespace game {
namespace {

using testing_support::ScreenDriver;

TEST_F(PlaythroughTest, TheShortCampaignFromTheMenuThroughItsFirstLevel) {
  ScreenDriver game(Game("campaign"));
  ReachMainMenu(game);
  game.ClickText("New game");
  game.ClickText("Short campaign");
  game.WaitForText("New campaign");
  game.ClickText("Start");
  ReachScene(game, "Campaign", 60);

  // The welcome, then the hint that points at the hub; a click on the hub answers it.
  game.FindTextContaining("A new campaign!");
  EXPECT_EQ(TextsCutOrOverlapping(game.Record()), "") << "the campaign screen's welcome";
  game.ClickText("OK");
  game.ClickText("Hub");
  game.WaitForText("1901");
  game.ClickText("Continue");
  const base::ScreenElement startMoney = game.FindTextContaining("You start the level with");
  EXPECT_EQ(TextsCutOrOverlapping(game.last()), "") << "the level menu";
  const std::optional<int64_t> promised = MoneyValue(startMoney.text->value);
  ASSERT_TRUE(promised) << startMoney.text->value;
  game.ClickText("Play");
  ReachScene(game, "Game");

  // The level begins with the money the hub promised, and its tutorial with a word of welcome.
  game.ClickText("OK", 60);
  EXPECT_EQ(HudMoney(game.Record()), *promised) << testing_support::DescribeScreen(game.last());
  if (!Mended(Fault::kTutorialByMouse,
              "the tutorial answered with the mouse, the level played to its end, its report and "
              "the campaign screen again")) {
    game.FindTextContaining("zoom in");
    game.CloseWindow();
    EXPECT_EQ(game.WaitForExit(), 0) << game.Output();
    return;
  }

  // The tutorial's lessons, each done as its text says: the wheel forward and back over the
  // ground, OK for the others, until no lesson is left.
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(3);
  int lessons = 0;
  while (std::chrono::steady_clock::now() < until) {
    const base::ScreenRecord screen = game.Record();
    const float groundX = 0.5f * static_cast<float>(screen.width);
    const float groundY = 0.6f * static_cast<float>(screen.height);
    if (screen.FindTextContaining("wheel forward") != nullptr) {
      game.Wheel(groundX, groundY, 1.0f);
      game.Frames(20);
    } else if (screen.FindTextContaining("wheel back") != nullptr) {
      game.Wheel(groundX, groundY, -1.0f);
      game.Frames(20);
    } else if (const base::ScreenElement* ok = screen.FindText("OK"); ok != nullptr) {
      game.Click(*ok);
      game.Frames(20);
    } else {
      break;
    }
    ++lessons;
  }
  EXPECT_GE(lessons, 4) << "the round's lessons were shown and answered";
  EXPECT_EQ(game.Record().scene, "Game") << "the tutorial left the player in the level";
  game.Shot("the tutorial done");

  // Fast play, held, to the end of the level, and its results.
  game.KeyDown("X");
  game.WaitForScene("LevelEnd", 900);
  game.KeyUp("X");
  game.ClickText("Continue", 60);

  // The round's report over the campaign screen, read through with its own buttons, until the
  // next round's level menu opens.
  ReachScene(game, "Campaign", 120);
  const auto reportUntil = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (std::chrono::steady_clock::now() < reportUntil) {
    const base::ScreenRecord screen = game.Record();
    if (screen.FindTextContaining("Round 2") != nullptr) break;
    const base::ScreenElement* next = nullptr;
    for (const char* text : {"Continue", "OK", "X"}) {
      const base::ScreenElement* e = screen.FindText(text);
      if (next == nullptr && e != nullptr && e->reachable) next = e;
    }
    if (next != nullptr) {
      game.Shot("the round's report");
      game.Click(*next);
    }
    game.Frames(20);
  }
  game.FindTextContaining("Round 2", 1);
  game.Shot("round 2 begins");

  game.CloseWindow();
  EXPECT_EQ(game.WaitForExit(), 0) << game.Output();
}

}  // namespace
}  // namespace game
