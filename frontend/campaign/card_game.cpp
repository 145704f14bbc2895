/*
 * Runs a card game of higher or lower behind one interface, either by forwarding to the campaign's
 * own CardGuessGame or by sending each guess as a request and reading the reply. Both variants end
 * a guess by raising GuessResolved, with Won or Lost raised when the game is decided, so a
 * listener needs no knowledge of the source. Data from the service passes through type and range
 * checks before it becomes a card. The online variant keeps its own index, flags and money
 * changes, and lets a new guess through only after the previous request has settled.
 */
#include "frontend/campaign/card_game.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "frontend/app/online_service_protocol.h"

namespace frontend {

using simulation::Card;
using CardJson = OnlineServiceProtocol::CardGameJson;

namespace {

// The card bytes of a record's list, or none when one is no card.
std::optional<std::vector<uint8_t>> CardBytesOf(const nlohmann::json& list) {
  if (!list.is_array()) return std::nullopt;
  std::vector<uint8_t> bytes;
  for (const auto& value : list) {
    // A fractional number such as 3.0 is rejected here too. The value is read as 64 bits so that
    // 256 or -1 is still seen as out of range instead of being cut down to a valid byte.
    if (!value.is_number_integer()) return std::nullopt;
    const int64_t byte = value.get<int64_t>();
    if (byte < 0 || byte > 255) return std::nullopt;
    bytes.push_back(static_cast<uint8_t>(byte));
  }
  return bytes;
}

bool FlagOf(const nlohmann::json& json, std::string_view key) {
  // A missing key, a null or a value of another type reads as false. The type is tested before
  // get, which throws on a mismatch.
  const auto found = json.find(key);
  return found != json.end() && found->is_boolean() && found->get<bool>();
}

constexpr int32_t kSuits = 4;
constexpr int32_t kRanks = 13;

int32_t Saturated(int64_t value) {
  // Callers add or subtract in 64 bits first, so the sum itself can't overflow. Money of
  // 2147483000 plus a prize of 1000 ends at 2147483647 instead of wrapping to a negative amount.
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace

std::optional<CardGuessReply> CardGuessReply::FromJson(const nlohmann::json& json) {
  if (!json.is_object()) return std::nullopt;
  const auto cards = json.find(CardJson::kCards);
  if (cards == json.end()) return std::nullopt;
  std::optional<std::vector<uint8_t>> bytes = CardBytesOf(*cards);
  if (!bytes || bytes->size() < 2) return std::nullopt;
  CardGuessReply reply;
  reply.Cards = std::move(*bytes);
  const std::size_t n = reply.Cards.size();
  // Only the last pair is checked as a card, because OnReply takes nothing else from the list. The
  // size test above keeps n - 2 from wrapping below zero.
  if (reply.Cards[n - 2] >= kSuits || reply.Cards[n - 1] >= kRanks) return std::nullopt;
  reply.Lost = FlagOf(json, CardJson::kLost);
  reply.Won = FlagOf(json, CardJson::kWon);
  return reply;
}

// --- LocalCardGame ---

int32_t LocalCardGame::SeedOf(const simulation::Campaign& campaign) {
  const uint64_t mixed = campaign.InitialSeed * 0x9E3779B97F4A7C15ull +
                         static_cast<uint64_t>(static_cast<uint32_t>(campaign.Round));
  return static_cast<int32_t>((mixed >> 33) & 0x7fffffffu);
}

LocalCardGame::LocalCardGame(simulation::Campaign& campaign, int32_t shownIndex) {
  const int32_t count = campaign.Def().CardGameCardCount;
  // An index outside the row counts as no resume: with 5 cards, 4 resumes at the last card while 5
  // becomes -1.
  const int32_t start = shownIndex >= 0 && shownIndex < count ? shownIndex : -1;
  // SideEventDone matters only for a resumed game. When set, it makes Guess and Start refuse and
  // IsOver true, even though the rebuilt game itself is neither won nor lost.
  decidedBefore_ = start != -1 && campaign.SideEventDone;
  game_ = simulation::CardGuessGame::Create(
      campaign, campaign.Player(), static_cast<int32_t>(campaign.GetCardGameReward()),
      static_cast<int32_t>(campaign.GetCardGamePrice()), count, SeedOf(campaign), start);
  // The handlers capture this. subscriptions_ is declared after game_, so on destruction it goes
  // before the game it listens to.
  subscriptions_.push_back(game_->Guessed.Subscribe(
      [this](simulation::EventSender, const simulation::CampaignEventArgs& args) {
        // The panel's guess 0 is the claim "higher"; the campaign's Choice 1 is "lower".
        GuessResolved.Raise(args);
      }));
  subscriptions_.push_back(game_->Won.Subscribe(
      [this](simulation::EventSender, const simulation::SideEventArgs&) { Won.Raise(); }));
  subscriptions_.push_back(game_->Lost.Subscribe(
      [this](simulation::EventSender, const simulation::SideEventArgs&) { Lost.Raise(); }));
  subscriptions_.push_back(game_->Activated.Subscribe(
      [this](simulation::EventSender, const simulation::SideEventArgs&) { Started.Raise(); }));
}

LocalCardGame::~LocalCardGame() = default;

std::optional<Card> LocalCardGame::CurrentCard() const {
  if (game_->Index < 0 || game_->Index >= game_->CardCount()) return std::nullopt;
  return game_->CurrentCard();
}

std::vector<Card> LocalCardGame::RevealedCards() const {
  // Before the game is active the row counts as wholly face down, whatever index the inner game
  // holds.
  if (!game_->IsActive) return {};
  return game_->RevealedCards();
}

bool LocalCardGame::Guess(int32_t guess) {
  if (decidedBefore_) return false;
  // The inner game takes true for "lower", so any value other than Higher is played as lower.
  return game_->Guess(guess != CardGuess::Higher);
}

bool LocalCardGame::Start() {
  if (decidedBefore_) return false;
  return game_->Pay();
}

// --- OnlineCardGame ---

OnlineCardGame::OnlineCardGame(simulation::Participant* participant, bool started, bool won,
                               bool lost, int32_t currentIndex,
                               const std::vector<uint8_t>& cardBytes, int32_t size, int32_t prize,
                               int32_t stake, Request request)
    : participant_(participant),
      currentIndex_(currentIndex),
      won_(won),
      lost_(lost),
      started_(started),
      size_(size),
      prize_(prize),
      stake_(stake),
      request_(std::move(request)) {
  hasCards_ = !cardBytes.empty();
  for (std::size_t i = 0; i + 1 < cardBytes.size(); i += 2) {
    cards_.push_back(Card{cardBytes[i], cardBytes[i + 1]});
  }
}

std::shared_ptr<OnlineCardGame> OnlineCardGame::FromState(simulation::Participant* participant,
                                                          const nlohmann::json& state, int32_t size,
                                                          int32_t prize, int32_t stake,
                                                          Request request) {
  if (!state.is_object()) return nullptr;
  std::vector<uint8_t> bytes;
  if (const auto cards = state.find(CardJson::kCards); cards != state.end() && !cards->is_null()) {
    std::optional<std::vector<uint8_t>> read = CardBytesOf(*cards);
    if (!read) return nullptr;
    bytes = std::move(*read);
  }
  // Drops an unpaired last byte, so 5 bytes become 4 and the loop below can read i + 1 without a
  // bounds check.
  bytes.resize(bytes.size() / 2 * 2);
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    if (bytes[i] >= kSuits || bytes[i + 1] >= kRanks) return nullptr;
  }
  int64_t index = 0;
  if (const auto found = state.find(CardJson::kCurrentIndex);
      found != state.end() && found->is_number_integer()) {
    index = found->get<int64_t>();
  }
  const int64_t last = static_cast<int64_t>(bytes.size() / 2) - 1;
  // With three cards an index of 7 becomes 2. With no cards last is -1, and the inner max raises
  // the upper bound to 0, since clamp needs a lower bound no greater than the upper one.
  index = std::clamp<int64_t>(index, 0, std::max<int64_t>(last, 0));
  return std::make_shared<OnlineCardGame>(
      participant, FlagOf(state, CardJson::kStarted), FlagOf(state, CardJson::kWon),
      FlagOf(state, CardJson::kLost), static_cast<int32_t>(index), bytes, size, prize, stake,
      std::move(request));
}

void OnlineCardGame::AddCard(uint8_t suit, uint8_t rank) {
  hasCards_ = true;
  cards_.push_back(Card{suit, rank});
}

std::optional<Card> OnlineCardGame::CurrentCard() const {
  // The sign is tested before the cast, which would turn a negative index into a huge one.
  if (currentIndex_ < 0 || static_cast<std::size_t>(currentIndex_) >= cards_.size()) {
    return std::nullopt;
  }
  return cards_[static_cast<std::size_t>(currentIndex_)];
}

std::vector<Card> OnlineCardGame::RevealedCards() const {
  if (currentIndex_ < 0) return {};
  const std::size_t count = std::min(static_cast<std::size_t>(currentIndex_) + 1, cards_.size());
  return std::vector<Card>(cards_.begin(), cards_.begin() + static_cast<std::ptrdiff_t>(count));
}

bool OnlineCardGame::Start() {
  if (started_ || !hasCards_) return false;
  if (participant_ != nullptr) {
    participant_->SetMoney(Saturated(int64_t{participant_->Money()} - stake_));
  }
  // The state is complete before Started is raised, because the panel's handler reads IsStarted
  // and the revealed cards at once.
  started_ = true;
  currentIndex_ = 0;
  Started.Raise();
  return true;
}

bool OnlineCardGame::Guess(int32_t guess) {
  // One guess at a time: a second reply of "won" would pay the prize twice.
  if (!started_ || IsOver() || pending_ || !CurrentCard() || !request_) return false;
  // Set before the request goes out: were the promise to settle at once, setting it afterwards
  // would leave the game waiting for good.
  pending_ = true;
  // The reply may come after the game is gone. alive_ dies with the game, so the callbacks test
  // this weak pointer before they touch any member.
  const std::weak_ptr<bool> alive = alive_;
  request_(guess).Then(
      [this, alive, guess](const nlohmann::json& json) {
        if (alive.expired()) return;
        pending_ = false;
        OnReply(guess, json);
      },
      [this, alive](const std::exception_ptr&) {
        // The game keeps its state and may be guessed again.
        if (!alive.expired()) pending_ = false;
      });
  return true;
}

void OnlineCardGame::OnReply(int32_t guess, const nlohmann::json& json) {
  const std::optional<CardGuessReply> reply = CardGuessReply::FromJson(json);
  // An unreadable reply changes nothing. pending_ is already cleared, so the player can guess
  // again.
  if (!reply) return;
  const std::size_t n = reply->Cards.size();
  AddCard(reply->Cards[n - 2], reply->Cards[n - 1]);
  won_ = reply->Won;
  lost_ = reply->Lost;
  // Lost is tested first, so a reply with both flags set pays no prize. Handlers of Won and Lost
  // run while currentIndex_ still points at the old card.
  if (lost_) {
    Lost.Raise();
  } else if (won_) {
    if (participant_ != nullptr) {
      participant_->SetMoney(Saturated(int64_t{participant_->Money()} + prize_));
    }
    Won.Raise();
  }
  const std::size_t previous = static_cast<std::size_t>(currentIndex_);
  int32_t sign = 0;
  if (previous + 1 < cards_.size()) {
    const int32_t difference = int32_t{cards_[previous].Rank} - int32_t{cards_[previous + 1].Rank};
    // The sign is that of old rank minus new: going from rank 4 to 9 gives -5, so -1, and "higher"
    // is right. Equal ranks give 0, which makes either guess wrong. This only fills Success;
    // whether the game is won or lost comes from the reply.
    sign = (difference > 0) - (difference < 0);
  }
  // Advanced before the event, so that Item and the panel's refresh both see the newly turned
  // card.
  ++currentIndex_;
  const bool right =
      (guess == CardGuess::Higher && sign == -1) || (guess != CardGuess::Higher && sign == 1);
  simulation::CampaignEventArgs args;
  args.Choice = guess;
  if (const auto card = CurrentCard()) args.Item = *card;
  args.Success = right ? 1 : 0;
  GuessResolved.Raise(args);
}

}  // namespace frontend
