/*
 * Fills the panel's request, notice and campaign lists from the online service and drives their
 * two tooltips. Refresh empties the rows and sends three requests. Their replies go through the
 * Classify rules, take rows from per-family pools and end in ReorderAndCount, which sorts the
 * shared Rows and writes the counters. PendingRequests counts the requests still running, and
 * CampaignGeneration marks definition loads that belong to an older refresh. Awake must run before
 * Refresh, since it sets the default row maker, the definition source and the stored marks.
 */
#include "frontend/menus/account_lists_panel.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <stdexcept>

#include "base/logging.h"
#include "frontend/app/error_popups.h"
#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/app/scene_loader.h"
#include "frontend/app/versioned_file_cache.h"
#include "frontend/core/localization.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/menus/account_list_rows.h"
#include "frontend/menus/account_panel.h"
#include "frontend/menus/online_campaign_entry.h"
#include "frontend/menus/online_entry_countdown.h"
#include "frontend/menus/online_entry_list.h"
#include "frontend/menus/online_event_entry.h"
#include "frontend/ui/widgets/toggle_option.h"
#include "simulation/campaign/campaign_definition.h"
#include "simulation/campaign/campaign_definition_json.h"

namespace frontend {

using platform::engine::GameObject;
using platform::engine::Ref;
using L = OnlineServiceProtocol::Json::Lists;

namespace {

base::LoggerPtr Log() {
  static const base::LoggerPtr logger = base::GetLogger("AccountLists");
  return logger;
}

// Network errors show the shared connection popup; the rest is the caller's.
bool ShowConnectionError(const std::exception_ptr& error) {
  return static_cast<bool>(ErrorPopups::ShowForException(error));
}

// An exception_ptr has no readable message, so it is rethrown here to reach what(). Something
// thrown that is not a std::exception is logged without a text.
void LogFailure(std::string_view what, const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    Log()->warn("{} failed: {}", what, e.what());
  } catch (...) {
    Log()->warn("{} failed", what);
  }
}

// A stale reply is a plain runtime_error, so only its text tells it apart. OnCampaigns must throw
// exactly kStaleReplyMessage, or its dropped replies would be logged as failures.
bool IsStale(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::runtime_error& e) {
    return e.what() == AccountListsPanel::kStaleReplyMessage;
  } catch (...) {
    return false;
  }
}

// A notice's statistics reply; members of the wrong type count as missing.
struct NoticeStatistics {
  AccountTooltipItem item;
  std::string text;
  int64_t kind = 0;
  static NoticeStatistics FromJson(const nlohmann::json& reply) {
    NoticeStatistics s;
    // A reply that is not an object gives a record of defaults, which the tooltip then shows
    // without a failure.
    if (!reply.is_object()) return s;
    if (const auto stats = reply.find(L::kStatistics); stats != reply.end() && stats->is_array()) {
      for (std::size_t k = 0; k < 4 && k < stats->size(); ++k) {
        if ((*stats)[k].is_number_integer() && !(*stats)[k].is_number_unsigned()) {
          s.item.statistics[k] = static_cast<int32_t>(
              std::clamp<int64_t>((*stats)[k].get<int64_t>(), INT32_MIN, INT32_MAX));
        }
      }
    }
    if (const auto it = reply.find(L::kDefinition); it != reply.end() && it->is_string()) {
      s.item.definitionName = it->get<std::string>();
    }
    if (const auto it = reply.find(L::kText); it != reply.end() && it->is_string()) {
      s.text = it->get<std::string>();
    }
    if (const auto it = reply.find(L::kKind); it != reply.end() && it->is_number_integer()) {
      s.kind = it->get<int64_t>();
    }
    return s;
  }
};

}  // namespace

// A MakeRow or DefinitionSource set before Awake is kept; only empty ones get the defaults.
// plainRows_ records that the default row maker is in use, and EntryList then gives the entries
// matching plain parts, sprites and colours.
void AccountListsPanel::Awake() {
  if (!MakeRow) {
    MakeRow = &account_rows::PlainRow;
    plainRows_ = true;
  }
  if (!DefinitionSource) {
    // The file cache is asked by name and version. The record is turned back into text because the
    // simulation's reader takes a string, and the result is shared as const, so several users can
    // hold one definition.
    DefinitionSource = [](const std::string& name, int32_t version) {
      return VersionedFileCache::Shared()
          .GetServiceFile<nlohmann::json>(name, version)
          .ThenConvert([](const nlohmann::json& record) {
            return std::shared_ptr<const simulation::CampaignDefinition>(
                std::make_shared<const simulation::CampaignDefinition>(
                    simulation::ReadCampaignDefinitionJson(record.dump())));
          });
    };
  }
  Marks = AccountListMarks::Load();
}

