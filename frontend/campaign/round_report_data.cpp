/*
 * Turns a campaign's rounds into plain data for the report's rows, charts and text dump.
 * RecordRound makes an entry from the live campaign and the entries before it, and ToSection and
 * FromSection carry entries through the save format. SourceFromCampaign gathers them into a
 * ReportSource, ApplyMembers lays the online members over it, and the planning functions read that
 * source and return values to draw. No state is kept between calls. Jitter comes from a range
 * function passed in, so a fixed one gives repeatable plans.
 */
#include "frontend/campaign/round_report_data.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "frontend/campaign/participant_row.h"
#include "frontend/campaign/round_summary_card.h"
#include "frontend/core/platform_helpers.h"
#include "platform/engine/core/mathf.h"
#include "simulation/campaign/campaign.h"

namespace frontend::report {

using platform::engine::Color;

namespace {

constexpr int32_t kHistoryYearBase = 1901;
constexpr int32_t kPurchaseYearBase = 1900;
constexpr float kThousand = 1000.0f;

std::string Money(float value) { return PlatformHelpers::FormatMoney(false, value); }

// A float's decimal text without trailing zeros ("100", "12.5").
std::string FloatText(float value) {
  // The stream's default format keeps six significant digits, so 1234567 would come out as
  // "1.23457e+06".
  std::ostringstream out;
  out << value;
  return out.str();
}

// Sorts pointers instead of copies, and items with equal keys keep their order. The pointers lead
// into the caller's vector, which must outlive the result and must not be resized while it is in
// use.
template <class T, class Key>
std::vector<const T*> StableSorted(const std::vector<T>& items, Key key) {
  std::vector<const T*> sorted;
  sorted.reserve(items.size());
  for (const T& item : items) sorted.push_back(&item);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [&key](const T* a, const T* b) { return key(*a) < key(*b); });
  return sorted;
}

std::vector<const RoundItem*> BySlot(const RoundEntry& entry) {
  return StableSorted(entry.Items, [](const RoundItem& item) { return item.Slot; });
}

// Colours come in order of participant index, while the series put their lines in order of item
// slot. The two are matched by position alone, so indices and slots must number the participants
// alike.
std::vector<Color> ColoursOf(const ReportSource& source,
                             const std::function<Color(const std::string&)>& colourOf,
                             float alpha) {
  std::vector<Color> colours;
  for (const ReportParticipant& participant : ByIndex(source.Participants)) {
    colours.push_back(LineColour(colourOf(participant.GuyKey), alpha));
  }
  return colours;
}

// Labels from the maximum down to 0 in even steps (halves to even).
std::vector<float> StepsDown(float maxValue, int32_t labelCount) {
  std::vector<float> values;
  // Fewer than two labels would divide by zero below. The negated comparison also turns away a NaN
  // maximum.
  if (labelCount < 2 || !(maxValue > 0.0f)) return values;
  const float step = maxValue / static_cast<float>(labelCount - 1);
  for (int32_t i = 0; i < labelCount; ++i) {
    // The distance from the top is rounded, not the label: a maximum of 10 with 5 labels has a
    // step of 2.5 and gives 10, 8, 5, 2, 0, because 2.5 rounds to 2 and 7.5 to 8.
    values.push_back(maxValue - std::nearbyint(step * static_cast<float>(i)));
  }
  return values;
}

}  // namespace

// Packs an entry into the save format's general-purpose fields. The field names say nothing about
// their content, so this mapping and the one in FromSection must change together, and saves
// already written depend on it.
simulation::SaveSection ToSection(const RoundEntry& entry) {
  simulation::SaveSection section;
  section.ValueA = entry.Round;
  section.ValueB = entry.Prize;
  // Stored one higher so that 0 can mean that nobody is marked: -1 becomes 0, slot 0 becomes 1 and
  // slot 2 becomes 3.
  section.ValueC = entry.Marked < 0 ? 0 : entry.Marked + 1;
  for (const RoundItem& item : entry.Items) {
    simulation::SaveSectionEntry stored;
    stored.Value = item.Amount;
    // The slot is written twice; FromSection takes it from ValueA and does not read Id.
    stored.Id = item.Slot;
    stored.ValueA = item.Slot;
    stored.ValueB = item.Score;
    stored.ValueC = item.PartLink;
    stored.ValueD = item.GraphValue;
    stored.ValueE = item.Share;
    stored.Texts = item.BoughtIds;
    stored.Text = item.Message;
    for (const ItemPart& part : item.Parts) {
      // A part needs just the first two of the record's four numbers; the others are written as 0.
      stored.Items.push_back({part.ParticipantIndex, part.LinkKey, 0, 0});
    }
    section.Entries.push_back(std::move(stored));
  }
  return section;
}

