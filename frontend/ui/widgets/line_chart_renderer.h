#pragma once

// LineChartRenderer: a line chart of up to four series as one generated mesh inside a UI
// rectangle. Each series is a polyline of constant vertical thickness with a short joint box at
// every value, in the series' colour; when every series holds a single value each becomes a round
// dot. The mesh goes to the mesh filter when one is set, else to the object's CanvasRenderer (a
// UI mesh with per-vertex colours).
//
//   chart->Clear();
//   chart->AddSeries(money, colour);          // a length other than the first's is refused
//   chart->SetRange(0, maxValue);
//   chart->FitRange(LineChartRenderer::Axis::Values);
//   chart->BuildMesh();
//
// BuildLineChartMesh is the pure mesh builder behind BuildMesh. A fifth series is refused with an
// error line (a chart of more participants draws the first four). A zero-width range puts every
// value at the top edge, dots and lines alike. LineChartDemo fills a chart with random data
// (the registered scene kLineChartDemoScene). Main thread only.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/core/color.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/scene.h"
#include "platform/engine/core/vector2.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/mesh_filter.h"
#include "platform/engine/ui/text.h"

namespace frontend {

inline constexpr const char* kLineChartDemoScene = "LineChartDemo";

struct LineChartInput {
  std::vector<std::vector<float>> Series;
  std::vector<platform::engine::Color> Colours;
  float RangeMin = 0.0f;
  float RangeMax = 0.0f;
  int32_t PointCount = -1;
  float LineWidth = 1.0f;
  float JointLength = 0.2f;
  int32_t DotSegments = 100;
  float DotRadius = 0.1f;
  // The area's world corners: bottom-left, top-left, top-right, bottom-right.
  std::array<platform::engine::Vector3, 4> Corners{};
};

struct LineChartMesh {
  std::vector<platform::engine::Vector3> Vertices;
  std::vector<platform::engine::Color> Colours;
  // Dots only.
  std::vector<platform::engine::Vector3> Normals;
  std::vector<int32_t> Indices;
  // World positions of each series' values (polylines).
  std::array<std::vector<platform::engine::Vector3>, 4> Positions;
  // The chart's origin: the area's top-left corner.
  platform::engine::Vector2 Origin;
  // Width, and the height as a value <= 0.
  platform::engine::Vector2 AreaSize;
  bool Dots = false;
};

// Nothing without a series; only the first four series are drawn.
std::optional<LineChartMesh> BuildLineChartMesh(const LineChartInput& input);

class LineChartRenderer final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(LineChartRenderer);

  enum class Axis : int32_t { Values = 0, Positions = 1 };
  static constexpr std::size_t kMaxSeries = 4;
  static constexpr const char* kLengthError =
      "LineChartRenderer: a series of another length than the first is refused";
  static constexpr const char* kTooManyError =
      "LineChartRenderer: only four series fit a chart; the series is refused";
  static constexpr const char* kNoSeriesWarning = "LineChartRenderer: no series to draw";

  platform::engine::Ref<platform::engine::MeshFilter> meshFilter;
  platform::engine::Ref<platform::engine::Transform> scaleTarget;
  platform::engine::Ref<platform::engine::RectTransform> area;
  float lineWidth = 1.0f;
  float jointLength = 0.2f;
  float rangeMinimum = 0.0f;
  float rangeMaximum = 0.0f;
  int32_t pointCount = -1;
  int32_t dotSegments = 100;
  float dotRadius = 0.1f;
  std::array<std::vector<platform::engine::Vector3>, 4> seriesPositions;
  platform::engine::Vector2 areaSize;
  std::vector<std::vector<float>> series;
  std::vector<platform::engine::Color> colours;

  // False (with an error line) for a series of another length or a fifth series.
  bool AddSeries(std::vector<float> values, platform::engine::Color colour);
  void Clear();
  void SetRange(float minimum, float maximum);
  // Throws std::invalid_argument for any axis but Values.
  void FitRange(Axis axis);
  void BuildMesh();
  void KeepUnitScale();
  const platform::engine::Ref<platform::engine::Mesh>& GeneratedMesh() const { return mesh_; }

 protected:
  void LateUpdate() override { KeepUnitScale(); }
  void OnDestroy() override;

 private:
  platform::engine::Ref<platform::engine::Mesh> mesh_;
};

class LineChartDemo final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(LineChartDemo);
  platform::engine::Ref<LineChartRenderer> chart;
  float randomMinimum = 0.0f;
  float randomMaximum = 100.0f;
  int32_t valueCount = 10;
  std::vector<float> allValues;
  std::vector<platform::engine::Ref<platform::engine::Text>> axisLabels;
  bool multiSeriesDemo = false;

 protected:
  void Start() override;
};

// A canvas with the demo's chart and its axis labels.
void BuildLineChartDemoScene(platform::engine::Scene& scene);

}  // namespace frontend
