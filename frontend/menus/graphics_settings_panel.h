#pragma once

// GraphicsSettingsPanel: the display part of the settings screen: a list of window sizes, full
// screen, the frame-rate pair and anti-aliasing. Each choice takes effect at once and is stored
// under the keys the start-up, the level and SettingsPanel use (DisplayOptions).
//
// The size list offers the fixed sizes (kSizes) that fit the largest width and, apart, the
// largest height among the display's resolutions, and selects the current screen size; a
// current size that is none of them is offered too, in its place by width and height, so the
// list never names a size the player does not see. The full-screen toggle shows the screen's
// own mode (a window shows it off, whatever was stored). The list's and the full-screen toggle's
// handlers are added only after they show the state, so opening the panel changes nothing.
//
//   auto panel = go->AddComponent<GraphicsSettingsPanel>();
//   panel->resolutionList = dropdown; panel->fullScreenToggle = ...;   // the scene
//   panel->Wire();                       // the frame-rate and anti-aliasing toggles' handlers

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/core/color.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/ui/dropdown.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/toggle.h"

namespace frontend {

class GraphicsSettingsPanel final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(GraphicsSettingsPanel);

  struct Size {
    int32_t width;
    int32_t height;
    std::string_view label;
  };
  static constexpr Size kSizes[] = {
      {640, 360, "640 x 360"},     {800, 600, "800 x 600"},     {1024, 768, "1024 x 768"},
      {1280, 720, "1280 x 720"},   {1280, 800, "1280 x 800"},   {1280, 1024, "1280 x 1024"},
      {1360, 768, "1360 x 768"},   {1366, 768, "1366 x 768"},   {1440, 900, "1440 x 900"},
      {1536, 864, "1536 x 864"},   {1600, 900, "1600 x 900"},   {1680, 1050, "1680 x 1050"},
      {1920, 1080, "1920 x 1080"}, {1920, 1200, "1920 x 1200"}, {2048, 1152, "2048 x 1152"},
      {2560, 1080, "2560 x 1080"}, {2560, 1440, "2560 x 1440"}, {3440, 1440, "3440 x 1440"},
      {3840, 2160, "3840 x 2160"},
  };

  platform::engine::Ref<platform::engine::Dropdown> resolutionList;
  platform::engine::Ref<platform::engine::Toggle> fullScreenToggle;
  platform::engine::Ref<platform::engine::Toggle> frameRate30;
  platform::engine::Ref<platform::engine::Toggle> frameRate60;
  platform::engine::Ref<platform::engine::Toggle> antiAliasingToggle;
  platform::engine::Ref<platform::engine::Graphic> frameRate30Image;
  platform::engine::Ref<platform::engine::Graphic> frameRate60Image;
  platform::engine::Color offColour = platform::engine::Color::white();
  platform::engine::Color onColour = platform::engine::Color::white();

  // The sizes the list offers, parallel to its entries (after BuildResolutionList).
  const std::vector<std::pair<int32_t, int32_t>>& OfferedSizes() const { return offered_; }

  // Adds the frame-rate and anti-aliasing toggles' handlers (once).
  void Wire();

  void BuildResolutionList();
  void OnFrameRate30Changed(bool on);
  void OnFrameRate60Changed(bool on);
  void OnAntiAliasingChanged(bool on);
  // An index outside the offered sizes is refused with an error in the log.
  void ApplyResolution(int32_t index);
  void SetFullScreen(bool on);

 protected:
  void Start() override { BuildResolutionList(); }
  void OnEnable() override;

 private:
  std::vector<std::pair<int32_t, int32_t>> offered_;
  bool wired_ = false;
  bool listBuilt_ = false;
};

}  // namespace frontend
