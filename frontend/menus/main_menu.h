#pragma once

// The main menu: the component of the menu scene that drives it. At start it sets the scene up,
// checks the online service and the data version before the menu's content shows, offers the
// two campaigns (continue, new game, new game at a later stage) and the level, replay, settings,
// quit and tool actions. Its buttons, toggles and fields are wired to its public methods by the
// scene (BuildMenuScene); no other code calls them.
//
//   menu->SelectMode(true);           // new-game mode: both campaign buttons
//   menu->OnFirstCampaignClicked();   // the set-up panel, or the completed-campaign panel
//   menu->StartFirstAtStage(0);       // a new first campaign from round 1
//   menu->Play();                     // the resume prompt when a level is suspended, else the list
//
// Our rules beyond the menu's own:
// - The tester shortcuts (Left Control with O: launch a saved challenge file; with A: switch the
//   service flag) and the data tools (DeleteAllData, UnlockAll, ResetUnlocks) work only in a
//   developer build (BuildConfig::IsDeveloperBuild); the shortcuts also need a flagged user.
// - StartNewGame checks its definition, stage count and start round before it replaces the
//   running session (std::out_of_range, nothing changed).
// - The saved-challenge file of Control+O is read up to kMaxChallengeFileBytes.
//
// The campaign actions are in main_menu_campaigns.cpp, the level, replay, settings and tool
// actions in main_menu_levels.cpp. Main thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "base/event.h"
#include "frontend/app/game_session.h"
#include "frontend/app/save_manager.h"
#include "frontend/core/display_options.h"
#include "frontend/menus/level_catalogue.h"
#include "frontend/menus/record_panel.h"
#include "frontend/util/promise.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/toggle.h"

namespace frontend {

class MainMenu final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(MainMenu);

  // ---- Fixed values ----
  // The two campaigns: each name is its save's name, its definition's name and a notice id.
  // The first is campaign B, the short one the scripted first level teaches on (a new game of
  // it alone keeps option A, and its win sets the flag its completed panel reads); the second
  // is campaign A.
  static constexpr std::string_view kFirstCampaignName = SaveManager::kSaveNameB;
  static constexpr std::string_view kSecondCampaignName = SaveManager::kSaveNameA;
  static constexpr std::string_view kVariantSuffix = GameSession::kVariantMark;
  static constexpr std::string_view kOnlineNoticeId = "notice.online";
  static constexpr std::string_view kOnlineNoticeTitleKey = "menu.notice.online.title";
  static constexpr std::string_view kOnlineNoticeBodyKey = "menu.notice.online.body";
  static constexpr std::string_view kSecondCampaignNoticeTitleKey = "menu.notice.second.title";
  static constexpr std::string_view kSecondCampaignNoticeBodyKey = "menu.notice.second.body";
  static constexpr std::string_view kOverwriteTitleKey = "menu.notice.overwrite.title";
  static constexpr std::string_view kOverwriteBodyKey = "menu.notice.overwrite.body";
  static constexpr std::string_view kQuitTitleKey = "menu.notice.quit.title";
  static constexpr std::string_view kQuitBodyKey = "menu.notice.quit.body";
  // The notice's answers: OK alone, or Yes and No side by side (No on the left).
  static constexpr std::string_view kNoticeOkKey = "common.ok";
  static constexpr std::string_view kNoticeYesKey = "common.yes";
  static constexpr std::string_view kNoticeNoKey = "common.no";
  static constexpr float kNoticeAnswerX = 220.0f;
  static constexpr std::string_view kNewGameTitleKey = "menu.campaign.new";
  // Also the continue event's name.
  static constexpr std::string_view kContinueTitleKey = "menu.campaign.continue";
  static constexpr std::string_view kContinueEventKey = "campaign";
  static constexpr std::string_view kResumeEventName = "menu.resume_level";
  // The online record's row keys: the prefix and the row's name.
  static constexpr std::string_view kRecordRowPrefix = "menu.record.";
  static constexpr std::string_view kStatusFailedKey = "menu.online.check_failed";
  static constexpr std::string_view kOpenFileMessageKey = "menu.tester.open_file";
  static constexpr std::string_view kOpenFileButtonKey = "menu.tester.open";
  static constexpr std::string_view kMissingDefinitionPrefix = "MainMenu: no campaign definition '";
  static constexpr std::string_view kMissingDefinitionSuffix = "' is loaded";
  static constexpr std::string_view kBusyPanelPrefix = "MainMenu: a panel is open: ";
  static constexpr std::string_view kDeletedText = "MainMenu: the local data is deleted";
  static constexpr std::string_view kNoDataText = "MainMenu: there is no local data folder";
  static constexpr std::string_view kWebPageAddress = "https://deposits.example/help";
  // The replays that ship with the game, for a player without the online service: the tutorial
  // shows a small network selling at a profit, the featured one a level that uses every command
  // (both recorded by levelsim, see data/replays/README.md).
  static constexpr std::string_view kShippedTutorialReplay = "replays/standard.level";
  static constexpr std::string_view kShippedFeaturedReplay = "replays/complete.level";
  static constexpr std::string_view kReplayUnavailableKey = "menu.replay.unavailable";
  // Preferences.
  static constexpr const char* kTabPreference = "Menu.Tab";
  static constexpr const char* kOptionBPreference = DisplayOptions::kHintsOption.data();
  // Option A and C are the game session's (GameSession::kOptionAPreference, kOptionCPreference).
  static constexpr std::size_t kMaxChallengeFileBytes = 1u << 20;
  // The pulse: alpha = (sin(time * 1.4) * 0.5 + 0.5) * 0.6.
  static constexpr float kPulseRate = 1.4f;
  static constexpr float kPulseMaxAlpha = 0.6f;
  // The progress counters of UnlockAll.
  static constexpr int32_t kUnlockedProgress = 999;

