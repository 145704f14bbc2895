#pragma once

// RoundSummary: the view that closes a round on the campaign screen: the year, one card per
// participant with what the round brought them (its result, the shop items it holds, its money),
// the round's best marked (of equal best results the first in campaign order), and a button that
// goes on to the hub.
//
//   Ref<RoundSummary> summary = Object::Instantiate(prefab->As<RoundSummary>(), screen);
//   summary->ShowRound(3);
//   RoundSummary::BestOf({5, 9, 9});   // 1
//
// Main thread only.

#include <cstdint>
#include <vector>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/ui/text.h"

namespace frontend {

class RoundSummaryCard;
class TimedLabel;

class RoundSummary final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(RoundSummary);

  static constexpr const char* kYearKey = "campaign.summary.year";

  platform::engine::Ref<platform::engine::Transform> cardParent;
  platform::engine::Ref<platform::engine::Prefab> cardPrefab;
  platform::engine::Ref<platform::engine::Text> yearText;
  platform::engine::Ref<TimedLabel> yearLabel;
  platform::engine::Ref<platform::engine::GameObject> continueObject;

  std::vector<platform::engine::Ref<RoundSummaryCard>> cards;
  int32_t round = 0;

  void ShowRound(int32_t shownRound);
  // Leaves the summary: it is destroyed and the screen refreshes.
  void ContinueCampaign();
  // The continue button: on to the hub (or the round anew at the last round).
  void NextStep();
  // The index of the best score; of equal scores the first. -1 for none.
  static int32_t BestOf(const std::vector<double>& scores);

 private:
  void Build();
};

}  // namespace frontend
