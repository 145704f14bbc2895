// The game in two languages besides English, as a player whose desktop speaks them meets it: a
// long-worded one (German) and one of large glyphs (Japanese). The start screen, the menu and its
// level list, the settings, a level's HUD and its pause menu are reached by their own texts, and
// on each no text is cut by its box or drawn over another.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "apps/game/playthrough_fixture.h"

namespace game {
namespace {

using testing_support::ScreenDriver;

struct Language {
  const char* code;    // of the game's language files
  const char* locale;  // the desktop's
};

class PlaythroughLanguageTest : public PlaythroughTest,
                                public ::testing::WithParamInterface<Language> {
 protected:
  std::string Say(const char* key) const { return PlaythroughTest::Say(GetParam().code, key); }

  void SetUp() override {
    PlaythroughTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (std::string_view(GetParam().code) == "de" &&
        !Mended(Fault::kOfferAcceptWraps, "the offers' Accept read whole")) {
      waived_.push_back("HudPanels/Offer");
    }
    if (std::string_view(GetParam().code) == "de" &&
        !Mended(Fault::kSpeedLineCut, "the speed line read whole")) {
      waived_.push_back("HudPanels/Speed");
    }
  }

  // Every text of the screen can be read whole; the screen keeps a shot.
  void ExpectReadable(ScreenDriver& game, const std::string& screen) const {
    game.Frames(10);
    const base::ScreenRecord record = game.Record();
    game.Shot(screen);
    EXPECT_EQ(TextsCutOrOverlapping(record, waived_), "") << screen;
  }

  std::vector<std::string> waived_;  // the paths of texts that a known fault still cuts
};

TEST_P(PlaythroughLanguageTest, TheMenusALevelAndItsPauseMenuShowEveryTextWhole) {
  ScreenDriver game(
      Game(std::string("language-") + GetParam().code, {}, {{"LANG", GetParam().locale}}));
  game.WaitForText(Say("menu.start"), 120);
  ExpectReadable(game, "the start screen");
  ReachMainMenu(game, Say("common.ok"), Say("menu.start"));
  game.WaitForText(Say("menu.play"));
  ExpectReadable(game, "the main menu");

  game.ClickText(Say("menu.settings"));
  game.Frames(10);
  ExpectReadable(game, "the settings");
  game.Key("Escape");
  game.Frames(10);
  if (game.Shows(Say("common.back"))) game.ClickText(Say("common.back"));
  game.WaitForText(Say("menu.play"));

  game.ClickText(Say("menu.play"));
  game.WaitForText(Say("menu.level.standard"));
  ExpectReadable(game, "the level list");
  game.ClickText(Say("menu.level.standard"));
  ReachScene(game, "Game", 180, Say("loading.continue.desktop"));
  game.WaitForText(Say("level.pause.button"), 60);
  ExpectReadable(game, "the level");

  game.ClickText(Say("level.pause.button"));
  game.WaitForText(Say("level.pause.resume"));
  ExpectReadable(game, "the pause menu");
  game.ClickText(Say("level.pause.quit"));
  ReachScene(game, "Menu", 180, Say("loading.continue.desktop"));

  game.CloseWindow();
  EXPECT_EQ(game.WaitForExit(), 0) << game.Output();
}

INSTANTIATE_TEST_SUITE_P(Languages, PlaythroughLanguageTest,
                         ::testing::Values(Language{"de", "de_DE.UTF-8"},
                                           Language{"ja", "ja_JP.UTF-8"}),
                         [](const ::testing::TestParamInfo<Language>& info) {
                           return std::string(info.param.code);
                         });

}  // namespace
}  // namespace game