void AccountListsPanel::Start() {
  const LaunchState& launch = SceneLoader::State();
  // This only turns the mark on. It goes off when FinishRequest has counted down to zero, or after
  // an answered request when no refresh is running.
  if (launch.PendingRequest && launch.PendingRequest->mode == 3 && BusyMark) {
    BusyMark->SetActive(true);
  }
}

// Row classification and the entries' own clock both read this, so setting Now moves them
// together.
int64_t AccountListsPanel::NowTicks() const {
  return Now ? Now() : OnlineEntryCountdown::UtcNowTicks();
}

// index counts from zero and the shown number from one, so index 0 without a text of its own reads
// as stage 1. The addition is done in 64 bits so that the largest index cannot overflow.
std::string AccountListsPanel::StageName(const std::string& stageKey, int32_t index) {
  const std::string key = std::string(kStageNamePrefix) + stageKey;
  if (Localization::HasKey(key)) return Localization::Get(key);
  // A stage that no text names, as in a definition the online service sent.
  return Localization::GetWithParams(
      kStageNumberKey, {std::string(kStageNumberName), std::to_string(int64_t{index} + 1)});
}

// ---- Lists ----

Promise<> AccountListsPanel::Refresh() {
  const Ref<OnlineService> service = OnlineService::Instance();
  // While a refresh runs, a second call sends nothing and returns a promise that is already
  // resolved, so it does not wait for the running one. Only a changed user id asks for a repeat,
  // which FinishRequest starts.
  if (PendingRequests != 0) {
    if (service->UserId() != PendingUserId) RefreshAgain = true;
    return Promise<>::Resolved();
  }
  ClearRows();
  // The Classify calls of all three lists share Counts, so it is reset once per refresh and not in
  // the handlers, where a later reply would wipe what an earlier one counted.
  Counts = {};
  if (BusyMark) BusyMark->SetActive(true);
  // Must equal the number of requests below that end in settle, and is set before they are sent. A
  // request added without raising it would end the busy state early; one without settle would
  // block later refreshes.
  PendingRequests = 3;
  PendingUserId = service->UserId();

  // The callbacks can run after the panel is destroyed, so each tests self before using it.
  const Ref<AccountListsPanel> self(this);
  const auto settle = [self] {
    if (self) self->FinishRequest();
  };
  // The request lists (GetRequests).
  Promise<> requests = service->GetPathW()
                           .Then([self](const nlohmann::json& reply) {
                             if (self) self->OnRequests(AccountRequestLists::FromJson(reply));
                           })
                           .Catch([](const std::exception_ptr& error) {
                             if (!ShowConnectionError(error)) LogFailure("the request list", error);
                           })
                           .Finally(settle);
  // Raised before the request is sent. The number travels with the reply into each definition
  // load, where a mismatch shows that a newer refresh has begun.
  const int32_t generation = ++CampaignGeneration;
  Promise<> campaigns = service->GetListC()
                            .ThenChain([self, generation](const std::vector<nlohmann::json>& list) {
                              if (!self) return Promise<>::Resolved();
                              return self->OnCampaigns(AccountCampaign::FromJson(list), generation);
                            })
                            .Catch([](const std::exception_ptr& error) {
                              // Unlike the other two lists, a failure here without a connection
                              // popup is thrown on. It rejects the joined promise below, so
                              // OpenRequestedRow is skipped and the caller of Refresh gets the
                              // error.
                              if (!ShowConnectionError(error)) std::rethrow_exception(error);
                            })
                            .Finally(settle);
  ++NoticeRequests;
  // The notices (GetNotices).
  Promise<> notices = service->GetListB2()
                          .Then([self](const std::vector<nlohmann::json>& list) {
                            if (self) self->OnNotices(AccountNotice::FromJson(list));
                          })
                          .Catch([](const std::exception_ptr& error) {
                            if (!ShowConnectionError(error)) LogFailure("the notice list", error);
                          })
                          .Finally(settle);
  // settle is part of each promise joined here, so the requested row is looked up only after all
  // three lists have been filled or have failed.
  return Promise<>::All({requests, campaigns, notices}).Then([self] {
    if (self) self->OpenRequestedRow();
  });
}

