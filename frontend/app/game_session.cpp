/*
 * Holds the state of the running game and moves it between new game, load, replay and save. The
 * state lives in one SessionState per engine, reached through GameSessionLocals; the campaign,
 * options, lists and replay record sit inside its SaveGame, so their setters throw until a save
 * exists. StartNewGame therefore installs a save first and then creates and binds the campaign.
 * Loading goes through StartNewGame too and afterwards puts the loaded save in place, while
 * SaveCampaignProgress writes the state out and may start an upload.
 */
#include "frontend/app/game_session.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

#include "frontend/app/busy_overlay.h"
#include "frontend/app/campaign_session.h"
#include "frontend/app/cloud_upload.h"
#include "frontend/app/grandpump_challenge.h"
#include "frontend/app/online_level_session.h"
#include "frontend/app/online_service.h"
#include "frontend/app/replay_rules_error.h"
#include "frontend/app/save_manager.h"
#include "frontend/app/scene_loader.h"
#include "frontend/core/localization.h"
#include "frontend/core/platform_service.h"
#include "frontend/core/prefs_helper.h"
#include "frontend/core/unlock_record.h"
#include "frontend/ui/popups/global_popup.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/engine_local.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/text_asset.h"
#include "platform/engine/core/time.h"
#include "simulation/campaign/campaign_definition_json.h"
#include "simulation/level/command_replayer.h"
#include "simulation/model/command_recorder.h"

