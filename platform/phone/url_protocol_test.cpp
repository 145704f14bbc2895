// The URL-protocol registry as an interception hook: decided once per request, marked requests
// left alone, local answers, redirects decided again, synchronous sends included.

#include "platform/phone/url_protocol.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/phone/main_run_loop.h"
#include "platform/phone/url.h"
#include "platform/phone/url_session.h"
#include "testing/phone_fixture/phone_test_environment.h"
#include "testing/phone_fixture/sdk_test_settings.h"
#include "testing/service_server/service_server.h"

namespace platform::phone {
namespace {

using ::testing::ElementsAre;

constexpr const char* kMark = "Handled";

// Answers requests to paths under "blocked" itself; lets the rest through, marked, on a session
// of its own that does not follow redirects but reports them.
class Interceptor : public UrlProtocol,
                    public UrlSessionDelegate,
                    public std::enable_shared_from_this<Interceptor> {
 public:
  Interceptor(UrlRequest request, std::shared_ptr<UrlProtocolClient> client)
      : request_(std::move(request)), client_(std::move(client)) {}

  void StartLoading() override {
    if (Url::Parse(request_.url)->Path().starts_with("/empty")) {
      client_->DidFinish();  // a handler that ends before any response
      return;
    }
    if (Url::Parse(request_.url)->Path().starts_with("/blocked")) {
      const std::string text = "held local";
      client_->DidLoad(Bytes(text.begin(), text.end()));
      UrlResponse r;
      r.url = request_.url;
      r.status = 200;
      r.mimeType = "application/octet-stream";
      r.expectedContentLength = 10;
      client_->DidReceiveResponse(r, false);
      client_->DidFinish();
      return;
    }
    session_ = UrlSession::Create({}, shared_from_this());
    session_->DataTask(request_)->Resume();
    session_->FinishTasksAndInvalidate();
  }
  void StopLoading() override {}

  void DidReceiveResponse(UrlSessionDataTask&, const UrlResponse& r) override {
    client_->DidReceiveResponse(r, true);
  }
  void DidReceiveData(UrlSessionDataTask&, const Bytes& d) override { client_->DidLoad(d); }
  std::optional<UrlRequest> WillRedirect(UrlSessionDataTask&, const UrlResponse& r,
                                         UrlRequest next) override {
    RemoveUrlProtocolProperty(next, kMark);
    client_->WasRedirected(std::move(next), r);
    return std::nullopt;
  }
  void DidComplete(UrlSessionDataTask&, const std::optional<UrlError>& e) override {
    if (e) {
      client_->DidFail(*e);
    } else {
      client_->DidFinish();
    }
  }

 private:
  UrlRequest request_;
  std::shared_ptr<UrlProtocolClient> client_;
  std::shared_ptr<UrlSession> session_;
};

class UrlProtocolTest : public ::testing::Test {
 protected:
  UrlProtocolTest() : env_(testing_support::SdkTestSettings()) {
    server_.ApplySettings();
    RegisterUrlProtocol({.name = "Interceptor",
                         .canInit =
                             [this](const UrlRequest& r) {
                               std::lock_guard lock(mutex_);
                               asked_.push_back(
                                   Url::Parse(r.url)->Path() +
                                   (UrlProtocolProperty(r, kMark).is_null() ? "" : " (marked)"));
                               return UrlProtocolProperty(r, kMark).is_null();
                             },
                         .canonical =
                             [](UrlRequest r) {
                               SetUrlProtocolProperty(r, kMark, true);
                               return r;
                             },
                         .make =
                             [](UrlRequest r, std::shared_ptr<UrlProtocolClient> c) {
                               return std::make_shared<Interceptor>(std::move(r), std::move(c));
                             }});
  }

  UrlResult Send(const std::string& path) {
    UrlRequest r;
    r.url = server_.BaseUrl("misc") + path;
    UrlResult result;
    std::thread t([&] { result = UrlSession::Shared()->SendSynchronous(r); });
    t.join();
    return result;
  }

  std::vector<std::string> Asked() {
    std::lock_guard lock(mutex_);
    return asked_;
  }

  testing_support::PhoneTestEnvironment env_;
  testing_support::ServiceServer server_;
  std::mutex mutex_;
  std::vector<std::string> asked_;
};

TEST_F(UrlProtocolTest, ALetThroughRequestIsDecidedOnceAndItsMarkedCopyPassesUntouched) {
  const UrlResult r = Send("probe");
  ASSERT_FALSE(r.error);
  EXPECT_EQ(r.response->status, 200);
  EXPECT_THAT(Asked(), ElementsAre("/probe", "/probe (marked)"));
  EXPECT_EQ(server_.AttemptCount("misc", "probe"), 1u);
}

TEST_F(UrlProtocolTest, AHandlerAnswersLocallyAndNothingIsSent) {
  const UrlResult r = Send("blocked/page");
  ASSERT_FALSE(r.error);
  EXPECT_EQ(r.response->mimeType, "application/octet-stream");
  EXPECT_EQ(r.response->expectedContentLength, 10);
  EXPECT_EQ(std::string(r.data->begin(), r.data->end()), "held local");
  EXPECT_EQ(server_.AttemptCount("misc"), 0u);
}

TEST_F(UrlProtocolTest, AHandlerThatFinishesWithoutAResponseGivesABadReply) {
  const UrlResult r = Send("empty");
  ASSERT_TRUE(r.error);
  EXPECT_EQ(r.error->code, kUrlErrorBadServerResponse);
  EXPECT_FALSE(r.response);
}

TEST_F(UrlProtocolTest, ARedirectIsDecidedAgainAsAFreshRequest) {
  server_.On("misc", "moved", {.status = 302, .headers = {{"Location", "/blocked/new"}}});
  const UrlResult r = Send("moved");
  ASSERT_FALSE(r.error);
  EXPECT_EQ(r.response->mimeType, "application/octet-stream");
  EXPECT_THAT(Asked(), ElementsAre("/moved", "/moved (marked)", "/blocked/new"));
  EXPECT_EQ(server_.AttemptCount("misc", "blocked/*"), 0u);
}

}  // namespace
}  // namespace platform::phone
