#pragma once

// The records and rules of the account lists (AccountListsPanel): the requests, notices and
// online campaigns of the signed-in player as the online service sends them, the marks the
// device keeps about them (answered requests, seen notices, seen campaigns), and the rules that
// count, filter and classify their rows. The rules are pure functions so that the panel and its
// tests share them.
//
//   AccountListFilters filters{.enabled = true};
//   AccountRowDecision d = ClassifyNotice(notice, marks, nowTicks, filters, counts);
//   if (d.shown) ... row of kind d.kind ...
//
// Record members are OnlineServiceProtocol::Json::Lists's names; a missing member keeps its
// default, and ids outside the 32-bit range are dropped. A notice is also a timed online event
// and a campaign an online campaign of the menus' entries: the same record carries the entry's
// members too (OnlineEntryJson), read into `entry` (which keeps its defaults, with the list's
// id, when they are out of range).

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "frontend/menus/online_entry_records.h"

namespace frontend {

// The settings shown by a request's or campaign's tooltip.
struct AccountCampaignSettings {
  std::optional<int32_t> startMoney;
  std::optional<int32_t> length;
  std::optional<int32_t> time;
  static AccountCampaignSettings FromJson(const nlohmann::json& record);
};

struct AccountRequestParticipant {
  int32_t userId = 0;
  std::string name;
  bool markA = false;
  bool markB = false;
};

// A request to join an online campaign: its id, its participants and the settings.
struct AccountRequest {
  int32_t id = 0;
  std::vector<AccountRequestParticipant> participants;
  AccountCampaignSettings settings;
};

// The request list's reply: two sub-lists.
struct AccountRequestLists {
  std::vector<AccountRequest> first;
  std::vector<AccountRequest> second;
  static AccountRequestLists FromJson(const nlohmann::json& record);
};

struct AccountNotice {
  int32_t id = 0;
  bool f1 = false;
  bool f2 = false;
  int64_t time = 0;  // ticks
  std::string picture;
  int32_t category = 0;
  // The event's entry (OnlineEventEntry).
  OnlineEventRecord entry;
  static std::vector<AccountNotice> FromJson(const std::vector<nlohmann::json>& list);
};

struct AccountCampaignMember {
  int32_t userId = 0;
  int32_t first = 0;
  int32_t second = 0;
  int32_t third = 0;
};

// An online campaign of the player.
struct AccountCampaign {
  int32_t id = 0;
  std::string name;
  int64_t time = 0;  // ticks
  std::string definitionFile;
  int32_t definitionVersion = 0;
  int32_t round = 0;
  bool advance = false;
  bool finished = false;
  bool waiting = false;
  int32_t category = 0;
  std::vector<AccountCampaignMember> members;
  // The campaign's entry (OnlineCampaignEntry).
  OnlineCampaignRecord entry;
  static std::vector<AccountCampaign> FromJson(const std::vector<nlohmann::json>& list);
};

// What the device remembers about the lists (a player preference, AccountListMarks::kPreference).
struct AccountListMarks {
  static constexpr const char* kPreference = "Account.ListMarks";
  // Seen sets are pruned to the ids of the latest reply only once they hold more than this.
  static constexpr std::size_t kSeenPruneAbove = 50;

  std::set<int32_t> answeredFirst;
  std::set<int32_t> answeredSecond;
  std::set<int32_t> seenNotices;
  std::set<int32_t> seenCampaigns;

  static AccountListMarks Load();
  void Save() const;
  // Keeps only the ids in `present` once the set holds more than kSeenPruneAbove.
  static void Prune(std::set<int32_t>& seen, const std::set<int32_t>& present);
};

struct AccountListFilters {
  bool enabled = false;
  bool a = false;
  bool b = false;
  bool c = false;
  bool olderView = false;
  bool AnyOn() const { return a || b || c; }
};

struct AccountListCounts {
  int32_t a = 0;
  int32_t b = 0;
  int32_t c = 0;
};

// Row kinds: requests 0, 5, 6; notices 2, 4, 8; campaigns 1, 3, 7 (the list order).
struct AccountRowDecision {
  bool shown = false;
  int32_t kind = 0;
  bool attention = false;
};

inline constexpr int64_t kAccountRecentTicks = 7LL * 24 * 3600 * 10'000'000;

// A request row; nothing shown for the player's own declined entry (second mark). The player is
// found by user id.
AccountRowDecision ClassifyRequest(const AccountRequest& request, int32_t userId,
                                   const AccountListFilters& filters, AccountListCounts& counts);
AccountRowDecision ClassifyNotice(const AccountNotice& notice, const AccountListMarks& marks,
                                  int64_t nowTicks, const AccountListFilters& filters,
                                  AccountListCounts& counts);
// Whether a campaign is asked for at all, before its definition is loaded (filters off only).
bool CampaignInView(const AccountCampaign& campaign, int64_t nowTicks,
                    const AccountListFilters& filters);
// rounds: the definition's round count.
AccountRowDecision ClassifyCampaign(const AccountCampaign& campaign, int32_t rounds, int32_t userId,
                                    const AccountListMarks& marks, int64_t nowTicks,
                                    const AccountListFilters& filters, AccountListCounts& counts);

}  // namespace frontend