// Runs from Finally, so a failed request counts as well as a successful one. Only the last of the
// three passes the zero test and turns off the busy mark.
void AccountListsPanel::FinishRequest() {
  if (PendingRequests > 0) --PendingRequests;
  if (PendingRequests != 0) return;
  if (BusyMark) BusyMark->SetActive(false);
  // Another user signed in while these ran: their lists replace the previous user's now.
  if (RefreshAgain) {
    // Cleared before the new refresh starts. PendingRequests is already zero here, so that refresh
    // is not turned away by its own guard.
    RefreshAgain = false;
    RefreshAndForget();
  }
}

// For callers that have no promise to pass on: errors that Refresh does not handle itself are
// reported here instead of being lost.
void AccountListsPanel::RefreshAndForget() { Refresh().ThenOrReport(); }

void AccountListsPanel::SetOlderItemsView(bool on) {
  Filters.olderView = on;
  RefreshAndForget();
}

void AccountListsPanel::SelectOptionAndRefresh() {
  if (OptionToggle) OptionToggle->SetOn(true);
  RefreshAndForget();
}

// Kinds 0, 5 and 6 take the default branch, as would an unknown kind. ReleaseRow picks the pool by
// this, so a row's kind must stay within the family it was made for; otherwise NewRow would later
// hand out a row with the wrong parts.
AccountListRow::Family AccountListsPanel::FamilyOf(int32_t kind) {
  switch (kind) {
    case 2:
    case 4:
    case 8:
      return AccountListRow::Family::kNotice;
    case 1:
    case 3:
    case 7:
      return AccountListRow::Family::kCampaign;
    default:
      return AccountListRow::Family::kRequest;
  }
}

void AccountListsPanel::ReleaseRow(const RowRef& ref) {
  // A row whose entry left its campaign is gone already.
  if (!ref.row) return;
  // Rows are hidden and kept for NewRow, not destroyed. Components added to them, such as an event
  // or campaign entry, stay on for the next fill.
  ref.row->gameObject()->SetActive(false);
  pools_[static_cast<std::size_t>(FamilyOf(ref.kind))].push_back(ref.row);
}

void AccountListsPanel::ClearRows() {
  for (const RowRef& ref : Rows) ReleaseRow(ref);
  // Released rows must leave Rows at once. Releasing one twice would put it in the pool twice, and
  // two items would then share one row.
  Rows.clear();
}

// Lets a handler replace its own list and leave the other two alone, whatever order the replies
// come in. The predicate releases each matching row just before it is erased.
void AccountListsPanel::RemoveRows(std::initializer_list<int32_t> kinds) {
  std::erase_if(Rows, [this, &kinds](const RowRef& ref) {
    if (std::find(kinds.begin(), kinds.end(), ref.kind) == kinds.end()) return false;
    ReleaseRow(ref);
    return true;
  });
}

// Reuses the last released row of the family, or makes a new one when the pool is empty. Whatever
// a fill sets on a row must be reset here, or the next item would show the previous one's data.
Ref<AccountListRow> AccountListsPanel::NewRow(AccountListRow::Family family) {
  std::vector<Ref<AccountListRow>>& pool = pools_[static_cast<std::size_t>(family)];
  while (!pool.empty()) {
    const Ref<AccountListRow> row = pool.back();
    pool.pop_back();
    // A pooled row may have been destroyed in the meantime; it is dropped and the next one tried.
    if (!row) continue;
    // What the last fill left on it.
    row->Kind = 0;
    row->Time = 0;
    row->Attention = false;
    row->ItemId = 0;
    row->ItemName.clear();
    row->Category = 0;
    row->Rounds = 0;
    // Without this, ShowForItem would take the previous item's settings as already loaded and
    // never ask for the new ones.
    row->Settings.reset();
    row->Open = nullptr;
    if (row->Label) row->Label->SetText(std::string());
    if (row->StageLabel) row->StageLabel->SetText(std::string());
    // Only request rows get click listeners from this class. If the old ones stayed, one click
    // would answer both the earlier request and the new one. On the other families the button is
    // handed to the entry component.
    if (family == AccountListRow::Family::kRequest) {
      if (row->FirstButton) row->FirstButton->onClick.RemoveAllListeners();
      if (row->SecondButton) row->SecondButton->onClick.RemoveAllListeners();
    }
    row->gameObject()->SetActive(true);
    return row;
  }
  return MakeRow(RowContainer ? RowContainer : gameObject(), family);
}

