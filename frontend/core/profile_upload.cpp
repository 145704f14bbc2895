#include "frontend/core/profile_upload.h"

#include <spdlog/spdlog.h>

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
  PreviousTime = profile.Stamp;
  profile.Stamp = bundle.BundleTime;
  profile.Save();
}

bool ProfileUpload::ReadBundle(std::span<const uint8_t> bytes, std::size_t maxBytes) {
  if (bytes.empty()) {
    Log()->warn("the downloaded profile holds no bytes");
    return false;
  }
  try {
    // One gzip member and nothing after it, holding one bundle and nothing after it.
    Downloaded = ReadWhole(simulation::Gzip::Decompress(bytes, maxBytes), true);
    return true;
  } catch (const std::exception& e) {
    Log()->error("the downloaded profile is not a compressed bundle; reading it as plain bytes");
    Log()->error("{}", e.what());
  }
  try {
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
  if (local == base::DateTime() || local == Downloaded->BundleTime) return std::nullopt;
  return ProfileApplyResult::CreateConflict(Downloaded->BundleTime, local);
}

}  // namespace frontend
