/*
 * Ties a cloud-save notice to a promise: each ShowWhile spawns the notice first, then passes the
 * promise's outcome to Finish or Failed, which choose what the notice is told.
 */
#include "frontend/app/busy_overlay.h"

#include <stdexcept>
#include <string>

#include "frontend/app/online_service.h"
#include "frontend/app/save_manager.h"
#include "frontend/ui/popups/popup_prefabs.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/transform.h"

namespace frontend {

using platform::engine::Object;
using platform::engine::Prefab;
using platform::engine::Ref;
using platform::engine::Resources;

void BusyOverlay::ShowWhile(const Promise<>& promise) {
  const Ref<CloudSaveNotice> notice = Spawn();
  promise.Then([notice] { Finish(notice, true); })
      .Catch([notice](const std::exception_ptr& error) { Failed(notice, error); })
      .Done();
}

void BusyOverlay::ShowWhile(const Promise<CloudUploadResult>& upload) {
  const Ref<CloudSaveNotice> notice = Spawn();
  upload
      .Then([notice](const CloudUploadResult& result) {
        // NotSignedIn is a resolved promise, so it arrives here and not in Catch; `sent` false
        // keeps it from being shown as saved.
        Finish(notice, true, result != CloudUploadResult::NotSignedIn);
      })
      .Catch([notice](const std::exception_ptr& error) { Failed(notice, error); })
      .Done();
}

Ref<CloudSaveNotice> BusyOverlay::Spawn() {
  const Ref<Prefab> prefab = Resources::Load<Prefab>(popup_prefabs::kCloudSaveNotice);
  if (!prefab) {
    throw std::logic_error(std::string("the prefab ") + popup_prefabs::kCloudSaveNotice +
                           " is not registered");
  }
  Ref<CloudSaveNotice> notice = Object::Instantiate(prefab->As<CloudSaveNotice>());
  // Marks the root object, so that the whole hierarchy the notice belongs to outlives a scene
  // load.
  Object::DontDestroyOnLoad(notice->transform()->root()->gameObject());
  return notice;
}

void BusyOverlay::Failed(const Ref<CloudSaveNotice>& notice, const std::exception_ptr& error) {
  if (!notice) return;
  try {
    // Rethrowing is how the error's type is found out. Any other error, or a null one, ends up at
    // the general failure below.
    if (error) std::rethrow_exception(error);
  } catch (const SaveWriteError&) {
    notice->FinishNotSaved();
    return;
  } catch (...) {
  }
  Finish(notice, false);
}

void BusyOverlay::Finish(const Ref<CloudSaveNotice>& notice, bool success, bool sent) {
  if (!notice) return;
  const auto service = OnlineService::Instance();
  // The second argument is true only if something was sent and the player is still signed in now,
  // when the promise settles.
  notice->Finish(success, sent && service && service->IsLoggedIn());
}

}  // namespace frontend
