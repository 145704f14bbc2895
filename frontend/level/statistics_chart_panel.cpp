/*
 * Draws a level's statistics as overlaid line charts with a legend. Show adds the legend, turns
 * the recorded periods into floats and plots them in groups, where a group shares one range and so
 * one scale. For a series, PlotSeries scales the values to 0..1 and BuildAxes adds the grid, the
 * value labels and the zero line, then appends the entry to series_. Lines and value labels are
 * built switched off; highlighting and pinning switch them by index. That index is at once the
 * place in series_, the legend row and the palette slot, so the plotting order must follow the
 * label order.
 */
#include "frontend/level/statistics_chart_panel.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "frontend/core/localization.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/ui/popups/popup_parts.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/event_trigger.h"
#include "platform/engine/ui/image.h"
#include "simulation/model/level_statistics.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::GameObject;
using platform::engine::RectTransform;
using platform::engine::Ref;
using platform::engine::Text;
using platform::engine::Vector2;

namespace {

// One scale of the value axis: the smallest span it serves, the distance between grid lines, and
// the value at which an extra level line is drawn.
struct AxisRow {
  float span;
  float step;
  float band;
};

// The first row whose span the chart's span reaches; below the last row: 0.1 and 0.5.
constexpr AxisRow kAxisRows[] = {
    {2000000.0f, 500000.0f, 2000000.0f},
    {1000000.0f, 200000.0f, 1000000.0f},
    {500000.0f, 100000.0f, 500000.0f},
    {200000.0f, 50000.0f, 200000.0f},
    {100000.0f, 20000.0f, 100000.0f},
    {50000.0f, 10000.0f, 50000.0f},
    {20000.0f, 5000.0f, 20000.0f},
    {10000.0f, 2000.0f, 10000.0f},
    {5000.0f, 1000.0f, 5000.0f},
    {2000.0f, 500.0f, 2000.0f},
    {1000.0f, 200.0f, 1000.0f},
    {500.0f, 100.0f, 500.0f},
    {200.0f, 50.0f, 200.0f},
    {100.0f, 20.0f, 100.0f},
    {50.0f, 10.0f, 50.0f},
    {20.0f, 5.0f, 20.0f},
    {10.0f, 2.0f, 10.0f},
    {5.0f, 1.0f, 5.0f},
    {2.0f, 0.5f, 2.0f},
    {1.0f, 0.2f, 1.0f},
};

// Falls back to the key itself while no strings are loaded, so a label is not left blank.
std::string Localized(std::string_view key) {
  return Localization::IsLoaded() ? Localization::Get(key) : std::string(key);
}

std::vector<float> ToFloats(const simulation::Q32Array& values) {
  std::vector<float> out;
  out.reserve(values.size());
  for (const simulation::FixedQ32 v : values) out.push_back(v.ToFloat());
  return out;
}

std::vector<float> ToFloats(const std::vector<simulation::FixedQ16>& values) {
  std::vector<float> out;
  out.reserve(values.size());
  for (const simulation::FixedQ16 v : values) out.push_back(v.ToFloat());
  return out;
}

void SwitchLine(const Ref<ChartLine>& line, bool on) {
  if (line) line->SetEnabled(on);
}

}  // namespace

// ---- ChartLine ----

void ChartLine::SetPoints(std::vector<Vector2> points) {
  points_ = std::move(points);
  // The mesh is built only in OnPopulateMesh, so new points show once the graphic has been marked
  // for a rebuild.
  SetVerticesDirty();
}

