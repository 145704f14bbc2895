/*
 * Joins a fixed prefix to the icon's key when the pointer enters, looks up the text and hands it
 * to the single campaign screen; both pointer events throw when that screen doesn't exist.
 */
#include "frontend/campaign/hint_icon.h"

#include <stdexcept>
#include <utility>

#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/campaign_ui.h"

namespace frontend {

namespace {

CampaignUI& Screen() {
  CampaignUI* screen = CampaignUI::Instance();
  if (screen == nullptr) throw std::logic_error("HintIcon: no campaign screen");
  return *screen;
}

}  // namespace

void HintIcon::Setup(std::string key,
                     const platform::engine::Ref<platform::engine::Sprite>& sprite) {
  HintKey = std::move(key);
  // The key is already stored here, so it stays changed when this throws.
  if (!IconImage) throw std::logic_error("HintIcon: no icon image");
  IconImage->SetSprite(sprite);
  IconImage->SetEnabled(false);
}

void HintIcon::OnPointerEnter(platform::engine::PointerEventData&) {
  const std::string key = kKeyPrefix + HintKey;
  Screen().ShowHintText(CampaignText(key));
}

void HintIcon::OnPointerExit(platform::engine::PointerEventData&) { Screen().ShowHintText(""); }

}  // namespace frontend
