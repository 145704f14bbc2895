// A level played by its code, from the level list's code screen: the code Random drew is
// the level's, and the level's HUD shows it, so that a player can pass it on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "apps/game/playthrough_fixture.h"

namespace game {
namespace {

using testing_support::ScreenDriver;

constexpr const char* kCodeLabel = "Level code: ";

// The code field's text: the one text of ten digits on the code screen; "" for none.
std::string DrawnCode(const base::ScreenRecord& record) {
  for (const base::ScreenElement& e : record.elements) {
    if (!e.text || e.text->value.size() != 10) continue;
    const std::string& value = e.text->value;
    if (std::all_of(value.begin(), value.end(),
                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; })) {
      return value;
    }
  }
  return "";
}

TEST_F(PlaythroughTest, ALevelPlayedByItsCodeShowsTheCodeOnItsHud) {
  ScreenDriver game(Game("level-code"));
  ReachMainMenu(game);
  game.ClickText("Play");
  game.ClickText("Level code");
  game.ClickText("Random");
  game.Frames(2);
  const std::string code = DrawnCode(game.Record());
  ASSERT_FALSE(code.empty()) << "the screen draws a code: "
                             << testing_support::DescribeScreen(game.last());
  game.Shot("the drawn code");
  game.ClickText("Play");
  ReachScene(game, "Game");
  const base::ScreenElement label = game.FindTextContaining(kCodeLabel, 60);
  ASSERT_TRUE(label.text);
  // Leading zeros of the code are not part of the seed.
  EXPECT_EQ(label.text->value, kCodeLabel + std::to_string(std::stoull(code)));
  EXPECT_FALSE(label.visible.Empty()) << "the code shows inside the window";
  game.Shot("the level's code on the HUD");
  game.CloseWindow();
  EXPECT_EQ(game.WaitForExit(), 0) << game.Output();
}

}  // namespace
}  // namespace game
