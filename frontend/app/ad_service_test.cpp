// Rewarded ads over the scripted stand-in of the ad SDK, whose events come from a thread of its
// own and reach the service through the main-thread queue.

#include "frontend/app/ad_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frontend/app/scripted_ad_client.h"
#include "frontend/core/main_thread_dispatcher.h"
#include "frontend/core/quorvel_sdk_base.h"
#include "frontend/core/quorvel_sdk_region.h"
#include "platform/engine/core/game_object.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using ::testing::ElementsAre;
using Step = ScriptedAdClient::Step;

// Each report is flattened to one string, code then item, so a test can check codes, items and
// order in a single list. The service and the queue are static and outlive a test, which is why
// both ends of the fixture clean up.
class AdServiceTest : public platform::engine::EngineFixture {
 protected:
  AdServiceTest() {
    MainThreadDispatcher::Queue().Clear();
    // The service hears of an SDK event only when this component drains the queue during a frame,
    // so tests must step frames before they look at results.
    platform::engine::GameObject::Create("dispatcher")->AddComponent<MainThreadDispatcher>();
    AdService::SetReporter([this](uint8_t code, const std::string& item) {
      events.push_back(std::to_string(code) + " " + item);
    });
  }
  ~AdServiceTest() override {
    AdService::Reset();
    MainThreadDispatcher::Queue().Clear();
  }
  // Installs the client; its first load is answered (and drained) at once.
  void Install() {
    // Initialize starts a load by itself. Clearing the calls afterwards leaves tests with only the
    // calls they cause; reports are not cleared, so a failed first load stays in events.
    AdService::Initialize(client, "app", "key");
    StepFrames(1);
    client->calls.clear();
  }
  // Relies on Then running its callback before it returns when the promise is already resolved;
  // without a result the answer is nullopt.
  static std::optional<AdResult> ResultOf(const Promise<AdResult>& p) {
    std::optional<AdResult> result;
    p.Then([&](AdResult r) { result = r; });
    return result;
  }

  std::shared_ptr<ScriptedAdClient> client = std::make_shared<ScriptedAdClient>();
  std::vector<std::string> events;
};

TEST_F(AdServiceTest, AWatchedAdResolvesWithTheRewardBeforeCodesFourAndFiveAreReported) {
  Install();
  const Promise<AdResult> ad = AdService::RequestRewardedAd("coins");
  // Records its own line among the reports, so its place in the list proves that the promise
  // resolves after code 3 and before code 4.
  ad.Then([&](AdResult) { events.push_back("continuation"); });
  // The events came from the SDK's thread: nothing but the start report (an overseas build
  // without an SDK region) has happened on this one yet.
  EXPECT_EQ(ad.Status(), PromiseStatus::Pending);
  EXPECT_THAT(events, ElementsAre("1 coins"));
  StepFrames(1);
  EXPECT_EQ(ResultOf(ad), AdResult::Reward);
  EXPECT_THAT(events,
              ElementsAre("1 coins", "2 coins", "3 coins", "continuation", "4 coins", "5 coins"));
  EXPECT_FALSE(AdService::ShowInProgress());
  // The close reloaded the next ad.
  EXPECT_THAT(client->calls, ElementsAre("show", "load"));
}

TEST_F(AdServiceTest, ASecondQuickRequestIsRefusedAndLeavesTheRunningShowsId) {
  // Must be set before Install, whose load then stays unanswered, so the ad is not ready when the
  // requests arrive.
  client->answerLoads = false;
  Install();
  const Promise<AdResult> first = AdService::RequestRewardedAd("first");
  const Promise<AdResult> second = AdService::RequestRewardedAd("second");
  EXPECT_EQ(second.Status(), PromiseStatus::Rejected);
  EXPECT_EQ(first.Status(), PromiseStatus::Pending);
  EXPECT_EQ(AdService::CurrentItemId(), "first");
  // Not ready: the request loaded; the ad is shown once it has loaded.
  EXPECT_THAT(client->calls, ElementsAre("load"));
  client->AnswerLoad();
  // Two frames: the first delivers the load's answer, which triggers the show; the second delivers
  // the events of that show.
  StepFrames(2);
  EXPECT_THAT(client->calls, ElementsAre("load", "show", "load"));
  EXPECT_EQ(ResultOf(first), AdResult::Reward);
  EXPECT_THAT(events, ElementsAre("1 first", "2 first", "3 first", "4 first", "5 first"));
}

