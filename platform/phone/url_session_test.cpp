// HTTP over loopback against the local service server: what goes out, what comes back, the
// error codes, redirects, the observer's time-outs and the delegate queue.

#include "platform/phone/url_session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/phone/dispatch_queue.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/network_conditions.h"
#include "platform/phone/settings.h"
#include "testing/phone_fixture/phone_test_environment.h"
#include "testing/phone_fixture/sdk_test_settings.h"
#include "testing/service_server/service_server.h"

namespace platform::phone {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

// Gives a test its own settings and service server. Requests go through real sessions, so a test
// checks both the result and what the server recorded.
class UrlSessionTest : public ::testing::Test {
 protected:
  // The server's settings are applied on top of the environment's, so the environment has to be
  // set up first; the member order below sees to that.
  UrlSessionTest() : env_(testing_support::SdkTestSettings()) { server_.ApplySettings(); }

  UrlRequest Get(const std::string& path, bool tls = true) {
    UrlRequest r;
    r.url = server_.BaseUrl("misc", tls) + path;
    return r;
  }

  // Sends from a background thread, as the SDK's exchanges do off main.
  UrlResult SendOffMain(UrlRequest request,
                        std::shared_ptr<UrlSession> session = UrlSession::Shared()) {
    UrlResult result;
    // The captured references stay valid because join comes before the return. The completion is
    // delivered inline, so the join needs no running main loop.
    std::thread t([&] { result = session->SendSynchronous(std::move(request)); });
    t.join();
    return result;
  }

  // Constructed before the server and destroyed after it; swapping the two would apply the
  // server's settings before the test environment exists.
  testing_support::PhoneTestEnvironment env_;
  testing_support::ServiceServer server_;
};

TEST_F(UrlSessionTest, PostCarriesItsHeadersAndBodyAndACookieLessSessionStoresNoCookie) {
  server_.On(
      "misc", "echo",
      {.json = Value{{"ok", true}}, .headers = {{"Set-Cookie", "sid=1; Path=/"}}, .times = 0});
  auto session = UrlSession::Create({.timeout = 5, .handleCookies = false});
  UrlRequest r = Get("echo");
  // Written in lower case on purpose for the check below, where the server must see "POST".
  r.method = "post";
  r.SetHeader("Qv_aid", "210009");
  r.SetHeader("Qv_uid", "0");
  r.SetBody("a=1&b=2");
  const UrlResult first = SendOffMain(r, session);
  const UrlResult second = SendOffMain(r, session);
  ASSERT_FALSE(first.error);
  ASSERT_TRUE(first.response);
  EXPECT_EQ(first.response->status, 200);
  EXPECT_EQ(first.response->mimeType, "application/json");
  EXPECT_EQ(first.response->textEncodingName, "utf-8");
  EXPECT_EQ(std::string(first.data->begin(), first.data->end()), R"({"ok":true})");
  ASSERT_FALSE(second.error) << second.error->code;
  const auto requests = server_.Requests("misc", "echo");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].body, "a=1&b=2");
  EXPECT_EQ(requests[0].Header("Qv_aid"), "210009");
  EXPECT_TRUE(requests[0].tls);
  EXPECT_FALSE(requests[1].Header("Cookie")) << "a cookie-less session stores no cookie";
  ASSERT_FALSE(second.error) << second.error->code;
}

TEST_F(UrlSessionTest, TheSharedSessionKeepsCookiesInMemory) {
  server_.On("misc", "login", {.headers = {{"Set-Cookie", "sid=42; Path=/"}}});
  // The reply to login sets the cookie and the following probe must send it back. Both use the
  // shared session, since a jar belongs to one session.
  ASSERT_FALSE(SendOffMain(Get("login")).error);
  ASSERT_FALSE(SendOffMain(Get("probe")).error);
  EXPECT_EQ(server_.Requests("misc", "probe").at(0).Header("Cookie"), "sid=42");
}

TEST_F(UrlSessionTest, NonSuccessStatusesAreResponsesNotErrors) {
  // Only the status is compared, not the body, because a 204 carries none.
  for (int status : {204, 404, 500}) {
    server_.On("misc", "status", {.status = status, .body = "page"});
    const UrlResult r = SendOffMain(Get("status"));
    ASSERT_FALSE(r.error) << status;
    EXPECT_EQ(r.response->status, status);
  }
}

