/*
 * Draws value series as one mesh: a line per series, or a dot each when the series hold a single
 * value. Series and range are set first; BuildMesh then copies them with the area's corners into a
 * LineChartInput, BuildLineChartMesh computes the geometry without touching the component, and
 * BuildMesh hands the result to a mesh filter or canvas renderer. Changed data shows after the
 * next BuildMesh. A demo component fills a chart with random values and labels its axis, and a
 * scene function assembles both.
 */
#include "frontend/ui/widgets/line_chart_renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "frontend/core/platform_helpers.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/random.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_renderer.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::Debug;
using platform::engine::Ref;
using platform::engine::Vector2;
using platform::engine::Vector3;

namespace {

// The position of a value between the range's ends: 0 at the minimum, 1 at the maximum; a
// zero-width range puts every value at the top.
float Fraction(float v, float min, float max) {
  const float width = max - min;
  if (width == 0.0f || std::isnan(width)) return 1.0f;
  // Nothing is clamped: in the range 0 to 100 a value of 25 gives 0.25, and 120 gives 1.2, which
  // is drawn beyond the area's edge.
  return (v - min) / width;
}

Vector3 Normalised(Vector3 v) {
  const float m = v.magnitude();
  return m > 0.0f ? v / m : Vector3(0.0f, 0.0f, 0.0f);
}

Vector3 Normal(Vector3 d) { return Normalised(Vector3(-d.y, d.x, 0.0f)); }

void BuildDots(const LineChartInput& input, std::size_t seriesCount, float h, LineChartMesh& out) {
  const int32_t n = std::max(3, input.DotSegments);
  const auto size = static_cast<std::size_t>(n);
  out.Dots = true;
  // Room for four dots is reserved whatever the series count. Unused index entries stay 0 and form
  // triangles without area, so they draw nothing.
  out.Vertices.assign(4 * size, Vector3());
  out.Colours.assign(4 * size, Color(0, 0, 0, 0));
  out.Normals.assign(4 * size, Vector3(0, 0, 1));
  out.Indices.assign(12 * size, 0);
  const float r = input.DotRadius;
  for (std::size_t i = 0; i < seriesCount; ++i) {
    const float t = Fraction(input.Series[i].front(), input.RangeMin, input.RangeMax);
    // h is negative when corner 3 lies below corner 1, so y runs down from the top: the maximum
    // gets 0 and the minimum gets h.
    float y = h * (1.0f - t);
    if (std::isnan(y)) y = 0.0f;
    for (std::size_t j = 0; j < size; ++j) {
      const float angle =
          2.0f * std::numbers::pi_v<float> * static_cast<float>(j) / static_cast<float>(n);
      out.Vertices[i * size + j] = Vector3(r * std::sin(angle), y + r * std::cos(angle), 0.0f);
      out.Colours[i * size + j] = input.Colours[i];
    }
    for (std::size_t j = 0; j + 2 < size; ++j) {
      // Each dot is a fan around its first vertex with size - 2 triangles. With six segments that
      // is 4, so the second dot's indices start at 12 and its vertices at 6.
      const std::size_t at = 3 * (j + i * (size - 2));
      const auto base = static_cast<int32_t>(i * size);
      out.Indices[at] = base;
      out.Indices[at + 1] = base + static_cast<int32_t>(j) + 1;
      out.Indices[at + 2] = base + static_cast<int32_t>(j) + 2;
    }
  }
}

void BuildLines(const LineChartInput& input, std::size_t seriesCount, float width, float h,
                LineChartMesh& out) {
  // The first series sets the point count for all of them, so the others need at least as many
  // values; AddSeries refuses a different length.
  const std::size_t u = input.Series.front().size();
  const std::size_t m = u * seriesCount;
  // A PointCount of -1 spreads the values over the full width: 5 values across 800 are 200 apart.
  // With a count of 9 they are 100 apart and fill the left half.
  const int32_t points = input.PointCount == -1 ? static_cast<int32_t>(u) : input.PointCount;
  const float spacing = width / static_cast<float>(std::max(1, points - 1));
  const float w = input.LineWidth / 2.0f;
  const float k = input.JointLength / 2.0f;
  const Vector3 along(k, 0.0f, 0.0f);
  out.Vertices.assign(4 * m, Vector3());
  out.Colours.assign(4 * m, Color(0, 0, 0, 0));
  // Each point takes 6 indices for its joint and 6 for the segment to the next point. The very
  // last point has no segment, hence the 6 less: 2 series of 3 points give 66. The unused 6 after
  // an earlier series stay 0, so two series are not joined.
  out.Indices.assign(12 * m - 6, 0);
  const Vector3 c0 = input.Corners[0];
  for (std::size_t s = 0; s < seriesCount; ++s) {
    std::vector<Vector3> p(u);
    std::vector<float> ys(u);
    for (std::size_t j = 0; j < u; ++j) {
      ys[j] = w + h * (1.0f - Fraction(input.Series[s][j], input.RangeMin, input.RangeMax));
      p[j] = Vector3(spacing * static_cast<float>(j), ys[j], 0.0f);
    }
    out.Positions[s].clear();
    for (std::size_t j = 0; j < u; ++j) out.Positions[s].push_back(p[j] + c0);
    for (std::size_t j = 0; j < u; ++j) {
      const std::size_t v = 4 * (u * s + j);
      Vector3 d;
      Vector3 n;
      if (j > 0) {
        // Direction back to the previous point, shifted by half the joint length. The first point
        // has none, so d and n stay zero and its left corners sit at its own x.
        d = Normalised((p[j - 1] - p[j]) - along);
        n = Normal(d);
      }
      Vector3 v0 = p[j] + d * k + n * w;
      // The height is overwritten, so the direction only shifts the corner sideways and the joint
      // keeps the line width upright. A flat inner point with k = 4 and w = 3 gets a joint 8 wide
      // and 6 high.
      v0.y = ys[j] - w;
      Vector3 v1 = p[j] + d * k - n * w;
      v1.y = ys[j] + w;
      Vector3 v2;
      Vector3 v3;
      if (j + 1 < u) {
        d = Normalised((p[j + 1] - p[j]) - along);
        n = Normal(d);
        v2 = p[j] + d * k + n * w;
        v2.y = ys[j] + w;
        v3 = p[j] + d * k - n * w;
        v3.y = ys[j] - w;
      } else {
        v2 = p[j] + Vector3(k, w, 0.0f);
        v3 = p[j] + Vector3(k, -w, 0.0f);
      }
      out.Vertices[v] = v0;
      out.Vertices[v + 1] = v1;
      out.Vertices[v + 2] = v2;
      out.Vertices[v + 3] = v3;
      for (std::size_t c = 0; c < 4; ++c) out.Colours[v + c] = input.Colours[s];
      const std::size_t at = 12 * u * s + 12 * j;
      const auto i0 = static_cast<int32_t>(v);
      // The corners run low left, high left, high right, low right. The segment below links this
      // right edge to the next point's left edge, wound the same way round.
      const int32_t joint[] = {i0, i0 + 1, i0 + 3, i0 + 1, i0 + 2, i0 + 3};
      std::copy(std::begin(joint), std::end(joint), out.Indices.begin() + static_cast<long>(at));
      if (j + 1 < u) {
        const int32_t next = i0 + 4;
        const int32_t segment[] = {i0 + 3, i0 + 2, next, i0 + 2, next + 1, next};
        std::copy(std::begin(segment), std::end(segment),
                  out.Indices.begin() + static_cast<long>(at + 6));
      }
    }
  }
}

}  // namespace

