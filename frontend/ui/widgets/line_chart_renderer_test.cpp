#include "frontend/ui/widgets/line_chart_renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "platform/engine/core/game_object.h"
#include "platform/engine/ui/canvas_renderer.h"
#include "testing/engine_fixture/engine_fixture.h"
#include "testing/engine_fixture/log_capture.h"

namespace frontend {
namespace {

using platform::engine::Color;
using platform::engine::LogCapture;
using platform::engine::LogType;
using platform::engine::Ref;
using platform::engine::Vector3;

// A 100 x 50 area whose top-left corner is at (10, 60).
LineChartInput Area() {
  LineChartInput input;
  input.Corners = {Vector3(10, 10, 0), Vector3(10, 60, 0), Vector3(110, 60, 0),
                   Vector3(110, 10, 0)};
  return input;
}

TEST(LineChartMeshTest, TheMeshFollowsTheSeriesShape) {
  struct Case {
    const char* name;
    std::vector<std::vector<float>> series;
    float min;
    float max;
    std::size_t vertices;
    std::size_t indices;
    bool dots;
  };
  const Case cases[] = {
      {"two lines of 12",
       {std::vector<float>(12, 1.0f), std::vector<float>(12, 2.0f)},
       0,
       4,
       4 * 24,
       12 * 24 - 6,
       false},
      {"two single values", {{1.0f}, {3.0f}}, 0, 4, 400, 1200, true},
      {"five series draw four", {{1, 2}, {1, 2}, {1, 2}, {1, 2}, {1, 2}}, 0, 4, 32, 90, false},
  };
  for (const Case& c : cases) {
    LineChartInput input = Area();
    input.Series = c.series;
    input.Colours.assign(c.series.size(), Color(1, 0, 0, 1));
    input.RangeMin = c.min;
    input.RangeMax = c.max;
    const auto mesh = BuildLineChartMesh(input);
    ASSERT_TRUE(mesh) << c.name;
    EXPECT_EQ(mesh->Vertices.size(), c.vertices) << c.name;
    EXPECT_EQ(mesh->Indices.size(), c.indices) << c.name;
    EXPECT_EQ(mesh->Dots, c.dots) << c.name;
    EXPECT_FLOAT_EQ(mesh->AreaSize.y, -50.0f) << c.name;
  }
  EXPECT_FALSE(BuildLineChartMesh(Area()));
}

TEST(LineChartMeshTest, ValuesSpreadOverTheWidthAndTheRangeOverTheHeight) {
  LineChartInput input = Area();
  input.LineWidth = 2.0f;
  std::vector<float> values(12);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>(i);
  input.Series = {values};
  input.Colours = {Color(0, 1, 0, 1)};
  input.RangeMin = 0.0f;
  input.RangeMax = 11.0f;
  const auto mesh = BuildLineChartMesh(input);
  ASSERT_TRUE(mesh);
  // Point count -1: the first series' length, so value 11 lies at the full width.
  const std::vector<Vector3>& p = mesh->Positions[0];
  ASSERT_EQ(p.size(), 12u);
  EXPECT_FLOAT_EQ(p[11].x - p[0].x, 100.0f);
  // The lowest value at the bottom (w + h), the highest at the top (w), below the origin.
  EXPECT_FLOAT_EQ(p[0].y - 10.0f, 1.0f - 50.0f);
  EXPECT_FLOAT_EQ(p[11].y - 10.0f, 1.0f);
  EXPECT_EQ(mesh->Colours[5], Color(0, 1, 0, 1));
  // A chart of a fixed point count leaves room on the right.
  input.PointCount = 23;
  EXPECT_FLOAT_EQ(BuildLineChartMesh(input)->Positions[0][11].x - 10.0f, 50.0f);
}

TEST(LineChartMeshTest, AZeroWidthRangePutsEveryValueAtTheTop) {
  LineChartInput input = Area();
  input.Series = {{5.0f}, {5.0f}};
  input.Colours = {Color(1, 0, 0, 1), Color(0, 0, 1, 1)};
  input.RangeMin = input.RangeMax = 5.0f;
  input.DotRadius = 1.0f;
  const auto dots = BuildLineChartMesh(input);
  ASSERT_TRUE(dots);
  // Two dots of 100 vertices at x = 0, top (y = 0): vertex 0 is (0, r).
  EXPECT_FLOAT_EQ(dots->Vertices[0].y, 1.0f);
  EXPECT_FLOAT_EQ(dots->Vertices[100].x, 0.0f);
  EXPECT_FLOAT_EQ(dots->Vertices[100].y, 1.0f);
  EXPECT_EQ(dots->Colours[100], Color(0, 0, 1, 1));
  EXPECT_EQ(dots->Indices[3 * 98], 100);
  input.Series = {{5.0f, 5.0f}};
  input.Colours = {Color(1, 0, 0, 1)};
  const auto line = BuildLineChartMesh(input);
  for (const Vector3& v : line->Vertices) EXPECT_FALSE(std::isnan(v.y));
}

class LineChartRendererTest : public platform::engine::EngineFixture {};

TEST_F(LineChartRendererTest, RefusedSeriesLeaveAnErrorLineAndTheChartAsItWas) {
  const Ref<platform::engine::GameObject> go = platform::engine::GameObject::Create("Chart");
  go->EnsureRectTransform();
  const Ref<platform::engine::CanvasRenderer> canvasRenderer =
      go->AddComponent<platform::engine::CanvasRenderer>();
  const Ref<LineChartRenderer> chart = go->AddComponent<LineChartRenderer>();
  LogCapture logs;
  chart->BuildMesh();
  EXPECT_TRUE(logs.Contains(LogType::Warning, "no series"));
  EXPECT_TRUE(chart->AddSeries(std::vector<float>(12, 1.0f), Color(1, 0, 0, 1)));
  EXPECT_FALSE(chart->AddSeries(std::vector<float>(11, 1.0f), Color(1, 0, 0, 1)));
  EXPECT_TRUE(logs.Contains(LogType::Error, "another length"));
  for (int i = 0; i < 3; ++i) chart->AddSeries(std::vector<float>(12, 3.0f), Color(0, 0, 1, 1));
  EXPECT_FALSE(chart->AddSeries(std::vector<float>(12, 9.0f), Color(0, 0, 1, 1)));
  EXPECT_TRUE(logs.Contains(LogType::Error, "four series"));
  EXPECT_EQ(chart->series.size(), 4u);
  chart->FitRange(LineChartRenderer::Axis::Values);
  EXPECT_FLOAT_EQ(chart->rangeMinimum, 1.0f);
  EXPECT_FLOAT_EQ(chart->rangeMaximum, 3.0f);
  EXPECT_THROW(chart->FitRange(LineChartRenderer::Axis::Positions), std::invalid_argument);
  chart->BuildMesh();
  ASSERT_TRUE(canvasRenderer->mesh());
  EXPECT_EQ(canvasRenderer->mesh()->vertices().size(), 4u * 48u);
  chart->Clear();
  chart->FitRange(LineChartRenderer::Axis::Values);  // no series: the range stays
  EXPECT_FLOAT_EQ(chart->rangeMaximum, 3.0f);
}

}  // namespace
}  // namespace frontend
