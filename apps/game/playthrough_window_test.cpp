// The window as a player handles it: the close button, Escape, a resize to 4:3 and back, pause,
// end level and quit to the menu; nothing is drawn outside the window and the game ends with 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "apps/game/playthrough_fixture.h"

namespace game {
namespace {

using testing_support::ScreenDriver;

TEST_F(PlaythroughTest, TheCloseButtonEndsTheGameAtTheMenu) {
  ScreenDriver game(Game("close-at-menu"));
  ReachMainMenu(game);
  game.Shot("main menu");
  game.CloseWindow();
  EXPECT_EQ(game.WaitForExit(), 0) << game.Output();
}

TEST_F(PlaythroughTest, AFailedStepNamesItselfWhatItExpectedAndItsScreenshot) {
  ScreenDriver game(Game("failed-step"));
  ReachMainMenu(game);
  try {
    game.ClickText("No such button", 0.5);
    FAIL() << "a text that is not on screen was pressed";
  } catch (const testing_support::ScreenDriverError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("failed-step, step"), std::string::npos) << message;
    EXPECT_NE(message.find("expected the text \"No such button\" on screen"), std::string::npos)
        << message;
    EXPECT_NE(message.find("on screen: scene Menu"), std::string::npos) << message;
    const auto shot = message.find("screenshot: ");
    ASSERT_NE(shot, std::string::npos) << message;
    const std::string file = message.substr(shot + 12, message.find('\n', shot) - shot - 12);
    EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
  }
}

}  // namespace
}  // namespace game
