#pragma once

// ParticipantCard: the card of one campaign participant: portrait and colour from a style set,
// frame and badge, number and name (or a title), a price badge in the participant's colour and
// a lighter shade of it, and a stack of chips whose count the screen sets. The screen lays its
// cards out and moves them with the card's motion, which eases a card to a target position,
// rotation and scale in kMoveSeconds while the screen's ParticipantCardScreen counts the motions
// running (and holds them back while it is held).
//
//   card->Show(styles, {userId, participantId, 3, "Ada"});
//   card->ApplyColors(styles, "Ada", /*setSprite=*/true);
//   card->ShowPrice(1500.0f);
//   card->SetChipCount(4);                         // stacked upwards, kChipStep apart
//   ParticipantCard::AnimateTo(card, owner, position, rotation, Vector3::one());
//
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/core/color.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/quaternion.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

namespace frontend {

// The look of one participant, by key (its name).
struct ParticipantStyle {
  std::string Key;
  platform::engine::Color Colour{0, 0, 0, 0};
  platform::engine::Ref<platform::engine::Sprite> Sprite;
};
using ParticipantStyleSet = std::vector<ParticipantStyle>;

// Who a card shows.
struct ParticipantEntry {
  int32_t UserId = -1;
  int32_t ParticipantId = 0;
  int32_t Number = 0;
  std::string Key;
};

// The screen that owns participant cards, as their motions see it: a motion waits while the
// screen is held, and the screen counts the motions that are running (or waiting).
class ParticipantCardScreen final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(ParticipantCardScreen);

  bool isHeld = false;
  bool isMoving = false;
  int32_t movingCount = 0;
};

class ParticipantCard final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(ParticipantCard);

  static constexpr float kChipStep = 8.0f;
  static constexpr float kShadeSaturationDrop = 0.1f;

  platform::engine::Ref<platform::engine::Sprite> FrameSprite;
  platform::engine::Ref<platform::engine::Sprite> BadgeSprite;
  platform::engine::Ref<platform::engine::Image> frameImage;
  platform::engine::Ref<platform::engine::Image> badgeImage;
  platform::engine::Ref<platform::engine::Image> portraitImage;
  platform::engine::Ref<platform::engine::Graphic> colorGraphic;
  platform::engine::Ref<platform::engine::Text> NumberText;
  platform::engine::Ref<platform::engine::Text> NameText;
  platform::engine::Ref<platform::engine::Text> titleText;
  platform::engine::Ref<platform::engine::Text> priceText;
  platform::engine::Ref<platform::engine::GameObject> priceBadge;
  platform::engine::Ref<platform::engine::GameObject> priceBadgeShade;
  platform::engine::Ref<platform::engine::Prefab> chipPrefab;
  platform::engine::Ref<platform::engine::Transform> chipParent;
  std::vector<platform::engine::Ref<platform::engine::GameObject>> chips;

  // The first style of the key; an all-zero style when none.
  static ParticipantStyle FindStyle(const ParticipantStyleSet& styles, const std::string& key);
  void Show(const ParticipantStyleSet& styles, const ParticipantEntry& entry);
  // A computer participant's localised name; a user's the entry's key (its name).
  static std::string GetDisplayName(const ParticipantEntry& entry);
  void ApplyColors(const ParticipantStyleSet& styles, const std::string& participantName,
                   bool setSprite);
  // The text, or without one the participant's localised name of the key.
  void SetTitle(const std::string& key, const std::string& text);
  void ShowPrice(float amount);
  // Negative counts as none.
  void SetChipCount(int32_t count);
  // Starts the card's motion as a coroutine of the card itself.
  static platform::engine::Coroutine AnimateTo(platform::engine::Ref<ParticipantCard> card,
                                               platform::engine::Ref<ParticipantCardScreen> owner,
                                               platform::engine::Vector3 position,
                                               platform::engine::Quaternion rotation,
                                               platform::engine::Vector3 scale);
  // The motion, not started (the screen starts it on itself). It counts itself on the owner at
  // once, waits while the owner is held, eases the card's position, local scale and rotation to
  // the targets over kMoveSeconds (sine ease-out), sets them exactly, and stays counted for
  // kSettleSeconds more. A card or owner that goes ends it (the count given back when the owner
  // is still there).
  static platform::engine::IEnumerator MoveRoutine(
      platform::engine::Ref<ParticipantCard> card,
      platform::engine::Ref<ParticipantCardScreen> owner, platform::engine::Vector3 position,
      platform::engine::Quaternion rotation, platform::engine::Vector3 scale);
  static constexpr float kMoveSeconds = 0.5f;
  static constexpr float kSettleSeconds = 0.5f;

  // The price badge's shade of a colour: the saturation 0.1 lower, opaque.
  static platform::engine::Color Shade(platform::engine::Color colour);

 private:
  class MotionCount;
};

}  // namespace frontend
