// The start-up sequence's Run: the services start once the SDK has located the player, whether
// the located message came before Run or after it.

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/logging.h"
#include "frontend/app/ad_service.h"
#include "frontend/app/app_bootstrap.h"
#include "frontend/app/online_data_cache.h"
#include "frontend/app/save_manager.h"
#include "frontend/core/display_options.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/core/quorvel_sdk_base.h"
#include "frontend/core/quorvel_sdk_editor.h"
#include "frontend/core/quorvel_sdk_receiver.h"
#include "frontend/core/wait_timer_updater.h"
#include "frontend/ui/popups/global_popup.h"
#include "frontend/ui/popups/popup_prefabs.h"
#include "frontend/util/wait_timer.h"
#include "platform/engine/core/application.h"
#include "platform/engine/core/engine_analytics.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/player_prefs.h"
#include "platform/engine/core/screen.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

// An SDK whose device values cannot be read.
class BrokenSdk final : public QuorvelSdkEditor {
 public:
  std::string GetDeviceValue(SdkDeviceKey) override {
    throw std::runtime_error("no device values");
  }
};

// The native kind of SDK while it is still locating the player: its located message comes
// only when the test sends it.
class LocatingSdk final : public QuorvelSdkEditor {
 public:
  void Init() override {}
};

class AppBootstrapRunTest : public platform::engine::EngineFixture {
 protected:
  AppBootstrapRunTest() {
    AppBootstrap::InstallSaveStore();
    RegisterPopupPrefabs();
    SaveProfile stored;
    stored.FlagD = true;
    SaveManager::SaveProfileRecord(stored);
    SaveProfile::SetCurrent(SaveProfile());
  }
  ~AppBootstrapRunTest() override {
    AdService::Reset();
    WaitTimer::SetDefaultScheduler(nullptr);
    QuorvelSdkBase::SetVariantFactory(nullptr);
    SaveProfile::SetCurrent(SaveProfile());
  }
};

TEST_F(AppBootstrapRunTest, LocatedBeforeRunTheServicesStartAtOnce) {
  QuorvelSdkReceiver::SetLocated(true);
  AppBootstrap::Run();
  EXPECT_EQ(AppBootstrap::SdkReadyPromise().Status(), PromiseStatus::Resolved);
  EXPECT_TRUE(SaveProfile::Current().FlagD);
  EXPECT_EQ(QuorvelSdkBase::Instance().RegionCode(),
            QuorvelSdkBase::Instance().GetDeviceValue(SdkDeviceKey::channelType));
  // The ad service has its client.
  EXPECT_EQ(AdService::RequestRewardedAd("x").Status(), PromiseStatus::Pending);
}

// The started services can wait: the campaign's retry after a moved slot waits 3 s of real time
// on a timer, which only a scheduler installed at start-up ticks (without one the wait is not
// even made).
TEST_F(AppBootstrapRunTest, TheStartedServicesTickTheirWaitsOnTheFrames) {
  QuorvelSdkReceiver::SetLocated(true);
  AppBootstrap::Run();
  const Promise<> wait = PromiseTimer::Create()->WaitFor(1.0f);
  EXPECT_TRUE(WaitTimerUpdater::Instance());
  StepSeconds(0.5);
  EXPECT_EQ(wait.Status(), PromiseStatus::Pending);
  StepSeconds(0.6);
  EXPECT_EQ(wait.Status(), PromiseStatus::Resolved);
}

// Nothing starts before the SDK's located message, however many frames pass; the message starts
// the services once.
TEST_F(AppBootstrapRunTest, LocatedAfterRunTheLocatedMessageStartsTheServicesOnce) {
  QuorvelSdkBase::SetVariantFactory([] { return std::make_unique<LocatingSdk>(); });
  AppBootstrap::Run();
  StepFrames(2);
  EXPECT_EQ(AppBootstrap::SdkReadyPromise().Status(), PromiseStatus::Pending);
  EXPECT_FALSE(SaveProfile::Current().FlagD);
  const platform::engine::Ref<QuorvelSdkReceiver> receiver = QuorvelSdkReceiver::EnsureCreated();
  receiver->DidLocateUserCallBack("");
  EXPECT_EQ(AppBootstrap::SdkReadyPromise().Status(), PromiseStatus::Resolved);
  EXPECT_TRUE(SaveProfile::Current().FlagD);
  // A second located message starts nothing again.
  SaveProfile::Current().FlagD = false;
  receiver->DidLocateUserCallBack("");
  EXPECT_FALSE(SaveProfile::Current().FlagD);
}

// The editor SDK answers as the native side does: its located message arrives in a later frame,
// not during Run.
TEST_F(AppBootstrapRunTest, TheEditorSdkLocatesThePlayerInTheNextFrame) {
  AppBootstrap::Run();
  EXPECT_EQ(AppBootstrap::SdkReadyPromise().Status(), PromiseStatus::Pending);
  EXPECT_FALSE(SaveProfile::Current().FlagD);
  StepFrames(1);
  EXPECT_TRUE(QuorvelSdkReceiver::IsLocated());
  EXPECT_EQ(AppBootstrap::SdkReadyPromise().Status(), PromiseStatus::Resolved);
  EXPECT_TRUE(SaveProfile::Current().FlagD);
}

