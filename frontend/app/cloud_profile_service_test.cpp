// The cloud copy of the local state, over loopback against the local online service.

#include "frontend/app/cloud_profile_service.h"

#include <gtest/gtest.h>

#include <string>

#include "frontend/app/app_bootstrap.h"
#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/app/save_manager.h"
#include "testing/engine_fixture/engine_fixture.h"
#include "testing/log_capture/log_capture.h"
#include "testing/online_service_server/online_service_server.h"

namespace frontend {
namespace {

using base::DateTime;
using P = OnlineServiceProtocol;
using ::testing_support::ScriptedReply;

// The service, the cloud service and the current profile outlive a single test, so the fixture
// sets a fresh profile both before and after each one.
class CloudProfileServiceTest : public platform::engine::EngineFixture {
 protected:
  CloudProfileServiceTest() {
    // Comes first because the tests save and load through SaveManager.
    AppBootstrap::InstallSaveStore();
    HttpClient::SetPlainHttpAllowed(true);
    service->BaseUrl = server.BaseUrl();
    StepFrames(1);
    SaveProfile::SetCurrent(SaveProfile());
    UnlockRecord::SetLoader([] { return SaveManager::LoadUnlockRecord(); });
  }
  ~CloudProfileServiceTest() override {
    HttpClient::SetPlainHttpAllowed(false);
    SaveProfile::SetCurrent(SaveProfile());
  }

  // Waits for a promise that is expected to resolve. If it rejects, the check fails but the test
  // goes on with a default-made value, so T needs a default constructor. The callback must run
  // within Then, since the value is returned right after it.
  template <typename T>
  T Await(const Promise<T>& p) {
    StepUntil([&] { return p.Status() != PromiseStatus::Pending; });
    EXPECT_EQ(p.Status(), PromiseStatus::Resolved);
    T value{};
    p.Then([&](const T& v) { value = v; });
    return value;
  }