// Runs one failure per case. The prepare step changes settings or scripts just before its request,
// and the loop restores the defaults ahead of the next case.
TEST_F(UrlSessionTest, TransportFailuresGiveThePlatformCodes) {
  struct Case {
    const char* name;
    std::function<UrlRequest()> prepare;
    int code;
  };
  const std::vector<Case> cases = {
      {"offline",
       [&] {
         NetworkConditions::SetOffline();
         return Get("probe");
       },
       kUrlErrorNotConnectedToInternet},
      {"closed port",
       [&] {
         // Plain http has to be allowed first, or the request would fail with -1022 without trying
         // the port.
         Settings::Get().MergeForTesting({{"http", {{"allow_plain_http", true}}}});
         UrlRequest r;
         r.url = "http://misc.svc.test:1/probe";
         return r;
       },
       kUrlErrorCannotConnectToHost},
      {"dropped connection",
       [&] {
         server_.On("misc", "probe", {.drop = true});
         return Get("probe");
       },
       kUrlErrorNetworkConnectionLost},
      {"untrusted certificate",
       [&] {
         // The CA file does not exist, so no certificate can be verified against it and the
         // server's own is rejected.
         Settings::Get().MergeForTesting({{"tls", {{"ca_file", "/nonexistent/ca.pem"}}}});
         return Get("probe");
       },
       kUrlErrorServerCertificateUntrusted},
      {"not a URL",
       [] {
         UrlRequest r;
         r.url = "not a url";
         return r;
       },
       kUrlErrorBadUrl},
      // Last: a loaded machine can time the request out before the server reads it, and the server
      // may then read it later and take the next case's scripted reply.
      {"stall past a scaled time-out",
       [&] {
         env_.SetSettings(testing_support::SdkTestSettings());
         server_.ApplySettings();
         // The asked 10 s become 10 * 0.01 = 0.1 s, well below the 1.5 s stall, so the case shows
         // that the scale reaches the transfer without a long wait.
         Settings::Get().MergeForTesting({{"http", {{"timeout_scale", 0.01}}}});
         server_.On("misc", "probe", {.stallMs = 1500});
         UrlRequest r = Get("probe");
         r.timeout = 10;
         return r;
       },
       kUrlErrorTimedOut},
  };
  for (const auto& c : cases) {
    // Needed before each case: the offline state, the CA path and the plain-http permission set by
    // one case would otherwise change the error of the next.
    NetworkConditions::ResetForTesting();
    env_.SetSettings(testing_support::SdkTestSettings());
    server_.ApplySettings();
    const UrlResult r = SendOffMain(c.prepare());
    ASSERT_TRUE(r.error) << c.name;
    EXPECT_EQ(r.error->code, c.code) << c.name;
    // A failed transfer hands back no data at all, not an empty body.
    EXPECT_FALSE(r.data) << c.name;
  }
}

TEST_F(UrlSessionTest, CancelEndsARunningTaskOnceWithMinus999) {
  server_.On("misc", "probe", {.stallMs = 3000});
  std::atomic<int> calls{0};
  std::optional<UrlError> error;
  auto task = UrlSession::Shared()->DataTask(
      Get("probe"),
      [&](std::optional<Bytes>, std::optional<UrlResponse>, std::optional<UrlError> e) {
        // Stored before the counter rises, because the test thread reads the error only after it
        // has seen the count change.
        error = e;
        ++calls;
      });
  task->Resume();
  // Waits until the server has the request, so the cancel hits a transfer under way and not one
  // still being set up.
  ASSERT_TRUE(server_.WaitForRequests("misc", "probe", 1));
  task->Cancel();
  // The second call finds the task finished and returns, which the single completion counted below
  // confirms.
  task->Cancel();
  ASSERT_TRUE(MainRunLoop::Shared().RunUntil([&] { return calls.load() > 0; }));
  // Lets outstanding work drain before counting, so a second completion arriving late would be
  // noticed.
  MainRunLoop::Shared().Quiesce();
  EXPECT_EQ(calls.load(), 1);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, kUrlErrorCancelled);
  EXPECT_EQ(task->GetState(), UrlSessionDataTask::State::Completed);
}

