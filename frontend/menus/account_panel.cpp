/*
 * Drives the account panel by switching child section objects on and off, filling them from the
 * online service and showing its limit notices. Show subscribes to the service, falls back to the
 * main section and then lets a pending launch request or a first visit replace it; Hide ends the
 * subscriptions. Opening a section starts with ResetEntries, so the previous one is off before the
 * next is turned on. Replies come back through promises whose callbacks hold a Ref to the panel
 * and test it before touching the scene. Both start-game methods hand their promise chain to one
 * helper that runs the loading indicator.
 */
#include "frontend/menus/account_panel.h"

#include <chrono>
#include <cmath>
#include <utility>

#include "base/date_time.h"
#include "frontend/app/campaign_session.h"
#include "frontend/app/error_popups.h"
#include "frontend/app/online_data_cache.h"
#include "frontend/app/online_level_records.h"
#include "frontend/app/online_level_session.h"
#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/app/scene_loader.h"
#include "frontend/core/analytics.h"
#include "frontend/core/localization.h"
#include "frontend/core/save_profile.h"
#include "frontend/menus/leaderboard_panel.h"
#include "frontend/ui/popups/global_popup.h"

namespace frontend {

using platform::engine::GameObject;
using platform::engine::Ref;
using J = OnlineServiceProtocol::Json::Account;

namespace {

// A microsecond is ten ticks, so one second past the Unix epoch gives UnixEpochTicks + 10,000,000.
// DaysLeft subtracts this from a reply's reset time, so both must be on this scale.
int64_t UtcNowTicks() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return base::DateTime::UnixEpochTicks +
         std::chrono::duration_cast<std::chrono::microseconds>(now).count() * 10;
}

// A missing member, a null, a string or a floating-point number such as 3.0 gives the fallback, so
// a malformed reply does not throw here.
int64_t IntMember(const nlohmann::json& record, std::string_view name, int64_t fallback) {
  const auto it = record.find(name);
  return it != record.end() && it->is_number_integer() ? it->get<int64_t>() : fallback;
}

}  // namespace

// ---- AccountUserPage ----

void AccountUserPage::SetUser(int32_t id, std::string name) {
  UserId = id;
  UserName = std::move(name);
}

// Reads the stored id and name, so SetUser has to come first. The Loaded hook runs once the
// picture request has been started, without waiting for its result.
void AccountUserPage::Load() {
  if (NameLabel) NameLabel->SetText(UserName);
  if (PictureView) OnlineDataCache::GetByIdThen(PictureView, UserId).ThenOrReport();
  if (Loaded) Loaded(UserId, UserName);
}

Promise<> AccountUserPage::Refresh() {
  return Refreshed ? Refreshed(UserId) : Promise<>::Resolved();
}

// ---- Visibility ----

void AccountPanel::SetActive(const Ref<GameObject>& object, bool active) {
  // Scene references may be left unassigned; those are skipped, which lets callers pass them
  // unchecked.
  if (object) object->SetActive(active);
}

void AccountPanel::LogEvent(std::string_view name) {
  Analytics::Instance().LogEvent(std::string(name));
}

