/*
 * Fills a participant's card with portrait, colours, names, price and chips, and moves it to a new
 * pose. The looks come from a style set searched by key, and unwired parts are skipped. AnimateTo
 * runs MoveRoutine on the card, while the hold flag and the count of running motions live on the
 * owner screen, shared by its cards.
 */
#include "frontend/campaign/participant_card.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "frontend/campaign/participant_row.h"
#include "frontend/core/platform_helpers.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/yield_instructions.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::GameObject;
using platform::engine::Object;
using platform::engine::Quaternion;
using platform::engine::Ref;
using platform::engine::Vector3;

// The first match wins. An unknown key gives a default style, so callers overwrite the previous
// looks instead of keeping them.
ParticipantStyle ParticipantCard::FindStyle(const ParticipantStyleSet& styles,
                                            const std::string& key) {
  for (const ParticipantStyle& style : styles) {
    if (style.Key == key) return style;
  }
  return ParticipantStyle();
}

Color ParticipantCard::Shade(Color colour) {
  float h = 0;
  float s = 0;
  float v = 0;
  Color::RGBToHSV(colour, h, s, v);
  // Hue and brightness stay and only saturation drops, stopping at 0; a grey therefore comes back
  // with the same colour. Alpha is forced to opaque whatever the input had.
  Color shade = Color::HSVToRGB(h, std::max(0.0f, s - kShadeSaturationDrop), v);
  shade.a = 1.0f;
  return shade;
}

void ParticipantCard::Show(const ParticipantStyleSet& styles, const ParticipantEntry& entry) {
  if (frameImage) frameImage->SetSprite(FrameSprite);
  if (badgeImage) badgeImage->SetSprite(BadgeSprite);
  const ParticipantStyle style = FindStyle(styles, entry.Key);
  if (portraitImage) portraitImage->SetSprite(style.Sprite);
  if (colorGraphic) colorGraphic->SetColor(style.Colour);
  if (NumberText) NumberText->SetText(std::to_string(entry.Number));
  if (NameText) NameText->SetText(GetDisplayName(entry));
}

std::string ParticipantCard::GetDisplayName(const ParticipantEntry& entry) {
  // A user's own name is the entry's key; a computer participant (no user) is named by the game.
  return entry.UserId >= 0 ? entry.Key : ParticipantRow::LocalizedName(entry.Key);
}

// Pass setSprite as false to recolour the card and its price badge while the portrait stays.
void ParticipantCard::ApplyColors(const ParticipantStyleSet& styles,
                                  const std::string& participantName, bool setSprite) {
  const ParticipantStyle style = FindStyle(styles, participantName);
  if (setSprite && portraitImage) portraitImage->SetSprite(style.Sprite);
  if (colorGraphic) colorGraphic->SetColor(style.Colour);
  if (priceBadge) {
    if (const auto graphic = priceBadge->GetComponent<platform::engine::Graphic>()) {
      graphic->SetColor(style.Colour);
    }
  }
  if (priceBadgeShade) {
    if (const auto graphic = priceBadgeShade->GetComponent<platform::engine::Graphic>()) {
      graphic->SetColor(Shade(style.Colour));
    }
  }
}

void ParticipantCard::SetTitle(const std::string& key, const std::string& text) {
  // A given text wins; the key is only localised when the text is empty.
  if (titleText) titleText->SetText(text.empty() ? ParticipantRow::LocalizedName(key) : text);
}

void ParticipantCard::ShowPrice(float amount) {
  if (priceBadge) priceBadge->SetActive(true);
  if (priceBadgeShade) priceBadgeShade->SetActive(true);
  if (priceText) priceText->SetText(PlatformHelpers::FormatMoney(false, amount));
}

