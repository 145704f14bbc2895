#pragma once

// The replay of a ranked online-challenge entry or of a level's result, as the online service
// sends it (the stored-replay reply: the command log and the level entry). Launch reads the reply
// with the bounded command-log decoder, the configuration with the checked configuration reader
// and the override ids through the override registry of the launch; a reply that does not read
// shows the launch-error popup and launches nothing. With a return request, the level comes back
// to the screen that stored it (the ranking's challenge, mode and page).
//
//   service->GetByTwoIds(challengeId, entryId).Then([=](const nlohmann::json& reply) {
//     ChallengeReplay::Launch(reply, LevelLaunchInfo::CreateFree(name, start, end),
//                             LaunchRequest::CreateMode1(mode, page, index));
//   });
//
// Main thread only.

#include <nlohmann/json.hpp>
#include <optional>

#include "frontend/app/level_launch_info.h"

namespace frontend {

struct ChallengeReplay {
  // True when the replay was launched.
  static bool Launch(const nlohmann::json& reply, const LevelLaunchInfo& launchInfo,
                     std::optional<LaunchRequest> returnRequest);
};

}  // namespace frontend