void AccountPanel::Show() {
  const Ref<OnlineService> service = OnlineService::Instance();
  if (NameLabel) NameLabel->SetText(service->UserName());
  // One handler however often the panel shows: the assignment drops the previous one.
  const Ref<AccountPanel> self(this);
  nameChanged_ =
      service->UserUpdated().Subscribe([self](const std::string&, const std::string& name) {
        if (self && self->NameLabel) self->NameLabel->SetText(name);
      });
  // A sign-in while the panel shows (the game's own account, over it) makes it another user's
  // panel: the name follows at once, and another user's lists are loaded afresh.
  shownUserId_ = service->UserId();
  signedIn_ = service->LoginStateChanged().Subscribe([self](bool signedIn) {
    if (self && signedIn) self->OnSignedIn();
  });
  // Started while the section is still closed, independently of what the panel shows next.
  if (SectionThree) SectionThree->RefreshOrResolved().ThenOrReport();
  ResetEntries();
  if (MainSection) MainSection->gameObject()->SetActive(true);
  if (InputBehaviour) InputBehaviour->SetEnabled(true);
  SetActive(ShowOnOpen, true);
  SetActive(HideOnOpen, false);

  LaunchState& launch = SceneLoader::State();
  // A request for another mode or target stays pending; a matching one is cleared so that the next
  // Show does not open the page again.
  if (launch.PendingRequest && launch.PendingRequest->mode == kUserPageRequestMode &&
      launch.PendingRequest->returnSelector == kUserPageRequestTarget) {
    // Read before the reset, which destroys the request that holds it.
    const int32_t userId = launch.PendingRequest->value;
    launch.PendingRequest.reset();
    // The request carries an id but no name, hence the refresh. With closeOthers false, the input
    // and the objects set just above keep their state.
    ShowSection(userId, std::string(), false, true);
  }

  if (service->IsLoggedIn()) {
    service->GetPathC(service->UserId())
        .Then([self](const nlohmann::json& reply) {
          if (self) self->ShowLimitMessage(reply);
        })
        .ThenOrReport();
    RefreshStatus().ThenOrReport();
  }
  // Shows the signed-in user even when a launch request has opened someone else's page, because
  // ShowSection changes this view just when closeOthers is true.
  if (CachedUserView)
    OnlineDataCache::GetByIdThen(CachedUserView, service->UserId()).ThenOrReport();
  // Undoes the hiding that ShowSection does with closeOthers, which would otherwise last into the
  // next time the panel shows.
  for (const Ref<GameObject>& object : OpenObjects) SetActive(object, true);

  SaveProfile& profile = SaveProfile::Current();
  // Runs until the flag is saved in the profile. It comes last, so section four replaces the main
  // section or a user page opened from a launch request.
  if (!profile.FlagG) {
    OpenSectionFour();
    if (SectionFour) SectionFour->FirstVisitShown = true;
    for (const Ref<GameObject>& object : FirstVisitObjects) SetActive(object, false);
    profile.FlagG = true;
    profile.Save();
  }
}

// OnDisable and OnDestroy both call this, so it must stay harmless when run twice in a row.
void AccountPanel::Hide() {
  nameChanged_.Unsubscribe();
  signedIn_.Unsubscribe();
}

void AccountPanel::OnSignedIn() {
  const Ref<OnlineService> service = OnlineService::Instance();
  if (NameLabel) NameLabel->SetText(service->UserName());
  // The same user signed in again (a renewed session) keeps the section the player is in.
  if (service->UserId() == shownUserId_) return;
  // Recorded before the section changes, so that a later renewal for this user compares equal and
  // leaves the open section alone.
  shownUserId_ = service->UserId();
  // Turns the main section off and on again even if it was showing, which lets a RefreshOnEnable
  // on it reload for the new user.
  OpenMain();
}

// ---- Sections ----

void AccountPanel::ResetEntries() {
  if (EntryContainer) {
    const auto& transform = EntryContainer->transform();
    // Child 0 is left as it is: with four children, 1, 2 and 3 are turned off.
    for (int32_t i = 1; i < transform->childCount(); ++i) {
      transform->GetChild(i)->gameObject()->SetActive(false);
    }
  }
  // Turned off through its own reference, so it does not depend on the section's place in the
  // container.
  if (MainSection) MainSection->gameObject()->SetActive(false);
}

void AccountPanel::ShowSection(int32_t userId, const std::string& name, bool closeOthers,
                               bool refresh) {
  // True takes the panel out of its normal view for a user's page, and Show restores that view;
  // false changes the page inside it.
  if (closeOthers) {
    if (InputBehaviour) InputBehaviour->SetEnabled(false);
    SetActive(ShowOnOpen, false);
    SetActive(HideOnOpen, true);
    SetActive(PageToggle, true);
    for (const Ref<GameObject>& object : OpenObjects) SetActive(object, false);
    if (CachedUserView) OnlineDataCache::GetByIdThen(CachedUserView, userId).ThenOrReport();
  } else {
    SetActive(PageToggle, false);
  }
  ResetEntries();
  if (!UserPage) return;
  UserPage->gameObject()->SetActive(true);
  // The order matters: Load shows whatever user SetUser stored last.
  UserPage->SetUser(userId, name);
  UserPage->Load();
  if (refresh) UserPage->Refresh().ThenOrReport();
}

void AccountPanel::ShowLevelSection(int32_t levelId,
                                    std::shared_ptr<const simulation::LevelDefinition> definition,
                                    const std::string& heading, bool summaryOnly) {
  ResetEntries();
  if (!LevelSection) return;
  LevelSection->gameObject()->SetActive(true);
  LevelSection->SetHeading(heading);
  // Neither load waits for the other, so they may finish in either order, and the tab is chosen
  // before their results are in. The entries are requested for a summary-only view too.
  LevelSection->LoadSummary(levelId).ThenOrReport();
  LevelSection->LoadEntries(levelId, std::move(definition)).ThenOrReport();
  if (summaryOnly) {
    LevelSection->UseSingleTab();
  } else {
    LevelSection->ShowFirstTab();
  }
}