  // ---- Scene references ----
  platform::engine::Ref<frontend::RecordPanel> RecordPanel;
  platform::engine::Ref<platform::engine::GameObject> StartHiddenOverlay;
  // The single levels: the source of the published presets and of the suspended level's
  // configuration.
  platform::engine::Ref<frontend::LevelCatalogue> LevelCatalogue;
  // The level list screen (the level catalogue's screen).
  platform::engine::Ref<platform::engine::GameObject> LevelListScreen;
  platform::engine::Ref<platform::engine::GameObject> StartHiddenPanel;
  platform::engine::Ref<platform::engine::GameObject> StartShownPanel;
  platform::engine::Ref<platform::engine::GameObject> PageThreePanel;
  // Set at start: the object the status check finally shows (the menu's child with MenuContent).
  platform::engine::Ref<platform::engine::GameObject> ContentObject;
  platform::engine::Ref<platform::engine::Transform> PanelContainer;
  platform::engine::Ref<platform::engine::GameObject> ResumePrompt;
  platform::engine::Ref<platform::engine::Canvas> MenuCanvas;
  platform::engine::Ref<platform::engine::GameObject> StartShownObject;
  platform::engine::Ref<platform::engine::Image> BannerImageA;
  platform::engine::Ref<platform::engine::Image> BannerImageB;
  std::string BannerSpritePathA;
  std::string BannerSpritePathB;
  platform::engine::Ref<platform::engine::Sprite> LoadedSpriteA;
  platform::engine::Ref<platform::engine::Sprite> LoadedSpriteB;
  platform::engine::Ref<platform::engine::GameObject> StartPanel;
  platform::engine::Ref<platform::engine::Graphic> PulsingGraphic;
  platform::engine::Ref<platform::engine::GameObject> OverseasOnlyObject;
  platform::engine::Ref<platform::engine::GameObject> ReplayHiddenObject;
  platform::engine::Ref<platform::engine::GameObject> ContinueButton;
  // The main column's buttons, top to bottom, at the rows they were built in: the shown ones
  // take the rows from the top, so a hidden Continue leaves no gap.
  std::vector<platform::engine::Ref<platform::engine::RectTransform>> ColumnButtons;
  // The campaign choice (its title and buttons), shown by SelectMode over the menu.
  platform::engine::Ref<platform::engine::GameObject> CampaignPanel;
  platform::engine::Ref<platform::engine::Text> CampaignTitle;
  platform::engine::Ref<platform::engine::Button> FirstCampaignButton;
  platform::engine::Ref<platform::engine::Button> SecondCampaignButton;
  std::vector<platform::engine::Ref<platform::engine::Toggle>> TabToggles;
  platform::engine::Ref<platform::engine::GameObject> NewGameSetupPanel;
  platform::engine::Ref<platform::engine::GameObject> CompletedCampaignPanel;
  platform::engine::Ref<platform::engine::GameObject> NoticePanel;
  platform::engine::Ref<platform::engine::Text> NoticeTitle;
  platform::engine::Ref<platform::engine::Text> NoticeBody;
  platform::engine::Ref<platform::engine::Button> NoticeButton;
  // The notice's second answer, shown only when it asks (AskNotice); Escape presses it.
  platform::engine::Ref<platform::engine::Button> NoticeCancelButton;
  platform::engine::Ref<platform::engine::GameObject> StartHiddenPanelB;
  platform::engine::Ref<platform::engine::GameObject> StartHiddenPanelC;
  platform::engine::Ref<platform::engine::Prefab> DomesticInfoPrefab;
  platform::engine::Ref<platform::engine::Prefab> OverseasInfoPrefab;
  platform::engine::Ref<platform::engine::Button> InfoButton;
  platform::engine::Ref<platform::engine::GameObject> InfoParent;
  // Set by code.
  bool IsNewGameMode = false;
  bool ChosenCampaign = false;

