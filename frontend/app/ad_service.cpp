/*
 * Carries one rewarded-ad request at a time from acceptance to its outcome. RequestRewardedAd
 * stores a promise and puts up the overlay; later an SDK event, queued by the listener, or the
 * overlay's timeout ends the request through Settle. Resolving the promise triggers CleanUp, which
 * makes room for the next request. Events can also arrive with no request open, for instance from
 * an ad loaded ahead, so Settle and OnAdReady check for one first.
 */
#include "frontend/app/ad_service.h"

#include <spdlog/spdlog.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <utility>

#include "base/logging.h"
#include "frontend/app/online_service.h"
#include "frontend/core/main_thread_dispatcher.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/core/quorvel_event_channel.h"
#include "frontend/core/quorvel_sdk_base.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/time.h"

namespace frontend {
namespace {

using platform::engine::GameObject;
using platform::engine::Object;
using platform::engine::Ref;

base::LoggerPtr Log() { return base::GetLogger("AdService"); }

// Off the main thread: logs and hands the reaction to the main-thread queue, nothing else.
class Listener final : public AdEvents {
 public:
  void OnLoaded(const std::string&) override {
    Log()->info("rewarded ad loaded");
    MainThreadDispatcher::Enqueue([] { AdService::OnAdReady(); });
  }
  // The code and message go no further than this log line; the queued reaction carries no details.
  void OnLoadFailed(const std::string&, const std::string& code,
                    const std::string& message) override {
    Log()->warn("rewarded ad failed to load: code {}, {}", code, message);
    MainThreadDispatcher::Enqueue([] { AdService::OnAdEvent1(); });
  }
  void OnShowFailed(const std::string&, const std::string& code,
                    const std::string& message) override {
    Log()->warn("rewarded ad failed to show: code {}, {}", code, message);
    MainThreadDispatcher::Enqueue([] { AdService::OnAdEvent2(); });
  }
  void OnPlayFailed(const std::string&, const std::string& code,
                    const std::string& message) override {
    Log()->warn("rewarded ad failed to play: code {}, {}", code, message);
    MainThreadDispatcher::Enqueue([] { AdService::OnAdEvent5(); });
  }
  void OnFailed(const std::string&) override {
    Log()->warn("rewarded ad ended without playing");
    MainThreadDispatcher::Enqueue([] { AdService::OnAdEvent9(); });
  }
  void OnPlayStarted(const std::string&) override {
    Log()->info("rewarded ad started");
    MainThreadDispatcher::Enqueue([] { AdService::OnAdEvent7(); });
  }
  void OnPlayEnded(const std::string&) override {
    Log()->info("rewarded ad ended");
    MainThreadDispatcher::Enqueue([] { AdService::OnAdEvent6(); });
  }
  void OnClicked(const std::string&) override {
    Log()->info("rewarded ad clicked");
    MainThreadDispatcher::Enqueue([] { AdService::OnAdEvent4(); });
  }
  void OnRewarded(const std::string&) override {
    Log()->info("rewarded ad rewarded");
    MainThreadDispatcher::Enqueue([] { AdService::OnAdRewarded(); });
  }
  void OnClosed(const std::string&, bool rewarded) override {
    Log()->info("rewarded ad closed (rewarded: {})", rewarded);
    // Captured by value, because the lambda runs after this call has returned.
    MainThreadDispatcher::Enqueue([rewarded] { AdService::OnAdClosed(rewarded); });
  }
};

struct State {
  std::shared_ptr<AdClient> client;
  Listener listener;
  AdService::Reporter reporter;
  std::string currentItemId;
  // Empty when no request is open; Settle and OnAdReady go by this.
  std::optional<Promise<AdResult>> pendingShow;
  bool showInProgress = false;
  // The request's ad was handed to the client (a later load's answer does not show it again).
  bool shown = false;
  Ref<GameObject> overlay;
};

State& S() {
  // Allocated once and never freed, so the listener's address held by the client does not expire
  // during shutdown.
  static State* state = new State();
  return *state;
}

// Uses the id of the last accepted request, which CleanUp leaves in place, so events that follow
// the outcome, such as a click, still carry an item id.
void Report(uint8_t code) {
  State& s = S();
  if (s.reporter) {
    s.reporter(code, s.currentItemId);
    return;
  }
  OnlineService::Instance()
      ->ReportEvent(code, s.currentItemId)
      .Catch([](const std::exception_ptr&) {});
}

// Settles the request being shown, if any; its clean-up runs before anything else continues.
void Settle(AdResult result) {
  State& s = S();
  if (!s.pendingShow) return;
  // A copy, because CleanUp resets s.pendingShow while Resolve is still running on the promise.
  const Promise<AdResult> pending = *s.pendingShow;
  if (pending.Status() == PromiseStatus::Pending) pending.Resolve(result);
}

// Also called by Reset with no request open, hence the check on the overlay.
void CleanUp() {
  State& s = S();
  s.pendingShow.reset();
  s.showInProgress = false;
  s.shown = false;
  if (s.overlay) Object::Destroy(s.overlay);
  s.overlay = nullptr;
}

std::exception_ptr Refusal(std::string_view message) {
  return std::make_exception_ptr(std::runtime_error(std::string(message)));
}

}  // namespace

void AdService::Initialize(std::shared_ptr<AdClient> client, const std::string& appId,
                           const std::string& appKey) {
  S().client = std::move(client);
  // A null client is accepted and leaves the service without one: requests are then refused with
  // kNoClientMessage.
  if (!S().client) return;
  S().client->Initialize(appId, appKey);
  // The listener goes in before the first load, so that load's answer is not missed.
  RegisterListeners();
  LoadRewardedAd();
}

void AdService::RegisterListeners() {
  if (S().client) S().client->SetListener(&S().listener);
}

void AdService::LoadRewardedAd() {
  State& s = S();
  if (!s.client) return;
  AdClient::Extra extra;
  // Looked up at each load, so a sign-in made since the last one is included; without a login the
  // load goes out without the parameter.
  if (const auto& login = QuorvelSdkBase::Instance().LoginResult()) {
    extra[std::string(kUserIdExtraKey)] = login->AccountId();
  }
  s.client->Load(PlacementId(), extra);
}

const std::string& AdService::PlacementId() {
  static const std::string id(kPlacementId);
  return id;
}

const std::string& AdService::CurrentItemId() { return S().currentItemId; }
bool AdService::ShowInProgress() { return S().showInProgress; }

void AdService::SetReporter(Reporter reporter) { S().reporter = std::move(reporter); }

void AdService::Reset() {
  State& s = S();
  // Detached while the client is still held, since the client may live on elsewhere and would keep
  // calling the listener.
  if (s.client) s.client->SetListener(nullptr);
  s.client.reset();
  s.reporter = nullptr;
  s.currentItemId.clear();
  // CleanUp rather than Settle: an open request is forgotten without resolving its promise.
  CleanUp();
}

Promise<AdResult> AdService::RequestRewardedAd(const std::string& itemId) {
  State& s = S();
  // Refused before anything changes: the running show keeps its id and its reports.
  if (s.showInProgress) return Promise<AdResult>::Rejected(Refusal(kBusyMessage));
  if (!s.client) return Promise<AdResult>::Rejected(Refusal(kNoClientMessage));
  s.currentItemId = itemId;
  // The dialog does not hold up the request; the code goes straight on to the start report and the
  // ad.
  if (s.client->ConsentRequired() && s.client->ConsentLevel() == 2) {
    s.client->ShowConsentDialog();
  }
  // Overseas builds send code 1 through Report, others a named event with the account id. A
  // domestic request without a login sends no start report.
  if (PlatformHelpers::IsOverseas()) {
    Report(1);
  } else if (const auto& login = QuorvelSdkBase::Instance().LoginResult()) {
    const nlohmann::json text = {{"user", login->AccountId()}};
    QuorvelEventChannel::Current()->Report(std::string(kStartEventName), text.dump());
  }

  Promise<AdResult> promise;
  s.showInProgress = true;
  s.pendingShow = promise;
  s.overlay = GameObject::Create("AdWaitOverlay");
  s.overlay->AddComponent<AdWaitOverlay>();
  // The overlay must outlive a scene change, because its Update is what counts the timeout.
  Object::DontDestroyOnLoad(s.overlay);
  // Attached before the promise is returned, ahead of the caller's own continuations, so these
  // find the request closed and may ask for another ad.
  promise.Then([](AdResult) { CleanUp(); }).Done();
  if (s.client->IsReady(PlacementId())) {
    Log()->info("showing the rewarded ad");
    // Set before Show, so that an OnLoaded still in the queue does not show the ad a second time.
    s.shown = true;
    s.client->Show(PlacementId(), {});
  } else {
    Log()->info("the rewarded ad is not ready; loading {}", PlacementId());
    // The show is left to OnAdReady; the wait for the load counts towards the timeout, as the
    // overlay is already running.
    LoadRewardedAd();
  }
  return promise;
}

// Reports first, while the current item id still names the failed request; a continuation run by
// Settle could start another. When a load ahead fails with no request open, only the report goes
// out.
void AdService::OnAdEvent1() {
  Report(6);
  Settle(AdResult::Failed);
}

void AdService::OnAdEvent2() {
  Report(6);
  Settle(AdResult::Failed);
}

void AdService::OnAdClosed(bool rewarded) {
  // After a rewarded close the outcome is left to OnAdRewarded. If a failure has already ended the
  // request, Settle does nothing.
  if (!rewarded) Settle(AdResult::Closed);
  LoadRewardedAd();
}

void AdService::OnAdEvent4() { Report(7); }

void AdService::OnAdEvent5() {
  Report(6);
  Settle(AdResult::Failed);
}

void AdService::OnAdEvent6() { Report(3); }
void AdService::OnAdEvent7() { Report(2); }

void AdService::OnAdReady() {
  State& s = S();
  // Shows only for a request still waiting for its ad. Example: a request finds no ad ready and
  // loads one with `shown` false; the first OnLoaded shows it and sets the flag, and a second one
  // returns here.
  if (!s.pendingShow || s.shown || !s.client) return;
  s.shown = true;
  s.client->Show(PlacementId(), {});
}

void AdService::OnAdEvent9() {
  Report(6);
  Settle(AdResult::Failed);
}

void AdService::OnAdRewarded() {
  Settle(AdResult::Reward);
  Report(4);
  Report(5);
}

// Ends the request without a numbered event; the log line is the only trace.
void AdService::OnTimedOut() {
  Log()->warn("the rewarded ad gave no answer within {} seconds", kTimeoutSeconds);
  Settle(AdResult::Failed);
}

void AdWaitOverlay::Update() {
  // Unscaled time, so a paused or slowed game does not stretch the wait.
  elapsed += platform::engine::Time::unscaledDeltaTime();
  if (elapsed >= AdService::kTimeoutSeconds) {
    // Zeroed before the call, because OnTimedOut leads to CleanUp, which destroys this overlay's
    // object; a further Update would start counting afresh instead of timing out again.
    elapsed = 0.0f;
    AdService::OnTimedOut();
  }
}

}  // namespace frontend