void ChartLine::OnPopulateMesh(platform::engine::VertexHelper& vh) {
  vh.Clear();
  const platform::engine::Rect r = GetPixelAdjustedRect();
  const platform::engine::Color32 c = color();
  // Points are fractions of the rect: 0.5 across a rect 680 wide that starts at -340 lands on 0. A
  // resize therefore needs no new points.
  const auto at = [&](Vector2 p) { return Vector2(r.x + p.x * r.width, r.y + p.y * r.height); };
  const auto segment = [&](Vector2 a, Vector2 b) {
    const Vector2 pa = at(a);
    const Vector2 pb = at(b);
    const float dx = pb.x - pa.x;
    const float dy = pb.y - pa.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Two equal points have no direction, and the division below would fail; written this way
    // round, the test also skips a length that is NaN.
    if (!(length > 0.0f)) return;
    // Half the width along the normal, to either side: a segment from (0, 0) to (10, 0) with width
    // 3 gives (0, 1.5), so its quad reaches from -1.5 to 1.5.
    const float nx = -dy / length * width * 0.5f;
    const float ny = dx / length * width * 0.5f;
    // Indices count over the whole mesh, so the quad's two triangles start from the vertices
    // already there.
    const int32_t first = vh.currentVertCount();
    vh.AddVert({pa.x + nx, pa.y + ny, 0.0f}, c, {});
    vh.AddVert({pb.x + nx, pb.y + ny, 0.0f}, c, {});
    vh.AddVert({pb.x - nx, pb.y - ny, 0.0f}, c, {});
    vh.AddVert({pa.x - nx, pa.y - ny, 0.0f}, c, {});
    vh.AddTriangle(first, first + 1, first + 2);
    vh.AddTriangle(first + 2, first + 3, first);
  };
  const std::size_t stride = pairs ? 2 : 1;
  // In pairs, points 0-1 and 2-3 make separate segments; otherwise 0-1, 1-2 and so on make a
  // chain. Comparing i + 1 keeps an empty list from wrapping below zero.
  for (std::size_t i = 0; i + 1 < points_.size(); i += stride) segment(points_[i], points_[i + 1]);
}

// ---- StatisticsChartPanel ----

float StatisticsChartPanel::AxisStep(bool band, float span) {
  // The rows fall from large to small, so the first match is the largest span reached: 980 misses
  // 1000 and takes the 500 row, with a step of 100 and a band of 500.
  for (const AxisRow& row : kAxisRows) {
    if (span >= row.span) return band ? row.band : row.step;
  }
  return band ? 0.5f : 0.1f;
}

StatisticsChartPanel::Range StatisticsChartPanel::ComputeRange(
    float margin, const std::vector<const std::vector<float>*>& series) {
  // The values widen the default Range rather than replace it, so with no values at all the result
  // is that default with the margin added.
  Range range;
  for (const std::vector<float>* values : series) {
    // An empty series adds nothing (the statistics hold one value per period).
    if (values == nullptr || values->empty()) continue;
    const auto [lo, hi] = std::minmax_element(values->begin(), values->end());
    range.min = std::min(range.min, *lo);
    range.max = std::max(range.max, *hi);
  }
  range.min -= margin;
  range.max += margin;
  // Taken after the margin is added, so that the step suits the span really drawn.
  range.step = AxisStep(false, range.max - range.min);
  return range;
}

Ref<ChartLine> StatisticsChartPanel::MakeLine(const char* name, float width, bool pairs) {
  const Ref<GameObject> go = popup_parts::Child(chartContainer->gameObject(), name);
  const Ref<ChartLine> line = go->AddComponent<ChartLine>();
  line->width = width;
  line->pairs = pairs;
  // Lines lie over one another and over the chart, so they take no pointer events.
  line->raycastTarget = false;
  line->SetEnabled(false);
  return line;
}

void StatisticsChartPanel::PlotSeries(int count, const std::vector<float>& values,
                                      std::string_view key, Color colour, float min, float max,
                                      float step) {
  // Checked before any object is made, so a short series leaves no half-built chart. A longer one
  // is allowed, and its values past count are not drawn.
  if (count < 0 || values.size() < static_cast<std::size_t>(count)) {
    throw std::invalid_argument(std::string(kShortSeriesError));
  }
  // At least one step below zero, and enough steps for the lowest value.
  const double below = std::ceil(-static_cast<double>(min) / step);
  const int n = below < 1.0 ? 1 : static_cast<int>(std::min(below, 1.0e6));
  // One step is added even when the highest value lies on a grid line: 700 with a step of 100 also
  // gives 8, so the curve stays below the top edge.
  const int m = static_cast<int>(std::min(std::floor(static_cast<double>(max) / step), 1.0e6)) + 1;
  lower_ = -step * static_cast<float>(n);
  upper_ = step * static_cast<float>(m);
  const float spread = upper_ - lower_;
  const float span = min < 0.0f ? std::fabs(min) + max : max - min;
  // The band line's height as a fraction: a span of 980 has its band at 500, which on an axis from
  // -300 to 800 is 800 / 1100, about 0.73.
  const float bandPosition = (AxisStep(true, span) - lower_) / spread;
  std::vector<Vector2> points;
  points.reserve(static_cast<std::size_t>(count));
  float x = 0.0f;
  for (int i = 0; i < count; ++i) {
    points.emplace_back(x, (values[static_cast<std::size_t>(i)] - lower_) / spread);
    // The points start at the left edge and the last stops one share short of the right: four
    // values lie at 0, 0.25, 0.5 and 0.75. With a count of zero the loop, and so the division, is
    // not reached.
    x += 1.0f / static_cast<float>(count);
  }
  const Ref<ChartLine> line = MakeLine("Line", 3.0f, false);
  line->SetPoints(std::move(points));
  line->SetColor(colour);
  BuildAxes(n, m, line, key, step, bandPosition, colour);
}

