#pragma once

// PendingChallengeResult: the result of an online-challenge level that is not yet accepted by the
// online service: the challenge, the profit, the build that played it and the command log. The
// level script stores it when the level ends (in the save-file store's suspended-level file, with
// a backup copy) and posts it; PendingChallengeUpload posts a stored one again until the service
// accepts it or refuses it for good, so a result survives a failed upload, a lost connection and
// a restart of the game.
//
//   PendingChallengeResult(challengeId, commands, profit, BuildConfig::BuildNumber()).Store();
//   std::optional<PendingChallengeResult> pending = PendingChallengeResult::Load();
//
// PendingChallengeUpload: the component that runs the upload (the online challenge panel wires
// its challenge id and its refresh). A refusal is definitive only for a 4xx reply other than 401,
// 408 and 429 (then the result is deleted); after any other failure the result stays and the post
// is retried after a pause that doubles from 2 s up to 5 min. A stored result of another challenge
// or another build is deleted without a post. Main thread only.

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

#include "frontend/core/suspended_level_record.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/mono_behaviour.h"
#include "simulation/model/recorded_command.h"

namespace frontend {

struct PendingChallengeResult {
  int32_t challengeId = 0;
  int32_t profit = 0;
  int32_t buildNumber = 0;
  std::vector<simulation::RecordedCommand> commands;

  PendingChallengeResult() = default;
  PendingChallengeResult(int32_t challengeId, std::vector<simulation::RecordedCommand> commands,
                         int32_t profit, int32_t buildNumber);

  // The stored form (the suspended-level record: values A, B and C are the challenge, the
  // profit and the build number).
  SuspendedLevelRecord ToRecord() const;
  static PendingChallengeResult FromRecord(SuspendedLevelRecord record);

  // Writes it as the stored result (with a backup copy); errors are logged.
  void Store() const;
  // The stored result; none when there is none or it cannot be read.
  static std::optional<PendingChallengeResult> Load();
  static void Delete();

  // Whether a failed post means the service refused the result for good: an HTTP error reply of
  // status 400 to 499 other than 401 (signed out), 408 (timed out) and 429 (too many requests).
  static bool IsDefinitiveRefusal(const std::exception_ptr& error);

  friend bool operator==(const PendingChallengeResult&, const PendingChallengeResult&) = default;
};

class PendingChallengeUpload final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(PendingChallengeUpload);

  // The first pause after a failed post, and the longest.
  static constexpr float kFirstRetrySeconds = 2.0f;
  static constexpr float kMaxRetrySeconds = 300.0f;
  static constexpr int32_t kNoChallenge = -1;

  // The id of the challenge the panel has loaded (kNoChallenge until then).
  std::function<int32_t()> currentChallengeId;
  // Run once the service has accepted the result.
  std::function<void()> onUploaded;

  // The pause before the next post.
  float RetryDelay() const { return retryDelay_; }
  bool IsBusy() const { return busy_; }
  bool IsDone() const { return done_; }

  platform::engine::IEnumerator SubmitPendingResult();

 protected:
  void Start() override;

 private:
  bool done_ = false;
  bool busy_ = false;
  float retryDelay_ = kFirstRetrySeconds;
};

}  // namespace frontend
