// The customer-service bridge over the chat client's stand-in and the local server's VIP lookup:
// the VIP sign, the overflow options, the nickname rules, the app key, the link rule, the unread
// counts and the language.

#include "accountsdk/services/zc_customer_manage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/services/zc_post_bean.h"
#include "accountsdk/services/zhi_chi_service.h"
#include "platform/phone/application.h"
#include "platform/phone/digests.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/property_list.h"
#include "platform/phone/settings.h"
#include "platform/phone/user_defaults.h"
#include "platform/phone/view_controller.h"
#include "platform/phone/window.h"
#include "platform/vendors/registry.h"
#include "testing/phone_fixture/phone_test_environment.h"
#include "testing/phone_fixture/sdk_test_settings.h"
#include "testing/sdk_fixture/recording_sdk.h"
#include "testing/service_server/service_server.h"

namespace accountsdk {
namespace {

using platform::phone::MainRunLoop;
using platform::phone::UserDefaults;
using platform::phone::Value;
using platform::vendors::CustomerChatTransferAction;
using platform::vendors::RecordingCustomerChatClient;
namespace phone_support = platform::phone::testing_support;

std::string Md5Hex(const std::string& text) {
  return platform::phone::HexLower(platform::phone::Md5(text));
}

class UnreadDelegate : public QuorvelCallBackDelegate {
 public:
  bool UnReadMsg(const std::string& text) override {
    std::lock_guard lock(mutex);
    counts.push_back(text);
    return true;
  }
  std::vector<std::string> Counts() {
    std::lock_guard lock(mutex);
    return counts;
  }
  std::mutex mutex;
  std::vector<std::string> counts;
};

class ZCCustomerManageTest : public ::testing::Test {
 protected:
  ZCCustomerManageTest() : env_(phone_support::SdkTestSettings()) {
    server_.ApplySettings();
    platform::vendors::Registry::Get().InstallForTesting(&chat_);
    QVSDKConfigManager::ResetForTesting();
    UserDefaults::Standard().Set("QV_ISCHN", true);
  }
  ~ZCCustomerManageTest() override {
    MainRunLoop::Shared().Quiesce(5);
    ZCCustomerManage::ShareInstance().SetDelegate(nullptr);
    platform::vendors::Registry::Get().InstallForTesting(
        static_cast<platform::vendors::CustomerChatClient*>(nullptr));
    QVSDKConfigManager::ResetForTesting();
  }

  static void Store(const std::string& username, const std::string& userid) {
    LoginBean bean;
    bean.username = username;
    bean.userid = userid;
    SqlUtil::SaveChnLoginData(bean);
  }

  // The parameters of the latest opening, once the pages were asked for.
  platform::vendors::CustomerChatParameters OpenedWith() {
    EXPECT_TRUE(MainRunLoop::Shared().RunUntil(
        [this] { return !chat_.Calls("setParameters").empty(); }, 5));
    MainRunLoop::Shared().Quiesce(5);
    return chat_.Parameters();
  }

