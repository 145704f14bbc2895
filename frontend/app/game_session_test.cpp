/*
 * Checks how the session starts games, answers the family tests and saves campaign progress. Games
 * are started from the short campaign definition or a renamed copy of it, and the results are read
 * back through the static accessors. The upload cases add a loopback service, a counting uploader
 * and a clock that moves one second per frame, so the 600 second rule can be walked through.
 */
#include "frontend/app/game_session.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frontend/app/cloud_upload.h"
#include "frontend/app/http_client.h"
#include "frontend/app/online_service.h"
#include "frontend/app/save_manager.h"
#include "frontend/app/scene_loader.h"
#include "frontend/core/localization.h"
#include "frontend/core/prefs_helper.h"
#include "frontend/ui/popups/cloud_save_notice.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/transform.h"
#include "testing/byte_fixtures/no_room_on_disk.h"
#include "testing/launch_fixture/launch_fixture.h"
#include "testing/online_service_server/online_service_server.h"

namespace frontend {
namespace {

using platform::engine::Time;
using SessionDefinition = simulation::CampaignDefinition;

class GameSessionTest : public LaunchFixture {
 protected:
  static std::shared_ptr<const SessionDefinition> Short() {
    return GameSession::FindDefinition("Short campaign");
  }
  static std::shared_ptr<const SessionDefinition> Renamed(const std::string& name) {
    // Definitions are shared and const, so the new name goes on a copy. Short() must not be null
    // here, since it is dereferenced without a test.
    auto copy = std::make_shared<SessionDefinition>(*Short());
    copy->Name = name;
    return copy;
  }
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& p : GameSession::Campaign()->Participants) names.push_back(p->Name);
    return names;
  }
};

TEST_F(GameSessionTest, APlayerNameOfAnotherParticipantSwapsItToTheFront) {
  ASSERT_TRUE(Short());
  struct Case {
    const char* playerName;
    std::vector<std::string> order;
  };
  // The unswapped order is Player, Ada, Bram. "Bram" exchanges places 0 and 2, giving Bram, Ada,
  // Player; shifting the others back would give Bram, Player, Ada. An unknown or empty name
  // changes nothing.
  const Case cases[] = {
      {"Bram", {"Bram", "Ada", "Player"}},   {"Ada", {"Ada", "Player", "Bram"}},
      {"Player", {"Player", "Ada", "Bram"}}, {"Nobody", {"Player", "Ada", "Bram"}},
      {"", {"Player", "Ada", "Bram"}},
  };
  for (const Case& c : cases) {
    GameSession::StartNewGame(Short(), 11, c.playerName);
    EXPECT_EQ(Names(), c.order) << c.playerName;
  }
}

TEST_F(GameSessionTest, TheFamilyTestsSearchTheNameAndAFamilyNameMayCarryTheMark) {
  struct Case {
    std::string name;
    bool a, b, c;
  };
  const std::string A(GameSession::kFamilyA), B(GameSession::kFamilyB),
      C(GameSession::kVariantMark);
  // The first name answers yes to both A and C, so the mark does not cancel the family; the second
  // shows that the family text may follow other words.
  const Case cases[] = {
      {A + " " + C, true, false, true},
      {"The " + B, false, true, false},
      {"Short campaign", false, false, false},
  };
  for (const Case& c : cases) {
    GameSession::StartNewGame(Renamed(c.name), 3, "");
    EXPECT_EQ(GameSession::IsCampaignNamedA(), c.a) << c.name;
    EXPECT_EQ(GameSession::IsCampaignNamedB(), c.b) << c.name;
    EXPECT_EQ(GameSession::IsCampaignNamedC(), c.c) << c.name;
  }
}

// Option A needs three things at once: the preference on, family B and no mark in the name. The
// first game meets all three, and the two after it miss one each.
TEST_F(GameSessionTest, OptionAFollowsThePreferenceFamilyBAndNoMark) {
  const std::string B(GameSession::kFamilyB), C(GameSession::kVariantMark);
  GameSession::StartNewGame(Renamed(B), 3, "");
  EXPECT_TRUE(GameSession::OptionA());
  EXPECT_TRUE(GameSession::Options().OptionB);
  GameSession::StartNewGame(Renamed(B + C), 3, "");
  EXPECT_FALSE(GameSession::OptionA());
  PrefsHelper::TrySetInt(GameSession::kOptionAPreference, 0);
  GameSession::StartNewGame(Renamed(B), 3, "");
  EXPECT_FALSE(GameSession::OptionA());
  EXPECT_FALSE(GameSession::Options().OptionB);
}

// No game is started here. Campaign and HasCampaignDefinition answer without throwing, which lets
// them guard the calls that do throw.
TEST_F(GameSessionTest, TheAccessorsWithoutARunningGameThrow) {
  EXPECT_FALSE(GameSession::Campaign());
  EXPECT_FALSE(GameSession::HasCampaignDefinition());
  EXPECT_THROW(GameSession::IsCampaignNamedA(), std::logic_error);
  EXPECT_THROW(GameSession::Options(), std::logic_error);
}

