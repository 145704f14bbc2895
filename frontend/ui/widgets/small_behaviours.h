#pragma once

// Small self-contained behaviours of the front end's screens:
// - BobbingDecoration: moves its object up and down about where it started, a sine of
//   Amplitude units over Period seconds of game time.
// - PointerStateTint: tints a graphic with the colours of a selectable on the same object as the
//   pointer presses (pressed colour), releases or enters (highlighted) and leaves (normal).
// - ButtonClickRelay: Click presses another button (for animation events and UI hooks).
// - TextOrPlaceholder: Refresh writes a text into Text, or, while Input's text is empty or only
//   white space, into Placeholder, and shows the one written.
// - QuitHandler: Quit ends the application.
//
//   go->AddComponent<BobbingDecoration>()->Amplitude = 12.0f;
//   relay->Target = playButton;   relay->Click();
//   textOrPlaceholder->Refresh("00:04:59");
//
// Main thread only.

#include <string>

#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/event_interfaces.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/tmp_text.h"

namespace frontend {

class BobbingDecoration final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(BobbingDecoration);

  float Amplitude = 30.0f;
  // Seconds of one up-and-down.
  float Period = 3.0f;
  platform::engine::Vector3 StartPosition;

 protected:
  void Start() override;
  void Update() override;
};

class PointerStateTint final : public platform::engine::MonoBehaviour,
                               public platform::engine::IPointerDownHandler,
                               public platform::engine::IPointerUpHandler,
                               public platform::engine::IPointerEnterHandler,
                               public platform::engine::IPointerExitHandler {
 public:
  ENGINE_COMPONENT(PointerStateTint);

  // Both found on the object at start.
  platform::engine::Ref<platform::engine::Graphic> TintTarget;
  platform::engine::Ref<platform::engine::Selectable> Source;

  void OnPointerDown(platform::engine::PointerEventData& e) override;
  void OnPointerUp(platform::engine::PointerEventData& e) override;
  void OnPointerEnter(platform::engine::PointerEventData& e) override;
  void OnPointerExit(platform::engine::PointerEventData& e) override;

 protected:
  void Start() override;

 private:
  void Tint(platform::engine::Color platform::engine::ColorBlock::*colour);
};

class ButtonClickRelay final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(ButtonClickRelay);

  platform::engine::Ref<platform::engine::Button> Target;

  void Click();
};

class TextOrPlaceholder final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(TextOrPlaceholder);

  platform::engine::Ref<platform::engine::TMP_Text> Text;
  // Its current text decides where Refresh writes.
  platform::engine::Ref<platform::engine::TMP_Text> Input;
  platform::engine::Ref<platform::engine::TMP_Text> Placeholder;

  void Refresh(const std::string& text);
};

class QuitHandler final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(QuitHandler);

  void Quit();
};

}  // namespace frontend
