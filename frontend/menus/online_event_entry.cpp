/*
 * Fills one event entry from its record and runs the requests that start from it. Setup stores the
 * owning list and the record first, because the clock, the stored result, the rows and the parts
 * are all looked up through those two. Scene parts may be missing: the list makes them on demand
 * through Part, and the code checks a handle before it uses one. The button, the result view and
 * the level data go through promises that capture the list and copies of the record's values,
 * since the entry can be destroyed or given another event before a reply arrives.
 */
#include "frontend/menus/online_event_entry.h"

#include <stdexcept>
#include <utility>

#include "frontend/app/error_popups.h"
#include "frontend/app/online_level_session.h"
#include "frontend/app/online_service.h"
#include "frontend/app/scene_loader.h"
#include "frontend/core/localization.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/menus/collection_panel.h"
#include "frontend/menus/online_entry_countdown.h"
#include "frontend/menus/online_entry_list.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"

namespace frontend {

using platform::engine::GameObject;
using platform::engine::Ref;

namespace {

void ShowEventPart(const Ref<GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

// Prefers a panel cloned from the prefab. An empty path, a prefab that does not load or one
// without a CollectionPanel ends in a bare object made in code, so the caller gets a panel in
// these cases too. The parent must not be null.
Ref<CollectionPanel> MakeEventResultPanel(const std::string& prefabPath,
                                          const Ref<GameObject>& parent) {
  if (!prefabPath.empty()) {
    if (const Ref<platform::engine::Prefab> prefab =
            platform::engine::Resources::Load<platform::engine::Prefab>(prefabPath)) {
      if (const auto typed = prefab->As<CollectionPanel>()) {
        return platform::engine::Object::Instantiate(typed, parent->transform(), false);
      }
    }
  }
  const Ref<GameObject> go = GameObject::CreateWithRectTransform("EventResults");
  go->transform()->SetParent(parent->transform(), false);
  return go->AddComponent<CollectionPanel>();
}

}  // namespace

// The list's clock comes first, so that the entry and its countdown judge the end by the same
// time.
int64_t OnlineEventEntry::NowTicks() const {
  return list ? list->NowTicks() : OnlineEntryCountdown::UtcNowTicks();
}

// Points into the current save profile, so use the result at once and do not keep it. Null means
// that the player has no stored result under this event's id.
const std::vector<ValuePair>* OnlineEventEntry::StoredResult() const {
  const auto& layouts = SaveProfile::Current().CollectionLayouts;
  const auto it = layouts.find(record.id);
  return it == layouts.end() ? nullptr : &it->second;
}

// An end equal to the present tick already counts as over: with endTicks 500 and a clock at 500
// the event has ended.
bool OnlineEventEntry::IsOver() const { return record.endTicks <= NowTicks() || record.finished; }

void OnlineEventEntry::Setup(const Ref<OnlineEntryList>& owner, OnlineEventRecord value) {
  list = owner;
  record = std::move(value);
  // Level data belongs to the event it was fetched for, so a reused entry must drop it.
  levelData_.reset();
  // Looked up after the record is in place, because the search uses record.id.
  const std::vector<ValuePair>* stored = StoredResult();
  if (const auto it = spriteMap.find(record.image); picture && it != spriteMap.end()) {
    picture->SetSprite(it->second);
  }
  if (background && list) background->SetColor(list->KindColour(record.kind));
  RefreshRows();
  ShowEventPart(finishedObject, record.finished);
  // A finished event, or one without an end, gets no running countdown and does not cause one to
  // be made.
  const bool counting = !record.finished && !OnlineEntryCountdown::HasNoEnd(record.endTicks);
  if (counting) Part(countdown, OnlineEntryPart::kCountdown);
  if (countdown) {
    // Set before Restart, so that the countdown has the list's clock when it is given the new end.
    // An existing countdown is restarted even when nothing is to count, since it may still hold an
    // earlier event's end.
    countdown->Now = list ? list->now : nullptr;
    countdown->Restart(record.endTicks, counting);
  }
  ShowEventPart(resultObject, false);
  if (const Ref<platform::engine::Text> status = Part(statusText, OnlineEntryPart::kStatus)) {
    // Finished is tested before closed: an event with both flags shows the finished text, and the
    // result object if a stored result exists.
    if (record.finished) {
      status->SetText(Localization::Get(kFinishedKey));
      ShowEventPart(resultObject, stored != nullptr);
    } else if (record.closed) {
      const Ref<OnlineService> service = OnlineService::Instance();
      // Stays 0 when there is no service or the player is not among the participants.
      int32_t own = 0;
      for (const OnlineEventParticipant& p : record.participants) {
        if (service && p.userId == service->UserId()) own = p.score;
      }
      status->SetText(Localization::Get(kClosedKey) + std::string(kSeparator) +
                      PlatformHelpers::FormatMoney(false, static_cast<float>(own)));
    } else {
      status->SetText(Localization::Get(kOpenKey));
    }
  }
  // Shown for an event that is not closed, and for a closed one that is finished but has no stored
  // result. Closed and unfinished, or closed and finished with a result, hides it.
  ShowPart(badgeObject, OnlineEntryPart::kBadge,
           !record.closed || (record.finished && stored == nullptr));

  // Back from one of this event's replays: its results again, revealed, once.
  std::optional<LaunchRequest>& pending = SceneLoader::State().PendingRequest;
  if (pending && pending->mode == 3 && pending->value == record.id) {
    // Cleared before the view opens: the request is shared state, and a later Setup with the same
    // id would otherwise open the results again.
    pending.reset();
    OpenResultView(true).ThenOrReport();
  }
}

template <class T>
Ref<T> OnlineEventEntry::Part(Ref<T>& slot, OnlineEntryPart part, std::size_t index) {
  // The slot is the field itself, so a part made by the list stays there for later calls. Without
  // a list the slot comes back as it is, possibly null, which callers have to check.
  return list ? list->EnsurePart(slot, gameObject(), part, index) : slot;
}

void OnlineEventEntry::ShowPart(Ref<GameObject>& slot, OnlineEntryPart part, bool on) {
  // A missing part is made when it is to be shown; hiding one that was never made needs no object.
  if (on) Part(slot, part);
  ShowEventPart(slot, on);
}

// Splits the participants: the player's own goes to the separate rank image and score, the others
// fill the rows in record order. Rows are reused, so each state has to be set or cleared here.
void OnlineEventEntry::RefreshRows() {
  const Ref<OnlineService> service = OnlineService::Instance();
  const int32_t userId = service ? service->UserId() : -1;
  const std::vector<ValuePair>* stored = StoredResult();
  const bool over = IsOver();
  // Gives no rank without a stored result, without an entry for the key, or for a negative stored
  // value.
  const auto rankOf = [stored](int32_t key) -> std::optional<int32_t> {
    if (!stored) return std::nullopt;
    const std::optional<int32_t> r = StoredRank(*stored, key);
    if (!r || *r < 0) return std::nullopt;
    return r;
  };
  const std::vector<Ref<platform::engine::Sprite>>& sprites =
      rankSprites.empty() && list ? list->rankSprites : rankSprites;
  const auto rankSprite = [&sprites](int32_t index) -> Ref<platform::engine::Sprite> {
    if (index < 0 || static_cast<std::size_t>(index) >= sprites.size()) return nullptr;
    return sprites[static_cast<std::size_t>(index)];
  };
  std::size_t next = 0;
  for (const OnlineEventParticipant& p : record.participants) {
    // Both the missing service and a participant without an id stand at -1; the second test keeps
    // those two from matching.
    if (p.userId == userId && userId >= 0) {
      const std::optional<int32_t> rank = rankOf(p.rankKey);
      const Ref<platform::engine::Sprite> sprite = rank ? rankSprite(*rank) : nullptr;
      if (sprite) Part(playerRankImage, OnlineEntryPart::kPlayerRank);
      if (playerRankImage) {
        playerRankImage->SetSprite(sprite);
        // No empty frame where the player has no rank.
        playerRankImage->SetEnabled(sprite != nullptr);
      }
      if (const Ref<platform::engine::Text> score =
              Part(playerScoreText, OnlineEntryPart::kPlayerScore)) {
        score->SetText(PlatformHelpers::FormatMoney(false, static_cast<float>(p.score)));
      }
      continue;
    }
    OnlineEntryRow* const slot = OnlineEntryRowAt(rows, list, gameObject(), next);
    // No further row can be had, so the remaining participants are left out.
    if (slot == nullptr) break;
    ++next;
    OnlineEntryRow& row = *slot;
    ShowEventPart(row.root, true);
    const auto texts = [&row](const std::string& first, const std::string& second) {
      if (row.text) row.text->SetText(first);
      if (row.secondText) row.secondText->SetText(second);
    };
    if (p.placeholder) {
      ShowEventPart(row.states[0], false);
      ShowEventPart(row.states[1], false);
      // An open place reads as waiting while the event still runs and its kind allows it;
      // otherwise the row stays, with blank texts.
      if (!over && record.kind != kNoWaitingKind) {
        ShowEventPart(row.states[2], true);
        const std::string waiting = Localization::Get(kWaitingKey);
        texts(waiting, waiting);
      } else {
        ShowEventPart(row.states[2], false);
        ShowEventPart(row.extra, false);
        texts("", "");
      }
    } else {
      // A score of 0 means "not played yet" until the event is finished; from then on it counts as
      // a score like any other.
      const bool noScoreYet = p.score == 0 && !record.finished;
      ShowEventPart(row.states[0], !noScoreYet);
      ShowEventPart(row.states[1], noScoreYet);
      ShowEventPart(row.states[2], false);
      texts(p.firstText, p.secondText);
    }
    const std::optional<int32_t> rank = rankOf(p.rankKey);
    // Besides its own stored rank, a row needs the player's rank image to hold a sprite.
    const bool shown = rank && playerRankImage && playerRankImage->sprite();
    // next has already moved on, so this row's index is next - 1: for the first row next is 1 and
    // the index 0.
    if (shown && !row.rankImage && Part(row.rankImage, OnlineEntryPart::kRowRank, next - 1)) {
      row.rankText = row.rankImage->GetComponentInChildren<platform::engine::Text>(true);
    }
    if (row.rankImage) {
      row.rankImage->gameObject()->SetActive(shown);
      if (shown) {
        row.rankImage->SetSprite(rankSprite(*rank));
        if (row.rankText) {
          // Stored ranks count from 0 and the text keys from 1, so rank 0 uses the prefix followed
          // by "1". The sum is made in 64 bits so that the largest int32_t does not overflow.
          row.rankText->SetText(
              Localization::Get(std::string(kRankPrefix) + std::to_string(int64_t{*rank} + 1)));
        }
      }
    }
    // The rank takes the place of the three state objects, so this must come after they were set
    // above.
    if (shown) {
      for (int i = 0; i < 3; ++i) ShowEventPart(row.states[i], false);
    }
  }
  // Hides rows left from a longer record: with five rows and three other participants, indices 3
  // and 4 go.
  for (; next < rows.size(); ++next) ShowEventPart(rows[next].root, false);
}

void OnlineEventEntry::OnMainButton() {
  if (!list) return;
  if (record.finished) {
    OpenResultView(false).ThenOrReport();
    return;
  }
  if (record.closed) return;
  list->ShowBusy(true);
  // The list is captured instead of the entry, so the busy overlay goes even if this entry is
  // destroyed before the slot opens.
  const Ref<OnlineEntryList> owner = list;
  list->OpenEventSlot(record)
      .Finally([owner] {
        if (owner) owner->ShowBusy(false);
      })
      .ThenOrReport();
}

Promise<> OnlineEventEntry::OpenResultView(bool reveal) {
  if (!list) return Promise<>::Resolved();
  list->ShowBusy(true);
  const Ref<OnlineEventEntry> self(this);
  const Ref<OnlineEntryList> owner = list;
  // Copied now, because Setup may put another event into the record before the reply.
  const int32_t id = record.id;
  const std::string base = record.base;
  return OnlineLevelSession::GetByIdAndBase(id, base)
      .Then([self, owner, id, base, reveal](const nlohmann::json& reply) {
        if (!owner) return;
        ChallengeResults results = ChallengeResults::FromJson(reply);
        const Ref<CollectionPanel> panel =
            MakeEventResultPanel(owner->resultPanelPrefab, owner->gameObject());
        panel->Setup(std::move(results), id, base, owner->returnLists);
        // Comes after Setup, which gives the panel its results; with reveal the call is left out.
        if (!reveal) panel->ShowFinal();
        if (self) self->resultView_ = panel;
      })
      .Finally([owner] {
        if (owner) owner->ShowBusy(false);
      });
}

Promise<OnlineLevelMenuEntry> OnlineEventEntry::RequestLevelData() {
  if (!list)
    return Promise<OnlineLevelMenuEntry>::Rejected(std::make_exception_ptr(
        std::logic_error("OnlineEventEntry: the level data of an entry without its list")));
  list->ShowBusy(true);
  // Emptied before the request, so LevelData holds nothing while it runs or after it fails.
  levelData_.reset();
  const Ref<OnlineEventEntry> self(this);
  const Ref<OnlineEntryList> owner = list;
  const int32_t id = record.id;
  // GetLevelData.
  return OnlineService::Instance()
      ->GetB(id)
      .Then(
          [self, id](const nlohmann::json& reply) {
            // A reply that is no level rejects here.
            OnlineLevelMenuEntry level = OnlineLevelMenuEntry::FromJson(reply);
            // A row reused for another event meanwhile keeps nothing of this one.
            if (self && self->record.id == id) self->levelData_ = level;
            return Promise<OnlineLevelMenuEntry>::Resolved(std::move(level));
          },
          [](const std::exception_ptr& error) {
            ErrorPopups::ShowForException(error);
            // Rejects again after the popup, so that the caller still learns of the failure.
            return Promise<OnlineLevelMenuEntry>::Rejected(error);
          })
      .Finally([owner] {
        if (owner) owner->ShowBusy(false);
      });
}

void OnlineEventEntry::Start() {
  if (mainButton)
    mainButton->onClick.AddListener(Ref<OnlineEventEntry>(this), &OnlineEventEntry::OnMainButton);
}

void OnlineEventEntry::OnPointerEnter(platform::engine::PointerEventData&) {
  if (list && list->showAltTooltip) list->showAltTooltip(gameObject(), record.tooltip);
}

void OnlineEventEntry::OnPointerExit(platform::engine::PointerEventData&) {
  if (list && list->hideDetailedTooltip) list->hideDetailedTooltip();
}

void OnlineEventEntry::OnBadgeEnter() {
  // Has to be read before the badge is hidden below; OnBadgeExit uses it to bring back only a
  // badge that was showing.
  badgeWasShown_ = badgeObject && badgeObject->activeSelf();
  ShowEventPart(badgeHoverObject, true);
  ShowEventPart(badgeObject, false);
}

void OnlineEventEntry::OnBadgeExit() {
  ShowEventPart(badgeHoverObject, false);
  ShowEventPart(badgeObject, badgeWasShown_);
}

}  // namespace frontend
