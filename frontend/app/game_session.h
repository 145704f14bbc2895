#pragma once

// GameSession: the context of the running game for the whole front end: the campaign
// definitions (loaded from the resources on first use), the running saved game with its
// campaign, level progress, options, text lists, statistics and replay, the file name of a
// running named save, a session value and flag, and the time of the last cloud upload. It starts
// new games, loads a saved game into the session, saves the campaign's progress (uploading it at
// most once per 600 seconds of game time) and answers the campaign-family tests.
//
//   GameSession::StartNewGame(definition, seed, "Lena");    // a new saved game, a new campaign
//   if (GameSession::HasCampaignDefinition() && GameSession::IsCampaignNamedA()) ...
//   GameSession::SaveCampaignProgress(true);                // save, maybe upload
//
// The state lives in the running engine (each new engine starts with none). The accessors of the
// running game need one: without a running saved game (or campaign, for the family tests) they
// throw std::logic_error; callers test Campaign() or HasCampaignDefinition() first. Main thread
// only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/app/save_manager.h"
#include "frontend/core/display_options.h"
#include "frontend/core/level_progress.h"
#include "frontend/core/platform_service.h"
#include "frontend/core/replay_record.h"
#include "frontend/core/save_game.h"
#include "frontend/core/session_options.h"
#include "simulation/campaign/campaign.h"
#include "simulation/campaign/campaign_definition.h"
#include "simulation/model/level_config.h"

namespace frontend {

// A change the bound campaign announced: the participant whose money changed, its money then,
// and the campaign's round.
struct CampaignChange {
  const simulation::Participant* Participant = nullptr;
  int32_t Money = 0;
  int32_t Round = 0;
};

class GameSession {
 public:
  // The resources folder of the campaign definitions (JSON text assets) and the prefix of level
  // configurations (LoadConfigText).
  static constexpr const char* kDefinitionsFolder = "campaigns";
  static constexpr const char* kConfigPrefix = "levels/";
  // The campaign families: a definition whose name holds text A (or B) is of family A (or B);
  // one whose name holds text C carries the variant mark. A and B are the two campaigns' save
  // names, which the shipped definitions carry as their names.
  static constexpr std::string_view kFamilyA = SaveManager::kSaveNameA;
  static constexpr std::string_view kFamilyB = SaveManager::kSaveNameB;
  static constexpr std::string_view kVariantMark = PlatformService::kVariantSuffix;
  // The on/off preferences of option A (the scripted tutorial, default on) and of the tips-off
  // option C (default on).
  static constexpr const char* kOptionAPreference = DisplayOptions::kTutorialOption.data();
  static constexpr const char* kOptionCPreference = DisplayOptions::kTipsOption.data();
  // The message of a save that cannot be loaded.
  static constexpr const char* kMissingSaveKey = "error.save_missing";
  // Cloud uploads are at most this far apart, in seconds of engine game time.
  static constexpr float kUploadIntervalSeconds = 600.0f;

  // ---- Definitions ----
  // Every definition of the resources folder in path order; an entry whose text does not read is
  // null (and logged).
  static const std::vector<std::shared_ptr<const simulation::CampaignDefinition>>& Definitions();
  static std::vector<std::shared_ptr<const simulation::CampaignDefinition>> LoadAllDefinitions();
  // The level configuration of the text asset kConfigPrefix + name. A missing asset is a
  // programming error (std::logic_error); a text that does not read throws LevelConfigException.
  static simulation::LevelConfig LoadConfigText(std::string_view name);
  // The first definition of that name, or null.
  static std::shared_ptr<const simulation::CampaignDefinition> FindDefinition(
      std::string_view name);

  // ---- The running game ----
  static const std::shared_ptr<SaveGame>& RunningSaveGame();
  static void SetRunningSaveGame(std::shared_ptr<SaveGame> save);
  // Null without a running saved game.
  static std::shared_ptr<simulation::Campaign> Campaign();
  static void SetCampaign(std::shared_ptr<simulation::Campaign> campaign);
  // Null when no campaign runs.
  static std::shared_ptr<const simulation::CampaignDefinition> CampaignDefinition();
  static bool HasCampaignDefinition() { return CampaignDefinition() != nullptr; }
  static bool IsCampaignNamedA();
  static bool IsCampaignNamedB();
  static bool IsCampaignNamedC();
  static std::optional<LevelProgress>& GetLevelProgress();
  static void SetLevelProgress(std::optional<LevelProgress> progress);
  static SessionOptions& Options();
  static void SetOptions(SessionOptions options);
  static bool OptionA();
  static void SetOptionA(bool value);
  static void SetOptionC(bool value);
  // Option C, else the negation of the tips preference (default on).
  static bool IsOptionCEnabled();
  static std::vector<std::string>& StringListA();
  static void SetStringListA(std::vector<std::string> list);
  static std::vector<std::string>& StringListB();
  static void SetStringListB(std::vector<std::string> list);
  // Null without a running saved game.
  static std::shared_ptr<ReplayRecord> GetReplayRecord();
  static void SetReplayRecord(std::shared_ptr<ReplayRecord> replay);
  static int64_t SessionValue();
  static void SetSessionValue(int64_t value);
  static bool Flag();
  static void SetFlag(bool value);
  static const std::string& SaveFileName();
  static void SetSaveFileName(std::string name);
  static float LastUploadTime();
  static void SetLastUploadTime(float time);
  // The player's income for the current campaign entry, set when a campaign level ends.
  static int32_t CampaignEntryIncome();
  static void SetCampaignEntryIncome(int32_t income);
  // The changes received from the bound campaign since it was bound.
  static std::vector<CampaignChange>& CampaignChanges();

  // ---- Operations ----
  // A new saved game with a new campaign of the definition for the seed; a player name that
  // names another participant makes that one the player (the two swap places).
  static void StartNewGame(std::shared_ptr<const simulation::CampaignDefinition> definition,
                           uint64_t seed, const std::string& playerName);
  static void CreateCampaign(std::shared_ptr<const simulation::CampaignDefinition> definition,
                             uint64_t seed, const std::string& playerName);
  // An empty campaign for the definition, to be filled from a stored record; no new saved game.
  static void StartCampaignFromRecord(
      std::shared_ptr<const simulation::CampaignDefinition> definition);
  static void BindCampaign(const std::shared_ptr<simulation::Campaign>& campaign);
  // Loads the named save into the session and launches its campaign (or its level in progress).
  // A save that cannot be loaded shows the missing-save popup and changes nothing.
  static void LoadSaveGameIntoSession(const std::string& fileName);
  // Saves the running game; with `upload`, starts a cloud upload when signed in and the last one
  // is at least 600 s of game time ago (or none happened). Every promise goes to the busy
  // overlay.
  static void SaveCampaignProgress(bool upload);

 private:
  static SaveGame& RequireSave();
  static const simulation::CampaignDefinition& RequireDefinition();
};

}  // namespace frontend
