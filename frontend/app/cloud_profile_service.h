#pragma once

// CloudProfileService: keeps the player's local state (the profile, the saves, the slot
// descriptions and the unlock record) in step with its copy on the online service. The start
// screen compares the cloud copy with the local one and, depending on the answer, uploads the
// local one; the save-file store's cloud-upload slot (CloudUpload) uploads through it once
// AppBootstrap::InstallSaveStore has run.
//
//   CloudProfileService::Instance().Compare(false).Then([](const ProfileApplyResult& r) {
//     if (r.Conflict) AskThePlayer(r.RemoteTime, r.LocalTime);   // later: Compare(true)
//   });
//   CloudProfileService::Instance().Upload().Done();
//
// Upload stamps the local profile with the current time, posts the bundle (made before the
// stamp) to the profile endpoint and, when the post fails, puts the profile's previous stamp
// back (saved), so a failed upload leaves the profile as it was. Compare downloads the cloud
// copy and applies it through the save-file store (ProfileUpload::ApplyDownloaded): a missing
// reply, a reply without the bundle or an unreadable bundle is the applied record (nothing
// changes); a request that fails, or a reply that is not Base64, is logged and gives the failed
// record (ProfileApplyResult::Second, SecondFlag set) - Compare's promise rejects only when the
// request cannot be started.
//
// One instance for the process, made on first use. Main thread only.

#include "frontend/app/http_response.h"
#include "frontend/core/profile_upload.h"
#include "frontend/util/promise.h"

namespace frontend {

class CloudProfileService final : public ProfileUpload {
 public:
  static CloudProfileService& Instance();

  Promise<HttpResponse> Upload();
  Promise<ProfileApplyResult> Compare(bool force);
  // The previous stamp back into the current profile, which is saved.
  void RestoreSaveTime();

  // The save-file store as ProfileUpload's apply steps use it.
  static ProfileApplyStore& SaveStore();
};

}  // namespace frontend
