#pragma once

// Layout helpers and the delayed confirm view:
// - FitWidthToParent: every frame scales its rectangle so that its width matches its parent's
//   and its height keeps the aspect ratio; a parent (or an own rectangle) of width 0 leaves the
//   size as it is.
// - ParentRectFinder: at start takes its own rectangle, its parent's, and the Canvas of the
//   object four levels up (none when the hierarchy is shallower).
// - DelayedConfirmView: StartDelay makes the confirm button unpressable for `delay` seconds of
//   game time while the fill image fills up, then pressable again with the fill hidden.
// - DimToggle: Toggle switches a graphic between its colour and half of it (all four channels);
//   the toggle at start dims it.
// - TextWrapper: one text, as a record.
//
//   view->StartDelay();   // the level exit dialog: confirm only after five seconds
//
// Main thread only.

#include <string>

#include "platform/engine/core/color.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/text.h"

namespace frontend {

class FitWidthToParent final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(FitWidthToParent);

  void Fit();

 protected:
  void Start() override;
  void Update() override { Fit(); }

 private:
  platform::engine::Ref<platform::engine::RectTransform> own_;
  platform::engine::Ref<platform::engine::RectTransform> parent_;
};

class ParentRectFinder final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(ParentRectFinder);

  static constexpr int kLevelsUp = 4;

  platform::engine::Ref<platform::engine::RectTransform> Own;
  platform::engine::Ref<platform::engine::RectTransform> Parent;
  platform::engine::Ref<platform::engine::Canvas> FoundCanvas;

 protected:
  void Start() override;
};

class DelayedConfirmView final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(DelayedConfirmView);

  static constexpr float kDefaultDelaySeconds = 5.0f;

  platform::engine::Ref<platform::engine::Text> text;
  platform::engine::Ref<platform::engine::Selectable> confirmButton;
  platform::engine::Ref<platform::engine::Image> fillImage;
  float delay = kDefaultDelaySeconds;
  float startTime = 0.0f;

  void StartDelay();
  void HideFill();

 protected:
  void Update() override;

 private:
  platform::engine::IEnumerator DelayRoutine();
};

class DimToggle final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(DimToggle);

  platform::engine::Ref<platform::engine::Graphic> Graphic;
  bool Dimmed = true;
  platform::engine::Color Normal;
  platform::engine::Color Half;

  void Toggle();

 protected:
  void Start() override;
};

struct TextWrapper {
  std::string Text;
};

}  // namespace frontend