  phone_support::PhoneTestEnvironment env_;
  phone_support::ServiceServer server_;
  testing_support::RecordingSdk sdk_;
  RecordingCustomerChatClient chat_;
};

TEST_F(ZCCustomerManageTest, TheVipLookupIsSignedWithTheShanghaiDateAndAnsweredByTheServer) {
  env_.Clock().SetWall(std::chrono::sys_days{std::chrono::year{2024} / 3 / 1} +
                       std::chrono::hours{16});
  ZCPostBean bean;
  bean.sid = "10086";
  EXPECT_EQ(bean.Signature(), Md5Hex("10086%20240302%Zc7Vp2q"));
  EXPECT_EQ(bean.CreatJsonString(), "sid=10086&sign=" + Md5Hex("10086%20240302%Zc7Vp2q"));

  struct Case {
    const char* name;
    std::optional<phone_support::Reply> reply;
    std::optional<std::string> kfId, overflow;
    int32_t vip;
  };
  const std::vector<Case> cases = {
      {"the default VIP reply", std::nullopt, "kf-vip-7", "1", 1},
      {"status 100 as text",
       phone_support::Reply{
           .json = Value{{"status", "100"}, {"data", {{"zhichiKfId", 12}, {"ios_overflow", "2"}}}}},
       "12", "2", 1},
      {"another status", phone_support::Reply{.json = Value{{"status", 101}}}, std::nullopt,
       std::nullopt, 0},
      {"status 100 as a fraction", phone_support::Reply{.json = Value{{"status", 100.0}}},
       std::nullopt, std::nullopt, 1},
      {"a status beyond every integer", phone_support::Reply{.json = Value{{"status", 1e300}}},
       std::nullopt, std::nullopt, 0},
      {"a failed request", phone_support::Reply{.status = 500}, std::nullopt, std::nullopt, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.reply) server_.On("logmonitor", "crm/vip/is_vip", *c.reply);
    std::mutex mutex;
    std::optional<std::tuple<std::optional<std::string>, std::optional<std::string>, int32_t>>
        answer;
    ZhiChiService::RequestZCVipWithSid("10086", [&](const auto& kf, const auto& mode, int32_t v) {
      std::lock_guard lock(mutex);
      answer.emplace(kf, mode, v);
    });
    ASSERT_TRUE(MainRunLoop::Shared().RunUntil([&] {
      std::lock_guard lock(mutex);
      return answer.has_value();
    }));
    EXPECT_EQ(std::get<0>(*answer), c.kfId);
    EXPECT_EQ(std::get<1>(*answer), c.overflow);
    EXPECT_EQ(std::get<2>(*answer), c.vip);
  }
  for (const auto& request : server_.Requests("logmonitor", "crm/vip/is_vip")) {
    EXPECT_TRUE(request.verdict.signatureOk);
  }
  server_.ExpectNoProblems();
}

TEST_F(ZCCustomerManageTest, WithoutTheVipSaltThereIsNoLookup) {
  env_.SetSettings(Value::object());
  ZCPostBean bean;
  bean.sid = "10086";
  EXPECT_FALSE(bean.CreateVIPDict());
  int32_t vip = -1;
  ZhiChiService::RequestZCVipWithSid("10086",
                                     [&](const auto&, const auto&, int32_t v) { vip = v; });
  EXPECT_EQ(vip, 0);
  EXPECT_EQ(server_.AttemptCount("logmonitor", "crm/vip/is_vip"), 0u);
}

TEST_F(ZCCustomerManageTest, TheOverflowModeChoosesTheSecondActionsOption) {
  const std::string groupA = "0a1b2c3d4e5f60718293a4b5c6d7e8f9";
  const std::string groupB = "f9e8d7c6b5a4938271605f4e3d2c1b0a";
  const std::vector<std::pair<std::optional<std::string>, std::string>> cases = {
      {"1", "3"}, {"2", "4"}, {"5", ""}, {std::nullopt, ""}};
  for (const auto& [overflow, option] : cases) {
    SCOPED_TRACE(overflow.value_or("absent"));
    EXPECT_EQ(ZCCustomerManage::VipTransferActions("kf9", overflow),
              (std::vector<CustomerChatTransferAction>{{"to_service", "1", "kf9", "3"},
                                                       {"to_group", option, groupA, "7"},
                                                       {"to_group", "3", groupB, "7"}}));
  }
}

TEST_F(ZCCustomerManageTest, TheNicknameAndPartnerFollowTheStoredAccount) {
  const std::string mac = sdk_.facade.macAnswer;
  struct Case {
    const char* name;
    std::optional<std::pair<std::string, std::string>> record;  // user name, user id
    bool guest;
    const char* vipGame;
    std::string partner, nickname;
    std::size_t vipLookups;
    std::size_t actions;
  };
  const std::vector<Case> cases = {
      {"nothing stored", std::nullopt, false, "kestrom", mac,
       "Depositsguest" + Md5Hex(mac).substr(0, 10), 0, 0},
      {"the guest account", std::pair{"guest01", "501"}, true, "kestrom", "501", "Deposits游客501",
       0, 0},
      {"an account of another game", std::pair{"player", "502"}, false, "vipgame", "502",
       "Deposits502", 0, 0},
      {"an account of the VIP game", std::pair{"player", "503"}, false, "kestrom", "503",
       "Deposits503", 1, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SqlUtil::ClearChnLoginData();
    UserDefaults::Standard().Set("templetUsername", c.guest ? "guest01" : "nobody");
    platform::phone::Settings::Get().MergeForTesting({{"sdk", {{"zc_vip_game", c.vipGame}}}});
    if (c.record) Store(c.record->first, c.record->second);
    chat_.ClearCalls();
    const std::size_t lookups = server_.AttemptCount("logmonitor", "crm/vip/is_vip");
    ZCCustomerManage::ShareInstance().CreateZCControllerWithCallback(nullptr);
    const auto p = OpenedWith();
    EXPECT_EQ(p.partnerId, c.partner);
    EXPECT_EQ(p.nickname, c.nickname);
    EXPECT_EQ(p.titleType, "4");
    EXPECT_EQ(p.customTitle, "客服帮助-Deposits");
    EXPECT_EQ(p.historyScopeTime, 7200);
    EXPECT_EQ(p.transferActions.size(), c.actions);
    EXPECT_EQ(server_.AttemptCount("logmonitor", "crm/vip/is_vip") - lookups, c.vipLookups);
    EXPECT_TRUE(
        MainRunLoop::Shared().RunUntil([this] { return !chat_.Calls("initialize").empty(); }));
  }
  server_.ExpectNoProblems();
}

TEST_F(ZCCustomerManageTest, TheAppKeyComesOnlineElseFromTheDeploymentsTable) {
  struct Case {
    std::optional<std::string> online;
    const char* game;
    std::string key;
  };
  const std::vector<Case> cases = {
      {"onlinekey", "othergame", "onlinekey"},
      {"", "othergame", "5e8d2c7b1a9f4e3d6c2b8a7f1e9d4c3b"},
      {std::nullopt, "othergame", "5e8d2c7b1a9f4e3d6c2b8a7f1e9d4c3b"},
      {"", "kestrom", ""},
      {std::nullopt, "kestrom", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.game) + " " + c.online.value_or("absent"));
    phone_support::PhoneTestEnvironment env(phone_support::SdkTestSettings());
    const auto plist = env.Root() / "quorvel_Config.plist";
    ASSERT_TRUE(platform::phone::WritePropertyList(
        plist, Value{{"CHANNEL_NO", "1"}, {"QUORVEL_GAME", c.game}}));
    QVSDKConfigManager::ResetForTesting(plist);
    UserDefaults::Standard().Set("QV_ISCHN", true);
    QVSDKConfigModel config;
    config.zcKey = c.online;
    QVSDKConfigManager::ShareInstance().SetSdkOnlineConfig(config);
    EXPECT_EQ(ZCCustomerManage::ShareInstance().GetZCKey(), c.key);
  }
}

TEST_F(ZCCustomerManageTest, LinksFromTheChatAreOpenedOnlyAsHttps) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"www.example.com/help", "https://www.example.com/help"},
      {"example.com", "https://example.com"},
      {"https://example.com/a?b=1", "https://example.com/a?b=1"},
      // A cleartext link is upgraded rather than opened as it is.
      {"http://example.com/a", "https://example.com/a"},
  };
  for (const auto& [link, opened] : cases) {
    EXPECT_EQ(ZCCustomerManage::LinkForOpening(link), opened) << link;
  }
}

