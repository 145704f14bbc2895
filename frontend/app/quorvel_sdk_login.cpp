#include "frontend/app/quorvel_sdk_login.h"

#include <spdlog/spdlog.h>

#include <chrono>
#include <memory>

#include "base/logging.h"
#include "frontend/app/online_service.h"
#include "frontend/app/quorvel_sdk_reports.h"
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

const std::shared_ptr<spdlog::logger>& Log() {
  static const std::shared_ptr<spdlog::logger> logger = base::GetLogger("QuorvelSdkLogin");
  return logger;
}

base::DateTime UtcNow() {
  return base::DateTime::FromUnixSeconds(std::chrono::duration_cast<std::chrono::seconds>(
                                             std::chrono::system_clock::now().time_since_epoch())
                                             .count());
}

void ReturnToStartScene() {
  if (SceneManager::GetActiveScene().name() == QuorvelSdkLogin::kStartSceneName) return;
  // Nothing to return to in a run without registered scenes.
  if (SceneManager::sceneCountInBuildSettings() == 0) return;
  SceneManager::LoadScene(QuorvelSdkLogin::kStartSceneName);
}

// The busy overlay of one attempt, destroyed once.
struct Attempt {
  LoginResult login;
  std::string reportKey;
  Ref<GameObject> overlay;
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
    Log()->warn("the SDK login result is not JSON");
    QuorvelSdkBase::LoginFailed().Raise(false);
    return;
  }
  Log()->info("SDK login result: status {}", login.status);
  if (login.status != LoginResult::kSuccessStatus) {
    Log()->info("SDK login failed with status {}", login.status);
    QuorvelSdkBase::LoginFailed().Raise(false);
    return;
  }
  QuorvelSdkBase& sdk = QuorvelSdkBase::Instance();
  sdk.SetLoginResult(login);
  Analytics::Instance().OnLoggedIn();

  Ref<OnlineService> service = OnlineService::Instance();
  if (!service) return;
  service->User().SdkLogin = login;
  service->User().SdkLoginDeadline = UtcNow().AddSeconds(kSdkLoginLifetimeSeconds);

  auto attempt = std::make_shared<Attempt>();
  attempt->login = login;
  attempt->reportKey = login.AccountKey() + login.AccountId();
  QuorvelSdkReports::ReportLogin(attempt->reportKey);
  QuorvelSdkReports::ReportProfileA();
  QuorvelSdkReports::ReportProfileB();
  Log()->info("SDK login reported");

  service->User().Clear();
  attempt->overlay = TimedOverlay::SpawnDefault();
  try {
    service->PostFromSdkCallback(login)
        .ThenChain([attempt](const SessionReply& reply) {
          Log()->info("SDK callback accepted for {} (id {})", reply.name, reply.id);
          if (reply.flag) {
            Log()->info("first sign-in of this account");
            QuorvelSdkReports::ReportProfileC();
            QuorvelSdkReports::ReportRole(attempt->login, attempt->reportKey);
            QuorvelSdkReports::ReportDevice(attempt->reportKey);
          }
          Ref<OnlineService> online = OnlineService::Instance();
          if (!online) return Promise<>::Resolved();
          return online->PostSdkToken(attempt->login)
              .Then(
                  [attempt](const SessionReply&) {
                    // The profile's cloud synchronisation belongs here once it exists.
                    Log()->info("signed in to the online service");
                    attempt->HideOverlay();
                    QuorvelSdkBase::LoginFailed().Raise(true);
                  },
                  [](const std::exception_ptr& error) {
                    try {
                      std::rethrow_exception(error);
                    } catch (const std::exception& e) {
                      Log()->error("the SDK token post failed: {}", e.what());
                    } catch (...) {
                    }
                    if (Ref<OnlineService> s = OnlineService::Instance()) s->User().Clear();
                    QuorvelSdkBase::Instance().SetLoginResult(std::nullopt);
                  });
        })
        .Catch([attempt](const std::exception_ptr& error) {
          try {
            std::rethrow_exception(error);
          } catch (const std::exception& e) {
            Log()->error("the SDK callback post failed: {}", e.what());
          } catch (...) {
          }
          attempt->HideOverlay();
          ReturnToStartScene();
        })
        .Finally([attempt] {
          Log()->info("SDK login attempt ended");
          attempt->HideOverlay();
          QuorvelSdkBase::LoginFailed().Raise(false);
          ReturnToStartScene();
        })
        .Done();
  } catch (const std::exception& e) {
    Log()->error("the SDK login chain could not start: {}", e.what());
    attempt->HideOverlay();
  }
}

void QuorvelSdkLogin::OnLogoutMessage(const std::string& text) {
  Log()->info("SDK logout: {} bytes", text.size());
  MainThreadDispatcher::Enqueue(&OnLogoutResult);
}

void QuorvelSdkLogin::OnQuitMessage(const std::string& text) {
  Log()->info("SDK quit: {} bytes", text.size());
  MainThreadDispatcher::Enqueue(&OnExitConfirmed);
}

void QuorvelSdkLogin::OnLogoutResult() {
  Log()->info("signing out after the SDK logout");
  Ref<OnlineService> service = OnlineService::Instance();
  if (service) service->User().Clear();
  QuorvelSdkBase::Instance().SetLoginResult(std::nullopt);
  QuorvelSdkBase::LoggedOut().Raise();
  if (service) service->ClearLogin();
  ReturnToStartScene();
}

void QuorvelSdkLogin::OnExitConfirmed() {
  Log()->info("quitting after the SDK's exit");
  Application::Quit();
}

}  // namespace frontend
