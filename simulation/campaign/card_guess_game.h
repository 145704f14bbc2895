#pragma once

// CardGuessGame: the campaign's side event of a round. A participant pays to play higher or
// lower over a row of cards drawn from one 52-card deck: the first card is shown, and for each
// following card the participant claims that it ranks below or above the card shown. A wrong
// claim loses; right claims up to the last card win the reward. Either outcome decides the
// round's side event. The row follows from the seed alone, and no two neighbouring cards of an
// accepted row have the same rank, so every claim has a right answer.
//
//   auto game = CardGuessGame::Create(campaign, campaign.Player(), 3000, 500, 5, seed, -1);
//   if (game->Pay()) game->Guess(/*lower=*/true);

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "simulation/campaign/campaign.h"
#include "simulation/core/lcg_random.h"
#include "simulation/model/event.h"

namespace simulation {

struct Card {
  // 0 to 3.
  uint8_t Suit = 0;
  // 0 (the two) to 12 (the ace).
  uint8_t Rank = 0;

  // "2" to "10", "J", "Q", "K", "A", then the suit's letter ("c", "d", "h", "s"): "10h", "As".
  std::string ToString() const;

  friend bool operator==(const Card&, const Card&) = default;
};

// The arguments of Guessed (also used by the front end's own side games).
struct CampaignEventArgs {
  // 1 for a claim that the next card ranks lower, 0 for higher.
  int32_t Choice = 0;
  // The card shown after the guess.
  Card Item;
  // 1 when the claim was right.
  int32_t Success = 0;
};

struct SideEventArgs {};

class CardGuessGame {
 public:
  static constexpr int32_t DeckSize = 52;

  // Draws the row of cardCount cards from the seed; a startIndex other than -1 makes the game
  // active at that card without payment. Throws std::invalid_argument for a card count outside
  // 0..52 (the deck would run out). A campaign whose side event is already decided only gets an
  // error log line.
  CardGuessGame(Campaign& campaign, Participant& participant, int32_t reward, int32_t price,
                int32_t cardCount, int32_t seed, int32_t startIndex);
  static std::unique_ptr<CardGuessGame> Create(Campaign& campaign, Participant& participant,
                                               int32_t reward, int32_t price, int32_t cardCount,
                                               int32_t seed, int32_t startIndex);
  CardGuessGame(const CardGuessGame&) = delete;
  CardGuessGame& operator=(const CardGuessGame&) = delete;

  // Takes the price from the participant and shows the first card. False, and no change, when
  // already active or the participant's money is below the price.
  bool Pay();

  // lower = true claims that the next card ranks below the card shown. False, and no change,
  // unless the game is active, undecided and has a next card; otherwise the next card becomes
  // the card shown and the result is true, right or wrong.
  bool Guess(bool lower);

  // The cards from the first to the one shown.
  std::vector<Card> RevealedCards() const;
  // Throws std::out_of_range when Index is outside the row.
  const Card& CurrentCard() const;
  std::optional<Card> NextCard() const;
  bool IsOver() const { return IsLost || IsWon; }

  const std::vector<Card>& Cards() const { return cards_; }
  int32_t CardCount() const { return cardCount_; }
  int32_t LastIndex() const { return cardCount_ - 1; }
  // Rows drawn and discarded for two neighbouring equal ranks.
  int32_t DiscardedRows() const { return discardedRows_; }

  int32_t Index = 0;
  bool IsWon = false;
  bool IsLost = false;
  int32_t Reward = 0;
  int32_t Price = 0;
  bool IsActive = false;

  Event<CampaignEventArgs> Guessed;
  Event<SideEventArgs> Won;
  Event<SideEventArgs> Lost;
  Event<SideEventArgs> Activated;

 private:
  void DrawRow();

  LcgRandom random_;
  std::vector<Card> cards_;
  int32_t cardCount_ = 0;
  int32_t discardedRows_ = 0;
  Participant& participant_;
  Campaign& campaign_;
};

}  // namespace simulation