TEST_F(ZCCustomerManageTest, ThePagesOpenOnTheTopControllerAndTheirLinksOnlyAsHttps) {
  auto window = std::make_shared<platform::phone::Window>(platform::phone::Rect{0, 0, 375, 667});
  auto game = std::make_shared<platform::phone::ViewController>();
  window->SetRootViewController(game);
  window->MakeKeyAndVisible();
  ZCCustomerManage::ShareInstance().CreateZCControllerWithCallback([] {});
  ASSERT_TRUE(
      MainRunLoop::Shared().RunUntil([this] { return !chat_.Calls("openServiceCenter").empty(); }));
  EXPECT_EQ(chat_.Calls("openServiceCenter")[0].arguments["presenter"], true);
  const Value settings = chat_.Calls("openServiceCenter")[0].arguments["settings"];
  EXPECT_EQ(settings["linkPattern"], ZCCustomerManage::kLinkPattern);
  EXPECT_EQ(settings["transferKeywords"].size(), 8u);
  EXPECT_EQ(settings["transferKeywords"]["转人工"], "1");
  EXPECT_FALSE(chat_.TapLink("www.example.com"));  // no chat yet
  ASSERT_TRUE(chat_.TapServiceCenterItem());
  ASSERT_TRUE(MainRunLoop::Shared().RunUntil([this] { return !chat_.Calls("openChat").empty(); }));
  ASSERT_TRUE(chat_.ReportPageState(2));
  EXPECT_TRUE(ZCCustomerManage::ShareInstance().IsEnterOrLeaveChatPage());
  ASSERT_TRUE(chat_.ReportPageState(1));
  EXPECT_FALSE(ZCCustomerManage::ShareInstance().IsEnterOrLeaveChatPage());

  const auto& opened = platform::phone::Application::Shared().OpenedUrls();
  const std::size_t before = opened.size();
  EXPECT_EQ(chat_.TapLink("www.example.com/faq"), true);
  EXPECT_EQ(chat_.TapLink("http://example.com/pay"), true);
  EXPECT_EQ(chat_.TapLink("https://example.com/ok"), true);
  ASSERT_EQ(opened.size(), before + 3);
  EXPECT_EQ(opened[before], "https://www.example.com/faq");
  EXPECT_EQ(opened[before + 1], "https://example.com/pay");
  EXPECT_EQ(opened[before + 2], "https://example.com/ok");
}

