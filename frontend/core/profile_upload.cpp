/*
 * Packs the local state for upload and brings a downloaded bundle back into the local files.
 * ReadBundle fills Downloaded, CheckConflict decides whether it may be applied, and the apply
 * steps pass it on to the store. The current profile and the unlock record are shared objects that
 * are changed in place. The stamp Prepare puts on the profile is the one CheckConflict later
 * compares with the bundle time. The single apply steps read Downloaded without checking it, so
 * they need a successful ReadBundle first.
 */
#include "frontend/core/profile_upload.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

#include "base/logging.h"
#include "frontend/core/save_record_serializer.h"
#include "simulation/core/gzip.h"

namespace frontend {
namespace {

base::LoggerPtr Log() { return base::GetLogger("ProfileUpload"); }

ProfileBundle ReadWhole(std::span<const uint8_t> bytes, bool toTheEnd) {
  simulation::BinaryReader reader(bytes);
  ProfileBundle bundle = SaveRecordSerializer::ReadProfileBundle(reader);
  // With toTheEnd, leftover bytes fail the read although the bundle itself was parsed; without it
  // they are ignored.
  if (toTheEnd && !reader.AtEnd()) {
    throw simulation::BinaryReadException(std::to_string(reader.Remaining()) +
                                          " bytes after the profile bundle");
  }
  return bundle;
}

}  // namespace

const ProfileApplyResult& ProfileApplyResult::Applied() {
  static const ProfileApplyResult applied;
  return applied;
}

const ProfileApplyResult& ProfileApplyResult::Second() {
  // Conflict is false here as in Applied, so a caller that looks at Conflict alone cannot tell the
  // two apart.
  static const ProfileApplyResult second{false, true, {}, {}};
  return second;
}

ProfileApplyResult ProfileApplyResult::CreateConflict(base::DateTime remoteTime,
                                                      base::DateTime localTime) {
  return ProfileApplyResult{true, false, remoteTime, localTime};
}

std::vector<uint8_t> ProfileUpload::Pack(const ProfileBundle& bundle) {
  simulation::BinaryWriter writer;
  SaveRecordSerializer::WriteProfileBundle(writer, bundle);
  return writer.TakeBytes();
}

void ProfileUpload::Prepare(const ProfileBundle& bundle) {
  Bytes = Pack(bundle);
  SaveProfile& profile = SaveProfile::Current();
  // The old stamp has to be copied before the next statement overwrites it.
  PreviousTime = profile.Stamp;
  profile.Stamp = bundle.BundleTime;
  profile.Save();
}

bool ProfileUpload::ReadBundle(std::span<const uint8_t> bytes, std::size_t maxBytes) {
  if (bytes.empty()) {
    Log()->warn("the downloaded profile holds no bytes");
    return false;
  }
  // Downloaded is assigned after ReadWhole has returned a complete bundle, so an exception on
  // either path leaves the former value in place.
  try {
    // One gzip member and nothing after it, holding one bundle and nothing after it.
    Downloaded = ReadWhole(simulation::Gzip::Decompress(bytes, maxBytes), true);
    return true;
  } catch (const std::exception& e) {
    Log()->error("the downloaded profile is not a compressed bundle; reading it as plain bytes");
    Log()->error("{}", e.what());
  }
  try {
    // Pack writes uncompressed bytes, so a bundle that comes back as it was uploaded is normally
    // read here, after the gzip attempt has logged its errors. maxBytes plays no part on this
    // path.
    Downloaded = ReadWhole(bytes, false);
    return true;
  } catch (const std::exception& e) {
    Log()->error("the downloaded profile cannot be read");
    Log()->error("{}", e.what());
    return false;
  }
}

std::optional<ProfileApplyResult> ProfileUpload::CheckConflict(bool force) const {
  if (!Downloaded) throw std::logic_error("no profile bundle was downloaded");
  if (force) return std::nullopt;
  const base::DateTime local = SaveProfile::Current().Stamp;
  // A default DateTime means the profile was never stamped. The stamps are compared for equality,
  // not order: with a bundle time of 10:00, a local stamp of 9:55 conflicts just as 10:05 does.
  if (local == base::DateTime() || local == Downloaded->BundleTime) return std::nullopt;
  return ProfileApplyResult::CreateConflict(Downloaded->BundleTime, local);
}

ProfileApplyResult ProfileUpload::ApplyDownloaded(bool force, ProfileApplyStore& store) {
  if (auto conflict = CheckConflict(force)) return *conflict;
  ApplyProfile(store);
  ApplyNamedSaves(store);
  ApplySlotSaves(store);
  ApplySlotInfos(store);
  ApplyUnlockRecord(store);
  // The upload comes last so that it starts from the merged state. An exception in a step above
  // skips it, while the steps already done stay applied.
  store.StartUpload();
  return ProfileApplyResult::Applied();
}

void ProfileUpload::ApplyProfile(ProfileApplyStore& store) {
  SaveProfile& current = SaveProfile::Current();
  current.MergeFrom(Downloaded->Profile);
  store.SaveProfileRecord(current);
}

void ProfileUpload::ApplyNamedSaves(ProfileApplyStore& store) {
  const ProfileBundle& bundle = *Downloaded;
  // The two lists are matched by index, so the shorter one sets the limit: three saves with two
  // names apply two saves.
  const std::size_t count = std::min(bundle.NamedSaves.size(), bundle.SaveNames.size());
  for (std::size_t i = 0; i < count; ++i) {
    const std::string& name = bundle.SaveNames[i];
    const SaveGame& downloaded = bundle.NamedSaves[i];
    // The name is checked before it reaches the store, which may use it as a file name.
    if (!IsPlainSaveName(name)) {
      Log()->error("a downloaded save with a name that is not a file name is skipped");
      continue;
    }
    if (store.SaveExists(name)) {
      const std::optional<SaveGame> local = store.LoadSaveGame(name);
      // Equal times let the downloaded save through: against a local save from 12:00, one from
      // 12:00 is stored and one from 11:59 is not. An unreadable local save is left as it is.
      if (!local || downloaded.savedAt < local->savedAt) continue;
    }
    store.StoreSaveGame(downloaded, name);
  }
}

void ProfileUpload::ApplySlotSaves(ProfileApplyStore& store) {
  const ProfileBundle& bundle = *Downloaded;
  const std::size_t count = std::min(bundle.SlotSaves.size(), bundle.SlotNumbers.size());
  for (std::size_t i = 0; i < count; ++i) {
    const int32_t slot = bundle.SlotNumbers[i];
    const SaveGame& downloaded = bundle.SlotSaves[i];
    if (store.SlotExists(slot)) {
      std::optional<SaveGame> local;
      // An exception leaves `local` empty, so the time comparison is skipped and the downloaded
      // save is written, unlike an unreadable named save, which blocks its replacement.
      try {
        local = store.LoadSlot(slot);
      } catch (const std::exception& e) {
        Log()->error("the local slot save {} cannot be read; the downloaded one replaces it", slot);
        Log()->error("{}", e.what());
      }
      if (local && downloaded.savedAt < local->savedAt) continue;
    }
    store.SaveSlot(downloaded, slot);
  }
}

void ProfileUpload::ApplySlotInfos(ProfileApplyStore& store) {
  for (const SlotInfo& downloaded : Downloaded->SlotInfos) {
    const int32_t kind = downloaded.SlotKind;
    if (kind < 0 || kind > 2) {
      Log()->error("a downloaded slot description of kind {} is skipped", kind);
      continue;
    }
    if (store.SlotFileExists(kind)) {
      const std::optional<SlotInfo> local = store.LoadSlotInfo(kind);
      // An unreadable local description is kept, as with named saves; on equal times the
      // downloaded one wins.
      if (!local || downloaded.SavedTime < local->SavedTime) continue;
    }
    store.SaveSlotInfo(downloaded);
  }
}

void ProfileUpload::ApplyUnlockRecord(ProfileApplyStore& store) {
  if (!Downloaded->Unlocks) return;
  UnlockRecord& bests = UnlockRecord::Instance();
  // The merge changes the shared record itself, so code that reads it sees the new bests even
  // before the store has saved them.
  bests.MergeFrom(*Downloaded->Unlocks);
  store.SaveUnlockRecord(bests);
}

bool ProfileUpload::IsPlainSaveName(std::string_view name) {
  // The empty test must come before front(), which is undefined on an empty view. A name of 64
  // characters passes and one of 65 fails.
  if (name.empty() || name.size() > 64 || name.front() == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    // Spelled-out ranges do not depend on the locale. "a.b" passes, while "a/b" fails on the
    // slash.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
  });
}

}  // namespace frontend
