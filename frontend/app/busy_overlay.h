#pragma once

// BusyOverlay: the cloud-save notice for an upload of the player's progress. ShowWhile makes the
// notice from its prefab (popup_prefabs::kCloudSaveNotice), keeps it over scene loads and, once
// the upload's promise settles, tells the notice how it went: saved or failed while signed in to
// the online service, and the sign-in text when signed out. The notice then shows itself on the
// campaign screen and goes (CloudSaveNotice). It ends exactly once, resolved or rejected; a
// rejection is reported only by the failure text. A promise that never settles leaves the notice
// hidden. An upload that resolves as CloudUploadResult::NotSignedIn sent nothing: it shows the
// sign-in text, never "saved". A rejection with SaveWriteError (the save before the upload was
// not written, so nothing was sent) shows that the progress could not be saved on this device,
// signed in or not.
//
//   BusyOverlay::ShowWhile(CloudUpload::Start());
//
// The popup prefabs must be registered (RegisterPopupPrefabs). Main thread only.

#include <exception>

#include "frontend/app/cloud_upload.h"
#include "frontend/ui/popups/cloud_save_notice.h"
#include "frontend/util/promise.h"
#include "platform/engine/core/ref.h"

namespace frontend {

class BusyOverlay {
 public:
  template <typename T>
  static void ShowWhile(const Promise<T>& promise) {
    const platform::engine::Ref<CloudSaveNotice> notice = Spawn();
    promise.Then([notice](const T&) { Finish(notice, true); })
        .Catch([notice](const std::exception_ptr& error) { Failed(notice, error); })
        .Done();
  }
  static void ShowWhile(const Promise<>& promise);
  static void ShowWhile(const Promise<CloudUploadResult>& upload);

 private:
  static platform::engine::Ref<CloudSaveNotice> Spawn();
  // Nothing when the notice is gone already. `sent` false: nothing reached the cloud.
  static void Finish(const platform::engine::Ref<CloudSaveNotice>& notice, bool success,
                     bool sent = true);
  static void Failed(const platform::engine::Ref<CloudSaveNotice>& notice,
                     const std::exception_ptr& error);
};

}  // namespace frontend