TEST_F(ZCCustomerManageTest, UnreadCountsReachTheDelegateTwoSecondsLaterAndBackActionsAtOnce) {
  UnreadDelegate delegate;
  ZCCustomerManage::ShareInstance().SetDelegate(&delegate);
  ZCCustomerManage::ShareInstance().InitZCSDK();
  ASSERT_TRUE(chat_.ReceiveMessage("hello", 3));
  ASSERT_TRUE(chat_.ReceiveMessage("read", 0));
  MainRunLoop::Shared().AdvanceClock(1.9);
  EXPECT_THAT(delegate.Counts(), ::testing::IsEmpty());
  MainRunLoop::Shared().AdvanceClock(0.1);
  EXPECT_THAT(delegate.Counts(), ::testing::ElementsAre("3"));
  chat_.Script("unreadCount", 5);
  ASSERT_TRUE(chat_.PressBack(2));
  ASSERT_TRUE(chat_.PressBack(3));
  EXPECT_THAT(delegate.Counts(), ::testing::ElementsAre("3", "5"));
}

TEST_F(ZCCustomerManageTest, OnlySimplifiedChineseFixesTheChatsLanguage) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"zh-Hans-CN", true}, {"zh-Hans", true}, {"zh-Hant-TW", false}, {"en-US", false}};
  for (const auto& [language, fixed] : cases) {
    SCOPED_TRACE(language);
    chat_.ClearCalls();
    UserDefaults::Standard().Set("AppleLanguages", Value::array({language, "en"}));
    ZCCustomerManage::ShareInstance().InitZCSDK();
    const auto calls = chat_.Calls("setFixedLanguage");
    ASSERT_EQ(calls.size(), fixed ? 1u : 0u);
    if (fixed) {
      EXPECT_EQ(calls[0].arguments, "zh-Hans_lproj");
    }
  }
}

}  // namespace
}  // namespace accountsdk
