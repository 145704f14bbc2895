// The account SDK in the game's window, as a new player meets it: its privacy prompt drawn over
// the start screen (the game under it takes no click), and the game's own screen back to the
// player once the prompt is answered.

#include "apps/game/playthrough_fixture.h"

namespace game {
namespace {

using testing_support::ScreenDriver;

TEST_F(PlaythroughTest, TheSdkAsksForConsentOverTheStartScreenAndThenLeavesItToThePlayer) {
  ScreenDriver game(Game("sdk-login", {"--sdk", "native"}));
  const base::ScreenElement agree = game.FindText("同意进入", 60);
  EXPECT_EQ(agree.layer, "phone");
  EXPECT_TRUE(agree.reachable);
  // Nothing of the start screen under the prompt can be pressed.
  for (const base::ScreenElement& e : game.Record().elements) {
    if (e.layer == "engine") {
      EXPECT_FALSE(e.reachable) << e.path;
    }
  }
  game.Click(agree);
  game.WaitForTextGone("同意进入", 30);

  // Once agreed, the game's own screen takes presses again: offline here, its notice that the
  // service cannot be reached can be pressed, in the desktop's language.
  const base::ScreenElement notice = game.FindText(Say("en", "common.ok"), 60);
  EXPECT_EQ(notice.layer, "engine");
  EXPECT_TRUE(notice.reachable);
  game.Shot("game-again");

  game.CloseWindow();
  EXPECT_EQ(game.WaitForExit(), 0) << game.Output();
}

// The native SDK places this machine (its phone's SIM from China) in the mainland, where the
// game speaks the desktop's language: a German desktop gets German menus, not the Chinese the
// game keeps for players abroad.
TEST_F(PlaythroughTest, WithTheNativeSdkAGermanDesktopGetsGermanMenus) {
  ScreenDriver game(Game("sdk-german", {"--sdk", "native"}, {{"LANG", "de_DE.UTF-8"}}));
  game.ClickText("同意进入", 60);
  game.WaitForTextGone("同意进入", 30);
  ReachMainMenu(game, Say("de", "common.ok"), Say("de", "menu.start"));
  game.WaitForText(Say("de", "menu.play"), 30);
  game.Shot("german-menu");
  EXPECT_FALSE(game.Shows(Say("zh", "menu.play")));

  game.CloseWindow();
  EXPECT_EQ(game.WaitForExit(), 0) << game.Output();
}

}  // namespace
}  // namespace game