TEST_F(UrlSessionTest, TheObserverSeesTheAskedTimeOutsWithoutWaitingForThem) {
  std::mutex m;
  std::vector<double> seen;
  UrlSession::SetObserverForTesting([&](const UrlRequest&, double t) {
    std::lock_guard lock(m);
    seen.push_back(t);
  });
  auto session = UrlSession::Create({.timeout = 25});
  // The last request asks 0 and so takes the session's 25, which is why the expected list ends
  // with 25 and not 0.
  for (double t : {5.0, 10.0, 0.0}) {
    UrlRequest r = Get("probe");
    r.timeout = t;
    ASSERT_FALSE(SendOffMain(r, session).error);
  }
  UrlSession::SetObserverForTesting(nullptr);  // before `seen` goes
  EXPECT_THAT(seen, ElementsAre(5.0, 10.0, 25.0));
}

// Writes the delegate calls down as short texts in order of arrival. Events come on the delegate
// queue while the test reads from its own thread, hence the mutex and the atomics.
class RecordingDelegate : public UrlSessionDelegate {
 public:
  void DidReceiveResponse(UrlSessionDataTask&, const UrlResponse& r) override {
    Add("response " + std::to_string(r.status));
  }
  void DidReceiveData(UrlSessionDataTask&, const Bytes& d) override {
    Add("data " + std::to_string(d.size()));
  }
  std::optional<UrlRequest> WillRedirect(UrlSessionDataTask&, const UrlResponse& r,
                                         UrlRequest next) override {
    // Logs only the last path segment, so a target ending in "/probe" gives "redirect 302 probe"
    // whatever the server's address.
    Add("redirect " + std::to_string(r.status) + " " +
        StripQuery(next.url).substr(next.url.rfind('/') + 1));
    if (decline) return std::nullopt;
    return next;
  }
  void DidComplete(UrlSessionDataTask&, const std::optional<UrlError>& e) override {
    Add(e ? "error " + std::to_string(e->code) : std::string("complete"));
    onDelegateQueue = DispatchQueue::Current() == queue.get() && !DispatchQueue::IsMainThread();
    // Set last: the test stops waiting as soon as it sees this flag, and by then the event list
    // and the queue check must be in place.
    done = true;
  }
  std::vector<std::string> Events() {
    std::lock_guard lock(mutex);
    return events;
  }

  // Set it before the task is resumed; it is a plain bool that the delegate queue reads.
  bool decline = false;
  std::shared_ptr<DispatchQueue> queue = DispatchQueue::Serial("delegate");
  std::atomic<bool> done{false};
  std::atomic<bool> onDelegateQueue{false};

 private:
  void Add(std::string e) {
    std::lock_guard lock(mutex);
    events.push_back(std::move(e));
  }
  std::mutex mutex;
  std::vector<std::string> events;
};

TEST_F(UrlSessionTest, RedirectsAreFollowedOrDeclinedInDelegateOrderOnItsQueue) {
  for (bool decline : {false, true}) {
    server_.On("misc", "old",
               {.status = 302, .body = "moved", .headers = {{"Location", "/probe"}}});
    auto delegate = std::make_shared<RecordingDelegate>();
    delegate->decline = decline;
    auto session = UrlSession::Create({}, delegate, delegate->queue);
    // The returned task pointer is dropped at once; the session keeps the task alive until it
    // completes.
    session->DataTask(Get("old"))->Resume();
    ASSERT_TRUE(MainRunLoop::Shared().RunUntil([&] { return delegate->done.load(); }));
    EXPECT_TRUE(delegate->onDelegateQueue);
    if (decline) {
      // A declined redirect ends the task with the 302 itself, whose body "moved" is the 5 bytes.
      // No request goes to probe.
      EXPECT_THAT(delegate->Events(),
                  ElementsAre("redirect 302 probe", "response 302", "data 5", "complete"));
    } else {
      // When followed, the 302 appears only as the redirect event; the response and data events
      // belong to probe's reply.
      EXPECT_THAT(delegate->Events(),
                  ElementsAre("redirect 302 probe", "response 200", "data 33", "complete"));
    }
    session->FinishTasksAndInvalidate();
  }
  // Over both rounds only the followed redirect may reach probe, so the count is 1 and not 2.
  EXPECT_EQ(server_.AttemptCount("misc", "probe"), 1u);
}