// Finds or adds the entry list on first use and wires its callbacks once.
Ref<OnlineEntryList> AccountListsPanel::EntryList() {
  if (!Entries) Entries = gameObject()->GetComponent<OnlineEntryList>();
  if (!Entries) Entries = gameObject()->AddComponent<OnlineEntryList>();
  // Kept apart from the null tests above, so that an entry list assigned from outside is wired
  // too.
  if (!entriesWired_) {
    entriesWired_ = true;
    const Ref<AccountListsPanel> self(this);
    const auto rowOf = [](const Ref<GameObject>& go) {
      return go ? go->GetComponent<AccountListRow>() : Ref<AccountListRow>();
    };
    Entries->showItemTooltip = [self, rowOf](const Ref<GameObject>& go, const std::string&) {
      if (self) self->ShowForItem(rowOf(go), go).ThenOrReport();
    };
    Entries->hideSimpleTooltip = [self] {
      if (self) self->HideSimple();
    };
    Entries->showAltTooltip = [self, rowOf](const Ref<GameObject>& go, const std::string&) {
      // ShowAlt reports its own failures.
      if (self) static_cast<void>(self->ShowAlt(rowOf(go), go));
    };
    Entries->hideDetailedTooltip = [self] {
      if (self) self->HideAlt();
    };
    Entries->showAnimated = [self] { return self ? self->Refresh() : Promise<>::Resolved(); };
    Entries->now = [self] { return self ? self->NowTicks() : OnlineEntryCountdown::UtcNowTicks(); };
    Entries->returnLists = self;
    if (plainRows_) {
      Entries->makePart = &account_rows::PlainEntryPart;
      Entries->rankSprites = account_rows::MakePlainRankSprites();
      Entries->firstColour = account_rows::kEntryColour;
      Entries->secondColour = account_rows::kSecondKindColour;
    }
  }
  // Set on each call and not with the callbacks, so a mark or container assigned later still
  // reaches the entries.
  Entries->busyOverlay = BusyMark;
  Entries->entryParent = RowContainer;
  return Entries;
}

void AccountListsPanel::OnRequests(const AccountRequestLists& lists) {
  RemoveRows({0, 5, 6});
  const int32_t userId = OnlineService::Instance()->UserId();
  // number is 0 for the first sub-list and 1 for the second. It picks the button texts and is
  // passed to AnswerRequest, so it must match the list given.
  const auto add = [this, userId](const std::vector<AccountRequest>& list, int32_t number,
                                  const std::set<int32_t>& answered) {
    for (const AccountRequest& request : list) {
      // Tested before ClassifyRequest, so a request already answered on this device is neither
      // shown nor counted.
      if (answered.contains(request.id)) continue;
      const AccountRowDecision d = ClassifyRequest(request, userId, Filters, Counts);
      if (!d.shown) continue;
      const Ref<AccountListRow> row = NewRow(AccountListRow::Family::kRequest);
      row->Kind = d.kind;
      row->ItemId = request.id;
      row->Settings = request.settings;
      std::string names;
      for (const AccountRequestParticipant& p : request.participants) {
        // The label names the others only: with participants 7, 8 and 9 and user 8, it holds the
        // names of 7 and 9, separated by a comma.
        if (p.userId == userId) continue;
        if (!names.empty()) names += ", ";
        names += p.name;
      }
      if (row->Label) row->Label->SetText(std::move(names));
      const auto keys = kAnswerKeys[number];
      if (row->FirstButtonLabel) row->FirstButtonLabel->SetText(Localization::Get(keys[0]));
      if (row->SecondButtonLabel) row->SecondButtonLabel->SetText(Localization::Get(keys[1]));
      const Ref<AccountListsPanel> self(this);
      // Copied, because the listener outlives the reply that request refers to.
      const int32_t id = request.id;
      if (row->FirstButton) {
        row->FirstButton->onClick.AddListener([self, number, id] {
          if (self) self->AnswerRequest(number, 0, id);
        });
      }
      if (row->SecondButton) {
        row->SecondButton->onClick.AddListener([self, number, id] {
          if (self) self->AnswerRequest(number, 1, id);
        });
      }
      // Requests have no time. With 0 for all of them, the stable sort keeps the service's order
      // within a kind.
      Rows.push_back({row, d.kind, 0});
    }
  };
  add(lists.first, 0, Marks.answeredFirst);
  add(lists.second, 1, Marks.answeredSecond);
  ReorderAndCount();
}