void AccountPanel::OpenMain() {
  ResetEntries();
  if (MainSection) MainSection->gameObject()->SetActive(true);
}

void AccountPanel::OpenList() {
  LogEvent(kListEvent);
  ResetEntries();
  if (!ListSection) return;
  ListSection->gameObject()->SetActive(true);
  // Runs after activation, so the hook works on a section that is already switched on.
  if (ListSection->Reset) ListSection->Reset();
}

void AccountPanel::OpenOwnPage() {
  LogEvent(kOwnPageEvent);
  const Ref<OnlineService> service = OnlineService::Instance();
  // The service already knows the name, so no refresh is requested.
  ShowSection(service->UserId(), service->UserName(), false, false);
}

void AccountPanel::OpenSectionThree() {
  LogEvent(kSectionThreeEvent);
  ResetEntries();
  if (!SectionThree) return;
  SectionThree->gameObject()->SetActive(true);
  if (SectionThree->Reset) SectionThree->Reset();
}

void AccountPanel::OpenSectionFour() {
  // Show comes through here on a first visit, so that opening is logged as well.
  LogEvent(kSectionFourEvent);
  ResetEntries();
  if (SectionFour) SectionFour->gameObject()->SetActive(true);
}

void AccountPanel::OnListShown() {
  LogEvent(kListShownEvent);
  // The lists were just filled: the marker follows them without asking for them again. The
  // lists are the main section, already the one shown, and a section the player has opened
  // meanwhile stays open.
  if (CountMarker && MainSection) {
    // A section without an EntryCount hook counts as empty, which turns the marker off.
    CountMarker->SetActive((MainSection->EntryCount ? MainSection->EntryCount() : 0) > 0);
  }
}

void AccountPanel::Logout() { OnlineService::Instance()->Logout(); }

// ---- Status and markers ----

Promise<> AccountPanel::RefreshStatus() {
  const Ref<AccountPanel> self(this);
  // The returned promise settles after the list has been applied, so a caller can chain work that
  // reads FlagC.
  return OnlineService::Instance()->GetStatus().Then(
      [self](const std::vector<nlohmann::json>& list) {
        if (self) self->ApplyStatusList(list);
      });
}

void AccountPanel::ApplyStatusList(const std::vector<nlohmann::json>& list) {
  // The flag and its marker change together: without a marker, FlagC, and so HasNotification,
  // keeps its value.
  if (!ListMarker) return;
  FlagC = !list.empty();
  ListMarker->SetActive(FlagC);
}

Promise<> AccountPanel::RefreshMainMarker() {
  if (!CountMarker || !MainSection) return Promise<>::Resolved();
  const Ref<AccountPanel> self(this);
  return MainSection->RefreshOrResolved().Then([self] {
    // Tested again because the references may have changed while the refresh was running. The
    // count is read here, after the reload, so it reflects the new entries.
    if (!self || !self->CountMarker || !self->MainSection) return;
    const int32_t count = self->MainSection->EntryCount ? self->MainSection->EntryCount() : 0;
    self->CountMarker->SetActive(count > 0);
  });
}

// ---- Limits ----

int64_t AccountPanel::DaysLeft(int64_t endTicks, int64_t nowTicks) {
  // Converting before subtracting avoids integer overflow. 36 hours are 1.5 days and give 2, 60
  // hours are 2.5 and also give 2, 12 hours give 0, and an end two days past gives -2.
  const double days = (static_cast<double>(endTicks) - static_cast<double>(nowTicks)) /
                      static_cast<double>(base::DateTime::TicksPerDay);
  return static_cast<int64_t>(std::nearbyint(days));  // the default mode: halves to even
}

std::optional<std::string> AccountPanel::LimitMessage(const nlohmann::json& reply,
                                                      int64_t nowTicks) {
  if (!reply.is_object()) return std::nullopt;
  const auto notice = reply.find(J::kNotice);
  // The notice must be a JSON true; a 1 or the string "true" produces no message.
  if (notice == reply.end() || !notice->is_boolean() || !notice->get<bool>()) return std::nullopt;
  const int64_t used = IntMember(reply, J::kUsed, 0);
  const int64_t maximum = IntMember(reply, J::kMaximum, 0);
  // Strictly less: 4 of 5 gives the used message, 5 of 5 the reached one. If both numbers are
  // missing, 0 < 0 fails and the reached message is chosen.
  if (used < maximum) {
    return Localization::GetWithParams(
        kLimitUsedKey, {"count", std::to_string(used), "max", std::to_string(maximum)});
  }
  // A missing reset time falls back to now, which gives 0 days.
  const int64_t days = DaysLeft(IntMember(reply, J::kResetTime, nowTicks), nowTicks);
  // {limit} is filled from kSecondLimit, not from the maximum compared above.
  return Localization::GetWithParams(
      kLimitReachedKey,
      {"count", std::to_string(used), "limit", std::to_string(IntMember(reply, J::kSecondLimit, 0)),
       "days", std::to_string(days)});
}

