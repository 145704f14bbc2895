#pragma once

// RoundTransitionPanel: what the campaign screen of an online campaign game shows between two
// rounds: the year of the round entered, one progress bar per member still in the campaign that
// fills with the member's result of the round just played (the best result fills its bar), a
// skip button that makes the bars fill ten times faster, and a continue button once every bar
// is full. ProgressBarPanel is one bar.
//
//   StartCoroutine(panel->ShowRound(roundIndex, waitForRecords, skipWait, hideSummary));
//   panel->Skip();        // the skip button
//   panel->Continue();    // the continue button: the hub, or the last round entered anew
//
// Round index i is the round entered minus one: its year is 1901 + i and its bars show the
// results whose round is i (the round just played). The bar of the participant that the saved
// game's entry of that round marks (report::RoundEntry::Marked) is highlighted; without an
// entry, none is. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/ui/text.h"

namespace frontend {

class RoundTransitionPanel;
class TimedLabel;

class ProgressBarPanel final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(ProgressBarPanel);

  // Seconds between two filling steps (times the owner's interval factor) and the steps to fill.
  static constexpr float kStepSeconds = 0.02f;
  static constexpr int32_t kStepsToFull = 50;

  platform::engine::Ref<platform::engine::Text> nameText;
  platform::engine::Ref<platform::engine::Text> valueText;
  platform::engine::Ref<platform::engine::RectTransform> fill;
  platform::engine::Ref<platform::engine::GameObject> highlight;
  // The full width of the fill.
  float fullWidth = 400.0f;

  RoundTransitionPanel* owner = nullptr;
  std::function<void()> onFull;
  int32_t userId = -1;
  float shown = 0.0f;
  // The part of the bar the value fills (0 to 1).
  float target = 0.0f;

  void SetUser(const std::string& name, int32_t id, bool flag);
  // The value's text, and its part of the bar against the round's best.
  void FormatTime(float value, float best);
  void SetCount(int32_t count);
  void SetHighlighted(bool on);
  bool IsFull() const { return shown >= target - 0.01f; }
  static void ClearStatic();

 protected:
  void Update() override;

 private:
  float waited_ = 0.0f;
  int32_t steps_ = 0;
  bool told_ = false;
};

class RoundTransitionPanel final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(RoundTransitionPanel);

  static constexpr const char* kYearKey = "campaign.transition.year";
  static constexpr int32_t kFirstYear = 1901;

  platform::engine::Ref<platform::engine::Text> yearText;
  platform::engine::Ref<TimedLabel> yearLabel;
  platform::engine::Ref<platform::engine::GameObject> continueButton;
  platform::engine::Ref<platform::engine::GameObject> summaryPart;
  platform::engine::Ref<platform::engine::GameObject> skipButton;
  platform::engine::Ref<platform::engine::Prefab> barPrefab;
  platform::engine::Ref<platform::engine::Transform> barParent;

  float fastFactor = 0.1f;
  std::vector<platform::engine::Ref<ProgressBarPanel>> bars;
  bool finished = false;
  bool fastMode = false;
  bool hideSummary = false;
  int32_t roundIndex = -1;

  platform::engine::IEnumerator ShowRound(int32_t index, bool waitForRecords, bool skipWait,
                                          bool hide);
  void ClearBars();
  void Skip();
  void Continue();
  float IntervalFactor() const { return fastMode ? fastFactor : 1.0f; }
  static int32_t YearOf(int32_t index) { return kFirstYear + index; }
  // A member out at `exitRound` (0: never) has no bar from round index exitRound - 1 on.
  static bool ShownAt(int32_t exitRound, int32_t index) {
    return exitRound == 0 || exitRound > index + 1;
  }

 private:
  platform::engine::IEnumerator WaitForBars();
  void FillBars();
};

}  // namespace frontend

namespace frontend {

inline constexpr const char* kRoundTransitionPrefab = "Campaign/RoundTransition";
inline constexpr const char* kProgressBarPrefab = "Campaign/ProgressBar";
// The texts of the panel's buttons.
inline constexpr const char* kTransitionSkipKey = "campaign.transition.skip";
inline constexpr const char* kTransitionContinueKey = "campaign.transition.continue";
void RegisterRoundTransitionPrefabs();

}  // namespace frontend
