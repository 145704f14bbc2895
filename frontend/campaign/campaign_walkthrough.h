#pragma once

// CampaignWalkthrough: walks a new player through one panel of the campaign screen step by
// step. It shows the panel once, closes it and waits for the player to open it; then it lifts
// the controls to use into the guide layer's highlighted frame one after the other (the guide's
// button, the panel's first entry, the footer control), points the animated pointer at each
// (TutorialPointerMotion), changes the guide text and waits for the player's action. Every
// control it lifts goes back under its former parent at the end.
//
//   auto walk = root->AddComponent<CampaignWalkthrough>();
//   walk->panelKind = CampaignPanel::Kind::Records;   // its panel holds a WalkthroughGuide
//   walk->Begin();
//
// TutorialPointerMotion: the pointer's bob over a target rectangle: it grows from 0 to full size
// in `appearTime` after it shows, swings left of the rectangle every `horizontalCycle` seconds,
// sweeps its height and turns every `verticalCycle` (`rotationCycle`) seconds.
//
// Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/event.h"
#include "frontend/campaign/campaign_panel.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/event_trigger.h"
#include "platform/engine/ui/text.h"

namespace frontend {

class CampaignUI;

// The guide layer of the walked panel.
class WalkthroughGuide final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(WalkthroughGuide);

  platform::engine::Ref<platform::engine::GameObject> frame;
  platform::engine::Ref<platform::engine::Button> button;
  platform::engine::Ref<platform::engine::Text> text;
  std::vector<platform::engine::Ref<platform::engine::GameObject>> highlights;
  // Switched off while an entry is lifted out of the panel's list.
  platform::engine::Ref<platform::engine::Behaviour> switchable;
  platform::engine::Ref<platform::engine::GameObject> footer;
  platform::engine::Ref<platform::engine::EventTrigger> footerTrigger;
  platform::engine::Ref<platform::engine::RectTransform> pointerTarget;
};

struct TutorialPointerMotion {
  float horizontalCycle = 1.25f;
  float verticalCycle = 2.5f;
  float rotationCycle = 2.5f;
  float rotationFrom = -75.0f;
  float rotationTo = -105.0f;
  // The share of the target's height the sweep covers.
  float verticalCoverage = 0.95f;
  // World units left of the target's left edge.
  float offsetFrom = -1.0f;
  float offsetTo = -0.1f;
  float appearTime = 0.5f;
  // Kept with the settings; the motion does not use them.
  float holdTime = 5.0f;
  bool loops = true;

  struct Pose {
    float x = 0.0f;
    float y = 0.0f;
    float angle = 0.0f;
    float scale = 1.0f;
  };
  // The pose `t` seconds into the motion, `shown` seconds after the pointer last showed, over
  // a target whose world corners are given (0 bottom left, 1 top left, as the engine's).
  Pose At(float t, float shown, const std::array<platform::engine::Vector3, 4>& corners) const;
};

class CampaignWalkthrough final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(CampaignWalkthrough);

  static constexpr const char* kGuideKeys[3] = {
      "campaign.walkthrough.first", "campaign.walkthrough.second", "campaign.walkthrough.done"};
  static constexpr float kFooterWait = 1.5f;

  CampaignPanel::Kind panelKind = CampaignPanel::Kind::Records;
  // The walked panel's guide layer.
  platform::engine::Ref<WalkthroughGuide> guide;
  // The animated pointer (the screen's pointer graphic when none is set).
  platform::engine::Ref<platform::engine::GameObject> pointer;
  TutorialPointerMotion motion;
  // Run once the player has been walked through to the end (not when the screen goes first).
  std::function<void()> finished;

  // Starts the walkthrough (once at a time).
  void Begin();
  bool IsRunning() const { return walk_.isRunning(); }
  // 1 until the guide's button is pressed, 2 until the entry was chosen and the panel closed,
  // then 4 until the footer control is clicked, 5 at the end.
  int32_t Step() const { return state_ ? state_->step : 0; }
  bool PointerVisible() const { return state_ && state_->pointerVisible; }
  // What the pointer points at now.
  platform::engine::Ref<platform::engine::RectTransform> PointerTarget() const { return target_; }

 protected:
  void OnDestroy() override;

 private:
  struct State {
    int32_t step = 1;
    bool opened = false;
    bool pointerVisible = false;
    // The walked panel's frame is on screen (the guide and the pointer show only then).
    bool panelShown = true;
  };
  platform::engine::IEnumerator Walk();
  platform::engine::IEnumerator Motion(std::shared_ptr<State> state);
  // The frame's own look (its glow and its guide text) on or off; what it holds stays.
  void ShowBanner(bool shown);
  platform::engine::IEnumerator FollowPanel(std::shared_ptr<State> state,
                                            platform::engine::Ref<CampaignPanel> panel);

  std::shared_ptr<State> state_;
  platform::engine::Ref<platform::engine::RectTransform> target_;
  platform::engine::Coroutine walk_;
  base::Subscription opened_;
  base::Subscription closed_;
};

}  // namespace frontend
