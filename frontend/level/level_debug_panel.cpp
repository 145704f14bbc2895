/*
 * Backs the developer panel's buttons, each of which acts on a scene object, a stored preference
 * or the running level. Start reads the stored preferences into the scene and into a per-engine
 * settings record; the setters then write the record and the preference together. Labels are
 * rebuilt from the current values after a change. The scene references are optional, and an action
 * whose object is missing skips it.
 */
#include "frontend/level/level_debug_panel.h"

#include <cstdio>

#include "frontend/app/build_config.h"
#include "frontend/core/display_options.h"
#include "frontend/level/developer_tools.h"
#include "frontend/level/pointer_preview_lens.h"
#include "frontend/level/tutorial_controller.h"
#include "platform/engine/core/application.h"
#include "platform/engine/core/engine_local.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/player_prefs.h"
#include "platform/engine/core/profiler.h"
#include "platform/engine/core/system_info.h"
#include "simulation/model/command_type.h"

namespace frontend {

using namespace platform::engine;

namespace {

// Kept per engine rather than in the panel, so the static getters work without a panel. Both
// settings are on until Start or a setter changes them.
struct ToolSettings {
  bool areaMarker = true;
  bool surfaceObject = true;
};

ToolSettings& Settings() { return EngineLocal<ToolSettings>::Get(); }

bool Alive(const Ref<Text>& t) { return static_cast<bool>(t); }

}  // namespace

bool LevelDebugPanel::AreaMarkerSetting() { return Settings().areaMarker; }
bool LevelDebugPanel::SurfaceObjectSetting() { return Settings().surfaceObject; }

void LevelDebugPanel::Start() {
  // Leaves before any preference is written, so outside developer builds the start flags and
  // settings stay as they were.
  if (!DeveloperToolsEnabled()) {
    Object::Destroy(gameObject());
    return;
  }
  PlayerPrefs::SetInt(kStartFlagKeys[0], 1);
  for (int i = 1; i < 4; ++i) PlayerPrefs::SetInt(kStartFlagKeys[i], 0);
  // A missing key reads as 0, so the overlay stays hidden until it has been switched on once.
  if (OverlayObject) OverlayObject->SetActive(PlayerPrefs::GetInt(kOverlayKey, 0) == 1);
  // Here a missing key reads as 1, so both tool settings begin switched on; any stored value but 1
  // means off.
  Settings().areaMarker =
      PlayerPrefs::GetInt(PointerPreviewLens::kAreaMarkerLensPreference, 1) == 1;
  Settings().surfaceObject = PlayerPrefs::GetInt(kSurfaceObjectKey, 1) == 1;
  RefreshLabels();
  if (Level) LevelComponent = Level->GetComponent<TutorialController>();
}

void LevelDebugPanel::RefreshLabels() {
  RefreshFrameRateLabel();
  RefreshMoneyLabel();
}

void LevelDebugPanel::RefreshFrameRateLabel() {
  if (!Alive(FrameRateLabel)) return;
  // Used only while no rate is stored: the level's own target, or 30 without a level.
  const int32_t fallback = Level ? Level->TargetFrameRate() : 30;
  char text[64];
  std::snprintf(text, sizeof text, kFrameRateFormat,
                PlayerPrefs::GetInt(LevelScript::kFrameRatePreference, fallback));
  FrameRateLabel->SetText(text);
}

void LevelDebugPanel::RefreshMoneyLabel() {
  if (!Alive(MoneyLabel)) return;
  char number[64];
  // %g drops trailing zeros and keeps six significant digits: 1000 shows as 1000, but 1000000 as
  // 1e+06.
  std::snprintf(number, sizeof number, "%g", static_cast<double>(MoneyAmount));
  MoneyLabel->SetText(std::string(kMoneyPrefix) + number);
}

void LevelDebugPanel::HideAll() {
  // DebugObject is not among these and keeps its state.
  for (const Ref<GameObject>& go : {PanelRoot, OverlayObject, InfoPanel}) {
    if (go) go->SetActive(false);
  }
}

void LevelDebugPanel::TogglePanel() {
  if (PanelRoot) PanelRoot->SetActive(!PanelRoot->activeSelf());
  // Refreshed on every toggle, so a rate changed elsewhere shows correctly when the panel opens.
  RefreshLabels();
}

void LevelDebugPanel::SetAreaMarkerSetting(bool value) {
  Settings().areaMarker = value;
  PlayerPrefs::SetInt(PointerPreviewLens::kAreaMarkerLensPreference, value ? 1 : 0);
}

void LevelDebugPanel::SetSurfaceObjectSetting(bool value) {
  Settings().surfaceObject = value;
  PlayerPrefs::SetInt(kSurfaceObjectKey, value ? 1 : 0);
}

std::string LevelDebugPanel::InfoBlock() {
  std::string build;
  // A build number that cannot be had leaves its place empty, and the other figures are still
  // shown.
  try {
    build = std::to_string(BuildConfig::BuildNumber());
  } catch (const std::exception&) {
    build.clear();
  }
  return "Build GUID: " + Application::buildGUID() + " / " + build +
         "\nEngine: " + Application::engineVersion() + "\nVersion: " + Application::version() +
         "\nLanguage: " + std::to_string(static_cast<int32_t>(Application::systemLanguage())) +
         "\nInstancing: " + (SystemInfo::supportsInstancing() ? "True" : "False") +
         "\nBatch mode: " + (Application::isBatchMode() ? "True" : "False") + "\nNetwork: unknown" +
         "\nHeap used: " + std::to_string(Profiler::usedHeapSizeLong()) +
         "\nGraphics driver: " + std::to_string(Profiler::GetAllocatedMemoryForGraphicsDriver()) +
         "\nAllocated: " + std::to_string(Profiler::GetTotalAllocatedMemoryLong());
}

void LevelDebugPanel::ToggleInfo() {
  if (!InfoPanel) return;
  InfoPanel->SetActive(!InfoPanel->activeSelf());
  // The text is built only on opening, so the memory figures are those of that moment and do not
  // update while the panel stays open.
  if (InfoPanel->activeSelf() && InfoText) InfoText->SetText(InfoBlock());
}

void LevelDebugPanel::ToggleOverlay() {
  if (!OverlayObject) return;
  OverlayObject->SetActive(!OverlayObject->activeSelf());
  // Read back after the switch, so the stored flag is the new state that Start will restore.
  PlayerPrefs::SetInt(kOverlayKey, OverlayObject->activeSelf() ? 1 : 0);
}

void LevelDebugPanel::AddMoney() {
  // Checked here as well as in Start, since this method is public and can be called without Start
  // having run.
  if (!DeveloperToolsEnabled() || !Level) return;
  Level->AddMoney(MoneyAmount);
}

void LevelDebugPanel::IncreaseAmount() {
  MoneyAmount += MoneyStep;
  RefreshMoneyLabel();
}

void LevelDebugPanel::DecreaseAmount() {
  MoneyAmount -= MoneyStep;
  RefreshMoneyLabel();
}

void LevelDebugPanel::EndLevel() {
  if (Level) Level->EndLevel();
}

void LevelDebugPanel::ToggleDebugObject() {
  if (!DebugObject) return;
  DebugObject->SetActive(!DebugObject->activeSelf());
  if (DebugObjectLabel) {
    DebugObjectLabel->SetText(std::string(kDebugObjectPrefix) +
                              (DebugObject->activeSelf() ? kOnText : kOffText));
  }
}

void LevelDebugPanel::ToggleFrameRate() {
  // Any stored rate other than 30 goes to 30: 60 becomes 30, and so would 120; only 30 becomes 60.
  const int32_t rate = DisplayOptions::StoredFrameRate() == 30 ? 60 : 30;
  DisplayOptions::SetFrameRate(rate);
  RefreshFrameRateLabel();
}

void LevelDebugPanel::ToggleFullValue() {
  // Issue throws while the level replays or when none is running, so CanIssue has to be asked
  // first for the button to do nothing then.
  if (!DeveloperToolsEnabled() || !Level || !Level->Commands().CanIssue()) return;
  Level->Commands().Issue(simulation::CommandType::ToggleFullDepth);
}

}  // namespace frontend
