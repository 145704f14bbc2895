/*
 * Shows one online campaign as an entry of a list and lets the player start or leave it. Setup
 * copies the record, fills the title, badge, amounts and countdown, and ends in RefreshRows, which
 * draws the participants; a user's rename edits that copy and draws the rows again. Optional parts
 * are made through the owning list when first needed, and may still be empty afterwards, so they
 * are tested before use. The list's removal mode decides what the main button does. Requests
 * started here can outlive the entry, so their callbacks hold the list and not the entry.
 */
#include "frontend/menus/online_campaign_entry.h"

#include <utility>

#include "base/date_time.h"
#include "frontend/app/campaign_manager.h"
#include "frontend/app/online_service.h"
#include "frontend/core/localization.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/menus/account_panel.h"
#include "frontend/menus/online_entry_countdown.h"
#include "frontend/menus/online_entry_list.h"
#include "frontend/ui/popups/confirm_dialog.h"
#include "frontend/ui/popups/global_popup.h"
#include "platform/engine/core/object.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::GameObject;
using platform::engine::Ref;

namespace {

int64_t CampaignUserNumber(const nlohmann::json& user, std::string_view name, int64_t fallback) {
  const auto it = user.find(name);
  if (it == user.end() || !it->is_number_integer() || it->is_number_unsigned()) return fallback;
  return it->get<int64_t>();
}

// Passes over an empty reference, so callers need not test optional objects first.
void ShowCampaignPart(const Ref<GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

}  // namespace

// The first pair with the key wins: with {4, 2} and {4, 7} stored, key 4 gives 2. No match gives
// nullopt, which is distinct from a stored 0.
std::optional<int32_t> StoredRank(const std::vector<ValuePair>& stored, int32_t rankKey) {
  for (const ValuePair& pair : stored) {
    if (pair.First == rankKey) return pair.Second;
  }
  return std::nullopt;
}

// Null means that the profile has no result for this campaign. The pointer leads into the
// profile's own map, so use it at once and do not keep it across a change of that map.
const std::vector<ValuePair>* OnlineCampaignEntry::StoredResult() const {
  const auto& states = SaveProfile::Current().CollectionStates;
  const auto it = states.find(record.id);
  return it == states.end() ? nullptr : &it->second;
}

void OnlineCampaignEntry::Setup(const Ref<OnlineEntryList>& owner, OnlineCampaignRecord value,
                                bool isActive) {
  // The list comes first: the colours, the parts and the clock below are all taken from it.
  list = owner;
  record = std::move(value);
  active = isActive;
  if (const Ref<OnlineService> service = OnlineService::Instance()) {
    const Ref<OnlineCampaignEntry> self(this);
    nameUpdates_ = service->UserUpdated().Subscribe(
        [self](const std::string& oldName, const std::string& newName) {
          if (self) self->OnUserRenamed(oldName, newName);
        });
  }
  if (background && list) background->SetColor(list->KindColour(record.kind));
  // Both objects are put in their default state before the stored-result case swaps them, so a
  // second Setup with another record does not inherit the old state.
  ShowCampaignPart(activeObject, true);
  ShowCampaignPart(inactiveObject, false);

  const Ref<platform::engine::Text> title = Part(titleText, OnlineEntryPart::kTitle);
  bool badge = active;
  if (record.storedResult) {
    ShowCampaignPart(inactiveObject, true);
    ShowCampaignPart(activeObject, false);
    if (title) title->SetText(Localization::Get(kStoredTitleKey));
    // For a stored result the badge no longer follows the active flag: it marks a result that the
    // profile does not hold yet.
    badge = StoredResult() == nullptr;
  } else if (title) {
    if (record.plainTitle) {
      title->SetText(Localization::Get(kPlainTitleKey));
    } else {
      // An uncounted record below the row limit shows one less than its count: with a rowLimit of
      // 4, a count of 3 shows 2, while a count of 4, or a counted record, shows the count itself.
      const int64_t shown =
          !record.counted && record.count < rowLimit ? int64_t{record.count} - 1 : record.count;
      title->SetText(
          Localization::GetWithParams(active ? kActiveTitleKey : kWaitingTitleKey,
                                      {std::string(kTitleParam), std::to_string(shown)}));
    }
  }
  ShowPart(badgeObject, OnlineEntryPart::kBadge, badge);
  if (const Ref<platform::engine::Text> value = Part(valueText, OnlineEntryPart::kValue)) {
    value->SetText(Localization::GetWithParams(
        kSecondKey, {std::string(kSecondParam), std::to_string(record.secondValue)}));
  }
  if (const Ref<platform::engine::Text> amount = Part(amountText, OnlineEntryPart::kAmount)) {
    amount->SetText(PlatformHelpers::FormatMoney(false, static_cast<float>(record.amount)));
    // An amount of exactly 0 takes otherColour, as a negative one does.
    amount->SetColor(record.amount > 0 ? positiveColour : otherColour);
  }
  // A record without an end shows no countdown.
  const bool ends = !OnlineEntryCountdown::HasNoEnd(record.endTicks);
  if (ends) Part(countdown, OnlineEntryPart::kCountdown);
  // Restart also runs for a record without an end, passing false, so a countdown left from an
  // earlier record is told of the change.
  if (countdown) {
    countdown->Now = list ? list->now : nullptr;
    countdown->Restart(record.endTicks, ends);
  }
  // Must precede RefreshRows, which passes tierCount on to the row states.
  tierCount = CampaignTierCount(record);
  RefreshRows();
}

// Without a list nothing can be made and the slot comes back as it is, possibly empty. The
// template is defined in this source file, so other source files cannot instantiate it from a
// declaration alone.
template <class T>
Ref<T> OnlineCampaignEntry::Part(Ref<T>& slot, OnlineEntryPart part, std::size_t index) {
  return list ? list->EnsurePart(slot, gameObject(), part, index) : slot;
}

// A part is made only when it is to be shown; hiding one that was never made does nothing.
void OnlineCampaignEntry::ShowPart(Ref<GameObject>& slot, OnlineEntryPart part, bool on) {
  if (on) Part(slot, part);
  ShowCampaignPart(slot, on);
}

// Returns an existing row or makes the next one. The pointer leads into the vector, and making
// another row may move the elements, so a caller must finish with one row before asking for the
// next.
OnlineEntryRow* OnlineEntryRowAt(std::vector<OnlineEntryRow>& rows,
                                 const Ref<OnlineEntryList>& list, const Ref<GameObject>& entry,
                                 std::size_t index) {
  if (index < rows.size()) return &rows[index];
  // Rows are made in order, so the next one is the one asked for.
  if (index > rows.size() || !list) return nullptr;
  Ref<GameObject> root;
  // The object is made before the vector grows, so a failure leaves no row without a root behind.
  if (!list->EnsurePart(root, entry, OnlineEntryPart::kRow, index)) return nullptr;
  OnlineEntryRow& row = rows.emplace_back();
  row.root = root;
  row.text = root->GetComponent<platform::engine::Text>();
  return &row;
}

// An unknown key leaves the present picture in place.
void OnlineCampaignEntry::SetImage(const std::string& key) {
  const auto it = spriteMap.find(key);
  if (picture && it != spriteMap.end()) picture->SetSprite(it->second);
}

// Draws the participants in record order, giving rows to everyone but the player, whose rank goes
// to playerRankImage. Rows are reused from one pass to the next and never removed, only hidden.
void OnlineCampaignEntry::RefreshRows() {
  const Ref<OnlineService> service = OnlineService::Instance();
  const int32_t userId = service ? service->UserId() : -1;
  const std::vector<ValuePair>* stored = StoredResult();
  // The entry's own sprites take precedence; the list's serve only when it has none.
  const std::vector<Ref<platform::engine::Sprite>>& sprites =
      rankSprites.empty() && list ? list->rankSprites : rankSprites;
  // Ranks count from 1 and sprites from 0, so callers pass the rank less one: rank 3 takes
  // sprites[2], and rank 0 gives index -1 and no sprite.
  const auto rankSprite = [&sprites](int32_t index) -> Ref<platform::engine::Sprite> {
    if (index < 0 || static_cast<std::size_t>(index) >= sprites.size()) return nullptr;
    return sprites[static_cast<std::size_t>(index)];
  };
  std::size_t next = 0;
  for (const OnlineCampaignParticipant& p : record.participants) {
    const std::optional<int32_t> rank = stored ? StoredRank(*stored, p.rankKey) : std::nullopt;
    // Without a service userId is -1; the second test keeps a participant who also carries -1 from
    // being taken for the player.
    if (p.userId == userId && userId >= 0) {
      const Ref<platform::engine::Sprite> sprite = rank ? rankSprite(*rank - 1) : nullptr;
      if (sprite) Part(playerRankImage, OnlineEntryPart::kPlayerRank);
      if (playerRankImage) {
        playerRankImage->SetSprite(sprite);
        // No empty frame where the player has no rank.
        playerRankImage->SetEnabled(sprite != nullptr);
      }
      continue;
    }
    OnlineEntryRow* const slot = OnlineEntryRowAt(rows, list, gameObject(), next);
    if (slot == nullptr) break;
    ++next;
    OnlineEntryRow& row = *slot;
    ShowCampaignPart(row.root, true);
    std::string text = (p.name.empty() && !p.finished ? Localization::Get(kEmptySeatKey) : p.name) +
                       std::string(kRowSuffix);
    // A finished participant's result text replaces the name and its suffix altogether, so an
    // empty name does not matter there.
    if (p.finished) text = Localization::Get(std::string(kResultPrefix) + p.description);
    if (row.text) row.text->SetText(text);
    if (row.secondText) row.secondText->SetText(text);
    const CampaignRowStates s =
        CampaignRowStates::Of(p, tierCount, rowLimit, record.storedResult, stored != nullptr);
    // The order must match that of row.states, since the two are paired by index below.
    const bool marks[5] = {s.settledMark, s.behindMark, s.aheadMark, s.finishedMark,
                           s.computerMark};
    for (int i = 0; i < 5; ++i) ShowCampaignPart(row.states[i], marks[i]);
    // Other participants' ranks show only while the player's own rank image holds a sprite.
    const bool shown = rank && playerRankImage && playerRankImage->sprite();
    // next has already moved on, so next - 1 is the index of this row.
    if (shown && !row.rankImage && Part(row.rankImage, OnlineEntryPart::kRowRank, next - 1)) {
      row.rankText = row.rankImage->GetComponentInChildren<platform::engine::Text>(true);
    }
    if (row.rankImage) {
      row.rankImage->gameObject()->SetActive(shown);
      if (shown) {
        row.rankImage->SetSprite(rankSprite(*rank - 1));
        if (row.rankText) {
          row.rankText->SetText(
              Localization::Get(std::string(kRankPrefix) + std::to_string(*rank)));
        }
      }
    }
  }
  // Hides rows left over from a longer pass: with four rows made and two used now, rows 2 and 3 go
  // dark.
  for (; next < rows.size(); ++next) ShowCampaignPart(rows[next].root, false);
}

// Participants are matched by name, not by id. An empty old name is refused because empty seats
// have empty names too and would all be renamed.
void OnlineCampaignEntry::OnUserRenamed(const std::string& oldName, const std::string& newName) {
  bool changed = false;
  for (OnlineCampaignParticipant& p : record.participants) {
    if (!oldName.empty() && p.name == oldName) {
      p.name = newName;
      changed = true;
    }
  }
  if (changed) RefreshRows();
}

void OnlineCampaignEntry::OnMainButton() {
  if (!list) return;
  if (list->removalMode) {
    if (const Ref<ConfirmDialog> dialog = list->confirmDialog) {
      const Ref<OnlineCampaignEntry> self(this);
      dialog->SetConfirmAction([self] {
        if (self) self->Leave();
      });
      // The dialog belongs to the list, so both actions and all texts are set at each opening,
      // replacing what another entry may have left there.
      dialog->SetCancelAction([] {});
      dialog->SetTitle(Localization::Get(kLeaveTitleKey));
      dialog->SetMessage(Localization::Get(kLeaveMessageKey));
      dialog->SetConfirmText(Localization::Get(kLeaveConfirmKey));
      dialog->gameObject()->SetActive(true);
    }
    nameUpdates_.Unsubscribe();
    return;
  }
  list->ShowBusy(true);
  CampaignManager::NameCache names;
  // The names are copied by user id; where participants share an id, the last one's name stays.
  for (const OnlineCampaignParticipant& p : record.participants) names[p.userId] = p.name;
  const Ref<OnlineEntryList> owner = list;
  CampaignManager::Instance()
      ->StartGame(record.id, record.definition, record.kind, std::move(names))
      .Finally([owner] {
        if (owner) owner->ShowBusy(false);
      })
      .ThenOrReport();
  nameUpdates_.Unsubscribe();
}

// Gives no text when there is nothing to tell: for a value of 0, or for JSON that is not an
// object, such as the null that Leave passes on after a refusal. A value equal to the threshold
// counts as reached.
std::optional<std::string> OnlineCampaignEntry::StatusMessage(const nlohmann::json& user,
                                                              int32_t secondValue,
                                                              int64_t nowTicks) {
  if (!user.is_object()) return std::nullopt;
  using J = OnlineEntryJson;
  const int64_t value = CampaignUserNumber(user, J::kUserValue, 0);
  if (value == 0) return std::nullopt;
  const int64_t threshold = CampaignUserNumber(user, J::kUserThreshold, 0);
  if (value < threshold) {
    return Localization::GetWithParams(
        kStatusBelowKey, {"value", std::to_string(value), "threshold", std::to_string(threshold)});
  }
  int64_t time = CampaignUserNumber(user, J::kUserTime, nowTicks);
  // Ticks outside DateTime's range are replaced by the current time before the days are worked
  // out.
  if (!base::DateTime::IsValidTicks(time)) time = nowTicks;
  return Localization::GetWithParams(
      kStatusReachedKey, {"value", std::to_string(value), "second", std::to_string(secondValue),
                          "days", std::to_string(AccountPanel::DaysLeft(time, nowTicks))});
}

void OnlineCampaignEntry::Leave() {
  nameUpdates_.Unsubscribe();
  const Ref<OnlineEntryList> owner = list;
  if (owner) owner->ShowBusy(true);
  const Ref<OnlineService> service = OnlineService::Instance();
  // Copied out of the record now, because the callbacks run after the entry has been destroyed.
  const int32_t secondValue = record.secondValue;
  const int32_t userId = service->UserId();
  service->PostIdWithReply(record.id)
      .Then([service, userId](const nlohmann::json& reply) -> Promise<nlohmann::json> {
        const auto ok = reply.is_object() ? reply.find(kLeaveSuccess) : reply.end();
        // Anything but a boolean true in the success field skips the second request and passes on
        // a null JSON, which ends in no popup.
        if (!reply.is_object() || ok == reply.end() || !ok->is_boolean() || !ok->get<bool>()) {
          return Promise<nlohmann::json>::Resolved(nlohmann::json());
        }
        return service->GetPathA(userId);
      })
      .Then([owner, secondValue](const nlohmann::json& user) {
        // The busy state ends before the popup opens; the Finally below is there for a failed
        // request, which skips this step.
        if (owner) owner->ShowBusy(false);
        const std::optional<std::string> message = StatusMessage(
            user, secondValue, owner ? owner->NowTicks() : OnlineEntryCountdown::UtcNowTicks());
        if (!message) return;
        GlobalPopupArgs args;
        args.Title = Localization::Get(kStatusTitleKey);
        args.Message = *message;
        args.ShowThirdButton = true;
        GlobalPopup::Show(std::move(args));
      })
      .Finally([owner] {
        if (owner) owner->ShowBusy(false);
      })
      .ThenOrReport();
  // The entry goes now; the flow above holds only the list.
  platform::engine::Object::Destroy(gameObject());
}

// Polls the removal mode, so the list need not notify its entries when it changes; the colour is
// written only when it differs.
void OnlineCampaignEntry::Update() {
  if (!mainButton || !list) return;
  const Color wanted = list->removalMode ? Color{1, 0, 0, 1} : Color{1, 1, 1, 1};
  if (!(mainButton->colors.normalColor == wanted)) mainButton->colors.normalColor = wanted;
}

void OnlineCampaignEntry::Start() {
  if (mainButton)
    mainButton->onClick.AddListener(Ref<OnlineCampaignEntry>(this),
                                    &OnlineCampaignEntry::OnMainButton);
}

void OnlineCampaignEntry::OnPointerEnter(platform::engine::PointerEventData&) {
  if (list && list->showItemTooltip) list->showItemTooltip(gameObject(), record.tooltip);
}

void OnlineCampaignEntry::OnPointerExit(platform::engine::PointerEventData&) {
  if (list && list->hideSimpleTooltip) list->hideSimpleTooltip();
}

// Remembers whether the badge was showing, so that leaving does not reveal a badge that Setup had
// hidden.
void OnlineCampaignEntry::OnBadgeEnter() {
  badgeWasShown_ = badgeObject && badgeObject->activeSelf();
  ShowCampaignPart(badgeHoverObject, true);
  ShowCampaignPart(badgeObject, false);
}

void OnlineCampaignEntry::OnBadgeExit() {
  ShowCampaignPart(badgeHoverObject, false);
  ShowCampaignPart(badgeObject, badgeWasShown_);
}

}  // namespace frontend
