// The short campaign as a new player plays it, in two games that run side by side. The first
// from the start screen: New game, Short campaign, the campaign screen's welcome, the hub and its
// level, the level's tutorial answered with the mouse and the wheel, the level played fast to its
// end, the round's report, the next round's level menu on the campaign screen and the card game
// between the rounds played to its end. The second from the developer menu's quick campaign (the
// same campaign with its first round played): the round's report, then the last two rounds, each
// from the top bar's Next level, fast to the end ceremony (past the last round with nobody above
// half, after the auction that sells the weakest's share again) and the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "apps/game/playthrough_fixture.h"

namespace game {
namespace {

using testing_support::ScreenDriver;

// The names on the end ceremony's podium by place (1 = the winner's), as drawn.
std::map<int, std::string> Podium(const base::ScreenRecord& record) {
  static constexpr std::pair<const char*, int> kPlaces[] = {
      {"/First/", 1}, {"/Second/", 2}, {"/Third/", 3}, {"/Fourth/", 4}};
  std::map<int, std::string> podium;
  for (const base::ScreenElement& e : record.elements) {
    if (!e.text || e.visible.Empty() || e.text->value.empty() ||
        e.path.find("EndCeremony") == std::string::npos) {
      continue;
    }
    for (const auto& [part, place] : kPlaces) {
      if (e.path.find(part) != std::string::npos) podium[place] = e.text->value;
    }
  }
  return podium;
}

// The round's shop, as a player buys in it: its tile (once the round's hints are answered), the
// low rates (an item whose introduction in the level is answered with OK), the panel's Go; the
// price comes off the money on the player's row and the item moves from the rows for sale to the
// owned ones.
void BuyInTheShop(testing_support::ScreenDriver& game) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < until) {
    game.Frames(20);
    const base::ScreenRecord screen = game.Record();
    if (PlaythroughTest::Reachable(screen, "For sale") != nullptr ||
        screen.FindText("For sale") != nullptr) {
      break;
    }
    const base::ScreenElement* next = PlaythroughTest::Reachable(screen, "OK");
    if (next == nullptr) next = PlaythroughTest::Reachable(screen, "Shop");
    if (next == nullptr) continue;
    const bool tile = next->text->value == "Shop";
    game.Click(*next);
    // The tile's panel opens over some frames: a second press would close it.
    if (tile) game.Frames(60);
  }
  game.Shot("the shop");
  game.FindText("For sale", 1);
  // The rows for sale: the priced rows above the owned ones' heading (all of them without it).
  const auto rowsForSale = [](const base::ScreenRecord& screen) {
    const base::ScreenElement* owned = screen.FindText("Owned");
    int rows = 0;
    for (const base::ScreenElement& e : screen.elements) {
      if (e.text && e.reachable && e.text->value.find(" (\u00a5") != std::string::npos &&
          (owned == nullptr || e.rect.y < owned->rect.y)) {
        ++rows;
      }
    }
    return rows;
  };
  const int rowsBefore = rowsForSale(game.last());
  const base::ScreenElement* item = game.last().FindTextContaining("Low rates (");
  ASSERT_NE(item, nullptr) << testing_support::DescribeScreen(game.last());
  const std::optional<int64_t> price = PlaythroughTest::MoneyValue(item->text->value);
  const std::optional<int64_t> moneyBefore = PlaythroughTest::PlayerRowMoney(game.last());
  ASSERT_TRUE(price && moneyBefore) << testing_support::DescribeScreen(game.last());
  game.Click(*item);
  PlaythroughTest::ClickWhenStill(game, PlaythroughTest::Say("en", "campaign.shop.action"));
  EXPECT_EQ(PlaythroughTest::PlayerRowMoneyWhenAt(game, *moneyBefore - *price),
            *moneyBefore - *price)
      << testing_support::DescribeScreen(game.last());
  game.Shot("an item bought");
  const base::ScreenElement* owned = game.last().FindText("Owned");
  ASSERT_NE(owned, nullptr) << "the bought item is owned: "
                            << testing_support::DescribeScreen(game.last());
  const base::ScreenElement* bought = game.last().FindTextContaining("Low rates (");
  ASSERT_NE(bought, nullptr) << testing_support::DescribeScreen(game.last());
  EXPECT_GT(bought->rect.y, owned->rect.y) << "the item stands under the owned heading";
  EXPECT_EQ(rowsForSale(game.last()), rowsBefore - 1)
      << testing_support::DescribeScreen(game.last());
  EXPECT_EQ(PlaythroughTest::TextsCutOrOverlapping(game.last()), "") << "the shop";
  // Closed again with its frame's X.
  game.ClickText("X");
  game.WaitForTextGone("Owned");
}

