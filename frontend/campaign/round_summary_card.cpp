/*
 * Turns round data into what one card shows. The Add methods build a text for money, offers and
 * shop items and hand it to AddLine, which creates the line, sets its icon and label and hooks up
 * its press tooltip. They share itemCount as a budget and must test it against kMaxItems
 * themselves, because AddLine only counts. Reset clears the lines, their texts and that count, so
 * it has to run before a card is filled again.
 */
#include "frontend/campaign/round_summary_card.h"

#include <spdlog/spdlog.h>

#include <utility>

#include "base/logging.h"
#include "frontend/campaign/campaign_text.h"
#include "frontend/core/localization.h"
#include "frontend/core/platform_helpers.h"
#include "platform/engine/core/object.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/ui/canvas.h"

namespace frontend {

using platform::engine::EventTrigger;
using platform::engine::EventTriggerType;
using platform::engine::GameObject;
using platform::engine::Object;
using platform::engine::Ref;

std::string RoundSummaryCard::EscapeMarkup(const std::string& text) {
  // A tag needs its '<': the look-alike keeps the name readable and inert.
  std::string out;
  out.reserve(text.size());
  // Going byte by byte is fine for UTF-8, where the bytes of '<' and '>' never occur inside a
  // longer character. Each one replaced grows from one byte to three, so the reserved size is only
  // a lower bound.
  for (const char c : text) {
    if (c == '<') {
      out += "\xE2\x80\xB9";  // U+2039
    } else if (c == '>') {
      out += "\xE2\x80\xBA";  // U+203A
    } else {
      out += c;
    }
  }
  return out;
}

void RoundSummaryCard::Start() {
  // This local hides the field of the same name: the canvas on the card's own object gets the
  // camera, and the wired field is not touched.
  if (const auto canvas = gameObject()->GetComponent<platform::engine::Canvas>()) {
    canvas->worldCamera = platform::engine::Camera::main();
  }
}

void RoundSummaryCard::Reset() {
  itemCount = 0;
  itemTexts_.clear();
  if (!itemParent) return;
  // Counts down because detaching a child shifts the ones after it: with three children, 2, 1, 0
  // meets each once, while counting up would skip some.
  for (int32_t i = itemParent->childCount() - 1; i >= 0; --i) {
    const Ref<GameObject> child = itemParent->GetChild(i)->gameObject();
    // Detached at once: the next lines are counted among the parent's children from now on.
    child->transform()->SetParent(nullptr, false);
    Object::Destroy(Ref<Object>(child));
  }
}

void RoundSummaryCard::AddTooltipTrigger(const std::string& text, EventTrigger& trigger,
                                         Ref<GameObject> tooltip,
                                         Ref<platform::engine::Text> tooltipText,
                                         Ref<platform::engine::AudioSource> sound) {
  // The handlers run long after this call, so they capture the text and the references by value.
  trigger.AddEntry(EventTriggerType::PointerDown,
                   [text, tooltip, tooltipText, sound](platform::engine::BaseEventData&) {
                     if (tooltip) tooltip->SetActive(true);
                     if (tooltipText) tooltipText->SetText(text);
                     if (sound) sound->Play();
                   });
  const auto hide = [tooltip](platform::engine::BaseEventData&) {
    if (tooltip) tooltip->SetActive(false);
  };
  trigger.AddEntry(EventTriggerType::PointerUp, hide);
  // Leaving the line hides the tooltip too, even while the press is still held.
  trigger.AddEntry(EventTriggerType::PointerExit, hide);
}

Ref<GameObject> RoundSummaryCard::AddLine(const std::string& iconKey, const std::string& text) {
  // Counted and recorded before the prefab is checked, so the limit and ItemTexts hold even where
  // no line object can be made. A null result means there is no object, not that the line was
  // refused.
  ++itemCount;
  itemTexts_.push_back(text);
  if (!itemPrefab) return nullptr;
  const Ref<GameObject> line = Object::Instantiate(itemPrefab->As<GameObject>(), itemParent);
  if (!line) return nullptr;
  // A key without an icon leaves the prefab's own sprite in place.
  if (const auto icon = icons.find(iconKey); icon != icons.end()) {
    if (const auto image = line->GetComponent<platform::engine::Image>()) {
      image->SetSprite(icon->second);
    }
  }
  // A line's own label, where its prefab has one, shows the text as well as the tooltip.
  if (const auto label = line->GetComponentInChildren<platform::engine::Text>(true)) {
    label->SetText(text);
  }
  Ref<EventTrigger> trigger = line->GetComponent<EventTrigger>();
  if (!trigger) trigger = line->AddComponent<EventTrigger>();
  // A line with empty text keeps its place and icon but opens no tooltip.
  if (!text.empty()) AddTooltipTrigger(text, *trigger, itemTooltip, itemTooltipText, itemSound);
  return line;
}

void RoundSummaryCard::AddMoneyItem(float amount) {
  // Written as a negated test so that NaN is refused too; `amount <= 1.0f` would let it through.
  // 1.0 adds nothing, 1.5 adds a line.
  if (!(amount > 1.0f) || itemCount >= kMaxItems) return;
  const std::string money = PlatformHelpers::FormatMoney(false, amount);
  const std::string text =
      Localization::IsLoaded()
          ? Localization::GetWithParams(kMoneyKey, std::vector<std::string>{kMoneyValueName, money})
          : money;
  AddLine(kMoneyIconKey, text);
}

void RoundSummaryCard::AddOfferItems(const simulation::CampaignDefinition& definition,
                                     const std::vector<simulation::PricedOffer>& offers) {
  for (const simulation::PricedOffer& offer : offers) {
    // Tested before each offer: with five lines already on the card, one offer is added and the
    // rest are dropped.
    if (itemCount >= kMaxItems) return;
    const simulation::OfferTemplate* offerTemplate = definition.FindOfferTemplate(offer.TemplateId);
    if (offerTemplate == nullptr) {
      base::GetLogger("RoundSummaryCard")
          ->error("no offer template '{}' for a summary line", offer.TemplateId);
      return;
    }
    const Ref<GameObject> line =
        AddLine(offerTemplate->Id, CampaignText(kOfferPrefix + offerTemplate->Id));
    if (line && line->transform()->childCount() > 0) {
      line->transform()->GetChild(0)->gameObject()->SetActive(true);
    }
  }
}

void RoundSummaryCard::AddShopItems(const simulation::CampaignDefinition& definition,
                                    const std::vector<std::string>& ids) {
  for (const std::string& id : ids) {
    if (itemCount >= kMaxItems) return;
    const simulation::ShopItem* item = definition.FindShopItem(id);
    std::string text;
    // An id the definition lacks still takes up a line, with the icon found under the id and an
    // empty text.
    if (item != nullptr) {
      text = CampaignText(item->GetTitleKey()) + kShopSeparator +
             PlatformHelpers::FormatMoneyRounded(static_cast<float>(item->Price));
    }
    AddLine(id, text);
  }
}

void RoundSummaryCard::SetName(const std::string& name) {
  if (nameText) nameText->SetText(EscapeMarkup(name));
}

void RoundSummaryCard::SetCount(int32_t value) {
  if (countText) countText->SetText(PlatformHelpers::FormatMoney(false, static_cast<float>(value)));
}

void RoundSummaryCard::ShowMessage(const std::string& key) {
  if (key.empty()) {
    if (messageRoot) messageRoot->SetActive(false);
    return;
  }
  if (messageRoot) messageRoot->SetActive(true);
  IsMessageShown = true;
  // One key drives the whole message: for "draw" the icon is looked up under "draw", the label
  // shows "draw.title" and the tooltip "draw.text".
  if (const auto icon = icons.find(key); icon != icons.end() && messageIcon) {
    messageIcon->SetSprite(icon->second);
    messageIcon->gameObject()->SetActive(true);
  }
  if (messageText) {
    messageText->SetText(CampaignText(key + kMessageTitleSuffix));
    messageText->gameObject()->SetActive(true);
  }
  if (messageTrigger) {
    AddTooltipTrigger(CampaignText(key + kMessageTextSuffix), *messageTrigger, messageTooltip,
                      messageTooltipText, messageSound);
  }
}

void RoundSummaryCard::SetButtonAction(std::function<void()> action) {
  if (!playButton) return;
  // Old listeners go first, otherwise a card given a second action would run both. An empty action
  // leaves the button with none.
  playButton->onClick.RemoveAllListeners();
  if (action) playButton->onClick.AddListener(std::move(action));
}

void RoundSummaryCard::Select() {
  selected = true;
  if (selectionObject) selectionObject->SetActive(true);
}

void RoundSummaryCard::SelectFrame(int32_t index) {
  // Frames count from 1 and the array from 0, so 4 reads frameSprites[3]. The check comes before
  // the image test, so a bad index throws even on a card without a frame image.
  if (index < 1 || index > kFrameCount) {
    throw std::out_of_range("RoundSummaryCard: frame " + std::to_string(index) + " is outside 1.." +
                            std::to_string(kFrameCount));
  }
  if (frameImage) frameImage->SetSprite(frameSprites[index - 1]);
}

void RoundSummaryCard::MarkCurrent() {
  IsCurrent = true;
  if (currentMarker) currentMarker->SetActive(true);
  if (currentMarkerB) currentMarkerB->SetActive(true);
}

}  // namespace frontend
