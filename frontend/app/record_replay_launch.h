#pragma once

// RecordReplayLaunch: the launch of a downloaded level record, a replay of another player's
// campaign level: the record becomes a level set-up, the offers and bought items of the running
// campaign's definition and a command log, and SceneLoader::LaunchRecordedLevel starts it.
//
//   CampaignSession::Current().RequestRecord(...)   // the campaign panel's download
//       .Then([entry, owner](const nlohmann::json& reply) {
//         RecordReplayLaunch::OnRecordLoaded(DownloadedLevelRecord::FromJson(reply),
//                                            entry.number, entry.slot, owner);
//       });
//
// A record that does not read (its command log, its level entry) shows the launch-error popup
// and launches nothing. Main thread only.

#include <cstdint>

#include "frontend/app/online_level_records.h"
#include "platform/engine/core/game_object.h"

namespace frontend {

class RecordReplayLaunch {
 public:
  // `entryNumber` is the clicked entry's first number (the launch's year value), `slotNumber`
  // its slot, `ownerId` the record owner's user id. False when nothing was launched.
  static bool OnRecordLoaded(const DownloadedLevelRecord& record, int32_t entryNumber,
                             int32_t slotNumber, int32_t ownerId);
  // The panel's busy object, hidden again when the download settles.
  static void HideBusy(const platform::engine::Ref<platform::engine::GameObject>& busy);
};

}  // namespace frontend