// list and answer together pick one of four calls: list 0 uses B1 or B2 and list 1 uses B3 or B4,
// so the second button of the second list sends B4. A success reloads all the lists, which
// replaces the answered row.
void AccountListsPanel::AnswerRequest(int32_t list, int32_t answer, int32_t requestId) {
  if (BusyMark) BusyMark->SetActive(true);
  const Ref<OnlineService> service = OnlineService::Instance();
  // AnswerRequestA ... D.
  Promise<HttpResponse> sent =
      list == 0
          ? (answer == 0 ? service->PostActionB1(requestId) : service->PostActionB2(requestId))
          : (answer == 0 ? service->PostActionB3(requestId) : service->PostActionB4(requestId));
  const Ref<AccountListsPanel> self(this);
  sent.Then([self](const HttpResponse&) {
        if (self) self->SelectOptionAndRefresh();
      })
      .Catch([](const std::exception_ptr& error) {
        // An error that showed no popup is passed on, through the Finally step, to ThenOrReport at
        // the end of the chain.
        if (!ShowConnectionError(error)) std::rethrow_exception(error);
      })
      .Finally([self] {
        // After a success the refresh has already started and owns the busy mark, so it is turned
        // off here only when no list request is pending.
        if (self && self->BusyMark && self->PendingRequests == 0) self->BusyMark->SetActive(false);
      })
      .ThenOrReport();
}

void AccountListsPanel::OnNotices(const std::vector<AccountNotice>& notices) {
  RemoveRows({2, 4, 8});
  std::set<int32_t> present;
  // Takes the ids of all notices in the reply, not just the shown ones. Otherwise pruning would
  // forget seen notices that the filters hide at the moment.
  for (const AccountNotice& n : notices) present.insert(n.id);
  AccountListMarks::Prune(Marks.seenNotices, present);
  // Read once, so that all notices of a reply are judged against the same moment.
  const int64_t now = NowTicks();
  const Ref<OnlineEntryList> entries = EntryList();
  for (const AccountNotice& notice : notices) {
    const AccountRowDecision d = ClassifyNotice(notice, Marks, now, Filters, Counts);
    if (!d.shown) continue;
    const Ref<AccountListRow> row = NewRow(AccountListRow::Family::kNotice);
    row->Kind = d.kind;
    row->Time = notice.time;
    row->ItemId = notice.id;
    row->Category = notice.category;
    row->Attention = d.attention;
    if (row->Label) row->Label->SetText(Localization::Get(notice.picture));
    const Ref<AccountListsPanel> self(this);
    const int32_t id = notice.id;
    // Opening a notice stores its id as seen at once. The row itself is not changed; the mark
    // counts when the notice is next classified.
    row->Open = [self, id] {
      if (!self) return;
      self->Marks.seenNotices.insert(id);
      self->Marks.Save();
    };
    Ref<OnlineEventEntry> entry = row->GetComponent<OnlineEventEntry>();
    // A reused row already has its entry, so the parts are connected only the first time, while
    // Setup runs for each fill.
    if (!entry) {
      entry = row->gameObject()->AddComponent<OnlineEventEntry>();
      entry->mainButton = row->FirstButton;
      entry->statusText = row->StageLabel;
      entry->picture = row->Icon;
      entry->background = row->Background;
    }
    entry->Setup(entries, notice.entry);
    Rows.push_back({row, d.kind, notice.time});
  }
  ReorderAndCount();
}

// Rows are added one by one as their definitions arrive, so their order is settled only by the
// final ReorderAndCount. The returned promise also resolves when a definition fails to load.
Promise<> AccountListsPanel::OnCampaigns(const std::vector<AccountCampaign>& campaigns,
                                         int32_t generation) {
  RemoveRows({1, 3, 7});
  std::set<int32_t> present;
  for (const AccountCampaign& c : campaigns) present.insert(c.id);
  AccountListMarks::Prune(Marks.seenCampaigns, present);
  const int64_t now = NowTicks();
  std::vector<Promise<>> loads;
  const Ref<AccountListsPanel> self(this);
  for (const AccountCampaign& campaign : campaigns) {
    // Campaigns out of view are dropped before their definition is requested, which saves the
    // load.
    if (!CampaignInView(campaign, now, Filters)) continue;
    loads.push_back(
        DefinitionSource(campaign.definitionFile, campaign.definitionVersion)
            .Then([self, campaign, generation](
                      const std::shared_ptr<const simulation::CampaignDefinition>& definition) {
              if (!self) return;
              // A load from an older refresh must not add its row to the newer list. Throwing ends
              // this load, and the handler below recognises the message and does not log it.
              if (generation != self->CampaignGeneration) {
                throw std::runtime_error(std::string(kStaleReplyMessage));
              }
              // Without a definition the round count is 0, so a campaign in round 2 or later takes
              // the ended text below.
              const int32_t rounds = definition ? definition->RoundCount() : 0;
              std::string stage;
              // With 10 rounds, round 1 gets the first-round text, round 11 the ended text, and
              // round 5 the name of the stage that contains it.
              if (campaign.round < 2) {
                stage = Localization::Get(kFirstRoundStageKey);
              } else if (rounds < campaign.round) {
                stage = Localization::Get(kEndedStageKey);
              } else if (definition) {
                const int32_t index = definition->GetStageIndexOfRound(campaign.round);
                // A round that falls in no known stage leaves the text empty instead of reading
                // outside Stages.
                if (index >= 0 && static_cast<std::size_t>(index) < definition->Stages.size()) {
                  stage = StageName(definition->Stages[static_cast<std::size_t>(index)].Key, index);
                }
              }
              self->AddCampaignRow(campaign, rounds, std::move(stage));
            }));
  }
  return Promise<>::All(std::move(loads))
      .Then(
          [self] {
            if (self) self->ReorderAndCount();
          },
          [self](const std::exception_ptr& error) {
            if (!IsStale(error)) LogFailure("the campaign list", error);
            // Rows whose definitions did load are still sorted and counted after another one
            // failed.
            if (self) self->ReorderAndCount();
          });
}

