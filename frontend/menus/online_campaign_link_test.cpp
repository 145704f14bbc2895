// The campaign link against the local online service: a signed-in player's slot record starts
// the campaign (a base path off the service's host is refused), a player who is not signed in
// goes to the menu's online page from elsewhere and stays in the menu there, and a level left
// for the link keeps its replay.
#include "frontend/menus/online_campaign_link.h"

#include <gtest/gtest.h>

#include <string>

#include "frontend/app/build_config.h"
#include "frontend/app/campaign_manager.h"
#include "frontend/app/http_client.h"
#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/app/save_manager.h"
#include "frontend/app/scene_loader.h"
#include "frontend/level/level_script.h"
#include "platform/engine/core/game_object.h"
#include "testing/level_fixture/level_fixture.h"
#include "testing/online_service_server/online_service_server.h"

namespace frontend {
namespace {

using platform::engine::Ref;
using ::testing_support::ScriptedReply;
using P = OnlineServiceProtocol;
using simulation::testing_support::LoadConfig;
using simulation::testing_support::LoadSetup;

// Runs the link and the online service against a local server. The second base URL ends in /b, so
// the path of a request shows which base it used.
class OnlineCampaignLinkTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    // The local server speaks plain HTTP. TearDown takes the permission back so that it does not
    // reach later tests.
    HttpClient::SetPlainHttpAllowed(true);
    service = OnlineService::Instance();
    service->BaseUrl = server.BaseUrl();
    service->SecondBaseUrl = server.BaseUrl() + "/b";
    // Equal versions let OpenCampaign past its first check; the data version test changes this
    // value.
    BuildConfig::SetStoredDataVersion(BuildConfig::DataVersion());
    link = platform::engine::GameObject::Create("Link")->AddComponent<OnlineCampaignLink>();
  }
  void TearDown() override {
    HttpClient::SetPlainHttpAllowed(false);
    LevelFixture::TearDown();
  }

  ::testing_support::OnlineServiceServer server;
  Ref<OnlineService> service;
  Ref<OnlineCampaignLink> link;
};

TEST_F(OnlineCampaignLinkTest, ADataVersionOtherThanTheServicesDoesNothing) {
  BuildConfig::SetStoredDataVersion(BuildConfig::DataVersion() + 1);
  service->User().Token.clear();
  link->OpenCampaign(5);
  StepFrames(5);
  // Signed out and outside the menu, a call that passed the version check would load the menu
  // scene, so the scene shows that it returned early.
  EXPECT_NE(ActiveScene(), SceneLoader::kMenuScene);
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(OnlineCampaignLinkTest, OneLinkForTheProcess) {
  EXPECT_EQ(OnlineCampaignLink::Instance(), link.get());
  const Ref<OnlineCampaignLink> second =
      platform::engine::GameObject::Create("Link2")->AddComponent<OnlineCampaignLink>();
  // Destruction takes effect by the next frame, after which the handle to the copy tests false.
  StepFrames(1);
  EXPECT_EQ(OnlineCampaignLink::Instance(), link.get());
  EXPECT_FALSE(second);
}

TEST_F(OnlineCampaignLinkTest, SignedOutOutsideTheMenuGoesToTheOnlinePageAndInTheMenuStays) {
  service->User().Token.clear();
  link->OpenCampaign(5);
  StepUntilScene(SceneLoader::kMenuScene);
  EXPECT_EQ(SceneLoader::State().MenuPage, SceneLoader::kMenuPageOnline);
  SceneLoader::State().MenuPage = 0;
  link->OpenCampaign(5);
  StepFrames(5);
  EXPECT_EQ(ActiveScene(), SceneLoader::kMenuScene);
  // Neither call asks for the slot record while signed out.
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(OnlineCampaignLinkTest, ALevelLeftForTheLinkKeepsItsReplayBeforeTheSignInIsAsked) {
  service->User().Token.clear();
  SceneLoader::LaunchWithSetup(LoadSetup("standard", 7), LoadConfig("standard"));
  LevelScript& level = WaitForLevel();
  StepToTick(level, 20);
  // Counts the replays over three slot kinds, so the test does not depend on which kind the level
  // saves to.
  const auto replays = [] {
    int32_t n = 0;
    for (int32_t kind = 0; kind < 3; ++kind) {
      const auto info = SaveManager::LoadSlotInfo(kind);
      if (info && info->Replay) ++n;
    }
    return n;
  };
  // With none beforehand, the one counted below can come only from OpenCampaign.
  ASSERT_EQ(replays(), 0);
  link->OpenCampaign(5);
  // Saved at once, while the level still runs; then the menu's online page.
  EXPECT_EQ(replays(), 1);
  StepUntilScene(SceneLoader::kMenuScene);
  EXPECT_EQ(SceneLoader::State().MenuPage, SceneLoader::kMenuPageOnline);
}

TEST_F(OnlineCampaignLinkTest, ASignedInPlayersSlotRecordStartsTheCampaignFromTheServicesHost) {
  service->User().Token = "token";
  struct Case {
    const char* what;
    std::string basePath;
    bool opens;
  };
  const Case cases[] = {
      {"another host", "https://elsewhere.example/oc", false},
      {"the service's host", server.BaseUrl() + "/oc0", true},
  };
  // The refused case runs first: once a slot is open, IsSlotOpen would no longer show that another
  // path was refused.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server.SetReply(
        "GET", "/b" + std::string(P::kByIdQuietPrefix) + "5",
        ScriptedReply::Status(200, nlohmann::json{{P::Json::kSlotDefinition, c.basePath}}.dump()));
    // Requests add up over the cases, so each waits for one more than it started with.
    const size_t before = server.Requests().size();
    link->OpenCampaign(5);
    StepUntil([&] { return server.Requests().size() > before; });
    // A request counted by the server is not yet a handled reply; these frames let the
    // continuation run, also where nothing opens that could be waited for.
    StepFrames(5);
    EXPECT_EQ(CampaignManager::Instance()->IsSlotOpen(), c.opens);
    if (c.opens) {
      EXPECT_EQ(CampaignManager::Instance()->CurrentSlot(), 5);
    }
  }
}

}  // namespace
}  // namespace frontend