// Reads lower_ and upper_, which PlotSeries must have set for this same series just before; the
// next series overwrites them.
void StatisticsChartPanel::BuildAxes(int n, int m, const Ref<ChartLine>& line, std::string_view key,
                                     float step, float bandPosition, Color colour) {
  const Ref<ChartLine> grid = MakeLine("Grid", 1.0f, true);
  SeriesEntry entry;
  entry.line = line;
  entry.grid = grid;
  entry.label = Localized(key);
  entry.colour = colour;
  const float height = chartContainer->rect().height;
  const float spread = upper_ - lower_;
  std::vector<Vector2> points;
  // Both ends are included: n = 3 and m = 8 give 12 grid lines and labels, from -300 up to 800 in
  // steps of 100.
  for (int k = 0; k <= n + m; ++k) {
    const float u = static_cast<float>(k) * step - static_cast<float>(n) * step;
    const float y = (u - lower_) / spread;
    points.emplace_back(0.0f, y);
    points.emplace_back(1.0f, y);
    const Ref<GameObject> go = popup_parts::Child(chartContainer->gameObject(), "Value");
    const Ref<RectTransform> rt = go->transform().As<RectTransform>();
    // Anchored at the chart's lower left corner with the pivot at the label's right middle, so the
    // label lies to the left of the chart, level with its grid line.
    rt->SetAnchorMin({0.0f, 0.0f});
    rt->SetAnchorMax({0.0f, 0.0f});
    rt->SetPivot({1.0f, 0.5f});
    rt->SetSizeDelta({160.0f, 30.0f});
    rt->SetAnchoredPosition({0.0f, y * height});
    const Ref<Text> label = go->AddComponent<Text>();
    label->SetText(PlatformHelpers::FormatMoney(std::fabs(step) < 1.0f, u));
    label->SetColor(colour);
    label->SetFontSize(labelFontSize);
    label->raycastTarget = false;
    label->SetEnabled(false);
    entry.valueLabels.push_back(label);
  }
  // Upright lines at equal shares of the width, beginning at the left edge; the right edge gets
  // none.
  for (int j = 0; j < kGridDivisions; ++j) {
    const float t = static_cast<float>(j) / static_cast<float>(kGridDivisions);
    points.emplace_back(t, 0.0f);
    points.emplace_back(t, 1.0f);
  }
  grid->SetColor(colour);
  grid->SetPoints(std::move(points));
  const Ref<ChartLine> zero = MakeLine("Zero", 2.0f, true);
  const float z = (0.0f - lower_) / spread;
  // Two separate segments in one graphic: the line at value zero and the one at the band. On an
  // axis from -300 to 800, zero lies at 300 / 1100, about 0.27.
  zero->SetPoints({{0.0f, z}, {1.0f, z}, {0.0f, bandPosition}, {1.0f, bandPosition}});
  zero->SetColor(colour);
  entry.zeroLines = zero;
  // The entry is added last, and its place here is the index by which the legend reaches it.
  series_.push_back(std::move(entry));
}

void StatisticsChartPanel::AddLegendEntry(int index, std::string_view key, bool flag,
                                          Color colour) {
  const Ref<GameObject> item =
      popup_parts::Child(legendContainer->gameObject(), "Legend" + std::to_string(index));
  // Rows go down in steps of 40 from 140, so index 0 lies at 140 and index 7 at -140, evenly about
  // the middle.
  popup_parts::PlaceCentred(item, {0.0f, 140.0f - 40.0f * static_cast<float>(index)},
                            {320.0f, 36.0f});
  const Ref<platform::engine::Image> back = item->AddComponent<platform::engine::Image>();
  back->SetColor({0.0f, 0.0f, 0.0f, 0.2f});
  const Ref<platform::engine::Button> button = item->AddComponent<platform::engine::Button>();
  button->targetGraphic = back;
  const Ref<Text> text =
      popup_parts::CentredText(item, "Label", {0.0f, 0.0f}, {320.0f, 36.0f}, labelFontSize + 6);
  text->SetText(Localized(key));
  text->SetColor(colour);
  // The handlers hold a reference and test it, so an event that comes after the panel has been
  // destroyed does nothing.
  const Ref<StatisticsChartPanel> self(this);
  button->onClick.AddListener([self, index] {
    if (self) self->TogglePinned(index);
  });
  const Ref<platform::engine::EventTrigger> trigger =
      item->AddComponent<platform::engine::EventTrigger>();
  trigger->triggers.clear();
  trigger->AddEntry(platform::engine::EventTriggerType::PointerEnter,
                    [self, index](platform::engine::BaseEventData&) {
                      if (self) self->HighlightSeries(index);
                    });
  trigger->AddEntry(platform::engine::EventTriggerType::PointerExit,
                    [self, index](platform::engine::BaseEventData&) {
                      if (self) self->UnhighlightSeries(index);
                    });
  legendItems_.push_back(item);
  legendFlags_.push_back(flag);
}

