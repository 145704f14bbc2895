#pragma once

// SettingsPanel: the options screen. It shows the stored options (DisplayOptions) in its
// toggles when it is enabled and stores every change at once; the frame rate and the
// anti-aliasing also take effect at once, the cursor rows exist only where there is a mouse.
//
// Loading the toggles goes through their change handlers as a player's change does, so opening
// the panel stores the same values again (and applies the frame rate and anti-aliasing again).
// The two frame-rate toggles form one group: the one switched off reports first, the chosen one
// last, and each handler applies and stores its own rate, so the chosen rate is what stays.
//
//   auto panel = go->AddComponent<SettingsPanel>();
//   panel->frameRate30 = ...; panel->frameRate60 = ...; panel->options[0] = ...;   // the scene
//   panel->Wire();             // the toggles' handlers, once, before the panel is first enabled

#include <array>

#include "platform/engine/core/color.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/toggle.h"

namespace frontend {

class SettingsPanel final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(SettingsPanel);

  // Options 1 to 7 by index 0 to 6; index 2 is the anti-aliasing; option 7 may be missing.
  static constexpr int kOptionCount = 7;
  static constexpr int kAntiAliasingIndex = 2;

  platform::engine::Ref<platform::engine::Toggle> frameRate30;
  platform::engine::Ref<platform::engine::Toggle> frameRate60;
  std::array<platform::engine::Ref<platform::engine::Toggle>, kOptionCount> options;
  platform::engine::Ref<platform::engine::Toggle> customCursor;
  platform::engine::Ref<platform::engine::Toggle> systemCursor;
  platform::engine::Ref<platform::engine::Graphic> frameRate30Label;
  platform::engine::Ref<platform::engine::Graphic> frameRate60Label;
  platform::engine::Color offColour = platform::engine::Color::white();
  platform::engine::Color onColour = platform::engine::Color::white();
  platform::engine::Ref<platform::engine::GameObject> customCursorRow;
  platform::engine::Ref<platform::engine::GameObject> systemCursorRow;

  // Adds the handlers to the toggles (each handler once, however often it is called).
  void Wire();

  void OnFrameRate30(bool on);
  void OnFrameRate60(bool on);
  // Stores option `index` (0-based) as the new state; index 2 also sets the anti-aliasing.
  void SetOptionPref(int index, bool on);
  void SetAntiAliasingPref(bool on);
  void UseCustomCursor();
  void UseSystemCursor();

  // Where the mouse rows show: not on a phone or tablet.
  static bool HasMouse();

 protected:
  void OnEnable() override;

 private:
  // The stored key and default of option `index`.
  static const char* OptionKey(int index);
  static int OptionDefault(int index);
  bool wired_ = false;
};

}  // namespace frontend
