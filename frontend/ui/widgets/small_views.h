#pragma once

// Small views without a common theme:
// - TimedOverlay puts the overlay prefab (a full-screen, input-blocking layer) on screen, for a
//   limited time or until the caller destroys it.
// - ProgressDoneView switches a progress display to its finished state.
// - LocalizedTextGraphic enables or disables a button and tints its image to match.
// - EmptyMarker has no behaviour: other code looks for its presence on an object.
//
//   Ref<GameObject> busy = TimedOverlay::SpawnDefault();      // until Object::Destroy(busy)
//   TimedOverlay::Spawn(std::chrono::seconds(60));            // gone after 60 s by itself
//   entry->SetHighlighted(false);                             // disabled tint, not clickable

#include <chrono>
#include <string>

#include "platform/engine/core/color.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"

namespace frontend {

class TimedOverlay {
 public:
  // Instantiates the overlay prefab (widget_prefabs::kTimedOverlay). A non-zero duration destroys
  // it after that many seconds of scaled time (a negative one at the next sweep); zero leaves it
  // to the caller. Null, with an error logged, when the prefab is not registered.
  static platform::engine::Ref<platform::engine::GameObject> Spawn(
      std::chrono::duration<double> duration);
  static platform::engine::Ref<platform::engine::GameObject> SpawnDefault() {
    return Spawn(std::chrono::duration<double>::zero());
  }
};

class ProgressDoneView final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(ProgressDoneView);

  std::string finishedTitle;
  std::string finishedDetail;
  platform::engine::Ref<platform::engine::Text> titleLabel;
  platform::engine::Ref<platform::engine::Text> detailLabel;
  platform::engine::Ref<platform::engine::GameObject> progressObject;
  platform::engine::Ref<platform::engine::GameObject> finishedObject;
  platform::engine::Ref<platform::engine::Slider> progressBar;

  // The finished texts in the labels, the finished object instead of the progress object, and
  // the bar full (which raises its change event when it was not).
  void ShowDone();
};

class LocalizedTextGraphic final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(LocalizedTextGraphic);

  platform::engine::Ref<platform::engine::Button> selectable;
  platform::engine::Color disabledTint{0.5f, 0.5f, 0.5f, 1.0f};

  // On: white image, interactable. Off: the disabled tint, not interactable (and no longer the
  // selected object).
  void SetHighlighted(bool on);
  bool highlighted() const { return state_; }

 private:
  bool state_ = false;
};

class EmptyMarker final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(EmptyMarker);
};

// The prefabs of these views (registered by RegisterWidgetPrefabs).
platform::engine::Ref<platform::engine::GameObject> BuildTimedOverlayPrefab();
platform::engine::Ref<platform::engine::GameObject> BuildProgressDoneViewPrefab();
platform::engine::Ref<platform::engine::GameObject> BuildLocalizedTextGraphicPrefab();

}  // namespace frontend