// The smallest of the three counts wins, so a series without a colour is not drawn. With no series
// left, or an empty first one, there is no mesh, and BuildMesh then warns and keeps the old one.
std::optional<LineChartMesh> BuildLineChartMesh(const LineChartInput& input) {
  const std::size_t seriesCount =
      std::min({input.Series.size(), input.Colours.size(), LineChartRenderer::kMaxSeries});
  if (seriesCount == 0 || input.Series.front().empty()) return std::nullopt;
  LineChartMesh out;
  const auto& c = input.Corners;
  out.AreaSize = Vector2(c[2].x - c[0].x, c[3].y - c[1].y);
  out.Origin = Vector2(c[1].x, c[1].y);
  if (input.Series.front().size() == 1) {
    BuildDots(input, seriesCount, out.AreaSize.y, out);
  } else {
    BuildLines(input, seriesCount, out.AreaSize.x, out.AreaSize.y, out);
  }
  return out;
}

// Values and colours are pushed together so that their indices match. A refused series leaves the
// chart as it was.
bool LineChartRenderer::AddSeries(std::vector<float> values, Color colour) {
  if (!series.empty() && values.size() != series.front().size()) {
    Debug::LogError(kLengthError);
    return false;
  }
  if (series.size() >= kMaxSeries) {
    Debug::LogError(kTooManyError);
    return false;
  }
  series.push_back(std::move(values));
  colours.push_back(colour);
  return true;
}