void StatisticsChartPanel::Clear() {
  for (const SeriesEntry& entry : series_) {
    for (const Ref<ChartLine>& line : {entry.line, entry.grid, entry.zeroLines}) {
      if (line) platform::engine::Object::Destroy(line->gameObject());
    }
    for (const Ref<Text>& label : entry.valueLabels) {
      if (label) platform::engine::Object::Destroy(label->gameObject());
    }
  }
  for (const Ref<GameObject>& item : legendItems_) {
    if (item) platform::engine::Object::Destroy(item);
  }
  // The list must be empty before new series are plotted, since the legend's indices count from
  // its start.
  series_.clear();
  legendItems_.clear();
  legendFlags_.clear();
}

void StatisticsChartPanel::Show(const simulation::LevelStatistics& statistics) {
  if (!legendContainer || !chartContainer) return;
  // A second Show builds afresh rather than over the first.
  Clear();
  for (int i = 0; i < kSeriesCount; ++i) {
    AddLegendEntry(i, kLabelKeys[static_cast<std::size_t>(i)], i != 5,
                   palette[static_cast<std::size_t>(i)]);
  }
  // Periods count from 0 and the last one is included, so a last period of 4 means 5 values.
  const int count = statistics.LastRecordedPeriod + 1;
  const std::vector<float> values[6] = {
      ToFloats(statistics.StoredContentsByPeriod), ToFloats(statistics.SpillByPeriod),
      ToFloats(statistics.MoneyByPeriod),          ToFloats(statistics.RevenueByPeriod),
      ToFloats(statistics.SpendingByPeriod),       ToFloats(statistics.NetWorthByPeriod)};
  std::vector<std::vector<float>> prices;
  // At most two markets are taken, because the labels and colours for them are those at indices 6
  // and 7.
  for (std::size_t market = 0; market < statistics.MarketPriceByPeriod.size() && market < 2;
       ++market) {
    prices.push_back(ToFloats(statistics.MarketPriceByPeriod[market]));
  }
  const auto chart = [&](float margin,
                         const std::vector<std::pair<int, const std::vector<float>*>>& plotted) {
    std::vector<const std::vector<float>*> all;
    for (const auto& p : plotted) all.push_back(p.second);
    // One range for the whole group keeps its curves comparable: a series with small values is
    // drawn on the same scale as the largest beside it.
    const Range range = ComputeRange(margin, all);
    for (const auto& [index, series] : plotted) {
      PlotSeries(count, *series, kLabelKeys[static_cast<std::size_t>(index)],
                 palette[static_cast<std::size_t>(index)], range.min, range.max, range.step);
    }
  };
  chart(0.0f, {{0, &values[0]}, {1, &values[1]}});
  chart(0.0f, {{2, &values[2]}, {3, &values[3]}, {4, &values[4]}, {5, &values[5]}});
  std::vector<std::pair<int, const std::vector<float>*>> market;
  for (std::size_t i = 0; i < prices.size(); ++i) {
    // The pointers are taken only now that prices is complete, as a further push_back could move
    // its elements.
    market.emplace_back(6 + static_cast<int>(i), &prices[i]);
  }
  // Without a market this group is left out, and series_ ends before indices 6 and 7.
  if (!market.empty()) chart(kMarketMargin, market);
  HighlightSeries(5);
  TogglePinned(5);
  UnhighlightSeries(5);
}

void StatisticsChartPanel::HideAll() {
  // Goes through the ordinary unhighlighting, so the lines of pinned series stay on.
  for (int i = 0; i < static_cast<int>(series_.size()); ++i) UnhighlightSeries(i);
}

