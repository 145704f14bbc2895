/*
 * Builds the rows of the shop, shows the details of the row picked and passes a purchase on to the
 * screen. Populate turns a ShopListing into rows and stores an action and a description under each
 * row's index; SelectShopEntry reads them back by that index and leaves the action in
 * pendingAction, which Close runs. The action raises the screen's purchase request, and its answer
 * rebuilds the rows through OnItemHandled. The listing, the two maps and newCount therefore belong
 * together and are renewed together in Populate, while the seen marks live in the saved game.
 */
#include "frontend/campaign/shop_panel.h"

#include <algorithm>
#include <utility>

#include "frontend/app/game_session.h"
#include "frontend/app/scene_loader.h"
#include "frontend/campaign/campaign_panel_frame.h"
#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/panel_entry.h"
#include "frontend/core/localization.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/ui/popups/hint_queue.h"
#include "frontend/ui/popups/popup_parts.h"
#include "platform/engine/core/object.h"

namespace frontend {

using platform::engine::GameObject;
using platform::engine::Object;
using platform::engine::Ref;

namespace {

// Changes only the ASCII letters A to Z and leaves other bytes alone, so the keys built from it
// don't depend on the locale.
std::string ShopLower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  });
  return text;
}

constexpr platform::engine::Color kPriceColour{1.0f, 1.0f, 1.0f, 1.0f};
constexpr platform::engine::Color kExpensiveColour{0.9f, 0.3f, 0.25f, 1.0f};

// Compares the message text, both of the hint on show and of those still waiting. Items without a
// message never match.
bool IsQueued(const HintQueue& queue, const std::string& text) {
  const auto holds = [&](const HintQueue::ItemPtr& item) {
    return item && item->Message && *item->Message == text;
  };
  return holds(queue.Current) || std::any_of(queue.Items.begin(), queue.Items.end(), holds);
}

}  // namespace

std::string ShopKindName(ShopKind kind) {
  switch (kind) {
    case ShopKind::Upgrade:
      return std::string(simulation::ShopItem::DefaultKind);
  }
  // Reached for a value outside the enum, for instance one cast from a number, which then counts
  // as the default kind.
  return std::string(simulation::ShopItem::DefaultKind);
}

// The listing points at items inside the campaign's definition and copies none, so it must not
// outlive that definition. Without a definition both lists stay empty.
ShopListing ListShop(const simulation::Campaign& campaign, const simulation::Participant& who,
                     std::string_view kindName) {
  ShopListing listing;
  if (!campaign.Definition) return listing;
  for (const simulation::ShopItem& item : campaign.Def().ShopItems) {
    if (item.Kind == kindName && campaign.IsItemAvailable(item, who)) {
      listing.Available.push_back(&item);
    }
  }
  for (const std::string& id : who.OwnedItems) {
    const simulation::ShopItem* item = campaign.Def().FindShopItem(id);
    // An owned id that the definition doesn't know is skipped, so Owned can be shorter than the
    // participant's own list.
    if (item != nullptr && item->Kind == kindName) listing.Owned.push_back(item);
  }
  // OwnedItems grows at its end, so reversing puts the latest first: survey-team, low-rates
  // becomes low-rates, survey-team.
  std::reverse(listing.Owned.begin(), listing.Owned.end());
  return listing;
}

std::string ShopPanel::TitleFor(const simulation::ShopItem& item) {
  const auto campaign = CampaignUI::GetCampaign();
  bool affordable = false;
  if (campaign && !campaign->Participants.empty()) {
    const simulation::Participant& player = campaign->Player();
    // Money equal to the price is enough, and an owned item never reads as too expensive, however
    // little money is left. Without a campaign or participants the expensive title is used.
    affordable = player.Money() >= item.Price ||
                 std::find(player.OwnedItems.begin(), player.OwnedItems.end(), item.Id) !=
                     player.OwnedItems.end();
  }
  // The price with the region's money sign, as every other price reads ("¥1,500", not "1,500").
  return CampaignText(
      affordable ? kTitleAffordableKey : kTitleExpensiveKey,
      {"title", CampaignText(item.GetTitleKey()), "price",
       PlatformHelpers::PickByRegion() + PlatformHelpers::FormatGrouped(item.Price)});
}

bool ShopPanel::HasSeen(const std::string& itemId) {
  const auto& seen = GameSession::StringListA();
  // The entry looked for is the prefix and the id joined, such as shop_seen_cheap-scanners.
  // SelectShopEntry writes the same form, so a change to one needs the other, and entries already
  // saved would no longer match.
  return std::find(seen.begin(), seen.end(), kSeenPrefix + itemId) != seen.end();
}