namespace frontend {

using platform::engine::Debug;
using platform::engine::Ref;
using platform::engine::Resources;
using platform::engine::TextAsset;
using Definition = simulation::CampaignDefinition;

namespace {

// Everything the static GameSession methods share. Values directly in here, such as the file name
// and the upload time, outlive a change of saved game; whatever is in saveGame is replaced with
// it.
struct SessionState {
  bool definitionsLoaded = false;
  std::vector<std::shared_ptr<const Definition>> definitions;
  // Room for four changes is reserved up front; BindCampaign empties the list with clear(), which
  // keeps that storage.
  std::vector<CampaignChange> campaignChanges = [] {
    std::vector<CampaignChange> changes;
    changes.reserve(4);
    return changes;
  }();
  // Null while no game runs. Getters such as Campaign() and GetReplayRecord() pass that on as
  // null, while those built on RequireSave throw.
  std::shared_ptr<SaveGame> saveGame;
  int64_t sessionValue = 0;
  std::string saveFileName;
  bool flag = false;
  // Engine time in seconds at which the last upload started; zero or less means none yet, which
  // makes the next requested upload due at once.
  float lastUploadTime = 0.0f;
  int32_t campaignEntryIncome = 0;
  // The bound campaign's participants' change events.
  std::vector<base::Subscription> campaignSubscriptions;
};

SessionState& GameSessionLocals() { return platform::engine::EngineLocal<SessionState>::Get(); }

[[noreturn]] void NoRunningGame(const char* what) {
  throw std::logic_error(std::string("GameSession: ") + what + " needs a running saved game");
}

}  // namespace

// ---- Definitions ----

const std::vector<std::shared_ptr<const Definition>>& GameSession::Definitions() {
  SessionState& state = GameSessionLocals();
  if (!state.definitionsLoaded) {
    // Set before the load, so the folder is read at most once per state, even if some of its
    // definitions turn out to be unreadable.
    state.definitionsLoaded = true;
    state.definitions = LoadAllDefinitions();
  }
  return state.definitions;
}

std::vector<std::shared_ptr<const Definition>> GameSession::LoadAllDefinitions() {
  const std::vector<Ref<TextAsset>> assets = Resources::LoadAll<TextAsset>(kDefinitionsFolder);
  // One slot per asset, null at first. A definition that can't be parsed leaves its slot null, so
  // positions still match the assets and users of the list have to check for null.
  std::vector<std::shared_ptr<const Definition>> definitions(assets.size());
  for (std::size_t i = 0; i < assets.size(); ++i) {
    // The try is inside the loop, so one broken definition is logged and the rest still load.
    try {
      definitions[i] = std::make_shared<const Definition>(
          simulation::ReadCampaignDefinitionJson(assets[i]->text()));
    } catch (const std::exception& e) {
      Debug::LogError("GameSession: the campaign definition '" + assets[i]->name() +
                      "' cannot be read");
      Debug::LogException(e);
    }
  }
  return definitions;
}

simulation::LevelConfig GameSession::LoadConfigText(std::string_view name) {
  const std::string path = std::string(kConfigPrefix) + std::string(name);
  const Ref<TextAsset> asset = Resources::Load<TextAsset>(path);
  // Unlike a broken definition, a missing configuration is an error for the caller: there is no
  // empty result to fall back on.
  if (!asset) throw std::logic_error("GameSession: no level configuration at '" + path + "'");
  return simulation::LevelConfig::FromJson(asset->text());
}

std::shared_ptr<const Definition> GameSession::FindDefinition(std::string_view name) {
  for (const auto& definition : Definitions()) {
    // The null check is needed for the slots of unreadable definitions. If two share a name, the
    // first in load order wins.
    if (definition && definition->Name == name) return definition;
  }
  return nullptr;
}

// ---- The running game ----

SaveGame& GameSession::RequireSave() {
  SessionState& state = GameSessionLocals();
  // The message reads "GameSession: this needs a running saved game".
  if (!state.saveGame) NoRunningGame("this");
  return *state.saveGame;
}

const simulation::CampaignDefinition& GameSession::RequireDefinition() {
  const auto definition = CampaignDefinition();
  if (!definition) throw std::logic_error("GameSession: the family tests need a running campaign");
  // The local pointer ends here, but the campaign in the save holds the definition as well, so the
  // reference stays valid for as long as that campaign keeps it.
  return *definition;
}

const std::shared_ptr<SaveGame>& GameSession::RunningSaveGame() {
  return GameSessionLocals().saveGame;
}

void GameSession::SetRunningSaveGame(std::shared_ptr<SaveGame> save) {
  GameSessionLocals().saveGame = std::move(save);
}

std::shared_ptr<simulation::Campaign> GameSession::Campaign() {
  const auto& save = GameSessionLocals().saveGame;
  return save ? save->campaign : nullptr;
}

void GameSession::SetCampaign(std::shared_ptr<simulation::Campaign> campaign) {
  // Only stores the pointer. Change events are not followed until BindCampaign is called for the
  // same campaign.
  RequireSave().campaign = std::move(campaign);
}

std::shared_ptr<const Definition> GameSession::CampaignDefinition() {
  const auto campaign = Campaign();
  return campaign ? campaign->Definition : nullptr;
}

// The three name tests look for a part of the name, so they don't exclude each other: StartNewGame
// asks for B without C. Each throws when no campaign is running.
bool GameSession::IsCampaignNamedA() {
  return RequireDefinition().Name.find(kFamilyA) != std::string::npos;
}
bool GameSession::IsCampaignNamedB() {
  return RequireDefinition().Name.find(kFamilyB) != std::string::npos;
}
bool GameSession::IsCampaignNamedC() {
  return RequireDefinition().Name.find(kVariantMark) != std::string::npos;
}

std::optional<LevelProgress>& GameSession::GetLevelProgress() {
  return RequireSave().levelProgress;
}
void GameSession::SetLevelProgress(std::optional<LevelProgress> progress) {
  RequireSave().levelProgress = std::move(progress);
}
SessionOptions& GameSession::Options() { return RequireSave().options; }
void GameSession::SetOptions(SessionOptions options) { RequireSave().options = std::move(options); }
bool GameSession::OptionA() { return Options().OptionA; }
void GameSession::SetOptionA(bool value) { Options().OptionA = value; }
void GameSession::SetOptionC(bool value) { Options().OptionC = value; }
bool GameSession::IsOptionCEnabled() {
  if (Options().OptionC) return true;
  // The preference is stored the other way round: when it reads true, the option is off, unless
  // the save itself has switched it on above.
  return !PrefsHelper::GetBool(kOptionCPreference, 1);
}
std::vector<std::string>& GameSession::StringListA() { return RequireSave().stringListA; }
void GameSession::SetStringListA(std::vector<std::string> list) {
  RequireSave().stringListA = std::move(list);
}
std::vector<std::string>& GameSession::StringListB() { return RequireSave().stringListB; }
void GameSession::SetStringListB(std::vector<std::string> list) {
  RequireSave().stringListB = std::move(list);
}
std::shared_ptr<ReplayRecord> GameSession::GetReplayRecord() {
  const auto& save = GameSessionLocals().saveGame;
  return save ? save->replayRecord : nullptr;
}
void GameSession::SetReplayRecord(std::shared_ptr<ReplayRecord> replay) {
  RequireSave().replayRecord = std::move(replay);
}
int64_t GameSession::SessionValue() { return GameSessionLocals().sessionValue; }
void GameSession::SetSessionValue(int64_t value) { GameSessionLocals().sessionValue = value; }
bool GameSession::Flag() { return GameSessionLocals().flag; }
void GameSession::SetFlag(bool value) { GameSessionLocals().flag = value; }
const std::string& GameSession::SaveFileName() { return GameSessionLocals().saveFileName; }
void GameSession::SetSaveFileName(std::string name) {
  GameSessionLocals().saveFileName = std::move(name);
}
float GameSession::LastUploadTime() { return GameSessionLocals().lastUploadTime; }
void GameSession::SetLastUploadTime(float time) { GameSessionLocals().lastUploadTime = time; }
int32_t GameSession::CampaignEntryIncome() { return GameSessionLocals().campaignEntryIncome; }
void GameSession::SetCampaignEntryIncome(int32_t income) {
  GameSessionLocals().campaignEntryIncome = income;
}
std::vector<CampaignChange>& GameSession::CampaignChanges() {
  return GameSessionLocals().campaignChanges;
}

// ---- Operations ----

void GameSession::StartNewGame(std::shared_ptr<const Definition> definition, uint64_t seed,
                               const std::string& playerName) {
  // Checked before anything is replaced, so a null definition leaves the running game as it was.
  if (!definition) throw std::invalid_argument("GameSession: a new game needs a definition");
  // The definition carries its level configuration and definition itself; every campaign level
  // reads them afresh.
  GameSessionLocals().saveGame = std::make_shared<SaveGame>();
  // Needs the new save from the line above, because SetCampaign throws without one. The definition
  // is copied into the call, not moved, as its name is still used below.
  CreateCampaign(definition, seed, playerName);
  Debug::Log("GameSession: a new game of '" + definition->Name + "' started");
  SetOptions(SessionOptions());
  // The name tests need a running campaign, so this can't move above CreateCampaign. The option is
  // on only if the preference is set, the name matches B but not C, and this is not a campaign
  // game.
  const bool optionA = PrefsHelper::GetBool(kOptionAPreference, 1) && IsCampaignNamedB() &&
                       !IsCampaignNamedC() && !SceneLoader::IsCampaignGame();
  SetOptionA(optionA);
  Options().OptionB = optionA;
  GameSessionLocals().flag = false;
}

void GameSession::CreateCampaign(std::shared_ptr<const Definition> definition, uint64_t seed,
                                 const std::string& playerName) {
  std::shared_ptr<simulation::Campaign> campaign =
      simulation::Campaign::Create(std::move(definition), seed);
  SetCampaign(campaign);
  // Binding before the swap below is fine: the handlers point at the participants themselves, and
  // the swap only exchanges the places of their pointers.
  BindCampaign(campaign);
  auto& participants = campaign->Participants;
  // Without a name, or with fewer than two participants, the order stays as created. An unknown
  // name has the same result further down.
  if (playerName.empty() || participants.size() < 2) return;
  const auto found = std::find_if(participants.begin(), participants.end(),
                                  [&](const auto& p) { return p->Name == playerName; });
  if (found == participants.end()) return;
  // Puts the named participant first by exchanging two places, not by shifting the rest: {A, B, C}
  // with C named becomes {C, B, A}.
  std::iter_swap(participants.begin(), found);
}

// Builds a campaign that has nothing but its definition and does not bind it, so no changes are
// recorded until BindCampaign is called. A running save is required.
void GameSession::StartCampaignFromRecord(std::shared_ptr<const Definition> definition) {
  auto campaign = std::make_shared<simulation::Campaign>();
  campaign->Definition = std::move(definition);
  SetCampaign(std::move(campaign));
}

void GameSession::BindCampaign(const std::shared_ptr<simulation::Campaign>& campaign) {
  SessionState& state = GameSessionLocals();
  // The old subscriptions go first, so binding the same campaign twice doesn't record each change
  // twice. A null campaign just ends the recording and empties the list.
  state.campaignSubscriptions.clear();
  state.campaignChanges.clear();
  if (!campaign) return;
  // A participant's change event carries no arguments: the change is read when it is raised.
  // The campaign is held weakly, so a replaced campaign's handlers do nothing.
  std::weak_ptr<simulation::Campaign> weak = campaign;
  for (const auto& participant : campaign->Participants) {
    const simulation::Participant* p = participant.get();
    state.campaignSubscriptions.push_back(participant->Changed.Subscribe([weak, p] {
      // Holding the campaign for the length of the handler also keeps its participants alive,
      // which makes the plain pointer p usable below.
      const auto bound = weak.lock();
      if (!bound) return;
      // Stores the money and round as they are at this moment, so later changes don't alter
      // earlier entries.
      GameSessionLocals().campaignChanges.push_back(CampaignChange{p, p->Money(), bound->Round});
    }));
  }
}

void GameSession::LoadSaveGameIntoSession(const std::string& fileName) {
  std::optional<SaveGame> loaded = SaveManager::LoadSaveGame(fileName);
  // A save that can't be loaded ends here with a message, before the running game or the platform
  // data is touched.
  if (!loaded) {
    GlobalPopup::ShowMessage(Localization::Get(kMissingSaveKey));
    return;
  }
  auto save = std::make_shared<SaveGame>(std::move(*loaded));
  if (!save->campaign || !save->campaign->Definition) {
    throw std::logic_error("GameSession: the save '" + fileName + "' holds no bound campaign");
  }
  // These two pointers keep the loaded campaign and its definition at hand while StartNewGame
  // below installs a save and campaign of its own.
  const std::shared_ptr<simulation::Campaign> campaign = save->campaign;
  const std::shared_ptr<const Definition> definition = campaign->Definition;
  IPlatformService& platform = PlatformService::Instance();
  platform.SetCampaignCode(PlatformService::GetCampaignCode(definition->Name));
  // Rounds count from 1900, so round 5 is reported as 1905.
  platform.SetYear(campaign->Round + 1900);
  platform.SetPlayerShare(campaign->Player().Share);
  // Used for its resets, such as clearing the session flag. The campaign and options it creates
  // belong to a temporary save that the next line replaces, so the loaded options are the ones
  // that remain.
  StartNewGame(definition, campaign->InitialSeed, std::string());
  GameSessionLocals().saveGame = save;
  SetCampaign(campaign);
  SceneLoader::State().LevelStatistics = save->levelStatistics;
  // Has to come after StartNewGame, which bound its own temporary campaign; without this call,
  // changes in the loaded one would go unrecorded.
  BindCampaign(campaign);
  GameSessionLocals().saveFileName = fileName;

  // A copy of the pointer, so the record outlives the moment the catch block below removes it from
  // the save.
  const std::shared_ptr<ReplayRecord> replay = save->replayRecord;
  // With no recorded commands there is no level to resume, and control falls through to the
  // default launch at the end.
  if (replay && !replay->Commands.empty()) {
    LaunchState& launch = SceneLoader::State();
    try {
      launch.IsReplay = true;
      simulation::LevelConfig config = campaign->BuildLevelConfig(campaign->Player());
      simulation::LevelSetup setup;
      if (replay->SpecialLevel) {
        // The campaign's special level: the definition's set-up with the campaign's level start
        // money and the replay's seed.
        setup = definition->LevelSetupTemplate;
        setup.StartMoney = campaign->GetLevelStartMoney();
        setup.Seed = replay->Seed;
      } else {
        setup = campaign->BuildLevelSetup(campaign->Player());
      }
      auto recorder =
          SceneLoader::RecorderOf(*replay, std::move(config), setup, definition->LevelDefinition);
      // The replayer is complete before the launch call, so an error in the configuration, set-up
      // or record is caught before any scene is asked for.
      launch.Replayer = std::make_shared<simulation::CommandReplayer>(
          simulation::CommandReplayer::FromReplayData(std::move(recorder), replay->LaunchSlot));
      SceneLoader::LaunchCampaignMenuGame();
      launch.LaunchSlot = replay->LaunchSlot;
      // Skips the default launch below, which is meant for saves without a level to resume and for
      // failed replays.
      return;
    } catch (const std::exception& e) {
      Debug::LogException(e);
      // The campaign goes on without the level in progress; the player learns why.
      if (dynamic_cast<const ReplayRulesError*>(&e) != nullptr) {
        GlobalPopup::ShowMessage(Localization::Get(ReplayRulesError::kMessageKey));
      }
      // Only the special level clears this mark here; for another level the campaign is left as
      // loaded.
      if (replay->SpecialLevel) campaign->LevelInProgress = false;
      // Taken out of the save so that saving the campaign again doesn't carry along a record that
      // couldn't be replayed.
      SetReplayRecord(nullptr);
      // Undoes the launch state set in the try block, so the default launch below doesn't start as
      // a replay.
      launch.IsReplay = false;
      launch.Replayer.reset();
    }
  }
  SceneLoader::LaunchDefaultCampaign();
}

void GameSession::SaveCampaignProgress(bool upload) {
  SessionState& state = GameSessionLocals();
  const float now = platform::engine::Time::time();
  // With the last upload at 100 seconds, the next is due once the time reaches 100 plus the
  // interval.
  const bool due = upload && (state.lastUploadTime <= 0.0f ||
                              state.lastUploadTime + kUploadIntervalSeconds <= now);
  const std::shared_ptr<simulation::Campaign> campaign = Campaign();
  // The two halves of this method depend on the same test: a campaign outside a campaign game is
  // saved under its file name here, while a campaign game saves its level progress to a slot at
  // the end.
  if (campaign && !SceneLoader::IsCampaignGame()) {
    if (state.saveFileName.empty()) {
      Debug::LogWarning("GameSession: the campaign has no save file name; it is not saved");
      // The rejected promise is how the failure reaches the player, through the same overlay that
      // shows an upload.
      BusyOverlay::ShowWhile(Promise<>::Rejected(std::make_exception_ptr(
          std::logic_error("GameSession: the campaign has no save file name"))));
      return;
    }
    const Ref<GrandpumpCampaignChallenge> challenge =
        GrandpumpChallenge::Current().As<GrandpumpCampaignChallenge>();
    // Bests are kept per campaign name and set of options, and count only once the player has won.
    // They are written before the campaign itself, so a failure to save the campaign doesn't lose
    // them.
    if (challenge && campaign->HasPlayerWon()) {
      UnlockRecord& record = UnlockRecord::Instance();
      const std::string& name = campaign->Def().Name;
      const ChallengeOptions options = challenge->Options();
      const int32_t money = campaign->Player().Money();
      auto found =
          std::find_if(record.ChallengeBests.begin(), record.ChallengeBests.end(),
                       [&](const ChallengeBestEntry& entry) {
                         // An entry without options matches no challenge.
                         return entry.Name == name && entry.Options && *entry.Options == options;
                       });
      if (found == record.ChallengeBests.end()) {
        record.ChallengeBests.push_back(ChallengeBestEntry{name, options, money});
      } else if (found->BestMoney < money) {
        found->BestMoney = money;
      }
      SaveManager::SaveUnlockRecord(record);
    }
    if (!SaveManager::SaveSaveGame(*state.saveGame, state.saveFileName)) {
      // Not kept on this device: an upload now would send the files as they were before, so
      // nothing is sent, and the player is told (the notice's "not saved" text).
      BusyOverlay::ShowWhile(Promise<>::Rejected(std::make_exception_ptr(SaveWriteError(
          "GameSession: the campaign could not be saved as " + state.saveFileName))));
      return;
    }
    if (due) {
      const Ref<OnlineService> online = OnlineService::Instance();
      if (online && online->IsLoggedIn()) {
        // Marked when the upload starts, not when it ends, so one that fails also counts towards
        // the interval. When nobody is signed in the time stays unchanged, and the next requested
        // upload is due again.
        state.lastUploadTime = now;
        BusyOverlay::ShowWhile(CloudUpload::Start());
        return;
      }
      // Nothing was sent: the overlay says so rather than "saved".
      BusyOverlay::ShowWhile(Promise<CloudUploadResult>::Resolved(CloudUploadResult::NotSignedIn));
    }
  }
  // Without level progress there is nothing to put into the slot, so the call ends without showing
  // the overlay.
  if (SceneLoader::IsCampaignGame() && state.saveGame && state.saveGame->levelProgress) {
    BusyOverlay::ShowWhile(
        SaveManager::SaveSlot(*state.saveGame, CampaignSession::Current().CurrentSlot(), true));
  }
}

}  // namespace frontend