TEST_F(UrlSessionTest, PlainHttpOnlyWhereTheSettingsAllowIt) {
  const UrlResult refused = SendOffMain(Get("probe", false));
  ASSERT_TRUE(refused.error);
  EXPECT_EQ(refused.error->code, kUrlErrorSecureConnectionRequired);
  // The refusal happens before anything is sent, so the server must not have seen an attempt.
  EXPECT_EQ(server_.AttemptCount("misc", "probe"), 0u);

  Settings::Get().MergeForTesting({{"http", {{"allow_plain_http", true}}}});
  const UrlResult allowed = SendOffMain(Get("probe", false));
  ASSERT_FALSE(allowed.error);
  EXPECT_EQ(allowed.response->status, 200);
  EXPECT_EQ(server_.AttemptCount("misc", "probe"), 1u);
}

TEST_F(UrlSessionTest, ARedirectNeverLeavesHttpsAndTakesNoCredentialsToAnotherOrigin) {
  // Plain http is allowed here, so that only the redirect rule can keep the request off it.
  Settings::Get().MergeForTesting({{"http", {{"allow_plain_http", true}}}});
  // KeepsAll means that body and headers arrive unchanged, SafeHeadersOnly that the request
  // arrives stripped, and Refused that the target sees nothing.
  enum class Outcome { KeepsAll, SafeHeadersOnly, Refused };
  struct Case {
    const char* name;
    int status;
    std::string location;
    std::string method;  // at the target
    Outcome outcome;
  };
  const std::vector<Case> cases = {
      {"307 within the origin", 307, "/target", "POST", Outcome::KeepsAll},
      {"308 to another host", 308, server_.BaseUrl("login") + "target", "", Outcome::Refused},
      {"307 to another host", 307, server_.BaseUrl("login") + "target", "", Outcome::Refused},
      {"302 to another host", 302, server_.BaseUrl("login") + "target", "GET",
       Outcome::SafeHeadersOnly},
      {"303 to another host", 303, server_.BaseUrl("login") + "target", "GET",
       Outcome::SafeHeadersOnly},
  };
  // Two of these names are not standard credential headers. They show that headers are dropped
  // unless listed as harmless, not by recognising known secrets.
  const std::vector<std::string> credentials = {"Authorization", "Proxy-Authorization", "Cookie",
                                                "token", "un"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server_.ClearScripts();
    server_.On("misc", "moved", {.status = c.status, .headers = {{"Location", c.location}}});
    // Taken per case, so that requests recorded for earlier cases do not count as arrivals of this
    // one.
    const std::size_t before =
        server_.AttemptCount("misc", "target") + server_.AttemptCount("login", "target");
    UrlRequest r = Get("moved");
    r.method = "POST";
    r.body = Bytes{'s', 'e', 'c', 'r', 'e', 't'};
    r.SetHeader("Content-Type", "text/plain");
    r.SetHeader("Authorization", "Bearer credential");
    r.SetHeader("Proxy-Authorization", "Basic credential");
    r.SetHeader("Cookie", "session=credential");
    r.SetHeader("token", "session-token");
    r.SetHeader("un", "user-id");
    r.SetHeader("X-Game", "kestrom");
    r.SetHeader("Accept", "application/json");
    r.handleCookies = false;  // only the Cookie header above, none from the shared jar
    const UrlResult result = SendOffMain(r);
    ASSERT_FALSE(result.error);
    std::vector<testing_support::RecordedRequest> arrived = server_.Requests("misc", "target");
    // The login host's requests are appended after those of misc. The only case that arrives at
    // misc runs first, so back() is the newest request in the later cases too.
    for (auto& other : server_.Requests("login", "target")) arrived.push_back(other);
    if (c.outcome == Outcome::Refused) {
      // As for a step down from https: the task ends with the redirect itself.
      EXPECT_EQ(result.response->status, c.status);
      // Nothing new may have arrived at either host, since a 307 or 308 would have carried the
      // body "secret" across origins.
      EXPECT_EQ(arrived.size(), before);
      continue;
    }
    ASSERT_EQ(arrived.size(), before + 1);
    const testing_support::RecordedRequest& at = arrived.back();
    EXPECT_EQ(at.method, c.method);
    EXPECT_EQ(at.Header("Accept"), "application/json");
    if (c.outcome == Outcome::KeepsAll) {
      EXPECT_EQ(at.body, "secret");
      EXPECT_EQ(at.Header("X-Game"), "kestrom");
      for (const std::string& name : credentials) EXPECT_TRUE(at.Header(name)) << name;
    } else {
      // The redirect turned the POST into a GET, so the body is gone, and so is the Content-Type
      // that described it.
      EXPECT_EQ(at.body, "");
      EXPECT_FALSE(at.Header("X-Game"));
      for (const std::string& name : credentials) EXPECT_FALSE(at.Header(name)) << name;
      EXPECT_NE(at.Header("Content-Type"), "text/plain");
    }
  }

  // From https to plain http (even the same host): not followed; the redirect is the answer.
  server_.ClearScripts();
  // The Location is the probe's plain-http URL. Since plain http is allowed in this test, a probe
  // count of zero can only come from the redirect rule.
  server_.On("misc", "down", {.status = 302, .headers = {{"Location", Get("probe", false).url}}});
  const UrlResult down = SendOffMain(Get("down"));
  ASSERT_FALSE(down.error);
  EXPECT_EQ(down.response->status, 302);
  EXPECT_EQ(server_.AttemptCount("misc", "probe"), 0u);
}

