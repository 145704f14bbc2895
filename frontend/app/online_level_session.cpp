/*
 * Opens levels of the online service, continues a saved attempt and posts a finished one. Open
 * picks the route: back to the menu, nothing, sending a finished attempt, or fetching the level
 * data and launching it, fresh or as a replay. The result path and level id are state shared
 * between calls, so SetLevel has to run before SubmitResult builds its address from them.
 * ResolveBase refuses a base of another origin for the requests built here. The handlers near the
 * end decide whether a failure is shown, kept for another try or rethrown.
 */
#include "frontend/app/online_level_session.h"

#include <chrono>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "base/date_time.h"
#include "frontend/app/build_config.h"
#include "frontend/app/error_popups.h"
#include "frontend/app/http_client.h"
#include "frontend/app/http_response.h"
#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/app/save_manager.h"
#include "frontend/app/scene_loader.h"
#include "frontend/core/localization.h"
#include "frontend/ui/popups/global_popup.h"
#include "platform/engine/core/debug.h"
#include "simulation/model/binary_record_io.h"

namespace frontend {

using platform::engine::Debug;
using platform::engine::Ref;
using P = OnlineServiceProtocol;

namespace {

std::exception_ptr LevelSessionFailure(const std::string& message) {
  return std::make_exception_ptr(std::runtime_error("OnlineLevelSession: " + message));
}

bool HasControlCharacters(std::string_view text) {
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    // The bound includes the space, 0x20. Without the unsigned cast, bytes above 0x7F in UTF-8
    // text would be negative where char is signed and would be caught as well.
    if (u <= 0x20 || u == 0x7F) return true;
  }
  return false;
}

// A tick is 100 nanoseconds, ten to the microsecond, so one second after the Unix epoch gives
// UnixEpochTicks plus 10000000. HoursLeft compares this with the service's end time.
int64_t UtcNowTicks() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return base::DateTime::UnixEpochTicks +
         std::chrono::duration_cast<std::chrono::microseconds>(now).count() * 10;
}

}  // namespace

// The path is stored unchecked; SubmitResult passes it through ResolveBase before use.
void OnlineLevelSession::SetLevel(std::string path, int32_t id) {
  resultPath_ = std::move(path);
  levelId_ = id;
}

// Joins base and path into a full address, or gives nullopt when the base is not acceptable. A
// base of "/a" with the path "/b" gives the service URL followed by "/a/b".
std::optional<std::string> OnlineLevelSession::ResolveBase(const std::string& base,
                                                           std::string_view path) {
  const Ref<OnlineService> online = OnlineService::Instance();
  if (!online || HasControlCharacters(base)) return std::nullopt;
  const std::string& serviceUrl = online->BaseUrl;
  if (!base.empty() && base.front() == '/') return serviceUrl + base + std::string(path);
  const std::optional<std::string> origin = HttpClient::OriginOf(base);
  const std::optional<std::string> serviceOrigin = HttpClient::OriginOf(serviceUrl);
  // Whole origins are compared, not text prefixes, so a host whose name merely begins like the
  // service's does not match.
  if (!origin || !serviceOrigin || *origin != *serviceOrigin) return std::nullopt;
  return base + std::string(path);
}

