#pragma once

// A polyline with widths and colours that run from its start to its end.
//
//   auto line = go->AddComponent<LineRenderer>();
//   line->SetPositions({{0, 0, 0}, {1, 2, 0}, {3, 2, 0}});
//   line->startWidth = line->endWidth = 0.1f;
//   line->startColor = Color::green(); line->endColor = Color::blue();
//
// Positions are world positions unless useWorldSpace is false (then the transform's local
// space). Each segment becomes one quad in the draw list.

#include <cstdint>
#include <vector>

#include "platform/engine/render/renderer.h"

namespace platform::engine {

class LineRenderer final : public Renderer {
 public:
  ENGINE_COMPONENT(LineRenderer);

  int32_t positionCount() const { return static_cast<int32_t>(positions_.size()); }
  // Kept points stay; new ones are zero.
  void SetPositionCount(int32_t count);
  // Ignored (an error) outside the count.
  void SetPosition(int32_t index, Vector3 position);
  Vector3 GetPosition(int32_t index) const;
  void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }
  const std::vector<Vector3>& GetPositions() const { return positions_; }

  float startWidth = 1.0f;
  float endWidth = 1.0f;
  float widthMultiplier = 1.0f;
  Color startColor = Color::white();
  Color endColor = Color::white();
  bool useWorldSpace = true;
  bool loop = false;
  int32_t numCapVertices = 0;
  int32_t numCornerVertices = 0;

  // The points' box grown by half the widest width.
  Bounds bounds() const override;
  bool BuildDrawItem(DrawItem& item) const override;

 private:
  std::vector<Vector3> WorldPoints() const;
  std::vector<Vector3> positions_;
};

}  // namespace platform::engine