void AccountListsPanel::AddCampaignRow(const AccountCampaign& campaign, int32_t rounds,
                                       std::string stageLabel) {
  const int32_t userId = OnlineService::Instance()->UserId();
  const AccountRowDecision d =
      ClassifyCampaign(campaign, rounds, userId, Marks, NowTicks(), Filters, Counts);
  // The classification has to wait until here because it needs the definition's round count.
  if (!d.shown) return;
  const Ref<AccountListRow> row = NewRow(AccountListRow::Family::kCampaign);
  // A campaign past its last round shows its end state.
  const int32_t kind =
      campaign.round >= 2 && rounds < campaign.round ? (d.attention ? 1 : 7) : d.kind;
  // With 10 rounds, a campaign in round 11 becomes kind 1 if it needs attention and kind 7 if not,
  // while one in round 10 keeps the classified kind. The same value goes into Rows below, so
  // sorting and release agree with the row.
  row->Kind = kind;
  row->Time = campaign.time;
  row->ItemId = campaign.id;
  row->ItemName = campaign.name;
  row->Category = campaign.category;
  row->Attention = d.attention;
  row->Rounds = rounds;
  if (row->Label) row->Label->SetText(campaign.name);
  if (row->StageLabel) row->StageLabel->SetText(std::move(stageLabel));
  Ref<OnlineCampaignEntry> entry = row->GetComponent<OnlineCampaignEntry>();
  if (!entry) {
    entry = row->gameObject()->AddComponent<OnlineCampaignEntry>();
    entry->mainButton = row->FirstButton;
    entry->picture = row->Icon;
    entry->background = row->Background;
  }
  entry->Setup(EntryList(), campaign.entry, d.attention);
  Rows.push_back({row, kind, campaign.time});
}

// Called after each list is filled, so the rows received so far are already in order while other
// replies are pending.
void AccountListsPanel::ReorderAndCount() {
  // Lower kinds come first and newer items first within a kind: kind 2 at time 100, kind 1 at 50
  // and kind 2 at 300 become 1 at 50, 2 at 300, 2 at 100.
  std::stable_sort(Rows.begin(), Rows.end(), [](const RowRef& x, const RowRef& y) {
    if (x.kind != y.kind) return x.kind < y.kind;
    return x.time > y.time;
  });
  // Goes backwards because each call moves its row to the front: for A, B, C it moves C, then B,
  // then A, which leaves A on top.
  for (auto it = Rows.rbegin(); it != Rows.rend(); ++it) {
    if (it->row) it->row->transform()->SetAsFirstSibling();
  }
  if (Owner && !Filters.olderView) Owner->OnListShown();
  const auto counter = [](int32_t count) {
    return Localization::GetWithParams(kCountFormatKey,
                                       {std::string(kCountName), std::to_string(count)});
  };
  if (CountAText) CountAText->SetText(counter(Counts.a));
  if (CountBText) CountBText->SetText(counter(Counts.b));
  if (CountCText) CountCText->SetText(counter(Counts.c));
}

void AccountListsPanel::OpenRequestedRow() {
  LaunchState& launch = SceneLoader::State();
  if (launch.RequestedRowId >= 0) {
    for (const RowRef& ref : Rows) {
      // The kind test keeps a request or campaign that happens to have the same id from being
      // taken for the notice.
      if ((ref.kind == 2 || ref.kind == 4 || ref.kind == 8) && ref.row &&
          ref.row->ItemId == launch.RequestedRowId && ref.row->Open) {
        ref.row->Open();
        break;
      }
    }
  }
  // Reset even when no row matched, so that a later refresh does not open a notice nobody is
  // asking for any more.
  launch.RequestedRowId = -1;
}

