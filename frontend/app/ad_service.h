#pragma once

// AdService: rewarded video ads for a screen that offers a reward for watching one. A request
// returns a promise that resolves with how the ad ended - the reward, closed early, or failed
// (load, show or play failures, or no answer within kTimeoutSeconds) - and rejects only when the
// request is refused because another ad is showing or no ad client is installed. The ad's
// progress is reported as numbered events (the online service's ReportEvent) with the item id
// of the request being shown. One placement; one ad is loaded ahead, and again after each close.
//
//   AdService::Initialize(std::make_shared<ScriptedAdClient>(), appId, appKey);   // at start-up
//   AdService::RequestRewardedAd("shop.coins.1").Then([](AdResult r) {
//     if (r == AdResult::Reward) GrantTheReward();
//   });
//
// Event codes: 1 a request starts (overseas builds), 2 play started, 3 play ended, 4 and 5 the
// reward (in that order, after the promise has resolved), 6 a failure, 7 a click.
//
// The SDK raises its events on its own threads: the listener only logs and puts the reaction
// into the main-thread queue (MainThreadDispatcher), where it runs in the order of the events;
// the state below is touched on the main thread only. While a request is showing, a waiting
// overlay (AdWaitOverlay) stays; it ends the request as failed after kTimeoutSeconds of real
// time, so that a show without any answer never blocks the next request.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "frontend/app/ad_client.h"
#include "frontend/util/promise.h"
#include "platform/engine/core/mono_behaviour.h"

namespace frontend {

enum class AdResult { Reward, Closed, Failed };

class AdService {
 public:
  static constexpr std::string_view kPlacementId = "rewarded_main";
  // The load's extra parameter that names the signed-in SDK user.
  static constexpr std::string_view kUserIdExtraKey = "user_id";
  static constexpr float kTimeoutSeconds = 60.0f;
  static constexpr std::string_view kBusyMessage = "a rewarded ad is being shown already";
  static constexpr std::string_view kNoClientMessage = "no ad client is installed";
  // The start report of a domestic request, on the SDK's event channel.
  static constexpr std::string_view kStartEventName = "ad_request";

  using Reporter = std::function<void(uint8_t code, const std::string& itemId)>;

  // Installs the client, initialises it with the application's id and key (settings the
  // deployment provides), registers the listener and loads the first ad. Once at start-up.
  static void Initialize(std::shared_ptr<AdClient> client, const std::string& appId,
                         const std::string& appKey);
  static void RegisterListeners();
  static void LoadRewardedAd();
  static Promise<AdResult> RequestRewardedAd(const std::string& itemId);

  static const std::string& PlacementId();
  // The item id of the request being shown, or of the last one accepted.
  static const std::string& CurrentItemId();
  static bool ShowInProgress();

  // Where the event reports go; by default the online service's ReportEvent, its failures
  // ignored. An empty reporter restores the default.
  static void SetReporter(Reporter reporter);
  // Drops the client, the listener and any request (tests).
  static void Reset();

  // The reactions to the SDK's events, run on the main thread.
  static void OnAdEvent1();  // load failed
  static void OnAdEvent2();  // show failed
  static void OnAdClosed(bool rewarded);
  static void OnAdEvent4();  // clicked
  static void OnAdEvent5();  // play failed
  static void OnAdEvent6();  // play ended
  static void OnAdEvent7();  // play started
  static void OnAdReady();
  static void OnAdEvent9();  // failed without details
  static void OnAdRewarded();

 private:
  friend class AdWaitOverlay;
  static void OnTimedOut();
};

// The waiting overlay of a request: kept across scene loads, it ends the request as failed once
// AdService::kTimeoutSeconds of real time have passed; the request's clean-up destroys it.
class AdWaitOverlay final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(AdWaitOverlay);
  float elapsed = 0.0f;

 protected:
  void Update() override;
};

}  // namespace frontend