RoundEntry FromSection(const simulation::SaveSection& section) {
  RoundEntry entry;
  entry.Round = section.ValueA;
  entry.Prize = section.ValueB;
  // Undoes the shift made in ToSection: 3 becomes slot 2, and 0 or a negative number becomes -1,
  // nobody.
  entry.Marked = section.ValueC > 0 ? section.ValueC - 1 : -1;
  for (const simulation::SaveSectionEntry& stored : section.Entries) {
    RoundItem item;
    item.Amount = stored.Value;
    item.Slot = stored.ValueA;
    item.Score = stored.ValueB;
    item.PartLink = stored.ValueC;
    item.GraphValue = stored.ValueD;
    item.Share = stored.ValueE;
    item.BoughtIds = stored.Texts;
    item.Message = stored.Text;
    for (const simulation::IntFieldsRecord& part : stored.Items) {
      item.Parts.push_back({part.ValueA, part.ValueB});
    }
    entry.Items.push_back(std::move(item));
  }
  return entry;
}

// Pairs members with participants by position, so both lists must be in the same order. When one
// is shorter, the participants left over keep what SourceFromCampaign gave them.
void ApplyMembers(ReportSource& source, const std::vector<ReportMember>& members) {
  for (std::size_t i = 0; i < source.Participants.size() && i < members.size(); ++i) {
    ReportParticipant& shown = source.Participants[i];
    const ReportMember& member = members[i];
    // Any negative user id marks a computer player and is stored as -1. A computer also keeps the
    // display name it already had.
    shown.Id = member.UserId < 0 ? -1 : member.UserId;
    shown.IsComputer = member.UserId < 0;
    // A user's name while unknown is empty: its row shows the fallback until it arrives. The
    // name is another user's own text, shown in a rich-text row: its tags are made inert.
    if (!shown.IsComputer) shown.Name = RoundSummaryCard::EscapeMarkup(member.Name);
  }
}

// Copies what the report needs out of the campaign, so the source can be read without going back
// to the participants.
ReportSource SourceFromCampaign(const simulation::Campaign& campaign,
                                const std::vector<RoundEntry>& rounds) {
  ReportSource source;
  for (std::size_t i = 0; i < campaign.Participants.size(); ++i) {
    const simulation::Participant& participant = *campaign.Participants[i];
    ReportParticipant shown;
    shown.Index = static_cast<int32_t>(i);
    // The first participant is taken as the human player and the rest as computers, until
    // ApplyMembers corrects this for an online campaign.
    shown.IsComputer = i != 0;
    shown.GuyKey = participant.Name;
    shown.Name = ParticipantRow::DisplayName(participant);
    source.Participants.push_back(std::move(shown));
  }
  // Gives each part a value record under its link key. The share is stored in thousandths, 25
  // points as 25000, and BuildRoundRows divides by 1000 to get the points back.
  for (const RoundEntry& entry : rounds) {
    for (const RoundItem& item : entry.Items) {
      for (const ItemPart& part : item.Parts) {
        // Share points are at most 100: the product stays far inside 32 bits.
        source.ValueRecords.push_back({part.LinkKey, item.Share * static_cast<int32_t>(kThousand)});
      }
    }
  }
  source.Rounds = rounds;
  // Without a definition the round count keeps its default and the stage function stays empty,
  // which PlanHistory tests for before calling it.
  if (campaign.Definition) {
    source.RoundCount = campaign.Definition->RoundCount();
    // The lambda holds its own copy of the shared pointer, so stage lookups still work after the
    // campaign has let go of the definition.
    const auto definition = campaign.Definition;
    source.StageOfRound = [definition](int32_t round) {
      return definition->GetStageOfRound(round);
    };
  }
  return source;
}