void LineChartRenderer::Clear() {
  series.clear();
  colours.clear();
}

void LineChartRenderer::SetRange(float minimum, float maximum) {
  rangeMinimum = minimum;
  rangeMaximum = maximum;
}

void LineChartRenderer::FitRange(Axis axis) {
  if (axis != Axis::Values) {
    throw std::invalid_argument("LineChartRenderer: the axis " +
                                std::to_string(static_cast<int32_t>(axis)) +
                                " cannot be fitted; only the values can");
  }
  // The flag lets the first value set both ends, so values from 5 to 9 do not give a range from 0.
  // Without values the old range stays.
  bool any = false;
  float low = 0.0f;
  float high = 0.0f;
  for (const auto& values : series) {
    for (float v : values) {
      low = any ? std::min(low, v) : v;
      high = any ? std::max(high, v) : v;
      any = true;
    }
  }
  if (any) SetRange(low, high);
}

void LineChartRenderer::BuildMesh() {
  if (series.empty()) {
    Debug::LogWarning(kNoSeriesWarning);
    return;
  }
  LineChartInput input;
  input.Series = series;
  input.Colours = colours;
  input.RangeMin = rangeMinimum;
  input.RangeMax = rangeMaximum;
  input.PointCount = pointCount;
  input.LineWidth = lineWidth;
  input.JointLength = jointLength;
  input.DotSegments = dotSegments;
  input.DotRadius = dotRadius;
  const Ref<platform::engine::RectTransform> rect =
      area ? area : transform().As<platform::engine::RectTransform>();
  if (rect) rect->GetWorldCorners(input.Corners);
  const std::optional<LineChartMesh> built = BuildLineChartMesh(input);
  if (!built) {
    Debug::LogWarning(kNoSeriesWarning);
    return;
  }
  areaSize = built->AreaSize;
  seriesPositions = built->Positions;
  const Vector3 at = transform()->position();
  transform()->SetPosition(Vector3(built->Origin.x, built->Origin.y, at.z));
  if (!mesh_) mesh_ = platform::engine::Mesh::Create("LineChart");
  // The mesh is reused between builds. Clearing first keeps old indices from pointing past a
  // shorter vertex list, and vertices go in before the triangles that refer to them.
  mesh_->Clear();
  mesh_->SetVertices(built->Vertices);
  mesh_->SetTriangles(built->Indices);
  mesh_->SetColors(built->Colours);
  if (built->Dots) mesh_->SetNormals(built->Normals);
  if (meshFilter) {
    meshFilter->SetMesh(mesh_);
  } else if (const auto canvasRenderer =
                 gameObject()->GetComponent<platform::engine::CanvasRenderer>()) {
    canvasRenderer->SetMesh(mesh_);
  }
}

void LineChartRenderer::KeepUnitScale() {
  if (!scaleTarget || !scaleTarget->parent()) return;
  const Vector3 s = scaleTarget->parent()->lossyScale();
  // The reciprocal below cancels the parent's world scale: a parent at 2 gives 0.5, for a net 1. A
  // zero axis has no reciprocal, so the scale is then left alone.
  if (s.x == 0.0f || s.y == 0.0f || s.z == 0.0f) return;
  scaleTarget->SetLocalScale(Vector3(1.0f / s.x, 1.0f / s.y, 1.0f / s.z));
}

void LineChartRenderer::OnDestroy() {
  if (mesh_) platform::engine::Object::Destroy(Ref<platform::engine::Object>(mesh_));
  mesh_ = nullptr;
}

