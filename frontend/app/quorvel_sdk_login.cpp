/*
 * Carries an SDK login through to an online-service session and undoes it on logout. A result that
 * parses and has the success status is stored in the SDK manager, reported, and then sent through
 * a promise chain: callback post, token post, cloud profile comparison. The chain's steps run
 * after OnLoginResult has returned, so they share one Attempt that holds the login, the busy
 * overlay and the outcome flags. Logout and quit messages are queued on the main thread dispatcher
 * instead of being handled inside the SDK's call.
 */
#include "frontend/app/quorvel_sdk_login.h"

#include <spdlog/spdlog.h>

#include <chrono>
#include <memory>

#include "base/logging.h"
#include "frontend/app/cloud_profile_service.h"
#include "frontend/app/online_service.h"
#include "frontend/app/quorvel_sdk_reports.h"
#include "frontend/app/scene_loader.h"
#include "frontend/core/analytics.h"
#include "frontend/core/login_result.h"
#include "frontend/core/main_thread_dispatcher.h"
#include "frontend/core/quorvel_sdk_base.h"
#include "frontend/ui/widgets/small_views.h"
#include "platform/engine/core/application.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/scene_manager.h"

namespace frontend {

using namespace platform::engine;

namespace {

// The logger is fetched on first use and kept for the whole run, so returning a reference is fine.
const std::shared_ptr<spdlog::logger>& QuorvelSdkLoginLog() {
  static const std::shared_ptr<spdlog::logger> logger = base::GetLogger("QuorvelSdkLogin");
  return logger;
}

base::DateTime SdkLoginUtcNow() {
  return base::DateTime::FromUnixSeconds(std::chrono::duration_cast<std::chrono::seconds>(
                                             std::chrono::system_clock::now().time_since_epoch())
                                             .count());
}

// Back to the start screen, which shows its login button at once (no intro).
void ReturnToStartScene() {
  // Already on the title scene there is nothing to load, and a reload would destroy what is on it.
  if (SceneManager::GetActiveScene().name() == SceneLoader::kTitleScene) return;
  // Nothing to return to in a run without registered scenes.
  if (SceneManager::sceneCountInBuildSettings() == 0) return;
  SceneLoader::LaunchFromPublisherBridge(false);
}

// The busy overlay of one attempt, destroyed once.
struct Attempt {
  // A copy of the login, so that the later steps don't depend on what the SDK manager or the
  // service's user data hold by then.
  LoginResult login;
  std::string reportKey;
  Ref<GameObject> overlay;
  // The sign-in completed: the player stays where the login was asked for.
  bool signedIn = false;
  bool returnedToStart = false;
  // The failure step and the final step both lead back; the start screen loads once.
  void ReturnToStart() {
    if (returnedToStart) return;
    returnedToStart = true;
    ReturnToStartScene();
  }
  // Clearing the reference makes a second call do nothing; on success the settled step and the
  // final step both call this.
  void HideOverlay() {
    if (overlay) Object::Destroy(overlay);
    overlay = nullptr;
  }
};

}  // namespace

void QuorvelSdkLogin::StartLogin() { QuorvelSdkBase::Instance().Login(&OnLoginResult); }

void QuorvelSdkLogin::OnLoginResult(const std::string& text) {
  LoginResult login;
  try {
    login = LoginResult::FromJson(text);
  } catch (const std::exception&) {
    // The text itself stays out of the log because it can hold the token.
    QuorvelSdkLoginLog()->warn("the SDK login result is not JSON");
    QuorvelSdkBase::LoginFailed().Raise(false);
    return;
  }
  QuorvelSdkLoginLog()->info("SDK login result: status {}", login.status);
  // A refused or cancelled login ends here, before SetLoginResult, so a login held from earlier
  // stays in place.
  if (login.status != LoginResult::kSuccessStatus) {
    QuorvelSdkLoginLog()->info("SDK login failed with status {}", login.status);
    QuorvelSdkBase::LoginFailed().Raise(false);
    return;
  }
  QuorvelSdkBase& sdk = QuorvelSdkBase::Instance();
  sdk.SetLoginResult(login);
  Analytics::Instance().OnLoggedIn();

  Ref<OnlineService> service = OnlineService::Instance();
  if (!service) return;
  service->User().SdkLogin = login;
  // The deadline is 604800 seconds, seven days, from now.
  service->User().SdkLoginDeadline = SdkLoginUtcNow().AddSeconds(kSdkLoginLifetimeSeconds);

  // Shared ownership keeps the attempt alive until the last handler that captured it is released.
  auto attempt = std::make_shared<Attempt>();
  attempt->login = login;
  attempt->reportKey = login.AccountKey() + login.AccountId();
  QuorvelSdkReports::ReportLogin(attempt->reportKey);
  QuorvelSdkReports::ReportProfileA();
  QuorvelSdkReports::ReportProfileB();
  QuorvelSdkLoginLog()->info("SDK login reported");

  service->User().Clear();
  attempt->overlay = TimedOverlay::SpawnDefault();
  try {
    service->PostFromSdkCallback(login)
        .ThenChain([attempt](const SessionReply& reply) {
          QuorvelSdkLoginLog()->info("SDK callback accepted for {} (id {})", reply.name, reply.id);
          // The flag marks a first sign-in, which adds the role and device reports to those sent
          // above; a known account skips them.
          if (reply.flag) {
            QuorvelSdkLoginLog()->info("first sign-in of this account");
            QuorvelSdkReports::ReportProfileC();
            QuorvelSdkReports::ReportRole(attempt->login, attempt->reportKey);
            QuorvelSdkReports::ReportDevice(attempt->reportKey);
          }
          // The instance is looked up again because the service may be gone by the time the reply
          // arrives. The resolved promise then ends the chain with signedIn still false, so the
          // final step leads back to the start screen.
          Ref<OnlineService> online = OnlineService::Instance();
          if (!online) return Promise<>::Resolved();
          return online->PostSdkToken(attempt->login)
              .ThenChain([attempt](const SessionReply&) {
                QuorvelSdkLoginLog()->info("signed in to the online service");
                // Set before the comparison starts, so a comparison that fails still counts as a
                // complete sign-in.
                attempt->signedIn = true;
                const auto settled = [attempt] {
                  QuorvelSdkLoginLog()->info("the profile's cloud copy is settled");
                  attempt->HideOverlay();
                  QuorvelSdkBase::LoginFailed().Raise(true);
                };
                // Both outcomes of the comparison lead to settled: it hides the overlay first and
                // then raises true, so listeners run with the overlay already released.
                return CloudProfileService::Instance()
                    .Compare(false)
                    .Then([](const ProfileApplyResult&) {
                      QuorvelSdkLoginLog()->info("the profile's cloud copy is compared");
                    })
                    .Then(settled, [settled](const std::exception_ptr&) { settled(); });
              })
              .Catch([](const std::exception_ptr& error) {
                try {
                  std::rethrow_exception(error);
                } catch (const std::exception& e) {
                  QuorvelSdkLoginLog()->error("the SDK token post failed: {}", e.what());
                } catch (...) {
                }
                // A refused token post is handled here, so the outer Catch doesn't run for it; the
                // final step hides the overlay and leads back. Unlike a failed callback post, it
                // also drops the login from the SDK manager.
                if (Ref<OnlineService> s = OnlineService::Instance()) s->User().Clear();
                QuorvelSdkBase::Instance().SetLoginResult(std::nullopt);
              });
        })
        .Catch([attempt](const std::exception_ptr& error) {
          // Rethrowing is how the type and message of an exception_ptr are reached; what is not a
          // std::exception is swallowed without a log line.
          try {
            std::rethrow_exception(error);
          } catch (const std::exception& e) {
            QuorvelSdkLoginLog()->error("the SDK callback post failed: {}", e.what());
          } catch (...) {
          }
          attempt->HideOverlay();
          attempt->ReturnToStart();
        })
        .Finally([attempt] {
          QuorvelSdkLoginLog()->info("SDK login attempt ended");
          attempt->HideOverlay();
          // Runs for success and failure alike: after a complete sign-in this is the second value,
          // after a failed post the first and sole one.
          QuorvelSdkBase::LoginFailed().Raise(false);
          // Only a player left without a sign-in goes back to the start screen: after a complete
          // one the menu (or the start screen, which then lets the menu in) carries on with
          // what the login was asked for.
          if (!attempt->signedIn) attempt->ReturnToStart();
        })
        .Done();
  } catch (const std::exception& e) {
    QuorvelSdkLoginLog()->error("the SDK login chain could not start: {}", e.what());
    attempt->HideOverlay();
  }
}

void QuorvelSdkLogin::OnLogoutMessage(const std::string& text) {
  // Just the size of the message is logged, not its content.
  QuorvelSdkLoginLog()->info("SDK logout: {} bytes", text.size());
  MainThreadDispatcher::Enqueue(&OnLogoutResult);
}

void QuorvelSdkLogin::OnQuitMessage(const std::string& text) {
  QuorvelSdkLoginLog()->info("SDK quit: {} bytes", text.size());
  MainThreadDispatcher::Enqueue(&OnExitConfirmed);
}

// The user data and the SDK login are cleared before LoggedOut is raised, so its listeners already
// find the SDK manager without a login. ClearLogin follows the listeners, and the scene change
// comes last. Without a live service the SDK side is still signed out.
void QuorvelSdkLogin::OnLogoutResult() {
  QuorvelSdkLoginLog()->info("signing out after the SDK logout");
  Ref<OnlineService> service = OnlineService::Instance();
  if (service) service->User().Clear();
  QuorvelSdkBase::Instance().SetLoginResult(std::nullopt);
  QuorvelSdkBase::LoggedOut().Raise();
  if (service) service->ClearLogin();
  ReturnToStartScene();
}

void QuorvelSdkLogin::OnExitConfirmed() {
  QuorvelSdkLoginLog()->info("quitting after the SDK's exit");
  Application::Quit();
}

}  // namespace frontend
