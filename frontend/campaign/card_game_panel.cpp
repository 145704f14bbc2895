/*
 * Shows a card game as a row of card views with a status line, and passes the player's clicks on
 * to whichever ICardGame is bound. Open picks the game, from the screen's provider or as a local
 * one, and Bind rebuilds the row and subscribes to the game's events. Clicks only ask the game to
 * act; the display changes when its events come back, through RefreshCards and UpdateStatus. The
 * index shown last and its round are kept in the running save, where they decide whether a game is
 * resumed and which cards turn with an animation.
 */
#include "frontend/campaign/card_game_panel.h"

#include <algorithm>
#include <utility>

#include "frontend/app/game_session.h"
#include "frontend/campaign/campaign_panel.h"
#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/core/save_game.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/random.h"
#include "platform/engine/core/time.h"

namespace frontend {

using platform::engine::Quaternion;
using platform::engine::Random;
using platform::engine::Ref;
using platform::engine::Sprite;
using platform::engine::Time;
using platform::engine::Vector3;
using simulation::Card;

namespace {

constexpr float kPhaseSeconds = 0.5f;
constexpr int32_t kTopRank = 12;

std::string Money(int32_t value) {
  return PlatformHelpers::FormatMoneyRounded(static_cast<float>(value));
}

}  // namespace

int32_t CardFaceIndex(const Card& card) {
  // Faces are ordered by rank, then suit, and start at 1 because 0 stands for a face-down card.
  // Rank 0 of suit 0 gives 1; with four suits, rank 12 of suit 3 gives 52. CardFaces must be in
  // this order, and SetFace recovers the suit from it.
  return CardView::SuitCount * int32_t{card.Rank} + int32_t{card.Suit} + 1;
}

float CardFlipAngle(float t) {
  const float u = std::clamp(t, 0.0f, 1.0f);
  // The angle climbs to 90 degrees at the midpoint and falls back, rather than going on to 180, so
  // the new face ends unmirrored: t of 0.25 and 0.75 both give 45.
  return u <= 0.5f ? 180.0f * u : 180.0f * (1.0f - u);
}

CardStatus CardStatusOf(bool over, bool won, int32_t cardCount, int32_t currentIndex) {
  if (over) return won ? CardStatus::Won : CardStatus::Lost;
  // Counts the cards still face down after the current one. In a row of 5, index 2 leaves cards 3
  // and 4, hence TwoLeft, and index 3 leaves one.
  if (cardCount == currentIndex + 3) return CardStatus::TwoLeft;
  if (cardCount == currentIndex + 2) return CardStatus::OneLeft;
  return CardStatus::Unchanged;
}

// --- CardView ---

void CardView::Setup(CardGamePanel& panel) {
  // The click handlers hold a Ref and test it on each click, instead of keeping the bare panel
  // pointer.
  const Ref<CardGamePanel> owner(&panel);
  if (HigherButton) {
    HigherButton->onClick.AddListener([owner] {
      if (owner) owner->OnHigherClicked();
    });
  }
  if (LowerButton) {
    LowerButton->onClick.AddListener([owner] {
      if (owner) owner->OnLowerClicked();
    });
  }
  if (HigherLabel) HigherLabel->SetText(CampaignText(CardGamePanel::kHigherKey));
  if (LowerLabel) LowerLabel->SetText(CampaignText(CardGamePanel::kLowerKey));
}

void CardView::SetButtonsVisible(bool visible) {
  if (Outline) Outline->SetEnabled(visible);
  // The higher button's state stands for both, so the lower one is switched only together with it.
  // The outline is set before this early return and follows visible in any case.
  if (!HigherButton || HigherButton->gameObject()->activeSelf() == visible) return;
  HigherButton->gameObject()->SetActive(visible);
  if (LowerButton) LowerButton->gameObject()->SetActive(visible);
}

void CardView::SetFace(int32_t faceIndex, const Ref<Sprite>& sprite, const std::string& name) {
  shownFace_ = faceIndex;
  if (Face && sprite) Face->SetSprite(sprite);
  if (!FaceText) return;
  // With a picture of the suit the corner shows the rank alone, red for diamonds and hearts.
  const bool pictured = sprite && faceIndex > 0 && !name.empty();
  // The suit is taken to be the last single byte of the name, so a name ending in a longer
  // character would be cut in the middle.
  FaceText->SetText(pictured ? name.substr(0, name.size() - 1) : name);
  // Undoes CardFaceIndex: with four suits, face 7 gives 6 % 4 = 2, one of the red suits.
  const int32_t suit = faceIndex > 0 ? (faceIndex - 1) % SuitCount : 0;
  FaceText->SetColor(pictured && (suit == 1 || suit == 2)
                         ? platform::engine::Color(0.80f, 0.14f, 0.16f, 1.0f)
                         : platform::engine::Color(0.1f, 0.1f, 0.12f, 1.0f));
}

void CardView::Flip(int32_t faceIndex, const Ref<Sprite>& sprite, const std::string& name) {
  // shownFace_ changes only halfway through a flip, so a refresh during the first half can ask for
  // the same turn again. This keeps a second coroutine from rotating the same card.
  if (flipping_) return;
  flipping_ = true;
  StartCoroutine(FlipRoutine(faceIndex, sprite, name));
}

void CardView::Turn(float angle) {
  if (Face) Face->transform()->SetLocalRotation(Quaternion::Euler(0.0f, angle, 0.0f));
}

// Sprite and name are taken by value because the coroutine runs on over later frames, after the
// caller's locals are gone.
platform::engine::IEnumerator CardView::FlipRoutine(int32_t faceIndex, Ref<Sprite> sprite,
                                                    std::string name) {
  // The floor keeps a FlipDuration of zero from causing a division by zero below.
  const float duration = std::max(FlipDuration, 0.0001f);
  float elapsed = 0.0f;
  while (elapsed <= duration * 0.5f) {
    Turn(CardFlipAngle(elapsed / duration));
    co_yield nullptr;
    elapsed += Time::deltaTime();
  }
  // The first loop ends once half the time has passed, when the card is about edge-on, so the
  // change of face is hardly seen.
  SetFace(faceIndex, sprite, name);
  while (elapsed <= duration) {
    Turn(CardFlipAngle(elapsed / duration));
    co_yield nullptr;
    elapsed += Time::deltaTime();
  }
  // The last frame rarely lands exactly on the end, so the rotation is set straight here.
  Turn(0.0f);
  flipping_ = false;
}

void CardView::RemoveListeners() {
  if (HigherButton) HigherButton->onClick.RemoveAllListeners();
  if (LowerButton) LowerButton->onClick.RemoveAllListeners();
}

// --- CardGamePanel ---

namespace {

// Without a running saved game (tools) the panel keeps the two values itself.
int32_t& SavedField(int32_t SaveGame::*field, int32_t& fallback) {
  const std::shared_ptr<SaveGame>& save = GameSession::RunningSaveGame();
  // Returns a reference, so assigning through ShownIndex or ShownRound writes straight into the
  // running save. The fallbacks are statics, shared by all panels while no save is running.
  return save ? (*save).*field : fallback;
}

}  // namespace

int32_t& CardGamePanel::ShownIndex() {
  static int32_t fallback = -1;
  return SavedField(&SaveGame::offerChoice, fallback);
}

int32_t& CardGamePanel::ShownRound() {
  static int32_t fallback = -1;
  return SavedField(&SaveGame::offerChoiceRound, fallback);
}

void CardGamePanel::Open(simulation::Participant* player, CampaignPanel* owner) {
  Player = player;
  Owner = owner;
  const auto campaign = CampaignUI::GetCampaign();
  if (!campaign) return;
  Stake = static_cast<int32_t>(campaign->GetCardGamePrice());
  Prize = static_cast<int32_t>(campaign->GetCardGameReward());
  CardCount = campaign->Def().CardGameCardCount;
  // An index from another round must not resume this round's game. This has to come before the
  // local game is built, as that takes ShownIndex as its starting card.
  if (ShownRound() != campaign->Round) ShownIndex() = -1;
  ShownRound() = campaign->Round;
  gameObject()->SetActive(true);
  CampaignUI* screen = CampaignUI::Instance();
  const Ref<CardGamePanel> self(this);
  const auto bind = [self](std::shared_ptr<ICardGame> game) {
    // The provider is free to call back later, so the panel is checked again, and a null game
    // leaves the current one bound.
    if (self && game) self->Bind(std::move(game));
  };
  if (screen != nullptr && screen->cardGameProvider) {
    screen->cardGameProvider(*this, bind);
    return;
  }
  // A local campaign's round game lives with the panel for the round.
  if (!Game || boundRound_ != campaign->Round) {
    boundRound_ = campaign->Round;
    bind(std::make_shared<LocalCardGame>(*campaign, ShownIndex()));
  } else {
    bind(Game);
  }
}

void CardGamePanel::Unbind() { subscriptions_.clear(); }

void CardGamePanel::Bind(std::shared_ptr<ICardGame> game) {
  // The old game's subscriptions are dropped before Game is replaced, so its events can no longer
  // reach the panel.
  Unbind();
  Game = std::move(game);
  Initialise();
  RefreshCards();
  // An index other than -1 means that a guess was already resolved this round, so the status line
  // describes that position instead of the stake.
  if (ShownIndex() != -1) UpdateStatus();
  subscriptions_.push_back(Game->Started.Subscribe([this] { OnStarted(); }));
  subscriptions_.push_back(Game->Won.Subscribe([this] { OnFinished(); }));
  subscriptions_.push_back(Game->Lost.Subscribe([this] { OnFinished(); }));
  subscriptions_.push_back(Game->GuessResolved.Subscribe(
      [this](const simulation::CampaignEventArgs&) { OnGuessResolved(); }));
}

void CardGamePanel::Initialise() {
  // An opening still running from an earlier Bind would set the same scales and status text as the
  // new one.
  if (opening_) StopCoroutine(opening_);
  opening_ = StartCoroutine(OpeningAnimation());
  if (StartButton) StartButton->SetActive(!Game->IsStarted());
  if (StatusText) StatusText->SetText(CampaignText(kStakeKey, {"stake", Money(Stake)}));
  if (CaptionText) CaptionText->SetText(CampaignText(kCaptionKey));
  if (PrizeText) PrizeText->SetText(Money(Prize));
  for (const Ref<CardView>& view : CardViews) {
    if (view) platform::engine::Object::Destroy(Ref<platform::engine::Object>(view->gameObject()));
  }
  CardViews.clear();
  if (!CardPrefab) return;
  for (int32_t i = 0; i < CardCount; ++i) {
    const Ref<CardView> view =
        platform::engine::Object::Instantiate(CardPrefab->As<CardView>(), CardRow);
    if (!view) continue;
    view->Setup(*this);
    CardViews.push_back(view);
  }
}

// The pictures grow one after the other, half a second each, and the status text stays hidden
// until both are done. Text set in the meantime is kept and appears at the end.
platform::engine::IEnumerator CardGamePanel::OpeningAnimation() {
  if (StatusText) StatusText->gameObject()->SetActive(false);
  for (const Ref<platform::engine::Transform>& target : {Picture, SecondPicture}) {
    if (!target) continue;
    float elapsed = 0.0f;
    while (elapsed <= kPhaseSeconds) {
      const float t = std::min(elapsed / kPhaseSeconds, 1.0f);
      target->SetLocalScale(Vector3(t, t, t));
      co_yield nullptr;
      elapsed += Time::deltaTime();
    }
    // The loop's last step may stop short of full size, so the scale is set to exactly 1.
    target->SetLocalScale(Vector3(1.0f, 1.0f, 1.0f));
  }
  if (StatusText) StatusText->gameObject()->SetActive(true);
}

void CardGamePanel::RefreshCards() {
  if (!Game) return;
  const std::vector<Card> revealed = Game->RevealedCards();
  for (std::size_t i = 0; i < CardViews.size(); ++i) {
    const Ref<CardView>& view = CardViews[i];
    if (!view) continue;
    const auto index = static_cast<int32_t>(i);
    // Only the current card carries the guess buttons, and only while the game can still take a
    // guess.
    view->SetButtonsVisible(Game->IsStarted() && !Game->IsOver() && index == Game->CurrentIndex());
    int32_t face = 0;
    std::string name;
    if (i < revealed.size()) {
      face = CardFaceIndex(revealed[i]);
      name = revealed[i].ToString();
    }
    // Skips cards that already show the right face, so a refresh animates nothing but real
    // changes.
    if (view->ShownFace() == face) continue;
    const Ref<Sprite> sprite = face >= 0 && static_cast<std::size_t>(face) < CardFaces.size()
                                   ? CardFaces[face]
                                   : Ref<Sprite>();
    // Cards past the last shown index turn over with a flip; those up to it, as when a game is
    // resumed, appear at once. With ShownIndex at 2, card 3 flips and cards 0 to 2 are simply set.
    if (ShownIndex() < index) {
      view->Flip(face, sprite, name);
    } else {
      view->SetFace(face, sprite, name);
    }
  }
}

std::string CardGamePanel::HintWord() const {
  const auto card = Game ? Game->CurrentCard() : std::nullopt;
  // At the top or bottom rank only one direction can be right, so the hint names it. In between
  // the word is random and says nothing about the next card.
  if (card && card->Rank == kTopRank) return CampaignText(kLowerKey);
  if (card && card->Rank == 0) return CampaignText(kHigherKey);
  return CampaignText(Random::Range(0, 2) == 0 ? kHigherKey : kLowerKey);
}

void CardGamePanel::UpdateStatus() {
  if (!Game || !StatusText) return;
  const bool decided = Game->IsWon() || Game->IsLost();
  // A resumed local game whose round was decided earlier is over without knowing its result, so it
  // gets a neutral text instead of falling through to Lost.
  if (Game->IsOver() && !decided) {
    StatusText->SetText(CampaignText(kOverKey));
    return;
  }
  switch (CardStatusOf(Game->IsOver(), Game->IsWon(), CardCount, Game->CurrentIndex())) {
    case CardStatus::Won:
      StatusText->SetText(CampaignText(kWonKey, {"prize", Money(Prize)}));
      return;
    case CardStatus::Lost:
      StatusText->SetText(
          CampaignText(std::string(kLostPrefix) + std::to_string(Random::Range(1, 3))));
      return;
    case CardStatus::TwoLeft:
      StatusText->SetText(CampaignText(kTwoLeftKey));
      break;
    case CardStatus::OneLeft:
      StatusText->SetText(CampaignText(kOneLeftKey));
      break;
    case CardStatus::Unchanged:
      // Past the first card the game's opening line no longer holds.
      if (Game->CurrentIndex() > 0) StatusText->SetText(CampaignText(kRightKey));
      break;
  }
  // Reached only while the game goes on, since won and lost return above. About half the time a
  // hint is added to whatever text is there, including a text left unchanged at the first card.
  if (Random::Range(0, 2) == 1) {
    const std::string hint = CampaignText(
        std::string(kHintPrefix) + std::to_string(Random::Range(1, 4)), {"word", HintWord()});
    StatusText->SetText(StatusText->text() + kSeparator + hint);
  }
}

void CardGamePanel::OnStartClicked() {
  // Nothing is updated here on success: the game raises Started, and OnStarted refreshes the
  // panel.
  if (!Game || !Game->Start()) platform::engine::Debug::LogWarning(kStartRefused);
}

void CardGamePanel::OnHigherClicked() {
  if (Game) Game->Guess(CardGuess::Higher);
}

void CardGamePanel::OnLowerClicked() {
  if (Game) Game->Guess(CardGuess::Lower);
}

void CardGamePanel::OnCloseClicked() {
  if (CampaignUI* screen = CampaignUI::Instance()) screen->RaiseStateChanged();
  if (Owner != nullptr) Owner->RefreshContent(false);
  // The panel is only hidden. Game and its subscriptions stay, so reopening in the same round
  // carries on with the same game.
  gameObject()->SetActive(false);
}

void CardGamePanel::OnStarted() {
  // No guess has been resolved yet, so ShownIndex is normally still -1 and the first card turns
  // over with a flip.
  RefreshCards();
  if (StatusText) StatusText->SetText(CampaignText(kStartedKey));
  if (StartButton) StartButton->SetActive(false);
}

void CardGamePanel::OnFinished() {
  // The online game raises Won or Lost before it advances its index and raises GuessResolved, so
  // for its last guess OnGuessResolved runs after this and saves again with the new index.
  UpdateStatus();
  GameSession::SaveCampaignProgress(false);
}

void CardGamePanel::OnGuessResolved() {
  if (AudioOut && !Sounds.empty()) {
    // The pick is used directly as an index, which relies on Range leaving out its upper bound.
    const auto pick =
        static_cast<std::size_t>(Random::Range(0, static_cast<int32_t>(Sounds.size())));
    if (Sounds[pick]) AudioOut->PlayOneShot(Sounds[pick]);
  }
  RefreshCards();
  // Must follow RefreshCards, which compares against the old index to decide what flips; set
  // earlier, the new card would appear without turning. It must also come before the save, which
  // stores it.
  ShownIndex() = Game->CurrentIndex();
  UpdateStatus();
  GameSession::SaveCampaignProgress(false);
}

// The event handlers capture the bare panel pointer, so they must be gone before the panel is,
// even if the game lives on elsewhere.
void CardGamePanel::OnDestroy() { Unbind(); }

}  // namespace frontend
