#pragma once

// The account panel's list area: the player's requests (two sub-lists, each row with two
// answers), notices and online campaigns in one column of rows, counted per category, filtered
// by three toggles, ordered by kind and then newest first, with the rows' tooltips.
//
//   lists->Refresh().Then([] { ... });          // the three lists, once at a time
//   lists->SetOlderItemsView(true);             // campaigns older than a week, no requests
//   lists->ShowForItem(row, anchor);            // a campaign row's settings tooltip
//
// Rows are AccountListRow objects under RowContainer, made by MakeRow (a plain row by default)
// and kept for the next fill when they leave the list (hidden, one pool per list), so that a
// refresh reuses them. A notice row is also a timed online event's entry (OnlineEventEntry) and
// a campaign row an online campaign's entry (OnlineCampaignEntry), set up with the record's
// entry members; their list view (Entries) shows the panel's busy mark and tooltips, and its
// show animation is Refresh.
// Requests and notices come from the online service (GetPathW, GetListB2), campaigns from
// GetListC with their definitions (DefinitionSource: the shared versioned-file cache by
// default). A campaign reply that a newer campaign request has overtaken is dropped. The marks
// the device keeps (answered requests, seen notices and campaigns) are AccountListMarks.
// Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/menus/account_lists.h"
#include "frontend/util/promise.h"
#include "platform/engine/core/color.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

namespace simulation {
class CampaignDefinition;
}

namespace frontend {

class AccountPanel;
class OnlineEntryList;
class ToggleOption;

// One row of the account lists.
class AccountListRow final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(AccountListRow);

  // Requests, notices (timed online events) and online campaigns: rows of one family are reused
  // for each other only.
  enum class Family : std::size_t { kRequest, kNotice, kCampaign };
  static constexpr std::size_t kFamilies = 3;

  platform::engine::Ref<platform::engine::Text> Label;
  platform::engine::Ref<platform::engine::Text> StageLabel;
  platform::engine::Ref<platform::engine::Button> FirstButton;
  platform::engine::Ref<platform::engine::Button> SecondButton;
  // A request row's answer labels: accept and decline for an invitation, start now and leave for
  // one's own waiting campaign.
  platform::engine::Ref<platform::engine::Text> FirstButtonLabel;
  platform::engine::Ref<platform::engine::Text> SecondButtonLabel;
  platform::engine::Ref<platform::engine::Image> Icon;
  // A notice's or campaign's background, coloured by its entry's kind.
  platform::engine::Ref<platform::engine::Image> Background;

  int32_t Kind = 0;
  int64_t Time = 0;
  bool Attention = false;
  // The request's, notice's or campaign's id, its name and category.
  int32_t ItemId = 0;
  std::string ItemName;
  int32_t Category = 0;
  int32_t Rounds = 0;
  // Cached by the settings tooltip.
  std::optional<AccountCampaignSettings> Settings;
  // A notice row's open action.
  std::function<void()> Open;
};

// A definition entry of the detailed tooltip: its name, four statistic ranges and texts.
struct AccountDefinitionEntry {
  std::string name;
  struct Range {
    int32_t minimum = 0;
    int32_t maximum = 0;
  };
  Range ranges[4];
  std::vector<std::string> texts;
  bool fullRatings = false;
};

// An item of the detailed tooltip that carries its own statistics.
struct AccountTooltipItem {
  std::string definitionName;
  int32_t statistics[4] = {0, 0, 0, 0};
};