// The first round's report over the campaign screen, read through with its own buttons, until
// the next round's level menu opens.
void ReadTheFirstRoundsReport(testing_support::ScreenDriver& game) {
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
}

TEST_F(PlaythroughTest, TheShortCampaignFromTheMenuThroughItsFirstRoundAndTheCardGame) {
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

  ReachScene(game, "Campaign", 120);
  ReadTheFirstRoundsReport(game);

  // The card game between rounds: the level menu's Back, the round's tour of the screen
  // answered hint by hint, the tile, its entry with the stake and the prize, a paid game, one
  // guess.
  game.ClickText("Back");
  const auto tourUntil = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < tourUntil) {
    game.Frames(20);
    const base::ScreenRecord screen = game.Record();
    if (screen.FindTextContaining("Play for") != nullptr) break;
    const base::ScreenElement* next = nullptr;
    for (const char* text : {"OK", "Card game"}) {
      const base::ScreenElement* e = screen.FindText(text);
      if (next == nullptr && e != nullptr && e->reachable) next = e;
    }
    if (next == nullptr) continue;
    const bool tile = next->text->value == "Card game";
    game.Click(*next);
    // The tile's panel opens over some frames: a second press would close it.
    if (tile) game.Frames(60);
  }
  game.Shot("the card game's tile");
  const base::ScreenElement play = game.FindTextContaining("Play for", 1);
  EXPECT_TRUE(play.reachable) << testing_support::DescribeScreen(game.last());
  EXPECT_EQ(TextsCutOrOverlapping(game.last()), "") << "the card game's tile";
  game.Click(play);
  game.FindText("Pay \u00a5300 to play.");
  const std::optional<int64_t> moneyBefore = PlayerRowMoney(game.last());
  ASSERT_TRUE(moneyBefore) << testing_support::DescribeScreen(game.last());
  ClickWhenStill(game, "Pay and play");
  game.WaitForText("The first card is up. Higher or lower?", 20);
  // The stake is paid from the money the player's row shows (it counts down to it).
  EXPECT_EQ(PlayerRowMoneyWhenAt(game, *moneyBefore - 300), *moneyBefore - 300)
      << testing_support::DescribeScreen(game.last());

  // Guess as a player does, by the card turned up last (the one with the two buttons under it):
  // higher from a low card, lower from a high one, until the game is won or lost.
  const auto gameUntil = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  std::string outcome;
  int guesses = 0;
  while (outcome.empty() && std::chrono::steady_clock::now() < gameUntil) {
    const base::ScreenRecord screen = game.Record();
    for (const char* end : {"You won", "Wrong guess.", "Not this time."}) {
      if (const base::ScreenElement* e = screen.FindTextContaining(end)) outcome = e->text->value;
    }
    const base::ScreenElement* higher = Reachable(screen, "higher");
    const base::ScreenElement* lower = Reachable(screen, "lower");
    if (!outcome.empty() || higher == nullptr || lower == nullptr) {
      game.Frames(10);
      continue;
    }
    // The card's rank stands in its upper corner, above its buttons.
    int rank = -1;
    static constexpr const char* kRanks[] = {"2", "3",  "4", "5", "6", "7", "8",
                                             "9", "10", "J", "Q", "K", "A"};
    for (const base::ScreenElement& e : screen.elements) {
      if (!e.text || e.rect.Bottom() > higher->rect.y || e.rect.Right() < higher->rect.x ||
          e.rect.x > higher->rect.Right()) {
        continue;
      }
      for (int r = 0; r < 13; ++r) {
        if (e.text->value == kRanks[r]) rank = r;
      }
    }
    if (rank < 0) {
      // The next card is still turning over: its rank shows once it faces up.
      game.Frames(10);
      continue;
    }
    if (guesses == 0) game.Shot("the first card in play");  // ringed by its outline
    game.Click(rank <= 6 ? *higher : *lower);
    ++guesses;
    // The answer turns the next card over some frames.
    game.Frames(60);
  }
  game.Shot("the card game decided");
  EXPECT_FALSE(outcome.empty()) << "the card game ends: "
                                << testing_support::DescribeScreen(game.last());
  EXPECT_GE(guesses, 1);
  // A won game pays its prize into the money the row shows.
  const int64_t expected = *moneyBefore - 300 + (outcome.starts_with("You won") ? 900 : 0);
  EXPECT_EQ(PlayerRowMoneyWhenAt(game, expected), expected) << outcome;
  // Back to the campaign screen.
  game.ClickText("Back");
  game.WaitForTextGone("Higher or lower?");
  game.CloseWindow();
  EXPECT_EQ(game.WaitForExit(), 0) << game.Output();
}

