/*
 * Drives a participant's card on the campaign screen: Setup binds it to a campaign and a
 * participant, Update counts the displayed money towards a target, and coroutines slide the items
 * out and uncover them. Rows are built with their pictures off; switching a picture on reveals the
 * item, and an owned item still hidden has its price added to the shown money. Purchase reveals
 * take turns through the screen's revealQueue: the name is queued before the coroutine starts and
 * popped when the reveal ends or a click skips it. The functions at the end build the prefabs and
 * the screen's cards.
 */
#include "frontend/campaign/participant_panel.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "frontend/campaign/campaign_charts.h"
#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/core/localization.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/menus/character_select_panel.h"
#include "frontend/ui/popups/hint_queue.h"
#include "frontend/ui/popups/popup_parts.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/mathf.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/random.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/time.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/layout_element.h"
#include "platform/engine/ui/layout_group.h"
#include "platform/engine/ui/mask.h"
#include "simulation/campaign/campaign.h"

namespace frontend {

using platform::engine::Coroutine;
using platform::engine::GameObject;
using platform::engine::IEnumerator;
using platform::engine::Ref;
using platform::engine::Time;
using platform::engine::Vector2;
using platform::engine::Vector3;
namespace parts = popup_parts;

void ItemRow::Setup(const std::string& id, const Ref<platform::engine::Sprite>& sprite) {
  itemId = id;
  if (!image) return;
  image->SetSprite(sprite);
  // Rows start hidden; RecountPending reads this flag to tell whether the item has been revealed.
  image->SetEnabled(false);
}

// Returns a pointer into the definition's own ShopItems, so it holds only as long as that list is
// unchanged. Null when there is no campaign or definition, or the id is unknown.
const simulation::ShopItem* ParticipantPanel::FindItem(const std::string& id) const {
  if (!campaign_ || !campaign_->Definition) return nullptr;
  for (const simulation::ShopItem& item : campaign_->Def().ShopItems) {
    if (item.Id == id) return &item;
  }
  return nullptr;
}

ItemRow* ParticipantPanel::FindRow(const std::string& id) const {
  for (const Ref<ItemRow>& row : rows) {
    if (row && row->itemId == id) return row.get();
  }
  return nullptr;
}

// Call once per card, before Start: BuildItemRows appends to `rows` without clearing it, and Start
// subscribes to the campaign only if it is already set. The participant is kept as a plain
// pointer, so it has to live as long as the card uses it.
void ParticipantPanel::Setup(const std::shared_ptr<simulation::Campaign>& campaign,
                             const Ref<GuyMapping>& colourTable, simulation::Participant& shown,
                             bool isPlayer) {
  campaign_ = campaign;
  participant = &shown;
  if (shown.IsOut) gameObject()->SetActive(false);
  if (imageA) imageA->SetSprite(isPlayer ? imageASpritePlayer : imageASpriteOther);
  if (imageB) imageB->SetSprite(isPlayer ? imageBSpritePlayer : imageBSpriteOther);
  if (imageC) imageC->SetSprite(isPlayer ? imageCSpritePlayer : imageCSpriteOther);
  // All three values start equal, so the card opens on the real amount instead of counting up to
  // it.
  counterStart = displayedMoney = counterTarget = static_cast<float>(shown.Money());
  counterStartTime = Time::time();
  const std::string key = kNameKeyPrefix + shown.Name;
  if (nameText && Localization::IsLoaded() && Localization::HasKey(key)) {
    nameText->SetText(Localization::Get(key));
  }
  categoryTotals.clear();
  revealedCounts.clear();
  for (const auto& [label, titleKey] : categoryTitles) {
    // The category is an item kind ("upgrade"); its title is a text of its own.
    if (label) label->SetText(CampaignText(kCategoryKeyPrefix + titleKey));
    // Zeroed before BuildItemRows adds to the totals further down; the other order would wipe its
    // counts.
    categoryTotals[titleKey] = 0.0f;
    revealedCounts[titleKey] = 0.0f;
  }
  if (marker) {
    const bool anyShare = std::any_of(campaign->Participants.begin(), campaign->Participants.end(),
                                      [](const auto& p) { return p->Share > 0; });
    marker->SetActive(anyShare);
  }
  RefreshMoney(false);
  platform::engine::Color colour = platform::engine::Color::white();
  if (shown.Name.empty()) {
    if (badgeImage) badgeImage->gameObject()->SetActive(false);
  } else if (colourTable) {
    // A name the table lacks leaves this entry default-built, so its default colour is used, not
    // the white above; white is for an empty name or no table.
    GuyMap entry;
    for (const GuyMap& candidate : colourTable->entries) {
      if (candidate.key == shown.Name) {
        entry = candidate;
        break;
      }
    }
    if (badgeImage) {
      badgeImage->SetSprite(entry.portraitSprite);
      // Without a portrait the badge would be a blank white box.
      badgeImage->gameObject()->SetActive(entry.portraitSprite != nullptr);
    }
    colour = entry.itemColor;
  }
  if (colourGraphic) colourGraphic->SetColor(colour);
  BuildItemRows(*campaign);
  RefreshCategoryPercentages();
}

void ParticipantPanel::BuildItemRows(const simulation::Campaign& campaign) {
  if (!campaign.Definition) return;
  for (const simulation::ShopItem& item : campaign.Def().ShopItems) {
    const auto container = categoryContainers.find(item.Kind);
    // Skipped before the total is raised, so an item the card has no container for does not count
    // towards its category.
    if (container == categoryContainers.end() || !container->second) {
      platform::engine::Debug::LogError("ParticipantPanel: the item " + item.Id +
                                        " has the category " + item.Kind +
                                        ", which the card has no place for");
      continue;
    }
    // Counted even without a row prefab, since the percentages need only the totals.
    categoryTotals[item.Kind] += 1.0f;
    if (!rowPrefab) continue;
    const Ref<ItemRow> row =
        platform::engine::Object::Instantiate(rowPrefab, container->second->transform());
    if (!row) continue;
    try {
      Ref<platform::engine::Sprite> sprite;
      for (const ItemSprite& record : itemSprites) {
        if (record.ItemId == item.Id) {
          sprite = record.Sprite;
          break;
        }
      }
      row->Setup(item.Id, sprite);
    } catch (const std::exception&) {
      platform::engine::Debug::LogError("ParticipantPanel: the row of " + item.Id +
                                        " could not be set up");
    }
    // Kept even if Setup threw: the exception costs that row its content, not the rest of the
    // list.
    rows.push_back(row);
  }
}

void ParticipantPanel::RefreshCategoryPercentages() {
  for (const auto& [label, category] : percentageLabels) {
    if (!label) continue;
    const int32_t percent =
        charts::CategoryPercent(revealedCounts[category], categoryTotals[category]);
    label->SetText(std::to_string(percent) + kPercentSuffix + CampaignText(kPercentKey));
  }
}

// Rebuilds the set from nothing each time, so it follows rows as they are revealed. An item owned
// twice is counted once. With hidden items priced 300 and 200 the value is 500, and 200 once the
// first one's picture is on.
void ParticipantPanel::RecountPending() {
  pendingItems.clear();
  if (participant != nullptr && CampaignUI::Instance() != nullptr && campaign_) {
    for (const std::string& id : participant->OwnedItems) {
      const simulation::ShopItem* item = FindItem(id);
      if (item == nullptr || pendingItems.count(item) != 0) continue;
      // Counted while its row still hides it (a row without a picture counts as shown).
      const ItemRow* row = FindRow(id);
      const bool shown = row != nullptr && (!row->image || row->image->enabled());
      if (!shown) pendingItems.insert(item);
    }
  }
  pendingValue = 0.0f;
  for (const simulation::ShopItem* item : pendingItems) {
    pendingValue += static_cast<float>(item->Price);
  }
}

void ParticipantPanel::Update() {
  if (participant == nullptr) return;
  RecountPending();
  // Prices of hidden purchases are added back, so the amount does not give a purchase away before
  // its reveal. Money of 700 with a hidden item of 300 gives 1000; when its picture goes on, the
  // target drops to 700 and the display counts down.
  const float target = pendingValue + static_cast<float>(participant->Money());
  const float now = Time::time();
  if (target != counterTarget) {
    // Counting restarts from the amount on display, not from the old target, so a change in
    // mid-count causes no jump.
    counterStart = displayedMoney;
    counterTarget = target;
    counterStartTime = now;
  }
  displayedMoney = charts::CountedMoney(counterStart, counterTarget, now - counterStartTime);
  RefreshMoney(false);
}

void ParticipantPanel::RefreshMoney(bool showMarker) {
  if (participant == nullptr) return;
  // The flag can only switch the marker on; false leaves it as it is.
  if (showMarker && !participant->IsOut && marker) marker->SetActive(true);
  if (moneyText) {
    moneyText->SetColor(displayedMoney < 0.0f ? negativeColour : positiveColour);
    moneyText->SetText(PlatformHelpers::FormatMoney(false, displayedMoney));
  }
  if (shareText) shareText->SetText(std::to_string(participant->Share) + kShareSuffix);
  RefreshExtensionsLabel();
}

// Ends a running count at once by making start, target and display equal. Update recounts hidden
// items on the next frame, so the amount lasts only while no hidden item is pending.
void ParticipantPanel::ShowMoneyNow() {
  if (participant == nullptr) return;
  pendingValue = 0.0f;
  displayedMoney = counterStart = counterTarget = static_cast<float>(participant->Money());
  if (moneyText) {
    moneyText->SetColor(displayedMoney < 0.0f ? negativeColour : positiveColour);
    moneyText->SetText(PlatformHelpers::FormatMoney(false, displayedMoney));
  }
}

void ParticipantPanel::RefreshExtensionsLabel() {
  if (participant == nullptr) return;
  const int32_t left = participant->ExtensionsLeft;
  if (extensionsObject) extensionsObject->SetEnabled(left >= 1);
  if (extensionsText) extensionsText->SetText(left >= 1 ? std::to_string(left) : std::string());
}

void ParticipantPanel::ShowOwnedItems(const std::shared_ptr<simulation::Campaign>& campaign) {
  if (!gameObject()->activeInHierarchy() || participant == nullptr) return;
  // Without this reset a second call would count the owned items on top of the first call's.
  for (auto& [category, count] : revealedCounts) count = 0.0f;
  for (std::size_t i = 0; i < participant->OwnedItems.size(); ++i) {
    StartCoroutine(RevealItem(campaign, i, 0.0f));
    StartCoroutine(PopRow(i, false));
  }
}

IEnumerator ParticipantPanel::RevealItem(std::shared_ptr<simulation::Campaign> campaign,
                                         std::size_t ownedIndex, float delay) {
  (void)campaign;
  if (participant == nullptr || ownedIndex >= participant->OwnedItems.size()) co_return;
  // An owned id outside the definition is not the card's to count.
  if (const simulation::ShopItem* item = FindItem(participant->OwnedItems[ownedIndex])) {
    // Counted before the wait below, so `delay` lengthens the coroutine without postponing the
    // count.
    revealedCounts[item->Kind] += 1.0f;
  }
  RefreshCategoryPercentages();
  co_await platform::engine::WaitForSeconds{delay};
}

IEnumerator ParticipantPanel::PopRow(std::size_t ownedIndex, bool highlight) {
  if (participant == nullptr || ownedIndex >= participant->OwnedItems.size()) co_return;
  const std::string id = participant->OwnedItems[ownedIndex];
  ItemRow* found = FindRow(id);
  if (found == nullptr) co_return;
  // Held as a Ref so that the check after the yield can tell whether the row was destroyed
  // meanwhile; the plain pointer could not.
  const Ref<ItemRow> row(found);
  if (row->image) row->image->SetEnabled(true);
  if (!highlight) co_return;
  row->transform()->SetLocalScale(Vector3(popScale.x, popScale.y, 0.0f));
  float elapsed = 0.0f;
  while (elapsed <= kPopSeconds) {
    const float t = std::clamp(std::sin(elapsed / kPopSeconds * platform::engine::Mathf::PI * 0.8f),
                               0.0f, 1.0f);
    row->transform()->SetLocalScale(
        Vector3(popScale.x + (1.0f - popScale.x) * t, popScale.y + (1.0f - popScale.y) * t, 0.0f));
    co_yield nullptr;
    if (!row) co_return;
    elapsed += Time::deltaTime();
  }
  if (row->image) row->image->SetEnabled(true);
}

IEnumerator ParticipantPanel::Slide() {
  slideRunning_ = true;
  if (audioSource) {
    const Ref<platform::engine::AudioClip>& clip =
        stateFlag ? slideClipWhenSet : slideClipWhenClear;
    if (clip) audioSource->PlayOneShot(clip);
  }
  // Remembered because stateFlag flips only after the motion, while the sprite choice at the end
  // still needs the starting side.
  const bool wasSet = stateFlag;
  const Vector3 from = wasSet ? positionA : positionB;
  const Vector3 to = wasSet ? positionB : positionA;
  float elapsed = 0.0f;
  while (elapsed <= kSlideSeconds) {
    // Sine ease-out over a quarter wave: t is 0 at the start, about 0.71 at half time and 1 at
    // kSlideSeconds.
    const float t = std::sin(elapsed / kSlideSeconds * platform::engine::Mathf::PI * 0.5f);
    if (slideTransform) slideTransform->SetAnchoredPosition3D(from + (to - from) * t);
    co_yield nullptr;
    elapsed += Time::deltaTime();
  }
  // The last frame in the loop seldom falls exactly on kSlideSeconds, so the end position is set
  // outright.
  if (slideTransform) slideTransform->SetAnchoredPosition3D(to);
  stateFlag = !wasSet;
  slideRunning_ = false;
  if (toggleImage) toggleImage->SetSprite(wasSet ? toggleSpriteA : toggleSpriteB);
}

void ParticipantPanel::StartSlide() {
  // Raised here as well as in Slide, so that a wait on the flag sees the slide from the moment it
  // is requested.
  slideRunning_ = true;
  StartCoroutine(Slide());
}

bool ParticipantPanel::ScreenIdle() const {
  if (screen == nullptr) return true;
  if (screen->roundReport && screen->roundReport->activeInHierarchy()) return false;
  if (screen->currentPanel != CampaignUI::Kind::None) return false;
  return !(screen->hintQueue && screen->hintQueue->HasTarget());
}

// Takes its arguments by value because they must survive the waits. The participant's name has to
// be in revealQueue beforehand, as both callers see to, since the second wait asks for its turn by
// name.
IEnumerator ParticipantPanel::PlayPurchaseReveal(std::shared_ptr<simulation::Campaign> campaign,
                                                 std::string itemId) {
  const platform::engine::WaitUntil ready([this] {
    if (screen != nullptr) {
      for (const auto& guard : screen->openGuards) {
        if (guard && !guard()) return false;
      }
    }
    return ScreenIdle();
  });
  co_await ready;
  // Lets OnClicked see a reveal as pending while the card still waits for its turn.
  revealPending_ = true;
  const platform::engine::WaitUntil turn([this] {
    return screen == nullptr || participant == nullptr ||
           screen->revealQueue.IsTurnOf(participant->Name);
  });
  co_await turn;
  if (!revealPending_) co_return;  // skipped by a click meanwhile
  revealRoutine_ = StartCoroutine(RevealSequence(std::move(campaign), std::move(itemId)));
  StartSlide();
}

IEnumerator ParticipantPanel::RevealSequence(std::shared_ptr<simulation::Campaign> campaign,
                                             std::string itemId) {
  const platform::engine::WaitUntil idle([this] { return ScreenIdle(); });
  co_await idle;
  StartCoroutine(RevealItem(campaign, 0, 0.0f));
  const platform::engine::WaitWhile sliding([this] { return slideRunning_; });
  co_await sliding;
  // The counts start over, so the first item, counted before the wait for the slide, is not
  // counted twice.
  for (auto& [category, count] : revealedCounts) count = 0.0f;
  for (std::size_t i = 0; participant != nullptr && i < participant->OwnedItems.size(); ++i) {
    StartCoroutine(RevealItem(campaign, i, 0.0f));
    const std::string& id = participant->OwnedItems[i];
    if (const simulation::ShopItem* item = FindItem(id))
      pendingValue -= static_cast<float>(item->Price);
    // Only the item just bought gets the sound and the pop; the other owned items merely appear.
    // Waiting for PopRow keeps one row from starting before the previous one is done.
    const bool bought = id == itemId;
    if (bought) PlayRevealSound(-0.2f, 0.5f);
    co_await PopRow(i, bought);
  }
  // Lowered before the last wait, so that a click during it reaches OnCardClicked with no reveal
  // pending; a skip there would pop the queue as well as the pop below.
  revealPending_ = false;
  // Two slides at once would both write the position and flip stateFlag, so the closing slide
  // waits for a running one.
  const platform::engine::WaitWhile stillSliding([this] { return slideRunning_; });
  co_await stillSliding;
  StartSlide();
  // Popping gives the turn to the next card in the queue, without waiting for this card's slide to
  // end.
  if (screen != nullptr) screen->revealQueue.PopHead();
  pendingValue = 0.0f;
}

void ParticipantPanel::OnClicked() {
  const std::string name = participant != nullptr ? participant->Name : std::string();
  const charts::RevealQueue empty;
  const charts::RevealQueue& queue = screen != nullptr ? screen->revealQueue : empty;
  switch (charts::OnCardClicked(slideRunning_, revealPending_, queue, name)) {
    case charts::CardClick::Slide:
      StartSlide();
      break;
    case charts::CardClick::SkipReveal:
      // Stopped first: a sequence left running would reset the counts again and pop the queue a
      // second time.
      if (revealRoutine_) StopCoroutine(revealRoutine_);
      revealRoutine_ = Coroutine();
      // Also ends a PlayPurchaseReveal still waiting for its turn, which returns once it finds the
      // flag down.
      revealPending_ = false;
      ShowOwnedItems(campaign_);
      if (screen != nullptr) screen->revealQueue.PopHead();
      StartSlide();
      break;
    case charts::CardClick::Nothing:
      break;
  }
}

void ParticipantPanel::PlayRevealSound(float minimum, float maximum) {
  if (!audioSource) return;
  // The bounds are offsets from normal pitch: -0.2 and 0.5, as RevealSequence passes, give a pitch
  // between 0.8 and 1.5.
  audioSource->pitch = platform::engine::Random::Range(minimum, maximum) + 1.0f;
  audioSource->Play();
}

void ParticipantPanel::Start() {
  // The handlers capture a Ref instead of `this`, so they can test whether the card still exists
  // when an event arrives.
  const Ref<ParticipantPanel> self(this);
  if (screen != nullptr) {
    stateChanged_ = screen->StateChanged.Subscribe([self](const ScreenEventArgs&) {
      if (self && self->participant != nullptr && self->participant->IsOut) {
        self->gameObject()->SetActive(false);
      }
    });
  }
  if (campaign_) {
    itemsBought_ = campaign_->ItemsBought.Subscribe(
        [self](const void* const&, const simulation::ItemsBoughtEventArgs& e) {
          if (self && self->participant != nullptr && e.Participant != nullptr &&
              e.Participant->Name == self->participant->Name) {
            self->RecountPending();
          }
        });
  }
}

void ParticipantPanel::OnDestroy() {
  stateChanged_.Reset();
  itemsBought_.Reset();
}

// ---- Prefabs and the screen's cards ----

namespace {

constexpr Vector2 kCardSize{420.0f, 150.0f};
constexpr float kCardItemsWidth = 360.0f;

}  // namespace

void RegisterParticipantPanelPrefabs() {
  platform::engine::PrefabRegistry::Register(kItemRowPrefab, [] {
    const Ref<GameObject> root = parts::Child(nullptr, "ItemRow");
    parts::PlaceCentred(root, {0.0f, 0.0f}, {40.0f, 40.0f});
    // Its size in the category's row (a layout would otherwise fold it to nothing).
    const auto size = root->AddComponent<platform::engine::LayoutElement>();
    size->SetPreferredWidth(40.0f);
    size->SetPreferredHeight(40.0f);
    const Ref<ItemRow> row = root->AddComponent<ItemRow>();
    row->image = root->AddComponent<platform::engine::Image>();
    row->image->SetColor(parts::kButtonColour);
    row->image->raycastTarget = false;
    return root;
  });
  platform::engine::PrefabRegistry::Register(kParticipantPanelPrefab, [] {
    const Ref<GameObject> root = parts::Child(nullptr, "ParticipantCard");
    parts::PlaceCentred(root, {0.0f, 0.0f}, kCardSize);
    // Its size in the screen's column of cards, one under the other.
    const auto size = root->AddComponent<platform::engine::LayoutElement>();
    size->SetPreferredWidth(kCardSize.x);
    size->SetPreferredHeight(kCardSize.y);
    const Ref<ParticipantPanel> card = root->AddComponent<ParticipantPanel>();
    // The sliding part: the header stays, the items slide out to the right. A card at rest (its
    // state flag clear) stands at position B, its items behind the header; a slide from there
    // ends at position A, the items beside the card. They show only through a window beside the
    // header: on their way out and back none of them lies half under the header, where the part
    // left over would be read on the participant's colour.
    const Ref<GameObject> window = parts::Child(root, "Window");
    // (420 + 360) / 2 = 390, so the window reaches from 210, the card's right edge, to 570.
    const float windowX = (kCardSize.x + kCardItemsWidth) * 0.5f;
    parts::PlaceCentred(window, {windowX, 0.0f}, {kCardItemsWidth, kCardSize.y});
    window->AddComponent<platform::engine::RectMask2D>();
    const Ref<GameObject> slide = parts::Child(window, "Slide");
    parts::PlaceCentred(slide, {-windowX, 0.0f}, kCardSize);
    card->slideTransform = slide->transform().As<platform::engine::RectTransform>();
    // 360 - 390 = -30 against -390 at rest: a slide travels 360, the width of the items part.
    card->positionA = Vector3(kCardItemsWidth - windowX, 0.0f, 0.0f);
    card->positionB = Vector3(-windowX, 0.0f, 0.0f);
    const Ref<GameObject> items = parts::Child(slide, "Items");
    parts::PlaceCentred(items, {kCardSize.x * 0.5f - kCardItemsWidth * 0.5f + 10.0f, 0.0f},
                        {kCardItemsWidth, kCardSize.y - 20.0f});
    parts::Panel(items);
    // The only category this prefab has a container for; BuildItemRows logs an error for an item
    // of another kind and leaves it out.
    const std::string category(simulation::ShopItem::DefaultKind);
    const Ref<GameObject> rowsParent = parts::Child(items, "Rows");
    parts::PlaceCentred(rowsParent, {0.0f, -10.0f}, {kCardItemsWidth - 20.0f, 60.0f});
    const auto layout = rowsParent->AddComponent<platform::engine::HorizontalLayoutGroup>();
    layout->spacing = 6.0f;
    layout->childForceExpandWidth = false;
    card->categoryContainers[category] = rowsParent;
    // The category's name and how much of it is done, side by side on one line: the done part
    // ("0% コンプリート") wrapped onto a second line in a narrower box.
    const Ref<platform::engine::Text> title =
        parts::CentredText(items, "Title", {-90.0f, 45.0f}, {170.0f, 30.0f}, 20);
    card->categoryTitles[title] = category;
    const Ref<platform::engine::Text> percent =
        parts::CentredText(items, "Percent", {85.0f, 45.0f}, {180.0f, 30.0f}, 20);
    card->percentageLabels[percent] = category;

    const Ref<GameObject> header = parts::Child(root, "Header");
    parts::PlaceCentred(header, {0.0f, 0.0f}, kCardSize);
    card->colourGraphic = header->AddComponent<platform::engine::Image>();
    const Ref<GameObject> badge = parts::Child(header, "Badge");
    parts::PlaceCentred(badge, {-170.0f, 30.0f}, {60.0f, 60.0f});
    card->badgeImage = badge->AddComponent<platform::engine::Image>();
    card->badgeImage->raycastTarget = false;
    card->nameText = parts::CentredText(header, "Name", {30.0f, 45.0f}, {320.0f, 40.0f}, 26);
    card->moneyText = parts::CentredText(header, "Money", {30.0f, 0.0f}, {320.0f, 40.0f}, 28);
    card->shareText = parts::CentredText(header, "Share", {-120.0f, -45.0f}, {140.0f, 36.0f}, 22);
    card->extensionsText =
        parts::CentredText(header, "Extensions", {120.0f, -45.0f}, {140.0f, 36.0f}, 22);
    // The label is its own on/off object, so RefreshExtensionsLabel enables and disables the text
    // itself.
    card->extensionsObject = card->extensionsText;
    // The money text is left out because RefreshMoney colours it by sign.
    for (const Ref<platform::engine::Text>& text :
         {card->nameText, card->shareText, card->extensionsText}) {
      text->SetColor(ParticipantPanel::kHeaderTextColour);
    }
    const Ref<GameObject> markerObject = parts::Child(header, "Marker");
    parts::PlaceCentred(markerObject, {-190.0f, -50.0f}, {20.0f, 20.0f});
    markerObject->AddComponent<platform::engine::Image>()->SetColor(parts::kFieldColour);
    card->marker = markerObject;
    const parts::LabelledButton toggle =
        parts::MakeButton(header, "Toggle", {190.0f, 0.0f}, {36.0f, kCardSize.y - 20.0f});
    toggle.label->SetText(">");
    card->toggleImage = toggle.button->GetComponent<platform::engine::Image>();
    toggle.button->onClick.AddListener([card] {
      if (card) card->OnClicked();
    });
    card->audioSource = root->AddComponent<platform::engine::AudioSource>();
    card->audioSource->playOnAwake = false;
    // The loaded prefab is dereferenced at once, so kItemRowPrefab has to be registered before
    // this builder runs.
    card->rowPrefab =
        platform::engine::Resources::Load<platform::engine::Prefab>(kItemRowPrefab)->As<ItemRow>();
    return root;
  });
}

void BuildParticipantPanels(CampaignUI& screen, const Ref<platform::engine::Transform>& parent) {
  const auto campaign = CampaignUI::GetCampaign();
  if (!campaign || !parent) return;
  if (!platform::engine::PrefabRegistry::Contains(kParticipantPanelPrefab)) {
    RegisterParticipantPanelPrefabs();
  }
  const auto prefab =
      platform::engine::Resources::Load<platform::engine::Prefab>(kParticipantPanelPrefab);
  const Ref<GuyMapping> looks = ReportLooks(*campaign);
  // The round just finished, as its record keeps it: who bought what.
  const report::ReportSource source = RunningReportSource();
  const report::RoundEntry* last = nullptr;
  for (const report::RoundEntry& entry : source.Rounds) {
    // In round 4 this picks the record of round 3. `last` points into `source`, which has to stay
    // alive for the loop below.
    if (entry.Round == campaign->Round - 1) last = &entry;
  }
  for (std::size_t i = 0; i < campaign->Participants.size(); ++i) {
    simulation::Participant& participant = *campaign->Participants[i];
    const Ref<ParticipantPanel> card =
        platform::engine::Object::Instantiate(prefab->As<ParticipantPanel>(), parent);
    if (!card) continue;
    card->screen = &screen;
    // The name as it stands, unless the language has a text for it.
    if (card->nameText) card->nameText->SetText(participant.Name);
    card->Setup(campaign, looks, participant, i == 0);
    screen.participantPanels.push_back(card);
    // Items is matched to Participants by index; a record with fewer entries means nothing bought.
    const std::vector<std::string>* bought =
        last != nullptr && i < last->Items.size() ? &last->Items[i].BoughtIds : nullptr;
    if (bought != nullptr && !bought->empty() && screen.roundNews) {
      // Queued before the coroutine starts, because the coroutine waits for this name's turn.
      screen.revealQueue.Enqueue(participant.Name);
      // Only the last item bought is played up; the round's earlier ones appear with the other
      // owned items.
      card->StartCoroutine(card->PlayPurchaseReveal(campaign, bought->back()));
    } else {
      card->ShowOwnedItems(campaign);
    }
  }
}

// Finds the card by the participant's address. The name is queued only once a card is found, since
// a name without a card would never be popped and would hold up the others.
void RevealPurchase(CampaignUI& screen, const simulation::Participant& participant,
                    const std::string& itemId) {
  const auto campaign = CampaignUI::GetCampaign();
  if (!campaign) return;
  for (const Ref<ParticipantPanel>& card : screen.participantPanels) {
    if (!card || card->participant != &participant) continue;
    screen.revealQueue.Enqueue(participant.Name);
    card->StartCoroutine(card->PlayPurchaseReveal(campaign, itemId));
    return;
  }
}

}  // namespace frontend
