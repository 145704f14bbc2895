#include "frontend/app/busy_indicator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "frontend/app/http_request_options.h"
#include "frontend/app/online_service.h"
#include "frontend/core/localization.h"
#include "frontend/ui/widgets/test_language.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/scriptable_object.h"
#include "platform/engine/core/time.h"
#include "platform/engine/ui/screen_probe.h"
#include "testing/engine_fixture/engine_fixture.h"
#include "testing/source_tree/source_tree.h"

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

// The game's own indicator, as every requesting scene builds it.
class BuiltBusyIndicatorTest : public EngineFixture {
 protected:
  void SetUp() override {
    busy = BuildBusyIndicator();
    service = OnlineService::Instance();
  }
  void AdvanceTo(float seconds) {
    while (Time::unscaledTime() - busy->startTime() < seconds) StepFrames(1);
  }
  static const base::ScreenElement* Shown(const base::ScreenRecord& record, std::string_view end) {
    const auto found = std::find_if(record.elements.begin(), record.elements.end(),
                                    [end](const auto& e) { return e.path.ends_with(end); });
    return found == record.elements.end() ? nullptr : &*found;
  }

  Ref<BusyIndicator> busy;
  Ref<OnlineService> service;
};

// Nothing shows while a request is short; then the waiting line at its last retry reads whole on
// its opaque strip along the window's bottom edge, in every shipped language and both window
// shapes.
TEST_F(BuiltBusyIndicatorTest, TheWaitingLineReadsWholeOnItsStripAlongTheBottomEdge) {
  platform::engine::ScreenProbe::Get().StartRecording();
  for (const auto& file :
       std::filesystem::directory_iterator(::testing_support::SourcePath("data/localization"))) {
    const std::string name = file.path().filename().string();
    if (!name.ends_with(".asset.json")) continue;
    std::ifstream in(file.path());
    const nlohmann::json json = nlohmann::json::parse(in);
    std::vector<std::pair<std::string, std::string>> texts;
    for (const auto& entry : json.at("Entries")) {
      const std::string key = entry.at("Key").get<std::string>();
      if (key == BusyIndicator::kWaitingKey || key == BusyIndicator::kRetryKey) {
        texts.emplace_back(key, entry.at("Text").get<std::string>());
      }
    }
    ASSERT_EQ(texts.size(), 2u) << name;
    UseTestLanguage(texts);
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{960, 720}}) {
      SCOPED_TRACE(name + " " + std::to_string(width) + "x" + std::to_string(height));
      SetScreen(width, height, 96.0f);
      HttpRequestOptions options;
      options.Timeout = 2;  // at its second retry once the line shows, after four seconds
      options.Retries = 2;
      service->OnRequestStarted(options);
      StepFrames(2);
      EXPECT_EQ(Shown(platform::engine::ScreenProbe::Get().last(), "Overlay/Strip"), nullptr)
          << "a strip without a text";
      AdvanceTo(4.2f);
      const base::ScreenRecord& record = platform::engine::ScreenProbe::Get().last();
      const base::ScreenElement* strip = Shown(record, "Overlay/Strip");
      const base::ScreenElement* status = Shown(record, "Overlay/Strip/Status");
      ASSERT_NE(strip, nullptr);
      ASSERT_NE(status, nullptr);
      ASSERT_TRUE(status->text);
      EXPECT_NE(status->text->value.find('2'), std::string::npos) << "at its second retry";
      EXPECT_TRUE(status->text->fits) << status->text->value;
      EXPECT_TRUE(strip->rect.Encloses(status->text->extent, 0.5f)) << "on its strip";
      EXPECT_EQ(strip->color.a, 255) << "opaque";
      EXPECT_NEAR(strip->rect.x, 0.0f, 0.5f);
      EXPECT_NEAR(strip->rect.width, static_cast<float>(width), 0.5f);
      EXPECT_NEAR(strip->rect.Bottom(), static_cast<float>(height), 0.5f) << "along the bottom";
      service->OnRequestFinished(options);
      busy->Hide();
      StepFrames(1);
    }
  }
  platform::engine::ScreenProbe::Get().StopRecording();
}

}  // namespace
}  // namespace frontend
