// Round 1 of the short campaign between its levels, as a new player meets it: the welcome, the
// round's summary, then the auction of the round's parcel (started, a bid placed, sold) with its
// money and shares on the player's row, and the round's offers, before the hub's level.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "apps/game/playthrough_fixture.h"

namespace game {
namespace {

using testing_support::ScreenDriver;

// The auction's own texts: the campaign screen lies dimmed under it.
const std::vector<std::string> kUnderTheAuction = {
    "CampaignScreen/Panels",   "CampaignScreen/Frames",  "CampaignScreen/Artifacts",
    "CampaignScreen/SideView", "CampaignScreen/Gallery", "CampaignScreen/Menu"};

TEST_F(PlaythroughTest, TheFirstRoundsAuctionAndOffersBeforeItsLevel) {
  ScreenDriver game(Game("campaign-round"));
  ReachMainMenu(game);
  game.ClickText("New game");
  game.ClickText("Short campaign");
  game.WaitForText("New campaign");
  game.ClickText("Start");
  ReachScene(game, "Campaign", 60);
  game.FindTextContaining("A new campaign!");
  game.ClickText("OK");
  game.ClickText("Hub");
  game.WaitForText("1901");
  game.ClickText("Continue");
  // The level can wait: the level menu's Back, then the auctions.
  game.FindTextContaining("You start the level with");
  game.ClickText("Back");
  game.WaitForTextGone("You start the level with");
  const std::optional<int64_t> money = PlayerRowMoney(game.Record());
  ASSERT_TRUE(money) << testing_support::DescribeScreen(game.last());

  game.ClickText("Auctions");
  const base::ScreenElement parcel = game.FindTextContaining("Bid for the parcel of");
  EXPECT_TRUE(parcel.reachable) << testing_support::DescribeScreen(game.last());
  // Each entry holds its text once the frame has grown in ("Falling price for the parcel of 20
  // share points" wrapped out of its label).
  game.Frames(60);
  EXPECT_EQ(TextsCutOrOverlapping(game.Record()), "") << "the auctions' entries";
  game.Click(parcel);
  ClickWhenStill(game, "Start the auction");
  game.Shot("the auction starts");
  // The computers open a few seconds after the start, in real time: the player bids once the
  // bid button takes a press, and on a loaded machine a computer may still open first (with the
  // opening price, all the player's money, so that the player cannot outbid it).
  const auto opening = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  bool opened = false;
  std::optional<std::chrono::steady_clock::time_point> pressed;
  while (!opened && std::chrono::steady_clock::now() < opening) {
    const base::ScreenRecord screen = game.Record();
    if (screen.FindTextContaining("You open with") != nullptr) break;
    if (screen.FindTextContaining(" opens with ") != nullptr ||
        screen.FindTextContaining(" share points for ") != nullptr) {
      opened = true;
      std::cout << "[ NOTE     ] a computer opened the auction before the player's bid\n";
      break;
    }
    const base::ScreenElement* bid = Reachable(screen, "Bid");
    // A press that a slow frame lost is made again, as a player presses again.
    if (bid != nullptr &&
        (!pressed || std::chrono::steady_clock::now() - *pressed > std::chrono::seconds(2))) {
      game.Click(*bid);
      pressed = std::chrono::steady_clock::now();
    } else {
      game.Frames(2);
    }
  }
  if (!opened) game.FindTextContaining("You open with", 1.0);  // fails, saying what shows
  EXPECT_EQ(TextsCutOrOverlapping(game.last(), kUnderTheAuction), "") << "the auction under way";
  // The computers may answer: the player bids again whenever outbid, as long as the money lasts,
  // until the parcel is sold.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  std::string result;
  while (result.empty() && std::chrono::steady_clock::now() < until) {
    const base::ScreenRecord screen = game.Record();
    if (const base::ScreenElement* line = screen.FindTextContaining(" share points for ")) {
      result = line->text->value;
      break;
    }
    const base::ScreenElement* bid = Reachable(screen, "Bid");
    if (bid != nullptr && screen.FindTextContaining("outbids you") != nullptr) game.Click(*bid);
    game.Frames(20);
  }
  game.Shot("the parcel is sold");
  ASSERT_FALSE(result.empty()) << "the parcel is sold: "
                               << testing_support::DescribeScreen(game.last());
  EXPECT_EQ(TextsCutOrOverlapping(game.last(), kUnderTheAuction), "") << "the auction's result";
  const bool bought = result.starts_with("You buy");
  const std::optional<int64_t> price = MoneyValue(result.substr(result.rfind(" for ")));
  ASSERT_TRUE(price) << result;
  game.ClickText("Back");
  game.WaitForTextGone("The auction is over.");
  // The row counts down to the money the sale left.
  const int64_t expected = *money - (bought ? *price : 0);
  EXPECT_EQ(PlayerRowMoneyWhenAt(game, expected), expected) << result;
  if (bought) game.FindTextContaining("20 %");

  // The round's offers: the panel says what the traders offer, or that there is nothing.
  game.ClickText("Offers");
  game.Frames(60);
  game.Shot("the round's offers");
  EXPECT_EQ(TextsCutOrOverlapping(game.Record()), "") << "the round's offers";

  game.CloseWindow();
  EXPECT_EQ(game.WaitForExit(), 0) << game.Output();
}

}  // namespace
}  // namespace game