// Records the state of all participants for one round. Purchases and share gains are found by
// comparing with the earlier entries, so those have to be complete and in ascending round order; a
// missing entry would make its purchases turn up again in this round.
RoundEntry RecordRound(const simulation::Campaign& campaign, int32_t round,
                       const std::vector<RoundEntry>& earlier) {
  RoundEntry entry;
  entry.Round = round;
  int32_t markedGain = 0;
  for (std::size_t i = 0; i < campaign.Participants.size(); ++i) {
    const simulation::Participant& participant = *campaign.Participants[i];
    const auto slot = static_cast<int32_t>(i);
    std::size_t recorded = 0;
    int32_t shareBefore = 0;
    // Counts the bought ids already recorded for this slot over all the given entries. The share
    // is overwritten on each match, so the last entry before this round is the one that counts.
    for (const RoundEntry& before : earlier) {
      for (const RoundItem& item : before.Items) {
        if (item.Slot != slot) continue;
        recorded += item.BoughtIds.size();
        if (before.Round < round) shareBefore = item.Share;
      }
    }
    RoundItem item;
    item.Amount = participant.Money();
    item.Slot = slot;
    // Results are money of one level: a float far inside the 32-bit range, clamped to be sure.
    const float result = std::clamp(participant.LastResult, -2.0e9f, 2.0e9f);
    // Converting a NaN to an integer is undefined, so it becomes 0. Other results lose their
    // fraction: 12.9 is stored as 12 and -12.9 as -12.
    item.Score = static_cast<int32_t>(std::isnan(result) ? 0.0f : result);
    // The link ties the item to its part and its value record. It is unique across rounds as long
    // as slots stay below kLinkStride.
    item.PartLink = round * kLinkStride + slot;
    item.GraphValue = participant.Money();
    item.Share = participant.Share;
    // Relies on owned items being appended in order of purchase: with 3 ids recorded before and 5
    // owned now, the items at positions 3 and 4 are this round's.
    for (std::size_t k = recorded; k < participant.OwnedItems.size(); ++k) {
      item.BoughtIds.push_back(participant.OwnedItems[k]);
    }
    item.Parts.push_back({slot, item.PartLink});
    if (participant.IsOut) item.Message = kOutMessageKey;
    // A falling share counts as no gain rather than a negative one: 20 to 35 gives 15, 30 to 25
    // gives 0. The round's prize is the sum of these gains.
    const int32_t gained = std::max(0, participant.Share - shareBefore);
    entry.Prize += gained;
    // The first of those that gained most.
    if (gained > markedGain) {
      markedGain = gained;
      entry.Marked = slot;
    }
    entry.Items.push_back(std::move(item));
  }
  return entry;
}

// Takes its argument by value and sorts that copy, so the source keeps its own order, on which
// ApplyMembers depends.
std::vector<ReportParticipant> ByIndex(std::vector<ReportParticipant> participants) {
  std::stable_sort(
      participants.begin(), participants.end(),
      [](const ReportParticipant& a, const ReportParticipant& b) { return a.Index < b.Index; });
  return participants;
}

// The index is searched for, not used as a position, because the list need not be sorted or
// without gaps. The result points into the source and is null when no participant has the index.
const ReportParticipant* FindByIndex(const ReportSource& source, int32_t index) {
  for (const ReportParticipant& participant : source.Participants) {
    if (participant.Index == index) return &participant;
  }
  return nullptr;
}

const ReportParticipant* FindByKey(const ReportSource& source, const std::string& key) {
  for (const ReportParticipant& participant : source.Participants) {
    if (participant.GuyKey == key) return &participant;
  }
  return nullptr;
}

// Sorts before cutting, so the latest rounds are the ones dropped: rounds 3, 1, 2 with a count of
// 2 give 1 and 2. A negative count means no limit. The pointers lead into the vector passed in.
std::vector<const RoundEntry*> FirstRounds(const std::vector<RoundEntry>& rounds, int32_t count) {
  std::vector<const RoundEntry*> sorted =
      StableSorted(rounds, [](const RoundEntry& entry) { return entry.Round; });
  if (count >= 0 && sorted.size() > static_cast<std::size_t>(count)) {
    sorted.resize(static_cast<std::size_t>(count));
  }
  return sorted;
}

