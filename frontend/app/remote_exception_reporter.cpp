/*
 * Turns logged exceptions into HTTP posts once a fetched configuration allows it. Awake settles
 * which component is the live one, and LoadConfig fetches and checks the configuration, stores it
 * in config_ and, if it is enabled, subscribes to the engine's log. From then on each log message
 * reaches HandleLog, which filters by type, marker, configuration and rate before it builds the
 * body and posts it. The subscription is held in subscription_ and ends with the component.
 */
#include "frontend/app/remote_exception_reporter.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <nlohmann/json.hpp>

#include "frontend/app/error_reporter.h"
#include "frontend/app/http_client.h"
#include "platform/engine/core/application.h"
#include "platform/engine/core/engine_local.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/time.h"
#include "platform/engine/web/web_request.h"

namespace frontend {

using namespace platform::engine;

namespace {

struct LiveReporter {
  Ref<RemoteExceptionReporter> instance;
};

std::string ReporterLower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::string ReporterReplaceAll(std::string text, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text, so a replacement containing the searched text
  // would not be replaced again.
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

}  // namespace

Ref<RemoteExceptionReporter> RemoteExceptionReporter::Instance() {
  return EngineLocal<LiveReporter>::Get().instance;
}

void RemoteExceptionReporter::Awake() {
  Ref<RemoteExceptionReporter>& live = EngineLocal<LiveReporter>::Get().instance;
  Object::DontDestroyOnLoad(gameObject());
  // The first component to wake keeps the slot; a later one destroys its whole game object and
  // leaves the slot alone.
  if (live && live.get() != this) {
    Object::Destroy(gameObject());
    return;
  }
  live = Ref<RemoteExceptionReporter>(this);
}

// The log handler captures a raw this, so the subscription must end before the component goes
// away.
void RemoteExceptionReporter::OnDestroy() { subscription_.Reset(); }

bool RemoteExceptionReporter::IsAllowedTarget(std::string_view url) const {
  const std::optional<std::string> origin = HttpClient::OriginOf(url);
  if (!origin || !origin->starts_with("https://")) return false;
  const std::string hostAndPort = origin->substr(8);
  const std::string host = hostAndPort.substr(0, hostAndPort.rfind(':'));
  return std::any_of(allowedHosts.begin(), allowedHosts.end(),
                     [&](const std::string& allowed) { return ReporterLower(allowed) == host; });
}

IEnumerator RemoteExceptionReporter::LoadConfig(std::string url) {
  const std::shared_ptr<WebRequest> request = WebRequest::Get(url);
  const std::shared_ptr<WebRequestAsyncOperation> sending = request->SendWebRequest();
  co_await sending;
  RemoteExceptionReporterConfig loaded;
  if (request->isNetworkError()) {
    Debug::Log(std::string(kMarker) +
               " the configuration could not be fetched: " + request->error());
  } else {
    try {
      const nlohmann::json json = nlohmann::json::parse(request->downloadHandler()->text());
      loaded.enabled = json.value(kEnabledMember, false);
      loaded.url = json.value(kUrlMember, std::string());
    } catch (const std::exception& e) {
      Debug::Log(std::string(kMarker) + " the configuration could not be read: " + e.what());
      // The reset matters when reading fails halfway: with "enabled" true and a number as "url",
      // enabled is already set when the second read throws.
      loaded = RemoteExceptionReporterConfig();
    }
  }
  if (loaded.enabled && !IsAllowedTarget(loaded.url)) {
    Debug::LogWarning(std::string(kMarker) +
                      " the configured target is not an allowed https host; not forwarding");
    loaded.enabled = false;
  }
  // Stored before the subscription starts, because HandleLog reads it; a failed fetch or parse
  // stores a disabled configuration.
  config_ = loaded;
  request->Dispose();
  if (loaded.enabled) {
    Debug::Log(std::string(kMarker) + " forwarding exceptions to " + loaded.url);
    subscription_ = Application::logMessageReceived().Subscribe(
        [this](const std::string& condition, const std::string& stack, LogType type) {
          HandleLog(condition, stack, type);
        });
  }
}

// Keeps a sliding 60-second window of start times, oldest first. With ten starts at seconds 0 to
// 9, a call at 30 is refused, and at 60 the start at 0 drops out and frees one slot. A refused
// call is not recorded, so it does not prolong the wait.
bool RemoteExceptionReporter::TakeRateSlot() {
  const double now = Time::realtimeSinceStartupAsDouble();
  while (!recentStarts_.empty() && now - recentStarts_.front() >= 60.0) recentStarts_.pop_front();
  if (recentStarts_.size() >= static_cast<std::size_t>(kMaxReportsPerMinute)) return false;
  recentStarts_.push_back(now);
  return true;
}

Promise<HttpResponse> RemoteExceptionReporter::HandleLog(const std::string& condition,
                                                         const std::string& stackTrace,
                                                         LogType type) {
  if (type != LogType::Exception) return nullptr;
  if (ReporterLower(condition).find(ReporterLower(kMarker)) != std::string::npos) return nullptr;
  // The slot is taken last, so messages turned away by the earlier checks do not use up the
  // minute's allowance.
  if (!config_ || !config_->enabled || !TakeRateSlot()) return nullptr;
  Debug::Log(std::string(kMarker) + " forwarding an exception");
  auto options = std::make_shared<HttpRequestOptions>();
  options->Uri = config_->url;
  // Scrubbing runs on the joined text, so it covers both message and stack. Condition "E" with
  // stack lines "a" and "b" goes in as "E", the separator, then "a | b".
  options->BodyText = ErrorReporter::ScrubSecrets(
      condition + std::string(kBodySeparator) +
      ReporterReplaceAll(stackTrace, kStackLineSeparator, kStackLineReplacement));
  // A report in the background: no busy indicator for it.
  options->BlocksInput = false;
  return HttpClient::PostOptions(options);
}

}  // namespace frontend
