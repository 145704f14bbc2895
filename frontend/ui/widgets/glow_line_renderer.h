#pragma once

// Very many thick lines with glow, caps and joins, batched into meshes. Every segment becomes
// one quad of four vertices whose data carries what a line shader needs: both end points
// (position and tangent direction), the signed radius (tangent.w), the segment kind and corner
// (UV0.xy), the glow width and intensity (UV0.zw), the colour, the velocity (normal) and the
// creation, fade and life times with the angular velocity (UV1). Quads go into chunks of at
// most 65,000 vertices (16,250 quads); each chunk's mesh lives on a child object
// ("GlowLineChunk") with its own chunk renderer.
//
//   GlowLine line;
//   line.Radius = 2.0f;
//   line.JoinType = LineJoin::Round;
//   for (Vector3 p : points) { line.Start = p; renderer->AppendLine(line); }
//   renderer->Apply();                              // uploads every chunk
//   renderer->AddCircle(line, 64, centre, 100.0f, {0, 0, 1}, 0.0f);
//
// The engine has no shader pipeline: a chunk renderer draws each quad flat in its vertex
// colour, extruded sideways by its radius in the camera's plane (what the line shader's vertex
// stage does); the glow, jitter, turbulence and the GPU-side motion are not drawn.
//
// The material side: the refresh (LateUpdate, and CreateFromPool) fills in the camera, copies the
// material once when CloneMaterial is set, switches the keywords (orthographic, two-component UVs,
// screen radius) and writes the 22 shader values in a fixed order (kPropertyNames).
//
// Main thread only. The pool and the set of active renderers belong to the running engine.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/ui/widgets/glow_line.h"
#include "platform/engine/core/bounds.h"
#include "platform/engine/core/color.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/core/vector4.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/ui/canvas_renderer.h"

namespace frontend {

// Draws its object's glow-line chunk mesh flat: each vertex moved sideways from its tangent
// direction by its signed radius, in the x-y plane of the orthographic view.
class GlowLineChunkRenderer final : public platform::engine::Renderer {
 public:
  ENGINE_COMPONENT(GlowLineChunkRenderer);
  platform::engine::Bounds bounds() const override;
  bool BuildDrawItem(platform::engine::DrawItem& item) const override;
};

class GlowLineRenderer final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(GlowLineRenderer);
  // One empty chunk, its lists at capacity 256.
  GlowLineRenderer();

  static constexpr int32_t kMaxVerticesPerChunk = 65000;
  static constexpr int32_t kMaxQuadsPerChunk = kMaxVerticesPerChunk / 4;
  static constexpr int32_t kIndicesPerFullChunk = kMaxVerticesPerChunk * 3 / 2;
  static constexpr std::string_view kChildPrefix = "GlowLineChunk";
  static constexpr std::string_view kPooledPrefix = "GlowLinePooled-";
  // Shader value names, in the order the refresh writes them.
  static constexpr std::array<std::string_view, 22> kPropertyNames = {"_LineTexture",
                                                                      "_LineTextureStartCap",
                                                                      "_LineTextureEndCap",
                                                                      "_LineTextureRoundJoin",
                                                                      "_GlowTexture",
                                                                      "_GlowTextureStartCap",
                                                                      "_GlowTextureEndCap",
                                                                      "_GlowTextureRoundJoin",
                                                                      "_AnimationSpeed",
                                                                      "_UVXScale",
                                                                      "_UVYScale",
                                                                      "_GlowAnimationSpeed",
                                                                      "_GlowUVXScale",
                                                                      "_GlowUVYScale",
                                                                      "_TintColor",
                                                                      "_GlowColor",
                                                                      "_GlowIntensityMultiplier",
                                                                      "_GlowWidthMultiplier",
                                                                      "_GlowLengthMultiplier",
                                                                      "_JitterMultiplier",
                                                                      "_Turbulence",
                                                                      "_ScreenRadiusMultiplier"};
  static constexpr std::string_view kOrthographicKeyword = "GLOW_LINE_ORTHOGRAPHIC";
  static constexpr std::string_view kTwoComponentUvKeyword = "GLOW_LINE_TWO_COMPONENT_UV";
  static constexpr std::string_view kScreenRadiusKeyword = "GLOW_LINE_SCREEN_RADIUS";
  // Switched on by the demo scenes for pooled renderers of moving, fading lines.
  static constexpr std::string_view kMotionKeyword = "GLOW_LINE_MOTION";

