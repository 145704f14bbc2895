#pragma once

// CampaignResultsScreen: the campaign's results, shown when its closing ceremony ends: one money
// stack (MoneyStackPanel) per participant, in the order of their places, counting up to the
// money each ends the campaign with, under the campaign's name and size. A notice ("The final
// fortunes") slides in first; the stacks hold still while it shows. The screen's one button
// hurries the stacks while they count ("Faster": every delay multiplied by delayFactor) and
// continues once every stack is full ("Continue": the screen goes and `then` runs, which shows
// the campaign's last report). The winner's stack shows its extras when all are done: the
// "Winner" badge, its frame and sparks.
//
//   OpenCampaignResults(end_ceremony::ResultsOf(*campaign), [] { ShowTheLastReport(); });
//
// The money stack panels read their pace from it (MoneyStackPanel::Owner): delayFactor while
// fast, else 1; and they wait while its timed label shows. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "frontend/campaign/campaign_end_ceremony.h"
#include "frontend/menus/character_select_panel.h"
#include "frontend/ui/widgets/resource_prefab.h"
#include "frontend/ui/widgets/timed_label.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/scene.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/tmp_text.h"

namespace frontend {

class LocalizedCompositeText;
class LoopingMover;

namespace campaign_results {
inline constexpr const char* kPrefabPath = "Campaign/Results";
// The developer scene that shows the screen with made-up participants (`game --scene
// CampaignResultsTest` in developer builds).
inline constexpr const char* kTestScene = "CampaignResultsTest";
inline constexpr const char* kStackPrefabPath = "Campaign/Results/MoneyStack";
inline constexpr const char* kTitleKey = "campaign.results.title";
inline constexpr const char* kParticipantsKey = "campaign.results.participants";
inline constexpr const char* kNoticeKey = "campaign.results.notice";
inline constexpr const char* kFasterKey = "campaign.results.faster";
inline constexpr const char* kContinueKey = "campaign.button.continue";
inline constexpr const char* kWinnerKey = "campaign.results.winner";
inline constexpr const char* kCountValue = "count";
inline constexpr const char* kSeparator = " \xC2\xB7 ";  // " · "
// The banknote picture of the drifting notes (data/UI/Results/note.png).
inline constexpr const char* kDriftNoteSprite = "UI/Results/note";
// The most stacks the screen's row has room for, in a 4:3 window too: a campaign has at most four
// participants (the podium's four places); any further entry is left out.
inline constexpr std::size_t kMostStacks = 4;

// The rounds the campaign has played: those before the current one, at most its rounds.
int32_t RoundsPlayed(int32_t round, int32_t roundCount);
// A campaign's name for the player: the text of kNameKeyPrefix + its definition's name (the
// definition's name is an id, "campaign_b"), or that name itself where no text names it.
inline constexpr const char* kNameKeyPrefix = "campaign.name.";
std::string CampaignName(const std::string& definitionName);
}  // namespace campaign_results

// Made from its prefab among the resources (CampaignResultsScreen::Create).
class CampaignResultsScreen final : public ResourcePrefab<CampaignResultsScreen> {
 public:
  ENGINE_COMPONENT(CampaignResultsScreen);

  static constexpr const char* kResourcePath = campaign_results::kPrefabPath;

  // The factor of the panels' delays while fast (a quarter of them).
  float delayFactor = 0.25f;
  bool isFast = false;
  // The label the panels wait for while it shows; may be missing.
  platform::engine::Ref<TimedLabel> timedLabel;
  // The screen's parts (the prefab sets them).
  platform::engine::Ref<platform::engine::Prefab> stackPrefab;
  platform::engine::Ref<platform::engine::Transform> stackParent;
  platform::engine::Ref<platform::engine::Button> goOnButton;
  platform::engine::Ref<platform::engine::Text> goOnLabel;
  platform::engine::Ref<platform::engine::TMP_Text> titleText;
  platform::engine::Ref<LocalizedCompositeText> subtitle;
  // The participants' looks; the running campaign's when not set.
  platform::engine::Ref<GuyMapping> looks;
  // Drifting background notes: each crosses the stacks' row behind the stacks, from just off the
  // drift area's left edge to just past its right, and the area clips them.
  std::vector<platform::engine::Ref<LoopingMover>> drifters;
  platform::engine::Ref<platform::engine::RectTransform> driftArea;
  // Runs once, when the player continues.
  std::function<void()> then;

  // delayFactor while fast, else 1.
  float DelayFactor() const { return isFast ? delayFactor : 1.0f; }
  bool IsFast() const { return isFast; }
  void SetIsFast(bool fast) { isFast = fast; }
  // The timed label is on screen.
  bool IsLabelShowing() const { return timedLabel && timedLabel->IsShowing(); }

  // One stack per entry (by place), each counting to the entry's money, with `rounds` on its
  // count line; the stacks made before are removed first.
  void Show(const end_ceremony::Results& results, int32_t rounds, const std::string& title);
  // The stacks, by place.
  const std::vector<platform::engine::Ref<platform::engine::GameObject>>& Stacks() const {
    return stacks_;
  }
  // Every stack has reached its money.
  bool AllFull() const;
  // The button: hurries while a stack counts, else closes and runs `then`.
  void GoOn();

 protected:
  void Start() override;
  void Update() override;

 private:
  void ShowButtonText();

  std::vector<platform::engine::Ref<platform::engine::GameObject>> stacks_;
  bool closed_ = false;
  bool shownFull_ = false;
};

void RegisterCampaignResultsPrefabs();
void BuildCampaignResultsTestScene(platform::engine::Scene& scene);
// Opens the results over everything for the results (the running campaign's names and size);
// `then` runs when the player continues. Null, with an error in the log, when the prefab is not
// registered.
platform::engine::Ref<CampaignResultsScreen> OpenCampaignResults(
    const end_ceremony::Results& results, std::function<void()> then);

}  // namespace frontend