std::vector<RowPlan> PlanRows(const ReportSource& source, int32_t rowCount,
                              const std::string& fallbackPrefix,
                              const std::function<std::string(const std::string&)>& text) {
  const std::vector<ReportParticipant> participants = ByIndex(source.Participants);
  // The result has exactly the rows asked for. Those beyond the last participant stay at their
  // defaults, and participants beyond the last row are left out.
  std::vector<RowPlan> rows(static_cast<std::size_t>(std::max(0, rowCount)));
  for (std::size_t i = 0; i < rows.size() && i < participants.size(); ++i) {
    const ReportParticipant& participant = participants[i];
    rows[i].Shown = true;
    rows[i].Key = participant.GuyKey;
    // An empty name, such as that of an online user not yet known, falls back to the text looked
    // up under the prefix and the participant's key.
    rows[i].Label =
        participant.Name.empty() ? text(fallbackPrefix + participant.GuyKey) : participant.Name;
    rows[i].OnlineId = participant.Id;
  }
  return rows;
}

// Works out the sorting orders for switching tabs. With tab 1 of 3 chosen the canvases get 25, 50,
// 25, and a renderer that belongs to tab 1 gets 51, just above its canvas. A tab outside the range
// gives no orders at all.
std::optional<TabOrders> PlanTab(int32_t tab, int32_t canvasCount, int32_t rendererATab,
                                 int32_t rendererBTab) {
  if (tab < 0 || tab >= canvasCount) return std::nullopt;
  TabOrders orders;
  orders.RendererA = rendererATab == tab ? 51 : 25;
  orders.RendererB = rendererBTab == tab ? 51 : 25;
  for (int32_t i = 0; i < canvasCount; ++i) orders.Canvases.push_back(i == tab ? 50 : 25);
  return orders;
}