  // Settings (their effect on the material: the refresh).
  platform::engine::Ref<platform::engine::Material> Material;
  bool CloneMaterial = true;
  // Filled in by the refresh: the main camera, else the first camera.
  platform::engine::Ref<platform::engine::Camera> Camera;
  bool UseWorldSpace = false;
  float AnimationSpeed = 0.0f;
  float UVXScale = 1.0f;
  float UVYScale = 1.0f;
  float GlowAnimationSpeed = 0.0f;
  float GlowUVXScale = 1.0f;
  float GlowUVYScale = 1.0f;
  float StartCapScale = 1.0f;
  float EndCapScale = 1.0f;
  platform::engine::Color32 TintColor{255, 255, 255, 255};
  platform::engine::Color32 GlowColor{0, 255, 255, 255};
  float GlowIntensityMultiplier = 1.0f;
  float GlowWidthMultiplier = 1.0f;
  float GlowLengthMultiplier = 0.4f;
  float JitterMultiplier = 0.0f;
  float Turbulence = 0.0f;
  platform::engine::Vector3 MeshScale{1.0f, 1.0f, 1.0f};
  platform::engine::Ref<platform::engine::Texture> LineTexture;
  platform::engine::Ref<platform::engine::Texture> LineTextureStartCap;
  platform::engine::Ref<platform::engine::Texture> LineTextureEndCap;
  platform::engine::Ref<platform::engine::Texture> LineTextureRoundJoin;
  platform::engine::Ref<platform::engine::Texture> GlowTexture;
  platform::engine::Ref<platform::engine::Texture> GlowTextureStartCap;
  platform::engine::Ref<platform::engine::Texture> GlowTextureEndCap;
  platform::engine::Ref<platform::engine::Texture> GlowTextureRoundJoin;
  float ScreenRadiusMultiplier = 0.0f;
  std::string SortLayerName;
  int32_t SortOrderInLayer = 0;
  // Drawn once when the renderer starts (or in the next frame when set later), then dropped.
  std::vector<GlowLineGroup> InitialGroups;

  // Segments.
  void AddLine(GlowLine& line, bool startCap, bool endCap);
  void StartLine(GlowLine& line);
  // True when a joined segment was added; false when the call only opened a line (the point is
  // kept) or drew its first segment.
  bool AppendLine(GlowLine& line);
  // False, drawing nothing, when no line is open or the current chunk is empty.
  bool EndLine(GlowLine& line);
  // Moves a quad; shows after the next Apply. False when there is no such quad.
  bool ChangePosition(int32_t quadIndex, platform::engine::Vector3 start,
                      platform::engine::Vector3 end);
  // Reserves room (clamped to 0..65,000) in every list of every chunk.
  void SetCapacity(int32_t count);
  // Always true; count = quads that still fit into the current chunk.
  bool TryGetRemainingQuads(int32_t& count) const;
  // Uploads every chunk. False, with every line cleared, when anything fails.
  bool Apply();
  [[deprecated(
      "Use apply without a parameter. Mesh optimization is no longer needed as of Unity "
      "5.5.")]] bool
  Apply(bool) {
    return Apply();
  }
  // Removes every line, mesh and chunk object and drops pending initial groups.
  void Reset();
  static void ResetAll();
  platform::engine::Ref<platform::engine::Mesh> FirstMesh() const;
  // Shows an existing mesh (another renderer's, say) as this renderer's own first chunk.
  void ShowMesh(const platform::engine::Ref<platform::engine::Mesh>& mesh);

  // Shapes; none uploads, the caller runs Apply.
  void AddContinuousLine(GlowLine& line, std::span<const platform::engine::Vector3> points,
                         const std::function<void(GlowLine&)>& callback, bool startCap,
                         bool endCap);
  void AddLinePairs(GlowLine& line, std::span<const platform::engine::Vector3> points,
                    const std::function<void(GlowLine&)>& callback, bool startCap, bool endCap);
  // A cubic Bézier from the record's Start to its End. Needs Camera (throws without one).
  void AddCurve(GlowLine& line, int32_t segments, bool startCap, bool endCap,
                platform::engine::Vector3 control1, platform::engine::Vector3 control2,
                float creationTimeStep);
  static constexpr int32_t kSplineClosed = 1;
  static constexpr int32_t kSplineStartCap = 2;
  static constexpr int32_t kSplineEndCap = 4;
  // A Catmull–Rom spline through the points; false for fewer than 4. Needs Camera.
  bool AddSpline(GlowLine& line, std::span<const platform::engine::Vector3> points,
                 int32_t segments, int32_t flags, float creationTimeStep);
  // Angles in degrees; segments clamped to 4..512. Needs Camera.
  void AddArc(GlowLine& line, int32_t segments, bool close, platform::engine::Vector3 center,
              float radius, float startAngle, float endAngle, platform::engine::Vector3 axis,
              float creationTimeStep);
  void AddCircle(GlowLine& line, int32_t segments, platform::engine::Vector3 center, float radius,
                 platform::engine::Vector3 axis, float creationTimeStep);
  void AddGrid(GlowLine& line, const platform::engine::Bounds& box, bool fill, float cellSize,
               float creationTimeStep);