void ShopPanel::UpdateVisibility() {
  CampaignPanel::UpdateVisibility();
  RefreshMarker();
}

// Looks for an available item whose first round is the current one; an item left unbought from an
// earlier round doesn't count. The badge also shows for unseen rows, but the return value leaves
// those out, so false doesn't mean that the badge is off.
bool ShopPanel::RefreshMarker() {
  const auto campaign = CampaignUI::GetCampaign();
  bool result = false;
  if (screen != nullptr && screen->panelsEnabled && gameObject()->activeInHierarchy() && campaign &&
      campaign->Definition && !campaign->Participants.empty() && !campaign->IsPastLastRound() &&
      !campaign->IsOver()) {
    const std::string kindName = ShopKindName(shopKind);
    const simulation::Participant& player = campaign->Player();
    for (const simulation::ShopItem& item : campaign->Def().ShopItems) {
      if (item.Kind == kindName && item.MinRound == campaign->Round &&
          campaign->IsItemAvailable(item, player)) {
        result = true;
        break;
      }
    }
  }
  UpdateForParticipant(result || newCount > 0);
  return result;
}

void ShopPanel::OnFrameBuilt() {
  CampaignPanel::OnFrameBuilt();
  if (frame) {
    // The details area: the price and the lock beside the caption, the item's icon.
    const Ref<GameObject> root = frame->gameObject();
    priceText = popup_parts::CentredText(root, "Price", {300.0f, -240.0f}, {220.0f, 50.0f}, 30);
    priceText->SetText(std::string());
    lockObject = popup_parts::Child(root, "Lock");
    popup_parts::PlaceCentred(lockObject, {300.0f, -190.0f}, {60.0f, 40.0f});
    popup_parts::CentredText(lockObject, "Text", {0.0f, 0.0f}, {200.0f, 40.0f}, 24)
        ->SetText(CampaignText(kLockedKey));
    const Ref<GameObject> iconObject = popup_parts::Child(root, "DetailsIcon");
    popup_parts::PlaceCentred(iconObject, {-360.0f, -240.0f}, {80.0f, 80.0f});
    detailsIcon = iconObject->AddComponent<platform::engine::Image>();
    // Stays off until a selection gives it a sprite.
    detailsIcon->SetEnabled(false);
    if (drawerPrefab) {
      drawer = Object::Instantiate(drawerPrefab->As<SlidePanel>(), frame->transform());
      if (drawer) drawer->Close();
    }
  }
  if (lockObject) lockObject->SetActive(false);
  // The frame's confirm buys the selected item: it says so, not the frame's general "Go".
  if (confirmControl) {
    if (const auto label =
            confirmControl->gameObject()->GetComponentInChildren<platform::engine::Text>(true)) {
      label->SetText(CampaignText(kActionKey));
    }
  }
  UpdateForParticipant(false);
}

void ShopPanel::ClearDetails() {
  // Drops the choice along with its display, so that a later Close can't buy an item whose details
  // are gone.
  pendingAction = nullptr;
  if (detailsIcon) detailsIcon->SetEnabled(false);
  if (priceText) priceText->SetText(std::string());
  if (lockObject) lockObject->SetActive(false);
}

void ShopPanel::Close() {
  CampaignPanel::Close();
  // The action is moved into a local because running it can rebuild the rows before it returns:
  // Populate then clears both actions and pendingAction, and the function being run must survive
  // that. ClearDetails comes after the action and resets the moved-from member.
  const std::function<void()> action = std::move(pendingAction);
  if (action) action();
  RefreshTexts();
  ClearDetails();
  RefreshState();
}

void ShopPanel::HideContent() {
  CampaignPanel::HideContent();
  RefreshTexts();
  ClearDetails();
}

void ShopPanel::HideFrame() {
  CampaignPanel::HideFrame();
  if (drawer) drawer->Close();
}

void ShopPanel::AddHeader(const char* key) {
  // Without a prefab or container no heading is made and headers doesn't grow; Populate reads the
  // size of headers to learn which case it was.
  if (!headerPrefab || !entryContainer) return;
  const Ref<GameObject> header =
      platform::engine::detail::InstantiatePrefab(headerPrefab, entryContainer, false);
  if (!header) return;
  if (const auto text = header->GetComponentInChildren<platform::engine::Text>()) {
    text->SetText(CampaignText(key));
  }
  headers.push_back(header);
}