Promise<> OnlineLevelSession::Open(const OnlineLevelMenuEntry& entry) {
  if (entry.ReturnToMenu) {
    SceneLoader::ReturnToMenu(SceneLoader::kMenuPageOnline);
    SceneLoader::State().MenuLevelId = entry.Id;
    return Promise<>::Resolved();
  }
  if (entry.NothingToOpen) return Promise<>::Resolved();
  const Ref<OnlineLevelSession> session = Instance();
  const Ref<OnlineService> online = OnlineService::Instance();
  if (!session || !online)
    return Promise<>::Rejected(LevelSessionFailure("the application is quitting"));
  // SubmitResult below reads the path and id from the session. The launch functions set them again
  // from the fetched entry.
  session->SetLevel(entry.BasePath, entry.Id);
  const std::optional<SlotInfo> attempt = SaveManager::LoadSlotInfo(kAttemptSlotKind);
  // A slot without a replay counts as no attempt, which leads to a fresh launch.
  const std::shared_ptr<ReplayRecord> replay = attempt ? attempt->Replay : nullptr;
  if (replay && replay->Finished) {
    // Posted and deleted, or kept for the next open; nothing is launched.
    const int32_t levelId = entry.Id;
    return session->SubmitResult(levelId, replay->Commands)
        .Then([levelId](const HttpResponse&) {
          // Another level may have been opened by the time the reply arrives, or the session may
          // be gone. The slot is deleted only if the session still holds the posted level.
          const Ref<OnlineLevelSession> current = Instance();
          if (current && current->LevelId() == levelId) {
            SaveManager::DeleteSlotInfo(kAttemptSlotKind);
          }
        })
        .Catch([](const std::exception_ptr& error) { HandleSubmitFailure(error); });
  }
  // Only the id of the menu's entry is used here; the launch values come from the reply. The
  // captured shared pointer keeps the replay alive until then.
  return online->GetB(entry.Id).Then([replay](const nlohmann::json& reply) {
    OnlineLevelMenuEntry level;
    try {
      level = OnlineLevelMenuEntry::FromJson(reply);
    } catch (const LaunchInputException& e) {
      // The error ends here after being shown, so the returned promise still resolves.
      SceneLoader::ShowLaunchError(e);
      return;
    }
    if (replay) {
      LaunchReplayFromEntry(level, *replay);
    } else {
      LaunchFromEntry(level);
    }
  });
}

bool OnlineLevelSession::LaunchFromEntry(const OnlineLevelMenuEntry& entry) {
  simulation::LevelConfig config;
  try {
    // Parsed before the session or the scene is touched, so a bad configuration leaves both as
    // they were.
    config = LaunchInputs::ReadConfig(entry.Level.ConfigText);
  } catch (const LaunchInputException& e) {
    SceneLoader::ShowLaunchError(e);
    return false;
  }
  if (const Ref<OnlineLevelSession> session = Instance())
    session->SetLevel(entry.BasePath, entry.Id);
  SceneLoader::LaunchCampaignStep(entry.Level.ToLevelSetup(), config, entry.Overrides,
                                  entry.LaunchValue);
  return true;
}

bool OnlineLevelSession::LaunchReplayFromEntry(const OnlineLevelMenuEntry& entry,
                                               const ReplayRecord& record) {
  simulation::LevelConfig config;
  try {
    config = LaunchInputs::ReadConfig(entry.Level.ConfigText);
    // The log is checked against its end tick before anything launches. The catch takes
    // std::exception, so a failure of this check is shown just like a bad configuration.
    simulation::CommandReplayer::ValidateLog(record.Commands, record.EndTick);
  } catch (const std::exception& e) {
    SceneLoader::ShowLaunchError(e);
    return false;
  }
  if (const Ref<OnlineLevelSession> session = Instance())
    session->SetLevel(entry.BasePath, entry.Id);
  SceneLoader::LaunchCampaignReplay(record, entry.Level.ToLevelSetup(), config, entry.Overrides,
                                    entry.LaunchValue);
  return true;
}

