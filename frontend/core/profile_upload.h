#pragma once

// ProfileUpload: one exchange of the player's whole local state with its copy on the online
// service. Before an upload it packs a bundle into bytes and stamps the local profile; after a
// download it reads the bytes (gzip-compressed or plain) into a bundle and applies it to the
// local files through the save-file store (ProfileApplyStore, installed from the layer above),
// or reports a conflict with changes made here since the bundle was packed.
//
//   ProfileUpload upload;
//   upload.Prepare(bundleOfTheLocalFiles);        // upload.Bytes go to the service
//   ...
//   if (upload.ReadBundle(downloaded)) {
//     ProfileApplyResult r = upload.ApplyDownloaded(false, store);
//     if (r.Conflict) AskThePlayer(r.RemoteTime, r.LocalTime);
//   }
//
// Applying never loses local progress: the profile and the unlock record are merged into the
// local ones (bests only rise; a bundle without an unlock record leaves it alone), and a local
// save newer than the downloaded one is kept. Downloaded save names that are not plain file
// names, and slot descriptions of kinds other than 0 to 2 (the kinds a bundle holds), are
// skipped and logged, so that a download never writes outside the store's own files.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/date_time.h"
#include "frontend/core/profile_bundle.h"

namespace frontend {

struct ProfileApplyResult {
  bool Conflict = false;
  bool SecondFlag = false;
  base::DateTime RemoteTime;
  base::DateTime LocalTime;

  // The shared results: the bundle was applied (or there was nothing to apply); and the failed
  // record the cloud-sync service gives when an exchange fails.
  static const ProfileApplyResult& Applied();
  static const ProfileApplyResult& Second();
  static ProfileApplyResult CreateConflict(base::DateTime remoteTime, base::DateTime localTime);
};

// The save-file store as the apply steps use it (it lives in the layer above).
class ProfileApplyStore {
 public:
  virtual ~ProfileApplyStore() = default;
  virtual void SaveProfileRecord(const SaveProfile& profile) = 0;
  virtual bool SaveExists(std::string_view name) = 0;
  // Nothing when the save cannot be read.
  virtual std::optional<SaveGame> LoadSaveGame(std::string_view name) = 0;
  // Writes the game as it is: its saved time and statistics are the downloaded ones.
  virtual void StoreSaveGame(const SaveGame& game, std::string_view name) = 0;
  virtual bool SlotExists(int32_t slot) = 0;
  // May throw when the slot save cannot be read.
  virtual SaveGame LoadSlot(int32_t slot) = 0;
  virtual void SaveSlot(const SaveGame& game, int32_t slot) = 0;
  virtual bool SlotFileExists(int32_t kind) = 0;
  virtual std::optional<SlotInfo> LoadSlotInfo(int32_t kind) = 0;
  virtual void SaveSlotInfo(const SlotInfo& info) = 0;
  virtual void SaveUnlockRecord(const UnlockRecord& record) = 0;
  // Starts an upload of the local state; nothing waits for it.
  virtual void StartUpload() = 0;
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

  // Applies the downloaded bundle unless CheckConflict reports a conflict (returned, nothing
  // changed): the five steps below in order, then an upload of the merged state; the applied
  // result. Throws std::logic_error when nothing was downloaded.
  ProfileApplyResult ApplyDownloaded(bool force, ProfileApplyStore& store);
  // The bundle's profile merged into the current one (SaveProfile::MergeFrom), which is saved.
  void ApplyProfile(ProfileApplyStore& store);
  // Each named save, unless a local save of its name is unreadable or newer.
  void ApplyNamedSaves(ProfileApplyStore& store);
  // Each slot save, unless the local one of its slot is newer (an unreadable one is replaced).
  void ApplySlotSaves(ProfileApplyStore& store);
  // Each slot description, unless the local one of its kind is unreadable or newer.
  void ApplySlotInfos(ProfileApplyStore& store);
  // The bundle's bests merged into the cached unlock record, which is saved; nothing without one.
  void ApplyUnlockRecord(ProfileApplyStore& store);

  // A downloaded save name the store may use as a file name: [A-Za-z0-9_-] and '.', not
  // starting with '.', at most 64 characters.
  static bool IsPlainSaveName(std::string_view name);
};

}  // namespace frontend