TEST_F(PlaythroughTest, TheShortCampaignsLastRoundsFromItsSecondToTheCeremonyAndTheMenu) {
  ScreenDriver game(Game("campaign-end"));
  ReachMainMenu(game);
  game.ClickText("Developer");
  game.ClickText("Quick campaign");
  ReachScene(game, "Campaign", 180);
  ReadTheFirstRoundsReport(game);
  // The level menu's Back, to the campaign screen and its round's hints.
  game.ClickText("Back");

  // Rounds 2 and 3, fast, to the campaign's end: each round's level from the top bar's "Next
  // level" and its bubble's Play, played fast to its end, and the round's report read through,
  // until the end ceremony names the winner.
  bool ceremony = false;
  for (int round = 2; round <= 3 && !ceremony && Reachable(game.last(), "Campaign over") == nullptr;
       ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    if (round == 3) BuyInTheShop(game);
    // A hint still on screen is answered first; then the bar's button opens the level's bubble.
    const auto menuUntil = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::optional<base::ScreenElement> play;
    while (std::chrono::steady_clock::now() < menuUntil) {
      game.Record();
      const base::ScreenRecord& screen = game.last();
      for (const base::ScreenElement& e : screen.elements) {
        if (e.reachable && e.text && e.text->value == "Play" &&
            e.path.find("SideView/") != std::string::npos) {
          play = e;
        }
      }
      if (play) break;
      const base::ScreenElement* next = Reachable(screen, "OK");
      for (const base::ScreenElement& e : screen.elements) {
        if (next == nullptr && e.reachable && e.text && e.text->value == "Next level" &&
            e.path.find("SideView/Level") != std::string::npos) {
          next = &e;
        }
      }
      if (next != nullptr) game.Click(*next);
      game.Frames(40);
    }
    ASSERT_TRUE(play) << "the top bar's Next level opens the level's bubble: "
                      << testing_support::DescribeScreen(game.last());
    game.Shot("round " + std::to_string(round) + "'s level bubble");
    // The bubble names the money the level takes, or says it is ready.
    EXPECT_TRUE(game.last().FindTextContaining("The level starts with") != nullptr ||
                game.last().FindTextContaining("Your level is ready") != nullptr)
        << testing_support::DescribeScreen(game.last());
    game.Click(*play);
    ReachScene(game, "Game");
    game.KeyDown("X");
    const auto levelUntil = std::chrono::steady_clock::now() + std::chrono::minutes(10);
    while (game.Record().scene != "LevelEnd" && std::chrono::steady_clock::now() < levelUntil) {
      // A hint of the level waits for its OK; fast play goes on after it.
      if (const base::ScreenElement* ok = Reachable(game.last(), "OK")) game.Click(*ok);
      game.Frames(30);
    }
    game.KeyUp("X");
    ASSERT_EQ(game.last().scene, "LevelEnd") << testing_support::DescribeScreen(game.last());
    game.ClickText("Continue", 60);
    ReachScene(game, "Campaign", 120);
    const auto reportUntil = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    int idle = 0;
    while (std::chrono::steady_clock::now() < reportUntil) {
      const base::ScreenRecord screen = game.Record();
      ceremony = screen.FindTextContaining("win the campaign!") != nullptr ||
                 screen.FindTextContaining("wins the campaign!") != nullptr;
      // A campaign that nobody won ends on the screen's end control alone.
      if (ceremony || Reachable(screen, "Campaign over") != nullptr) break;
      if (screen.FindTextContaining("You start the level with") != nullptr) break;
      const base::ScreenElement* next = nullptr;
      for (const char* text : {"Continue", "OK", "X"}) {
        const base::ScreenElement* e = Reachable(screen, text);
        if (next == nullptr && e != nullptr) next = e;
      }
      if (next != nullptr) game.Click(*next);
      // The report read through, the screen waits for the player: on to the hub.
      idle = next == nullptr && Reachable(screen, "Hub") != nullptr ? idle + 1 : 0;
      if (idle >= 5) break;
      game.Frames(20);
    }
    game.Shot("round " + std::to_string(round) + " reported");
  }
  // Past the last round with nobody above half, the weakest has gone out and their share is
  // auctioned again: the player takes it to the auctions tile and buys it at the falling price
  // when the money covers it (a rival may buy it first). The sale decides the campaign.
  if (!ceremony && Reachable(game.last(), "Campaign over") == nullptr) {
    const auto saleUntil = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    bool sold = false;
    while (!ceremony && std::chrono::steady_clock::now() < saleUntil) {
      const base::ScreenRecord screen = game.Record();
      ceremony = screen.FindTextContaining("win the campaign!") != nullptr ||
                 screen.FindTextContaining("wins the campaign!") != nullptr;
      if (ceremony) break;
      // The auction's one button starts it, buys at the price shown, and leaves it once sold.
      const base::ScreenElement* next = Reachable(screen, "Start / buy");
      if (next != nullptr && !sold && screen.FindText("Sold.") != nullptr) {
        sold = true;
        game.Shot("the share sold again");
      }
      for (const base::ScreenElement& e : screen.elements) {
        if (next == nullptr && e.reachable && e.text &&
            e.text->value.starts_with("Falling price for the parcel of")) {
          next = &e;
        }
      }
      if (next == nullptr) next = Reachable(screen, "OK");
      if (next == nullptr) next = Reachable(screen, "Auctions");
      if (next != nullptr) game.Click(*next);
      game.Frames(20);
    }
    EXPECT_TRUE(sold) << "the share of the weakest is sold again: "
                      << testing_support::DescribeScreen(game.last());
  }
  // With a winner the ceremony names it; without one the campaign is over at once.
  ASSERT_TRUE(ceremony || Reachable(game.last(), "Campaign over") != nullptr)
      << "the campaign ends: " << testing_support::DescribeScreen(game.last());
  ASSERT_TRUE(ceremony) << "the campaign ends with a winner: "
                        << testing_support::DescribeScreen(game.last());
  // The podium fills place by place: the winner's name on the first place, and the winner's line
  // names it; then the results stand the participants side by side by place, the player's among
  // them.
  const auto podiumUntil = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  std::map<int, std::string> podium;
  std::string winnerLine;
  while (std::chrono::steady_clock::now() < podiumUntil) {
    // The places are revealed one after the other: each name as it was drawn.
    for (const auto& [p, name] : Podium(game.Record())) podium[p] = name;
    for (const char* end : {"win the campaign!", "wins the campaign!"}) {
      if (const base::ScreenElement* e = game.last().FindTextContaining(end)) {
        winnerLine = e->text->value;
      }
    }
    if (game.last().FindText("Campaign results") != nullptr) break;
    game.Frames(5);
  }
  game.Shot("the campaign's results");
  ASSERT_TRUE(podium.count(1)) << "the podium's first place";
  EXPECT_EQ(winnerLine,
            podium.at(1) == "You" ? "You win the campaign!" : podium.at(1) + " wins the campaign!");
  // The results' names, left to right by place.
  std::vector<const base::ScreenElement*> names;
  for (const base::ScreenElement& e : game.last().elements) {
    if (e.text && !e.visible.Empty() && e.path.starts_with("CampaignResults") &&
        e.path.ends_with("/Name")) {
      names.push_back(&e);
    }
  }
  std::sort(names.begin(), names.end(),
            [](const auto* a, const auto* b) { return a->visible.x < b->visible.x; });
  ASSERT_EQ(names.size(), 3u) << testing_support::DescribeScreen(game.last());
  EXPECT_EQ(names.front()->text->value, podium.at(1)) << "the winner stands first";
  const auto player = std::find_if(names.begin(), names.end(),
                                   [](const auto* e) { return e->text->value == "You"; });
  ASSERT_NE(player, names.end()) << testing_support::DescribeScreen(game.last());
  const int place = static_cast<int>(player - names.begin()) + 1;
  // Where the podium showed the player, it showed the same place.
  for (const auto& [p, name] : podium) {
    if (name == "You") {
      EXPECT_EQ(p, place);
    }
  }
  EXPECT_EQ(TextsCutOrOverlapping(game.last()), "") << "the campaign's results";
  // The results' Continue leads back to the campaign screen with the campaign's last report,
  // whose Close (or the screen's end control) takes the player through the loading screen to the
  // menu; a hint on the way is answered.
  const auto endUntil = std::chrono::steady_clock::now() + std::chrono::minutes(3);
  while (game.Record().scene != "Menu" && std::chrono::steady_clock::now() < endUntil) {
    const base::ScreenElement* next = nullptr;
    for (const char* text : {"Continue", "OK", "Close", "Campaign over", "Click to continue"}) {
      if (next == nullptr) next = Reachable(game.last(), text);
    }
    if (next != nullptr) game.Click(*next);
    game.Frames(30);
  }
  game.Shot("the campaign is over");
  ReachScene(game, "Menu", 120);
  game.CloseWindow();
  EXPECT_EQ(game.WaitForExit(), 0) << game.Output();
}

}  // namespace
}  // namespace game
