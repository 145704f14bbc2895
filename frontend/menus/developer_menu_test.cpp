// The main menu's developer entry: in a developer build its screen's buttons reach the replay
// tools (through the shared popup's id entry) and the record check; other builds have no entry.

#include "frontend/menus/developer_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/app/game_session.h"
#include "frontend/app/http_client.h"
#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/app/scene_loader.h"
#include "frontend/menus/menu_scene.h"
#include "frontend/menus/replay_download_tools.h"
#include "frontend/menus/replay_verifier.h"
#include "frontend/ui/popups/global_popup.h"
#include "frontend/ui/popups/popup_prefabs.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/scene_manager.h"
#include "simulation/model/binary_record_io.h"
#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/launch_fixture/launch_fixture.h"
#include "testing/online_service_server/online_service_server.h"

namespace frontend {
namespace {

using namespace platform::engine;
using P = OnlineServiceProtocol;
namespace names = developer_menu;

// Runs the real menu scene against a loopback service, with clicks sent by object path; the names
// in those paths are the constants the menu is built with.
class DeveloperMenuTest : public LaunchFixture {
 protected:
  void SetUp() override {
    LaunchFixture::SetUp();
    InstallCampaignSession();
    CanvasFixture::MakeEventSystem();
    RegisterPopupPrefabs();
    HttpClient::SetPlainHttpAllowed(true);
    // Set before a test opens the menu, so every request of the tools goes to the test's own
    // server.
    OnlineService::Instance()->BaseUrl = server.BaseUrl();
  }
  void TearDown() override {
    // The flag is static and would otherwise decide what the next test's menu contains.
    Debug::ResetDebugBuildForTesting();
    LaunchFixture::TearDown();
  }
  void OpenMenu(bool developerBuild) {
    // Must come before the scene loads: the menu reads the flag once, while it is being built, and
    // a later change would not add or remove the entry.
    Debug::SetDebugBuildForTesting(developerBuild);
    SceneManager::RegisterScene(SceneLoader::kMenuScene, BuildMenuScene);
    SceneLoader::LoadScene(SceneLoader::kMenuScene);
    StepUntilScene(SceneLoader::kMenuScene);
    StepFrames(2);
  }
  // Keeps the last popup the search returns, or null when there is none.
  static Ref<GlobalPopup> LatestPopup() {
    Ref<GlobalPopup> latest;
    for (const Ref<GlobalPopup>& popup : Object::FindObjectsOfType<GlobalPopup>()) latest = popup;
    return latest;
  }
  // A missing object gives false just like a hidden one, so a false result alone does not prove
  // that the object exists.
  static bool Active(const std::string& path) {
    const Ref<GameObject> go = GameObject::Find(path);
    return go && go->activeInHierarchy();
  }

  ::testing_support::OnlineServiceServer server;
};

TEST_F(DeveloperMenuTest, TheScreensButtonsReachTheReplayToolsAndTheRecordCheck) {
  OpenMenu(true);
  const std::string screen = std::string("Menu/") + names::kScreenName;
  EXPECT_FALSE(Active(screen));
  ClickPath(std::string("Menu/Content/") + names::kOpenName);
  ASSERT_TRUE(Active(screen));

  // The dump tool asks for the id; the popup's button fetches and writes the dump.
  nlohmann::json entry = {{"Slot", 4},
                          {"Config", "{}"},
                          {"SeedRecord", "7"},
                          {"Level", {{"Seed", 7}, {"StartMoney", 2000}}}};
  // The dump is expected to hold the first two values of this command, "3 50", and neither the -1
  // nor the 100.
  const std::vector<simulation::RecordedCommand> commands = {{3, 50, -1, {100}}};
  nlohmann::json reply;
  reply["CommandLog"] = simulation::BinaryRecordIO::EncodeCommandLog(commands);
  reply["Entry"] = entry;
  server.StoreReplay(31, reply.dump());
  // A dump left by an earlier run would end the wait below at once, and the old file would be
  // read.
  std::filesystem::remove(ReplayDumpTool::DumpPath(31));
  ClickPath(screen + "/" + names::kDumpName);
  const Ref<GlobalPopup> popup = LatestPopup();
  ASSERT_TRUE(popup);
  // The shared popup can also appear without an input; here it has to show one, since the id is
  // typed into it.
  ASSERT_TRUE(popup->InputField && popup->InputField->gameObject()->activeInHierarchy());
  popup->InputField->SetText("31");
  popup->FirstButton->onClick.Invoke();
  StepUntil([] { return std::filesystem::exists(ReplayDumpTool::DumpPath(31)); });
  std::ifstream in(ReplayDumpTool::DumpPath(31));
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "3 50\n");
  // The file can exist before the tool has finished; the extra frames let it clear the busy mark.
  StepFrames(2);
  EXPECT_FALSE(Active(screen + "/" + names::kBusyName));

