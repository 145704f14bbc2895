#pragma once

// PrefabPanel: the hub of the campaign screen (panel kind 4), from which the player goes on. Its
// entries: the stage overview (from round 6), the next level (CanPlayNext), the round's results
// (CanViewResults) and, for a won first campaign, its ending. It owns three sub-screens that
// live in prefabs loaded on demand (stage info, level menu, result), only one of them kept in
// memory at a time.
//
//   hub->Show().Then([] { ... });   // the level menu is open; one load serves every caller
//   if (PrefabPanel::CanPlayNext()) ...
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "frontend/campaign/campaign_panel.h"
#include "frontend/util/promise.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/text.h"

namespace frontend {

class PrefabPanel final : public CampaignPanel {
 public:
  ENGINE_COMPONENT(PrefabPanel);

  // The key of the entry prefab in the panel's library.
  static constexpr const char* kEntryKey = "hub.entry";
  static constexpr const char* kStageInfoPath = "Campaign/StageInfo";
  static constexpr const char* kLevelMenuPath = "Campaign/LevelMenu";
  static constexpr const char* kResultPath = "Campaign/Result";
  // The round from which the stage overview is offered, and the round it is pointed out in.
  static constexpr int32_t kStageInfoAfterRound = 5;
  static constexpr int32_t kStageInfoNewRound = 6;
  static constexpr int32_t kYearBase = 1900;

  // Entry texts: "<prefix><id>.label" and "<prefix><id>.caption", selected titles by case.
  static constexpr const char* kEntryKeyPrefix = "campaign.hub.entry";
  static constexpr const char* kStageInfoTitleKey = "campaign.hub.stage_info.title";
  static constexpr const char* kPlayWonKey = "campaign.hub.play.won";
  static constexpr const char* kPlayLockedKey = "campaign.hub.play.locked";
  static constexpr const char* kPlayFirstKey = "campaign.hub.play.first";
  static constexpr const char* kPlayNextKey = "campaign.hub.play.next";
  static constexpr const char* kPlayLinkedKey = "campaign.hub.play.linked";
  static constexpr const char* kResultsLockedKey = "campaign.hub.results.locked";
  static constexpr const char* kResultsKey = "campaign.hub.results.open";
  static constexpr const char* kResultsNoneKey = "campaign.hub.results.none";
  static constexpr const char* kEndingTitleKey = "campaign.hub.ending.title";
  static constexpr const char* kWinnerTitleKey = "campaign.hub.title.winner";
  static constexpr const char* kEmptyTitleKey = "campaign.hub.title.empty";
  static constexpr const char* kFirstRoundTitleKey = "campaign.hub.title.first";
  // The line under the title while nothing is chosen yet (no Go button): it names the choice
  // alone. Once an entry is chosen the hint record's line, which names Go, takes its place.
  static constexpr const char* kChooseHintKey = "campaign.hub.hint";

  // In an online campaign game the result view (the result sub-screen's prefab) opens over the
  // screen in place of the sub-screen.
  platform::engine::Ref<platform::engine::Prefab> campaignResultPrefab;
  platform::engine::Ref<platform::engine::GameObject> campaignResultInstance;
  platform::engine::Ref<platform::engine::Sprite> icons[4];
  platform::engine::Ref<platform::engine::Text> yearText;
  platform::engine::Ref<platform::engine::Prefab> levelPrefab;
  platform::engine::Ref<platform::engine::Prefab> resultPrefab;
  platform::engine::Ref<platform::engine::Prefab> stageInfoPrefab;
  platform::engine::Ref<platform::engine::GameObject> levelInstance;
  platform::engine::Ref<platform::engine::GameObject> resultInstance;
  platform::engine::Ref<platform::engine::GameObject> stageInfoInstance;
  // Shown by the round message's rare wording.
  platform::engine::Ref<platform::engine::GameObject> rareDecoration;
  // The introduction clears it and sets it again in round 6.
  bool stageInfoEnabled = true;
  // The frame was hidden once.
  bool seen = false;
  std::string levelPath = kLevelMenuPath;
  std::string resultPath = kResultPath;
  std::string stageInfoPath = kStageInfoPath;

  PrefabPanel() { kind = Kind::Hub; }

  bool IsNewThisRound() const override { return false; }
  void RefreshBadge() override;
  void OnFrameBuilt() override;
  void HideFrame() override;
  void Show(bool flag) override;
  void RefreshContent(bool flag) override;
  void OnEntryClicked(int32_t id, const std::string& caption) override;
  void Close() override;
  void HideContent() override;
  std::string GetTitle() const override;
  // The round's year on the tile.
  void ShowYear();

  // Opens the level menu; a call while it loads gets the running load's promise. In an online
  // campaign game the slot's state is asked for first (its value becomes the round's); the menu
  // opens whether or not it arrives.
  Promise<> Show();
  void Open();
  // One of the hub's sub-screens (the level menu, the stage info, a result) is over the screen.
  bool IsSubScreenOpen() const;
  Promise<> ShowStageInfo();
  void OpenStageInfo();
  // The result sub-screen, or in an online campaign game the campaign result.
  void ShowResult();
  void OpenResult();
  static bool CanPlayNext();
  static bool CanViewResults();
  // The year the hub shows for the round.
  static int32_t YearOfRound(int32_t round) { return kYearBase + round; }
  bool IsLevelLoading() const { return levelLoad_.has_value(); }
  // The entries' ids, in order (for the screen's tests and tools).
  platform::engine::Ref<PanelEntry> EntryOf(int32_t id) const;

 private:
  // The hint line follows the Go button: it names Go only while Go shows, and with no entry to
  // choose it says nothing.
  void RefreshHintCaption();
  enum class SubScreen { StageInfo, Level, Result };
  platform::engine::IEnumerator Load(SubScreen which, Promise<> done);
  platform::engine::Ref<platform::engine::Prefab>& PrefabOf(SubScreen which);
  platform::engine::Ref<platform::engine::GameObject>& InstanceOf(SubScreen which);
  const std::string& PathOf(SubScreen which) const;
  platform::engine::Ref<platform::engine::GameObject> InstantiateSubScreen(SubScreen which);
  // The loaded level menu opens and `done` resolves; in an online game after the slot's state
  // was asked for (its value stored when it arrives).
  void OpenLevelMenu(Promise<> done);
  // Stage info or result: its instance, then the screen shows no panel and unmutes them.
  void OpenSubScreen(SubScreen which);

  std::optional<Promise<>> levelLoad_;
};

}  // namespace frontend
