/*
 * Decides which gallery entries are open, fills the screen with one slot per entry and shows the
 * details of the chosen one. Setup must run first: it keeps the saved game, works out each lock
 * and creates the slots. Clicks on slots and the previous and next buttons then all lead to
 * ShowEntry, which also records the entry as viewed in the saved game's flags. After Setup the
 * lock state lives in the slots, so stepping and buying work on them and not on the entries'
 * requirements.
 */
#include "frontend/campaign/gallery_view.h"

#include <algorithm>
#include <utility>

#include "frontend/app/achievements.h"
#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/campaign_ui.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/object.h"

namespace frontend {

using platform::engine::GameObject;
using platform::engine::Object;
using platform::engine::Ref;

// Built on the first call and shared afterwards; the reference stays valid for the rest of the
// program.
const std::vector<GalleryEntry>& CampaignGalleryEntries() {
  // Twenty pictures of the campaign, opened by its rounds, stages and upgrades; their texts are
  // "campaign.gallery.entry<n>.name" and ".description".
  static const std::vector<GalleryEntry> entries = [] {
    // An empty item and a -1 mean that there is no such requirement, so the first two entries are
    // always open.
    struct Lock {
      const char* item;
      int32_t stage;
      int32_t round;
    };
    constexpr Lock kLocks[] = {
        {"", -1, -1},
        {"", -1, -1},
        {"", -1, 2},
        {"", -1, 2},
        {"", -1, 3},
        {"", -1, 3},
        {"", 1, -1},
        {"", 1, -1},
        {"", -1, 4},
        {"", -1, 5},
        {"", -1, 6},
        {"", 2, -1},
        {"", 2, -1},
        {"", -1, 8},
        {"", -1, 10},
        {"cheap-scanners", -1, -1},
        {"survey-team", -1, -1},
        {"pump-licence", 1, -1},
        {"low-rates", -1, -1},
        {"", 3, -1},
    };
    std::vector<GalleryEntry> list;
    // The text keys count from 1 and the list from 0: the entry at index 0 uses
    // "campaign.gallery.entry1.name".
    int32_t n = 1;
    for (const Lock& lock : kLocks) {
      GalleryEntry entry;
      const std::string key = "campaign.gallery.entry" + std::to_string(n++);
      entry.NameKey = key + ".name";
      entry.DescriptionKey = key + ".description";
      entry.RequiredItem = lock.item;
      entry.RequiredStageA = lock.stage;
      entry.RequiredStageB = lock.stage;
      entry.RequiredRound = lock.round;
      list.push_back(std::move(entry));
    }
    return list;
  }();
  return entries;
}

namespace gallery {

// The last requirement present decides alone: an item over a round, and a round over a stage. An
// entry that names "pump-licence" and stage 1 is open as soon as the item is owned, even in stage
// 0, and stays locked without it in any later stage.
bool IsLocked(const GalleryEntry& entry, const simulation::Campaign& campaign, bool useStageB) {
  const int32_t stage = useStageB ? entry.RequiredStageB : entry.RequiredStageA;
  bool locked = stage >= 0 && campaign.GetCurrentStageIndex() < stage;
  if (entry.RequiredRound >= 0) locked = campaign.Round < entry.RequiredRound;
  if (!entry.RequiredItem.empty()) {
    // Without participants there is no player whose items could be searched, so the entry counts
    // as locked.
    if (campaign.Participants.empty()) return true;
    const auto& owned = campaign.Player().OwnedItems;
    locked = std::find(owned.begin(), owned.end(), entry.RequiredItem) == owned.end();
  }
  return locked;
}

// Finds the nearest unlocked entry in the direction of step, not counting index itself, or gives
// -1 past either end. It does not wrap around. The step must not be 0, or a locked entry would be
// tested forever. Counting in 64 bits keeps index + step from overflowing.
int32_t NeighbourUnlocked(const std::vector<bool>& locked, int32_t index, int32_t step) {
  for (int64_t i = int64_t{index} + step; i >= 0 && i < static_cast<int64_t>(locked.size());
       i += step) {
    if (!locked[static_cast<std::size_t>(i)]) return static_cast<int32_t>(i);
  }
  return -1;
}

}  // namespace gallery

// --- GallerySlotButton ---

void GallerySlotButton::ClearListeners() {
  if (unavailableButton) unavailableButton->onClick.RemoveAllListeners();
  if (numberedButton) numberedButton->onClick.RemoveAllListeners();
}

// Expects the old listeners to be cleared already. Whichever button is shown gets the same click,
// so an unavailable slot can still be opened, and an empty callback makes the click do nothing.
void GallerySlotButton::ShowByAvailability(int32_t index, std::function<void(int32_t)> callback) {
  const auto click = [callback = std::move(callback), index] {
    if (callback) callback(index);
  };
  if (available) {
    if (unavailableButton) unavailableButton->gameObject()->SetActive(false);
    if (numberedButton) {
      numberedButton->gameObject()->SetActive(true);
      numberedButton->onClick.AddListener(click);
    }
    // Players see numbers from 1, while the callback gets the index from 0.
    if (numberText) numberText->SetText(std::to_string(index + 1));
  } else {
    if (unavailableButton) {
      unavailableButton->gameObject()->SetActive(true);
      unavailableButton->SetInteractable(true);
      unavailableButton->onClick.AddListener(click);
    }
    if (numberedButton) numberedButton->gameObject()->SetActive(false);
    if (numberText) numberText->SetText(std::string());
  }
}

// A lock outranks availability: a locked slot shows its disabled button and gets no listener, so
// the callback is dropped.
void GallerySlotButton::Setup(bool isLocked, bool isAvailable, int32_t index,
                              std::function<void(int32_t)> callback) {
  available = isAvailable;
  locked = isLocked;
  ClearListeners();
  if (locked) {
    if (unavailableButton) {
      unavailableButton->gameObject()->SetActive(true);
      unavailableButton->SetInteractable(false);
    }
    if (numberedButton) numberedButton->gameObject()->SetActive(false);
    return;
  }
  ShowByAvailability(index, std::move(callback));
}

// Takes availability from the viewed flags instead of an argument. An index outside the flags
// leaves available as it was, and locked is not touched at all.
void GallerySlotButton::SetupBySeenFlag(const std::vector<bool>& viewed, bool unavailableLook,
                                        int32_t index, std::function<void(int32_t)> callback) {
  if (index >= 0 && static_cast<std::size_t>(index) < viewed.size()) {
    available = viewed[static_cast<std::size_t>(index)];
  }
  ClearListeners();
  if (unavailableLook) {
    if (unavailableButton) {
      unavailableButton->gameObject()->SetActive(true);
      unavailableButton->SetInteractable(false);
    }
    if (numberedButton) numberedButton->gameObject()->SetActive(false);
    return;
  }
  ShowByAvailability(index, std::move(callback));
}

// --- GalleryView ---

void GalleryView::SetActive(const Ref<GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

void GalleryView::Play(const Ref<platform::engine::AudioClip>& clip) {
  if (audioSource && clip) audioSource->PlayOneShot(clip);
}

// A missing slot counts as locked, so previous and next pass over it.
std::vector<bool> GalleryView::LockedFlags() const {
  std::vector<bool> locked;
  for (const Ref<GallerySlotButton>& slot : slots) locked.push_back(!slot || slot->locked);
  return locked;
}

// The entries, rows and slot prefab must be in place before this call. Without a campaign it
// returns before making any slots.
void GalleryView::Setup(std::shared_ptr<SaveGame> save) {
  save_ = std::move(save);
  if (!save_ || !save_->campaign) {
    platform::engine::Debug::LogError("GalleryView: no running saved game");
    return;
  }
  const simulation::Campaign& campaign = *save_->campaign;
  currentStage = campaign.GetCurrentStageIndex();
  SetActive(detailsPanel, false);
  if (headingText) headingText->SetText(CampaignText(kHeadingKey));
  if (nameText) nameText->SetText(std::string());
  if (titleText) titleText->SetText(std::string());
  // Only ever grows: new flags start as not viewed, and those already saved are kept.
  if (save_->flags.size() < entries.size()) save_->flags.resize(entries.size(), false);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Rows fill from left to right: with five slots to a row, entry 7 goes to row 1. The max keeps
    // a slotsPerRow of 0 from dividing by zero.
    const std::size_t row = i / static_cast<std::size_t>(std::max(slotsPerRow, 1));
    if (row >= rowContainers.size() || !slotPrefab) {
      platform::engine::Debug::LogError("GalleryView: no row for slot " + std::to_string(i + 1));
      // Later entries would need the same row or one further down, so there is no point in going
      // on.
      break;
    }
    const Ref<GallerySlotButton> slot =
        Object::Instantiate(slotPrefab->As<GallerySlotButton>(), rowContainers[row]);
    if (!slot) continue;
    const Ref<GalleryView> self(this);
    // Slots are made available whatever their lock, so here it is the lock alone that keeps an
    // entry from being clicked.
    slot->Setup(gallery::IsLocked(entries[i], campaign, useRequiredStageB), true,
                static_cast<int32_t>(i), [self](int32_t index) {
                  if (self) self->ShowEntryWithSound(index);
                });
    slots.push_back(slot);
  }
}

// Does nothing before Setup or for an index outside the entries. It does not check the lock:
// callers choose the entry, and a locked one is shown and marked viewed like the others.
void GalleryView::ShowEntry(int32_t index) {
  if (!save_ || index < 0 || index >= EntryCount()) return;
  shownIndex = index;
  const GalleryEntry& entry = entries[static_cast<std::size_t>(index)];
  if (titleText) {
    titleText->SetText(CampaignText(
        kTitleKey, {"number", std::to_string(index + 1), "count", std::to_string(EntryCount())}));
  }
  if (nameText)
    nameText->SetText(entry.NameKey.empty() ? std::string() : CampaignText(entry.NameKey));
  const std::vector<bool> locked = LockedFlags();
  // Each button is shown only if a press would lead somewhere, so the last unlocked entry has no
  // next button.
  SetActive(previousButton, gallery::NeighbourUnlocked(locked, index, -1) >= 0);
  SetActive(nextButton, gallery::NeighbourUnlocked(locked, index, +1) >= 0);
  const bool available = static_cast<std::size_t>(index) < slots.size() &&
                         slots[static_cast<std::size_t>(index)] &&
                         slots[static_cast<std::size_t>(index)]->available;
  // Both branches set the shared parts explicitly, since the entry shown before may have left them
  // in the other state.
  if (!skipAvailabilityCheck && !available) {
    SetActive(unlockedMarker, false);
    SetActive(entryContent, false);
    SetActive(detailsPanel, true);
    SetActive(offerPanel, true);
    SetActive(lockDecoration1, true);
    SetActive(lockDecoration2, true);
    const simulation::Campaign& campaign = *save_->campaign;
    // The empty check comes first so that Player() is not asked for when there are no
    // participants.
    const bool poor = campaign.Participants.empty() || campaign.Player().Money() < kUnlockPrice;
    if (descriptionText) {
      descriptionText->SetText(
          CampaignText(poor ? kOfferPoorKey : kOfferKey, {"price", std::to_string(kUnlockPrice)}));
    }
  } else {
    SetActive(offerPanel, false);
    SetActive(unlockedMarker, false);
    SetActive(lockDecoration1, false);
    SetActive(lockDecoration2, false);
    SetActive(detailsPanel, true);
    SetActive(entryContent, true);
    if (previewImage) {
      previewImage->SetSprite(entry.Preview);
      previewImage->gameObject()->SetActive(true);
    }
    if (replayPreview) {
      if (entry.Preview && entry.PreviewData) {
        replayPreview->SetTarget(entry.PreviewData);
        replayPreview->gameObject()->SetActive(true);
      } else {
        // Turned off explicitly, or the replay of the entry shown before would stay over this
        // one's picture.
        replayPreview->gameObject()->SetActive(false);
      }
    }
    if (descriptionText) descriptionText->SetText(CampaignText(entry.DescriptionKey));
  }
  std::vector<bool>& viewed = save_->flags;
  if (static_cast<std::size_t>(index) < viewed.size())
    viewed[static_cast<std::size_t>(index)] = true;
  // Checked after the flag above is set, so the last unviewed entry counts at once. The length
  // must match exactly: a shorter list never unlocks the achievement, even with all its flags set.
  if (viewed.size() == kFullGallery &&
      std::all_of(viewed.begin(), viewed.end(), [](bool v) { return v; })) {
    Achievements::Unlock(kAllViewedAchievement);
  }
}

void GalleryView::ShowEntryWithSound(int32_t index) {
  ShowEntry(index);
  Play(openClip);
}

void GalleryView::ShowPrevious() {
  // The sound answers the press even if there is no entry to step to.
  Play(stepClip);
  const int32_t previous = gallery::NeighbourUnlocked(LockedFlags(), shownIndex, -1);
  if (previous >= 0) ShowEntry(previous);
}

void GalleryView::ShowNext() {
  Play(stepClip);
  const int32_t next = gallery::NeighbourUnlocked(LockedFlags(), shownIndex, +1);
  if (next >= 0) ShowEntry(next);
}

void GalleryView::ShowAgain() {
  Play(repeatClip);
  ShowEntry(shownIndex);
}

// Buys the entry shown last. All the checks come before the first change, so a false result means
// that neither the money nor the screen was touched.
bool GalleryView::Unlock() {
  if (!save_ || !save_->campaign || save_->campaign->Participants.empty()) return false;
  simulation::Participant& player = save_->campaign->Player();
  // Bought only with the money for it.
  if (player.Money() < kUnlockPrice) return false;
  if (shownIndex < 0 || static_cast<std::size_t>(shownIndex) >= slots.size()) return false;
  Play(unlockClip);
  const Ref<GalleryView> self(this);
  if (const Ref<GallerySlotButton>& slot = slots[static_cast<std::size_t>(shownIndex)]) {
    // Setting the slot up again clears its lock, which makes it clickable and lets previous and
    // next stop at it.
    slot->Setup(false, true, shownIndex, [self](int32_t index) {
      if (self) self->ShowEntryWithSound(index);
    });
  }
  SetActive(offerPanel, false);
  SetActive(lockDecoration1, false);
  SetActive(lockDecoration2, false);
  SetActive(unlockedMarker, true);
  if (descriptionText) descriptionText->SetText(std::string());
  if (unlockedNumberText) unlockedNumberText->SetText(std::to_string(shownIndex));
  // Cannot go below zero, because the price was checked above.
  player.SetMoney(player.Money() - kUnlockPrice);
  // Raised after the payment, so that whoever reads the campaign in response finds the new
  // balance.
  if (CampaignUI* screen = CampaignUI::Instance()) screen->RaiseStateChanged();
  return true;
}

void GalleryView::HideDetails() { SetActive(detailsPanel, false); }

// Works in two steps: with the details open it only hides them, and otherwise it leaves the
// gallery. The campaign screen is told to show no panel, and the view's object is destroyed last.
void GalleryView::Close() {
  if (detailsPanel && detailsPanel->activeInHierarchy()) {
    detailsPanel->SetActive(false);
    return;
  }
  Play(closeClip);
  if (CampaignUI* screen = CampaignUI::Instance()) screen->ShowPanel(CampaignPanel::Kind::None);
  Object::Destroy(Ref<Object>(gameObject()));
}

}  // namespace frontend