// ---- Tooltips ----

void AccountListsPanel::Place(const Ref<GameObject>& root, const Ref<GameObject>& anchor) {
  // Both tooltips are placed through this. Without a root nothing happens; without an anchor the
  // tooltip appears where it last was.
  if (!root) return;
  root->SetActive(true);
  if (anchor) root->transform()->SetPosition(anchor->transform()->position());
}

std::string AccountListsPanel::SettingsText(const AccountCampaignSettings& settings) {
  // Whole hours, rounded down: 150 minutes give 2. The test asks whether a time was sent, so a
  // sent 0 stays 0 and only a missing one takes the default.
  const int32_t hours = settings.time ? *settings.time / 60 : kDefaultHours;
  const int32_t money = settings.startMoney.value_or(kDefaultStartMoney);
  const int32_t length = settings.length.value_or(kDefaultLength);
  return Localization::GetWithParams(kTimeLineKey,
                                     {std::string(kTimeLineName), std::to_string(hours)}) +
         std::string(kLineSeparator) +
         Localization::GetWithParams(
             kMoneyLineKey, {std::string(kMoneyLineName),
                             PlatformHelpers::FormatMoneyRounded(static_cast<float>(money))}) +
         std::string(kLineSeparator) +
         Localization::GetWithParams(kLengthLineKey, {std::string(kLengthLineName),
                                                      Localization::Get(std::string(kLengthPrefix) +
                                                                        std::to_string(length))});
}

// Shows the settings at once when the row holds them, as request rows do from the start. Otherwise
// it shows the loading text and fetches them.
Promise<> AccountListsPanel::ShowForItem(const Ref<AccountListRow>& row,
                                         const Ref<GameObject>& anchor) {
  Place(SimpleRoot, anchor);
  if (!row) return Promise<>::Resolved();
  if (SimpleFrame) SimpleFrame->SetColor(row->Category == 3 ? Colour3 : Colour1);
  ShownItemId = row->ItemId;
  if (row->Settings) {
    if (SimpleText) SimpleText->SetText(SettingsText(*row->Settings));
    return Promise<>::Resolved();
  }
  if (SimpleText) SimpleText->SetText(Localization::Get(kLoadingKey));
  const Ref<AccountListsPanel> self(this);
  // GetCampaignSettings(name, id).
  return OnlineService::Instance()
      ->GetForItemAndId(row->ItemId, row->ItemName)
      .Then([self, row](const nlohmann::json& reply) {
        if (!row) return;
        // Kept on the row, so showing the same item again needs no second request.
        row->Settings = AccountCampaignSettings::FromJson(reply);
        // The tooltip may have moved to another item while the reply was on its way. The id test
        // keeps a late reply from replacing that item's text.
        if (self && self->ShownItemId == row->ItemId && self->SimpleText) {
          self->SimpleText->SetText(SettingsText(*row->Settings));
        }
      });
}

// Uses only the settings the row already holds and sends no request.
void AccountListsPanel::ShowSimple(const Ref<AccountListRow>& row, const Ref<GameObject>& anchor) {
  Place(SimpleRoot, anchor);
  if (SimpleFrame) SimpleFrame->SetColor(Colour3);
  if (!row) return;
  ShownItemId = row->ItemId;
  if (row->Settings && SimpleText) SimpleText->SetText(SettingsText(*row->Settings));
}

void AccountListsPanel::HideSimple() {
  if (SimpleRoot) SimpleRoot->SetActive(false);
}

// Maps a statistic onto its range in quarters, dropping the fraction: for 10 to 50, 30 gives 2 and
// 45 gives 3. Values outside the range are not limited to 0 to 4, so 90 gives 8.
int32_t AccountListsPanel::RatingLevel(int32_t statistic,
                                       const AccountDefinitionEntry::Range& range) {
  // An empty range counts as the full level, which also avoids dividing by zero.
  if (range.maximum == range.minimum) return 4;
  const float level = (static_cast<float>(statistic) - static_cast<float>(range.minimum)) /
                      (static_cast<float>(range.maximum) - static_cast<float>(range.minimum)) *
                      4.0f;
  // Statistics and ranges come from the server: the level is kept within what an int holds.
  return static_cast<int32_t>(std::clamp(level, -1.0e9f, 1.0e9f));
}

