// The card game: the online reply's checks, one guess in flight, the prize paid once before the
// guess is reported, the local round game over the campaign's row, and the pop-up reopened in a
// round and in the next.
#include "frontend/campaign/card_game.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/app/game_session.h"
#include "frontend/app/scene_loader.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/card_game_panel.h"
#include "frontend/campaign/card_game_tile.h"
#include "frontend/core/save_game.h"
#include "frontend/ui/widgets/sprite_outline.h"
#include "platform/engine/core/object.h"
#include "simulation/campaign/participant.h"
#include "testing/campaign_fixture/short_campaign_fixture.h"

namespace frontend {
namespace {

using nlohmann::json;
using platform::engine::Ref;
using simulation::Card;

// Every pair in the list is a suit byte and then a rank byte, and the row "a card" passes because
// its last pair, 2 and 12, has a suit below 4 and a rank below 13. Missing, short, mistyped or
// out-of-range lists must give an empty optional, since a caller has nothing else to tell a bad
// reply by.
TEST(CardGuessReply, AcceptsOnlyAListWhoseLastPairIsACard) {
  struct Case {
    const char* name;
    json reply;
    bool valid;
  };
  const Case cases[] = {
      {"a card", json{{"Cards", {1, 5, 2, 12}}, {"Won", true}}, true},
      {"one byte", json{{"Cards", {1}}}, false},
      {"no bytes", json{{"Cards", json::array()}}, false},
      {"no list", json{{"Won", true}}, false},
      {"not an object", json::array({1, 2}), false},
      {"a byte above 255", json{{"Cards", {300, 1}}}, false},
      {"a negative byte", json{{"Cards", {-1, 1}}}, false},
      {"suit 4", json{{"Cards", {4, 1}}}, false},
      {"rank 13", json{{"Cards", {0, 13}}}, false},
      {"a text byte", json{{"Cards", {"a", 1}}}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CardGuessReply::FromJson(c.reply).has_value(), c.valid) << c.name;
  }
  // Only one of the two result flags is sent here. The absent one must read as false and must not
  // make the whole reply invalid.
  const auto reply = CardGuessReply::FromJson(json{{"Cards", {1, 5, 2, 12}}, {"Lost", true}});
  ASSERT_TRUE(reply);
  EXPECT_TRUE(reply->Lost);
  EXPECT_FALSE(reply->Won);
}

// Pins the layout arithmetic without a scene. The back takes index 0, so faces start at 1 and run
// rank by rank: suit 3 of rank 12 gives 4 * 12 + 3 + 1 = 52, the last of the 53 sprites.
TEST(CardGameLayout, FaceIndexStatusAndFlipAngle) {
  EXPECT_EQ(CardFaceIndex(Card{0, 0}), 1);
  EXPECT_EQ(CardFaceIndex(Card{3, 12}), 4 * 12 + 3 + 1);
  struct Status {
    bool over, won;
    int32_t count, index;
    CardStatus expected;
  };
  // With five cards, index 2 leaves cards 3 and 4 unturned (TwoLeft) and index 3 leaves one. A
  // finished game is decided by its result before the cards are counted, so the lost row at index
  // 1 is Lost, while the same index in a running game is Unchanged.
  const Status statuses[] = {
      {true, true, 5, 4, CardStatus::Won},         {true, false, 5, 1, CardStatus::Lost},
      {false, false, 5, 2, CardStatus::TwoLeft},   {false, false, 5, 3, CardStatus::OneLeft},
      {false, false, 5, 0, CardStatus::Unchanged}, {false, false, 5, 1, CardStatus::Unchanged},
  };
  for (const Status& s : statuses) {
    EXPECT_EQ(CardStatusOf(s.over, s.won, s.count, s.index), s.expected) << s.index;
  }
  // The angle climbs to 90 degrees at half time, so a quarter of the way gives 45. A t past the
  // end, as a long last frame can produce, must stay at 0 and not swing on.
  EXPECT_FLOAT_EQ(CardFlipAngle(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(CardFlipAngle(0.25f), 45.0f);
  EXPECT_FLOAT_EQ(CardFlipAngle(0.5f), 90.0f);
  EXPECT_FLOAT_EQ(CardFlipAngle(1.0f), 0.0f);
  EXPECT_FLOAT_EQ(CardFlipAngle(2.0f), 0.0f);
}

// An online game whose requests wait for the test to answer them.
struct OnlineGame {
  // Declared before the game, which keeps a pointer to it. Members are destroyed in reverse order,
  // so the game goes first.
  simulation::Participant player;
  std::vector<Promise<json>> requests;
  std::vector<int32_t> guesses;
  std::unique_ptr<OnlineCardGame> game;

  explicit OnlineGame(std::vector<uint8_t> cards) {
    player.SetMoney(1000);
    // The prize is 600 and the stake 200, which the money checks below depend on. The request
    // callback captures this, so an OnlineGame has to stay where it was built.
    game = std::make_unique<OnlineCardGame>(&player, false, false, false, 0, cards, 5, 600, 200,
                                            [this](int32_t guess) {
                                              guesses.push_back(guess);
                                              // The promise is kept as well as returned, so that a
                                              // test can settle it later and look at the game
                                              // while the request is still open.
                                              requests.emplace_back();
                                              return requests.back();
                                            });
  }
};

TEST(OnlineCardGame, OneGuessInFlightAndAWonReplyPaysOnceBeforeTheGuessIsReported) {
  OnlineGame online({0, 5});
  ASSERT_TRUE(online.game->Start());
  // The stake leaves the player at once: 1000 - 200 = 800. The refused second Start must not
  // charge again, or the total of 1400 below would come out 200 lower.
  EXPECT_EQ(online.player.Money(), 800);
  EXPECT_FALSE(online.game->Start());
  std::vector<int32_t> moneyAtResolve;
  std::vector<int32_t> rights;
  const auto sub =
      online.game->GuessResolved.Subscribe([&](const simulation::CampaignEventArgs& e) {
        // Money is read inside the handler because the order is what matters: 800 here would mean
        // the guess was reported before the prize was paid.
        moneyAtResolve.push_back(online.player.Money());
        rights.push_back(e.Success);
      });
  ASSERT_TRUE(online.game->Guess(CardGuess::Higher));
  // The second guess waits for the first answer.
  EXPECT_FALSE(online.game->Guess(CardGuess::Higher));
  EXPECT_EQ(online.requests.size(), 1u);
  // The reply carries the whole row turned so far, first card included, and not just the new card.
  // Won ends the game whatever the number of cards sent, and 800 + 600 makes 1400.
  online.requests[0].Resolve(json{{"Cards", {0, 5, 1, 9}}, {"Won", true}});
  EXPECT_TRUE(online.game->IsWon());
  EXPECT_EQ(online.player.Money(), 1400);
  EXPECT_EQ(moneyAtResolve, std::vector<int32_t>{1400});
  EXPECT_EQ(rights, std::vector<int32_t>{1});
  // Over: refused, no second prize.
  EXPECT_FALSE(online.game->Guess(CardGuess::Higher));
  EXPECT_EQ(online.player.Money(), 1400);
}

TEST(OnlineCardGame, TheServicesStateRecordGivesTheGameOrNoneWhenACardIsNone) {
  struct Case {
    const char* what;
    json state;
    bool made;
    bool started;
    int32_t index;
    std::size_t cards;
  };
  // Bytes pair up as suit and rank, so four bytes are two cards. Absent keys take defaults: not
  // started, index 0, no cards. In the rows where no game is made, the last three columns are not
  // checked.
  const Case cases[] = {
      {"a started game",
       {{"Started", true}, {"CurrentIndex", 1}, {"Cards", {0, 5, 3, 12}}},
       true,
       true,
       1,
       2},
      {"an index past the cards is the last",
       {{"CurrentIndex", 9}, {"Cards", {0, 5, 1, 2}}},
       true,
       false,
       1,
       2},
      {"a negative index is the first",
       {{"CurrentIndex", -4}, {"Cards", {0, 5}}},
       true,
       false,
       0,
       1},
      {"an odd last byte is left out", {{"Cards", {0, 5, 1}}}, true, false, 0, 1},
      {"no cards: nothing to start", json::object(), true, false, 0, 0},
      {"a suit that is none", {{"Cards", {4, 5}}}, false, false, 0, 0},
      {"a rank that is none", {{"Cards", {0, 5, 1, 13}}}, false, false, 0, 0},
      {"a byte that is none", {{"Cards", {0, 300}}}, false, false, 0, 0},
      {"cards that are no list", {{"Cards", "0,5"}}, false, false, 0, 0},
      {"no object", json::array({0, 5}), false, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Player and request callback are both null, so restoring a state and starting the game have
    // to work without them.
    const auto game = OnlineCardGame::FromState(nullptr, c.state, 5, 600, 200, nullptr);
    ASSERT_EQ(game != nullptr, c.made);
    if (!game) continue;
    EXPECT_EQ(game->IsStarted(), c.started);
    EXPECT_EQ(game->CurrentIndex(), c.index);
    EXPECT_EQ(game->Cards().size(), c.cards);
    // Start is the last check because it changes the game. It succeeds only for a game that has at
    // least one card and has not been started yet.
    EXPECT_EQ(game->Start(), !c.started && c.cards > 0);
  }
}

// A guess is right only when the next rank is strictly higher or strictly lower, so rank 7
// followed by rank 7 loses for both claims. The loop runs the same script once for each claim.
TEST(OnlineCardGame, EqualCardsLoseBothWaysAndABadOrFailedReplyKeepsTheGame) {
  for (const int32_t guess : {CardGuess::Higher, CardGuess::Lower}) {
    SCOPED_TRACE(guess);
    OnlineGame online({2, 7});
    ASSERT_TRUE(online.game->Start());
    // An optional separates "nothing reported yet" from a reported wrong guess, which arrives as
    // 0.
    std::optional<int32_t> right;
    const auto sub = online.game->GuessResolved.Subscribe(
        [&](const simulation::CampaignEventArgs& e) { right = e.Success; });
    // A reply under two bytes changes nothing; a failed request neither.
    ASSERT_TRUE(online.game->Guess(guess));
    online.requests.back().Resolve(json{{"Cards", {1}}});
    // This guess being accepted shows that the unusable reply ended the request in flight. The one
    // after the rejected promise shows the same for a failed request. Otherwise a single network
    // error would block the game for good.
    ASSERT_TRUE(online.game->Guess(guess));
    online.requests.back().Reject(std::runtime_error("offline"));
    EXPECT_FALSE(right);
    EXPECT_EQ(online.game->CurrentIndex(), 0);
    ASSERT_TRUE(online.game->Guess(guess));
    // Neither result flag is set, so the 0 comes from the cards themselves. The index still moves
    // to 1, because a wrong guess turns its card too.
    online.requests.back().Resolve(json{{"Cards", {2, 7, 3, 7}}});
    EXPECT_EQ(right, 0);
    EXPECT_EQ(online.game->CurrentIndex(), 1);
    EXPECT_EQ(online.guesses, (std::vector<int32_t>{guess, guess, guess}));
  }
}

class CardGamePanelTest : public ShortCampaignFixture {
 protected:
  void SetUp() override {
    // The base fixture is set up before the game is started and the screen opened. Tile() looks
    // its panel up on that open screen.
    ShortCampaignFixture::SetUp();
    StartGame();
    OpenScreen();
  }

  CardGameTile& Tile() { return PanelOf<CardGameTile>(CampaignPanel::Kind::Cards); }

  // The claim that is right for the game's next card.
  static int32_t RightGuess(simulation::Campaign& c, int32_t index) {
    // Deals a second row from the same campaign, card count and seed, so the test can look one
    // card ahead without touching the game on screen. It matches the played row only while the
    // local game deals from the same seed.
    simulation::CardGuessGame row(c, c.Player(), 0, 0, c.Def().CardGameCardCount,
                                  LocalCardGame::SeedOf(c), -1);
    const auto& cards = row.Cards();
    const auto i = static_cast<std::size_t>(index);
    // Only ranks are compared. The index must leave a next card, so it is at most the card count
    // minus two, and the answer holds for neighbours of different rank.
    return cards[i + 1].Rank > cards[i].Rank ? CardGuess::Higher : CardGuess::Lower;
  }
};

TEST_F(CardGamePanelTest, APaidGameTurnsItsCardsAndReopensInTheRoundWithoutAnimating) {
  CardGameTile& tile = Tile();
  const int32_t money = Campaign().Player().Money();
  tile.OpenGame();
  ASSERT_TRUE(tile.game);
  CardGamePanel& panel = *tile.game;
  ASSERT_EQ(panel.CardViews.size(), static_cast<std::size_t>(Campaign().Def().CardGameCardCount));
  // -1 stands for no card shown in this round. Opening alone already records the round, before the
  // stake is paid.
  EXPECT_EQ(CardGamePanel::ShownIndex(), -1);
  EXPECT_EQ(CardGamePanel::ShownRound(), Campaign().Round);
  EXPECT_TRUE(panel.StartButton->activeSelf());
  panel.OnStartClicked();
  EXPECT_EQ(Campaign().Player().Money(), money - panel.Stake);
  EXPECT_FALSE(panel.StartButton->activeSelf());
  // Checked before any frame is stepped: the click itself starts the flip and shows the guess
  // buttons.
  EXPECT_TRUE(panel.CardViews[0]->IsFlipping());
  EXPECT_TRUE(panel.CardViews[0]->HigherButton->gameObject()->activeSelf());
  StepFrames(60);
  // Two right guesses.
  for (int32_t i = 0; i < 2; ++i) {
    if (RightGuess(Campaign(), i) == CardGuess::Higher) {
      panel.OnHigherClicked();
    } else {
      panel.OnLowerClicked();
    }
    // The saved index moves on within the click and does not wait for the flip, so closing the
    // panel in the middle of a flip loses no card.
    EXPECT_EQ(CardGamePanel::ShownIndex(), i + 1);
    EXPECT_TRUE(panel.CardViews[static_cast<std::size_t>(i) + 1]->IsFlipping());
    // The opening line is gone once the second card is up.
    EXPECT_NE(panel.StatusText->text().rfind(CardGamePanel::kStartedKey, 0), 0u)
        << panel.StatusText->text();
    StepFrames(60);
  }
  // The game must still be running with a fourth card in the row, because the checks after
  // reopening look at card 3.
  EXPECT_FALSE(panel.Game->IsOver());
  panel.OnCloseClicked();
  EXPECT_FALSE(panel.gameObject()->activeSelf());

  // Reopened in the round: the turned cards show at once.
  tile.OpenGame();
  // Closing only deactivates the panel, so the tile reuses the same object and the reference taken
  // earlier stays valid.
  ASSERT_EQ(tile.game.get(), &panel);
  EXPECT_TRUE(panel.gameObject()->activeSelf());
  EXPECT_EQ(panel.Game->CurrentIndex(), 2);
  // No frame is stepped after the reopening, so a face that is up here was set directly and not by
  // a flip. Index 2 means three turned cards, 0 to 2.
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_FALSE(panel.CardViews[i]->IsFlipping()) << i;
    EXPECT_NE(panel.CardViews[i]->ShownFace(), 0) << i;
  }
  EXPECT_EQ(panel.CardViews[3]->ShownFace(), 0);
  EXPECT_FALSE(panel.StartButton->activeSelf());
}

// The card in play is ringed by its face's outline, and only that one: the outline moves on with
// each right guess and is gone once the game is over.
TEST_F(CardGamePanelTest, OnlyTheCardInPlayIsRinged) {
  // These five names are the ones the card prefabs load, and they are copied in before the panel
  // is opened.
  for (const char* picture : {"back", "clubs", "diamonds", "hearts", "spades"}) {
    CopyData(std::string("UI/Cards/") + picture + ".png");
  }
  CardGameTile& tile = Tile();
  tile.OpenGame();
  ASSERT_TRUE(tile.game);
  CardGamePanel& panel = *tile.game;
  const auto ringed = [&panel] {
    std::vector<std::size_t> on;
    for (std::size_t i = 0; i < panel.CardViews.size(); ++i) {
      const Ref<SpriteOutline>& outline = panel.CardViews[i]->Outline;
      if (!outline || !outline->isActiveAndEnabled()) continue;
      // An active component is not proof of a ring, since the outline is switched by a float in
      // its material. The value acts as a flag, hence the comparison with 0.5.
      const float enabled = outline->image()->material()->GetFloat(SpriteOutline::kEnabledProperty);
      if (enabled > 0.5f) on.push_back(i);
    }
    return on;
  };
  EXPECT_TRUE(ringed().empty()) << "no card is in play before the stake is paid";
  panel.OnStartClicked();
  StepFrames(60);
  EXPECT_EQ(ringed(), std::vector<std::size_t>{0});
  // The face is grown round its place by the border, in the card picture's pixels.
  const Ref<SpriteOutline>& first = panel.CardViews[0]->Outline;
  // The width is measured against targetRect, a separate rectangle that keeps the card's own size
  // while the face grows.
  EXPECT_FLOAT_EQ(first->image()->rectTransform()->rect().width,
                  first->targetRect->rect().width + first->borderWidth);
  if (RightGuess(Campaign(), 0) == CardGuess::Higher) {
    panel.OnHigherClicked();
  } else {
    panel.OnLowerClicked();
  }
  StepFrames(60);
  EXPECT_EQ(ringed(), std::vector<std::size_t>{1});
  // A wrong guess ends the game: no card is in play.
  if (RightGuess(Campaign(), 1) == CardGuess::Higher) {
    // The two clicks are swapped compared with the right guess above, so whichever way the next
    // card lies this one is wrong.
    panel.OnLowerClicked();
  } else {
    panel.OnHigherClicked();
  }
  StepFrames(60);
  ASSERT_TRUE(panel.Game->IsOver());
  EXPECT_TRUE(ringed().empty());
}

// A turned card is drawn as a card: its suit's picture, and its rank alone in the corner, red
// for diamonds and hearts.
TEST_F(CardGamePanelTest, ATurnedCardShowsItsSuitsPictureAndItsRankInTheCorner) {
  for (const char* picture : {"back", "clubs", "diamonds", "hearts", "spades"}) {
    CopyData(std::string("UI/Cards/") + picture + ".png");
  }
  CardGameTile& tile = Tile();
  tile.OpenGame();
  CardGamePanel& panel = *tile.game;
  // One back and 13 ranks of four suits: 1 + 13 * 4 = 53.
  ASSERT_EQ(panel.CardFaces.size(), 53u);
  panel.OnStartClicked();
  StepFrames(60);
  const simulation::Card first = panel.Game->RevealedCards().at(0);
  const CardView& view = *panel.CardViews[0];
  EXPECT_EQ(view.Face->sprite(), panel.CardFaces[static_cast<std::size_t>(CardFaceIndex(first))]);
  // Two null sprites would also compare equal above, so the picture must be shown to have loaded.
  ASSERT_TRUE(view.Face->sprite());
  // The card's text ends in one character for the suit. Cutting just that one keeps a rank of any
  // length whole.
  const std::string rank = first.ToString().substr(0, first.ToString().size() - 1);
  EXPECT_EQ(view.FaceText->text(), rank);
  const bool red = first.Suit == 1 || first.Suit == 2;
  // The prefab's dark text has a red part of 0.1, well under the threshold, so a black suit fails
  // the test and a red one passes it.
  EXPECT_EQ(view.FaceText->color().r > 0.5f, red);
  // The cards not yet turned show the back.
  EXPECT_EQ(panel.CardViews[1]->Face->sprite(), panel.CardFaces[0]);
}

TEST_F(CardGamePanelTest, TheLocalGamePaysTheStakeAndThePrizeOnce) {
  simulation::Campaign& campaign = Campaign();
  // Played without a panel; -1 starts it with no card shown.
  LocalCardGame game(campaign, -1);
  const int32_t money = campaign.Player().Money();
  int32_t wins = 0;
  std::vector<int32_t> moneyAtResolve;
  const auto won = game.Won.Subscribe([&] { ++wins; });
  const auto resolved = game.GuessResolved.Subscribe([&](const simulation::CampaignEventArgs&) {
    moneyAtResolve.push_back(campaign.Player().Money());
  });
  EXPECT_FALSE(game.Guess(CardGuess::Higher));
  ASSERT_TRUE(game.Start());
  // A row of n cards takes n - 1 guesses: with five cards, last is 4 and the loop guesses from
  // cards 0 to 3.
  const int32_t last = campaign.Def().CardGameCardCount - 1;
  for (int32_t i = 0; i < last; ++i) ASSERT_TRUE(game.Guess(RightGuess(campaign, i)));
  EXPECT_TRUE(game.IsWon());
  EXPECT_EQ(wins, 1);
  EXPECT_EQ(campaign.Player().Money(), money - game.Stake() + game.Prize());
  // The last report must already see the prize in the player's money, the same order the online
  // game keeps.
  EXPECT_EQ(moneyAtResolve.back(), campaign.Player().Money());
  EXPECT_FALSE(game.Guess(CardGuess::Higher));
  // Resumed after a restart in the round: decided, nothing more to play.
  LocalCardGame resumed(campaign, last);
  EXPECT_TRUE(resumed.IsOver());
  EXPECT_FALSE(resumed.Start());
  EXPECT_EQ(resumed.RevealedCards().size(), static_cast<std::size_t>(last) + 1);
}

TEST_F(CardGamePanelTest, ANewRoundForgetsTheShownCards) {
  CardGameTile& tile = Tile();
  tile.OpenGame();
  tile.game->OnStartClicked();
  StepFrames(60);
  // It does not matter whether this guess is right: either way the second card is turned and the
  // shown index becomes 1.
  tile.game->OnHigherClicked();
  StepFrames(60);
  ASSERT_EQ(CardGamePanel::ShownIndex(), 1);
  tile.game->OnCloseClicked();
  // The round is advanced by hand, without playing a turn. The saved index of 1 now belongs to an
  // older round, so opening must reset it to -1 and bind a fresh, unstarted game to the panel that
  // is reused.
  Campaign().Round += 1;
  Campaign().SideEventDone = false;
  tile.OpenGame();
  EXPECT_EQ(CardGamePanel::ShownIndex(), -1);
  EXPECT_EQ(CardGamePanel::ShownRound(), Campaign().Round);
  EXPECT_FALSE(tile.game->Game->IsStarted());
  EXPECT_TRUE(tile.game->StartButton->activeSelf());
}

}  // namespace
}  // namespace frontend