class AccountListsPanel final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(AccountListsPanel);

  // ---- Fixed values ----
  static constexpr std::string_view kStaleReplyMessage =
      "AccountListsPanel: a newer campaign list was requested";
  // The counters' one format, with the count as {count}.
  static constexpr std::string_view kCountFormatKey = "account.lists.count";
  static constexpr std::string_view kCountName = "count";
  static constexpr std::string_view kFirstRoundStageKey = "account.stage.start";
  static constexpr std::string_view kEndedStageKey = "account.stage.ended";
  // The request rows' answers: first sub-list (invitations), then second (one's own waiting).
  static constexpr std::string_view kAnswerKeys[2][2] = {
      {"account.request.accept", "account.request.decline"},
      {"account.request.start", "account.request.leave"}};
  // A stage's name: this prefix and the definition's key of the stage; without one, the stage's
  // number (counted from 1).
  static constexpr std::string_view kStageNamePrefix = "campaign.stage_name.";
  static constexpr std::string_view kStageNumberKey = "account.stage.number";
  static constexpr std::string_view kStageNumberName = "stage";
  // Tooltips: the loading text, the three settings lines and their placeholders.
  static constexpr std::string_view kLoadingKey = "account.tooltip.loading";
  static constexpr std::string_view kTimeLineKey = "account.tooltip.time";
  static constexpr std::string_view kTimeLineName = "hours";
  static constexpr std::string_view kMoneyLineKey = "account.tooltip.money";
  static constexpr std::string_view kMoneyLineName = "money";
  static constexpr std::string_view kLengthLineKey = "account.tooltip.length";
  static constexpr std::string_view kLengthLineName = "length";
  static constexpr std::string_view kLengthPrefix = "account.tooltip.length.";
  static constexpr std::string_view kRatingPrefix = "account.tooltip.rating.";
  static constexpr std::string_view kLineSeparator = "\n";
  // A definition text holding this marks the special indicator.
  static constexpr std::string_view kSpecialText = "special";
  // Settings a campaign was created without.
  static constexpr int32_t kDefaultHours = 48;
  static constexpr int32_t kDefaultStartMoney = 20000;
  static constexpr int32_t kDefaultLength = 20;
  static constexpr int32_t kNoticeStatisticKind = 3;

  // ---- Scene references ----
  platform::engine::Ref<AccountPanel> Owner;
  platform::engine::Ref<platform::engine::GameObject> RowContainer;
  platform::engine::Ref<platform::engine::GameObject> BusyMark;
  platform::engine::Ref<ToggleOption> OptionToggle;
  platform::engine::Ref<platform::engine::Text> CountAText;
  platform::engine::Ref<platform::engine::Text> CountBText;
  platform::engine::Ref<platform::engine::Text> CountCText;
  // The list view of the rows' online entries, on this object (made when first needed; its
  // tooltips, show animation, busy overlay and entry parent are the panel's).
  platform::engine::Ref<OnlineEntryList> Entries;
  // Makes a row of a family under the container; by default a plain row (account_rows), whose
  // online entries make their finer parts when they first show them.
  std::function<platform::engine::Ref<AccountListRow>(
      const platform::engine::Ref<platform::engine::GameObject>& container,
      AccountListRow::Family family)>
      MakeRow;
  // The campaign definition of a list record by its file name and version.
  std::function<Promise<std::shared_ptr<const simulation::CampaignDefinition>>(const std::string&,
                                                                               int32_t)>
      DefinitionSource;
  // The current time in ticks (tests set a fixed one).
  std::function<int64_t()> Now;

  // Tooltips.
  platform::engine::Ref<platform::engine::GameObject> SimpleRoot;
  platform::engine::Ref<platform::engine::Graphic> SimpleFrame;
  platform::engine::Ref<platform::engine::Text> SimpleText;
  platform::engine::Color Colour1{1, 1, 1, 1};
  platform::engine::Color Colour2{0.9f, 0.9f, 1, 1};
  platform::engine::Color Colour3{1, 0.85f, 0.5f, 1};
  int32_t ShownItemId = -1;
  platform::engine::Ref<platform::engine::GameObject> DetailedRoot;
  platform::engine::Ref<platform::engine::Graphic> DetailedFrame;
  platform::engine::Ref<platform::engine::Image> Picture;
  platform::engine::Ref<platform::engine::GameObject> Indicators[5];
  platform::engine::Ref<platform::engine::GameObject> LoadingMark;
  platform::engine::Ref<platform::engine::Text> RatingTexts[4];
  std::map<std::string, platform::engine::Ref<platform::engine::Sprite>> PictureMap;
  std::vector<AccountDefinitionEntry> Definitions;

  // ---- State ----
  AccountListFilters Filters;
  AccountListCounts Counts;
  bool SecondView = false;
  AccountListMarks Marks;
  struct RowRef {
    platform::engine::Ref<AccountListRow> row;
    int32_t kind = 0;
    int64_t time = 0;
  };
  std::vector<RowRef> Rows;
  int32_t PendingRequests = 0;
  // The user the running requests are for; a refresh asked for another user meanwhile (a
  // sign-in over the open lists) runs once they have settled.
  int32_t PendingUserId = 0;
  bool RefreshAgain = false;
  int32_t CampaignGeneration = 0;
  int32_t NoticeRequests = 0;

  bool FilterA() const { return Filters.a; }
  bool FilterB() const { return Filters.b; }
  bool FilterC() const { return Filters.c; }
  void SetFilterA(bool on) { Filters.a = on; }
  void SetFilterB(bool on) { Filters.b = on; }
  void SetFilterC(bool on) { Filters.c = on; }
  bool IsFiltered() const { return Filters.AnyOn(); }
  int32_t RowCount() const { return static_cast<int32_t>(Rows.size()); }

  // ---- Lists ----
  Promise<> Refresh();
  // Every row leaves the list (Refresh's first step); their objects wait hidden for the next
  // fill.
  void ClearRows();
  // The entries' list view, made on this object when missing and following the busy mark and
  // the row container.
  platform::engine::Ref<OnlineEntryList> EntryList();
  void RefreshAndForget();
  void SetOlderItemsView(bool on);
  void SetSecondView(bool on) { SecondView = on; }
  void SelectOptionAndRefresh();
  void OpenRequestedRow();
  void ReorderAndCount();

  // The replies (public for the bench and the tests).
  void OnRequests(const AccountRequestLists& lists);
  void OnNotices(const std::vector<AccountNotice>& notices);
  Promise<> OnCampaigns(const std::vector<AccountCampaign>& campaigns, int32_t generation);
  // One campaign with its definition's round count and stage keys.
  void AddCampaignRow(const AccountCampaign& campaign, int32_t rounds, std::string stageLabel);

  // ---- Tooltips ----
  Promise<> ShowForItem(const platform::engine::Ref<AccountListRow>& row,
                        const platform::engine::Ref<platform::engine::GameObject>& anchor);
  void ShowSimple(const platform::engine::Ref<AccountListRow>& row,
                  const platform::engine::Ref<platform::engine::GameObject>& anchor);
  void HideSimple();
  void ShowDetailed(const AccountTooltipItem& item,
                    const platform::engine::Ref<platform::engine::GameObject>& anchor);
  Promise<> ShowAlt(const platform::engine::Ref<AccountListRow>& row,
                    const platform::engine::Ref<platform::engine::GameObject>& anchor);
  void HideAlt();
  static std::string SettingsText(const AccountCampaignSettings& settings);
  // The stage label of a round in the stage of this key and index.
  static std::string StageName(const std::string& stageKey, int32_t index);
  // The rating level of a statistic in its range (4 for an empty range).
  static int32_t RatingLevel(int32_t statistic, const AccountDefinitionEntry::Range& range);

 protected:
  void Awake() override;
  void Start() override;

 private:
  static AccountListRow::Family FamilyOf(int32_t kind);
  void RemoveRows(std::initializer_list<int32_t> kinds);
  void ReleaseRow(const RowRef& ref);
  platform::engine::Ref<AccountListRow> NewRow(AccountListRow::Family family);
  void AnswerRequest(int32_t list, int32_t answer, int32_t requestId);
  void FinishRequest();
  void Place(const platform::engine::Ref<platform::engine::GameObject>& root,
             const platform::engine::Ref<platform::engine::GameObject>& anchor);
  void FillRatings(const AccountDefinitionEntry& entry, const int32_t (&statistics)[4]);
  const AccountDefinitionEntry* FindDefinition(const std::string& name) const;
  int64_t NowTicks() const;

  // The row pools, by family.
  std::vector<platform::engine::Ref<AccountListRow>> pools_[AccountListRow::kFamilies];
  bool entriesWired_ = false;
  bool plainRows_ = false;
};

}  // namespace frontend