TEST_F(UrlSessionTest, EndlessRedirectsStopAfterTen) {
  // The reply redirects to its own path and has to be repeated for as long as it is asked for; a
  // script used up early would end the loop with a normal reply.
  server_.On("misc", "loop", {.status = 302, .headers = {{"Location", "/loop"}}, .times = 0});
  const UrlResult r = SendOffMain(Get("loop"));
  ASSERT_TRUE(r.error);
  EXPECT_EQ(r.error->code, kUrlErrorTooManyRedirects);
  // The first request plus ten followed redirects make 11 attempts; the eleventh redirect is not
  // followed.
  EXPECT_EQ(server_.AttemptCount("misc", "loop"), 11u);
}

TEST_F(UrlSessionTest, ASynchronousSendOnMainIsMeasured) {
  // The totals are process-wide, so blocks left by earlier tests have to be cleared before
  // counting.
  UrlSession::ResetMainThreadBlocksForTesting();
  server_.On("misc", "probe", {.stallMs = 50});
  // Sent directly from the test's thread, which is the main one. The 50 ms stall sets the lower
  // limit of 0.05 s checked below.
  const UrlResult r = UrlSession::Shared()->SendSynchronous(Get("probe"));
  ASSERT_FALSE(r.error);
  const auto blocks = UrlSession::MainThreadBlocks();
  EXPECT_EQ(blocks.count, 1u);
  EXPECT_GE(blocks.longestSeconds, 0.05);
  SendOffMain(Get("probe"));
  EXPECT_EQ(UrlSession::MainThreadBlocks().count, 1u) << "off main nothing is counted";
}

TEST_F(UrlSessionTest, CompletionRunsOnMainOnlyWhenMainIsTheQueue) {
  bool ranOnMain = false;
  auto session = UrlSession::Create({}, nullptr, UrlSession::MainQueue());
  // Plain bools are enough here: the completion runs on the main thread inside RunUntil, the same
  // thread that tests them.
  bool done = false;
  session
      ->DataTask(Get("probe"),
                 [&](std::optional<Bytes>, std::optional<UrlResponse>, std::optional<UrlError>) {
                   ranOnMain = DispatchQueue::IsMainThread();
                   done = true;
                 })
      ->Resume();
  ASSERT_TRUE(MainRunLoop::Shared().RunUntil([&] { return done; }));
  EXPECT_TRUE(ranOnMain);
}

}  // namespace
}  // namespace platform::phone
