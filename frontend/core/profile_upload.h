#pragma once

// ProfileUpload: one exchange of the player's whole local state with its copy on the online
// service. Before an upload it packs a bundle into bytes and stamps the local profile; after a
// download it reads the bytes (gzip-compressed or plain) into a bundle and tells whether the
// bundle may be applied or conflicts with changes made here since it was packed. Applying a
// bundle is the save-file store's.
//
//   ProfileUpload upload;
//   upload.Prepare(bundleOfTheLocalFiles);        // upload.Bytes go to the service
//   ...
//   if (upload.ReadBundle(downloaded)) {
//     if (auto conflict = upload.CheckConflict(false)) AskThePlayer(*conflict);
//   }

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/date_time.h"
#include "frontend/core/profile_bundle.h"

namespace frontend {

struct ProfileApplyResult {
  bool Conflict = false;
  bool SecondFlag = false;
  base::DateTime RemoteTime;
  base::DateTime LocalTime;

  // The shared results: the bundle was applied; and the second one, for the cloud-sync service.
  static const ProfileApplyResult& Applied();
  static const ProfileApplyResult& Second();
  static ProfileApplyResult CreateConflict(base::DateTime remoteTime, base::DateTime localTime);
};

class ProfileUpload {
 public:
  // The most decompressed bytes a downloaded bundle may hold: the whole local state (the
  // profile, every save and slot) stays far below it, and a hostile download cannot make the
  // reader hold more.
  static constexpr std::size_t MaxBundleBytes = std::size_t{64} << 20;

  // The local profile's stamp before the last Prepare.
  base::DateTime PreviousTime;
  // The bundle bytes made by the last Prepare.
  std::vector<uint8_t> Bytes;
  // The bundle read by the last successful ReadBundle.
  std::optional<ProfileBundle> Downloaded;

  // The bundle's bytes as they are uploaded: the bundle record, uncompressed.
  static std::vector<uint8_t> Pack(const ProfileBundle& bundle);

  // Packs the bundle of the local state (made at `bundle.BundleTime` from the current profile,
  // which therefore still carries its previous stamp inside the bundle), then stamps the
  // current profile with the bundle time and saves it.
  void Prepare(const ProfileBundle& bundle);

  // Reads downloaded bytes: first as one gzip member holding exactly one bundle, then, when that
  // fails in any way, as a plain bundle; each failure is logged. False when both fail (and for
  // no bytes); Downloaded then keeps its former value. At most maxBytes are decompressed.
  bool ReadBundle(std::span<const uint8_t> bytes, std::size_t maxBytes = MaxBundleBytes);

  // Nothing when the downloaded bundle may be applied: when `force` is set, when the current
  // profile was never stamped, or when its stamp equals the bundle time (the bundle was made
  // from this state). Otherwise a conflict with the bundle time and the local stamp. Throws
  // std::logic_error when nothing was downloaded.
  std::optional<ProfileApplyResult> CheckConflict(bool force) const;
};

}  // namespace frontend
