#pragma once

// The round report's data: the records of the campaign's finished rounds and the pure builders
// that turn them into what the report's four tabs show (the participant rows, the round history
// columns, the money graph's series and labels, the share chart's columns and lines, the
// purchase table). Everything here is plain data in and plain data out, so the report's rules
// are tested without a scene; the views (round_report_panel.h) only lay out what these return.
//
//   report::ReportSource source = report::SourceFromCampaign(*campaign, rounds);
//   report::GraphPlan graph = report::PlanMoneyGraph(source, colours, 6, 10);
//   for (const std::string& label : graph.ValueLabels) ...
//
// A round's record is kept in the saved game's level progress, one simulation::SaveSection per
// round (ToSection / FromSection name its fields). Random scatter comes from a caller's range
// function, so a test passes a fixed one.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/core/color.h"
#include "simulation/campaign/save_section.h"

namespace simulation {
class Campaign;
class CampaignDefinition;
}  // namespace simulation

namespace frontend::report {

inline constexpr const char* kOutMessageKey = "campaign.summary.out";

// One level of a round that a participant took part in.
struct ItemPart {
  int32_t ParticipantIndex = 0;
  int32_t LinkKey = 0;
  friend bool operator==(const ItemPart&, const ItemPart&) = default;
};

// One participant's result of a round.
struct RoundItem {
  // Where the participant stood at the end of the round (its money).
  int32_t Amount = 0;
  int32_t Slot = 0;
  // The round's result (the level's profit or the computed income).
  int32_t Score = 0;
  // The level played in the round, -1 for none.
  int32_t PartLink = -1;
  // The money-graph's point of the round.
  int32_t GraphValue = 0;
  // The participant's share at the end of the round.
  int32_t Share = 0;
  // Shop items bought in the round.
  std::vector<std::string> BoughtIds;
  std::vector<ItemPart> Parts;
  // The localisation key of what the round summary stamps on the participant's card; empty for
  // none (kOutMessageKey for a participant who is out).
  std::string Message;
  friend bool operator==(const RoundItem&, const RoundItem&) = default;
};

struct RoundEntry {
  // The campaign round (1-based) the record closes.
  int32_t Round = 0;
  // The share points handed out in the round.
  int32_t Prize = 0;
  // The participant the round marks (its slot): the one that took most of the round's prize;
  // -1 for none (no share changed hands). The round transition highlights its bar.
  int32_t Marked = -1;
  std::vector<RoundItem> Items;
  friend bool operator==(const RoundEntry&, const RoundEntry&) = default;
};

// The stored form in the saved game's level progress. The mark is stored one up, so that an
// entry recorded before marks existed (0) reads as marking nobody.
simulation::SaveSection ToSection(const RoundEntry& entry);
RoundEntry FromSection(const simulation::SaveSection& section);

// A participant as the report sees it.
struct ReportParticipant {
  // Online user id; negative without one.
  int32_t Id = -1;
  // The participant's place in the campaign; rows are ordered by it.
  int32_t Index = 0;
  bool IsComputer = true;
  // The key of its look (GuyMap) and of its fallback name.
  std::string GuyKey;
  // The known display name; empty while it is not known.
  std::string Name;
};

struct ValueRecord {
  int32_t Key = 0;
  int32_t Value = 0;
};

struct ReportSource {
  std::vector<ReportParticipant> Participants;
  std::vector<ValueRecord> ValueRecords;
  std::vector<RoundEntry> Rounds;
  // The definition's round count (RoundCount) and stage keys; 0 rounds keeps none.
  int32_t RoundCount = 0;
  std::function<std::optional<std::string>(int32_t)> StageOfRound;
};

// A local campaign's source: its participants in campaign order (Index = place, no online ids)
// and the recorded rounds; each level's value record is the participant's share of that round
// (times 1000, as the history divides it back).
ReportSource SourceFromCampaign(const simulation::Campaign& campaign,
                                const std::vector<RoundEntry>& rounds);

// What an online campaign knows of the participant at the same place: its user id (negative for
// a computer) and its display name once fetched (empty while unknown).
struct ReportMember {
  int32_t UserId = -1;
  std::string Name;
};
// Gives the source's participants their members, place by place: a user's id (the report asks
// its picture by it), whether a computer plays, and a user's name (empty while unknown, so the
// row shows its fallback). Participants past the members' count keep what they have.
void ApplyMembers(ReportSource& source, const std::vector<ReportMember>& members);

// The record of the round the campaign just finished: every participant's money, result and
// share, the shop items bought since the earlier records, and one level part per participant
// keyed round * kLinkStride + place (a local campaign has no level records of its own), and the
// out message for a participant who is out; the prize is the share gained in the round by all
// together.
inline constexpr int32_t kLinkStride = 100;
RoundEntry RecordRound(const simulation::Campaign& campaign, int32_t round,
                       const std::vector<RoundEntry>& earlier);

// The participants ordered by Index (ties keep their order).
std::vector<ReportParticipant> ByIndex(std::vector<ReportParticipant> participants);
const ReportParticipant* FindByIndex(const ReportSource& source, int32_t index);
const ReportParticipant* FindByKey(const ReportSource& source, const std::string& key);
// The rounds ordered by Round (stable), the first `count` kept (all when count < 0).
std::vector<const RoundEntry*> FirstRounds(const std::vector<RoundEntry>& rounds, int32_t count);

// ---- Rows of the panel ----
struct RowPlan {
  bool Shown = false;
  std::string Label;
  std::string Key;
  // Negative: no online request.
  int32_t OnlineId = -1;
};
// One plan per row; rows beyond the participants are hidden. An empty name takes the text of
// fallbackPrefix + key (through `text`).
std::vector<RowPlan> PlanRows(const ReportSource& source, int32_t rowCount,
                              const std::string& fallbackPrefix,
                              const std::function<std::string(const std::string&)>& text);

// The sorting orders of the tabs: the selected canvas 50, the others 25; a renderer of the
// selected tab 51. Empty when the tab is not below the canvas count.
struct TabOrders {
  std::vector<int32_t> Canvases;
  int32_t RendererA = 25;
  int32_t RendererB = 25;
};
std::optional<TabOrders> PlanTab(int32_t tab, int32_t canvasCount, int32_t rendererATab,
                                 int32_t rendererBTab);

// ---- Round history ----
struct RoundRow {
  std::vector<int32_t> Amounts;
  std::vector<std::string> Keys;
  std::vector<int32_t> Values;
  int32_t Round = 0;
};
inline constexpr const char* kUnknownKey = "";
std::vector<RoundRow> BuildRoundRows(const ReportSource& source);

struct HistorySettings {
  float SameAmountSpacing = 115.0f;
  float LastOfAmountSpacing = 100.0f;
  float MoneyLabelSpacing = 55.0f;
  float FirstOffset = 50.0f;
  float SpacingJitter = 10.0f;
  float RowTiltJitter = 5.0f;
  float ItemTiltJitter = 5.0f;
  float ValueScaleFrom = 15.0f;
  float ValueScaleRange = 80.0f;
  float MinValueScale = 0.9f;
  float MaxValueScale = 1.0f;
};
float ValueScale(const HistorySettings& settings, int32_t value);

struct HistoryItem {
  std::string Key;
  int32_t Value = 0;
  float Scale = 1.0f;
  float Y = 0.0f;
  float ItemTilt = 0.0f;
  float RowTilt = 0.0f;
  // Last of a run of equal amounts: the last-of-amount backdrop, and a money label follows.
  bool LastOfRun = false;
};
struct HistoryLabel {
  std::string Text;
  float Y = 0.0f;
};
struct HistoryColumn {
  std::string Year;
  std::optional<std::string> Stage;
  std::vector<HistoryItem> Items;
  std::vector<HistoryLabel> MoneyLabels;
};
// range(min, max): a random float in [min, max].
using RangeFn = std::function<float(float, float)>;
std::vector<HistoryColumn> PlanHistory(const ReportSource& source, std::vector<RoundRow> rows,
                                       const HistorySettings& settings, const RangeFn& range);

// ---- Money graph and share chart ----
// The colour of a participant's line: its look's hue at full saturation and value 0.65.
platform::engine::Color LineColour(platform::engine::Color look, float alpha);

struct Series {
  std::vector<std::vector<float>> Values;
  std::vector<platform::engine::Color> Colours;
};
// One series per item of the first kept round (items by slot), one value per kept round.
// `colourOf(key)` gives a participant's look colour. Empty without a round.
Series CollectMoneySeries(
    const ReportSource& source,
    const std::function<platform::engine::Color(const std::string&)>& colourOf);

inline constexpr const char* kThousandsSuffixKey = "report.suffix.thousands";
inline constexpr const char* kPlainSuffixKey = "report.suffix.plain";
struct Suffixes {
  std::string Thousands = "k";
  std::string Plain;
};
// The money graph's value labels, top (the maximum) to bottom (0). Fewer than 2 labels or no
// positive maximum: none.
std::vector<std::string> MoneyValueLabels(float maxValue, int32_t labelCount,
                                          const Suffixes& suffixes);
std::vector<std::string> YearLabels(int32_t first, int32_t count);

struct ShareData {
  std::vector<float> Best;
  std::vector<std::string> WinnerKeys;
  Series Shares;
};
ShareData CollectShares(const ReportSource& source,
                        const std::function<platform::engine::Color(const std::string&)>& colourOf,
                        float lineAlpha);

struct ColumnSettings {
  float ChartHeight = 200.0f;
  float MinUnit = 100.0f;
  float IconOverlap = 0.1f;
  float IconJitter = 5.0f;
  float BadgeOffset = 25.0f;
  float IconHeight = 20.0f;
  int32_t LabelCount = 10;
};
struct ShareColumn {
  int32_t Icons = 1;
  std::vector<float> IconX;
  float Step = 0.0f;
  float BadgeY = 0.0f;
  std::string WinnerKey;
};
struct ColumnPlan {
  float Top = 0.0f;
  float Step = 0.0f;
  float Unit = 0.0f;
  std::vector<ShareColumn> Columns;
  std::vector<std::string> Labels;
};
// Columns of the best scores (the first `roundCount` kept). No positive maximum: an empty chart.
ColumnPlan PlanColumns(std::vector<float> best, std::vector<std::string> keys, int32_t roundCount,
                       const ColumnSettings& settings, const Suffixes& suffixes,
                       const RangeFn& range);
// A column's money label: 100000 and above in thousands with the thousands suffix.
std::string ColumnLabel(float value, const Suffixes& suffixes);
// The share chart's axis labels, top to bottom: prefix, the value, suffix. Fewer than 2: none.
std::vector<std::string> ShareAxisLabels(float maxValue, int32_t labelCount,
                                         const std::string& prefix, const std::string& suffix);
float MaxOf(const std::vector<std::vector<float>>& series);

// ---- Purchase history ----
struct CatalogueEntry {
  std::string Id;
};
struct PurchaseIcon {
  // The catalogue's icon of this id; empty when the catalogue lacks it (no tooltip then).
  std::string IconId;
  bool HasTooltip = false;
  bool MoreItems = false;
  float DirectionX = 0.0f;
  float DirectionY = 1.0f;
  int32_t Code = 258;
  // One title, or the titles of every item from this slot on (MoreItems).
  std::vector<std::string> TooltipIds;
};
struct PurchaseCard {
  int32_t Slot = 0;
  std::string Key;
  std::string Money;
  std::vector<PurchaseIcon> Icons;
  // Icon slots shown (the rest are hidden).
  int32_t ShownSlots = 0;
};
struct PurchaseColumn {
  std::string Year;
  std::vector<PurchaseCard> Cards;
};
std::vector<PurchaseColumn> PlanPurchases(const std::vector<std::string>& keys,
                                          const simulation::CampaignDefinition& definition,
                                          const std::vector<RoundEntry>& rounds, int32_t roundCount,
                                          int32_t iconSlots,
                                          const std::vector<CatalogueEntry>& catalogue);

// ---- The whole report, as text (the headless game's --report) ----
std::string DescribeReport(const ReportSource& source, const simulation::CampaignDefinition& def);

}  // namespace frontend::report
