#include "frontend/app/busy_indicator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/app/http_request_options.h"
#include "frontend/app/online_service.h"
#include "frontend/core/localization.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/scriptable_object.h"
#include "platform/engine/core/time.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using namespace platform::engine;

class BusyIndicatorTest : public EngineFixture {
 protected:
  void SetUp() override {
    Ref<LocalizationLanguage> en = ScriptableObject::CreateInstance<LocalizationLanguage>();
    en->LanguageId = 1;
    en->LanguageCode = "en";
    en->Texts.Add(std::string(BusyIndicator::kWaitingKey), "Waiting");
    en->Texts.Add(std::string(BusyIndicator::kRetryKey), "(retry {attempt})");
    Localization::SetLanguage(en);
    Ref<GameObject> root = GameObject::Create("busy");
    busy = root->AddComponent<BusyIndicator>();
    busy->indicator = GameObject::Create("overlay");
    busy->indicator->transform()->SetParent(root->transform());
    busy->indicator->SetActive(false);
    busy->statusText = GameObject::Create("status")->AddComponent<Text>();
    busy->hideDelay = 1.0f;
    service = OnlineService::Instance();  // finds the indicator in its Awake
  }
  // Steps until the real (unscaled) time since the request started reaches `seconds`.
  void AdvanceTo(float seconds) {
    while (Time::unscaledTime() - busy->startTime() < seconds) StepFrames(1);
  }

  Ref<BusyIndicator> busy;
  Ref<OnlineService> service;
};

// The start screen holds an indicator before the start-up makes the online service with its
// settings: the indicator only looks for the service (one it made early had no server yet, and
// the start screen's first requests failed).
class BusyIndicatorAloneTest : public EngineFixture {};

TEST_F(BusyIndicatorAloneTest, MakesNoOnlineServiceOfItsOwn) {
  Ref<BusyIndicator> busy = GameObject::Create("busy")->AddComponent<BusyIndicator>();
  busy->statusText = GameObject::Create("status")->AddComponent<Text>();
  StepFrames(3);
  EXPECT_FALSE(Object::FindObjectOfType<OnlineService>());
}

TEST_F(BusyIndicatorTest, ShowsWhileABlockingRequestRunsAndCountsItsRetries) {
  ASSERT_EQ(service->BusyIndicator(), busy);
  HttpRequestOptions options;  // time-out 20 s, 2 retries
  service->OnRequestStarted(options);
  EXPECT_TRUE(busy->indicator->activeSelf());
  AdvanceTo(4.0f);
  EXPECT_EQ(busy->statusText->text(), "");  // not after four seconds yet
  AdvanceTo(4.1f);
  EXPECT_TRUE(busy->statusText->text().starts_with("Waiting")) << busy->statusText->text();
  AdvanceTo(41.0f);
  EXPECT_TRUE(busy->statusText->text().ends_with(" (retry 2)")) << busy->statusText->text();
  AdvanceTo(70.0f);  // the attempt never goes past the retries
  EXPECT_TRUE(busy->statusText->text().ends_with(" (retry 2)"));
  service->OnRequestFinished(options);
  StepFrames(1);
  EXPECT_FALSE(busy->indicator->activeSelf());
  EXPECT_EQ(busy->statusText->text(), "");
}

TEST_F(BusyIndicatorTest, StaysForTheHideDelayAndIgnoresNonBlockingRequests) {
  HttpRequestOptions quiet;
  quiet.BlocksInput = false;
  service->OnRequestStarted(quiet);
  EXPECT_FALSE(busy->indicator->activeSelf());
  service->OnRequestFinished(quiet);

  HttpRequestOptions untimed;
  untimed.Timeout.reset();
  service->OnRequestStarted(untimed);
  service->OnRequestFinished(untimed);
  StepFrames(1);
  EXPECT_TRUE(busy->indicator->activeSelf());  // within the hide delay
  AdvanceTo(1.1f);
  EXPECT_FALSE(busy->indicator->activeSelf());

  service->OnRequestStarted(untimed);
  AdvanceTo(10.0f);
  EXPECT_EQ(busy->statusText->text(), "");  // no time-out: never the waiting text
  EXPECT_TRUE(busy->indicator->activeSelf());
}

TEST_F(BusyIndicatorTest, CountsRealTimeWhileTheGameIsHeldAtTimeScaleZero) {
  // A panel that pauses the game must not keep the overlay up after its request has ended.
  Time::SetTimeScale(0.0f);
  HttpRequestOptions options;  // time-out 20 s
  service->OnRequestStarted(options);
  EXPECT_TRUE(busy->indicator->activeSelf());
  StepSeconds(4.5);
  EXPECT_TRUE(busy->statusText->text().starts_with("Waiting")) << busy->statusText->text();
  service->OnRequestFinished(options);
  StepFrames(1);
  EXPECT_FALSE(busy->indicator->activeSelf());
  EXPECT_EQ(busy->statusText->text(), "");
}

}  // namespace
}  // namespace frontend
