/*
 * Matches the object's active state to the signed-in user's flag, at once and again on each login
 * change.
 */
#include "frontend/app/flagged_user_only.h"

#include "frontend/app/online_service.h"
#include "platform/engine/core/game_object.h"

namespace frontend {

void FlaggedUserOnly::Refresh() {
  const auto service = OnlineService::Instance();
  gameObject()->SetActive(service && service->IsLoggedIn() && service->IsUserFlagged());
}

void FlaggedUserOnly::Subscribe() {
  Refresh();
  // The refresh above still runs on a repeated call; only a second listener is prevented.
  if (loginChanged_.IsActive()) return;
  if (const auto service = OnlineService::Instance()) {
    loginChanged_ = service->LoginStateChanged().Subscribe([this](bool) { Refresh(); });
  }
}

void FlaggedUserOnly::Unsubscribe() { loginChanged_.Reset(); }

}  // namespace frontend
