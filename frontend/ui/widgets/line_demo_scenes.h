#pragma once

// The glow-line renderer's two demo scenes (developer builds; `game --scene LineDemo`):
// - LinePolylineDemo draws a zigzag line with round joins and ten random line pairs once at
//   start.
// - LineDemoController is a test bench: a one-time gallery of curves, splines and arcs, a grid,
//   space-bar sparks and bursts of moving lines from the renderer pool, a frame-time label and a
//   load test against the engine's own line renderer. With an orthographic camera world units
//   are screen pixels (w x h); the camera flight and mouse look apply only to a perspective
//   camera, which this engine does not have.
//
//   SceneManager::RegisterScene(kLineDemoScene, BuildLineDemoScene);
//
// The frame-time label is a UI text refreshed every frame (the engine has no immediate-mode GUI).
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/ui/widgets/glow_line_renderer.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/quaternion.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/scene.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/render/line_renderer.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/toggle.h"

namespace frontend {

inline constexpr const char* kLineDemoScene = "LineDemo";
inline constexpr const char* kLinePolylineDemoScene = "LinePolylineDemo";

class LinePolylineDemo final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(LinePolylineDemo);
  platform::engine::Ref<GlowLineRenderer> Renderer;

 protected:
  void Start() override;
};

class LineDemoController final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(LineDemoController);

  // Lines and points of one load-test batch, and the batches a call adds.
  static constexpr int32_t kBatchPoints = 16250;
  static constexpr int32_t kBatchesPerCall = 10;
  static constexpr const char* kFrameTimeFormat = "%.1f ms (%.0f fps)";
  static constexpr const char* kCountFormat = "%d lines";

  platform::engine::Ref<GlowLineRenderer> Template;
  platform::engine::Ref<platform::engine::LineRenderer> EngineLineRenderer;
  platform::engine::Ref<platform::engine::Toggle> EngineLineToggle;
  platform::engine::Ref<platform::engine::Text> CountLabel;
  platform::engine::Ref<platform::engine::Text> FrameTimeLabel;
  float MoveSpeed = 50.0f;
  bool MouseLook = false;
  bool ShowShapes = false;
  bool SparksOnSpace = false;
  bool ShowGrid = false;
  std::vector<platform::engine::Vector3> points;
  float smoothedFrameTime = 0.0f;
  float milliseconds = 0.0f;
  float framesPerSecond = 0.0f;
  int32_t lineCount = 0;
  int32_t Axes = 0;
  float SensitivityX = 15.0f;
  float SensitivityY = 15.0f;
  float MinimumX = -360.0f;
  float MaximumX = 360.0f;
  float MinimumY = -60.0f;
  float MaximumY = 60.0f;
  float rotationX = 0.0f;
  float rotationY = 0.0f;
  platform::engine::Quaternion startRotation = platform::engine::Quaternion::identity();
  platform::engine::Ref<GlowLineRenderer> lastBatch;

  // The gallery of shapes, drawn into Template once (ShowShapes is cleared).
  void DrawShapes();
  void DrawGrid();
  void Sparks();
  void Burst();
  // Ten batches of the load test.
  void LoadTest();
  void Clear();

 protected:
  void Start() override;
  void Update() override;

 private:
  void UpdateFrameTimeLabel();
  platform::engine::Ref<GlowLineRenderer> PooledMotionRenderer();
};

// The bench scene: an orthographic camera, the template renderer and its controller (with the
// gallery on), the engine's line renderer, and a canvas with the load-test and clear buttons, the
// engine-line toggle, the count and the frame-time labels.
void BuildLineDemoScene(platform::engine::Scene& scene);
// A camera and a renderer with LinePolylineDemo.
void BuildLinePolylineDemoScene(platform::engine::Scene& scene);

}  // namespace frontend
