/*
 * Builds menu entries from online records and gives them the services they share: a busy overlay,
 * a clock and the opening of an event. Each Add method makes an entry from its prefab or as a
 * plain object, places it under the entry parent, then calls Setup with this list so the entry can
 * call back into it. Where a hook is set it replaces the default behaviour entirely.
 */
#include "frontend/menus/online_entry_list.h"

#include "frontend/app/online_level_records.h"
#include "frontend/app/online_level_session.h"
#include "frontend/menus/online_campaign_entry.h"
#include "frontend/menus/online_entry_countdown.h"
#include "frontend/menus/online_entry_records.h"
#include "frontend/menus/online_event_entry.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"

namespace frontend {

using platform::engine::GameObject;
using platform::engine::Ref;

namespace {

// An empty path, a prefab that fails to load and a prefab without a T all fall through to the
// plain object, so a bad prefab costs the entry its look but not its existence.
template <class T>
Ref<T> MakeOnlineEntry(const std::string& prefabPath, const Ref<GameObject>& parent,
                       const char* name) {
  if (!prefabPath.empty()) {
    if (const Ref<platform::engine::Prefab> prefab =
            platform::engine::Resources::Load<platform::engine::Prefab>(prefabPath)) {
      if (const auto typed = prefab->As<T>()) {
        return platform::engine::Object::Instantiate(typed, parent->transform(), false);
      }
    }
  }
  const Ref<GameObject> go = GameObject::CreateWithRectTransform(name);
  // Passing false keeps the local placement instead of preserving the world position, so the entry
  // is laid out relative to its new parent.
  go->transform()->SetParent(parent->transform(), false);
  return go->AddComponent<T>();
}

}  // namespace

void OnlineEntryList::ShowBusy(bool on) {
  if (busyOverlay) busyOverlay->SetActive(on);
}

int64_t OnlineEntryList::NowTicks() const {
  // Shares the countdown's fallback clock, so both agree on the time when no hook is set.
  return now ? now() : OnlineEntryCountdown::UtcNowTicks();
}

Promise<> OnlineEntryList::ShowAnimated() {
  if (showAnimated) return showAnimated();
  gameObject()->SetActive(true);
  return Promise<>::Resolved();
}

Promise<> OnlineEntryList::OpenEventSlot(const OnlineEventRecord& record) {
  if (openEventSlot) return openEventSlot(record);
  // The event is an online level: its session posts a finished attempt, resumes an unfinished
  // one or fetches the level (GetB) and starts it.
  OnlineLevelMenuEntry entry;
  entry.Id = record.id;
  entry.BasePath = record.base;
  // ShowOrRethrow gets the failure first; what it rethrows still reaches the caller through the
  // returned promise.
  return OnlineLevelSession::Open(entry).Catch(&OnlineLevelSession::ShowOrRethrow);
}

Ref<OnlineCampaignEntry> OnlineEntryList::AddCampaignEntry(const OnlineCampaignRecord& record,
                                                           bool active) {
  const Ref<OnlineCampaignEntry> entry = MakeOnlineEntry<OnlineCampaignEntry>(
      campaignEntryPrefab, entryParent ? entryParent : gameObject(), "OnlineCampaign");
  if (entry) entry->Setup(Ref<OnlineEntryList>(this), record, active);
  return entry;
}

Ref<OnlineEventEntry> OnlineEntryList::AddEventEntry(const OnlineEventRecord& record) {
  const Ref<OnlineEventEntry> entry = MakeOnlineEntry<OnlineEventEntry>(
      eventEntryPrefab, entryParent ? entryParent : gameObject(), "OnlineEvent");
  if (entry) entry->Setup(Ref<OnlineEntryList>(this), record);
  return entry;
}

}  // namespace frontend
