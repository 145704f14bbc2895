#pragma once

// StatisticsChartPanel: the per-period statistics of a level as three line charts of eight
// series (A: stored contents and spills; B: money, revenue, spending and net worth; C: the two
// markets' prices, with a margin of 0.5), each series with its own colour, its grid with money
// labels, a twelve-part vertical grid, a zero line and a reference (band) line. A legend lists
// the series: hovering an entry highlights its series, clicking pins it so that its line stays.
//
//   panel->Show(statistics);   // builds legend and charts; only series 5's line is shown
//   panel->HideAll();          // hides every series again (pinned lines stay)
//
// Axis: a chart's range is [min, max] over its series and 0 (the margin widens it); the step is
// AxisStep(false, span). The lower bound is n whole steps below zero, n = max(1, ceil(-min /
// step)), so the lowest value always lies inside the chart; the upper one m steps above, m =
// floor(max / step) + 1. A series shorter than the recorded periods throws std::invalid_argument
// and stops the remaining charts. ChartLine draws the lines (points in the unit square of its
// rectangle). Main thread only.

#include <array>
#include <string_view>
#include <vector>

#include "platform/engine/core/color.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/vector2.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/text.h"

namespace simulation {
class LevelStatistics;
}

namespace frontend {

// A polyline (or, with `pairs`, separate segments of two points each) through points in the
// unit square of its rectangle, drawn `width` units thick in its colour.
class ChartLine final : public platform::engine::Graphic {
 public:
  ENGINE_COMPONENT(ChartLine);
  float width = 3.0f;
  bool pairs = false;
  const std::vector<platform::engine::Vector2>& Points() const { return points_; }
  void SetPoints(std::vector<platform::engine::Vector2> points);

 protected:
  void OnPopulateMesh(platform::engine::VertexHelper& vh) override;

 private:
  std::vector<platform::engine::Vector2> points_;
};

class StatisticsChartPanel final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(StatisticsChartPanel);

  static constexpr int kSeriesCount = 8;
  static constexpr int kGridDivisions = 12;
  static constexpr float kMarketMargin = 0.5f;
  // The series' labels (localisation keys), in plotting order.
  static constexpr std::array<std::string_view, kSeriesCount> kLabelKeys = {
      "level.chart.stored",  "level.chart.spilled",  "level.chart.money",
      "level.chart.revenue", "level.chart.spending", "level.chart.net_worth",
      "level.chart.price_0", "level.chart.price_1"};
  static constexpr std::string_view kShortSeriesError =
      "StatisticsChartPanel: a series holds fewer values than the recorded periods";

  struct SeriesEntry {
    platform::engine::Ref<ChartLine> line;
    platform::engine::Ref<ChartLine> grid;
    platform::engine::Ref<ChartLine> zeroLines;
    std::string label;
    platform::engine::Color colour;
    std::vector<platform::engine::Ref<platform::engine::Text>> valueLabels;
  };
  struct Range {
    float min = 0.0f;
    float max = 0.0f;
    float step = 0.0f;
  };

  // ---- Scene references ----
  platform::engine::Ref<platform::engine::RectTransform> legendContainer;
  platform::engine::Ref<platform::engine::RectTransform> chartContainer;
  platform::engine::Ref<platform::engine::Text> infoText;
  std::array<platform::engine::Color, kSeriesCount> palette{};
  int32_t labelFontSize = 18;

  // ---- State ----
  const std::vector<SeriesEntry>& Series() const { return series_; }
  const std::vector<int>& Pinned() const { return pinned_; }
  float Lower() const { return lower_; }
  float Upper() const { return upper_; }
  // The legend entries' flags (every entry but series 5's is set).
  const std::vector<bool>& LegendFlags() const { return legendFlags_; }
  const std::vector<platform::engine::Ref<platform::engine::GameObject>>& LegendItems() const {
    return legendItems_;
  }

  void Show(const simulation::LevelStatistics& statistics);
  void HideAll();
  void HighlightSeries(int index);
  void UnhighlightSeries(int index);
  void TogglePinned(int index);

  // The step (band false) or band value (band true) of the first row the span reaches.
  static float AxisStep(bool band, float span);
  static Range ComputeRange(float margin, const std::vector<const std::vector<float>*>& series);
  // Plots one series over `count` points and appends its entry.
  void PlotSeries(int count, const std::vector<float>& values, std::string_view key,
                  platform::engine::Color colour, float min, float max, float step);

 private:
  void AddLegendEntry(int index, std::string_view key, bool flag, platform::engine::Color colour);
  void BuildAxes(int n, int m, const platform::engine::Ref<ChartLine>& line, std::string_view key,
                 float step, float bandPosition, platform::engine::Color colour);
  platform::engine::Ref<ChartLine> MakeLine(const char* name, float width, bool pairs);
  void Clear();

  std::vector<SeriesEntry> series_;
  std::vector<int> pinned_;
  std::vector<bool> legendFlags_;
  std::vector<platform::engine::Ref<platform::engine::GameObject>> legendItems_;
  float lower_ = 0.0f;
  float upper_ = 0.0f;
};

}  // namespace frontend

namespace frontend {

// A chart panel of `size` centred at `position` in the parent: its legend on the left, the
// charts on the right and the info line over them, in the default palette.
platform::engine::Ref<StatisticsChartPanel> BuildStatisticsChart(
    const platform::engine::Ref<platform::engine::GameObject>& parent,
    platform::engine::Vector2 position, platform::engine::Vector2 size);

}  // namespace frontend
