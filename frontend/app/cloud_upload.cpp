/*
 * Keeps one uploader per engine-local slot and turns whatever that uploader does, or its absence,
 * into a promise, so callers of Start handle a single kind of outcome.
 */
#include "frontend/app/cloud_upload.h"

#include <stdexcept>
#include <utility>

#include "platform/engine/core/engine_local.h"

namespace frontend {
namespace {

struct Slot {
  CloudUpload::Uploader uploader;
};

Slot& CloudUploadLocals() { return platform::engine::EngineLocal<Slot>::Get(); }

}  // namespace

void CloudUpload::SetUploader(Uploader uploader) {
  CloudUploadLocals().uploader = std::move(uploader);
}

bool CloudUpload::HasUploader() { return static_cast<bool>(CloudUploadLocals().uploader); }

Promise<CloudUploadResult> CloudUpload::Start() {
  // The call runs on a copy, so an uploader that empties or replaces the slot while it runs does
  // not destroy itself.
  const Uploader uploader = CloudUploadLocals().uploader;
  if (!uploader) return Promise<CloudUploadResult>::Resolved(CloudUploadResult::NotSignedIn);
  try {
    Promise<CloudUploadResult> started = uploader();
    if (!started) throw std::logic_error("the cloud uploader returned no promise");
    return started;
  } catch (...) {
    return Promise<CloudUploadResult>::Rejected(std::current_exception());
  }
}

}  // namespace frontend