// The result points into the icon set's list, so it holds only while that list is unchanged. Null
// means that the item has no record.
const RegionalVariant* ShopPanel::IconOf(const simulation::ShopItem& item) const {
  if (!icons) return nullptr;
  for (const RegionalVariant& record : icons->Variants) {
    if (record.Key == item.Id) return &record;
  }
  return nullptr;
}

void ShopPanel::HandItem(const simulation::ShopItem& item) {
  if (screen == nullptr) return;
  const Ref<ShopPanel> self(this);
  // The screen answers through the callback, which may run before Raise returns. It holds a Ref
  // and tests it, in case the panel is gone by then.
  screen->PurchaseRequested.Raise({[self](bool done) {
                                     if (self) self->OnItemHandled(done);
                                   },
                                   &item});
}

// The answer's value is ignored: the rows are rebuilt after a refusal too. Passing false keeps
// this rebuild from queueing the hints for new items again.
void ShopPanel::OnItemHandled(bool) {
  if (screen != nullptr) screen->RaiseStateChanged();
  RefreshContent(false);
}

void ShopPanel::Populate(bool markNew) {
  Clear();
  headers.clear();
  actions.clear();
  descriptions.clear();
  selected = nullptr;
  newCount = 0;
  ClearDetails();
  const auto campaign = CampaignUI::GetCampaign();
  if (!campaign || !campaign->Definition || campaign->Participants.empty() ||
      CampaignUI::IsCampaignOver()) {
    return;
  }
  const simulation::Participant& player = campaign->Player();
  const std::string kindName = ShopKindName(shopKind);
  listing = ListShop(*campaign, player, kindName);
  const Ref<ShopPanel> self(this);
  // Fills the action and description for an index and then adds the row. Available items take the
  // indices from 0 and owned ones follow on, so with three for sale the first owned row is 3;
  // SelectShopEntry undoes this sum and must change with it.
  const auto addRow = [&](const simulation::ShopItem& item, int32_t index, bool owned) {
    PanelEntryDetails details;
    details.PrefabKey = kRowKey;
    // Gives for example upgrade.cheap-scanners.
    details.ConditionKey = ShopLower(kindName) + kKeySeparator + ShopLower(item.Id);
    details.Id = index;
    details.Label = TitleFor(item);
    details.SelectedTitle = details.Label;
    details.ClickArgument = CampaignText(kActionKey);
    if (const RegionalVariant* record = IconOf(item)) details.Icon = record->Icon;
    const std::string title = details.Label;
    details.Click = [self, index, title] {
      if (self) self->SelectShopEntry(index, title);
    };
    // Points at the definition's item and not at a slot of the listing, so the action stays valid
    // when the listing is replaced.
    const simulation::ShopItem* handed = &item;
    actions[index] = [self, handed] {
      if (self) self->HandItem(*handed);
    };
    descriptions[index] = CampaignText(item.GetDescriptionKey());
    const std::size_t before = entries.size();
    AddEntry(std::move(details));
    // AddEntry may add no row. The empty Ref tells the caller to leave the item out of the row and
    // new counts.
    if (entries.size() == before) return Ref<PanelEntry>();
    const Ref<PanelEntry> entry = entries.back();
    if (owned && entry->button) {
      entry->normalColours.normalColor = kOwnedColour;
      auto colours = entry->button->colors;
      colours.normalColor = kOwnedColour;
      entry->button->colors = colours;
    }
    return entry;
  };

  if (!listing.Available.empty()) AddHeader(kAvailableHeadingKey);
  // Is 1 if the heading for available items was made, otherwise 0.
  const std::size_t firstHeader = headers.size();
  int32_t rows = 0;
  for (std::size_t i = 0; i < listing.Available.size(); ++i) {
    const simulation::ShopItem& item = *listing.Available[i];
    const Ref<PanelEntry> entry = addRow(item, static_cast<int32_t>(i), false);
    const bool newThisRound = item.MinRound == campaign->Round && Localization::IsLoaded() &&
                              Localization::HasKey(item.GetTextKeyC()) &&
                              campaign->Round >= RequiredRound();
    // The hint doesn't depend on the row having been made, so it stands before the check of entry.
    // The IsQueued test keeps repeated rebuilds from queueing the same text twice.
    if (markNew && newThisRound && screen != nullptr && screen->hintQueue &&
        SceneLoader::State().CampaignLevelEnded) {
      const std::string note = CampaignText(item.GetTextKeyC());
      if (!IsQueued(*screen->hintQueue, note)) screen->ShowHint(*this, note, {});
    }
    if (!entry) continue;
    ++rows;
    // New here means never selected, whatever round the item came in, so a fresh game counts every
    // available row.
    const bool isNew = !HasSeen(item.Id);
    entry->SetHighlighted(isNew);
    if (isNew) ++newCount;
  }
  // The heading was made but none of its rows was, so it is taken away again and no heading stands
  // over nothing.
  if (rows == 0 && firstHeader == 1) {
    Object::Destroy(Ref<Object>(headers.front()));
    headers.clear();
  }
  if (!listing.Owned.empty()) {
    AddHeader(kOwnedHeadingKey);
    const auto base = static_cast<int32_t>(listing.Available.size());
    for (std::size_t j = 0; j < listing.Owned.size(); ++j) {
      addRow(*listing.Owned[j], base + static_cast<int32_t>(j), true);
    }
  }
  UpdateForParticipant(newCount > 0);
}

