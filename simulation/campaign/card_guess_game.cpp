/*
 * Deals a row from a seeded generator while constructing, then lets Pay or a start index activate
 * the game and Guess walk Index along the row. Index is the shared state: the reading methods
 * derive the shown, revealed and next cards from it. Once a guess sets IsWon or IsLost, further
 * guesses are refused, and the campaign's SideEventDone is set with it. Money moves in two places,
 * the price in Pay and the reward in the winning Guess.
 */
#include "simulation/campaign/card_guess_game.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "base/logging.h"
#include "simulation/campaign/campaign_conversions.h"
#include "simulation/core/random.h"

namespace simulation {
namespace {

constexpr const char* kRankTexts[] = {"2", "3",  "4", "5", "6", "7", "8",
                                      "9", "10", "J", "Q", "K", "A"};
constexpr const char* kSuitTexts[] = {"c", "d", "h", "s"};

// The order is part of the replayable result: an index stands for rank * 4 + suit, so index 5 of a
// full deck is 3d. Reordering the loops would give other rows for the same seeds.
std::vector<Card> FullDeck() {
  std::vector<Card> deck;
  deck.reserve(CardGuessGame::DeckSize);
  for (uint8_t rank = 0; rank < 13; ++rank) {
    for (uint8_t suit = 0; suit < 4; ++suit) deck.push_back(Card{suit, rank});
  }
  return deck;
}

}  // namespace

std::string Card::ToString() const {
  // Appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) on "?" + std::string.
  std::string text;
  // Values beyond the tables are printed as numbers instead of indexing past the end: Rank 13 with
  // Suit 4 gives "?13?4".
  if (Rank < 13) {
    text.append(kRankTexts[Rank]);
  } else {
    text.append("?").append(std::to_string(Rank));
  }
  if (Suit < 4) {
    text.append(kSuitTexts[Suit]);
  } else {
    text.append("?").append(std::to_string(Suit));
  }
  return text;
}

CardGuessGame::CardGuessGame(Campaign& campaign, Participant& participant, int32_t reward,
                             int32_t price, int32_t cardCount, int32_t seed, int32_t startIndex)
    : Reward(reward),
      Price(price),
      random_(LcgRandom::CreateFromInt(seed)),
      cardCount_(cardCount),
      participant_(participant),
      campaign_(campaign) {
  // Checked before DrawRow, which takes one card from the deck per position and would face an
  // empty deck at the 53rd.
  if (cardCount < 0 || cardCount > DeckSize) {
    throw std::invalid_argument("a card game of " + std::to_string(cardCount) +
                                " cards cannot be drawn from one deck");
  }
  DrawRow();
  if (startIndex != -1) {
    IsActive = true;
    Index = startIndex;
    Activated.RaiseWith(this, [] { return SideEventArgs{}; });
  }
  if (campaign_.SideEventDone) {
    base::GetLogger("CardGuessGame")
        ->error("card game created while the round's side event is already decided");
  }
}

std::unique_ptr<CardGuessGame> CardGuessGame::Create(Campaign& campaign, Participant& participant,
                                                     int32_t reward, int32_t price,
                                                     int32_t cardCount, int32_t seed,
                                                     int32_t startIndex) {
  return std::make_unique<CardGuessGame>(campaign, participant, reward, price, cardCount, seed,
                                         startIndex);
}

// Retries continue with the same generator rather than reseeding, so a discarded row advances the
// numbers used for the next one.
void CardGuessGame::DrawRow() {
  while (true) {
    std::vector<Card> deck = FullDeck();
    cards_.clear();
    for (int32_t i = 0; i < cardCount_; ++i) {
      const int32_t index = Random::PickIndexFromSequence(random_, deck.size());
      cards_.push_back(deck[static_cast<std::size_t>(index)]);
      // Erasing makes the drawn cards distinct and keeps the order of the rest, on which later
      // indices depend.
      deck.erase(deck.begin() + index);
    }
    bool neighboursDiffer = true;
    // Rows of no card or one card have no neighbours and are accepted at once.
    for (std::size_t i = 1; i < cards_.size(); ++i) {
      if (cards_[i].Rank == cards_[i - 1].Rank) neighboursDiffer = false;
    }
    if (neighboursDiffer) return;
    ++discardedRows_;
  }
}

bool CardGuessGame::Pay() {
  if (IsActive || participant_.Money() < Price) return false;
  participant_.SetMoney(campaign_conversions::SaturateToInt(int64_t{participant_.Money()} - Price));
  IsActive = true;
  Index = 0;
  Activated.RaiseWith(this, [] { return SideEventArgs{}; });
  return true;
}

bool CardGuessGame::Guess(bool lower) {
  if (!IsActive || IsOver() || Index < 0 || Index + 1 >= cardCount_) return false;
  const Card shown = cards_[static_cast<std::size_t>(Index)];
  const Card next = cards_[static_cast<std::size_t>(Index) + 1];
  const int expected = lower ? 1 : -1;
  const int difference = int{shown.Rank} - int{next.Rank};
  // Reduces the rank difference to -1, 0 or 1. From a 7 (rank 5) to a 3 (rank 1) the difference is
  // 4, the sign 1, and "lower" is right. Equal ranks would give 0 and match neither claim, which
  // is why DrawRow discards such rows.
  const int sign = (difference > 0) - (difference < 0);
  const bool right = sign == expected;
  if (right) {
    // Index still names the card guessed from: in a row of five the winning guess is made at Index
    // 3.
    if (Index + 1 >= LastIndex()) {
      IsWon = true;
      campaign_.SideEventDone = true;
      participant_.SetMoney(
          campaign_conversions::SaturateToInt(int64_t{participant_.Money()} + Reward));
      Won.RaiseWith(this, [] { return SideEventArgs{}; });
    }
  } else {
    IsLost = true;
    campaign_.SideEventDone = true;
    Lost.RaiseWith(this, [] { return SideEventArgs{}; });
  }
  // Moves after a wrong claim too, so the losing card is revealed. Won and Lost handlers run
  // before this step and see the old Index; Guessed handlers see the new one.
  ++Index;
  Guessed.RaiseWith(this, [&] {
    return CampaignEventArgs{lower ? 1 : 0, cards_[static_cast<std::size_t>(Index)], right ? 1 : 0};
  });
  return true;
}

std::vector<Card> CardGuessGame::RevealedCards() const {
  if (Index < 0) return {};
  // Limited to the row's length because Index is public and may lie beyond it: Index 9 in a row of
  // five gives five cards.
  const std::size_t count = std::min(static_cast<std::size_t>(Index) + 1, cards_.size());
  return std::vector<Card>(cards_.begin(), cards_.begin() + static_cast<std::ptrdiff_t>(count));
}

const Card& CardGuessGame::CurrentCard() const {
  if (Index < 0) throw std::out_of_range("the card game shows no card");
  return cards_.at(static_cast<std::size_t>(Index));
}

std::optional<Card> CardGuessGame::NextCard() const {
  if (Index < 0 || Index + 1 >= cardCount_) return std::nullopt;
  return cards_[static_cast<std::size_t>(Index) + 1];
}

}  // namespace simulation
