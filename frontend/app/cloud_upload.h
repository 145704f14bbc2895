#pragma once

// CloudUpload: the slot through which the game session starts an upload of the player's local
// state to the cloud profile service. The service lives in a higher layer and fills the slot
// when it starts; until then an upload resolves at once as not signed in, so nothing waits on
// it and the next save tries again.
//
//   CloudUpload::SetUploader([] { return CloudProfileService::Instance()->Upload(); });
//   CloudUpload::Start().Then([](CloudUploadResult r) { ... });
//
// Main thread only.

#include <functional>

#include "frontend/util/promise.h"

namespace frontend {

enum class CloudUploadResult { Uploaded, NotSignedIn };

class CloudUpload {
 public:
  using Uploader = std::function<Promise<CloudUploadResult>()>;

  // An empty uploader empties the slot.
  static void SetUploader(Uploader uploader);
  static bool HasUploader();
  // The uploader's promise; without one, a promise resolved with NotSignedIn. An uploader that
  // throws, or returns no promise, gives a rejected one.
  static Promise<CloudUploadResult> Start();
};

}  // namespace frontend