void ShopPanel::SelectShopEntry(int32_t index, const std::string& title) {
  if (index < 0) return;
  const auto available = static_cast<int32_t>(listing.Available.size());
  const auto owned = static_cast<int32_t>(listing.Owned.size());
  if (index >= available + owned) return;
  const bool isOwned = index >= available;
  selected = isOwned ? listing.Owned[static_cast<std::size_t>(index - available)]
                     : listing.Available[static_cast<std::size_t>(index)];
  const simulation::ShopItem& item = *selected;
  const RegionalVariant* record = IconOf(item);
  // Any one of the three makes the item pictured, so a record with only a linked object opens the
  // drawer too.
  const bool pictured =
      record != nullptr && (record->Icon || record->GetActive() || record->Linked);
  SelectEntry(index, title);
  if (titleText) titleText->SetText(title);
  const auto campaign = CampaignUI::GetCampaign();
  const int32_t money =
      campaign && !campaign->Participants.empty() ? campaign->Player().Money() : 0;
  if (!pictured || !drawer) {
    if (drawer && !drawer->IsClosed() && !drawer->Closing) drawer->Close();
    if (isOwned) {
      if (lockObject) lockObject->SetActive(false);
      if (priceText) priceText->SetText(std::string());
      SetContentVisible(false);
      SetDetailsVisible(false);
    } else {
      // With a price of 1500, money of 1499 locks the item and 1500 does not.
      const bool tooExpensive = money < item.Price;
      SetContentVisible(!tooExpensive);
      if (lockObject) lockObject->SetActive(tooExpensive);
      SetDetailsVisible(false);
      if (priceText) {
        priceText->SetText(PlatformHelpers::FormatMoneyRounded(static_cast<float>(item.Price)));
        priceText->SetColor(tooExpensive ? kExpensiveColour : kPriceColour);
      }
    }
    if (captionText) captionText->SetText(descriptions[index]);
    // A record with an icon counts as pictured, so this applies only when the panel has no drawer.
    if (detailsIcon && record != nullptr && record->Icon) {
      detailsIcon->SetSprite(record->Icon);
      detailsIcon->SetEnabled(true);
    }
  } else {
    if (!drawer->IsOpen() && !drawer->Opening) drawer->Open();
    const Ref<ShopPanel> self(this);
    drawer->ShowItem(item, record, {[self] {
                       if (self) self->Close();
                     }});
    SetContentVisible(false);
    SetDetailsVisible(false);
    if (isOwned) {
      // Must follow ShowItem, which picks the button or the note by the player's money; an owned
      // item needs neither.
      if (drawer->BuyButton) drawer->BuyButton->gameObject()->SetActive(false);
      if (drawer->TooExpensive) drawer->TooExpensive->SetActive(false);
    } else {
      const Ref<SlidePanel> slide = drawer;
      // Wraps the row's action so that the drawer shuts after the purchase has been handed over.
      // The old action is copied into the wrapper before the map slot is overwritten.
      actions[index] = [first = actions[index], slide] {
        if (first) first();
        if (slide) slide->Close();
      };
    }
  }
  // Taken after the branches, so that it includes the drawer's wrapper.
  pendingAction = actions[index];
  std::vector<std::string>& seen = GameSession::StringListA();
  // The check keeps the saved list free of duplicates when a row is selected again.
  if (!HasSeen(item.Id)) seen.push_back(kSeenPrefix + item.Id);
  for (const Ref<PanelEntry>& entry : entries) {
    if (entry && entry->id == index) entry->SetHighlighted(false);
  }
  // Every selection counts down, also of a row seen before; the count stays at 0 or above.
  newCount = std::max(0, newCount - 1);
  if (newCount == 0) UpdateForParticipant(false);
}

}  // namespace frontend
