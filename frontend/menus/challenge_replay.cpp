/*
 * Turns a downloaded reply into a seed-challenge launch in two stages: the reply and its
 * configuration are read first, and only then is launch state changed, so a reply that does not
 * read leaves the pending request as it was.
 */
#include "frontend/menus/challenge_replay.h"

#include <spdlog/spdlog.h>

#include <exception>
#include <stdexcept>
#include <utility>

#include "base/logging.h"
#include "frontend/app/scene_loader.h"
#include "frontend/menus/replay_download_tools.h"

namespace frontend {

bool ChallengeReplay::Launch(const nlohmann::json& reply, const LevelLaunchInfo& launchInfo,
                             std::optional<LaunchRequest> returnRequest) {
  DownloadedReplay replay;
  simulation::LevelConfig config;
  try {
    replay = ReadDownloadedReplay(reply);
    config = LaunchInputs::ReadConfig(replay.ConfigJson);
  } catch (const std::exception& e) {
    base::GetLogger("ChallengeReplay")->warn("a replay that does not read: {}", e.what());
    SceneLoader::ShowLaunchError(e);
    return false;
  }
  // Stored before the launch call; without a return request an earlier pending one is not
  // overwritten here.
  if (returnRequest) SceneLoader::State().PendingRequest = std::move(returnRequest);
  SceneLoader::LaunchSeedChallenge(replay.Slot, replay.Level.ToLevelSetup(), config,
                                   std::move(replay.Commands), replay.SeedRecord, launchInfo);
  return true;
}

}  // namespace frontend
