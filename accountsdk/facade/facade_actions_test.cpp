/*
 * Drives the SDK facade's actions from outside and checks where their effects land: the local log
 * server, the answer callbacks, the view stack, the keychain or the platform fakes. Except for the
 * port parsing test, the tests build a FacadeWorld, call an action on its sdk, and settle the run
 * loop where the work is queued before they look at results. Table-driven tests build a new world
 * for each row, so one row's state does not decide the next. State that outlives a world, such as
 * the vendor registry, the config manager, and the sheet and review records, is reset by the tests
 * that depend on it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "accountsdk/facade/quorvel_sdk_impl.h"
#include "accountsdk/foundation/config/qv_reachability.h"
#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/stores/keychain_util.h"
#include "accountsdk/foundation/stores/user_default_manage.h"
#include "accountsdk/services/chn_gdpr_manage.h"
#include "accountsdk/services/logmonitor_manager.h"
#include "accountsdk/ui/contact_gm_view.h"
#include "accountsdk/ui/tips_view.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/activity_sheet.h"
#include "platform/phone/application.h"
#include "platform/phone/image.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/notification_center.h"
#include "platform/phone/property_list.h"
#include "platform/phone/store_review.h"
#include "platform/phone/user_defaults.h"
#include "platform/vendors/attribution_client.h"
#include "platform/vendors/registry.h"
#include "testing/facade_fixture/facade_world.h"

namespace accountsdk {
namespace {

using platform::phone::MainRunLoop;
using platform::phone::UserDefaults;
using platform::phone::Value;
using testing_support::FacadeWorld;

// Gives null for an empty stack, so a dynamic_cast on the result covers "no panel" and "another
// kind of panel" in one check. Callers keep just the raw pointer, which stays good only as long as
// something else still holds the view.
std::shared_ptr<platform::phone::View> TopView() {
  auto views = ViewManage::ShareInstance().LogicalViews();
  return views.empty() ? nullptr : views.back();
}

// Neither key nor channel decides alone. Key "1" on EncodeLogMonitor becomes an activation log,
// while the same key on AF goes nowhere; key "6" on Kochava goes to the log server, while
// "purchase_done" on Kochava goes to the attribution client.
TEST(FacadeActionsTest, TheEventReportRoutesByKeyThenChannel) {
  struct Case {
    const char* channel;
    const char* key;
    // The log service's path that gets the report, or nothing.
    const char* path;
    // True when the attribution client must record a custom event.
    bool attributionEvent;
    // True when the callback must run at least once; the number of runs is not compared.
    bool answered;
  };
  const Case cases[] = {
      {"EncodeLogMonitor", "1", "*mg_log!addMgActivateLog.action", false, true},
      {"AppStore", "2", "*mg_log!addMgRegisterLog.action", false, true},
      {"Kochava", "6", "*qvreport", false, true},
      {"Kochava", "purchase_done", nullptr, true, false},
      {"AF", "1", nullptr, false, false},
      {"Firebase", "2", nullptr, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.channel) + " " + c.key);
    FacadeWorld w;
    CHNGDPRManage::AddPrivacy();
    // A later start: no first-install reports of the start's own.
    UserDefaultManage::ShareInstance().FirstInstallConfig();
    // An ASSERT inside the loop ends the whole test, so the remaining rows are not run after a
    // failed start.
    ASSERT_TRUE(w.Start());
    w.Settle();
    platform::vendors::RecordingAttributionClient attribution;
    // Installed after the start has settled, so attribution calls made while starting are not
    // recorded and cannot pass for the event under test.
    platform::vendors::Registry::Get().InstallForTesting(&attribution);
    // Counts both families of log paths. A row that expects one report therefore also fails when a
    // second one goes out on the other path.
    auto reports = [&w] {
      return w.world.server.Requests("logmonitor", "*mg_log!*").size() +
             w.world.server.Requests("logmonitor", "*qvreport").size();
    };
    // Taken once the start is quiet, so its own reports drop out: with 3 requests before and 4
    // after, the row sees 1.
    const std::size_t before = reports();
    std::vector<std::string> answers;
    w.sdk->EventReport(c.channel, c.key, "value-text",
                       [&answers](const std::string& r) { answers.push_back(r); });
    if (c.path) {
      // The count further down cannot tell which path was hit, so the named one is waited for
      // first.
      ASSERT_TRUE(w.world.server.WaitForRequests("logmonitor", c.path, 1));
    }
    w.Settle();
    EXPECT_EQ(reports() - before, c.path ? 1U : 0U);
    bool custom = false;
    // The search leaves out the first letter so that both "Custom" and "custom" match in an
    // operation's name.
    for (const auto& call : attribution.Calls())
      custom |= call.operation.find("ustom") != std::string::npos;
    EXPECT_EQ(custom, c.attributionEvent);
    EXPECT_EQ(!answers.empty(), c.answered);
    // The registry was given a pointer to a local of this loop body, so it has to be cleared
    // before the local is destroyed at the end of the row.
    platform::vendors::Registry::Get().InstallForTesting(
        static_cast<platform::vendors::AttributionClient*>(nullptr));
  }
}

// The activation log goes out once the CAID answer, found on a background thread, has reached
// the main queue: the main run loop is turned until the server has the requests.
bool SettleUntilRequests(FacadeWorld& w, const char* path, std::size_t count) {
  // Gives up after 100 rounds with a 50 ms pause in each, so a missing request costs at least five
  // seconds. The comparison is "at least", so extra requests also end the wait with true.
  for (int i = 0; i < 100; ++i) {
    w.Settle();
    if (w.world.server.Requests("logmonitor", path).size() >= count) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// Unlike the tests that call FirstInstallConfig beforehand, this one leaves the install state
// untouched, so that Start itself takes the first-install route.
TEST(FacadeActionsTest, TheFirstStartSendsTheSearchAdsActivationLogToTheServer) {
  FacadeWorld w;
  CHNGDPRManage::AddPrivacy();
  ASSERT_TRUE(w.Start());
  ASSERT_TRUE(SettleUntilRequests(w, "*mg_log!addMgActivateLog.action", 1));
  // Index 0 exists because the assertion above has already seen at least one request on this path.
  const auto log = w.world.server.Requests("logmonitor", "*mg_log!addMgActivateLog.action")[0];
  EXPECT_NE(log.body.find("extend"), std::string::npos);
}

TEST(FacadeActionsTest, AFailedActivationLogRunsOnceMoreWhenTheNetworkComesBack) {
  FacadeWorld w;
  CHNGDPRManage::AddPrivacy();
  // A later start: the first-install run is behind us, and it failed.
  UserDefaultManage::ShareInstance().FirstInstallConfig();
  ASSERT_TRUE(w.Start());
  w.Settle();
  // The failure mark is planted by hand after the start has settled, so that the return of the
  // network is what acts on it.
  UserDefaultManage::ShareInstance().SetValue("1", LogmonitorManager::kActivateFail);
  const char* path = "*mg_log!addMgActivateLog.action";
  // Proves the baseline is zero, which lets the later counts of 1 and 2 be read as totals.
  ASSERT_TRUE(w.world.server.Requests("logmonitor", path).empty());

  // The notification alone sends nothing yet: the report waits kReachReportDelaySeconds on the run
  // loop's clock. The clock is moved by hand, and Settle then runs what came due.
  auto networkBack = [&w] {
    platform::phone::NotificationCenter::Default().Post(QVReachability::kChangedNotification);
    MainRunLoop::Shared().AdvanceClock(QuorvelSDKImpl::kReachReportDelaySeconds);
    w.Settle();
  };
  networkBack();
  EXPECT_TRUE(SettleUntilRequests(w, path, 1));
  // This stored "1" is the mark left after the rerun; the second return of the network finds it
  // already set.
  EXPECT_EQ(UserDefaults::Standard().Get(QuorvelSDKImpl::kReportWhenReachKey), Value("1"));
  // Only the first return of the network runs it again.
  networkBack();
  // The server's count is cumulative, so a repeated log would show as 2. The wait of 1.5 seconds
  // gives a late one time to arrive before its absence is accepted.
  EXPECT_FALSE(w.world.server.WaitForRequests("logmonitor", path, 2, 1.5));
}

// The same property list is used for both regions, so a difference in the answers can come only
// from the region. CHANNEL_NO switches between channelNO and fChannelNO, while "game" is expected
// to be quorvelGame in both rounds.
TEST(FacadeActionsTest, PropertiesFollowTheRegionButTheGameCodeDoesNot) {
  for (bool chn : {true, false}) {
    SCOPED_TRACE(chn ? "mainland" : "overseas");
    FacadeWorld w({.chn = chn});
    // Codes and channels that differ by region.
    const auto plist = w.world.stage.Env().Root() / "quorvel_Config.plist";
    ASSERT_TRUE(platform::phone::WritePropertyList(plist, Value{{"CHANNEL_NO", "1"},
                                                                {"CHANNEL_FNO", "2"},
                                                                {"QUORVEL_GAME", "kestrom"},
                                                                {"QUORVEL_FGAME", "fkestrom"},
                                                                {"GAME_NAME", "Deposits"}}));
    // Has to come before ShareInstance is asked for the local config, so that the values are taken
    // from the list just written.
    QVSDKConfigManager::ResetForTesting(plist);
    const auto& local = QVSDKConfigManager::ShareInstance().LocalConfig();
    // Guards the test itself: if the two regional values were equal, the checks below would pass
    // whichever one was returned.
    ASSERT_NE(local.quorvelGame, local.fQuorvelGame);
    ASSERT_NE(local.channelNO, local.fChannelNO);
    EXPECT_EQ(w.sdk->GetPropertiesValue("CHANNEL_NO"),
              (chn ? local.channelNO : local.fChannelNO).value_or(""));
    EXPECT_EQ(w.sdk->GetPropertiesValue("channelType"), w.sdk->GetPropertiesValue("CHANNEL_NO"));
    EXPECT_EQ(w.sdk->GetPropertiesValue("game"), local.quorvelGame.value_or(""));
    EXPECT_EQ(w.sdk->GetPropertiesValue("GAME_NAME"), local.gameName.value_or(""));
    // An unknown name answers with an empty string.
    EXPECT_EQ(w.sdk->GetPropertiesValue("foo"), "");
    // Without a path this drops the list written above, so the next round and later tests do not
    // read it.
    QVSDKConfigManager::ResetForTesting();
  }
}

TEST(FacadeActionsTest, TipsShowOneOrTwoButtonsAndAnswerWithTheButton) {
  struct Case {
    const char* parameters;
    // 0 is not a view type here: it marks a row in which no tips panel may appear.
    int32_t type;
    bool cancel;
    std::vector<std::string> answers;
  };
  // One button gives type 5 and "sure" answers "1"; two buttons give type 6 and "cancel" answers
  // "0". Parameters that do not parse open nothing.
  const Case cases[] = {
      {R"({"title":"t","tips":"x","btnCount":"1"})", 5, false, {"1"}},
      {R"({"title":"t","tips":"x","btnCount":"2"})", 6, true, {"0"}},
      {"not json", 0, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameters);
    FacadeWorld w;
    std::vector<std::string> answers;
    w.sdk->Start("Tips", c.parameters, [&answers](const std::string& r) { answers.push_back(r); });
    w.Settle();
    auto* tips = dynamic_cast<TipsView*>(TopView().get());
    if (c.type == 0) {
      EXPECT_EQ(tips, nullptr);
      // There is no panel to press a button on, so the row ends here.
      continue;
    }
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->Type(), c.type);
    c.cancel ? tips->CancelBtnClick() : tips->SureBtnClick();
    w.Settle();
    EXPECT_EQ(answers, c.answers);
  }
}

TEST(FacadeActionsTest, CheckNetTracesToThePortAfterTheColon) {
  const std::tuple<const char*, const char*, int32_t> cases[] = {
      {"10.1.2.3", "10.1.2.3", 30001},
      {"10.1.2.3:443", "10.1.2.3", 443},
      {"host.test:99999", "host.test", 0},
  };
  for (const auto& [parameters, address, port] : cases) {
    SCOPED_TRACE(parameters);
    EXPECT_EQ(QuorvelSDKImpl::CheckNetTarget(parameters),
              std::make_pair(std::string(address), port));
  }
}

// The successful end comes first and the failed one second. That order is what shows that a
// failure answers with empty fields and leaves the stored trace alone.
TEST(FacadeActionsTest, TheTraceResultIsJsonAndTheLastGoodTraceIsKept) {
  FacadeWorld w;
  w.sdk->AppendRouteLog("1\t10.0.0.1\t\t0.50ms\t\r\n");
  w.sdk->AppendRouteLog("2\t\"quoted\"\t");
  // The first piece ended in a line break of the "\r\n" kind, which must be gone from the joined
  // log.
  EXPECT_EQ(w.sdk->TraceroutLog().find("\r\n"), std::string::npos);
  std::vector<std::string> answers;
  auto keep = [&answers](const std::string& r) { answers.push_back(r); };
  w.sdk->TraceRouteDidEnd("1", keep);
  w.sdk->TraceRouteDidEnd("0", keep);
  ASSERT_EQ(answers.size(), 2U);
  // A trace line with quotes still gives JSON the game can read.
  const Value good = Value::parse(answers[0], nullptr, false);
  // The parse above is told not to throw, so broken JSON gives a discarded value and fails here as
  // a normal assertion.
  ASSERT_TRUE(good.is_object());
  EXPECT_EQ(good["status"], "1");
  EXPECT_EQ(good["content"], w.sdk->TraceroutLog());
  // A search backwards from position 0 can match only at the start, so a result of 0 means that
  // checkId begins with the game's code.
  EXPECT_EQ(good["checkId"].get<std::string>().rfind(QuorvelSDK::GetQuorvelGame().value_or(""), 0),
            0U);
  EXPECT_EQ(Value::parse(answers[1]), (Value{{"status", "0"}, {"checkId", ""}, {"content", ""}}));
  // Loaded after both traces have ended; the checkId still has to be that of the good one.
  auto kept = KeychainUtil::Load(QuorvelSDKImpl::kCheckNetKey);
  ASSERT_TRUE(kept);
  EXPECT_EQ((*kept)["checkId"], good["checkId"]);
}

// The app resigns twice with no return in between. The second call must take a new task and end
// the old one, so the identifier changes while the number of running tasks stays at 1.
TEST(FacadeActionsTest, ASecondResignEndsTheFirstBackgroundTask) {
  FacadeWorld w;
  w.sdk->ApplicationWillResignActive();
  const int64_t first = w.sdk->TaskIdentifier();
  w.sdk->ApplicationWillResignActive();
  EXPECT_NE(w.sdk->TaskIdentifier(), first);
  EXPECT_EQ(platform::phone::Application::Shared().ActiveBackgroundTasks(), 1U);
}

TEST(FacadeActionsTest, HelperThreeOpensTheContactPanelOnlyOverseas) {
  for (bool chn : {true, false}) {
    SCOPED_TRACE(chn ? "mainland" : "overseas");
    // Both services are set to "3", which leaves the region as the only difference between the two
    // rounds.
    FacadeWorld w({.chn = chn, .config = {{"chineseService", "3"}, {"overseaService", "3"}}});
    w.sdk->Helper("");
    w.Settle();
    EXPECT_EQ(dynamic_cast<ContactGMView*>(TopView().get()) != nullptr, !chn);
  }
}

TEST(FacadeActionsTest, ADelegateThatAnswersNothingStillGetsTheExitAnswerTrue) {
  FacadeWorld w;
  // The base class as it stands, with nothing overridden, plays the delegate that has no opinion.
  QuorvelCallBackDelegate silent;
  w.sdk->SetDelegate(&silent);
  EXPECT_EQ(w.sdk->WillExitAppCallBack(), true);
  // Checks the answer with no delegate at all, and also takes away the facade's pointer to a local
  // that is destroyed before the world is.
  w.sdk->SetDelegate(nullptr);
  EXPECT_EQ(w.sdk->WillExitAppCallBack(), true);
}

}  // namespace
}  // namespace accountsdk

namespace accountsdk {
namespace {

TEST(FacadeActionsTest, TheStoreReviewIsRequestedOnlyWhereTheSystemOffersIt) {
  for (const bool offered : {true, false}) {
    SCOPED_TRACE(offered);
    FacadeWorld w({.settings = Value{{"app", {{"store_review", offered}}}}});
    // The request count is kept outside the world, so it is set to zero before each round.
    platform::phone::StoreReview::ResetForTesting();
    w.sdk->ShowStoreReview();
    EXPECT_EQ(platform::phone::StoreReview::RequestCount(), offered ? 1u : 0u);
  }
}

}  // namespace
}  // namespace accountsdk

namespace accountsdk {
namespace {

// The mainland share of a photo or a video: missing and unreadable files answered "0", a readable
// one offered through the share sheet (six activity types left out, a popover on a pad) and
// answered "1"; other kinds and types do nothing.
TEST(FacadeActionsTest, TheMainlandShareOffersAReadablePhotoOrVideoOnTheShareSheet) {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("facade-share-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string photo = (folder / "shot 1.png").string();
  const std::string video = (folder / "clip.mp4").string();
  {
    // A real 2x2 PNG, because the photo branch must be able to decode it. The video below is plain
    // text and still shares with "1", so a video's content is not decoded; the same file passed as
    // a photo gives the empty-image answer.
    const auto png =
        platform::phone::Image::Filled({2, 2}, 1, platform::phone::Color::Black())->EncodePng();
    // The stream is a temporary, so it is flushed and closed at the end of the statement, before
    // any row reads the file.
    std::ofstream(photo, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    std::ofstream(video, std::ios::binary) << "not really a film";
  }
  struct Case {
    const char* kind;
    Value parameters;
    const char* idiom;
    // The answer's status and message; nullptr: no answer at all.
    const char* status;
    const char* message;
    bool sheet;
  };
  const std::vector<Case> cases = {
      {"qvshare", {{"type", "photo"}, {"photoUri", photo}}, "phone", "1", "分享图片成功", true},
      {"qvshare", {{"type", "photo"}, {"photoUri", photo}}, "pad", "1", "分享图片成功", true},
      {"qvshare", {{"type", "photo"}, {"photoUri", ""}}, "phone", "0", "分享的图片地址为空", false},
      {"qvshare", {{"type", "photo"}, {"photoUri", video}}, "phone", "0", "分享图片为空", false},
      {"qvshare", {{"type", "video"}, {"videoUri", video}}, "phone", "1", "分享视频成功", true},
      {"qvshare", {{"type", "video"}}, "phone", "0", "分享的视频地址为空", false},
      {"qvshare",
       {{"type", "video"}, {"videoUri", (folder / "none.mp4").string()}},
       "phone",
       "0",
       "分享视频为空",
       false},
      {"qvshare", {{"type", "text"}}, "phone", nullptr, nullptr, false},
      {"dyshare", {{"type", "photo"}, {"photoUri", photo}}, "phone", nullptr, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.parameters.dump() + " " + c.idiom);
    FacadeWorld w({.settings = Value{{"device", {{"idiom", c.idiom}}}}});
    ASSERT_TRUE(w.Start());
    w.Settle();
    // Cleared after the start has settled, so that the sheet count below belongs to Share alone.
    platform::phone::ResetActivitySheetsForTesting();
    w.sdk->Share(c.kind, c.parameters.dump());
    w.Settle();
    const auto answers = w.game.Texts("share");
    if (c.status == nullptr) {
      EXPECT_TRUE(answers.empty());
    } else {
      ASSERT_EQ(answers.size(), 1u);
      // Compares the whole object, so an additional field in the answer would fail as well.
      EXPECT_EQ(Value::parse(answers[0]), (Value{{"status", c.status}, {"message", c.message}}));
    }
    const auto sheets = platform::phone::ShownActivitySheets();
    // Must stop the test on a mismatch, because sheets[0] is read further down.
    ASSERT_EQ(sheets.size(), c.sheet ? 1u : 0u);
    if (!c.sheet) continue;
    EXPECT_EQ(sheets[0]->ExcludedActivityTypes().size(), 6u);
    // A photo travels as a decoded image, a video as a file address with no image attached.
    EXPECT_EQ(sheets[0]->SharedItem().image != nullptr, c.parameters["type"] == "photo");
    if (c.parameters["type"] == "video") {
      EXPECT_EQ(sheets[0]->SharedItem().fileUrl, "file://" + video);
    }
    // The popover must be there on a pad and absent on a phone.
    EXPECT_EQ(sheets[0]->GetPopover().has_value(), std::string(c.idiom) == "pad");
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace accountsdk
