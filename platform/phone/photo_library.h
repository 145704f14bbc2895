#pragma once

// The photo library, as far as adding photos goes: a block of changes that creates assets runs
// on a background queue, then its completion, on that queue too, says whether every change
// went in. The assets stay in memory for the process (there is no gallery to show them in);
// `Assets` lists them for whoever checks what arrived.
//
//   PhotoLibrary::Shared().PerformChanges(
//       [jpeg](PhotoLibrary::ChangeRequest& r) {
//         r.CreateAssetFromData(jpeg, /*shouldMoveFile=*/true);
//         r.SetCreationDate(CurrentClock().WallNow());
//       },
//       [](bool ok, const std::optional<std::string>& error) { /* any thread */ });
//
// A change block whose data is no photo (PNG or JPEG), or that hands over no image, fails as a
// whole: nothing of it is added.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/phone/clock.h"
#include "platform/phone/types.h"

namespace platform::phone {

class Image;

class PhotoLibrary {
 public:
  struct Asset {
    // "photo-<n>", counted from 1 in the order the assets arrived.
    std::string localIdentifier;
    std::shared_ptr<const Image> image;
    // The encoded photo as handed over; empty for an asset made from an image.
    Bytes data;
    bool shouldMoveFile = false;
    std::optional<WallTime> creationDate;
  };

  // The changes of one block, applied once the block has returned without a fault.
  class ChangeRequest {
   public:
    // An asset from a photo file's bytes. `shouldMoveFile` is kept as asked (bytes have no file
    // to move).
    void CreateAssetFromData(Bytes data, bool shouldMoveFile);
    void CreateAssetFromImage(std::shared_ptr<const Image> image);
    // The creation date of the asset made last in this block.
    void SetCreationDate(WallTime date);

   private:
    friend class PhotoLibrary;
    std::vector<Asset> created_;
    std::optional<std::string> error_;
  };

  using Changes = std::function<void(ChangeRequest&)>;
  using Completion = std::function<void(bool success, const std::optional<std::string>& error)>;

  static PhotoLibrary& Shared();

  void PerformChanges(Changes changes, Completion done);
  std::vector<Asset> Assets() const;
  void ResetForTesting();

 private:
  PhotoLibrary() = default;

  mutable std::mutex mutex_;
  std::vector<Asset> assets_;
};

}  // namespace platform::phone