// Grows or shrinks the stack to the count, treating a negative count as 0. Going from 2 to 4 adds
// chips at 2 and 3 steps; going from 5 to 3 removes the last two, so the others keep their places.
void ParticipantCard::SetChipCount(int32_t count) {
  const auto wanted = static_cast<std::size_t>(std::max(0, count));
  while (chips.size() < wanted && chipPrefab) {
    const Ref<GameObject> chip = Object::Instantiate(chipPrefab->As<GameObject>(), chipParent);
    // Without this exit a failed instantiation would loop forever, as the size would never grow.
    if (!chip) break;
    chips.push_back(chip);
    if (const auto rt = chip->GetComponent<platform::engine::RectTransform>()) {
      rt->SetAnchoredPosition(
          {rt->anchoredPosition().x, static_cast<float>(chips.size() - 1) * kChipStep});
    }
  }
  while (chips.size() > wanted) {
    if (chips.back()) Object::Destroy(Ref<Object>(chips.back()));
    chips.pop_back();
  }
}

// One motion counted on its owner for as long as it lives.
class ParticipantCard::MotionCount {
 public:
  // The owner must not be null here; MoveRoutine checks it first.
  explicit MotionCount(Ref<ParticipantCardScreen> owner) : owner_(std::move(owner)) {
    ++owner_->movingCount;
  }
  // A copy would give the same count back twice.
  MotionCount(const MotionCount&) = delete;
  MotionCount& operator=(const MotionCount&) = delete;
  ~MotionCount() {
    // The screen may have been destroyed during the motion, and then there is no count to give
    // back.
    if (!owner_) return;
    owner_->isMoving = false;
    --owner_->movingCount;
  }

 private:
  Ref<ParticipantCardScreen> owner_;
};

platform::engine::Coroutine ParticipantCard::AnimateTo(Ref<ParticipantCard> card,
                                                       Ref<ParticipantCardScreen> owner,
                                                       Vector3 position, Quaternion rotation,
                                                       Vector3 scale) {
  if (!card) return platform::engine::Coroutine();
  return card->StartCoroutine(MoveRoutine(card, owner, position, rotation, scale));
}

// The Refs are taken by value so that they live in the coroutine's frame; references could dangle
// after the first yield.
platform::engine::IEnumerator ParticipantCard::MoveRoutine(Ref<ParticipantCard> card,
                                                           Ref<ParticipantCardScreen> owner,
                                                           Vector3 position, Quaternion rotation,
                                                           Vector3 scale) {
  if (!owner) co_return;
  // Counted from the start; the count is given back however the motion ends, also when the
  // engine stops it with its card.
  const MotionCount counted(owner);
  while (owner && owner->isHeld && card) co_yield nullptr;
  if (!owner || !card) co_return;
  owner->isMoving = true;
  const Ref<platform::engine::Transform> t = card->transform();
  // The starting pose is read after the hold ends, so the card sets off from wherever it is by
  // then.
  const Vector3 startPosition = t->position();
  const Vector3 startScale = t->localScale();
  const Quaternion startRotation = t->rotation();
  for (float elapsed = 0.0f; elapsed <= kMoveSeconds;
       elapsed += platform::engine::Time::deltaTime()) {
    // A quarter sine wave: fast at first, slowing towards the end. At half the time it gives
    // sin(45°), about 0.71 of the way.
    const float eased = std::sin(elapsed / kMoveSeconds * std::numbers::pi_v<float> / 2.0f);
    t->SetPosition(Vector3::Lerp(startPosition, position, eased));
    t->SetLocalScale(Vector3::Lerp(startScale, scale, eased));
    t->SetRotation(Quaternion::Slerp(startRotation, rotation, eased));
    co_yield nullptr;
    // Either object may be destroyed during the yield, so both are checked before the transform is
    // touched again.
    if (!card || !owner) co_return;
  }
  // The frame times rarely add up to exactly kMoveSeconds, so the final pose is set outright.
  t->SetPosition(position);
  t->SetLocalScale(scale);
  t->SetRotation(rotation);
  // The settling time still counts as motion, because the counter lives until the routine ends.
  co_await platform::engine::WaitForSeconds{kSettleSeconds};
}

}  // namespace frontend
