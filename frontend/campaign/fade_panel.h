#pragma once

// FadePanel: a shade over the campaign screen with a button. Shown in full it dims the whole
// screen and takes its input; shown aside it only dims the screen's edge so the screen can still
// be read and used, and the button waits there. Hidden it is inactive.
//
//   fade->ShowAside();                 // the first round of a player with a level waiting
//   fade->button->onClick.AddListener(...);
//   fade->Hide();
//
// Main thread only.

#include "platform/engine/core/color.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"

namespace frontend {

class FadePanel final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(FadePanel);

  static constexpr float kFullAlpha = 0.85f;
  static constexpr float kAsideAlpha = 0.35f;

  platform::engine::Ref<platform::engine::Image> shade;
  platform::engine::Ref<platform::engine::Button> button;
  platform::engine::Color colour{0.0f, 0.0f, 0.0f, 1.0f};

  void Show();
  void ShowAside();
  void Hide();
  // Shown at all (in full or aside).
  bool IsShown() const { return shown_; }
  // Shown aside: the screen stays usable.
  bool IsAside() const { return aside_; }
  // Marks the panel shown without changing its look (the screen's start, before it shows).
  void MarkShown() { shown_ = true; }

 private:
  void Apply(float alpha, bool blocks);

  bool shown_ = false;
  bool aside_ = false;
};

}  // namespace frontend