// Makes one row per round, with amounts, values and keys in parallel lists: they are filled
// together, so the same position describes the same item in all three.
std::vector<RoundRow> BuildRoundRows(const ReportSource& source) {
  std::vector<RoundRow> rows;
  for (const RoundEntry& entry : source.Rounds) {
    // One item without parts drops the whole round. An entry without any items passes this test
    // and gives an empty row.
    if (std::any_of(entry.Items.begin(), entry.Items.end(),
                    [](const RoundItem& item) { return item.Parts.empty(); })) {
      continue;
    }
    RoundRow row;
    row.Round = entry.Round;
    // Ascending amounts matter to PlanHistory, which finds runs of equal money by comparing
    // neighbours.
    for (const RoundItem* item :
         StableSorted(entry.Items, [](const RoundItem& i) { return i.Amount; })) {
      // An item without a link, or whose link matches none of its parts, is left out before
      // anything is added, which keeps the three lists the same length.
      if (item->PartLink == -1) continue;
      const auto part =
          std::find_if(item->Parts.begin(), item->Parts.end(),
                       [&](const ItemPart& p) { return p.LinkKey == item->PartLink; });
      if (part == item->Parts.end()) continue;
      row.Amounts.push_back(item->Amount);
      const auto record =
          std::find_if(source.ValueRecords.begin(), source.ValueRecords.end(),
                       [&](const ValueRecord& r) { return r.Key == part->LinkKey; });
      // Brings thousandths back to whole points, 25000 to 25. An item without a value record
      // counts as 0.
      row.Values.push_back(record == source.ValueRecords.end() ? 0 : record->Value / 1000);
      const ReportParticipant* owner = FindByIndex(source, part->ParticipantIndex);
      row.Keys.push_back(owner != nullptr ? owner->GuyKey : std::string(kUnknownKey));
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// Maps a value linearly to an icon scale: from 10 with a range of 40, the value 30 gives t = 0.5,
// halfway between the two scales. A range of 0 would divide by zero and gives the largest scale
// instead.
float ValueScale(const HistorySettings& settings, int32_t value) {
  const float t =
      settings.ValueScaleRange == 0.0f
          ? 1.0f
          : (static_cast<float>(value) - settings.ValueScaleFrom) / settings.ValueScaleRange;
  return platform::engine::Mathf::Lerp(settings.MinValueScale, settings.MaxValueScale, t);
}

// Lays out one column per round, stacking items upwards in y and putting a money label after each
// run of equal amounts. The order of the calls to range is part of the result: with a seeded
// generator, an added or moved call shifts all the jitter after it.
std::vector<HistoryColumn> PlanHistory(const ReportSource& source, std::vector<RoundRow> rows,
                                       const HistorySettings& settings, const RangeFn& range) {
  std::stable_sort(rows.begin(), rows.end(),
                   [](const RoundRow& a, const RoundRow& b) { return a.Round < b.Round; });
  std::vector<HistoryColumn> columns;
  for (const RoundRow& row : rows) {
    HistoryColumn column;
    column.Year = std::to_string(static_cast<int64_t>(row.Round) + kHistoryYearBase);
    // The lookup is asked for the number after the row's round, so row 0 gets the stage of round
    // 1.
    if (source.StageOfRound) column.Stage = source.StageOfRound(row.Round + 1);
    float y = settings.FirstOffset + range(0.0f, settings.SpacingJitter);
    // Callers can pass rows of their own making, so the shortest of the three lists sets the
    // limit.
    const std::size_t count = std::min({row.Amounts.size(), row.Keys.size(), row.Values.size()});
    for (std::size_t j = 0; j < count; ++j) {
      HistoryItem item;
      item.Key = row.Keys[j];
      item.Value = row.Values[j];
      item.ItemTilt = range(-settings.ItemTiltJitter, settings.ItemTiltJitter);
      // The item's tilt is taken off again so that the two tilts add up to the row jitter alone:
      // with an item tilt of 3 and a drawn row tilt of 5, this holds 2.
      item.RowTilt = range(-settings.RowTiltJitter, settings.RowTiltJitter) - item.ItemTilt;
      item.Scale = ValueScale(settings, row.Values[j]);
      item.Y = y;
      // Amounts of 10, 10, 20 give false, true, true: a run ends at the last item or where the
      // next amount is higher. This works only on amounts in ascending order.
      item.LastOfRun = j + 1 == count || row.Amounts[j] < row.Amounts[j + 1];
      // y moves on before the label is placed, so the label stands beyond the run's last item, and
      // its own spacing then makes room for the next run.
      y += (item.LastOfRun ? settings.LastOfAmountSpacing : settings.SameAmountSpacing) +
           range(0.0f, settings.SpacingJitter);
      column.Items.push_back(item);
      if (item.LastOfRun) {
        column.MoneyLabels.push_back({Money(static_cast<float>(row.Amounts[j])), y});
        y += settings.MoneyLabelSpacing + range(0.0f, settings.SpacingJitter);
      }
    }
    columns.push_back(std::move(column));
  }
  return columns;
}

// Keeps just the hue of the participant's colour. Full saturation and a fixed brightness give pale
// and dark colours lines of similar strength.
Color LineColour(Color look, float alpha) {
  float h = 0.0f;
  float s = 0.0f;
  float v = 0.0f;
  Color::RGBToHSV(look, h, s, v);
  Color colour = Color::HSVToRGB(h, 1.0f, 0.65f);
  colour.a = alpha;
  return colour;
}

Series CollectMoneySeries(const ReportSource& source,
                          const std::function<Color(const std::string&)>& colourOf) {
  Series series;
  const std::vector<const RoundEntry*> rounds = FirstRounds(source.Rounds, source.RoundCount);
  if (rounds.empty()) return series;
  // One line per item of the earliest round kept, each starting at 0 for all rounds, so a
  // participant missing from a later round shows 0 there.
  series.Values.assign(rounds.front()->Items.size(), std::vector<float>(rounds.size(), 0.0f));
  for (std::size_t i = 0; i < rounds.size(); ++i) {
    const std::vector<const RoundItem*> items = BySlot(*rounds[i]);
    // A round with more items than the first one has no line for the extra ones.
    for (std::size_t j = 0; j < items.size() && j < series.Values.size(); ++j) {
      series.Values[j][i] = static_cast<float>(items[j]->GraphValue);
    }
  }
  series.Colours = ColoursOf(source, colourOf, 1.0f);
  return series;
}

// Shortens the labels by size: 25000 becomes 25 with the thousands suffix, 4321 is rounded to
// 4300, and 950 is printed unrounded. Each label is judged by itself, so one axis can mix both
// suffixes.
std::vector<std::string> MoneyValueLabels(float maxValue, int32_t labelCount,
                                          const Suffixes& suffixes) {
  std::vector<std::string> labels;
  for (float v : StepsDown(maxValue, labelCount)) {
    if (v >= 10000.0f) {
      labels.push_back(Money(v / kThousand) + suffixes.Thousands);
    } else if (v >= 1000.0f) {
      labels.push_back(Money(std::nearbyint(v / 100.0f) * 100.0f) + suffixes.Plain);
    } else {
      labels.push_back(Money(v) + suffixes.Plain);
    }
  }
  return labels;
}

std::vector<std::string> YearLabels(int32_t first, int32_t count) {
  std::vector<std::string> labels;
  for (int32_t i = 0; i < count; ++i) labels.push_back(std::to_string(first + i));
  return labels;
}

// Finds each round's best score and its winner, and builds lines of the prizes won so far. On
// equal scores the lower slot wins, since a later one has to be strictly better.
ShareData CollectShares(const ReportSource& source,
                        const std::function<Color(const std::string&)>& colourOf, float lineAlpha) {
  ShareData data;
  const std::vector<const RoundEntry*> rounds = FirstRounds(source.Rounds, source.RoundCount);
  if (rounds.empty()) return data;
  const std::size_t n = rounds.size();
  data.Best.assign(n, 0.0f);
  data.WinnerKeys.assign(n, std::string());
  data.Shares.Values.assign(rounds.front()->Items.size(), std::vector<float>(n, 0.0f));
  for (std::size_t i = 0; i < n; ++i) {
    const std::vector<const RoundItem*> items = BySlot(*rounds[i]);
    int32_t best = 0;
    std::size_t winner = 0;
    for (std::size_t u = 0; u < items.size(); ++u) {
      if (best < items[u]->Score) {
        winner = u;
        best = items[u]->Score;
      }
    }
    // The winner's prize is added from this round to the end, which makes the line cumulative: a
    // prize of 10 won in the first of three rounds gives 10, 10, 10. The check skips a winner for
    // whom the first round had no item and so no line.
    if (winner < data.Shares.Values.size()) {
      for (std::size_t k = i; k < n; ++k) {
        data.Shares.Values[winner][k] += static_cast<float>(rounds[i]->Prize);
      }
    }
    data.Best[i] = static_cast<float>(best);
    // A round without items has no winner, and its key stays empty.
    if (winner < items.size()) {
      if (const ReportParticipant* owner = FindByIndex(source, items[winner]->Slot)) {
        data.WinnerKeys[i] = owner->GuyKey;
      }
    }
  }
  data.Shares.Colours = ColoursOf(source, colourOf, lineAlpha);
  return data;
}

// Plans a chart whose columns are stacks of icons, each icon worth the same score. The scale comes
// from the highest score, so all columns have to be planned together.
ColumnPlan PlanColumns(std::vector<float> best, std::vector<std::string> keys, int32_t roundCount,
                       const ColumnSettings& settings, const Suffixes& suffixes,
                       const RangeFn& range) {
  ColumnPlan plan;
  // Uses no more rounds than there are scores. The keys are brought to the same length, so missing
  // ones become empty instead of being read out of bounds.
  const std::size_t n = std::min(best.size(), static_cast<std::size_t>(std::max(0, roundCount)));
  best.resize(n);
  keys.resize(n);
  if (best.empty()) return plan;
  const float maxValue = *std::max_element(best.begin(), best.end());
  // No positive score: the logarithm has no value, the chart stays empty.
  if (!(maxValue > 0.0f)) return plan;
  // Rounds the top up to one leading digit: 3400 has the magnitude 1000 and gets a top of 4000.
  const float magnitude = std::pow(10.0f, std::floor(std::log10(maxValue)));
  plan.Top = magnitude * std::ceil(maxValue / magnitude);
  plan.Step = settings.IconHeight * (1.0f - settings.IconOverlap);
  // The unit is the score one icon stands for. With a top of 4000, a step of 30 and a chart height
  // of 600 it is 200, so 3400 takes 17 icons, 510 high. MinUnit keeps low scores from being split
  // into very many icons.
  plan.Unit = std::max(settings.MinUnit, plan.Top * plan.Step / settings.ChartHeight);
  for (std::size_t i = 0; i < n; ++i) {
    ShareColumn column;
    const float icons = std::ceil(best[i] / plan.Unit);
    // The limit is applied while the number is still a float, so the conversion cannot overflow. A
    // round with a score of 0 or less still gets one icon for its badge to stand on.
    column.Icons = std::max(1, static_cast<int32_t>(std::min(icons, 1000.0f)));
    for (int32_t k = 0; k < column.Icons; ++k) {
      column.IconX.push_back(range(-settings.IconJitter, settings.IconJitter));
    }
    column.Step = plan.Step;
    column.BadgeY = static_cast<float>(column.Icons) * plan.Step + settings.BadgeOffset;
    column.WinnerKey = keys[i];
    plan.Columns.push_back(std::move(column));
  }
  // These labels are the scores of the first columns in round order, not steps of an axis.
  for (std::size_t k = 0; k < n && k < static_cast<std::size_t>(std::max(0, settings.LabelCount));
       ++k) {
    plan.Labels.push_back(ColumnLabel(best[k], suffixes));
  }
  return plan;
}

// Switches to thousands at 100000, ten times later than the money axis does: 250000 is shown as
// 250 with the thousands suffix, while 99999 is printed in full.
std::string ColumnLabel(float value, const Suffixes& suffixes) {
  if (value >= 100000.0f) return Money(value / kThousand) + suffixes.Thousands;
  return Money(value) + suffixes.Plain;
}

std::vector<std::string> ShareAxisLabels(float maxValue, int32_t labelCount,
                                         const std::string& prefix, const std::string& suffix) {
  std::vector<std::string> labels;
  for (float v : StepsDown(maxValue, labelCount)) labels.push_back(prefix + FloatText(v) + suffix);
  return labels;
}

float MaxOf(const std::vector<std::vector<float>>& series) {
  // Starting from minus infinity lets a series of negative values give its true maximum. Lines
  // that hold no values leave it at minus infinity, for which StepsDown gives no labels.
  float best = -std::numeric_limits<float>::infinity();
  for (const auto& values : series) {
    for (float v : values) best = std::max(best, v);
  }
  return series.empty() ? 0.0f : best;
}

// Plans one column per round kept and in it one card per participant, with the money spent and an
// icon per purchase up to the slot limit. Keys are matched to cards by position, so they must be
// given in slot order.
std::vector<PurchaseColumn> PlanPurchases(const std::vector<std::string>& keys,
                                          const simulation::CampaignDefinition& definition,
                                          const std::vector<RoundEntry>& rounds, int32_t roundCount,
                                          int32_t iconSlots,
                                          const std::vector<CatalogueEntry>& catalogue) {
  std::vector<PurchaseColumn> columns;
  const std::vector<const RoundEntry*> kept = FirstRounds(rounds, roundCount);
  const auto findCatalogue = [&catalogue](const std::string& id) -> const CatalogueEntry* {
    for (const CatalogueEntry& entry : catalogue) {
      if (entry.Id == id) return &entry;
    }
    return nullptr;
  };
  const auto priceOf = [&definition](const std::string& id) {
    for (const simulation::ShopItem& item : definition.ShopItems) {
      if (item.Id == id) return item.Price;
    }
    return 0;
  };
  // Cards past the middle get the opposite vertical direction: with 4 keys this is 1, so cards 2
  // and 3 are turned; with 5 keys it is 2, so cards 3 and 4 are.
  const int32_t lowerHalf = (static_cast<int32_t>(keys.size()) - 1) / 2;
  const auto slots = static_cast<std::size_t>(std::max(0, iconSlots));
  for (std::size_t r = 0; r < kept.size(); ++r) {
    PurchaseColumn column;
    column.Year = std::to_string(static_cast<int64_t>(kept[r]->Round) + kPurchaseYearBase);
    const std::vector<const RoundItem*> items = BySlot(*kept[r]);
    for (std::size_t p = 0; p < items.size(); ++p) {
      const RoundItem& record = *items[p];
      PurchaseCard card;
      card.Slot = static_cast<int32_t>(p);
      card.Key = p < keys.size() ? keys[p] : std::string();
      // Each catalogue entry counts once, however often it was bought.
      int64_t sum = 0;
      // Going through the catalogue rather than the purchases also means that a bought id the
      // catalogue does not know adds nothing to the sum.
      for (const CatalogueEntry& entry : catalogue) {
        if (std::find(record.BoughtIds.begin(), record.BoughtIds.end(), entry.Id) !=
            record.BoughtIds.end()) {
          sum += priceOf(entry.Id);
        }
      }
      card.Money = Money(static_cast<float>(sum));
      const std::size_t shown = std::min(record.BoughtIds.size(), slots);
      card.ShownSlots = static_cast<int32_t>(shown);
      const bool more = slots < record.BoughtIds.size();
      for (std::size_t j = 0; j < shown; ++j) {
        PurchaseIcon icon;
        const CatalogueEntry* entry = findCatalogue(record.BoughtIds[j]);
        // When not everything fits, the last slot stands for the rest: with 5 purchases and 3
        // slots, the third icon is marked and its tooltip lists purchases 3, 4 and 5.
        icon.MoreItems = more && j + 1 == slots;
        // An id unknown to the catalogue still takes up its slot, but without a picture or a
        // tooltip.
        if (entry != nullptr) {
          icon.IconId = entry->Id;
          icon.HasTooltip = true;
          if (r == 0 && j == 0) {
            icon.DirectionX = 1.0f;
            icon.Code = 257;
          }
          // Tested after the first-column case and so wins when both apply, with a single round
          // and a single slot. It compares with the slot limit, so a card with free slots never
          // gets this direction.
          if (r + 1 == kept.size() && j + 1 == slots) {
            icon.DirectionX = -1.0f;
            icon.Code = 260;
          }
          if (static_cast<int32_t>(p) > lowerHalf) icon.DirectionY = -1.0f;
          if (icon.MoreItems) {
            icon.TooltipIds.assign(record.BoughtIds.begin() + static_cast<std::ptrdiff_t>(j),
                                   record.BoughtIds.end());
          } else {
            icon.TooltipIds.push_back(record.BoughtIds[j]);
          }
        }
        card.Icons.push_back(std::move(icon));
      }
      column.Cards.push_back(std::move(card));
    }
    columns.push_back(std::move(column));
  }
  return columns;
}

// Writes the planned report as text by running the same functions the charts use, with fixed
// settings and no randomness, so equal input gives equal text.
std::string DescribeReport(const ReportSource& source, const simulation::CampaignDefinition& def) {
  std::ostringstream out;
  // Stands in for the text lookup, so a participant without a name is printed as its text key.
  const auto identity = [](const std::string& key) { return key; };
  out << "report rows:";
  for (const RowPlan& row : PlanRows(source, static_cast<int32_t>(source.Participants.size()),
                                     ParticipantRow::kNameKeyPrefix, identity)) {
    out << ' ' << row.Label;
  }
  out << '\n';
  // Returns the lower bound every time: 0 for the spacing jitter and the full negative jitter for
  // the tilts.
  const RangeFn still = [](float min, float) { return min; };
  for (const HistoryColumn& column :
       PlanHistory(source, BuildRoundRows(source), HistorySettings{}, still)) {
    out << "report history " << column.Year << ':';
    for (const HistoryItem& item : column.Items) out << ' ' << item.Key << '=' << item.Value;
    for (const HistoryLabel& label : column.MoneyLabels) out << " [" << label.Text << ']';
    out << '\n';
  }
  // The planners need a colour function, but the colours are not printed, so one fixed colour will
  // do.
  const auto noLook = [](const std::string&) { return Color(1.0f, 0.0f, 0.0f, 1.0f); };
  const Series money = CollectMoneySeries(source, noLook);
  out << "report money:";
  for (const std::string& label : MoneyValueLabels(MaxOf(money.Values), 6, Suffixes{}))
    out << ' ' << label;
  out << '\n';
  const ShareData shares = CollectShares(source, noLook, 0.5f);
  const ColumnPlan columns = PlanColumns(shares.Best, shares.WinnerKeys, source.RoundCount,
                                         ColumnSettings{}, Suffixes{}, still);
  out << "report shares:";
  for (std::size_t i = 0; i < columns.Columns.size(); ++i) {
    out << ' ' << columns.Columns[i].WinnerKey << 'x' << columns.Columns[i].Icons;
  }
  for (const auto& line : shares.Shares.Values) {
    out << " |";
    for (float v : line) out << ' ' << v;
  }
  out << '\n';
  std::vector<std::string> keys;
  // Index order, because PlanPurchases matches these keys to the cards by position.
  for (const ReportParticipant& participant : ByIndex(source.Participants))
    keys.push_back(participant.GuyKey);
  std::vector<CatalogueEntry> catalogue;
  for (const simulation::ShopItem& item : def.ShopItems) catalogue.push_back({item.Id});
  for (const PurchaseColumn& column :
       PlanPurchases(keys, def, source.Rounds, source.RoundCount, 3, catalogue)) {
    out << "report purchases " << column.Year << ':';
    for (const PurchaseCard& card : column.Cards) out << ' ' << card.Key << ' ' << card.Money;
    out << '\n';
  }
  return out.str();
}

}  // namespace frontend::report