void StatisticsChartPanel::HighlightSeries(int index) {
  // The legend has rows for markets that may not have been plotted, so an index past the end is
  // expected and does nothing.
  if (index < 0 || static_cast<std::size_t>(index) >= series_.size()) return;
  const SeriesEntry& entry = series_[static_cast<std::size_t>(index)];
  SwitchLine(entry.line, true);
  SwitchLine(entry.grid, true);
  SwitchLine(entry.zeroLines, true);
  if (infoText) {
    infoText->SetText(entry.label);
    infoText->SetColor(entry.colour);
  }
  for (const Ref<Text>& label : entry.valueLabels) {
    // The labels are flipped, not switched on, so a second highlight without an unhighlight
    // between them hides them again.
    if (label) label->SetEnabled(!label->enabled());
  }
}

void StatisticsChartPanel::UnhighlightSeries(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= series_.size()) return;
  const SeriesEntry& entry = series_[static_cast<std::size_t>(index)];
  const bool pinned = std::find(pinned_.begin(), pinned_.end(), index) != pinned_.end();
  // A pin keeps only the curve; the grid, the zero line and the value labels go off with the
  // pointer in either case.
  if (!pinned) SwitchLine(entry.line, false);
  SwitchLine(entry.grid, false);
  SwitchLine(entry.zeroLines, false);
  if (infoText) infoText->SetText("");
  for (const Ref<Text>& label : entry.valueLabels) {
    if (label) label->SetEnabled(false);
  }
}

void StatisticsChartPanel::TogglePinned(int index) {
  const auto it = std::find(pinned_.begin(), pinned_.end(), index);
  if (it != pinned_.end()) {
    // Erased first, because UnhighlightSeries looks in pinned_ and would otherwise leave the line
    // on.
    pinned_.erase(it);
    UnhighlightSeries(index);
    return;
  }
  pinned_.push_back(index);
  if (index >= 0 && static_cast<std::size_t>(index) < series_.size()) {
    const Ref<ChartLine>& line = series_[static_cast<std::size_t>(index)].line;
    // With the pointer on the legend row the line is already on, and highlighting it again would
    // flip its value labels off.
    if (line && !line->enabled()) HighlightSeries(index);
  }
}

}  // namespace frontend

namespace frontend {

namespace {

// The series' colours, in plotting order: contents in blues, money in greens and reds, the two
// markets in the markets' own warm colours.
constexpr std::array<Color, StatisticsChartPanel::kSeriesCount> kPalette = {{
    {0.35f, 0.65f, 1.0f, 1.0f},
    {0.6f, 0.45f, 0.9f, 1.0f},
    {0.95f, 0.85f, 0.3f, 1.0f},
    {0.35f, 0.85f, 0.4f, 1.0f},
    {0.95f, 0.4f, 0.35f, 1.0f},
    {1.0f, 1.0f, 1.0f, 1.0f},
    {1.0f, 0.6f, 0.2f, 1.0f},
    {0.9f, 0.35f, 0.7f, 1.0f},
}};

}  // namespace

// Builds the empty chart: the panel, its two containers and the info line. No series is drawn
// until Show is called on the result.
Ref<StatisticsChartPanel> BuildStatisticsChart(const Ref<GameObject>& parent, Vector2 position,
                                               Vector2 size) {
  const Ref<GameObject> root = popup_parts::Child(parent, "Chart");
  popup_parts::PlaceCentred(root, position, size);
  const Ref<StatisticsChartPanel> panel = root->AddComponent<StatisticsChartPanel>();
  panel->palette = kPalette;
  const Ref<GameObject> legend = popup_parts::Child(root, "Legend");
  // For a width of 1200 the legend is centred at -430 and covers -600 to -260, against the left
  // edge.
  popup_parts::PlaceCentred(legend, {-size.x / 2.0f + 170.0f, 0.0f}, {340.0f, size.y});
  const Ref<GameObject> charts = popup_parts::Child(root, "Charts");
  // At the same width the chart area is 680 wide about 190, so it covers -150 to 530. The width
  // must be well over 520 for anything to be left of it.
  popup_parts::PlaceCentred(charts, {190.0f, -20.0f}, {size.x - 520.0f, size.y - 80.0f});
  panel->legendContainer = legend->transform().As<RectTransform>();
  panel->chartContainer = charts->transform().As<RectTransform>();
  panel->infoText = popup_parts::CentredText(root, "Info", {190.0f, size.y / 2.0f - 25.0f},
                                             {size.x - 520.0f, 40.0f}, 28);
  return panel;
}

}  // namespace frontend