TEST_F(AppBootstrapRunTest, AFailedStartIsShownInAPopup) {
  RestartEngine();
  QuorvelSdkBase::SetVariantFactory([] { return std::make_unique<BrokenSdk>(); });
  RegisterPopupPrefabs();
  QuorvelSdkReceiver::SetLocated(true);
  AppBootstrap::Run();
  StepFrames(1);
  const auto popups = platform::engine::Object::FindObjectsOfType<GlobalPopup>();
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0]->PlainBodyText->text(),
            std::string(AppBootstrap::kStartupErrorText) + "no device values");
  EXPECT_FALSE(SaveProfile::Current().FlagD);
}

// The services' last steps: the stored anti-aliasing choice (2 samples, or 1 when switched off),
// the engine's analytics off overseas, and the named loggers' lines in the engine log from
// information up, once each.
TEST_F(AppBootstrapRunTest, TheStartedServicesApplyTheStoredOptionsAndRouteTheLoggers) {
  using platform::engine::PlayerPrefs;
  using platform::engine::QualitySettings;
  struct Case {
    int stored;  // -1: never stored
    int samples;
  };
  for (const Case c : {Case{-1, 2}, Case{1, 2}, Case{0, 1}, Case{2, 1}}) {
    SCOPED_TRACE(c.stored);
    RestartEngine();
    if (c.stored >= 0) PlayerPrefs::SetInt(std::string(DisplayOptions::kAntiAliasing), c.stored);
    std::vector<std::string> engineLog;
    const base::Subscription seen = platform::engine::Application::logMessageReceived().Subscribe(
        [&](const std::string& message, const std::string&, platform::engine::LogType) {
          engineLog.push_back(message);
        });
    QuorvelSdkReceiver::SetLocated(true);
    AppBootstrap::Run();
    EXPECT_EQ(QualitySettings::antiAliasing(), c.samples);
    EXPECT_EQ(platform::engine::EngineAnalytics::enabled(), !PlatformHelpers::IsOverseas());
    engineLog.clear();
    AppBootstrap::ConfigureLogging();  // a second time changes nothing
    base::GetLogger("BootProbe")->debug("dropped");
    base::GetLogger("BootProbe")->info("kept");
    StepFrames(1);
    EXPECT_EQ(std::count(engineLog.begin(), engineLog.end(), "BootProbe: kept"), 1);
    for (const std::string& line : engineLog) EXPECT_EQ(line.find("dropped"), std::string::npos);
  }
}

// The profile items' catalogue is loaded before the SDK starts (so even when the SDK's start
// fails), with each kind's first entry as its default; without a catalogue the start goes on.
TEST_F(AppBootstrapRunTest, RunLoadsTheProfileItemCatalogueFirstAndStartsWithoutOne) {
  RestartEngine();
  QuorvelSdkReceiver::SetLocated(true);
  AppBootstrap::Run();
  EXPECT_FALSE(OnlineDataCache::Data().catalog);
  EXPECT_EQ(AppBootstrap::SdkReadyPromise().Status(), PromiseStatus::Resolved);
  EXPECT_TRUE(SaveProfile::Current().FlagD);
  EXPECT_TRUE(platform::engine::Object::FindObjectsOfType<GlobalPopup>().empty());

  RestartEngine();
  WriteData(std::string(OnlineDataCache::kCatalogResource) + ".asset.json", R"({"entries":[
      {"id":0,"kind":2,"nameKey":"f","assetPath":"Assets/Resources/Items/f0.asset"},
      {"id":1,"kind":1,"nameKey":"p","assetPath":"Assets/Resources/Items/p1.asset"},
      {"id":2,"kind":1,"nameKey":"q","assetPath":"Assets/Resources/Items/p2.asset"}]})");
  QuorvelSdkBase::SetVariantFactory([] { return std::make_unique<BrokenSdk>(); });
  RegisterPopupPrefabs();
  QuorvelSdkReceiver::SetLocated(true);
  AppBootstrap::Run();
  ASSERT_TRUE(OnlineDataCache::Data().catalog);
  EXPECT_EQ(OnlineDataCache::Data().catalog->entries.size(), 3u);
  const auto& defaults = OnlineDataCache::Data().defaultEntryByKind;
  ASSERT_EQ(defaults.size(), 2u);
  EXPECT_EQ(defaults.at(1).id, 1);
  EXPECT_EQ(defaults.at(2).id, 0);
}

TEST_F(AppBootstrapRunTest, OverseasTheEngineAnalyticsAreSwitchedOff) {
  using platform::engine::EngineAnalytics;
  AppBootstrap::ApplyAnalyticsSettings();
  EXPECT_FALSE(EngineAnalytics::enabled());
  EXPECT_FALSE(EngineAnalytics::deviceStatsEnabled());
  EXPECT_FALSE(EngineAnalytics::initializeOnStartup());
  EXPECT_TRUE(EngineAnalytics::limitUserTracking());
}

}  // namespace
}  // namespace frontend
