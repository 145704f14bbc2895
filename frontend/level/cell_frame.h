#pragma once

// CellFrame: a screen overlay that darkens and blocks the whole screen but a square hole, made
// of four panels laid around the hole (left, right, top, bottom); what lies in the hole stays
// visible and takes presses. The tutorial frames one grid cell with it (the hole follows the
// level camera as it pans and zooms), a fixed point of the overlay, or the whole screen.
//
//   frame->MoveTo(node.Position.ToPacked(), 15.0f);   // a cell, half side in grid units
//   frame->ShowAt(x, y, 80.0f);                        // overlay units, from its bottom left
//   frame->ShowFull();  frame->Hide();
//
// Panels 0 and 1 are anchored and pivoted at their bottom-left corner, 2 and 3 at their top-left
// (BuildCellFrame lays them out so). A list of another length than four logs an error at start;
// the layout then touches only the panels that exist. CanvasScale (screen pixels per overlay
// unit) is the root canvas's scale factor, taken afresh each frame. Main thread only.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/vector3.h"

namespace frontend {

class CellFrame final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(CellFrame);
  static constexpr std::string_view kPanelCountError =
      "CellFrame: the focus mask needs exactly four panels (left, right, top, bottom)";

  // Left, right, top, bottom.
  std::vector<platform::engine::Ref<platform::engine::RectTransform>> Panels;

  bool IsShown() const { return isShown_; }
  void SetIsShown(bool shown) { isShown_ = shown; }
  const platform::engine::Ref<platform::engine::RectTransform>& Root() const { return root_; }
  platform::engine::Vector3 TargetPoint() const { return targetPoint_; }
  float HalfSize() const { return halfSize_; }
  bool FollowsCell() const { return followsCell_; }
  float CanvasScale() const { return canvasScale_; }

  // Binds the hole to a grid cell (packed simulation position); placed by the next update.
  void MoveTo(int64_t cell, float size);
  // A hole at a point of the overlay, laid out at once.
  void ShowAt(float x, float y, float halfSize);
  // Blocks the whole screen with panel 0; the others keep their state.
  void ShowFull();
  void Hide();
  // The four panels around the hole of centre (x, y) and half side h (overlay units).
  void Layout(float x, float y, float h);

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  void SetPanelsActive(bool active);
  platform::engine::Ref<platform::engine::RectTransform> root_;
  bool isShown_ = false;
  platform::engine::Vector3 targetPoint_;
  float halfSize_ = 0.0f;
  bool followsCell_ = false;
  float canvasScale_ = 1.0f;
};

// A focus mask stretched over the parent (a canvas or a UI object under one): four dark panels
// that block presses, hidden until shown.
platform::engine::Ref<CellFrame> BuildCellFrame(
    const platform::engine::Ref<platform::engine::GameObject>& parent);

}  // namespace frontend