// Signed in on a loopback service; every cloud upload is counted.
class GameSessionUploadTest : public GameSessionTest {
 protected:
  void SetUp() override {
    GameSessionTest::SetUp();
    HttpClient::SetPlainHttpAllowed(true);
    service = OnlineService::Instance();
    service->BaseUrl = server.BaseUrl();
    service->SecondBaseUrl = server.BaseUrl() + "/b";
    StepFrames(1);
    service->User().Token = "signed-in";
    CloudUpload::SetUploader([this] {
      ++uploads;
      return Promise<CloudUploadResult>::Resolved(CloudUploadResult::Uploaded);
    });
    GameSession::StartNewGame(Short(), 5, "");
    GameSession::SetSaveFileName("named");
    // One second of game time per frame, exactly.
    Time::SetTimeScale(static_cast<float>(1.0 / kFrame));
  }
  // Steps until the game time is at least `seconds`.
  void StepToTime(float seconds) {
    while (Time::time() < seconds) StepFrames(1);
  }

  ::testing_support::OnlineServiceServer server;
  platform::engine::Ref<OnlineService> service;
  int uploads = 0;
};

TEST_F(GameSessionUploadTest, UploadsAtOnceThenAtMostEvery600SecondsOfGameTime) {
  // Leaves time 0 behind, because a last upload time of 0 counts as no upload yet: at 10 s the
  // save uploads although fewer than 600 s have passed since 0.
  StepToTime(10.0f);
  const float first = Time::time();
  GameSession::SaveCampaignProgress(true);  // LastUploadTime 0: at once
  EXPECT_EQ(uploads, 1);
  EXPECT_EQ(GameSession::LastUploadTime(), first);
  EXPECT_TRUE(SaveManager::SaveExists("named"));

  GameSession::SaveCampaignProgress(false);
  // With a first upload at 10 s, the save at 609 s is 599 s later and uploads nothing, while the
  // one at 610 s does.
  StepToTime(first + 599.0f);
  GameSession::SaveCampaignProgress(true);
  EXPECT_EQ(uploads, 1);
  StepToTime(first + 600.0f);
  // Stepping stops at or after the target, so this makes sure that the bound itself is tested and
  // not a later time.
  ASSERT_EQ(Time::time(), first + 600.0f);
  GameSession::SaveCampaignProgress(true);  // the bound is inclusive
  EXPECT_EQ(uploads, 2);
  EXPECT_EQ(GameSession::LastUploadTime(), first + 600.0f);
}

TEST_F(GameSessionUploadTest, AnUploadDueWhileSignedOutIsTriedAtTheNextSave) {
  StepToTime(10.0f);
  service->User().Token.clear();
  GameSession::SaveCampaignProgress(true);
  EXPECT_EQ(uploads, 0);
  // The skipped upload leaves the time at 0, so the next save is still due, though no game time
  // passes in between.
  EXPECT_EQ(GameSession::LastUploadTime(), 0.0f);
  service->User().Token = "signed-in";
  GameSession::SaveCampaignProgress(true);
  EXPECT_EQ(uploads, 1);
}

TEST_F(GameSessionUploadTest, ASaveThatIsNotWrittenUploadsNothingAndThePlayerIsTold) {
  struct Case {
    const char* name;
    bool campaignGame;  // the slot save of a campaign's level, else the campaign's named save
  };
  for (const Case& c : {Case{"the campaign's named save", false},
                        Case{"the slot save of a campaign level", true}}) {
    SCOPED_TRACE(c.name);
    StepToTime(Time::time() + 1.0f);
    // The flag picks the slot save over the named one, so both ways of failing to write go through
    // the same checks.
    SceneLoader::State().IsCampaignGame = c.campaignGame;
    if (c.campaignGame) GameSession::SetRunningSaveGame(std::make_shared<SaveGame>());
    {
      ::testing_support::NoRoomOnDisk full;
      GameSession::SaveCampaignProgress(true);
    }
    EXPECT_EQ(uploads, 0) << "nothing is uploaded after a save that was not written";
    const auto notices = platform::engine::Object::FindObjectsOfType<CloudSaveNotice>(true);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices.front()->Label->text(), Localization::Get(CloudSaveNotice::kNotSavedKey));
    // The next round again expects exactly one notice, so this one is removed and a frame stepped
    // first.
    platform::engine::Object::Destroy(notices.front()->transform()->root()->gameObject());
    StepFrames(1);
  }
  SceneLoader::State().IsCampaignGame = false;
  EXPECT_FALSE(SaveManager::SaveExists("named"));
}

TEST_F(GameSessionUploadTest, WithoutASaveNameNothingIsSavedOrUploaded) {
  // The player is signed in and no upload has happened yet, so the empty name is what stops both
  // the save and the upload.
  GameSession::SetSaveFileName("");
  StepToTime(10.0f);
  GameSession::SaveCampaignProgress(true);
  EXPECT_EQ(uploads, 0);
  EXPECT_FALSE(SaveManager::SaveExists("named"));
}

}  // namespace
}  // namespace frontend
