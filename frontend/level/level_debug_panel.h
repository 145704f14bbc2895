#pragma once

// LevelDebugPanel: the developer panel of the level scene. Its buttons show and hide debug
// objects, add money to the running level (command 900), end and rebuild the level, switch the
// full-depth override (command 905), switch the frame rate between 30 and 60, switch two
// settings of the placement tools, and show the build's and the device's figures. Outside
// developer builds it removes itself at start, and its money and full-depth actions do nothing:
// logs with those commands are refused by the challenge upload.
//
//   panel->Level = levelScript;
//   panel->MoneyAmount = 1000.0f;
//   panel->AddMoney();
//
// Main thread only.

#include <cstdint>
#include <string>

#include "frontend/level/level_script.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/ui/text.h"

namespace frontend {

class LevelDebugPanel final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(LevelDebugPanel);

  // ---- Values chosen once ----
  // Four start flags (set at start: the first 1, the others 0), the overlay flag and the
  // surface-object tool's setting; the area-marker tool's and the frame rate's keys are their
  // owners'.
  static constexpr const char* kStartFlagKeys[4] = {"debug.start_flag_1", "debug.start_flag_2",
                                                    "debug.start_flag_3", "debug.start_flag_4"};
  static constexpr const char* kOverlayKey = "debug.overlay";
  static constexpr const char* kSurfaceObjectKey = "level.tools.surface_object";
  static constexpr const char* kFrameRateFormat = "Frame rate: %d";
  static constexpr const char* kMoneyPrefix = "Money: ";
  static constexpr const char* kDebugObjectPrefix = "Debug objects: ";
  static constexpr const char* kOnText = "on";
  static constexpr const char* kOffText = "off";

  platform::engine::Ref<platform::engine::GameObject> PanelRoot;
  platform::engine::Ref<LevelScript> Level;
  platform::engine::Ref<platform::engine::GameObject> DebugObject;
  platform::engine::Ref<platform::engine::GameObject> InfoPanel;
  platform::engine::Ref<platform::engine::Text> InfoText;
  float MoneyAmount = 1000.0f;
  float MoneyStep = 1000.0f;
  platform::engine::Ref<platform::engine::Text> MoneyLabel;
  platform::engine::Ref<platform::engine::GameObject> OverlayObject;
  platform::engine::Ref<platform::engine::Text> DebugObjectLabel;
  platform::engine::Ref<platform::engine::Text> FrameRateLabel;
  platform::engine::Ref<platform::engine::Component> LevelComponent;

  // The placement tools' two settings as the panel last set or read them.
  static bool AreaMarkerSetting();
  static bool SurfaceObjectSetting();

  void HideAll();
  void TogglePanel();
  void RefreshLabels();
  void SetAreaMarkerSetting(bool value);
  void SetSurfaceObjectSetting(bool value);
  void ToggleInfo();
  void ToggleOverlay();
  void AddMoney();
  void IncreaseAmount();
  void DecreaseAmount();
  void EndLevel();
  void ToggleDebugObject();
  void ToggleFrameRate();
  void ToggleFullValue();
  // The information block's text.
  static std::string InfoBlock();

 protected:
  void Start() override;

 private:
  void RefreshFrameRateLabel();
  void RefreshMoneyLabel();
};

}  // namespace frontend
