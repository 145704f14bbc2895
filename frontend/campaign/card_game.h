#pragma once

// The campaign's card game of guessing higher or lower, as the card game panel plays it: a stake
// paid from the player's money, a row of face-down cards with the first turned up, and one guess
// per next card. ICardGame is what the panel sees; LocalCardGame plays a campaign of the saved
// game through the campaign's own CardGuessGame, OnlineCardGame asks the online service for each
// next card (one guess in flight at a time, its reply checked before it is used).
//
//   auto game = LocalCardGame::ForRound(campaign, save.offerChoice);
//   game->GuessResolved.Subscribe([](const simulation::CampaignEventArgs& e) { ... });
//   if (game->Start()) game->Guess(CardGuess::Higher);
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/event.h"
#include "frontend/util/promise.h"
#include "nlohmann/json.hpp"
#include "simulation/campaign/campaign.h"
#include "simulation/campaign/card_guess_game.h"

namespace frontend {

// What the guess claims of the next card.
enum CardGuess : int32_t { Higher = 0, Lower = 1 };

// The online service's answer to a guess: the game's cards as suit, rank byte pairs (the new
// card is the last pair), and whether the game is lost or won.
struct CardGuessReply {
  std::vector<uint8_t> Cards;
  bool Lost = false;
  bool Won = false;

  // Null for a reply that is no object, has no card list of at least one pair, or holds a byte
  // outside 0..255, a suit outside 0..3 or a rank outside 0..12 in its last pair.
  static std::optional<CardGuessReply> FromJson(const nlohmann::json& json);
};

class ICardGame {
 public:
  virtual ~ICardGame() = default;

  // Null before any card is known.
  virtual std::optional<simulation::Card> CurrentCard() const = 0;
  virtual int32_t CurrentIndex() const = 0;
  virtual bool IsOver() const { return IsWon() || IsLost(); }
  virtual bool IsStarted() const = 0;
  virtual std::vector<simulation::Card> RevealedCards() const = 0;
  virtual bool IsWon() const = 0;
  virtual bool IsLost() const = 0;
  // False when refused (not started, over, no next card, or a guess still unanswered).
  virtual bool Guess(int32_t guess) = 0;
  // Pays the stake; false when refused.
  virtual bool Start() = 0;
  virtual int32_t Prize() const = 0;
  virtual int32_t Stake() const = 0;

  base::Event<simulation::CampaignEventArgs> GuessResolved;
  base::Event<> Won;
  base::Event<> Lost;
  base::Event<> Started;
};

// The game of a local campaign's round, over the campaign's CardGuessGame. The row follows from
// the campaign's first seed and the round, so reopening the game in the round finds the same
// cards.
class LocalCardGame final : public ICardGame {
 public:
  // Throws std::logic_error for a campaign without a player, std::out_of_range outside the stages.
  // shownIndex other than -1 resumes a started game at that card without paying again.
  LocalCardGame(simulation::Campaign& campaign, int32_t shownIndex);
  ~LocalCardGame() override;

  // The row's seed for a round of the campaign.
  static int32_t SeedOf(const simulation::Campaign& campaign);

  std::optional<simulation::Card> CurrentCard() const override;
  int32_t CurrentIndex() const override { return game_->Index; }
  bool IsStarted() const override { return game_->IsActive; }
  std::vector<simulation::Card> RevealedCards() const override;
  bool IsWon() const override { return game_->IsWon; }
  bool IsLost() const override { return game_->IsLost; }
  // A resumed game whose round's card game was decided before is over too.
  bool IsOver() const override { return game_->IsOver() || decidedBefore_; }
  bool Guess(int32_t guess) override;
  bool Start() override;
  int32_t Prize() const override { return game_->Reward; }
  int32_t Stake() const override { return game_->Price; }

 private:
  std::unique_ptr<simulation::CardGuessGame> game_;
  std::vector<base::Subscription> subscriptions_;
  bool decidedBefore_ = false;
};

// The game of an online campaign: each guess is a request (Higher and Lower each have their own),
// and the reply brings the next card.
class OnlineCardGame final : public ICardGame {
 public:
  using Request = std::function<Promise<nlohmann::json>(int32_t guess)>;

  // cardBytes: the cards known so far as suit, rank pairs (an odd last byte is ignored).
  OnlineCardGame(simulation::Participant* participant, bool started, bool won, bool lost,
                 int32_t currentIndex, const std::vector<uint8_t>& cardBytes, int32_t size,
                 int32_t prize, int32_t stake, Request request);

  // The game the service's state record describes (OnlineServiceProtocol::CardGameJson): its
  // flags, its cards and the card turned last. Null for a record that is no object or holds a
  // card that is none (a byte outside 0..255, a suit outside 0..3, a rank outside 0..12); the
  // index is kept within the cards known.
  static std::shared_ptr<OnlineCardGame> FromState(simulation::Participant* participant,
                                                   const nlohmann::json& state, int32_t size,
                                                   int32_t prize, int32_t stake, Request request);

  std::optional<simulation::Card> CurrentCard() const override;
  int32_t CurrentIndex() const override { return currentIndex_; }
  bool IsStarted() const override { return started_; }
  std::vector<simulation::Card> RevealedCards() const override;
  bool IsWon() const override { return won_; }
  bool IsLost() const override { return lost_; }
  bool Guess(int32_t guess) override;
  bool Start() override;
  int32_t Prize() const override { return prize_; }
  int32_t Stake() const override { return stake_; }
  int32_t Size() const { return size_; }
  int32_t SizeLessOne() const { return size_ - 1; }
  bool IsGuessPending() const { return pending_; }
  const std::vector<simulation::Card>& Cards() const { return cards_; }
  void AddCard(uint8_t suit, uint8_t rank);

 private:
  void OnReply(int32_t guess, const nlohmann::json& json);

  simulation::Participant* participant_;
  std::vector<simulation::Card> cards_;
  bool hasCards_ = false;
  int32_t currentIndex_ = 0;
  bool won_ = false;
  bool lost_ = false;
  bool started_ = false;
  bool pending_ = false;
  int32_t size_ = 0;
  int32_t prize_ = 0;
  int32_t stake_ = 0;
  Request request_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace frontend
