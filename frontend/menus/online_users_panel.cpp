/*
 * Shows the player's online users in three sections, filters them while the player types and
 * searches the service for others. Open sets the mode and calls Refresh, which requests the lists;
 * each reply is stored in FirstList, SecondList or ThirdList and its section's rows are rebuilt.
 * In picker mode only the first list is requested, and a row's pick button reports an id instead
 * of changing anything. Typing filters the loaded rows at once and sets SearchStart, from which
 * Update starts the search after a pause. Requests that change a relation mostly end in another
 * Refresh, and callbacks check their handles because the panel or a row may be gone by then.
 */
#include "frontend/menus/online_users_panel.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "base/logging.h"
#include "frontend/app/error_popups.h"
#include "frontend/app/http_response.h"
#include "frontend/app/online_data_cache.h"
#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/core/analytics.h"
#include "frontend/core/localization.h"
#include "frontend/menus/account_panel.h"
#include "frontend/ui/popups/global_popup.h"
#include "frontend/ui/popups/popup_parts.h"
#include "frontend/ui/widgets/toggle_option.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/player_prefs.h"
#include "platform/engine/core/time.h"

namespace frontend {

using platform::engine::GameObject;
using platform::engine::Ref;
using L = OnlineServiceProtocol::Json::Lists;
namespace parts = popup_parts;

namespace {

// The name under which the clearing coroutine is started and stopped, so that a new error can
// replace the running one.
constexpr std::string_view kClearErrorRoutine = "ClearError";

// The row used when no other builder was set, made wholly in code. It assigns neither DataView nor
// StateMarker, which the code using a row checks for.
Ref<FriendRow> FriendPlainRow(const Ref<GameObject>& parent) {
  const Ref<GameObject> go = parts::Child(parent, "Row");
  parts::PlaceCentred(go, {0, 0}, {1000, 80});
  const Ref<FriendRow> row = go->AddComponent<FriendRow>();
  row->NameText = parts::CentredText(go, "Name", {-250, 0}, {450, 70}, 30);
  const auto button = [&go](const char* name, float x, const char* label) {
    auto made = parts::MakeButton(go, name, {x, 0}, {120, 64});
    made.label->SetText(label);
    return made.button;
  };
  row->FirstButton = button("First", 80, "+");
  row->SecondButton = button("Second", 210, "-");
  // Action and Pick share one position, since the lists show at most one of the two in a row.
  row->ActionButton = button("Action", 340, "x");
  row->PickButton = button("Pick", 340, ">");
  row->ProfileButton = button("Profile", 470, "i");
  return row;
}

// True means that the popup took care of the error and the caller has nothing more to do.
bool UsersShowConnectionError(const std::exception_ptr& error) {
  return static_cast<bool>(ErrorPopups::ShowForException(error));
}

// A network error shows the shared popup; the rest goes on.
void UsersShowOrRethrow(const std::exception_ptr& error) {
  // Rethrown errors travel on to the ThenOrReport at the end of the chain.
  if (!UsersShowConnectionError(error)) std::rethrow_exception(error);
}

// The parameters are taken by value because the coroutine outlives the call that starts it. The
// text is tested after the wait, as it may have been destroyed meanwhile.
platform::engine::IEnumerator ClearAfter(Ref<platform::engine::Text> text, float seconds) {
  co_await platform::engine::WaitForSeconds{seconds};
  if (text) text->SetText(std::string());
}

}  // namespace

// ---- FriendRow ----

void FriendRow::SetUser(int32_t id) {
  // The id is kept even without a DataView, because RemoveFriend reads it from the row.
  UserId = id;
  if (DataView) OnlineDataCache::GetByIdThen(DataView, id).ThenOrReport();
}

// Lenient by design of its checks: an unusable item is skipped and the rest of the list is kept. A
// user without a name stays in the list with an empty one, so callers have to allow for that.
std::vector<OnlineUser> OnlineUser::FromJson(const std::vector<nlohmann::json>& list) {
  std::vector<OnlineUser> users;
  for (const nlohmann::json& item : list) {
    if (!item.is_object()) continue;
    const auto id = item.find(L::kId);
    const auto name = item.find(L::kName);
    if (id == item.end() || !id->is_number_integer()) continue;
    const int64_t value = id->get<int64_t>();
    // Tested in 64 bits before the cast: an id of 2147483648 is dropped instead of turning into a
    // negative one.
    if (value < INT32_MIN || value > INT32_MAX) continue;
    users.push_back({static_cast<int32_t>(value),
                     name != item.end() && name->is_string() ? name->get<std::string>() : ""});
  }
  return users;
}

// ---- Helpers ----

bool OnlineUsersPanel::NameContains(std::string_view name, std::string_view text) {
  const auto lower = [](char c) {
    // std::tolower is undefined for negative values other than EOF, and a plain char may be
    // negative for bytes above 127, hence the cast. The comparison goes byte by byte.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  };
  const auto it = std::search(name.begin(), name.end(), text.begin(), text.end(),
                              [&lower](char a, char b) { return lower(a) == lower(b); });
  // An empty text matches every name. It needs its own test because for an empty name std::search
  // returns begin, which is also end.
  return it != name.end() || text.empty();
}

// Replaces angle brackets with similar-looking quotation marks, so that a name cannot bring a
// bracketed tag into the text it is inserted in. Each replacement takes three bytes in UTF-8, so a
// 5-byte name with one bracket becomes 7 bytes long and the reserved size is just a starting
// point.
std::string OnlineUsersPanel::EscapeName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (const char c : name) {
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

void OnlineUsersPanel::ClearChildren(const Ref<GameObject>& parent) {
  if (!parent) return;
  const auto transform = parent->transform();
  // Runs from the last child to the first, so that the indices still to come stay valid even if a
  // destroyed child leaves its parent at once.
  for (int32_t i = transform->childCount() - 1; i >= 0; --i) {
    GameObject::Destroy(transform->GetChild(i)->gameObject());
  }
}

int32_t OnlineUsersPanel::ChildCount(const Ref<GameObject>& parent) {
  return parent ? parent->transform()->childCount() : 0;
}

bool OnlineUsersPanel::FilterOn(int index) const {
  // The index must lie within FilterToggles; the panel uses 0 to 2. A toggle that is not set
  // counts as off.
  return FilterToggles[index] && FilterToggles[index]->IsOn();
}

bool OnlineUsersPanel::NoFilterOn() const { return !FilterOn(0) && !FilterOn(1) && !FilterOn(2); }

// The order of the tests is the priority: picker mode hides the section, then the saved
// preference, then the filters, of which only the first lets it show. Whether the section has
// users is not looked at, so callers add that test themselves.
bool OnlineUsersPanel::IsSection1Visible() const {
  if (PickerMode) return false;
  if (platform::engine::PlayerPrefs::GetInt(std::string(kHidePreference), 0) == 1) return false;
  if (NoFilterOn()) return true;
  return FilterOn(0);
}

void OnlineUsersPanel::Awake() {
  // A builder set before Awake is kept. NewRow calls MakeRow without a test, so it must be set by
  // the time a list arrives.
  if (!MakeRow) MakeRow = &FriendPlainRow;
}

// ---- Opening and reloading ----

void OnlineUsersPanel::Open(bool picker, std::function<void(int32_t)> callback,
                            std::vector<int32_t> excluded) {
  // The mode comes first, because IsSection1Visible and the rest of this method read it.
  PickerMode = picker;
  PickerCallback = std::move(callback);
  if (Section1.container) Section1.container->SetActive(IsSection1Visible());
  if (Section2.container) Section2.container->SetActive(!PickerMode);
  if (ResultHeader) ResultHeader->gameObject()->SetActive(false);
  if (ResultList) ResultList->SetActive(false);
  if (Section3.container) Section3.container->SetActive(true);
  // Rows from an earlier opening may still be there; until the new list arrives they decide about
  // the header, and OnFirstList then decides afresh.
  if (Section3.header)
    Section3.header->gameObject()->SetActive(ChildCount(Section3.listParent) > 0);
  if (EmptyObject) EmptyObject->SetActive(false);
  // Has to be in place before Refresh, since OnFirstList leaves these ids out in picker mode.
  ExcludedIds = std::move(excluded);
  if (HideToggle) {
    // Shows the saved preference without telling the toggle's listeners, as nothing has been
    // changed by the player.
    HideToggle->SetIsOnWithoutNotify(
        platform::engine::PlayerPrefs::GetInt(std::string(kHidePreference), 0) == 1);
  }
  for (const Ref<GameObject>& object : NormalModeObjects) {
    if (object) object->SetActive(!PickerMode);
  }
  for (const Ref<GameObject>& object : PickerModeObjects) {
    if (object) object->SetActive(PickerMode);
  }
  Refresh();
}

// Also serves as the reload after a successful change. The requests run side by side and their
// replies may come in any order, so each handler touches its own list and section.
void OnlineUsersPanel::Refresh() {
  if (ErrorText) ErrorText->SetText(std::string());
  // Cleared without a notification, so that emptying the field does not count as typing.
  if (Input) Input->SetTextWithoutNotify(std::string());
  if (ResultHeader) ResultHeader->gameObject()->SetActive(false);
  if (ResultList) ResultList->SetActive(false);
  const Ref<OnlineService> service = OnlineService::Instance();
  const Ref<OnlineUsersPanel> self(this);
  // Sections 1 and 2 are not used when picking, so their lists are not requested and keep what an
  // earlier opening loaded. GetStatus fills section 2 here, GetListB section 1.
  if (!PickerMode) {
    service->GetStatus()
        .Then([self](const std::vector<nlohmann::json>& list) {
          if (self) self->OnThirdList(OnlineUser::FromJson(list));
        })
        .Catch(&UsersShowOrRethrow)
        .ThenOrReport();
    service->GetListB()
        .Then([self](const std::vector<nlohmann::json>& list) {
          if (self) self->OnSecondList(OnlineUser::FromJson(list));
        })
        .Catch([](const std::exception_ptr& error) {
          if (UsersShowConnectionError(error)) return;
          // Nobody has asked yet: a quiet not-found.
          try {
            std::rethrow_exception(error);
          } catch (const HttpRequestException& e) {
            if (e.StatusCode == 404) return;
            // Passes the same exception on, so any status other than 404 is still reported.
            throw;
          }
        })
        .ThenOrReport();
  }
  service->GetListA()
      .Then([self](const std::vector<nlohmann::json>& list) {
        if (self) self->OnFirstList(OnlineUser::FromJson(list));
      })
      .Catch(&UsersShowOrRethrow)
      .ThenOrReport();
}

// ---- The lists ----

Ref<FriendRow> OnlineUsersPanel::NewRow(const Ref<GameObject>& parent, const OnlineUser& user) {
  const Ref<FriendRow> row = MakeRow(parent);
  row->UserName = user.name;
  if (row->NameText) row->NameText->SetText(user.name);
  row->SetUser(user.id);
  const Ref<OnlineUsersPanel> self(this);
  // Copied for the listener, because the user refers to an element of a list that may be gone when
  // the button is clicked.
  const int32_t id = user.id;
  if (row->ProfileButton) {
    row->ProfileButton->onClick.AddListener([self, id] {
      if (self && self->ProfileCallback) self->ProfileCallback(id);
    });
  }
  return row;
}

void OnlineUsersPanel::OnFirstList(const std::vector<OnlineUser>& users) {
  FirstList = users;
  ClearChildren(Section3.listParent);
  const Ref<OnlineUsersPanel> self(this);
  // Counts the rows made, not the users received: nameless users and, in picker mode, excluded
  // ones remain in FirstList without a row.
  int32_t shown = 0;
  for (const OnlineUser& user : users) {
    if (user.name.empty()) continue;
    if (PickerMode &&
        std::find(ExcludedIds.begin(), ExcludedIds.end(), user.id) != ExcludedIds.end()) {
      continue;
    }
    const Ref<FriendRow> row = NewRow(Section3.listParent, user);
    const Ref<FriendRow> weak = row;
    const int32_t id = user.id;
    if (row->FirstButton) row->FirstButton->gameObject()->SetActive(false);
    if (row->SecondButton) row->SecondButton->gameObject()->SetActive(false);
    if (row->PickButton) {
      // Picking and removing exclude each other: the mode decides which of the two buttons the row
      // shows.
      row->PickButton->gameObject()->SetActive(PickerMode);
      row->PickButton->onClick.AddListener([self, id] {
        if (self && self->PickerCallback) self->PickerCallback(id);
      });
    }
    if (row->ActionButton) {
      row->ActionButton->gameObject()->SetActive(!PickerMode);
      row->ActionButton->onClick.AddListener([self, weak] {
        if (self && weak) self->RemoveFriend(weak);
      });
    }
    ++shown;
  }
  // Needs the finished rows, as it reads the state marker of each.
  ApplySection3Filters();
  if (EmptyObject) EmptyObject->SetActive(false);
  // The empty hint appears when no row was made, for example when each user was excluded, but not
  // while the first filter is on.
  if (shown == 0 && !FilterOn(0)) {
    if (Section3.header) Section3.header->gameObject()->SetActive(false);
    if (Section3.container) Section3.container->SetActive(true);
    if (EmptyObject) EmptyObject->SetActive(true);
  } else if (Section3.header) {
    Section3.header->gameObject()->SetActive(true);
  }
}

void OnlineUsersPanel::ApplySection3Filters() {
  if (!Section3.listParent) return;
  const auto transform = Section3.listParent->transform();
  for (int32_t i = 0; i < transform->childCount(); ++i) {
    const Ref<GameObject> item = transform->GetChild(i)->gameObject();
    const Ref<FriendRow> row = item->GetComponent<FriendRow>();
    const bool marked = row && row->StateMarker && row->StateMarker->activeSelf();
    bool show = true;
    // The first filter keeps marked rows and the second keeps unmarked ones. The second is applied
    // last, so it wins if both are on; the third changes nothing here. A row without a marker
    // counts as unmarked.
    if (FilterOn(0)) show = marked;
    if (FilterOn(1)) show = !marked;
    item->SetActive(show);
  }
}

void OnlineUsersPanel::OnSecondList(const std::vector<OnlineUser>& users) {
  SecondList = users;
  // Only the number of users is passed on: three users become a vector of three null JSON values.
  // It stands before the early returns so that a count of 0 is reported as well.
  if (Account) Account->ApplyStatusList(std::vector<nlohmann::json>(users.size()));
  if (users.empty()) {
    if (Section1.container) Section1.container->SetActive(false);
    return;
  }
  if (!Section1.container) return;
  Section1.container->SetActive(IsSection1Visible());
  ClearChildren(Section1.listParent);
  const Ref<OnlineUsersPanel> self(this);
  for (const OnlineUser& user : users) {
    const Ref<FriendRow> row = NewRow(Section1.listParent, user);
    const Ref<FriendRow> weak = row;
    const int32_t id = user.id;
    if (row->ActionButton) row->ActionButton->gameObject()->SetActive(false);
    if (row->PickButton) row->PickButton->gameObject()->SetActive(false);
    // Accept (PostIdC) or decline (PostIdD): the row goes at once, the lists follow the reply.
    const auto answer = [self, weak, id](bool accept) {
      if (!self) return;
      const Ref<OnlineService> service = OnlineService::Instance();
      (accept ? service->PostIdC(id) : service->PostIdD(id))
          .Then([self](const HttpResponse&) {
            // Reloads after a successful reply, so that an accepted user can move from this
            // section to the first list.
            if (self) self->Refresh();
          })
          .Catch(&UsersShowOrRethrow)
          .ThenOrReport();
      // The row may have been cleared since the click was set up; the request has been sent in any
      // case.
      if (!weak) return;
      // Counted before the row is destroyed, so the row itself is included and a count of 1 means
      // that it is the last.
      const bool last = ChildCount(self->Section1.listParent) <= 1;
      GameObject::Destroy(weak->gameObject());
      if (last && self->Section1.container) self->Section1.container->SetActive(false);
    };
    if (row->FirstButton) row->FirstButton->onClick.AddListener([answer] { answer(true); });
    if (row->SecondButton) row->SecondButton->onClick.AddListener([answer] { answer(false); });
  }
}

void OnlineUsersPanel::OnThirdList(const std::vector<OnlineUser>& users) {
  ThirdList = users;
  if (users.empty()) {
    if (Section2.container) Section2.container->SetActive(false);
    return;
  }
  if (!Section2.container) return;
  // The same filter rule as in OnFilterChanged; the list is known to have users here.
  Section2.container->SetActive(NoFilterOn() || FilterOn(0));
  ClearChildren(Section2.listParent);
  const Ref<OnlineUsersPanel> self(this);
  for (const OnlineUser& user : users) {
    const Ref<FriendRow> row = NewRow(Section2.listParent, user);
    const Ref<FriendRow> weak = row;
    const int32_t id = user.id;
    // Rows of this section offer only the action button, besides the profile.
    for (const auto& button : {row->FirstButton, row->SecondButton, row->PickButton}) {
      if (button) button->gameObject()->SetActive(false);
    }
    if (!row->ActionButton) continue;
    // Cancel the request (PostIdE).
    row->ActionButton->onClick.AddListener([self, weak, id] {
      if (!self) return;
      OnlineService::Instance()->PostIdE(id).Catch(&UsersShowOrRethrow).ThenOrReport();
      if (!weak) return;
      // As above, the count includes the row that is about to go.
      const bool last = ChildCount(self->Section2.listParent) <= 1;
      GameObject::Destroy(weak->gameObject());
      if (last && self->Section2.container) self->Section2.container->SetActive(false);
    });
  }
}

// Asks for confirmation first; nothing is sent unless the popup's first button is chosen.
void OnlineUsersPanel::RemoveFriend(const Ref<FriendRow>& row) {
  GlobalPopupArgs args;
  args.Title = Localization::GetWithParams(kRemoveTitleKey, {"name", EscapeName(row->UserName)});
  args.Message = Localization::Get(kRemoveTextKey);
  args.FirstButtonText = Localization::Get(kRemoveConfirmKey);
  args.SecondButtonText = Localization::Get(kCancelKey);
  args.ShowFirstButton = true;
  args.ShowSecondButton = true;
  const Ref<OnlineUsersPanel> self(this);
  const Ref<FriendRow> weak = row;
  // Copied so that the request can still be sent if a reload has destroyed the row while the popup
  // was open.
  const int32_t id = row->UserId;
  args.OnFirst = [self, weak, id](const std::string&) {
    Analytics::Instance().LogEvent(std::string(kRemoveEvent));
    OnlineService::Instance()
        ->PostIdA(id)
        .Then([self](const HttpResponse&) {
          if (self) self->Refresh();
        })
        .Catch(&UsersShowOrRethrow)
        .ThenOrReport();
    // The row goes before the reply: a failed removal does not bring it back.
    if (weak) GameObject::Destroy(weak->gameObject());
  };
  GlobalPopup::Show(std::move(args));
}

// ---- Typing and searching ----

void OnlineUsersPanel::OnInputChanged() {
  // Answers typing in two steps: the loaded rows are filtered right away, and SearchStart is set
  // so that the service is asked after a pause. An empty field brings the sections back and
  // cancels a waiting search.
  const std::string text = Input ? Input->text() : std::string();
  if (text.empty()) {
    ShowEverything();
    SearchStart = kNoSearch;
    return;
  }
  if (Section1.container) Section1.container->SetActive(false);
  if (Section2.container) Section2.container->SetActive(false);
  if (Section3.container) Section3.container->SetActive(true);
  int32_t matching = 0;
  // Counted from the stored names and not from the rows. A nameless user never matches, as the
  // text is not empty here.
  for (const OnlineUser& user : FirstList) matching += NameContains(user.name, text) ? 1 : 0;
  if (Section3.header) {
    Section3.header->SetText(
        Localization::GetWithParams(kFilterCountKey, {"count", std::to_string(matching)}));
  }
  if (Section3.listParent) {
    const auto transform = Section3.listParent->transform();
    for (int32_t i = 0; i < transform->childCount(); ++i) {
      const Ref<GameObject> item = transform->GetChild(i)->gameObject();
      const Ref<FriendRow> row = item->GetComponent<FriendRow>();
      // Sets every child either way, so rows hidden for an earlier text return when they match the
      // new one.
      item->SetActive(row && NameContains(row->UserName, text));
    }
  }
  // Each change moves the start: with a SearchDelay of 1 second, typing at 10.0 and again at 10.4
  // leads to one search, after 11.4.
  SearchStart = platform::engine::Time::time();
}

// Undoes the hiding done while typing. Sections 1 and 2 return only if their stored lists have
// users.
void OnlineUsersPanel::ShowEverything() {
  if (Section1.container) {
    Section1.container->SetActive(!SecondList.empty() && IsSection1Visible());
  }
  if (Section2.container) Section2.container->SetActive(!ThirdList.empty());
  if (Section3.container) Section3.container->SetActive(true);
  if (Section3.listParent) {
    const auto transform = Section3.listParent->transform();
    for (int32_t i = 0; i < transform->childCount(); ++i) {
      transform->GetChild(i)->gameObject()->SetActive(true);
    }
  }
}

void OnlineUsersPanel::SearchNow() {
  // Skips the delay, but does nothing unless a search is waiting, so a text already searched for
  // is not sent twice.
  if (SearchStart == kNoSearch) return;
  Search();
}

void OnlineUsersPanel::Update() {
  if (SearchStart != kNoSearch && platform::engine::Time::time() > SearchStart + SearchDelay) {
    Search();
  }
}

void OnlineUsersPanel::Search() {
  // Reset before anything else; otherwise Update would start the same search again in the next
  // frame.
  SearchStart = kNoSearch;
  if (EmptyObject) EmptyObject->SetActive(false);
  // Read now and not at the time of typing, so the search uses what the field holds at this
  // moment.
  const std::string text = Input ? Input->text() : std::string();
  if (text.empty()) {
    ShowEverything();
    return;
  }
  const Ref<OnlineUsersPanel> self(this);
  OnlineService::Instance()
      ->GetByTextB(text)
      .Then([self](const nlohmann::json& reply) {
        if (self) self->OnSearchResult(reply);
      })
      .Catch(&UsersShowOrRethrow)
      .ThenOrReport();
}

void OnlineUsersPanel::OnSearchResult(const nlohmann::json& reply) {
  std::vector<OnlineUser> entries;
  // 0 stands for a reply without a usable limit, and the plain count text is used then.
  int64_t limit = 0;
  if (reply.is_object()) {
    if (const auto it = reply.find("entries"); it != reply.end() && it->is_array()) {
      entries = OnlineUser::FromJson(it->get<std::vector<nlohmann::json>>());
    }
    if (const auto it = reply.find("limit"); it != reply.end() && it->is_number_integer()) {
      limit = it->get<int64_t>();
    }
  }
  std::vector<std::string> known;
  for (const auto* list : {&FirstList, &SecondList, &ThirdList}) {
    // In picker mode the other two lists were not reloaded and may be out of date, so they do not
    // count as known.
    if (PickerMode && list != &FirstList) continue;
    for (const OnlineUser& user : *list) known.push_back(user.name);
  }
  const auto isKnown = [&known](const std::string& name) {
    // Users are compared by their exact name, upper and lower case included, and not by id.
    return std::find(known.begin(), known.end(), name) != known.end();
  };
  int32_t found = 0;
  for (const OnlineUser& user : entries) found += isKnown(user.name) ? 1 : 0;
  // Known users are taken off the count: 10 entries with 3 known ones leave 7, which is also the
  // number of rows made below.
  const int32_t fresh = static_cast<int32_t>(entries.size()) - found;
  if (ResultHeader) {
    ResultHeader->gameObject()->SetActive(true);
    // The limit is compared with the whole reply, known users included. With a limit of 20, a
    // reply of 20 entries of which 5 are known reports 15 together with the limit, as there may be
    // more matches than were sent.
    ResultHeader->SetText(
        limit > 0 && static_cast<int64_t>(entries.size()) >= limit
            ? Localization::GetWithParams(
                  kFoundLimitKey, {"count", std::to_string(fresh), "limit", std::to_string(limit)})
            : Localization::GetWithParams(kFoundKey, {"count", std::to_string(fresh)}));
  }
  ClearChildren(ResultList);
  if (ResultList) ResultList->SetActive(true);
  const Ref<OnlineUsersPanel> self(this);
  for (const OnlineUser& user : entries) {
    if (isKnown(user.name) || !ResultList) continue;
    const Ref<FriendRow> row = NewRow(ResultList, user);
    row->gameObject()->SetName(user.name);
    if (row->StateMarker) row->StateMarker->SetActive(true);
    for (const auto& button : {row->FirstButton, row->SecondButton, row->ActionButton}) {
      if (button) button->gameObject()->SetActive(false);
    }
    if (!row->PickButton) continue;
    row->PickButton->gameObject()->SetActive(true);
    const int32_t id = user.id;
    // The builder may have attached listeners of its own, and a click here must lead to the action
    // below alone.
    row->PickButton->onClick.RemoveAllListeners();
    row->PickButton->onClick.AddListener([self, id] {
      if (!self) return;
      // The mode is read at the click: when picking, the id goes to the callback and no request is
      // sent.
      if (self->PickerMode) {
        if (self->PickerCallback) self->PickerCallback(id);
        return;
      }
      OnlineService::Instance()
          ->PostIdB(id)
          .Then([self](const HttpResponse&) {
            if (self) self->Refresh();
          })
          .Catch(&UsersShowOrRethrow)
          .ThenOrReport();
    });
  }
}

void OnlineUsersPanel::SendRequest(const std::string& text) {
  Analytics::Instance().LogEvent(std::string(kSendEvent));
  // Stays on until Finally hides it, after success and failure alike.
  if (SendingObject) SendingObject->SetActive(true);
  const Ref<OnlineUsersPanel> self(this);
  // The request by name (SearchUser).
  OnlineService::Instance()
      ->GetUserQuery(text)
      .Then([self](const nlohmann::json&) {
        if (!self) return;
        if (self->Input) self->Input->SetText(std::string());
        self->Refresh();
      })
      .Catch([self](const std::exception_ptr& error) {
        if (UsersShowConnectionError(error)) return;
        try {
          std::rethrow_exception(error);
        } catch (const HttpRequestException& e) {
          // Only the not-found answer has a text of its own. Any other error, or a panel that can
          // no longer show the text, passes the exception on to be reported.
          if (e.ErrorKey() != kNotFoundError || !self || !self->ErrorText) throw;
          self->ErrorText->SetText(Localization::Get(kNotFoundKey));
          // Stopped first, since the timer of an earlier error would otherwise clear the new
          // message too soon.
          self->StopCoroutine(kClearErrorRoutine);
          self->StartCoroutine(ClearAfter(self->ErrorText, kErrorSeconds),
                               std::string(kClearErrorRoutine));
        }
      })
      .Finally([self] {
        if (self && self->SendingObject) self->SendingObject->SetActive(false);
      })
      .ThenOrReport();
}

void OnlineUsersPanel::ToggleHide() {
  if (HideToggle) HideToggle->SetIsOn(!HideToggle->isOn());
  // Called directly, so the preference is saved whether or not the toggle informs its listeners. A
  // second run does no harm, because OnHideChanged just writes the toggle's present state.
  OnHideChanged();
}

void OnlineUsersPanel::OnHideChanged() {
  // 1 means hidden, the value IsSection1Visible and Open test for. Without a toggle 0 is stored,
  // which leaves the section visible.
  platform::engine::PlayerPrefs::SetInt(std::string(kHidePreference),
                                        HideToggle && HideToggle->isOn() ? 1 : 0);
  if (ChildCount(Section1.listParent) > 0 && Section1.container) {
    Section1.container->SetActive(IsSection1Visible());
  }
}

void OnlineUsersPanel::OnFilterChanged() {
  ApplySection3Filters();
  // The stored list is tested as well, because a filter change must not bring up a section without
  // users.
  if (Section1.container) Section1.container->SetActive(!SecondList.empty() && IsSection1Visible());
  if (Section2.container) {
    Section2.container->SetActive(!ThirdList.empty() && (NoFilterOn() || FilterOn(0)));
  }
}

}  // namespace frontend
