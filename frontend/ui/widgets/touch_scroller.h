#pragma once

// The game's own vertical scroll view for menu lists: it moves `content` up and down inside
// `viewport` by dragging and by the scroll wheel, glides on after a drag with a decaying speed,
// keeps the content inside its range when either rectangle changes size, and raises onScroll on
// every move. Pointer positions go from screen pixels to canvas units through the scene camera
// named kCameraName and the root canvas's rectangle.
//
// The content's local y is the scroll: 0 at the top, GetMaxScroll() at the bottom (the viewport's
// pivot and the content's anchors and pivot sit at the top, as the prefab has them).
//
//   scroller->onScroll.AddListener([this] { UpdateArrows(); });
//   scroller->SetNormalizedPosition(1.0f);   // to the top

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/engine/core/engine_event.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/rect.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/vector2.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/ui/event_interfaces.h"

namespace frontend {

class TouchScroller final : public platform::engine::MonoBehaviour,
                            public platform::engine::IBeginDragHandler,
                            public platform::engine::IDragHandler,
                            public platform::engine::IEndDragHandler,
                            public platform::engine::IScrollHandler {
 public:
  ENGINE_COMPONENT(TouchScroller);

  // The scene object whose camera converts pointer positions.
  static constexpr std::string_view kCameraName = "UICamera";
  static constexpr std::size_t kMaxDeltas = 4;

  platform::engine::Ref<platform::engine::RectTransform> viewport;
  platform::engine::Ref<platform::engine::RectTransform> content;
  platform::engine::Ref<platform::engine::Camera> scrollCamera;       // found in Awake
  platform::engine::Ref<platform::engine::RectTransform> canvasRect;  // the root's, in Awake
  platform::engine::EngineEvent<> onScroll;
  // The z of converted scroll deltas.
  float pointerDepth = 0.0f;
  // The fraction of the gliding speed lost per frame.
  float decay = 0.135f;

  // max(0, content height - viewport height).
  float GetMaxScroll() const;
  // 1 at the top, 0 at the bottom (0 when nothing can scroll).
  float GetNormalizedPosition() const;
  // Clamped to 0..1; raises onScroll only when the normalized position changed.
  void SetNormalizedPosition(float x);
  // Moves the content by dy within 0..max; raises onScroll in every case.
  void ScrollBy(float dy);
  // The gliding speed in canvas units per frame.
  float velocity() const { return velocity_; }

  void OnBeginDrag(platform::engine::PointerEventData& e) override;
  void OnDrag(platform::engine::PointerEventData& e) override;
  void OnEndDrag(platform::engine::PointerEventData& e) override;
  void OnScroll(platform::engine::PointerEventData& e) override;

 protected:
  void Awake() override;
  // The glide and the range check run after the frame's input and updates.
  void LateUpdate() override;

 private:
  platform::engine::Vector3 ToCanvas(platform::engine::Vector2 screen) const;
  void Record(float dy);
  void DragTo(platform::engine::Vector2 screen);

  std::vector<platform::engine::Vector2> samples_;
  std::vector<float> deltas_;
  float velocity_ = 0.0f;
  float pendingDelta_ = 0.0f;
  platform::engine::Rect viewportRect_;
  platform::engine::Rect contentRect_;
  bool dirty_ = false;
};

// The prefab (registered by RegisterWidgetPrefabs): a masked viewport holding the scroller, its
// content anchored at the top with the given default height.
inline constexpr float kTouchScrollerContentHeight = 1000.0f;
platform::engine::Ref<platform::engine::GameObject> BuildTouchScrollerPrefab();

}  // namespace frontend