TEST_F(AdServiceTest, EachEndOfAnAdGivesItsOwnResultKind) {
  struct Case {
    const char* name;
    std::vector<Step> script;
    AdResult result;
    std::vector<std::string> events;
  };
  // In the last case two steps carry the reward, yet codes 4 and 5 are expected once each.
  const Case kCases[] = {
      {"closed early", {Step::PlayStarted, Step::Closed}, AdResult::Closed, {"1 x", "2 x"}},
      {"show failed", {Step::ShowFailed}, AdResult::Failed, {"1 x", "6 x"}},
      {"play failed",
       {Step::PlayStarted, Step::PlayFailed},
       AdResult::Failed,
       {"1 x", "2 x", "6 x"}},
      {"failed without details", {Step::Failed}, AdResult::Failed, {"1 x", "6 x"}},
      {"clicked, then closed with the reward first",
       {Step::Clicked, Step::ClosedRewarded, Step::Rewarded},
       AdResult::Reward,
       {"1 x", "7 x", "4 x", "5 x"}},
  };
  Install();
  // The cases share one installed service, so each starts from what the previous one left. A show
  // still in progress would get the next request refused.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    events.clear();
    client->showScript = c.script;
    const Promise<AdResult> ad = AdService::RequestRewardedAd("x");
    StepFrames(1);
    EXPECT_EQ(ResultOf(ad), c.result);
    EXPECT_EQ(events, c.events);
    EXPECT_FALSE(AdService::ShowInProgress());
  }
}

TEST_F(AdServiceTest, AnAdThatNeverAnswersFailsAfterSixtySecondsAndFreesTheService) {
  Install();
  // An empty script lets the show begin but sends no event, so only the time limit can end it.
  client->showScript = {};
  const Promise<AdResult> silent = AdService::RequestRewardedAd("silent");
  StepSeconds(59.0);
  EXPECT_EQ(silent.Status(), PromiseStatus::Pending);
  EXPECT_TRUE(AdService::ShowInProgress());
  // 59.0 + 1.5 = 60.5 seconds, just past the limit of sixty.
  StepSeconds(1.5);
  EXPECT_EQ(ResultOf(silent), AdResult::Failed);
  EXPECT_FALSE(AdService::ShowInProgress());
  EXPECT_FALSE(platform::engine::GameObject::Find("AdWaitOverlay"));

  client->showScript = {Step::Rewarded};
  const Promise<AdResult> next = AdService::RequestRewardedAd("next");
  StepFrames(1);
  EXPECT_EQ(ResultOf(next), AdResult::Reward);
}

TEST_F(AdServiceTest, EventsWithoutARequestOnlyReportAndAFailedLoadSettlesNothing) {
  // Set before Install so that the very first load fails. No request exists then, hence the report
  // "6 " with an empty item.
  client->loadFails = true;
  Install();
  EXPECT_THAT(events, ElementsAre("6 "));
  EXPECT_EQ(AdService::RequestRewardedAd("y").Status(), PromiseStatus::Pending);
  AdService::Reset();
  // After Reset there is no client to show an ad, so the request is rejected at once instead of
  // waiting.
  EXPECT_EQ(AdService::RequestRewardedAd("z").Status(), PromiseStatus::Rejected);
}

TEST_F(AdServiceTest, ADomesticRequestReportsOnlyWithAnSdkLoginWhoseIdAlsoGoesWithTheLoad) {
  QuorvelSdkBase& sdk = QuorvelSdkBase::Instance();
  sdk.SetRegionCode(std::string(QuorvelSdkRegion::kRegionCode1));
  Install();
  AdService::RequestRewardedAd("d");
  StepFrames(1);
  // The list starts at code 2: in this region the start report, code 1, is left out while nobody
  // is logged in.
  EXPECT_THAT(events, ElementsAre("2 d", "3 d", "4 d", "5 d"));
  ASSERT_FALSE(client->loadExtras.empty());
  EXPECT_TRUE(client->loadExtras.back().empty());

  LoginResult login;
  login.userId = "u-7";
  sdk.SetLoginResult(login);
  AdService::LoadRewardedAd();
  EXPECT_EQ(client->loadExtras.back().at(std::string(AdService::kUserIdExtraKey)), "u-7");
  // Region and login live on the shared SDK instance, which this fixture's destructor does not
  // touch, so the test puts them back itself.
  sdk.SetLoginResult(std::nullopt);
  sdk.SetRegionCode("");
}

}  // namespace
}  // namespace frontend