void AccountPanel::ShowLimitMessage(const nlohmann::json& reply) {
  std::optional<std::string> message = LimitMessage(reply, UtcNowTicks());
  if (!message) return;
  GlobalPopupArgs args;
  args.Title = Localization::Get(kLimitTitleKey);
  args.Message = std::move(*message);
  args.ShowThirdButton = true;
  GlobalPopup::Show(std::move(args));
}

// ---- Start-game requests ----

std::map<int32_t, std::string> AccountPanel::EntryNames(const nlohmann::json& record) {
  std::map<int32_t, std::string> names;
  if (!record.is_object()) return names;
  const auto ids = record.find(J::kEntryIds);
  const auto entries = record.find(J::kEntryNames);
  // A record without both arrays yields an empty map, not an error.
  if (ids == record.end() || entries == record.end() || !ids->is_array() || !entries->is_array()) {
    return names;
  }
  // Ids and names pair by index: ids [4, -1, 7] with names ["a", "b"] give a count of 2, and since
  // -1 is skipped the result is {4: "a"}.
  const std::size_t count = std::min(ids->size(), entries->size());
  for (std::size_t i = 0; i < count; ++i) {
    const nlohmann::json& id = (*ids)[i];
    const nlohmann::json& name = (*entries)[i];
    if (!id.is_number_integer() || !name.is_string()) continue;
    const int64_t value = id.get<int64_t>();
    // The range is checked in 64 bits before the cast, so a large id is dropped instead of
    // wrapping onto another entry's id.
    if (value == -1 || value < INT32_MIN || value > INT32_MAX) continue;
    // With a repeated id, the later name replaces the earlier one.
    names[static_cast<int32_t>(value)] = name.get<std::string>();
  }
  return names;
}

void AccountPanel::RunWithIndicator(Promise<> chain) {
  SetActive(LoadingIndicator, true);
  const Ref<AccountPanel> self(this);
  // Finally hides the indicator on success and on failure alike; an error still left in the chain
  // is then reported.
  chain
      .Finally([self] {
        if (self) SetActive(self->LoadingIndicator, false);
      })
      .ThenOrReport();
}

void AccountPanel::StartOnlineGame() {
  const Ref<OnlineService> service = OnlineService::Instance();
  // The inner callback captures the reply by value because it runs after the outer one has
  // returned, and it passes that record on in place of the list. Catch stands at the end, so it
  // covers a failure in the requests and in StartGame.
  Promise<> chain =
      service->GetWithIntParamC(0)
          .Then([service](const nlohmann::json& reply) {
            // The user's campaign list is fresh before the game's slot is opened from it.
            return service->GetListC().ThenConvert(
                [reply](const std::vector<nlohmann::json>&) { return reply; });
          })
          .ThenChain([](const nlohmann::json& record) {
            // Starts as an object so that a record without names passes {} and not null. JSON keys
            // are strings, so id 4 becomes "4".
            nlohmann::json names = nlohmann::json::object();
            for (const auto& [id, name] : EntryNames(record)) names[std::to_string(id)] = name;
            const auto definition = record.find(J::kDefinition);
            // Absent or mistyped fields become kNoSlot, an empty definition and a value of 0.
            return CampaignSession::Current().StartGame(
                static_cast<int32_t>(IntMember(record, J::kSlot, CampaignSession::kNoSlot)),
                definition != record.end() && definition->is_string()
                    ? definition->get<std::string>()
                    : std::string(),
                static_cast<int32_t>(IntMember(record, J::kValue, 0)), std::move(names));
          })
          .Catch(&OnlineLevelSession::ShowBlockedOrRethrow);
  RunWithIndicator(std::move(chain));
}

void AccountPanel::StartOnlineGameB() {
  // Open's promise is part of the chain, so the indicator stays on until the level has opened or
  // failed, not just until the reply arrives.
  Promise<> chain = OnlineService::Instance()
                        ->GetA()
                        .ThenChain([](const nlohmann::json& reply) {
                          return OnlineLevelSession::Open(OnlineLevelMenuEntry::FromJson(reply));
                        })
                        .Catch(&OnlineLevelSession::ShowOrRethrow);
  RunWithIndicator(std::move(chain));
}

}  // namespace frontend
