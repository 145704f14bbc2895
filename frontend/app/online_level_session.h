#pragma once

// OnlineLevelSession: the online level being played (the levels the online service offers in the
// menu): its id and the base path its result is posted to. Open takes a chosen menu entry:
// return to the menu's online page, post a finished local attempt, resume an unfinished one as a
// replay, or fetch the level and start it fresh. SubmitResult posts a finished level's result
// with its command log, also at the end of a level.
//
//   OnlineLevelSession::Open(entry).Catch(OnlineLevelSession::ShowOrRethrow).Done();
//   OnlineLevelSession::Instance()->SubmitResult(levelId, commands).Done();
//
// A local attempt is the slot information of kind 3, kept per online level (by the level id). A
// finished attempt that was posted is deleted, so it is not posted again at the next open; one
// that could not be posted because of a request error stays for a later attempt.
//
// Our rule: the base path is taken from the entry only when it is a path on the online service
// (starting with '/') or a URL of the service's own origin; any other value is refused, so a
// downloaded entry cannot send the player's results elsewhere. Main thread only.

#include <cstdint>
#include <exception>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "frontend/app/online_level_records.h"
#include "frontend/core/replay_record.h"
#include "frontend/util/behaviour_singleton.h"
#include "frontend/util/promise.h"
#include "platform/engine/core/ref.h"
#include "simulation/model/recorded_command.h"

namespace frontend {

class GlobalPopup;
class HttpResponse;

class OnlineLevelSession final : public BehaviourSingleton<OnlineLevelSession> {
 public:
  ENGINE_COMPONENT(OnlineLevelSession);

  // The slot-information kind of an online level's local attempt.
  static constexpr int32_t kAttemptSlotKind = 3;
  // The popup of a refused request whose error key holds a blocking record: the text of the key
  // with the hours left.
  static constexpr const char* kBlockedKey = "online_level.blocked";
  static constexpr const char* kBlockedHoursParameter = "hours";

  int32_t LevelId() const { return levelId_; }
  void SetLevelId(int32_t id) { levelId_ = id; }
  const std::string& ResultPath() const { return resultPath_; }
  void SetResultPath(std::string path) { resultPath_ = std::move(path); }
  void SetLevel(std::string path, int32_t id);

  static Promise<> Open(const OnlineLevelMenuEntry& entry);
  // Each returns false, after the launch-error popup, when the entry's level cannot be launched.
  static bool LaunchFromEntry(const OnlineLevelMenuEntry& entry);
  static bool LaunchReplayFromEntry(const OnlineLevelMenuEntry& entry, const ReplayRecord& record);
  // Posts {level id, command log, build number} to the result path with this session's level
  // id.
  Promise<HttpResponse> SubmitResult(int32_t levelId,
                                     const std::vector<simulation::RecordedCommand>& commands);

  // GETs on the base text joined with a path format filled with the numbers; the reply's JSON.
  static Promise<nlohmann::json> GetByTwoIdsAndText(int32_t a, int32_t b, const std::string& base);
  static Promise<nlohmann::json> GetByIdAndBase(int32_t id, const std::string& base);

  // The URL of a path on a base path (see the rule above); nothing for a base that is refused.
  static std::optional<std::string> ResolveBase(const std::string& base, std::string_view path);

  // Failure handlers. A request error ends there (the local attempt stays); any other error
  // deletes the local attempt and is thrown again.
  static void HandleSubmitFailure(const std::exception_ptr& error);
  // The connection-error popup for a network error; any other error is thrown again.
  static void ShowOrRethrow(const std::exception_ptr& error);
  // A request error whose error key holds a blocking record shows the hours left; otherwise as
  // ShowOrRethrow.
  static void ShowBlockedOrRethrow(const std::exception_ptr& error);
  // The hours from now to the end, rounded to the nearest whole number (halves to even).
  static int64_t HoursLeft(int64_t endTicks, int64_t nowTicks);

 private:
  std::string resultPath_;
  int32_t levelId_ = 0;
};

}  // namespace frontend