// The address uses the stored levelId_ and the body the levelId passed in; Open sets both from the
// same entry.
Promise<HttpResponse> OnlineLevelSession::SubmitResult(
    int32_t levelId, const std::vector<simulation::RecordedCommand>& commands) {
  const std::optional<std::string> url =
      ResolveBase(resultPath_, P::FormatPath(P::kLevelResultPath, levelId_));
  if (!url) {
    Debug::LogError("OnlineLevelSession: the result path is not on the online service");
    return Promise<HttpResponse>::Rejected(
        LevelSessionFailure("the result path is not on the online service"));
  }
  nlohmann::json body = nlohmann::json::object();
  try {
    body[std::string(P::Json::kLevelId)] = levelId;
    body[std::string(P::Json::kCommands)] = simulation::BinaryRecordIO::EncodeCommandLog(commands);
    body[std::string(P::Json::kBuildNumber)] = BuildConfig::BuildNumber();
  } catch (...) {
    // A failed encoding becomes a rejection, so callers meet it in their Catch like any other
    // failure.
    return Promise<HttpResponse>::Rejected(std::current_exception());
  }
  return HttpClient::PostBody(*url, std::move(body));
}

Promise<nlohmann::json> OnlineLevelSession::GetByTwoIdsAndText(int32_t a, int32_t b,
                                                               const std::string& base) {
  const std::optional<std::string> url =
      ResolveBase(base, P::FormatPath(P::kLevelByTwoIdsPath, a, b));
  // A refused base rejects at once and no request is sent.
  if (!url)
    return Promise<nlohmann::json>::Rejected(
        LevelSessionFailure("the base is not on the online service"));
  return HttpClient::GetUrl<nlohmann::json>(*url);
}

Promise<nlohmann::json> OnlineLevelSession::GetByIdAndBase(int32_t id, const std::string& base) {
  const std::optional<std::string> url = ResolveBase(base, P::FormatPath(P::kLevelByIdPath, id));
  if (!url)
    return Promise<nlohmann::json>::Rejected(
        LevelSessionFailure("the base is not on the online service"));
  return HttpClient::GetUrl<nlohmann::json>(*url);
}

// An HttpRequestException keeps the saved attempt, and the normal return lets the promise resolve,
// so the next Open can post it again. Any other error, such as a refused result path, deletes the
// attempt and is thrown on.
void OnlineLevelSession::HandleSubmitFailure(const std::exception_ptr& error) {
  Debug::LogException(error);
  try {
    std::rethrow_exception(error);
  } catch (const HttpRequestException&) {
    return;
  } catch (...) {
  }
  Debug::LogError("OnlineLevelSession: the level result cannot be sent; the attempt is dropped");
  SaveManager::DeleteSlotInfo(kAttemptSlotKind);
  std::rethrow_exception(error);
}

void OnlineLevelSession::ShowOrRethrow(const std::exception_ptr& error) {
  if (!ErrorPopups::ShowForException(error)) std::rethrow_exception(error);
}

// Rounds to the nearest hour, halves to even: 90 minutes give 2, 150 minutes also 2, and 20
// minutes 0. An end already past by an hour or more gives a negative number.
int64_t OnlineLevelSession::HoursLeft(int64_t endTicks, int64_t nowTicks) {
  const double hours = static_cast<double>(endTicks - nowTicks) /
                       static_cast<double>(base::DateTime::TicksPerSecond * 3600);
  return static_cast<int64_t>(std::nearbyint(hours));  // the default mode: halves to even
}

void OnlineLevelSession::ShowBlockedOrRethrow(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const HttpRequestException& e) {
    // The error key may be JSON or ordinary text. With exceptions turned off, text that does not
    // parse yields a value that is not an object, and the general handling below takes over.
    const nlohmann::json record = nlohmann::json::parse(e.ErrorKey(), nullptr, false);
    const auto until = record.is_object() ? record.find(P::Json::kBlockedUntil) : record.end();
    if (record.is_object() && until != record.end() && until->is_number_integer()) {
      const int64_t hours = HoursLeft(until->get<int64_t>(), UtcNowTicks());
      GlobalPopup::ShowMessage(Localization::GetWithParams(
          kBlockedKey, {kBlockedHoursParameter, std::to_string(hours)}));
      return;
    }
  } catch (...) {
  }
  // Reached by every failure without a readable block time, and also when building the popup
  // throws. The original error is passed on in each case.
  ShowOrRethrow(error);
}

}  // namespace frontend
