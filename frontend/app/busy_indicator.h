#pragma once

// The overlay the online service shows while a request that blocks input runs. It appears when
// such a request starts and stays until no blocking request is pending and the hide delay after
// the last start has passed. After four seconds it shows a waiting text with one to three
// animated dots and, when the request has gone on past its time-out, the retry it is at.
//
//   indicator->hideDelay = 0.5f;
//   indicator->statusText = label;             // wired by the scene
//   indicator->indicator = overlayObject;
//
// The texts: kIdleText; Localization of kWaitingKey, the dots, and when retrying kRetrySeparator
// and kRetryKey with its placeholder kAttemptPlaceholder set to the attempt. Its clock is the
// engine's unscaled time: a request runs in real time, also while a panel holds the game at time
// scale 0.

#include <cstdint>
#include <string_view>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/ui/text.h"

namespace frontend {

class HttpRequestOptions;

class BusyIndicator final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(BusyIndicator);

  static constexpr std::string_view kIdleText = "";
  static constexpr std::string_view kWaitingKey = "online.busy.waiting";
  static constexpr std::string_view kRetryKey = "online.busy.retry";
  static constexpr std::string_view kAttemptPlaceholder = "attempt";
  static constexpr std::string_view kRetrySeparator = " ";
  // Seconds after the start before the waiting text shows.
  static constexpr float kWaitingAfter = 4.0f;

  // Inspector fields.
  float hideDelay = 0.5f;
  platform::engine::Ref<platform::engine::Text> statusText;
  platform::engine::Ref<platform::engine::GameObject> indicator;
  // What the status text is drawn on (may be absent): shown only while there is a text, so that
  // a short request shows nothing at all.
  platform::engine::Ref<platform::engine::GameObject> statusStrip;

  // A blocking request started: shows the overlay and restarts its clock.
  void OnRequestStarted(const HttpRequestOptions& options);
  void OnRequestFinished(const HttpRequestOptions& options);
  void Hide();

  // Unscaled engine time of the last blocking request's start.
  float startTime() const { return startTime_; }
  int32_t timeout() const { return timeout_; }
  int32_t retries() const { return retries_; }

 protected:
  void Update() override;

 private:
  float startTime_ = 0.0f;
  int32_t timeout_ = 0;
  int32_t retries_ = 0;
};

// The scene's busy indicator, for every scene that makes requests of the online service (which
// finds it when the scene becomes active): a root of its own over every other canvas with the
// status text on an opaque strip along the window's bottom edge (it reads over any screen and
// hides what lies under it rather than mixing with it), which presses go through. Hidden until a
// blocking request starts. A scene whose own controls stand along the bottom edge raises the
// strip above them: `stripBottom` is its lower edge, in reference pixels over the window's.
platform::engine::Ref<BusyIndicator> BuildBusyIndicator(float stripBottom = 0.0f);

}  // namespace frontend
