// OnlineService: the SDK-token login chain. The SDK's own login (asked again once its deadline
// has passed) is turned into a session of the online service.

#include <spdlog/spdlog.h>

#include "frontend/app/online_service.h"
#include "frontend/app/quorvel_sdk_login.h"
#include "frontend/core/quorvel_sdk_base.h"

namespace frontend {

Promise<OnlineLoginRecord> OnlineService::Login() {
  if (!user_.SdkLogin) {
    return Promise<OnlineLoginRecord>::Rejected(
        Failure("no account-SDK login in this run: cannot sign in to the online service"));
  }
  if (pendingLogin_) return *pendingLogin_;
  Promise<OnlineLoginRecord> promise;
  pendingLogin_ = promise;
  if (UtcNow() > user_.SdkLoginDeadline) {
    // The SDK login of this run is too old to be posted again: ask the SDK first. One handler,
    // removed when it first fires.
    sdkLoginFinished_ = QuorvelSdkBase::LoginFailed().Subscribe([this](bool success) {
      // Removing the subscription from inside its own handler: move it out first.
      base::Subscription done = std::move(sdkLoginFinished_);
      if (success) {
        PostTokenForLogin();
        return;
      }
      const Promise<OnlineLoginRecord> waiting = *pendingLogin_;
      pendingLogin_.reset();
      waiting.Reject(Failure("the account-SDK login failed"));
    });
    QuorvelSdkBase::Instance().Login(&QuorvelSdkLogin::OnLoginResult);
    return promise;
  }
  PostTokenForLogin();
  return promise;
}

void OnlineService::PostTokenForLogin() {
  const Promise<OnlineLoginRecord> waiting = *pendingLogin_;
  if (!user_.SdkLogin) {
    pendingLogin_.reset();
    waiting.Reject(
        Failure("no account-SDK login in this run: cannot sign in to the online service"));
    return;
  }
  PostSdkToken(*user_.SdkLogin)
      .Then(
          // PostSdkToken has applied the reply: the session is signed in (and announced) once.
          [this, waiting](const SessionReply&) {
            pendingLogin_.reset();
            waiting.Resolve(user_);
          },
          [this, waiting](const std::exception_ptr& error) {
            pendingLogin_.reset();
            // A refusal, or a reply whose token does not decode, signs out; a network error
            // keeps the record for the next try.
            bool network = false;
            try {
              std::rethrow_exception(error);
            } catch (const HttpRequestException& e) {
              network = e.IsNetworkError;
            } catch (...) {
            }
            if (network) {
              Log().warn("the token login failed: the service is out of reach");
            } else {
              Log().warn("the token login was refused: signing out");
              Logout();
            }
            waiting.Reject(error);
          })
      .Done();
}

void OnlineService::OnSessionReply(const SessionReply& reply) {
  Log().info("session for {} (id {})", reply.name, reply.id);
  SetUser(reply.name, reply.id, "", reply.token, reply.flag, 0);
  if (!PostAfterLoginText.empty()) {
    PostToUserPath(PostAfterLoginText).Done();
    PostAfterLoginText.clear();
  }
}

}  // namespace frontend
