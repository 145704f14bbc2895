#include "frontend/campaign/participant_card.h"

#include <algorithm>

#include "frontend/campaign/participant_row.h"
#include "frontend/core/platform_helpers.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/rect_transform.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::GameObject;
using platform::engine::Object;
using platform::engine::Ref;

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
  if (titleText) titleText->SetText(text.empty() ? ParticipantRow::LocalizedName(key) : text);
}

void ParticipantCard::ShowPrice(float amount) {
  if (priceBadge) priceBadge->SetActive(true);
  if (priceBadgeShade) priceBadgeShade->SetActive(true);
  if (priceText) priceText->SetText(PlatformHelpers::FormatMoney(false, amount));
}

void ParticipantCard::SetChipCount(int32_t count) {
  const auto wanted = static_cast<std::size_t>(std::max(0, count));
  while (chips.size() < wanted && chipPrefab) {
    const Ref<GameObject> chip = Object::Instantiate(chipPrefab->As<GameObject>(), chipParent);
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

}  // namespace frontend
