#pragma once

// The card game's pop-up on the campaign screen: the stake and the prize, a row of card places
// (CardView) with the first card turned up once the stake is paid, and the two guess buttons on
// the card shown last. The game it shows (ICardGame) comes from the screen's card-game provider
// (online) or is the local campaign's round game. The saved game keeps the round of the last
// game shown and the card up to which its cards were shown turned (offerChoiceRound and
// offerChoice), so reopening in the same round shows the turned cards at once, and a new round
// turns them again.
//
//   panel->Open(&campaign.Player(), owner);   // binds the round's game
//   panel->OnStartClicked();                  // pays the stake
//   panel->OnHigherClicked();
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/event.h"
#include "frontend/campaign/card_game.h"
#include "frontend/ui/widgets/sprite_outline.h"
#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/quaternion.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

namespace frontend {

class CampaignPanel;
class CardGamePanel;

// The index of a card's face among the panel's sprites (0 is the back).
int32_t CardFaceIndex(const simulation::Card& card);
// The face's rotation about the vertical axis in a flip: from 0 to 90 degrees over the first
// half, back to 0 over the second; t is the flip's elapsed time over its whole duration.
float CardFlipAngle(float t);

// Which status line the panel shows for a game.
enum class CardStatus { Unchanged, Won, Lost, TwoLeft, OneLeft };
CardStatus CardStatusOf(bool over, bool won, int32_t cardCount, int32_t currentIndex);

class CardView final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(CardView);

  static constexpr int32_t SuitCount = 4;

  platform::engine::Ref<platform::engine::Button> HigherButton;
  platform::engine::Ref<platform::engine::Button> LowerButton;
  platform::engine::Ref<platform::engine::Image> Face;
  // The card's name over its face (the row has no card art of its own).
  platform::engine::Ref<platform::engine::Text> FaceText;
  platform::engine::Ref<platform::engine::Text> HigherLabel;
  platform::engine::Ref<platform::engine::Text> LowerLabel;
  // The ring round the face of the card in play (on while its guess buttons show).
  platform::engine::Ref<SpriteOutline> Outline;
  float FlipDuration = 0.5f;
  bool IsFlipping() const { return flipping_; }
  // The face index shown (0: the back).
  int32_t ShownFace() const { return shownFace_; }

  void Setup(CardGamePanel& panel);
  void SetButtonsVisible(bool visible);
  void Flip(int32_t faceIndex, const platform::engine::Ref<platform::engine::Sprite>& sprite,
            const std::string& name);
  void SetFace(int32_t faceIndex, const platform::engine::Ref<platform::engine::Sprite>& sprite,
               const std::string& name);
  void RemoveListeners();

 private:
  platform::engine::IEnumerator FlipRoutine(int32_t faceIndex,
                                            platform::engine::Ref<platform::engine::Sprite> sprite,
                                            std::string name);
  void Turn(float angle);

  bool flipping_ = false;
  int32_t shownFace_ = 0;
};

class CardGamePanel final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(CardGamePanel);

  static constexpr const char* kPrefabPath = "Campaign/CardGame";
  static constexpr const char* kStakeKey = "campaign.cards.stake";
  static constexpr const char* kCaptionKey = "campaign.cards.caption";
  static constexpr const char* kStartedKey = "campaign.cards.started";
  // After a right guess, while more than two cards are left.
  static constexpr const char* kRightKey = "campaign.cards.right";
  static constexpr const char* kWonKey = "campaign.cards.won";
  static constexpr const char* kLostPrefix = "campaign.cards.lost";
  static constexpr const char* kTwoLeftKey = "campaign.cards.two_left";
  static constexpr const char* kOneLeftKey = "campaign.cards.one_left";
  static constexpr const char* kHintPrefix = "campaign.cards.hint";
  static constexpr const char* kOverKey = "campaign.cards.over";
  static constexpr const char* kHigherKey = "campaign.cards.higher";
  static constexpr const char* kLowerKey = "campaign.cards.lower";
  static constexpr const char* kSeparator = " ";
  static constexpr const char* kStartRefused = "CardGamePanel: the card game did not start";

  int32_t Prize = 0;
  int32_t Stake = 0;
  int32_t CardCount = 0;
  std::vector<platform::engine::Ref<platform::engine::Sprite>> CardFaces;
  platform::engine::Ref<platform::engine::Prefab> CardPrefab;
  platform::engine::Ref<platform::engine::Transform> CardRow;
  platform::engine::Ref<platform::engine::GameObject> StartButton;
  platform::engine::Ref<platform::engine::Text> StatusText;
  platform::engine::Ref<platform::engine::Text> CaptionText;
  platform::engine::Ref<platform::engine::Text> PrizeText;
  platform::engine::Ref<platform::engine::Transform> Picture;
  platform::engine::Ref<platform::engine::Transform> SecondPicture;
  std::vector<platform::engine::Ref<platform::engine::AudioClip>> Sounds;
  platform::engine::Ref<platform::engine::AudioSource> AudioOut;
  simulation::Participant* Player = nullptr;
  CampaignPanel* Owner = nullptr;
  std::shared_ptr<ICardGame> Game;
  std::vector<platform::engine::Ref<CardView>> CardViews;

  // Shows the round's game (see the class comment).
  void Open(simulation::Participant* player, CampaignPanel* owner);
  void Bind(std::shared_ptr<ICardGame> game);
  void OnStartClicked();
  void OnHigherClicked();
  void OnLowerClicked();
  void OnCloseClicked();
  void RefreshCards();
  void UpdateStatus();

  // The saved game's shown-card index and its round.
  static int32_t& ShownIndex();
  static int32_t& ShownRound();

 protected:
  void OnDestroy() override;

 private:
  void Initialise();
  void Unbind();
  void OnStarted();
  void OnFinished();
  void OnGuessResolved();
  platform::engine::IEnumerator OpeningAnimation();
  std::string HintWord() const;

  std::vector<base::Subscription> subscriptions_;
  platform::engine::Coroutine opening_;
  int32_t boundRound_ = -1;
};

}  // namespace frontend
