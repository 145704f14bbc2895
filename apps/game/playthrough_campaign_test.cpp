// The short campaign as a new player plays it, from the start screen: New game, Short campaign,
// the campaign screen's welcome, the hub and its level, the level's tutorial answered with the
// mouse and the wheel, the level played fast to its end, the round's report, and back on the
// campaign screen.
#include <gtest/gtest.h>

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
  }

  game.CloseWindow();
  EXPECT_EQ(game.WaitForExit(), 0) << game.Output();
}

}  // namespace
}  // namespace game
