/*
 * Turns a challenge result into a suspended-level record and back, and posts a stored one until it
 * is settled. SubmitPendingResult loads the result, waits for the panel's challenge id and drops a
 * result that does not match it or the running build. It then posts in a loop where the reply
 * handlers report back through done_ and busy_. The stored copy is deleted only on acceptance,
 * definitive refusal or mismatch, so any other ending leaves it for a later run.
 */
#include "frontend/app/pending_challenge_result.h"

#include <algorithm>
#include <utility>

#include "frontend/app/build_config.h"
#include "frontend/app/http_response.h"
#include "frontend/app/online_service.h"
#include "frontend/app/save_manager.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/yield_instructions.h"

namespace frontend {

using platform::engine::Debug;
using platform::engine::Ref;

PendingChallengeResult::PendingChallengeResult(int32_t challengeId,
                                               std::vector<simulation::RecordedCommand> commands,
                                               int32_t profit, int32_t buildNumber)
    : challengeId(challengeId),
      profit(profit),
      buildNumber(buildNumber),
      commands(std::move(commands)) {}

SuspendedLevelRecord PendingChallengeResult::ToRecord() const {
  SuspendedLevelRecord record;
  record.ValueA = challengeId;
  record.ValueB = profit;
  record.ValueC = buildNumber;
  record.Commands = commands;
  return record;
}

PendingChallengeResult PendingChallengeResult::FromRecord(SuspendedLevelRecord record) {
  // The constructor takes the commands second, so ValueB and ValueC follow them as profit and
  // build number. Swapping those two would still compile; keep the order in step with ToRecord.
  return PendingChallengeResult(record.ValueA, std::move(record.Commands), record.ValueB,
                                record.ValueC);
}

void PendingChallengeResult::Store() const { SaveManager::SaveSuspendedLevel(ToRecord()); }

std::optional<PendingChallengeResult> PendingChallengeResult::Load() {
  std::optional<SuspendedLevelRecord> record = SaveManager::LoadSuspendedLevel();
  if (!record) return std::nullopt;
  return FromRecord(std::move(*record));
}

void PendingChallengeResult::Delete() { SaveManager::DeleteSuspendedLevel(); }

// Rethrows the stored exception to find its type. A 404 reply gives true; 429, 500 or an exception
// of another type gives false, which keeps the result for another try.
bool PendingChallengeResult::IsDefinitiveRefusal(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const HttpRequestException& e) {
    if (e.IsNetworkError || !e.IsHttpError) return false;
    const int64_t status = e.StatusCode;
    return status >= 400 && status < 500 && status != 401 && status != 408 && status != 429;
  } catch (...) {
    return false;
  }
}

void PendingChallengeUpload::Start() { StartCoroutine(SubmitPendingResult()); }

platform::engine::IEnumerator PendingChallengeUpload::SubmitPendingResult() {
  std::optional<PendingChallengeResult> stored = PendingChallengeResult::Load();
  if (!stored) co_return;
  Debug::Log("PendingChallengeUpload: a challenge result waits to be sent");
  // An unset currentChallengeId counts as not loaded, so the wait goes on until the panel sets it
  // and it returns a real id.
  const platform::engine::WaitUntil challengeLoaded(
      [this] { return currentChallengeId && currentChallengeId() != kNoChallenge; });
  co_await challengeLoaded;
  const int32_t current = currentChallengeId();
  if (stored->challengeId != current || stored->buildNumber != BuildConfig::BuildNumber()) {
    Debug::Log("PendingChallengeUpload: the stored result belongs to challenge " +
               std::to_string(stored->challengeId) + " of build " +
               std::to_string(stored->buildNumber) + "; it is dropped");
    PendingChallengeResult::Delete();
    co_return;
  }
  done_ = false;
  busy_ = false;
  retryDelay_ = kFirstRetrySeconds;
  const Ref<PendingChallengeUpload> self(this);
  while (true) {
    const Ref<OnlineService> online = OnlineService::Instance();
    if (!online) co_return;
    // Set before the post, so a Finally that runs early is not overwritten and the wait below
    // cannot hang.
    busy_ = true;
    Debug::Log("PendingChallengeUpload: sending the challenge result");
    online->SubmitReplay(stored->profit, stored->commands, stored->challengeId)
        .Then(
            [self](const HttpResponse&) {
              Debug::Log("PendingChallengeUpload: the challenge result was accepted");
              // Deletion comes before the check of self: an accepted result must go even if the
              // component is gone, or it would be posted again.
              PendingChallengeResult::Delete();
              if (!self) return;
              self->done_ = true;
              if (self->onUploaded) self->onUploaded();
            },
            [self](const std::exception_ptr& error) {
              // Returning with done_ still false sends the loop on to its pause and the next post.
              if (!PendingChallengeResult::IsDefinitiveRefusal(error)) return;
              Debug::LogException(error);
              Debug::Log("PendingChallengeUpload: the service refused the result; it is dropped");
              PendingChallengeResult::Delete();
              if (self) self->done_ = true;
            })
        .Finally([self] {
          if (self) self->busy_ = false;
        })
        .Done();
    const platform::engine::WaitUntil settled([this] { return !busy_; });
    co_await settled;
    if (done_) co_return;
    co_await platform::engine::WaitForSecondsRealtime{retryDelay_};
    // Doubled after the wait, so the pauses run 2, 4, 8 and so on to 256 s, then stay at 300
    // because 512 is cut to the maximum.
    retryDelay_ = std::min(retryDelay_ * 2.0f, kMaxRetrySeconds);
  }
}

}  // namespace frontend
