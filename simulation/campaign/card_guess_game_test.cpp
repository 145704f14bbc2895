/*
 * Checks the card game against rows recorded for fixed seeds, so a change in the generator, the
 * deck order or the drawing steps shows up as a different row. The fixture supplies a campaign
 * with one participant, and the tests drive games through Pay and Guess while watching money,
 * events and Index. Further cases cover refused payments, a start index, a two-card row, card
 * counts outside the deck and the log line for a late creation. SideEventDone lives in the
 * campaign, not in the game, so tests that build several games on one campaign set it themselves.
 */
#include "simulation/campaign/card_guess_game.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "testing/log_capture/log_capture.h"

namespace simulation {
namespace {

// The participant is added before Player() is used, and starts with 1000; tests that depend on
// another amount set it first.
struct CardGameFixture : ::testing::Test {
  CardGameFixture() {
    campaign.Participants.push_back(std::make_unique<Participant>("Lena"));
    campaign.Player().SetMoney(1000);
  }
  // Turns cards into their short texts, so expected rows can be written as "10h" rather than as
  // suit and rank numbers.
  std::vector<std::string> Texts(const std::vector<Card>& cards) {
    std::vector<std::string> out;
    for (const Card& card : cards) out.push_back(card.ToString());
    return out;
  }
  Campaign campaign;
};

TEST_F(CardGameFixture, TheRowFollowsFromTheSeedAndNeverRepeatsARankInARow) {
  // Seed 7 with 52 cards: eight rows are drawn and discarded before one has no neighbouring
  // equal ranks. A recorded side event is replayed from these numbers.
  CardGuessGame whole(campaign, campaign.Player(), 100, 10, 52, 7, -1);
  EXPECT_EQ(whole.DiscardedRows(), 8);
  ASSERT_EQ(whole.Cards().size(), 52u);
  EXPECT_THAT(Texts(whole.Cards()),
              ::testing::ElementsAre(
                  "4h", "2s", "9c", "6h", "2c", "Kh", "9s", "8c", "5s", "8d", "Ad", "5d", "3c",
                  "Qh", "3s", "7h", "Ah", "Qc", "9d", "8s", "Qd", "7s", "Ac", "Jd", "Ks", "10s",
                  "3d", "5h", "2h", "10d", "2d", "Kc", "6c", "4d", "Jh", "4c", "As", "7c", "9h",
                  "6d", "4s", "6s", "Jc", "10h", "Kd", "Qs", "Js", "10c", "3h", "5c", "8h", "7d"));
  // 52 different pairs in a row of 52 prove that no card was drawn twice and none was left out.
  std::set<std::pair<int, int>> distinct;
  for (std::size_t i = 0; i < whole.Cards().size(); ++i) {
    distinct.insert({whole.Cards()[i].Rank, whole.Cards()[i].Suit});
    if (i > 0) {
      EXPECT_NE(whole.Cards()[i].Rank, whole.Cards()[i - 1].Rank) << i;
    }
  }
  EXPECT_EQ(distinct.size(), 52u);

  // Two games built from the same arguments must agree in their discarded rows as well as in their
  // cards, since the retries use the same sequence of numbers. The seeds include a negative one.
  for (const int32_t seed : {7, 99, 0x5a5a5a, -1}) {
    CardGuessGame a(campaign, campaign.Player(), 100, 10, 20, seed, -1);
    CardGuessGame b(campaign, campaign.Player(), 100, 10, 20, seed, -1);
    EXPECT_EQ(a.Cards(), b.Cards()) << seed;
    EXPECT_EQ(a.DiscardedRows(), b.DiscardedRows()) << seed;
  }
  EXPECT_NE(CardGuessGame(campaign, campaign.Player(), 0, 0, 20, 7, -1).Cards(),
            CardGuessGame(campaign, campaign.Player(), 0, 0, 20, 0x5a5a5a, -1).Cards());
}

TEST_F(CardGameFixture, WholeGamesAsTablesOfGuesses) {
  // Seed 7, five cards: 2c 5d 7h 3h 2d (ranks 0 3 5 1 0).
  struct Step {
    bool lower;
    bool right;
  };
  struct Game {
    const char* name;
    std::vector<Step> steps;
    bool won;
    // The price is gone in each game and the reward comes on top when won: 1000 - 50 + 400 = 1350,
    // against 950 after a loss.
    int32_t moneyAfter;
  };
  for (const Game& game : {
           Game{"all right",
                {{false, true}, {false, true}, {true, true}, {true, true}},
                true,
                1000 - 50 + 400},
           Game{"wrong second", {{false, true}, {true, false}}, false, 1000 - 50},
           Game{"wrong first", {{true, false}}, false, 1000 - 50},
           Game{"wrong last",
                {{false, true}, {false, true}, {true, true}, {false, false}},
                false,
                1000 - 50},
       }) {
    SCOPED_TRACE(game.name);
    // The previous pass left this set. Without the reset the check after the guesses would pass
    // even if the new game never set it, and the constructor would log an error.
    campaign.SideEventDone = false;
    campaign.Player().SetMoney(1000);
    CardGuessGame g(campaign, campaign.Player(), 400, 50, 5, 7, -1);
    EXPECT_THAT(Texts(g.Cards()), ::testing::ElementsAre("2c", "5d", "7h", "3h", "2d"));
    std::vector<CampaignEventArgs> guessed;
    int wins = 0;
    int losses = 0;
    auto s1 = g.Guessed.Subscribe([&](EventSender sender, const CampaignEventArgs& a) {
      // The event names the game itself as its sender.
      EXPECT_EQ(sender, &g);
      guessed.push_back(a);
    });
    auto s2 = g.Won.Subscribe([&](EventSender, const SideEventArgs&) { ++wins; });
    auto s3 = g.Lost.Subscribe([&](EventSender, const SideEventArgs&) { ++losses; });
    ASSERT_TRUE(g.Pay());
    for (std::size_t i = 0; i < game.steps.size(); ++i) {
      // Asked before each guess, so a game decided too early fails here, at the step where it
      // happened.
      EXPECT_FALSE(g.IsOver()) << i;
      ASSERT_TRUE(g.Guess(game.steps[i].lower)) << i;
      ASSERT_EQ(guessed.size(), i + 1);
      EXPECT_EQ(guessed[i].Choice, game.steps[i].lower ? 1 : 0);
      EXPECT_EQ(guessed[i].Success, game.steps[i].right ? 1 : 0) << i;
      // Guess i starts from card i, so the event carries card i + 1, for wrong claims as well.
      EXPECT_EQ(guessed[i].Item, g.Cards()[i + 1]);
      EXPECT_EQ(g.Index, static_cast<int32_t>(i) + 1);
    }
    EXPECT_TRUE(g.IsOver());
    EXPECT_EQ(g.IsWon, game.won);
    EXPECT_EQ(g.IsLost, !game.won);
    // The counters catch an event raised twice or the wrong one raised, which the flags alone
    // would not show.
    EXPECT_EQ(wins, game.won ? 1 : 0);
    EXPECT_EQ(losses, game.won ? 0 : 1);
    EXPECT_TRUE(campaign.SideEventDone);
    EXPECT_EQ(campaign.Player().Money(), game.moneyAfter);
    // The first card is visible without a guess and each guess adds one, the losing card included:
    // two guesses reveal three cards.
    EXPECT_EQ(g.RevealedCards().size(), game.steps.size() + 1);
    // A decided game refuses guesses and payments; its row stays readable.
    const int32_t index = g.Index;
    EXPECT_FALSE(g.Guess(true));
    EXPECT_FALSE(g.Guess(false));
    // Pay is refused because IsActive stays true after the end, so one game object cannot be
    // played twice.
    EXPECT_FALSE(g.Pay());
    EXPECT_EQ(g.Index, index);
    EXPECT_EQ(guessed.size(), game.steps.size());
  }
}

TEST_F(CardGameFixture, PaymentStartIndexAndShortRows) {
  // Not enough money: nothing changes.
  campaign.Player().SetMoney(49);
  CardGuessGame poor(campaign, campaign.Player(), 400, 50, 5, 7, -1);
  EXPECT_FALSE(poor.Pay());
  EXPECT_FALSE(poor.IsActive);
  EXPECT_EQ(campaign.Player().Money(), 49);
  // Refused because the failed payment left the game inactive, although the row already exists.
  EXPECT_FALSE(poor.Guess(false));
  EXPECT_EQ(poor.Index, 0);

  // Exactly the price: paid once, activated once; a second payment is refused.
  campaign.Player().SetMoney(50);
  CardGuessGame paid(campaign, campaign.Player(), 400, 50, 5, 7, -1);
  int activations = 0;
  auto s = paid.Activated.Subscribe([&](EventSender, const SideEventArgs&) { ++activations; });
  // Money equal to the price is enough, since Pay refuses just when the money is below it.
  EXPECT_TRUE(paid.Pay());
  EXPECT_FALSE(paid.Pay());
  EXPECT_EQ(activations, 1);
  EXPECT_EQ(campaign.Player().Money(), 0);
  EXPECT_EQ(paid.CurrentCard().ToString(), "2c");
  EXPECT_EQ(paid.NextCard()->ToString(), "5d");

  // A start index makes the game active there without payment; at the last card there is no
  // next card and no guess.
  CardGuessGame resumed(campaign, campaign.Player(), 400, 50, 5, 7, 4);
  EXPECT_TRUE(resumed.IsActive);
  EXPECT_EQ(resumed.CurrentCard().ToString(), "2d");
  EXPECT_EQ(resumed.NextCard(), std::nullopt);
  EXPECT_FALSE(resumed.Guess(true));
  EXPECT_FALSE(resumed.Pay());
  EXPECT_EQ(campaign.Player().Money(), 0);

  // Two cards (seed 7: 2c then 5d): one right guess wins.
  campaign.SideEventDone = false;
  // A price of 0 can be paid with the 0 left over from above, so the final 400 is the reward
  // alone. LastIndex is 1 here, which makes the first right guess the winning one.
  CardGuessGame two(campaign, campaign.Player(), 400, 0, 2, 7, -1);
  ASSERT_TRUE(two.Pay());
  EXPECT_TRUE(two.Guess(false));
  EXPECT_TRUE(two.IsWon);
  EXPECT_EQ(campaign.Player().Money(), 400);
}

TEST_F(CardGameFixture, RefusesRowsOneDeckCannotHoldAndLogsALateCreation) {
  // One past each end of the accepted range of 0 to 52.
  EXPECT_THROW(CardGuessGame(campaign, campaign.Player(), 0, 0, 53, 7, -1), std::invalid_argument);
  EXPECT_THROW(CardGuessGame(campaign, campaign.Player(), 0, 0, -1, 7, -1), std::invalid_argument);

  ::testing_support::LogCapture log("CardGuessGame");
  campaign.SideEventDone = true;
  auto game = CardGuessGame::Create(campaign, campaign.Player(), 0, 0, 5, 7, -1);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].Level, "error");
  // The error is reported but does not stop the creation: the row is drawn as usual.
  EXPECT_EQ(game->Cards().size(), 5u);
}

}  // namespace
}  // namespace simulation
