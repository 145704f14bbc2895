// The shared connection-error popup, fed by real request failures over loopback.

#include "frontend/app/error_popups.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "frontend/app/http_client.h"
#include "frontend/app/online_service.h"
#include "frontend/core/localization.h"
#include "frontend/ui/popups/popup_prefabs.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/scriptable_object.h"
#include "testing/engine_fixture/engine_fixture.h"
#include "testing/online_service_server/online_service_server.h"

namespace frontend {
namespace {

using platform::engine::EngineFixture;
using platform::engine::Object;
using platform::engine::Ref;
using platform::engine::ScriptableObject;
using ::testing_support::OnlineServiceServer;
using ::testing_support::ScriptedReply;

// Gives each test English texts for the two popup keys and a loopback server with one path that
// drops the connection and one that answers 500, so that both kinds of failure come from real
// requests.
class ErrorPopupsTest : public EngineFixture {
 protected:
  void SetUp() override {
    RegisterPopupPrefabs();
    Ref<LocalizationLanguage> en = ScriptableObject::CreateInstance<LocalizationLanguage>();
    en->LanguageId = 1;
    en->LanguageCode = "en";
    en->Texts.Add(std::string(ErrorPopups::kConnectionErrorMessageKey), "No connection");
    en->Texts.Add(std::string(ErrorPopups::kConnectionErrorButtonKey), "OK");
    Localization::SetLanguage(en);
    // A dropped connection gives no HTTP status at all, which makes it a network error; the 500
    // below is a complete answer and must not open the popup.
    server.SetReply("GET", "/down", ScriptedReply::Dropped());
    server.SetReply("GET", "/broken", ScriptedReply::Status(500, R"({"error":"oops"})"));
    HttpClient::SetPlainHttpAllowed(true);  // the local server speaks plain http
  }

  // The failure of one real request (no retries), once it has settled.
  std::exception_ptr FailureOf(const std::string& url) {
    auto options = std::make_shared<HttpRequestOptions>();
    options->Uri = url;
    options->Retries = 0;
    Promise<HttpResponse> reply = HttpClient::Get(options);
    // The reply settles only as frames are stepped, so the loop drives the engine itself. The
    // ten-second limit turns a request that hangs into a failed expectation instead of an endless
    // test.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (reply.Status() == PromiseStatus::Pending && std::chrono::steady_clock::now() < limit) {
      StepFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(reply.Status(), PromiseStatus::Rejected) << url;
    return reply.RejectionError();
  }

  // Counts live popup objects in the engine rather than asking ErrorPopups, so a stacked second
  // popup would show up here.
  size_t OpenPopups() const { return Object::FindObjectsOfType<GlobalPopup>().size(); }

  // Members are built in this order and destroyed in reverse, so the server goes away before this
  // reference is released.
  Ref<OnlineService> service = OnlineService::Instance();
  OnlineServiceServer server;
};

TEST_F(ErrorPopupsTest, NetworkFailuresShareOnePopupUntilThePlayerClosesIt) {
  const Ref<GlobalPopup> first =
      ErrorPopups::ShowForException(FailureOf(server.BaseUrl() + "/down"));
  // Stops the test here on an empty reference, since the lines below dereference it.
  ASSERT_TRUE(first);
  EXPECT_EQ(first->PlainBodyText->text(), "No connection");
  EXPECT_EQ(first->FirstButtonLabel->text(), "OK");
  EXPECT_TRUE(first->FirstButton->gameObject()->activeSelf());
  EXPECT_FALSE(first->SecondButton->gameObject()->activeSelf());
  EXPECT_FALSE(first->InputField->gameObject()->activeSelf());

  // A refused connection is a network failure too: the same popup, nothing stacked.
  const Ref<GlobalPopup> again =
      ErrorPopups::ShowForException(FailureOf(OnlineServiceServer::UnusedUrl() + "/x"));
  EXPECT_EQ(again, first);
  EXPECT_EQ(ErrorPopups::GetConnectionErrorPopup(), first);
  EXPECT_EQ(OpenPopups(), 1u);

  first->FirstButton->onClick.Invoke();  // the player taps OK
  // The object's destruction is given a frame to take effect before the reference is tested.
  StepFrames(1);
  EXPECT_FALSE(first);
  const Ref<GlobalPopup> next =
      ErrorPopups::ShowForException(FailureOf(server.BaseUrl() + "/down"));
  ASSERT_TRUE(next);
  // The old reference still exists but its object is gone; a cache that had kept it would hand
  // back an equal one.
  EXPECT_NE(next, first);
  EXPECT_EQ(OpenPopups(), 1u);
}

TEST_F(ErrorPopupsTest, APopupDestroyedAnotherWayCountsAsAbsent) {
  const Ref<GlobalPopup> first = ErrorPopups::GetConnectionErrorPopup();
  ASSERT_TRUE(first);
  // Bypasses the buttons, so the close callback never clears the cached reference; only the
  // reference's own test for a live object can make the next call build a new popup.
  Object::Destroy(first->gameObject());
  StepFrames(1);
  const Ref<GlobalPopup> next = ErrorPopups::GetConnectionErrorPopup();
  ASSERT_TRUE(next);
  EXPECT_NE(next, first);
  EXPECT_EQ(OpenPopups(), 1u);
}

TEST_F(ErrorPopupsTest, OtherFailuresShowNothingAndArePassedBackToTheCaller) {
  struct Case {
    std::string name;
    std::exception_ptr error;
  };
  // The HTTP request runs while this array is being built, so its failure has already settled when
  // the loop starts.
  const Case cases[] = {
      {"HTTP error", FailureOf(server.BaseUrl() + "/broken")},
      {"another exception", std::make_exception_ptr(std::runtime_error("disk full"))},
      {"no exception", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(ErrorPopups::ShowForException(c.error));
    EXPECT_EQ(OpenPopups(), 0u);
  }
}

}  // namespace
}  // namespace frontend
