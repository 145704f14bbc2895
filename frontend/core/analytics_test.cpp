/*
 * Checks the path of an event from the analytics interface through the event channel to the
 * account SDK, with a recording SDK standing in at the far end. The fixture installs that SDK
 * before a test asks for an instance, and tests restart the engine wherever a choice that is kept
 * must be made afresh. The cases cover the choice of channel by region, the payload of each kind
 * of event, and the fallback when the implementation cannot be created.
 */
#include "frontend/core/analytics.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "frontend/core/empty_analytics.h"
#include "frontend/core/quorvel_analytics.h"
#include "frontend/core/quorvel_event_channel.h"
#include "frontend/core/quorvel_sdk_editor.h"
#include "frontend/core/quorvel_sdk_region.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using platform::engine::EngineFixture;
using platform::engine::LogType;

// The editor SDK, recording the event reports it is handed.
struct RecordingSdk final : QuorvelSdkEditor {
  struct Report {
    std::string channel, eventName, json;
    friend bool operator==(const Report&, const Report&) = default;
  };
  std::vector<Report> reports;
  // When set, EventReport throws before it records, so a failed report leaves no trace in reports.
  bool fail = false;
  void EventReport(const std::string& channel, const std::string& eventName,
                   const std::string& json) override {
    if (fail) throw std::runtime_error("the SDK is gone");
    reports.push_back({channel, eventName, json});
  }
};

// Lets a failed comparison of reports print them readably.
std::ostream& operator<<(std::ostream& os, const RecordingSdk::Report& r) {
  return os << r.channel << "/" << r.eventName << "/" << r.json;
}

class AnalyticsTest : public EngineFixture {
 protected:
  AnalyticsTest() {
    QuorvelSdkBase::SetVariantFactory([] { return std::make_unique<RecordingSdk>(); });
  }
  // The analytics factory is a process-wide static, so one left set here would also serve the
  // engines of later tests.
  ~AnalyticsTest() override {
    QuorvelSdkBase::SetVariantFactory(nullptr);
    Analytics::SetImplementationFactory(nullptr);
  }
  // The cast to a reference throws std::bad_cast if the current SDK is not the recording one, so a
  // wrong setup cannot go unnoticed.
  RecordingSdk& sdk() { return dynamic_cast<RecordingSdk&>(QuorvelSdkBase::Instance()); }
};

TEST_F(AnalyticsTest, ReportsGoToTheLogUntilLocatedThenToOneSdkChannel) {
  const auto before = QuorvelEventChannel::Current();
  EXPECT_NE(dynamic_cast<LogEventChannel*>(before.get()), nullptr);
  // The first channel is still held by before, so a new one cannot reuse its address and unequal
  // pointers prove a new object.
  EXPECT_NE(QuorvelEventChannel::Current(), before) << "a fresh log channel each time";
  before->Report("login", R"({"account":"SECRET-KEY"})");
  EXPECT_TRUE(logs().Contains(LogType::Error, "login"));
  for (const auto& line : logs().lines()) {
    EXPECT_EQ(line.message.find("SECRET"), std::string::npos) << "payloads are not logged";
  }
  EXPECT_TRUE(sdk().reports.empty());

  struct Case {
    std::string_view code;
    std::string_view channel;
  };
  for (const Case c :
       {Case{QuorvelSdkRegion::kRegionCode2, QuorvelEventChannel::kDomesticChannelName},
        Case{QuorvelSdkRegion::kRegionCode3, QuorvelEventChannel::kOverseasChannelName}}) {
    // A channel once chosen is kept, so without the restart the second region would still be given
    // the first one's channel.
    RestartEngine();
    sdk().SetRegionCode(std::string(c.code));
    const auto channel = QuorvelEventChannel::Current();
    auto* sdkChannel = dynamic_cast<SdkEventChannel*>(channel.get());
    ASSERT_NE(sdkChannel, nullptr);
    EXPECT_EQ(sdkChannel->ChannelName(), c.channel);
    // A region that changes after the choice must not replace the channel.
    sdk().SetRegionCode("");
    EXPECT_EQ(QuorvelEventChannel::Current(), channel) << "chosen once for the process";
  }
}

TEST_F(AnalyticsTest, TheSdkAnalyticsReportsOnePayloadPerEvent) {
  sdk().SetRegionCode(std::string(QuorvelSdkRegion::kRegionCode1));
  IAnalytics& analytics = Analytics::Instance();
  EXPECT_NE(dynamic_cast<QuorvelAnalytics*>(&analytics), nullptr);
  EXPECT_EQ(&analytics, &Analytics::Instance());
  // The key level comes twice: the last value wins but keeps the first position, so the payload is
  // {"level":"4","seed":"42"}.
  analytics.LogEvent("level_start",
                     EventParameters{{"level", "3"}, {"seed", "42"}, {"level", "4"}});
  analytics.LogEvent("empty", EventParameters{});
  // The overload for one pair sends the bare value: the payload is 2, without the key.
  analytics.LogEvent("tier", "tier", "2");
  analytics.LogEvent("menu");
  analytics.OnLoggedIn();
  analytics.OnMainMenuShown();
  const std::string channel(QuorvelEventChannel::kDomesticChannelName);
  // Six calls give four reports, because OnLoggedIn and OnMainMenuShown send nothing to the event
  // channel.
  const std::vector<RecordingSdk::Report> expected = {
      {channel, "level_start", R"({"level":"4","seed":"42"})"},
      {channel, "empty", ""},  // not "{}"
      {channel, "tier", "2"},
      {channel, "menu", ""},
  };
  EXPECT_EQ(sdk().reports, expected);

  sdk().fail = true;
  analytics.LogEvent("lost");
  EXPECT_EQ(logs().Count(LogType::Exception), 1u) << "an SDK failure never reaches the reporter";
}

TEST_F(AnalyticsTest, AFailedCreationFallsBackToTheEmptyAnalyticsOnce) {
  int attempts = 0;
  Analytics::SetImplementationFactory([&]() -> std::unique_ptr<IAnalytics> {
    ++attempts;
    throw std::runtime_error("no analytics service");
  });
  IAnalytics& analytics = Analytics::Instance();
  EXPECT_NE(dynamic_cast<EmptyAnalytics*>(&analytics), nullptr);
  EXPECT_TRUE(logs().Contains(LogType::Exception, "no analytics service"));
  EXPECT_EQ(logs().Count(LogType::Error), 1u);
  // Cleared so that the check for empty logs below covers only the calls made on the fallback.
  logs().Clear();
  EXPECT_EQ(&Analytics::Instance(), &analytics);
  EXPECT_EQ(attempts, 1) << "never tried again";
  analytics.LogEvent("x", EventParameters{{"a", "b"}});
  analytics.LogEvent("x", "a", "b");
  analytics.LogEvent("x");
  analytics.OnLoggedIn();
  analytics.OnMainMenuShown();
  EXPECT_TRUE(logs().lines().empty());
  EXPECT_TRUE(sdk().reports.empty());

  Analytics::SetImplementationFactory([] { return std::unique_ptr<IAnalytics>(); });
  // The fallback is kept for as long as the engine runs, so the new factory is asked only after a
  // restart.
  RestartEngine();
  EXPECT_NE(dynamic_cast<EmptyAnalytics*>(&Analytics::Instance()), nullptr) << "none made";
}

}  // namespace
}  // namespace frontend
