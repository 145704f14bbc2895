// The account reports of the SDK login flow: where they go (the log channel until the SDK has
// located the user, then the SDK's channel) and what they carry, with the identity values of a
// real sign-in at the local online-service server.

#include "frontend/app/quorvel_sdk_reports.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "frontend/app/http_client.h"
#include "frontend/app/online_service.h"
#include "frontend/app/profile_report_record.h"
#include "frontend/core/login_result.h"
#include "frontend/core/quorvel_event_channel.h"
#include "frontend/core/quorvel_sdk_base.h"
#include "frontend/core/quorvel_sdk_editor.h"
#include "frontend/core/quorvel_sdk_region.h"
#include "platform/engine/core/application.h"
#include "testing/engine_fixture/engine_fixture.h"
#include "testing/log_capture/log_capture.h"
#include "testing/online_service_server/online_service_server.h"

namespace frontend {
namespace {

using platform::engine::EngineFixture;
using platform::engine::LogType;
using platform::engine::Ref;
using ::testing_support::OnlineServiceServer;

struct Sent {
  std::string channel, event, json;
};

// The editor SDK that keeps what it is handed.
class RecordingSdk final : public QuorvelSdkEditor {
 public:
  explicit RecordingSdk(std::vector<Sent>* sent) : sent_(sent) {}
  void EventReport(const std::string& channel, const std::string& eventName,
                   const std::string& json) override {
    sent_->push_back({channel, eventName, json});
  }
  void SubmitProfileA(const std::string& json) override { sent_->push_back({"", "A", json}); }
  void SubmitProfileB(const std::string& json) override { sent_->push_back({"", "B", json}); }
  void SubmitProfileC(const std::string& json) override { sent_->push_back({"", "C", json}); }

 private:
  std::vector<Sent>* sent_;
};

LoginResult Login() {
  return LoginResult::FromJson(
      R"({"status":"1","token":"t","type":"qv","userName":"Ada","userId":"u-42"})");
}

class QuorvelSdkReportsTest : public EngineFixture {
 protected:
  QuorvelSdkReportsTest() {
    QuorvelSdkBase::SetVariantFactory([this] { return std::make_unique<RecordingSdk>(&sent); });
    HttpClient::SetPlainHttpAllowed(true);
    service = OnlineService::Instance();
    service->BaseUrl = server.BaseUrl();
    StepFrames(1);
  }
  ~QuorvelSdkReportsTest() override {
    QuorvelSdkBase::SetVariantFactory(nullptr);
    HttpClient::SetPlainHttpAllowed(false);
  }
  // Signs in at the local server, so the reports carry its name and id.
  void SignIn() {
    Promise<SessionReply> reply = service->PostSdkToken(Login());
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (reply.Status() == PromiseStatus::Pending && std::chrono::steady_clock::now() < limit) {
      StepFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(reply.Status(), PromiseStatus::Resolved);
    ASSERT_TRUE(service->IsLoggedIn());
  }
  QuorvelSdkBase& sdk() { return QuorvelSdkBase::Instance(); }

  std::vector<Sent> sent;
  OnlineServiceServer server;
  Ref<OnlineService> service;
};

TEST_F(QuorvelSdkReportsTest, NormalizingAddsTheSuccessPropertyToAnObjectOnly) {
  const std::string property(QuorvelSdkReports::kNormalizedProperty);
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"", ""},
      {R"({"model":"x"})", R"({"model":"x",")" + property + R"(":"1"})"},
      {"[1,2]", "[1,2]"},
      {"not json", "not json"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(QuorvelSdkReports::NormalizeDeviceJson(c.in), c.out) << c.in;
}

TEST_F(QuorvelSdkReportsTest, ReportsGoToTheLogUntilLocatedThenToOneSdkChannel) {
  SignIn();
  sdk().SetDeviceInfoJson(R"({"model":"x"})");
  QuorvelSdkReports::ReportLogin("qvu-42");
  EXPECT_TRUE(sent.empty()) << "not located: the log channel";
  EXPECT_TRUE(logs().Contains(LogType::Error, std::string(QuorvelSdkReports::kLoginEvent)));
  EXPECT_NE(QuorvelEventChannel::Current(), QuorvelEventChannel::Current()) << "a fresh one each";

  sdk().SetRegionCode(std::string(QuorvelSdkRegion::kRegionCode1));
  const auto channel = QuorvelEventChannel::Current();
  EXPECT_EQ(QuorvelEventChannel::Current(), channel) << "kept once chosen";

  QuorvelSdkReports::ReportLogin("qvu-42");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].channel, QuorvelEventChannel::kDomesticChannelName);
  EXPECT_EQ(sent[0].event, QuorvelSdkReports::kLoginEvent);
  const nlohmann::ordered_json login = nlohmann::ordered_json::parse(sent[0].json);
  ASSERT_EQ(login.size(), 10u);
  auto field = login.begin();
  EXPECT_EQ(*field++, "qvu-42");
  EXPECT_EQ(*field++, 1);  // the login report
  EXPECT_EQ(*field++, 1);
  EXPECT_EQ(*field++, 1);
  EXPECT_EQ(*field++, 1);
  EXPECT_EQ(*field++, service->UserName());
  EXPECT_EQ(*field++, std::to_string(service->UserId()));
  ++field;  // the local time
  EXPECT_EQ(*field++, QuorvelSdkReports::NormalizeDeviceJson(R"({"model":"x"})"));
  EXPECT_EQ(*field++, platform::engine::Application::version());

