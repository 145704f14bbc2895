#pragma once

// The event system's raycasters. GraphicRaycaster finds the graphics of its canvas under a
// screen point: active, raycastTarget set, the point inside the rect and inside every mask
// above, and no canvas group above that stops raycasts. Physics2DRaycaster finds 2D colliders
// through its camera. Results carry what the event system sorts by (RaycastResult).
//
// GraphicRaycaster keeps the walk over its canvas (the elements in drawing order, with their
// graphic, renderer, groups and masks) while the shape of the object tree stays as it was
// (Engine::structureVersion); what can change without a change of shape (flags, colours, places,
// sizes) is read at each raycast.
//
//   canvasObject->AddComponent<GraphicRaycaster>();
//   cameraObject->AddComponent<Physics2DRaycaster>();

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/ui/pointer_event_data.h"

namespace platform::engine {

class Canvas;

class BaseRaycaster : public MonoBehaviour {
 public:
  ENGINE_COMPONENT(BaseRaycaster);
  virtual void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) = 0;
  // The camera the results are seen through; nothing for an overlay canvas.
  virtual Camera* eventCamera() const = 0;
  virtual bool isOverlay() const { return eventCamera() == nullptr; }

 protected:
  BaseRaycaster() = default;
  void OnEnable() override;
  void OnDisable() override;
};

class GraphicRaycaster final : public BaseRaycaster {
 public:
  ENGINE_COMPONENT(GraphicRaycaster);
  GraphicRaycaster();
  ~GraphicRaycaster() override;
  static void AddRequiredComponents(GameObject& go);
  bool ignoreReversedGraphics = true;
  void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) override;
  Camera* eventCamera() const override;

 private:
  struct Walk;
  void BuildWalk();
  std::unique_ptr<Walk> walk_;
};

class Physics2DRaycaster final : public BaseRaycaster {
 public:
  ENGINE_COMPONENT(Physics2DRaycaster);
  int32_t eventMask = -1;
  void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) override;
  Camera* eventCamera() const override;
  bool isOverlay() const override { return false; }
};

}  // namespace platform::engine
