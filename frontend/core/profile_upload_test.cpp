#include "frontend/core/profile_upload.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/core/save_record_serializer.h"
#include "simulation/core/gzip.h"
#include "testing/byte_fixtures/hex_fixture.h"
#include "testing/log_capture/log_capture.h"

namespace frontend {
namespace {

using Bytes = std::vector<uint8_t>;
using base::DateTime;

Bytes BundleBytes() {
  return testing_support::ReadHexFixture("frontend/core/testdata/profile_bundle_v2.hex");
}

Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(ProfileUploadTest, ReadsCompressedOrPlainBundlesAndRefusesTheRest) {
  const Bytes plain = BundleBytes();
  const Bytes gzip = simulation::Gzip::Compress(plain);
  struct Case {
    const char* name;
    Bytes bytes;
    std::size_t maxBytes;
    bool read;
    std::vector<std::string> levels;  // of the lines logged, in order
  };
  const Case kCases[] = {
      {"compressed", gzip, ProfileUpload::MaxBundleBytes, true, {}},
      {"plain, after one logged failure of the compressed attempt",
       plain,
       ProfileUpload::MaxBundleBytes,
       true,
       {"error", "error"}},
      {"plain with bytes after it: the plain path does not check the end",
       Concat(plain, {0xee}),
       ProfileUpload::MaxBundleBytes,
       true,
       {"error", "error"}},
      {"compressed with bytes after the member",
       Concat(gzip, {0x00}),
       ProfileUpload::MaxBundleBytes,
       false,
       {"error", "error", "error", "error"}},
      {"compressed, with bytes after the bundle inside",
       simulation::Gzip::Compress(Concat(plain, {1})),
       ProfileUpload::MaxBundleBytes,
       false,
       {"error", "error", "error", "error"}},
      {"compressed beyond the cap",
       gzip,
       plain.size() - 1,
       false,
       {"error", "error", "error", "error"}},
      {"neither",
       Bytes{1, 2, 3, 4, 5},
       ProfileUpload::MaxBundleBytes,
       false,
       {"error", "error", "error", "error"}},
      {"no bytes", Bytes{}, ProfileUpload::MaxBundleBytes, false, {"warning"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    testing_support::LogCapture log("ProfileUpload");
    ProfileUpload upload;
    ProfileBundle earlier;
    earlier.BundleTime = DateTime::FromCivil(2020, 2, 2);
    upload.Downloaded = std::move(earlier);
    EXPECT_EQ(upload.ReadBundle(c.bytes, c.maxBytes), c.read);
    ASSERT_TRUE(upload.Downloaded.has_value());
    // A failed read keeps what was downloaded before.
    EXPECT_EQ(upload.Downloaded->BundleTime,
              c.read ? DateTime::FromCivil(2024, 6, 2) : DateTime::FromCivil(2020, 2, 2));
    std::vector<std::string> levels;
    for (const auto& line : log.Lines()) levels.push_back(line.Level);
    EXPECT_EQ(levels, c.levels);
  }
}

TEST(ProfileUploadTest, ABundleConflictsOnlyWithAProfileStampedSinceItWasMade) {
  const DateTime made = DateTime::FromCivil(2024, 6, 2);
  const DateTime other = DateTime::FromCivil(2024, 6, 3);
  struct Case {
    const char* name;
    DateTime localStamp;
    bool force;
    bool conflict;
  };
  const Case kCases[] = {
      {"never stamped", DateTime(), false, false},
      {"stamped when the bundle was made", made, false, false},
      {"stamped later", other, false, true},
      {"stamped earlier", DateTime::FromCivil(2024, 6, 1), false, true},
      {"forced", other, true, false},
  };
  ProfileUpload upload;
  EXPECT_THROW(upload.CheckConflict(false), std::logic_error);
  upload.Downloaded = ProfileBundle();
  upload.Downloaded->BundleTime = made;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SaveProfile::Current().Stamp = c.localStamp;
    const std::optional<ProfileApplyResult> result = upload.CheckConflict(c.force);
    ASSERT_EQ(result.has_value(), c.conflict);
    if (c.conflict) {
      EXPECT_TRUE(result->Conflict);
      EXPECT_EQ(result->RemoteTime, made);
      EXPECT_EQ(result->LocalTime, c.localStamp);
    }
  }
  SaveProfile::SetCurrent(SaveProfile());
  EXPECT_FALSE(ProfileApplyResult::Applied().Conflict);
  EXPECT_TRUE(ProfileApplyResult::Second().SecondFlag);
}

TEST(ProfileUploadTest, PrepareStampsTheProfileAfterPackingIt) {
  const DateTime before = DateTime::FromCivil(2024, 1, 1);
  const DateTime now = DateTime::FromCivil(2024, 6, 2);
  SaveProfile::Current().Stamp = before;
  std::vector<DateTime> saved;
  SaveProfile::SetSaver([&](const SaveProfile& p) { saved.push_back(p.Stamp); });

  ProfileBundle bundle;
  bundle.BundleTime = now;
  bundle.Profile = SaveProfile::Current();
  ProfileUpload upload;
  upload.Prepare(bundle);
  SaveProfile::SetSaver(nullptr);

  EXPECT_EQ(upload.PreviousTime, before);
  EXPECT_EQ(SaveProfile::Current().Stamp, now);
  EXPECT_EQ(saved, std::vector<DateTime>{now});
  // The bytes are the plain bundle, whose profile still carries the previous stamp.
  EXPECT_EQ(upload.Bytes, ProfileUpload::Pack(bundle));
  simulation::BinaryReader reader(upload.Bytes);
  const ProfileBundle packed = SaveRecordSerializer::ReadProfileBundle(reader);
  EXPECT_EQ(packed.BundleTime, now);
  EXPECT_EQ(packed.Profile.Stamp, before);
  SaveProfile::SetCurrent(SaveProfile());
}

}  // namespace
}  // namespace frontend
