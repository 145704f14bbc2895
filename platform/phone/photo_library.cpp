#include "platform/phone/photo_library.h"

#include <utility>

#include "platform/phone/dispatch_queue.h"
#include "platform/phone/image.h"

namespace platform::phone {

void PhotoLibrary::ChangeRequest::CreateAssetFromData(Bytes data, bool shouldMoveFile) {
  auto image = Image::FromData(data);
  if (!image) {
    error_ = "the data is no photo";
    return;
  }
  Asset asset;
  asset.image = std::move(image);
  asset.data = std::move(data);
  asset.shouldMoveFile = shouldMoveFile;
  created_.push_back(std::move(asset));
}

void PhotoLibrary::ChangeRequest::CreateAssetFromImage(std::shared_ptr<const Image> image) {
  if (!image) {
    error_ = "no image was given";
    return;
  }
  Asset asset;
  asset.image = std::move(image);
  created_.push_back(std::move(asset));
}

void PhotoLibrary::ChangeRequest::SetCreationDate(WallTime date) {
  if (!created_.empty()) created_.back().creationDate = date;
}

PhotoLibrary& PhotoLibrary::Shared() {
  static PhotoLibrary* shared = new PhotoLibrary();
  return *shared;
}

void PhotoLibrary::PerformChanges(Changes changes, Completion done) {
  DispatchQueue::Global().Async([this, changes = std::move(changes), done = std::move(done)] {
    ChangeRequest request;
    if (changes) changes(request);
    const bool success = !request.error_.has_value();
    if (success) {
      std::lock_guard lock(mutex_);
      for (Asset& asset : request.created_) {
        asset.localIdentifier = "photo-" + std::to_string(assets_.size() + 1);
        assets_.push_back(std::move(asset));
      }
    }
    if (done) done(success, request.error_);
  });
}

std::vector<PhotoLibrary::Asset> PhotoLibrary::Assets() const {
  std::lock_guard lock(mutex_);
  return assets_;
}

void PhotoLibrary::ResetForTesting() {
  std::lock_guard lock(mutex_);
  assets_.clear();
}

}  // namespace platform::phone