  // The material side.
  void EnsureCamera();
  void UpdateMaterial();
  // Puts the glow and scale settings back to their preset values.
  void RestoreDefaults();
  static const std::array<int32_t, 22>& PropertyIds();

  // The pool. The template is required (std::invalid_argument without one).
  static platform::engine::Ref<GlowLineRenderer> CreateFromPool(
      const platform::engine::Ref<platform::engine::Component>& parent,
      const platform::engine::Ref<GlowLineRenderer>& templateRenderer);
  static void ReturnToPool(const platform::engine::Ref<GlowLineRenderer>& renderer);
  void ReturnToPoolAfter(float seconds);
  static std::size_t PoolSize();

  // For tests and tools.
  int32_t CurrentChunk() const { return currentChunk_; }
  int32_t ChunkCount() const { return static_cast<int32_t>(chunks_.size()); }
  int32_t VertexCount(int32_t chunk) const;
  std::span<const platform::engine::Vector3> Positions(int32_t chunk) const;
  std::span<const platform::engine::Vector4> Uv0(int32_t chunk) const;
  std::span<const platform::engine::Vector4> Tangents(int32_t chunk) const;
  const std::vector<platform::engine::Ref<platform::engine::Mesh>>& Meshes() const {
    return meshes_;
  }
  const std::vector<platform::engine::Bounds>& ChunkBounds() const { return chunkBounds_; }
  bool UsesTwoComponentUvs() const { return twoComponentUVs_; }
  std::size_t PendingGroupCount() const { return InitialGroups.size(); }

 protected:
  void OnEnable() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  struct Chunk {
    std::vector<platform::engine::Vector3> positions;
    std::vector<platform::engine::Vector4> uv0;
    std::vector<platform::engine::Vector4> tangents;
    std::vector<platform::engine::Color32> colors;
    std::vector<platform::engine::Vector3> normals;
    std::vector<platform::engine::Vector4> uv1;

    void Reserve(std::size_t n) {
      positions.reserve(n);
      uv0.reserve(n);
      tangents.reserve(n);
      colors.reserve(n);
      normals.reserve(n);
      uv1.reserve(n);
    }
    void Clear() {
      positions.clear();
      uv0.clear();
      tangents.clear();
      colors.clear();
      normals.clear();
      uv1.clear();
    }
  };

  void Initialize();
  void Shutdown();
  void AddGroups();
  void AddQuad(GlowLine& line, platform::engine::Vector3 startDirection,
               platform::engine::Vector3 endDirection, SegmentKind kind);
  void MakeRoomForQuad();
  void AddChunk();
  void SelectChunk(int32_t chunk);
  void ResetBounds();
  void FinalizeBounds();
  void DrawStartCap(GlowLine& line);
  void DrawEndCap(GlowLine& line);
  void AppendPoint(GlowLine& line);
  platform::engine::Vector3 LastTangentDirection() const;
  void UploadChunk(int32_t chunk);
  platform::engine::Ref<GlowLineChunkRenderer> CreateChild(
      const platform::engine::Ref<platform::engine::Mesh>& mesh);
  void ClearAll();
  void RequireCamera(std::string_view operation) const;
  void CopySettingsFrom(const GlowLineRenderer& other);
  platform::engine::IEnumerator ReturnAfter(float seconds);

  std::vector<Chunk> chunks_;
  std::vector<platform::engine::Bounds> chunkBounds_;
  int32_t currentChunk_ = 0;
  std::array<int32_t, 3> boundsMin_{};
  std::array<int32_t, 3> boundsMax_{};
  std::optional<platform::engine::Vector3> lastPoint_;
  std::vector<platform::engine::Vector3> scratchPoints_;
  std::vector<platform::engine::Ref<platform::engine::Mesh>> meshes_;
  std::vector<platform::engine::Ref<GlowLineChunkRenderer>> renderers_;
  platform::engine::Ref<platform::engine::CanvasRenderer> canvasRenderer_;
  platform::engine::Ref<platform::engine::Material> appliedMaterial_;
  bool twoComponentUVs_ = false;
  bool initialized_ = false;
};

}  // namespace frontend