  sent.clear();
  QuorvelSdkReports::ReportLoginAgain();
  EXPECT_TRUE(sent.empty()) << "no stored login, nothing to repeat";
  sdk().SetLoginResult(Login());
  QuorvelSdkReports::ReportLoginAgain();
  ASSERT_EQ(sent.size(), 1u);
  const nlohmann::ordered_json again = nlohmann::ordered_json::parse(sent[0].json);
  EXPECT_EQ(again.at("accountKey"), "qvu-42") << "account type and user id";
  auto repeat = again.begin();
  ++repeat;
  EXPECT_EQ(*repeat, 2);
  EXPECT_EQ(std::next(again.begin(), 8).value(), R"({"model":"x"})") << "stored text as it is";
}

TEST_F(QuorvelSdkReportsTest, RoleDeviceAndProfileReportsCarryTheServiceIdentity) {
  SignIn();
  sdk().SetRegionCode("9999");  // overseas
  sdk().SetDeviceInfoJson(R"({"model":"x"})");
  const std::string id = std::to_string(service->UserId());
  QuorvelSdkReports::ReportRole(Login(), "qvu-42");
  QuorvelSdkReports::ReportDevice("qvu-42");
  QuorvelSdkReports::ReportProfileA();
  QuorvelSdkReports::ReportProfileB();
  QuorvelSdkReports::ReportProfileC();
  ASSERT_EQ(sent.size(), 5u);
  EXPECT_EQ(sent[0].channel, QuorvelEventChannel::kOverseasChannelName);
  EXPECT_EQ(sent[0].event, QuorvelSdkReports::kRoleEvent);
  const auto role = nlohmann::ordered_json::parse(sent[0].json);
  EXPECT_EQ(role.dump(),
            nlohmann::ordered_json({{"accountKey", "qvu-42"},
                                    {"userId", "u-42"},
                                    {"device", R"({"model":"x","normalized":"1"})"},
                                    {"name", service->UserName()},
                                    {"id", id},
                                    {"version", platform::engine::Application::version()}})
                .dump());
  EXPECT_EQ(sent[1].event, QuorvelSdkReports::kDeviceEvent);
  EXPECT_EQ(nlohmann::json::parse(sent[1].json).at("device"), R"({"model":"x"})");
  // Before the service's server information: its report values' defaults.
  for (size_t i = 2; i < 5; ++i) {
    const auto profile = nlohmann::ordered_json::parse(sent[i].json);
    std::vector<std::string> keys;
    for (const auto& item : profile.items()) keys.push_back(item.key());
    std::vector<std::string> expected = {"firstValue", "secondValue", "constantA", "constantB",
                                         "constantC"};
    if (sent[i].event == "B") expected.push_back("reportTime");
    EXPECT_EQ(keys, expected) << sent[i].event;
    EXPECT_EQ(profile.at("firstValue"), "-2");
    EXPECT_EQ(profile.at("secondValue"), "");
    EXPECT_EQ(profile.at("constantA"), "1");
    EXPECT_EQ(profile.at("constantB"), "profile");
    EXPECT_EQ(profile.at("constantC"), "1");
  }
}

TEST_F(QuorvelSdkReportsTest, TheProfileReportsCarryTheServerInformationsNumberAndText) {
  WriteData("Build/BuildConfig.asset.json", R"({"BuildNumber": 12})");
  server.SetVersion(7, 3);
  Promise<ServerInfo> info = service->GetJson();
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (info.Status() == PromiseStatus::Pending && std::chrono::steady_clock::now() < limit) {
    StepFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(info.Status(), PromiseStatus::Resolved);
  ::testing_support::LogCapture capture("QuorvelSdkReports");
  QuorvelSdkReports::ReportProfileB();
  ASSERT_EQ(sent.size(), 1u);
  const auto profile = nlohmann::json::parse(sent[0].json);
  EXPECT_EQ(profile.at("firstValue"), "7");
  EXPECT_EQ(profile.at("secondValue"), "");
  EXPECT_EQ(profile.at("reportTime").get<std::string>().size(), 19u);
  // The log names the report, never its payload.
  EXPECT_EQ(capture.Messages(), std::vector<std::string>{"profile report B"});
}

TEST(ProfileReportRecordTest, TheFactoriesFillTheValuesAndOnlyTheTimedFormTheTime) {
  using Clock = std::chrono::system_clock;
  const Clock::time_point moment = Clock::from_time_t(1'700'000'000);
  struct Case {
    const char* name;
    ProfileReportRecord record;
    bool timed;
  };
  const Case cases[] = {
      {"first", ProfileReportRecord::CreateForFirstReport("3", "north"), false},
      {"op 18", ProfileReportRecord::CreateForOp18("3", "north"), false},
      {"third", ProfileReportRecord::CreateForThirdReport("3", "north"), false},
      {"op 20", ProfileReportRecord::CreateForOp20("3", "north"), false},
      {"timed", ProfileReportRecord::CreateWithTime("3", "north", moment), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.record.firstValue, "3");
    EXPECT_EQ(c.record.secondValue, "north");
    EXPECT_EQ(c.record.constantA, "1");
    EXPECT_EQ(c.record.constantC, "1");
    EXPECT_EQ(c.record.reportTime.has_value(), c.timed);
    const auto json = nlohmann::json::parse(c.record.ToJson());
    EXPECT_EQ(json.contains("reportTime"), c.timed);
  }
  EXPECT_EQ(*cases[4].record.reportTime, ProfileReportRecord::LocalTimeText(moment));
  // A text the service sent that is no UTF-8 is replaced, not thrown.
  EXPECT_NO_THROW(ProfileReportRecord::CreateForFirstReport("1", "\xff").ToJson());
}

}  // namespace
}  // namespace frontend