  // ---- Start-up and online status ----
  void OpenOnlineArea();
  void RefreshRemoteStatus(platform::engine::Ref<platform::engine::GameObject> content);
  void ShowNotice(std::string_view titleKey, std::string_view bodyKey,
                  std::function<void()> action);
  // A notice that asks: its button reads Yes and runs the action, a second reads No and only
  // closes it, as Escape does.
  void AskNotice(std::string_view titleKey, std::string_view bodyKey, std::function<void()> action);
  void HideNotice();
  void OnSdkLoginFinished(bool ignored);
  // The pulse's alpha at a time (seconds).
  static float PulseAlpha(float time);

  // ---- Campaigns and new games ----
  // A save, or its backup copy, exists for the campaign.
  static bool CampaignSaveExists(std::string_view campaignName);
  void RefreshContinueButton();
  void SelectMode(bool newGame);
  void OnFirstCampaignClicked();
  void OnSecondCampaignClicked();
  void OpenNewGameSetupForChosen(bool flag);
  void ContinueCampaign(bool second);
  void OpenNewGameSetup(bool second, bool flag);
  void ShowNewGameSetupPanel();
  // startRound -1: derived from the stages before the stage count.
  void StartNewGame(int32_t stageCount, bool second, bool variant, int32_t startRound,
                    bool equalShares);
  void StartFirstAtStage(int32_t stage) { StartNewGame(stage, false, false, -1, false); }
  void StartSecondAtStage(int32_t stage) { StartNewGame(stage, true, false, -1, false); }
  void StartFirstVariantAtStage(int32_t stage) { StartNewGame(stage, false, true, -1, false); }
  void StartSecondVariantAtStage(int32_t stage) { StartNewGame(stage, true, true, -1, false); }
  void StartFirstLate() { StartNewGame(3, false, false, 39, false); }
  void StartFirstLateEqual() { StartNewGame(3, false, false, 39, true); }
  void StartSecondLate() { StartNewGame(2, true, false, 29, false); }
  void StartFirstVariantLate() { StartNewGame(3, false, true, 39, false); }
  void StartSecondVariantLate() { StartNewGame(2, true, true, 29, false); }
  // The campaign mode the new-game set-up panel was opened for (0 first, 1 second) and its flag.
  int32_t SetupCampaign() const { return setupCampaign_; }
  bool SetupFlag() const { return setupFlag_; }

  // ---- Levels, replays, settings, tools ----
  void Play();
  // The suspended level (slot 0) goes on where it was left: the analytics event, the resume as
  // a task of the next load, and the seeded game's launch.
  void StartResume();
  // The suspended level's replayer in the launch state, its configuration from the catalogue's
  // level of the seed's last digit (the level script's default level for an entry without a
  // preset). Throws when slot 0 holds no replay with a set-up, or the catalogue has no level of
  // that number.
  Promise<> ResumeSuspendedLevel();
  static Promise<> ResumeSuspendedLevelFrom(const std::vector<frontend::LevelCatalogue::Entry>&);
  void DiscardSuspendedLevel();
  // The tutorial replay the online service names; offline (any failure) the one that ships
  // with the game.
  void WatchTutorialReplay();
  // The featured replay of this build: read whole (configuration and command log checked)
  // before the launch state changes; any failure is written to the exception log, and the
  // replay that ships with the game plays instead.
  void WatchFeaturedReplay();
  // Watches a recorded level of data/ (a levelsim recording, resource path without ".json").
  // A recording that cannot be read or played says so in a popup; false then.
  static bool WatchShippedReplay(std::string_view path);
  void ReplayLastLevel();
  // The record of the id in RecordPanel.
  void ShowOnlineRecord(int32_t id);
  void FillRecordPanel(const nlohmann::json& reply);
  void SetOptionA(bool value);
  void SetOptionB(bool value);
  void SetOptionC(bool value);
  void SetFrameRate30() { SetFrameRate(30); }
  void SetFrameRate60() { SetFrameRate(60); }
  void RestoreTab();
  void SelectTab0();
  void SelectTab1();
  void SelectTab2();
  void Quit();
  void QuitNow();
  void DeleteAllData();
  void UnlockAll();
  void ResetUnlocks();
  void OpenSdkScreenA();
  void OpenSdkScreenB();
  void StartSdkLogin();
  void RunPlatformHooks();
  void OpenWebPage();
  bool IsIdle() const;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // The status check's steps after the data version is known.
  void RefreshWithStoredVersion(platform::engine::Ref<platform::engine::GameObject> content);
  void SetFrameRate(int32_t framesPerSecond);
  void ShowLevelList();
  void HandleTesterShortcuts();
  static void OpenChallengeFile(const std::string& path);

  base::Subscription loginFinished_;
  platform::engine::Ref<platform::engine::GameObject> infoPanel_;
  // The rows (y) of ColumnButtons as built.
  std::vector<float> columnRows_;
  int32_t setupCampaign_ = -1;
  bool setupFlag_ = false;
};

// Marks the menu's content object: the one the online status check shows.
class MenuContent final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(MenuContent);
};

}  // namespace frontend
