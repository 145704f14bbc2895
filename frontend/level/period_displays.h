#pragma once

// The HUD's period displays:
// - PeriodIndicator shows its target once the level has passed a given period: the target is
//   active exactly when threshold < the current period number (from 1), so threshold 0 shows
//   from period 1 on and threshold 2 from period 3.
// - PeriodLabel shows the current period number; PeriodTitle shows the localised period title
//   and raises its animator's flag while enabled.
// - TimeExtensionPanel shows whether the level's time can still be extended, what the contract
//   still pays and which periods are stored (markers of the periods before StoredPeriod go fully
//   transparent, the others half), and hides its target in levels where it does not apply: a
//   free game without buried items, a campaign of another family than B, or a family-B stage
//   whose goal is 0 (with no current stage it stays).
// - HasComponentFilter: the predicate "the object carries a HudMarker".
//
//   indicator->Refresh(*levelScript);
//   panel->levelScript = script; panel->target = extendButton;   // ApplyVisibility at start
//
// The simulation raises no notice when a period begins, so the label, the title and the panel
// read the period number each frame and refresh when it changes. Main thread only.

#include <string_view>
#include <vector>

#include "base/event.h"
#include "frontend/ui/widgets/digit_counter.h"
#include "platform/engine/core/component.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/text.h"

namespace simulation {
struct Stage;
}

namespace frontend {

class LevelScript;

class PeriodIndicator final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(PeriodIndicator);
  platform::engine::Ref<platform::engine::Component> target;
  int32_t threshold = 0;

  // Nothing without a running level.
  void Refresh(const LevelScript& level);
};

// Waits, a frame at a time, for its level script's running level, then shows its period
// whenever it changes; a level script that is gone by then ends the wait with nothing shown.
class PeriodLabel final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(PeriodLabel);
  // The running level's script when not set.
  platform::engine::Ref<LevelScript> levelScript;
  platform::engine::Ref<platform::engine::Text> text;

  bool IsWatching() const { return watching_; }
  void OnPeriodChanged();

 protected:
  void Start() override;
  void Update() override;

 private:
  platform::engine::IEnumerator WaitForLevel();
  bool watching_ = false;
  int32_t shownPeriod_ = -1;
};

class PeriodTitle final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(PeriodTitle);
  // The title's key ({period} is the number) and the animator's flag.
  static constexpr std::string_view kTitleKey = "level.period.title";
  static constexpr std::string_view kPeriodParameter = "period";
  static constexpr std::string_view kShownFlag = "Shown";

  platform::engine::Ref<LevelScript> levelScript;
  platform::engine::Ref<platform::engine::Text> text;
  platform::engine::Ref<platform::engine::Animator> animator;

  // Set while the interface is torn down (the game quits): a disable then leaves the animator.
  static bool TearingDown();
  static void SetTearingDown(bool value);

  void RefreshText();

 protected:
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationQuit() override;

 private:
  platform::engine::IEnumerator WaitForLevel();
  bool watching_ = false;
  int32_t shownPeriod_ = -1;
};

class TimeExtensionPanel final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(TimeExtensionPanel);
  static constexpr std::string_view kNoneLeftKey = "level.extension.none_left";
  static constexpr std::string_view kLeftKey = "level.extension.left";
  static constexpr std::string_view kInUseKey = "level.extension.in_use";

  platform::engine::Ref<LevelScript> levelScript;
  platform::engine::Ref<DigitCounter> counter;
  platform::engine::Ref<platform::engine::GameObject> runningView;
  platform::engine::Ref<platform::engine::GameObject> finishedView;
  platform::engine::Ref<platform::engine::Text> label;
  platform::engine::Ref<platform::engine::GameObject> inUseObject;
  // Shown or hidden by ApplyVisibility; an extend button there gets the level script.
  platform::engine::Ref<platform::engine::Component> target;
  std::vector<platform::engine::Ref<PeriodIndicator>> indicators;
  std::vector<platform::engine::Ref<platform::engine::Graphic>> markers;

  // The goal a stage sets the time extension: its fourth generated value's mean.
  static float StageGoal(const simulation::Stage& stage);

  void ApplyVisibility();
  void RefreshLabel();
  void RefreshAll();
  void ShowFinished();

 protected:
  void Start() override;
  void Update() override;

 private:
  LevelScript* Level() const;
  base::Subscription extensionUsed_;
  base::Subscription storedPeriod_;
  base::Subscription finished_;
  int32_t shownPeriod_ = -1;
};

struct HasComponentFilter {
  bool operator()(const platform::engine::GameObject& go) const;
};

}  // namespace frontend