// The first entry with the name wins. The pointer refers into Definitions, so it must not be kept
// across a change of that list; null means the name is unknown.
const AccountDefinitionEntry* AccountListsPanel::FindDefinition(const std::string& name) const {
  for (const AccountDefinitionEntry& entry : Definitions) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

void AccountListsPanel::FillRatings(const AccountDefinitionEntry& entry,
                                    const int32_t (&statistics)[4]) {
  for (int i = 0; i < 4; ++i) {
    // A statistic of zero or less gets no rating. Its text is left as it is, so callers clear the
    // texts first.
    if (!RatingTexts[i] || statistics[i] <= 0) continue;
    RatingTexts[i]->SetText(Localization::Get(
        std::string(kRatingPrefix) + std::to_string(RatingLevel(statistics[i], entry.ranges[i]))));
  }
}

void AccountListsPanel::ShowDetailed(const AccountTooltipItem& item,
                                     const Ref<GameObject>& anchor) {
  Place(DetailedRoot, anchor);
  if (DetailedFrame) DetailedFrame->SetColor(Colour3);
  if (Picture) {
    const auto sprite = PictureMap.find(item.definitionName);
    // An unknown definition clears the picture, so the one from the previous item does not stay.
    Picture->SetSprite(sprite != PictureMap.end() ? sprite->second : nullptr);
  }
  for (const Ref<platform::engine::Text>& text : RatingTexts) {
    if (text) text->SetText(std::string());
  }
  const AccountDefinitionEntry* entry = FindDefinition(item.definitionName);
  for (int i = 0; i < 4; ++i) {
    // The first four indicators follow the statistics and need no definition; the fifth marks the
    // special text.
    if (Indicators[i]) Indicators[i]->SetActive(item.statistics[i] > 0);
  }
  bool special = false;
  if (entry) {
    for (const std::string& text : entry->texts) {
      special = special || text.find(kSpecialText) != std::string::npos;
    }
  }
  if (Indicators[4]) Indicators[4]->SetActive(special);
  // An unknown definition has no ranges to rate against, so the rating texts stay cleared.
  if (!entry) return;
  // Such a definition shows level 4 in all four places, whatever the item's statistics are, even
  // those of zero or less.
  if (entry->fullRatings) {
    for (const Ref<platform::engine::Text>& text : RatingTexts) {
      if (text) text->SetText(Localization::Get(std::string(kRatingPrefix) + "4"));
    }
    return;
  }
  FillRatings(*entry, item.statistics);
}

// Uses the same root, indicators and texts as ShowDetailed, so both are reset before the
// statistics are requested and nothing from the last item shows during loading.
Promise<> AccountListsPanel::ShowAlt(const Ref<AccountListRow>& row,
                                     const Ref<GameObject>& anchor) {
  Place(DetailedRoot, anchor);
  if (!row) return Promise<>::Resolved();
  if (DetailedFrame) DetailedFrame->SetColor(row->Category == 3 ? Colour3 : Colour2);
  if (Picture && row->Icon) Picture->SetSprite(row->Icon->sprite());
  for (const Ref<GameObject>& indicator : Indicators) {
    if (indicator) indicator->SetActive(false);
  }
  for (const Ref<platform::engine::Text>& text : RatingTexts) {
    if (text) text->SetText(std::string());
  }
  if (LoadingMark) LoadingMark->SetActive(true);
  const Ref<AccountListsPanel> self(this);
  // The notice's statistics (GetLevelData).
  Promise<> chain =
      OnlineService::Instance()
          ->GetB(row->ItemId)
          .Then([self](const nlohmann::json& reply) {
            if (!self) return;
            const NoticeStatistics stats = NoticeStatistics::FromJson(reply);
            for (int i = 0; i < 4; ++i) {
              if (self->Indicators[i]) self->Indicators[i]->SetActive(stats.item.statistics[i] > 0);
            }
            if (self->Indicators[4]) {
              // Here the special mark comes from the reply's own text, whereas ShowDetailed looks
              // through the definition's texts.
              self->Indicators[4]->SetActive(stats.text.find(kSpecialText) != std::string::npos);
            }
            // Ratings need both this kind of reply and a known definition; in other cases only the
            // indicators are set.
            if (stats.kind == kNoticeStatisticKind) {
              if (const AccountDefinitionEntry* entry =
                      self->FindDefinition(stats.item.definitionName)) {
                self->FillRatings(*entry, stats.item.statistics);
              }
            }
          })
          .Finally([self] {
            // In Finally, so the loading mark also goes away when the request fails.
            if (self && self->LoadingMark) self->LoadingMark->SetActive(false);
          });
  // Failures are reported here, so a caller may ignore the returned promise and use it only to
  // wait.
  chain.ThenOrReport();
  return chain;
}

void AccountListsPanel::HideAlt() {
  if (DetailedRoot) DetailedRoot->SetActive(false);
}

}  // namespace frontend
