#pragma once

// CampaignResultsScreen: the pace of a campaign results screen, which the money stack panels on
// it read (MoneyStackPanel::Owner). While the screen plays fast every delay of the panels is
// multiplied by delayFactor; at normal pace by 1. The panels also hold still while the screen's
// timed label shows.
//
//   screen->isFast = true;          // the player asked to hurry: drops come four times as often
//   panel->SetOwner(screen);
//
// Main thread only.

#include "frontend/ui/widgets/timed_label.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"

namespace frontend {

class CampaignResultsScreen final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(CampaignResultsScreen);

  // The factor of the panels' delays while fast (a quarter of them).
  float delayFactor = 0.25f;
  bool isFast = false;
  // The label the panels wait for while it shows; may be missing.
  platform::engine::Ref<TimedLabel> timedLabel;

  // delayFactor while fast, else 1.
  float DelayFactor() const { return isFast ? delayFactor : 1.0f; }
  bool IsFast() const { return isFast; }
  void SetIsFast(bool fast) { isFast = fast; }
  // The timed label is on screen.
  bool IsLabelShowing() const { return timedLabel && timedLabel->IsShowing(); }
};

}  // namespace frontend
