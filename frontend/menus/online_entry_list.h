#pragma once

// The list view that holds the menus' online entries (OnlineCampaignEntry, OnlineEventEntry):
// what the entries ask of it. It makes one entry per record and calls the entry's Setup with
// itself; the entries show its busy overlay while they wait on the online service, ask its
// confirm dialog before leaving a campaign, take their background colour from it by kind, and
// show its tooltips. Every hook may be empty.
//
//   list->busyOverlay = overlay;  list->confirmDialog = dialog;
//   Ref<OnlineCampaignEntry> entry = list->AddCampaignEntry(record, /*active=*/true);
//
// An entry lacking a part (a plain row, not a prefab) asks the list's makePart for it the first
// time it shows or writes that part, so that a row holds only what its record needs; a part the
// list does not make stays missing, and the entry goes without it.
//
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "frontend/util/promise.h"
#include "platform/engine/core/color.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/render/sprite.h"

namespace frontend {

class AccountListsPanel;
class ConfirmDialog;
class OnlineCampaignEntry;
class OnlineEventEntry;
struct OnlineCampaignRecord;
struct OnlineEventRecord;

// The parts an entry may ask its list to make. kRow is a participant row (its object carries
// the row's text) and kRowRank its rank image (with the rank text on a child), both by row
// index; kCountdown is an object with an OnlineEntryCountdown and its time text.
enum class OnlineEntryPart {
  kTitle,
  kValue,
  kAmount,
  kStatus,
  kCountdown,
  kBadge,
  kPlayerRank,
  kPlayerScore,
  kRow,
  kRowRank,
};

class OnlineEntryList final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(OnlineEntryList);

  static constexpr int32_t kSecondColourKind = 3;

  platform::engine::Ref<platform::engine::GameObject> busyOverlay;
  platform::engine::Ref<ConfirmDialog> confirmDialog;
  // Entries clicked in removal mode offer to leave their campaign.
  bool removalMode = false;
  platform::engine::Color firstColour{1, 1, 1, 1};
  platform::engine::Color secondColour{1.0f, 0.85f, 0.5f, 1};
  // Where new entries go (this object when empty) and the prefabs they are made from (a plain
  // entry when empty).
  platform::engine::Ref<platform::engine::GameObject> entryParent;
  std::string campaignEntryPrefab;
  std::string eventEntryPrefab;
  // The event result panel's prefab (a CollectionPanel on its root; a plain panel when empty),
  // made under this object, and the account lists its closing reloads.
  std::string resultPanelPrefab;
  platform::engine::Ref<AccountListsPanel> returnLists;

  // Tooltips, by the entry's tooltip key.
  std::function<void(const platform::engine::Ref<platform::engine::GameObject>&,
                     const std::string&)>
      showItemTooltip;
  std::function<void()> hideSimpleTooltip;
  std::function<void(const platform::engine::Ref<platform::engine::GameObject>&,
                     const std::string&)>
      showAltTooltip;
  std::function<void()> hideDetailedTooltip;
  // The entries' clock in ticks (their countdowns' too): the UTC clock when empty.
  std::function<int64_t()> now;
  // Shows the list again with its animation.
  std::function<Promise<>()> showAnimated;
  // Opens an event's save slot (starts or continues its game): by default the online level
  // session's Open with the event's id and base (a network failure shows the connection popup).
  std::function<Promise<>(const OnlineEventRecord&)> openEventSlot;

  // Makes a part that an entry lacks, under the entry's object; null when this list has none.
  std::function<platform::engine::Ref<platform::engine::GameObject>(
      const platform::engine::Ref<platform::engine::GameObject>& entry, OnlineEntryPart part,
      std::size_t index)>
      makePart;
  // The rank pictures of entries that have none of their own.
  std::vector<platform::engine::Ref<platform::engine::Sprite>> rankSprites;

  // The entry's part in `slot`, made first when missing and this list makes it.
  template <class T>
  platform::engine::Ref<T> EnsurePart(
      platform::engine::Ref<T>& slot,
      const platform::engine::Ref<platform::engine::GameObject>& entry, OnlineEntryPart part,
      std::size_t index = 0) const {
    if (slot || !makePart) return slot;
    if (const platform::engine::Ref<platform::engine::GameObject> made =
            makePart(entry, part, index)) {
      if constexpr (std::is_same_v<T, platform::engine::GameObject>) {
        slot = made;
      } else {
        slot = made->template GetComponent<T>();
      }
    }
    return slot;
  }

  platform::engine::Color KindColour(int32_t kind) const {
    return kind == kSecondColourKind ? secondColour : firstColour;
  }
  void ShowBusy(bool on);
  int64_t NowTicks() const;
  Promise<> ShowAnimated();
  Promise<> OpenEventSlot(const OnlineEventRecord& record);

  platform::engine::Ref<OnlineCampaignEntry> AddCampaignEntry(const OnlineCampaignRecord& record,
                                                              bool active);
  platform::engine::Ref<OnlineEventEntry> AddEventEntry(const OnlineEventRecord& record);
};

}  // namespace frontend
