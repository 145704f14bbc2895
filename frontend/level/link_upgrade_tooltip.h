#pragma once

// LinkUpgradeTooltip: the cost tooltip of a tapped pipe. A pipe view's tap handler calls
// ShowForLink: the level's TooltipPlacer shows the upgrade label and the pipe's upgrade cost at
// the pointer, with the placer's indicator; its button upgrades the pipe (command 301) and
// closes. While it is open the tooltip follows the pipe's two upgrade notices: an upgrade that
// reaches the top level closes it; otherwise the button answers again once the pipe is dug and
// no upgrade runs (a pipe still under construction cannot be upgraded, so its button stays off).
//
//   tooltip->ShowForLink(Ref<UpgradableLinkView>(pipeView));
//
// The pointer-consumed flag that the tap set is cleared the frame after the tooltip closes, so
// the closing tap does not reach the level too. Main thread only.

#include <cstdint>

#include "base/event.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/ui/button.h"

namespace simulation {
class LevelLink;
}

namespace frontend {

class LevelScript;
class TooltipPlacer;

// What the tooltip needs of a pipe view: its level, its link and its selected mark. The pipe
// views derive from it.
class UpgradableLinkView : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(UpgradableLinkView);

  platform::engine::Ref<LevelScript> levelScript;
  // The link's index in the level's links.
  int32_t LinkIndex = -1;
  bool IsSelected = false;

  // The running level's link, or null.
  simulation::LevelLink* Link() const;
  // Issues the link's upgrade (301); the level's click sound when it is refused.
  virtual void Upgrade();
};

class LinkUpgradeTooltip final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(LinkUpgradeTooltip);

  // Localisation key of the upgrade label.
  static constexpr const char* kUpgradeLabelKey = "level.link.upgrade";

  // ---- Settings ----
  float zOffset = 35.0f;
  platform::engine::Ref<platform::engine::Button> upgradeButton;
  platform::engine::Ref<TooltipPlacer> tooltip;
  // Gives the tooltip its level script at each show.
  platform::engine::Ref<LevelScript> levelScript;
  // Turns the pointer into the tooltip's point; the main camera when not set.
  platform::engine::Ref<platform::engine::Camera> levelCamera;

  void ShowForLink(platform::engine::Ref<UpgradableLinkView> view);
  void Hide();
  void OnLinkChanged(const simulation::LevelLink& link);
  void OnUpgradeClicked();

  const platform::engine::Ref<UpgradableLinkView>& Current() const { return current_; }

 private:
  // Only a dug pipe without a running upgrade takes an upgrade.
  static bool CanUpgrade(const simulation::LevelLink& link);
  platform::engine::IEnumerator ReleasePointerNextFrame();

  platform::engine::Ref<UpgradableLinkView> current_;
  base::Subscription upgradeStarted_;
  base::Subscription upgradeCompleted_;
};

}  // namespace frontend
