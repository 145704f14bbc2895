// The JSON-mapped records: the SKAdNetwork configuration and the overseas login result.

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/config/sk_ad_network_model.h"
#include "accountsdk/foundation/exchange/qv_user_info_model.h"
#include "platform/phone/json_reader.h"
#include "platform/phone/user_defaults.h"
#include "testing/phone_fixture/phone_test_environment.h"

namespace accountsdk {
namespace {

using platform::phone::Value;
namespace phone_support = platform::phone::testing_support;

TEST(SKAdNetworkModelTest, NumbersAreReadAsTheMapperDoes) {
  const std::vector<std::pair<Value, uint32_t>> cases = {
      {7, 7},
      {"12", 12},
      {" 13abc", 13},
      {-1, 0},
      {"-5", 0},
      {2.9, 2},
      {-0.5, 0},
      {1e30, std::numeric_limits<uint32_t>::max()},
      {"99999999999999999999", std::numeric_limits<uint32_t>::max()},
      {uint64_t{1} << 40, std::numeric_limits<uint32_t>::max()},
      {true, 1},
      {nullptr, 0},
      {Value::array(), 0},
      {"x", 0},
  };
  for (const auto& [value, expected] : cases) {
    SCOPED_TRACE(value.dump());
    EXPECT_EQ(MappedUInt32(value), expected);
  }
}

TEST(SKAdNetworkModelTest, TheReplysDataBecomesTheModelAndBack) {
  const Value data = {
      {"converValuesSwitch", 1},
      {"installVerSwitch", "1"},
      {"gameName", "Deposits"},
      {"gameCode", "kestrom"},
      {"converValuesWindowPeriod", 3},
      {"eventList",
       {{{"binary_str", "000001"},
         {"decimal_str", 1},
         {"events", {{{"eventType", "event_register"}, {"eventValue", "是"}}}}},
        "not an event",
        {{"decimal_str", "8"},
         {"events",
          {{{"eventType", "event_recharge_mnt"}, {"eventValue", "6"}, {"eventName", "6元"}}, 7}}}}},
  };
  const auto model = SKAdNetworkModel::FromJson(data);
  ASSERT_TRUE(model);
  EXPECT_EQ(model->installVerSwitch, 1u);
  EXPECT_EQ(model->converValuesWindowPeriod, 3u);
  ASSERT_EQ(model->eventList.size(), 2u);
  EXPECT_EQ(model->eventList[1].decimal_str, 8u);
  ASSERT_EQ(model->eventList[1].events.size(), 1u);
  EXPECT_EQ(model->eventList[1].events[0].eventValue, "6");
  EXPECT_EQ(SKAdNetworkModel::FromJson(model->ToJson()), model);
  EXPECT_FALSE(SKAdNetworkModel::FromJson("data"));
}

TEST(QVUserInfoModelTest, TheLoginMessageHasItsTwentyOneMembers) {
  phone_support::PhoneTestEnvironment env;
  QVSDKConfigManager::ResetForTesting();  // the shipped property list: "kestrom", channel "2001"
  platform::phone::UserDefaults::Standard().Set("QV_ISCHN", false);
  const auto user = QVUserInfoModel::MjObjectWithKeyValues(
      std::string_view(R"({"status":"1","sid":"88","username":"ann","token":"t","userpwd":"p",
                           "cookie":"c","priority":"9","game":"other","channelNo":"9",
                           "checkBool":1,"statusCode":200})"));
  EXPECT_TRUE(user.checkBool);
  EXPECT_EQ(user.statusCode, "200");
  const auto message = platform::phone::ParseJsonBounded(user.MjJSONString(), 1 << 16);
  ASSERT_TRUE(message);
  EXPECT_EQ(message->size(), 21u);
  EXPECT_EQ((*message)["userId"], "88");
  EXPECT_EQ((*message)["userName"], "ann");
  EXPECT_EQ((*message)["nickName"], "");
  EXPECT_EQ((*message)["game"], "kestrom");
  EXPECT_EQ((*message)["channelNo"], "2001");
  for (const char* hidden : {"userpwd", "cookie", "priority", "checkBool", "sid", "username"}) {
    EXPECT_FALSE(message->contains(hidden)) << hidden;
  }
  for (const auto& [name, value] : message->items()) EXPECT_TRUE(value.is_string()) << name;
  EXPECT_FALSE(QVUserInfoModel::MjObjectWithKeyValues(std::string_view("[")).status);
}

}  // namespace
}  // namespace accountsdk
