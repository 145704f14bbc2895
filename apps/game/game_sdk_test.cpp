// The game at its start screen, headless, with the native SDK against the local account server
// over HTTPS loopback: the run taps for a new player (privacy prompt, start button, guest login)
// and prints the SDK's login line.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "accountsdk/foundation/stores/login_bean.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "apps/game/game_options.h"
#include "apps/game/game_run.h"
#include "frontend/app/build_config.h"
#include "frontend/app/online_service.h"
#include "frontend/core/quorvel_sdk_base.h"
#include "frontend/core/quorvel_sdk_region.h"
#include "platform/engine/core/clock.h"
#include "platform/engine/web/web_request.h"
#include "platform/phone/main_run_loop.h"
#include "testing/facade_fixture/facade_world.h"
#include "testing/online_service_server/online_service_server.h"
#include "testing/source_tree/source_tree.h"

namespace game {
namespace {

using platform::phone::MainRunLoop;

TEST(GameSdkTest, AHeadlessNativeRunTapsThroughTheStartScreenAndPrintsTheLoginLine) {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("game_sdk_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "user");
  std::ostringstream out;
  std::ostringstream err;
  int status = -1;
  std::string region;
  {
    // The settings point the SDK at the local server; the game makes its own facade.
    accountsdk::testing_support::FacadeWorld world({.facade = false});
    // The device's guest (its play time not limited), known to the server.
    world.world.server.AddAccount({.username = "guest7",
                                   .password = "gp7",
                                   .sid = "807",
                                   .guest = true,
                                   .extra = {{"usableTime", ""}}});
    accountsdk::LoginBean guest = accountsdk::LoginBean::Init();
    guest.username = "guest7";
    guest.userpwd =
        platform::phone::Secret(accountsdk::testing_support::LoginWorld::DesPassword("gp7"));
    accountsdk::SqlUtil::SaveChnFastUserData(guest);
    // The game's own online service, so that the start screen's version check passes and shows
    // the start button.
    testing_support::OnlineServiceServer online(
        testing_support::OnlineServiceServer::Scheme::Https);
    const GameOptions options = GameOptions::Parse({"--headless", "--sdk", "native"});
    platform::engine::EngineConfig config;
    config.clock = std::make_shared<platform::engine::ManualClock>();
    config.dataRoot = testing_support::SourcePath("data");
    config.userRoot = root / "user";
    config.keyFolder = root / "keys";
    // Frames of 1/64 s, the phone's clock moving with them, until the login line or 60 s of
    // real time (the server answers on its own threads).
    status =
        RunGame(options, config, out, err,
                [&out, &online, &region](platform::engine::Engine& engine, std::string_view first) {
                  engine.Boot(first);
                  platform::engine::WebRequest::SetTrustedCertificates(online.CertificatePem());
                  frontend::OnlineService::Instance()->BaseUrl = online.BaseUrl();
                  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
                  while (engine.isPlaying() && std::chrono::steady_clock::now() < limit &&
                         out.str().find("sdk login:") == std::string::npos) {
                    engine.StepFrames(1, 1.0 / 64);
                    MainRunLoop::Shared().Quiesce(0.05);
                    MainRunLoop::Shared().AdvanceClock(1.0 / 64);
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                  }
                  region = frontend::QuorvelSdkBase::Instance().RegionCode();
                  platform::engine::WebRequest::SetTrustedCertificates("");
                });
    const std::string text = out.str();
    EXPECT_NE(text.find("sdk privacy prompt: agreed\n"), std::string::npos) << text << err.str();
    EXPECT_NE(text.find("start button: pressed\n"), std::string::npos) << text << err.str();
    EXPECT_NE(text.find("sdk login panel: guest login\n"), std::string::npos) << text;
    EXPECT_NE(text.find("sdk agreement: agreed\n"), std::string::npos) << text;
    // The guest's user id, and never its token.
    EXPECT_EQ(world.world.server.AttemptCount("login", "sdk/guest_login.do"), 1u) << text;
    EXPECT_NE(text.find("sdk login: status 1 user 807\n"), std::string::npos) << text;
    const std::string token = world.world.server.TokenOf("guest7");
    ASSERT_FALSE(token.empty());
    EXPECT_EQ(text.find(token), std::string::npos) << text;
    // The SDK's channel number names the region it decided (the phone's SIM is China's): the
    // game takes it for the mainland.
    EXPECT_EQ(region, frontend::QuorvelSdkRegion::kRegionCode1);
  }
  EXPECT_EQ(status, kExitOk) << err.str();
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace game
