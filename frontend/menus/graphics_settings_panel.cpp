/*
 * Ties the display controls to the screen and the stored preferences in two separate halves.
 * BuildResolutionList, run from Start, fills the size list and then adds the handlers of the list
 * and the full-screen toggle; Wire adds those of the other toggles, which OnEnable sets from the
 * stored options. The vector of offered sizes is the link between the halves of a size choice: the
 * build fills it in list order and ApplyResolution reads it to turn an index back into a size.
 */
#include "frontend/menus/graphics_settings_panel.h"

#include <algorithm>
#include <string>

#include "frontend/core/display_options.h"
#include "frontend/core/prefs_helper.h"
#include "frontend/util/log_helpers.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/player_prefs.h"
#include "platform/engine/core/screen.h"

namespace frontend {

using platform::engine::Debug;
using platform::engine::FullScreenMode;
using platform::engine::Ref;
using platform::engine::Screen;

namespace {

// ApplyResolution and SetFullScreen both choose the mode here, so the same toggle state gives the
// same mode on either path.
FullScreenMode ModeFor(bool fullScreen) {
  return fullScreen ? FullScreenMode::FullScreenWindow : FullScreenMode::Windowed;
}

}  // namespace

void GraphicsSettingsPanel::Wire() {
  if (wired_) return;
  // A second call would add each handler again and run it twice for one change.
  wired_ = true;
  const Ref<GraphicsSettingsPanel> self(this);
  if (frameRate30) {
    frameRate30->onValueChanged.AddListener(self, &GraphicsSettingsPanel::OnFrameRate30Changed);
  }
  if (frameRate60) {
    frameRate60->onValueChanged.AddListener(self, &GraphicsSettingsPanel::OnFrameRate60Changed);
  }
  if (antiAliasingToggle) {
    antiAliasingToggle->onValueChanged.AddListener(self,
                                                   &GraphicsSettingsPanel::OnAntiAliasingChanged);
  }
}

void GraphicsSettingsPanel::BuildResolutionList() {
  if (listBuilt_) return;
  listBuilt_ = true;
  int32_t largestWidth = 0;
  int32_t largestHeight = 0;
  // The two maxima may come from different modes: 2560 x 1080 and 1920 x 1200 give limits of 2560
  // and 1200, so both sizes are offered and 2560 x 1440 is not. Without any reported mode both
  // limits stay 0 and no fixed size passes.
  for (const platform::engine::Resolution& r : Screen::resolutions()) {
    largestWidth = std::max(largestWidth, r.width);
    largestHeight = std::max(largestHeight, r.height);
  }
  offered_.clear();
  std::vector<std::string> labels;
  for (const Size& size : kSizes) {
    if (size.width > largestWidth || size.height > largestHeight) continue;
    offered_.emplace_back(size.width, size.height);
    labels.emplace_back(size.label);
  }
  // The window's own size, when it is none of the fixed ones, is offered in its place: the list
  // then names the size the player sees, and both steps lead to the neighbouring sizes.
  const std::pair<int32_t, int32_t> current(Screen::width(), Screen::height());
  if (current.first > 0 && current.second > 0 &&
      std::find(offered_.begin(), offered_.end(), current) == offered_.end()) {
    // The search needs sorted input: kSizes must stay ordered by width and then height, which is
    // also how pairs compare. A window of 1300 x 700 lands between 1280 x 1024 and 1360 x 768.
    const auto at = std::lower_bound(offered_.begin(), offered_.end(), current);
    // The label goes in before the size, because inserting into offered_ can invalidate the
    // iterator the position is computed from. Both inserts use the same position, which keeps
    // labels and sizes parallel.
    labels.insert(labels.begin() + (at - offered_.begin()),
                  std::to_string(current.first) + " x " + std::to_string(current.second));
    offered_.insert(at, current);
  }
  if (resolutionList) {
    resolutionList->AddOptions(labels);
    const int32_t count = static_cast<int32_t>(resolutionList->options().size());
    // The last entry is only a fallback, kept when no offered size equals the screen's, for
    // instance when the screen reports a size of 0.
    if (count > 0) resolutionList->SetValueWithoutNotify(count - 1);
    // The offered sizes are the tail of the list: 21 options with 19 offered sizes put the first
    // of them at 2.
    const int32_t first = count - static_cast<int32_t>(offered_.size());
    for (std::size_t i = 0; i < offered_.size(); ++i) {
      if (offered_[i].first == Screen::width() && offered_[i].second == Screen::height()) {
        resolutionList->SetValueWithoutNotify(first + static_cast<int32_t>(i));
        break;
      }
    }
  }
  // The screen's own mode, not only the stored wish: a game in a window shows the box empty.
  if (fullScreenToggle) fullScreenToggle->SetIsOnWithoutNotify(Screen::fullScreen());
  const Ref<GraphicsSettingsPanel> self(this);
  if (resolutionList) {
    resolutionList->onValueChanged.AddListener(self, &GraphicsSettingsPanel::ApplyResolution);
  }
  if (fullScreenToggle) {
    fullScreenToggle->onValueChanged.AddListener(self, &GraphicsSettingsPanel::SetFullScreen);
  }
}

void GraphicsSettingsPanel::OnEnable() {
  const int32_t rate = DisplayOptions::StoredFrameRate();
  // Through the handlers, as a player's change: a toggle that changes applies and stores its
  // value again.
  if (frameRate30) frameRate30->SetIsOn(rate == 30);
  // Any stored rate other than 30 is shown as the 60 choice.
  if (frameRate60) frameRate60->SetIsOn(rate != 30);
  // Coloured here as well as in the handlers, so the images match the stored rate even when no
  // handler has been added yet.
  if (frameRate30Image) frameRate30Image->SetColor(rate == 30 ? onColour : offColour);
  if (frameRate60Image) frameRate60Image->SetColor(rate != 30 ? onColour : offColour);
  if (antiAliasingToggle) antiAliasingToggle->SetIsOn(DisplayOptions::AntiAliasingOn());
}

void GraphicsSettingsPanel::OnFrameRate30Changed(bool on) {
  if (frameRate30Image) frameRate30Image->SetColor(on ? onColour : offColour);
  DisplayOptions::SetFrameRate(30);
}

void GraphicsSettingsPanel::OnFrameRate60Changed(bool on) {
  if (frameRate60Image) frameRate60Image->SetColor(on ? onColour : offColour);
  DisplayOptions::SetFrameRate(60);
}

void GraphicsSettingsPanel::OnAntiAliasingChanged(bool on) {
  DisplayOptions::SetAntiAliasing(on, 0);
}

void GraphicsSettingsPanel::ApplyResolution(int32_t index) {
  // The list may hold entries of its own before the offered sizes.
  const int32_t first =
      resolutionList ? static_cast<int32_t>(resolutionList->options().size() - offered_.size()) : 0;
  // With 2 entries ahead of the offered sizes, index 5 means offered_[3], while index 1 gives -1
  // and is refused. Without a list the index is used as it stands.
  const int32_t at = index - first;
  if (at < 0 || at >= static_cast<int32_t>(offered_.size())) {
    Debug::LogError("GraphicsSettingsPanel: no offered size at " + std::to_string(index));
    return;
  }
  const auto [width, height] = offered_[static_cast<std::size_t>(at)];
  LogHelpers::LogChange("screen size", std::to_string(width) + " x " + std::to_string(height));
  // The toggle decides the mode, not the screen's present state; without a toggle the new size is
  // applied in a window.
  const bool fullScreen = fullScreenToggle && fullScreenToggle->isOn();
  Screen::SetResolution(width, height, ModeFor(fullScreen));
  platform::engine::PlayerPrefs::SetInt(std::string(DisplayOptions::kScreenWidth), width);
  platform::engine::PlayerPrefs::SetInt(std::string(DisplayOptions::kScreenHeight), height);
}

void GraphicsSettingsPanel::SetFullScreen(bool on) {
  LogHelpers::LogChange("full screen", on ? "on" : "off");
  Screen::SetFullScreenMode(ModeFor(on));
  PrefsHelper::TrySetInt(std::string(DisplayOptions::kFullScreen), on ? 1 : 0);
}

}  // namespace frontend
