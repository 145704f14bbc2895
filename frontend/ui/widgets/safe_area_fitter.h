#pragma once

// Sits on the root rectangle of a screen's UI and scales and places it so that a layout made for
// referenceSize fits inside the screen's safe area (the part not covered by notches and rounded
// corners). A safe area wider than maxSize's aspect ratio keeps that ratio, centred. An optional
// background is stretched over the whole screen and an optional bottom bar laid along its bottom
// centre. It applies itself when it starts and again whenever the safe area changes.
//
//   auto fitter = hudRoot->AddComponent<SafeAreaFitter>();
//   fitter->background = backdrop->rectTransform();
//   fitter->followY = true;          // the background keeps the content's y

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/rect.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/vector2.h"

namespace frontend {

class SafeAreaFitter final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(SafeAreaFitter);

  platform::engine::Vector2 referenceSize{1920, 1080};
  // The widest layout: its width / height is the largest aspect ratio used.
  platform::engine::Vector2 maxSize{2560, 1080};
  bool followX = false;
  bool followY = false;
  platform::engine::Ref<platform::engine::RectTransform> background;
  platform::engine::Ref<platform::engine::RectTransform> bottomBar;
  // The safe area of the last application.
  platform::engine::Rect appliedSafeArea;

  static platform::engine::Rect SafeArea();
  static platform::engine::Vector2 ScreenSize();
  // Lays everything out for the current safe area (nothing for an empty one).
  void Apply();

 protected:
  void Start() override;
  void Update() override;
};

// The prefab (registered by RegisterWidgetPrefabs): a screen root anchored at the canvas's
// bottom-left corner with the fitter on it.
platform::engine::Ref<platform::engine::GameObject> BuildSafeAreaFitterPrefab();

}  // namespace frontend
