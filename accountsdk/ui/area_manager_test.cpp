// The area list's download against the local server's area configuration: when a list is
// fetched, when its version is stored, what a broken or failed download leaves, the "open"
// switch, and the https rule.

#include "accountsdk/ui/area_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/stores/area_list.h"
#include "accountsdk/foundation/stores/data_util.h"
#include "platform/phone/file_util.h"
#include "platform/phone/user_defaults.h"
#include "testing/phone_fixture/phone_test_environment.h"
#include "testing/phone_fixture/sdk_test_settings.h"
#include "testing/service_server/service_server.h"

namespace accountsdk {
namespace {

using platform::phone::UserDefaults;
using platform::phone::Value;
using platform::phone::testing_support::Reply;
namespace phone_support = platform::phone::testing_support;

const char* kGoodList = R"([{"area":"86","name":"中国大陆"},{"area":"44","name":"英国"}])";

class AreaManagerTest : public ::testing::Test {
 protected:
  AreaManagerTest() : env_(phone_support::SdkTestSettings()) {
    server_.ApplySettings();
    QVSDKConfigManager::ResetForTesting();
    QVSDKConfigModel config;
    config.openOversea = "1";
    QVSDKConfigManager::ShareInstance().SetSdkOnlineConfig(config);
  }
  ~AreaManagerTest() override { QVSDKConfigManager::ResetForTesting(); }

  void Configure(Value ver, std::string url = "", const char* open = "1") {
    if (url.empty()) url = server_.BaseUrl("misc") + "area/area.json";
    Value config = {{"url", url}, {"open", open}};
    if (!ver.is_null()) config["ver"] = ver;
    server_.On("misc", "area/config.json", {.json = config});
  }
  void Refresh() {
    std::promise<void> ended;
    AreaManager::SharedInstance().StartConfig([&] { ended.set_value(); });
    ASSERT_EQ(ended.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);
  }
  void StoreList(const char* text) {
    ASSERT_TRUE(platform::phone::CreateDirectories(AreaList::DownloadedPath().parent_path()));
    ASSERT_TRUE(platform::phone::WriteAtomically(AreaList::DownloadedPath(), text));
  }
  std::size_t Downloads() const { return server_.AttemptCount("misc", "area/area.json"); }

  phone_support::PhoneTestEnvironment env_;
  phone_support::ServiceServer server_;
};

TEST_F(AreaManagerTest, AListIsFetchedWhenItsVersionIsNewerOrEitherIsMissing) {
  struct Case {
    const char* name;
    std::optional<Value> stored;
    Value ver;
    bool download;
    std::optional<Value> storedAfter;
  };
  const std::vector<Case> cases = {
      {"same version", Value("3"), 3, false, Value(3)},
      {"newer version", Value("3"), "4", true, Value("4")},
      {"older version", Value("3"), 2, false, Value(2)},
      {"first start", std::nullopt, 1, true, Value(1)},
      {"no version", Value("3"), nullptr, true, Value("3")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StoreList(R"([{"area":"86","name":"旧"}])");
    if (c.stored) {
      UserDefaults::Standard().Set(AreaManager::kAreaVerKey, *c.stored);
    } else {
      UserDefaults::Standard().Remove(AreaManager::kAreaVerKey);
    }
    const std::size_t before = Downloads();
    Configure(c.ver);
    Refresh();
    EXPECT_EQ(Downloads() - before, c.download ? 1u : 0u);
    EXPECT_EQ(UserDefaults::Standard().Get(AreaManager::kAreaVerKey), c.storedAfter);
    EXPECT_EQ(DataUtil::GetAreaName("852"), c.download ? "中国香港" : "");
  }
  server_.ExpectNoProblems();
}

TEST_F(AreaManagerTest, ABrokenOrFailedDownloadKeepsTheGoodListAndIsTriedAgain) {
  struct Case {
    const char* name;
    Reply list;
  };
  const std::vector<Case> cases = {
      {"not JSON", {.nonJson = true}},
      {"no list", {.json = Value{{"area", "86"}}}},
      {"empty list", {.json = Value::array()}},
      {"an entry without a name", {.json = Value::array({Value{{"area", "86"}}})}},
      {"a code that is no number", {.json = Value::array({Value{{"area", "+8a"}, {"name", "x"}}})}},
      {"HTTP 500", {.status = 500}},
      {"cut off", {.drop = true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StoreList(kGoodList);
    UserDefaults::Standard().Set(AreaManager::kAreaVerKey, "3");
    Configure(4);
    server_.On("misc", "area/area.json", c.list);
    Refresh();
    EXPECT_EQ(UserDefaults::Standard().Get(AreaManager::kAreaVerKey), Value("3"));
    const auto bytes = platform::phone::ReadFile(AreaList::DownloadedPath(), 1 << 16);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), kGoodList);
    EXPECT_EQ(DataUtil::GetAreaName("44"), "英国");
  }
  // The next start fetches it again and takes a good one.
  Configure(4);
  Refresh();
  EXPECT_EQ(UserDefaults::Standard().Get(AreaManager::kAreaVerKey), Value(4));
  EXPECT_EQ(DataUtil::GetAreaName("852"), "中国香港");
}

TEST_F(AreaManagerTest, TheOpenSwitchTurnsOverseasNumbersOffOnlyWithZero) {
  for (const char* open : {"1", "0"}) {
    SCOPED_TRACE(open);
    UserDefaults::Standard().Set(AreaManager::kAreaVerKey, "9");
    Configure(9, "", open);
    Refresh();
    EXPECT_EQ(QVSDKConfigManager::ShareInstance().SdkOnlineConfig()->openOversea,
              std::string(open) == "0" ? "0" : "1");
  }
  EXPECT_EQ(Downloads(), 0u);
}

TEST_F(AreaManagerTest, OnlyHttpsAddressesAreFetched) {
  EXPECT_EQ(AreaManager::SharedInstance().GetAreaFilePath(), "");
  UserDefaults::Standard().Remove(AreaManager::kAreaVerKey);
  Configure(5, server_.BaseUrl("misc", false) + "area/area.json");
  Refresh();
  EXPECT_EQ(Downloads(), 0u);
  EXPECT_EQ(AreaManager::SharedInstance().GetAreaFilePath(), "");
  EXPECT_FALSE(UserDefaults::Standard().Get(AreaManager::kAreaVerKey));
  // The built-in list stays in use.
  EXPECT_EQ(DataUtil::GetAreaName("86"), "中国大陆");
}

TEST(AreaManagerIntegerTest, VersionsCompareByTheirLeadingInteger) {
  EXPECT_EQ(AreaManager::IntegerValue(Value(3)), 3);
  EXPECT_EQ(AreaManager::IntegerValue(Value("4")), 4);
  EXPECT_EQ(AreaManager::IntegerValue(Value("4.9")), 4);
  EXPECT_EQ(AreaManager::IntegerValue(Value(4.9)), 4);
  EXPECT_EQ(AreaManager::IntegerValue(Value("v2")), 0);
  EXPECT_EQ(AreaManager::IntegerValue(Value("99999999999999999999")), INT64_MAX);
  EXPECT_FALSE(AreaManager::IntegerValue(Value()));
}

}  // namespace
}  // namespace accountsdk