void LineChartDemo::Start() {
  if (!chart) return;
  using platform::engine::Random;
  allValues.clear();
  if (multiSeriesDemo) {
    valueCount = 12;
    chart->SetRange(0.0f, 100.0f);
    std::vector<std::vector<float>> lines(4, std::vector<float>(12, 0.0f));
    std::vector<int32_t> buckets(12, 0);
    for (int32_t i = 0; i < 100; ++i) ++buckets[static_cast<std::size_t>(Random::Range(0, 12))];
    for (std::size_t i = 0; i < 12; ++i) {
      const auto c = static_cast<std::size_t>(Random::Range(0, 4));
      // A bucket's count is added from its column onwards to one random line, so the lines are
      // running totals. In the last column the four add up to the 100 draws, which is why the
      // range 0 to 100 holds them.
      for (std::size_t k = i; k < 12; ++k) lines[c][k] += static_cast<float>(buckets[i]);
    }
    const Color colours[] = {Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1),
                             Color(1.0f, 0.92156863f, 0.015686275f, 1.0f)};
    for (std::size_t s = 0; s < 4; ++s) {
      chart->AddSeries(lines[s], colours[s]);
      allValues.insert(allValues.end(), lines[s].begin(), lines[s].end());
    }
  } else {
    for (const Color colour : {Color(0, 1, 0, 1), Color(0, 0, 1, 1)}) {
      std::vector<float> values;
      for (int32_t i = 0; i < std::max(0, valueCount); ++i) {
        values.push_back(Random::Range(randomMinimum, randomMaximum));
      }
      allValues.insert(allValues.end(), values.begin(), values.end());
      chart->AddSeries(std::move(values), colour);
    }
    chart->FitRange(LineChartRenderer::Axis::Values);
  }
  chart->BuildMesh();
  const auto count = static_cast<int32_t>(axisLabels.size());
  for (int32_t i = 0; i < count; ++i) {
    if (!axisLabels[static_cast<std::size_t>(i)]) continue;
    // Five labels over 0 to 100 are 25 apart: 0, 25, 50, 75, 100. A single label shows the
    // minimum, as count - 1 would be 0.
    const float step =
        count > 1 ? (chart->rangeMaximum - chart->rangeMinimum) / static_cast<float>(count - 1)
                  : 0.0f;
    const float value = chart->rangeMinimum + step * static_cast<float>(i);
    axisLabels[static_cast<std::size_t>(i)]->SetText(
        multiSeriesDemo ? std::to_string(static_cast<int32_t>(value))
                        : PlatformHelpers::FormatMoney(false, value));
  }
}

namespace {

// Anchors and pivot in the parent's lower left corner make the position the distance from that
// corner and sizeDelta the size itself.
Ref<platform::engine::RectTransform> PlaceAt(const Ref<platform::engine::GameObject>& go,
                                             const Ref<platform::engine::GameObject>& parent,
                                             Vector2 at, Vector2 size) {
  go->transform()->SetParent(parent->transform(), false);
  platform::engine::RectTransform* rt = go->EnsureRectTransform();
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({0, 0});
  rt->SetPivot({0, 0});
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(at);
  return Ref<platform::engine::RectTransform>(rt);
}

}  // namespace

void BuildLineChartDemoScene(platform::engine::Scene&) {
  using platform::engine::GameObject;
  const Ref<GameObject> canvasObject = GameObject::Create("ChartCanvas");
  canvasObject->AddComponent<platform::engine::Canvas>();
  canvasObject->SetLayer(5);
  const Ref<GameObject> chartObject = GameObject::Create("Chart");
  PlaceAt(chartObject, canvasObject, {200, 150}, {1400, 700});
  chartObject->AddComponent<platform::engine::CanvasRenderer>();
  const Ref<LineChartRenderer> chart = chartObject->AddComponent<LineChartRenderer>();
  chart->lineWidth = 6.0f;
  chart->jointLength = 8.0f;
  chart->dotRadius = 12.0f;
  const Ref<LineChartDemo> demo = canvasObject->AddComponent<LineChartDemo>();
  demo->chart = chart;
  demo->multiSeriesDemo = true;
  for (int32_t i = 0; i < 5; ++i) {
    const Ref<GameObject> label = GameObject::Create("Axis" + std::to_string(i));
    // The chart is 700 high from y = 150, so five labels are 175 apart. Each is 40 high, and
    // starting at 130 puts its middle level with its value: 150, 325 and so on up to 850.
    PlaceAt(label, canvasObject, {40, 130.0f + 175.0f * static_cast<float>(i)}, {150, 40});
    const Ref<platform::engine::Text> text = label->AddComponent<platform::engine::Text>();
    text->SetFontSize(28);
    text->SetColor(Color(1, 1, 1, 1));
    demo->axisLabels.push_back(text);
  }
}

}  // namespace frontend