  ::testing_support::OnlineServiceServer server;
  platform::engine::Ref<OnlineService> service = OnlineService::Instance();
  CloudProfileService& cloud = CloudProfileService::Instance();
};

TEST_F(CloudProfileServiceTest, AFailedUploadPutsTheProfilesPreviousTimeBack) {
  const DateTime before = DateTime::FromCivil(2024, 3, 1);
  SaveProfile::Current().Stamp = before;
  // Saved before the upload, so that the stored record also has a known stamp to return to.
  SaveManager::SaveProfileRecord(SaveProfile::Current());
  server.SetReply("POST", std::string(P::kProfilePath), ScriptedReply::Status(500));

  const Promise<HttpResponse> upload = cloud.Upload();
  StepUntil([&] { return upload.Status() != PromiseStatus::Pending; });
  EXPECT_EQ(upload.Status(), PromiseStatus::Rejected);
  EXPECT_EQ(SaveProfile::Current().Stamp, before);
  // Read back from the store, because restoring only the profile in memory would lose the old
  // stamp at the next load.
  EXPECT_EQ(SaveManager::LoadProfile().Stamp, before);
}

// Plays two devices with one store: upload, wipe the local state, and let Compare bring it back.
// Then a newer local stamp turns the same comparison into a conflict, which must report both times
// and leave the local profile alone.
TEST_F(CloudProfileServiceTest, AnUploadComesBackOnAnotherDeviceAndConflictsWithALaterStamp) {
  SaveProfile::Current().FlagB = true;
  SaveGame game;
  game.savedAt = DateTime::FromCivil(2024, 5, 1);
  SaveManager::StoreSaveGame(game, "campaign_a");
  const HttpResponse posted = Await(cloud.Upload());
  EXPECT_EQ(posted.StatusCode(), 200);
  // Taken after the upload, which stamps the profile. The apply further down uploads once more, so
  // the copy's time may be later than this one but not earlier.
  const DateTime stamped = SaveProfile::Current().Stamp;
  ASSERT_FALSE(server.StoredProfile().empty());

  // Another device: nothing local, never stamped.
  SaveManager::DeleteSave("campaign_a");
  SaveManager::DeleteProfile();
  // Deleting the stored profile does not touch the one in memory, so that is replaced too;
  // otherwise FlagB would still be set and the check below would prove nothing.
  SaveProfile::SetCurrent(SaveProfile());
  const ProfileApplyResult applied = Await(cloud.Compare(false));
  EXPECT_FALSE(applied.Conflict);
  EXPECT_FALSE(applied.SecondFlag);
  EXPECT_TRUE(SaveProfile::Current().FlagB);
  ASSERT_TRUE(SaveManager::LoadSaveGame("campaign_a").has_value());
  EXPECT_EQ(SaveManager::LoadSaveGame("campaign_a")->savedAt, game.savedAt);

  // The apply uploaded the merged state again (stamped anew); a profile stamped since then
  // conflicts with that copy and changes nothing.
  StepUntil([&] { return !server.RequestsTo(P::kProfilePath).empty(); });
  server.ClearRequests();
  const std::string copy = server.StoredProfile();
  SaveProfile::Current().Stamp = DateTime::FromCivil(2030, 1, 1);
  // The uploaded copy has FlagB set, so finding it still false after the comparison shows that the
  // copy was not applied.
  SaveProfile::Current().FlagB = false;
  const ProfileApplyResult conflict = Await(cloud.Compare(false));
  EXPECT_TRUE(conflict.Conflict);
  EXPECT_EQ(conflict.LocalTime, DateTime::FromCivil(2030, 1, 1));
  EXPECT_NE(conflict.RemoteTime, DateTime());
  EXPECT_GE(conflict.RemoteTime, stamped);
  EXPECT_FALSE(SaveProfile::Current().FlagB);
}

// Only text that is not Base64 counts as a failure, because decoding it throws. A missing member,
// a null reply or a bundle that cannot be read passes as applied, with nothing changed.
TEST_F(CloudProfileServiceTest, BadBase64GivesTheFailedRecordAndAnEmptyReplyChangesNothing) {
  struct Case {
    const char* name;
    std::string body;
    bool failed;
  };
  const Case kCases[] = {
      {"not Base64", R"({"data":"***"})", true},
      {"empty object", "{}", false},
      {"null", "null", false},
      {"unreadable bundle", R"({"data":"AAEC"})", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Known marks, set anew for each case, that would reveal a change to the local profile.
    SaveProfile::Current().FlagC = true;
    SaveProfile::Current().Stamp = DateTime::FromCivil(2024, 1, 1);
    server.SetReply("GET", std::string(P::kProfilePath), ScriptedReply::Status(200, c.body));
    ::testing_support::LogCapture log("CloudProfileService");
    const ProfileApplyResult result = Await(cloud.Compare(false));
    EXPECT_EQ(result.SecondFlag, c.failed);
    EXPECT_FALSE(result.Conflict);
    // The log line and the failed record go together: a reply without a usable bundle must not be
    // logged as an error.
    EXPECT_EQ(log.Text().find("could not be compared") != std::string::npos, c.failed);
    EXPECT_TRUE(SaveProfile::Current().FlagC);
    EXPECT_EQ(SaveProfile::Current().Stamp, DateTime::FromCivil(2024, 1, 1));
    EXPECT_TRUE(server.RequestsTo(P::kProfilePath).size() >= 1u);
    // The server still stores nothing, so none of these replies set off an upload.
    EXPECT_EQ(server.StoredProfile(), "");
  }
}

// Even a forced comparison has nothing to apply when the request fails. Await also checks that the
// promise resolved, so the failure arrives only through the record's flag.
TEST_F(CloudProfileServiceTest, AFailedRequestGivesTheFailedRecordNotARejection) {
  server.SetReply("GET", std::string(P::kProfilePath), ScriptedReply::Status(500));
  const ProfileApplyResult result = Await(cloud.Compare(true));
  EXPECT_TRUE(result.SecondFlag);
}

}  // namespace
}  // namespace frontend