  // The loader asks the same way.
  ClickPath(screen + "/" + names::kLoadName);
  const Ref<GlobalPopup> loaderPopup = LatestPopup();
  ASSERT_TRUE(loaderPopup);
  // The loader must open a popup of its own; the dump's old one, if still around, would not count.
  EXPECT_NE(loaderPopup, popup);
  // Closed without an id: the test is about reaching the loader, and no replay is loaded.
  loaderPopup->Close();
  StepFrames(1);

  // The record check shows its busy mark until it ends; it ends with a message either way.
  ClickPath(screen + "/" + names::kVerifyName);
  // The click handler turns the mark on itself, before the check starts, so finding it off means
  // that the check has ended.
  StepUntil([&] { return !Active(screen + "/" + names::kBusyName); });
  EXPECT_TRUE(LatestPopup());
  // A message appears on failure too, so this request is what shows that the check really asked
  // the service.
  EXPECT_FALSE(
      server.RequestsTo(P::FormatPath(P::kCPath, ReplayVerifier::kDefinitionNumber)).empty());
}

// The quick campaign starts the short campaign with its first round played (the quick start's
// default start round) and shows it on the campaign screen.
TEST_F(DeveloperMenuTest, TheQuickCampaignStartsTheShortCampaignOnTheCampaignScreen) {
  // An empty builder is enough, because the test looks at the session and the scene change, not at
  // the screen's content.
  SceneManager::RegisterScene(SceneLoader::kCampaignScene, [](Scene&) {});
  OpenMenu(true);
  // With a campaign already running the quick start would do nothing, and the checks below would
  // describe that campaign.
  ASSERT_FALSE(GameSession::HasCampaignDefinition());
  const std::string screen = std::string("Menu/") + names::kScreenName;
  ClickPath(std::string("Menu/Content/") + names::kOpenName);
  ClickPath(screen + "/" + names::kQuickCampaignName);
  StepUntilScene(SceneLoader::kCampaignScene);
  ASSERT_TRUE(GameSession::HasCampaignDefinition());
  EXPECT_EQ(GameSession::CampaignDefinition()->Name, "Short campaign");
  ASSERT_TRUE(GameSession::Campaign());
  // Round 1 has been played by the quick start, so the campaign stands at round 2.
  EXPECT_EQ(GameSession::Campaign()->Round, 2);
  EXPECT_TRUE(SceneLoader::State().IsCampaignMode);
}

TEST_F(DeveloperMenuTest, ABuildWithoutTheDeveloperSwitchOffersNoTools) {
  OpenMenu(false);
  // Proves that the menu itself was built; without this, a scene that failed to load would also
  // pass the checks for missing tools.
  EXPECT_TRUE(GameObject::Find("Menu/Content/Play"));
  EXPECT_FALSE(GameObject::Find(std::string("Menu/Content/") + names::kOpenName));
  // The argument takes in inactive objects. The tools sit on a hidden screen, so a search among
  // active ones would find none even if they had been built.
  EXPECT_FALSE(Object::FindObjectOfType<ReplayLoaderTool>(true));
  EXPECT_FALSE(Object::FindObjectOfType<ReplayDumpTool>(true));
}

}  // namespace
}  // namespace frontend
