// The window as a player handles it: the close button, Escape, a resize to 4:3 and back, pause,
// end level and quit to the menu; nothing is drawn outside the window and the game ends with 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "apps/game/playthrough_fixture.h"

namespace game {
namespace {

using testing_support::ScreenDriver;

// The window's size as it opened, its 4:3 shape of the same height, and back.
void ResizeToFourByThreeAndBack(ScreenDriver& game, std::string_view screen,
                                bool narrowMended = true) {
  const base::ScreenRecord opened = game.Record();
  const int32_t height = opened.height;
  const int32_t width = opened.width;
  game.Resize(height * 4 / 3, height);
  const base::ScreenRecord narrow = game.Record();
  EXPECT_EQ(narrow.width, height * 4 / 3);
  if (narrowMended) {
    EXPECT_EQ(PlaythroughTest::DrawnOutsideTheWindow(narrow), "") << screen << " at 4:3";
  }
  game.Shot(std::string(screen) + " at 4 to 3");
  game.Resize(width, height);
  const base::ScreenRecord wide = game.Record();
  EXPECT_EQ(wide.width, width);
  EXPECT_EQ(PlaythroughTest::DrawnOutsideTheWindow(wide), "") << screen << " back at 16:9";
}

TEST_F(PlaythroughTest, PauseEndLevelQuitToMenuEscapeAResizeAndTheCloseButton) {
  ScreenDriver game(Game("window"));
  // Offline from the first frame (no service answers here): one notice says so, and its OK
  // leads on to the menu.
  EXPECT_EQ(ReachMainMenu(game), 1) << "one notice before the menu offline";
  ResizeToFourByThreeAndBack(game, "the main menu");
  game.ClickText("Play");
  game.ClickText("Standard level");
  ReachScene(game, "Game");
  game.WaitForText("Pause", 60);
  ResizeToFourByThreeAndBack(
      game, "the level", Mended(Fault::kLevelAtFourByThree, "the level's HUD inside a 4:3 window"));

  // The pause menu opens with its button and closes with Escape.
  game.ClickText("Pause");
  game.WaitForText("Resume");
  game.Key("Escape");
  game.WaitForTextGone("Resume", 10);

  // End level goes to the level's results.
  game.ClickText("Pause");
  game.ClickText("End level");
  game.WaitForScene("LevelEnd", 120);
  game.ClickText("Continue");
  ReachScene(game, "Menu");
  game.ClickText("Play");
  game.ClickText("Standard level");
  ReachScene(game, "Game");

  // Quit to menu leaves the level for the menu.
  game.ClickText("Pause");
  game.ClickText("Quit to menu");
  ReachScene(game, "Menu");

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
