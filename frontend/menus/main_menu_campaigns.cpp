// The main menu's campaign actions: continue a saved campaign, start a new one, start a new one
// at a later stage.
#include <spdlog/spdlog.h>

#include <algorithm>
#include <stdexcept>

#include "base/logging.h"
#include "frontend/app/game_session.h"
#include "frontend/app/scene_loader.h"
#include "frontend/core/analytics.h"
#include "frontend/core/localization.h"
#include "frontend/menus/main_menu.h"
#include "frontend/util/game_object_extensions.h"
#include "platform/engine/core/random.h"
#include "simulation/campaign/campaign.h"

namespace frontend {

using platform::engine::Random;
using platform::engine::Ref;

namespace {

void ShowButton(const Ref<platform::engine::Button>& button, bool shown) {
  if (button) button->gameObject()->SetActive(shown);
}

std::string CampaignName(bool second) {
  return std::string(second ? MainMenu::kSecondCampaignName : MainMenu::kFirstCampaignName);
}

}  // namespace

bool MainMenu::CampaignSaveExists(std::string_view campaignName) {
  // A campaign whose main file is gone still counts while its backup is there. The error_code form
  // of exists reports a file system error as false instead of throwing into the menu.
  if (SaveManager::SaveExists(campaignName)) return true;
  std::error_code ec;
  return std::filesystem::exists(SaveManager::GetBackupPath(SaveManager::GetSavePath(campaignName)),
                                 ec);
}

void MainMenu::RefreshContinueButton() {
  // This has to come before the layout below, which gives rows only to buttons that are active at
  // that moment.
  SetActive(ContinueButton,
            CampaignSaveExists(kFirstCampaignName) || CampaignSaveExists(kSecondCampaignName));
  // The rows as built, the first shown button in the first.
  if (columnRows_.size() != ColumnButtons.size()) {
    // The rows are captured once, before a button has been moved. Reading them again on a later
    // refresh would take the shifted positions for the built ones. An empty reference still adds
    // an entry, so the sizes match and the capture is not repeated.
    columnRows_.clear();
    for (const auto& button : ColumnButtons) {
      columnRows_.push_back(button ? button->anchoredPosition().y : 0.0f);
    }
  }
  // With rows at 100, 40 and -20 and the first button hidden, the second moves to 100 and the
  // third to 40. When the first shows again, each returns to its own row.
  std::size_t row = 0;
  for (const auto& button : ColumnButtons) {
    if (!button || !button->gameObject()->activeSelf()) continue;
    button->SetAnchoredPosition({button->anchoredPosition().x, columnRows_[row++]});
  }
}

void MainMenu::SelectMode(bool newGame) {
  // The click handlers and ContinueCampaign read this mode, so one pair of buttons serves both for
  // new games and for saved ones.
  IsNewGameMode = newGame;
  SetActive(CampaignPanel, true);
  if (CampaignTitle) {
    CampaignTitle->SetText(Localization::Get(newGame ? kNewGameTitleKey : kContinueTitleKey));
  }
  ShowButton(SecondCampaignButton, false);
  if (newGame) {
    ShowButton(FirstCampaignButton, true);
    ShowButton(SecondCampaignButton, true);
  } else {
    ShowButton(FirstCampaignButton, CampaignSaveExists(kFirstCampaignName));
    ShowButton(SecondCampaignButton, CampaignSaveExists(kSecondCampaignName));
  }
}

void MainMenu::OnFirstCampaignClicked() {
  // Remembered for OpenNewGameSetupForChosen, which takes the campaign from here and is given only
  // the flag.
  ChosenCampaign = false;
  if (!IsNewGameMode) {
    ContinueCampaign(false);
  } else if (!SaveProfile::Current().FlagA) {
    OpenNewGameSetup(false, false);
  } else {
    SetActive(CompletedCampaignPanel, true);
  }
}

void MainMenu::OnSecondCampaignClicked() {
  ChosenCampaign = true;
  if (!IsNewGameMode) {
    ContinueCampaign(true);
    return;
  }
  SaveProfile& profile = SaveProfile::Current();
  const std::string name(kSecondCampaignName);
  // The introductory notice is for a profile with none of the four flags, and only once: the
  // campaign's name goes into IdsC and is saved before the notice opens.
  const bool anyFlag = profile.FlagA || profile.FlagB || profile.FlagC || profile.FlagD;
  if (!anyFlag && std::find(profile.IdsC.begin(), profile.IdsC.end(), name) == profile.IdsC.end()) {
    profile.IdsC.push_back(name);
    SaveManager::SaveProfileRecord(profile);
    const Ref<MainMenu> self(this);
    ShowNotice(kSecondCampaignNoticeTitleKey, kSecondCampaignNoticeBodyKey, [self] {
      if (self) self->OpenNewGameSetup(true, false);
    });
  } else if (!profile.FlagC) {
    OpenNewGameSetup(true, false);
  } else {
    SetActive(CompletedCampaignPanel, true);
  }
}

void MainMenu::OpenNewGameSetupForChosen(bool flag) { OpenNewGameSetup(ChosenCampaign, flag); }

void MainMenu::ContinueCampaign(bool second) {
  if (IsNewGameMode) return;
  const std::string name = CampaignName(second);
  Analytics::Instance().LogEvent(std::string(kContinueTitleKey), std::string(kContinueEventKey),
                                 name);
  GameSession::LoadSaveGameIntoSession(name);
}

void MainMenu::OpenNewGameSetup(bool second, bool flag) {
  // Both values are stored before the overwrite notice or the panel opens, since the set-up
  // panel's choices are read back through SetupCampaign and SetupFlag.
  setupCampaign_ = second ? 1 : 0;
  setupFlag_ = flag;
  if (SaveManager::SaveExists(CampaignName(second))) {
    const Ref<MainMenu> self(this);
    ShowNotice(kOverwriteTitleKey, kOverwriteBodyKey, [self] {
      if (self) self->ShowNewGameSetupPanel();
    });
  } else {
    ShowNewGameSetupPanel();
  }
}

void MainMenu::ShowNewGameSetupPanel() { SetActive(NewGameSetupPanel, true); }

void MainMenu::StartNewGame(int32_t stageCount, bool second, bool variant, int32_t startRound,
                            bool equalShares) {
  const std::string campaignName = CampaignName(second);
  const std::string definitionName =
      campaignName + (variant ? std::string(kVariantSuffix) : std::string());
  std::shared_ptr<const simulation::CampaignDefinition> definition;
  // Empty entries are skipped and the first definition with the exact name wins; a variant is
  // found by the campaign's name with the suffix added.
  for (const auto& d : GameSession::Definitions()) {
    if (d && d->Name == definitionName) {
      definition = d;
      break;
    }
  }
  if (!definition) {
    throw std::invalid_argument(std::string(kMissingDefinitionPrefix) + definitionName +
                                std::string(kMissingDefinitionSuffix));
  }

  // Every range is checked on a trial campaign of the same seed before the running session is
  // replaced: a refused call leaves the player's game as it was.
  const uint64_t seed = static_cast<uint64_t>(Random::Range(0, 2147483647));
  const std::unique_ptr<simulation::Campaign> trial =
      simulation::Campaign::Create(definition, seed);
  const auto& stages = definition->Stages;
  // A count equal to the number of stages is allowed and marks the levels of all of them as
  // completed.
  if (stageCount < 0 || static_cast<std::size_t>(stageCount) > stages.size()) {
    throw std::out_of_range("MainMenu: stage count " + std::to_string(stageCount) +
                            " is outside 0.." + std::to_string(stages.size()));
  }
  const auto participants = static_cast<int32_t>(trial->Participants.size());
  // The division below needs at least one participant.
  if (participants == 0) throw std::out_of_range("MainMenu: the campaign has no participants");
  if (startRound == -1) {
    // The derived round is the number of level positions in the earlier stages divided by the
    // participants, rounded down: 10 positions and 4 participants give round 2.
    int64_t slots = 0;
    for (int32_t i = 0; i < stageCount; ++i) {
      slots += static_cast<int64_t>(stages[static_cast<std::size_t>(i)].LevelPositions.size());
    }
    startRound = static_cast<int32_t>(slots / participants);
  }
  // This bound also keeps the award loop below inside RoundValues, which it reads from 0 to
  // startRound - 1.
  if (startRound < 0 || static_cast<std::size_t>(startRound) > trial->RoundValues.size()) {
    throw std::out_of_range("MainMenu: start round " + std::to_string(startRound) +
                            " is outside 0.." + std::to_string(trial->RoundValues.size()));
  }

  // The save takes the name without the suffix, so a variant shares its campaign's save file.
  GameSession::SetSaveFileName(campaignName);
  GameSession::StartNewGame(definition, seed, std::string());
  GameSession::SetOptionA(stageCount == 0 && !second && !variant);
  // Fetched after StartNewGame, so the changes below go to the new session's campaign and not to
  // the trial one.
  simulation::Campaign& campaign = *GameSession::Campaign();
  const auto logger = base::GetLogger("MainMenu");

  int32_t earlyItems = 0;
  for (simulation::CampaignLevel& level : campaign.Levels) {
    if (level.StageIndex < stageCount) {
      level.CompletedRound = 1;
      ++earlyItems;
    }
  }
  logger->info("a new campaign starts after {} stages", stageCount);
  // The campaign stands in the round after the last one played: a start round of 0 gives round 1.
  campaign.Round = startRound + 1;
  logger->info("a new campaign starts after round {}", startRound);
  // One level per participant and round counts as played, and what the earlier stages do not
  // account for is completed in the current stage. With 39 rounds, 4 participants and 120 earlier
  // levels, 156 - 120 leaves 36. Zero or less marks none.
  int32_t more = startRound * participants - earlyItems;
  for (simulation::CampaignLevel& level : campaign.Levels) {
    if (more <= 0) break;
    if (level.StageIndex == stageCount) {
      level.CompletedRound = 1;
      --more;
    }
  }
  // The values of the rounds already played are added up and handed out one at a time to random
  // participants: values of 1, 1 and 2 make four draws.
  int64_t awards = 0;
  for (int32_t i = 0; i < startRound; ++i)
    awards += campaign.RoundValues[static_cast<std::size_t>(i)];
  for (int64_t i = 0; i < awards; ++i) {
    const int32_t pick = Random::Range(0, participants);
    campaign.Participants[static_cast<std::size_t>(pick)]->Share += 1;
  }
  if (equalShares) {
    // Equal shares overwrite the result of the draws, and every round value is set to 0, those of
    // the rounds still to come included.
    for (const auto& participant : campaign.Participants) participant->Share = 25;
    std::fill(campaign.RoundValues.begin(), campaign.RoundValues.end(), 0);
  }
  if (stageCount != 0) SceneLoader::State().CampaignLevelEnded = true;
  // Launched last, when the rounds, levels and shares of the session are complete.
  SceneLoader::LaunchDefaultCampaign();
}

}  // namespace frontend
