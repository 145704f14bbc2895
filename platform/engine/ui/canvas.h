#pragma once

// The root of a UI tree. An overlay canvas follows the screen, one canvas unit per pixel times
// its CanvasScaler's factor; a camera canvas lies planeDistance in front of its camera covering
// the camera's view; a world canvas is placed like any object. Nested canvases draw with their
// root's sorting unless they override it.
//
//   auto canvas = root->AddComponent<Canvas>();
//   canvas->renderMode = RenderMode::ScreenSpaceOverlay;
//   root->AddComponent<CanvasScaler>();
//   root->AddComponent<GraphicRaycaster>();
//   Canvas::ForceUpdateCanvases();           // layout and meshes now, not at frame step 13

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/rect.h"
#include "platform/engine/render/camera.h"

namespace platform::engine {

enum class RenderMode : int32_t { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas final : public MonoBehaviour {
 public:
  ENGINE_COMPONENT(Canvas);
  static void AddRequiredComponents(GameObject& go) { go.EnsureRectTransform(); }
  static void ForceUpdateCanvases();

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera;
  float planeDistance = 100.0f;
  bool overrideSorting = false;
  float referencePixelsPerUnit = 100.0f;
  // Kept as state: the renderers draw at whole pixels already.
  bool pixelPerfect = false;

  // A nested canvas without overrideSorting uses its root's sorting.
  int32_t sortingOrder() const;
  void SetSortingOrder(int32_t order) { sortingOrder_ = order; }
  std::string sortingLayerName() const;
  void SetSortingLayerName(std::string_view name);
  int32_t sortingLayerID() const;
  void SetSortingLayerID(int32_t id) { sortingLayerId_ = id; }
  // The canvas units per screen pixel's inverse (the scaler's factor, else the set one).
  float scaleFactor() const;
  void SetScaleFactor(float f) { scaleFactor_ = f; }
  bool isRootCanvas() const;
  Ref<Canvas> rootCanvas() const;
  // The camera the canvas's pointer events see through: nothing for an overlay.
  Camera* eventCamera() const;
  bool isOverlay() const;
  Rect pixelRect() const;

  // Places a root canvas over the screen (or its camera's view); done at step 13 and on enable.
  void FollowScreen();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int32_t sortingOrder_ = 0;
  int32_t sortingLayerId_ = 0;
  float scaleFactor_ = 1.0f;
};

}  // namespace platform::engine
