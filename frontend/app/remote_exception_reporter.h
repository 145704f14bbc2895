#pragma once

// Forwards every exception the engine logs, as plain text, to an address that a small remote
// JSON configuration names, once that configuration switches it on. One instance lives for the
// whole process (a later copy destroys its own object). The error-reporting code knows it as
// ExceptionForwarder.
//
//   Ref<RemoteExceptionReporter> r = go->AddComponent<RemoteExceptionReporter>();
//   r->allowedHosts = {"localhost"};                       // the deployment's setting
//   r->StartCoroutine(r->LoadConfig(configUrl));          // {"enabled": true, "url":
//   "https://..."}
//
// Our rules: the configuration is outside input, so its target is used only when it is an
// https URL whose host is on allowedHosts (empty: nothing is ever forwarded); reports are
// scrubbed of secrets like the error reporter's (ErrorReporter::ScrubSecrets), at most
// kMaxReportsPerMinute start per minute of real time, and their posts do not block input.
// Messages carrying kMarker (any case) are never forwarded: the reporter's own lines carry it.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/event.h"
#include "frontend/app/http_response.h"
#include "frontend/util/promise.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/mono_behaviour.h"

namespace frontend {

struct RemoteExceptionReporterConfig {
  bool enabled = false;
  std::string url;
};

class RemoteExceptionReporter final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(RemoteExceptionReporter);

  static constexpr std::string_view kEnabledMember = "enabled";
  static constexpr std::string_view kUrlMember = "url";
  static constexpr std::string_view kMarker = "[remote-report]";
  static constexpr std::string_view kBodySeparator = "\n---\n";
  static constexpr std::string_view kStackLineSeparator = "\n";
  static constexpr std::string_view kStackLineReplacement = " | ";
  static constexpr int32_t kMaxReportsPerMinute = 10;

  // Hosts a configuration may name as its target (the deployment's setting).
  std::vector<std::string> allowedHosts;

  // The live instance (empty when none).
  static platform::engine::Ref<RemoteExceptionReporter> Instance();

  // Fetches the configuration; when it is on (and its target allowed) subscribes HandleLog.
  platform::engine::IEnumerator LoadConfig(std::string url);
  platform::engine::IEnumerator FetchConfig(std::string url) { return LoadConfig(std::move(url)); }
  // Posts one exception; returns the post's promise, or none when nothing is posted.
  Promise<HttpResponse> HandleLog(const std::string& condition, const std::string& stackTrace,
                                  platform::engine::LogType type);
  Promise<HttpResponse> OnLogMessage(const std::string& condition, const std::string& stackTrace,
                                     platform::engine::LogType type) {
    return HandleLog(condition, stackTrace, type);
  }

  // The loaded configuration (absent until the fetch ended).
  const std::optional<RemoteExceptionReporterConfig>& config() const { return config_; }
  bool IsEnabled() const { return config_.value().enabled; }
  const std::string& Url() const { return config_.value().url; }
  const std::string& TargetUrl() const { return Url(); }
  // An https URL whose host is on allowedHosts.
  bool IsAllowedTarget(std::string_view url) const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  bool TakeRateSlot();

  std::optional<RemoteExceptionReporterConfig> config_;
  base::Subscription subscription_;
  std::deque<double> recentStarts_;
};

using ExceptionForwarder = RemoteExceptionReporter;
using ExceptionForwarderConfig = RemoteExceptionReporterConfig;

}  // namespace frontend
