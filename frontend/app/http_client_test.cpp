// The HTTP client and its typed forms, over loopback against the local online-service server.

#include "frontend/app/http_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "frontend/app/online_service.h"
#include "platform/engine/core/time.h"
#include "testing/engine_fixture/engine_fixture.h"
#include "testing/online_service_server/online_service_server.h"
#include "testing/promise_support/promise_test_support.h"

namespace frontend {
namespace {

using platform::engine::EngineFixture;
using platform::engine::LogType;
using platform::engine::Time;
using ::testing_support::OnlineServiceServer;
using ::testing_support::ScriptedReply;

// Sample payload for the typed forms. The JSON library finds from_json through the argument's
// type, and at() throws on a missing key, so a reply without name or id fails the conversion
// instead of leaving a half-filled Record.
struct Record {
  std::string name;
  int32_t id = 0;
  friend void from_json(const nlohmann::json& j, Record& r) {
    r.name = j.at("name").get<std::string>();
    r.id = j.at("id").get<int32_t>();
  }
};

// Rethrows the stored exception to learn its type, which an exception_ptr does not offer directly.
// A request error is copied into out, since x ends with the handler, and the result then points at
// out; another type gives nullptr. The pointer e must hold an exception, so callers settle the
// promise first.
const HttpRequestException* AsRequestError(const std::exception_ptr& e, HttpRequestException& out) {
  try {
    std::rethrow_exception(e);
  } catch (const HttpRequestException& x) {
    out = x;
    return &out;
  } catch (...) {
    return nullptr;
  }
}

class HttpClientTest : public EngineFixture {
 protected:
  // The local server speaks plain http.
  HttpClientTest() { HttpClient::SetPlainHttpAllowed(true); }

  // Both Resolved and Rejected end the wait, so a test that cares which one happened has to check
  // Status() afterwards.
  template <typename T>
  void Settle(const Promise<T>& promise) {
    StepUntil([&] { return promise.Status() != PromiseStatus::Pending; });
  }
  // Fills in nothing but the address, which leaves the client's defaults in force until a test
  // changes a field. The path needs its leading slash because it is appended to the base URL as it
  // stands.
  HttpClient::Options Options(const std::string& path) {
    auto options = std::make_shared<HttpRequestOptions>();
    options->Uri = server.BaseUrl() + path;
    return options;
  }
  platform::engine::Ref<OnlineService> service = OnlineService::Instance();
  OnlineServiceServer server;
};

TEST_F(HttpClientTest, NetworkErrorsAreRetriedTwiceHalfASecondApartWithATwentySecondTimeOut) {
  auto options = std::make_shared<HttpRequestOptions>();
  options->Uri = OnlineServiceServer::UnusedUrl() + "/x";
  // Pairs the attempt number with the engine time at which OnRetry was called, so both the
  // numbering and the spacing can be checked after the promise has settled.
  std::vector<std::pair<int32_t, float>> retries;
  options->OnRetry = [&](const HttpRequestException& e, int32_t attempt) {
    EXPECT_TRUE(e.IsNetworkError);
    retries.emplace_back(attempt, Time::time());
  };
  const float started = Time::time();
  Promise<HttpResponse> reply = HttpClient::Get(options);
  // The web request already exists when Get returns, before a frame is stepped. This has to be an
  // ASSERT because the next line reads through the pointer.
  ASSERT_TRUE(options->WebRequest);
  EXPECT_EQ(options->WebRequest->timeout(), 20);
  Settle(reply);
  ASSERT_EQ(reply.Status(), PromiseStatus::Rejected);
  // Two retries follow the first try, so three attempts fail before the promise is rejected. The
  // size is asserted because the checks below index both entries.
  ASSERT_EQ(retries.size(), 2u);
  EXPECT_EQ(retries[0].first, 1);
  EXPECT_EQ(retries[1].first, 2);
  // Only lower bounds are checked: a retry starts on a frame, which may come somewhat later than
  // the half second.
  EXPECT_GE(retries[0].second - started, 0.5f);
  EXPECT_GE(retries[1].second - retries[0].second, 0.5f);
  HttpRequestException error;
  ASSERT_TRUE(AsRequestError(reply.RejectionError(), error));
  EXPECT_TRUE(error.IsNetworkError);
  EXPECT_FALSE(error.IsHttpError);
  EXPECT_EQ(std::string(error.what()), "Cannot connect to destination host");
}

TEST_F(HttpClientTest, HttpErrorsAreNeverRetriedAndCutOffRepliesAre) {
  server.SetReply("GET", "/missing", ScriptedReply::Status(404, R"({"error":"gone"})"));
  server.SetReply("GET", "/down", ScriptedReply::Status(503));
  // The queued reply is used up by the first request and the standing reply below answers the next
  // one, so /flaky fails once and then succeeds: two attempts and a resolved promise.
  server.QueueReply("GET", "/flaky", ScriptedReply::Dropped());
  server.SetReply("GET", "/flaky", ScriptedReply::Status(200, "fine"));
  struct Case {
    std::string path;
    bool acceptHttpErrors;
    PromiseStatus outcome;
    // Requests the server saw, the first try included, so 1 means that no retry took place.
    size_t attempts;
  };
  const std::vector<Case> cases = {
      {"/missing", false, PromiseStatus::Rejected, 1},
      {"/missing", true, PromiseStatus::Resolved, 1},
      {"/down", false, PromiseStatus::Rejected, 1},
      {"/flaky", false, PromiseStatus::Resolved, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // /missing appears in two cases; without clearing, the second would count the first one's
    // request as well and find 2 instead of 1.
    server.ClearRequests();
    auto options = Options(c.path);
    // Decides the outcome of a 404: with false the promise is rejected, with true it resolves like
    // any other reply. Neither setting causes a retry.
    options->AcceptHttpErrors = c.acceptHttpErrors;
    Promise<HttpResponse> reply = HttpClient::Get(options);
    Settle(reply);
    EXPECT_EQ(reply.Status(), c.outcome);
    EXPECT_EQ(server.RequestsTo(c.path).size(), c.attempts);
  }
  Promise<HttpResponse> missing = HttpClient::GetWithUrl(server.BaseUrl() + "/missing");
  Settle(missing);
  HttpRequestException error;
  ASSERT_TRUE(AsRequestError(missing.RejectionError(), error));
  EXPECT_TRUE(error.IsHttpError);
  EXPECT_FALSE(error.IsNetworkError);
  EXPECT_EQ(error.StatusCode, 404);
  EXPECT_EQ(error.Response, R"({"error":"gone"})");
  // The key is taken from the "error" field of the JSON reply, so {"error":"gone"} gives "gone".
  EXPECT_EQ(error.ErrorKey(), "gone");

  auto once = std::make_shared<HttpRequestOptions>();
  once->Uri = OnlineServiceServer::UnusedUrl();
  // An unreachable address would normally be tried again; with zero retries the first failure is
  // final and OnRetry is not called.
  once->Retries = 0;
  int retried = 0;
  once->OnRetry = [&](const HttpRequestException&, int32_t) { ++retried; };
  Promise<HttpResponse> failed = HttpClient::Get(once);
  Settle(failed);
  EXPECT_EQ(retried, 0);
}

TEST_F(HttpClientTest, APostIsSentAgainOnlyWhenItNeverReachedTheService) {
  // The service takes each request; its reply is then lost (cut off, or later than the time-out).
  server.SetReply("*", "/result", ScriptedReply::Dropped());
  // The two-second delay must stay longer than the one-second time-out set in the loop, or this
  // case would get its reply and resolve.
  server.SetReply("*", "/late", ScriptedReply::Status(200, "{}").Delay(2.0));
  struct Case {
    const char* name;
    std::string method;
    std::string url;
    // Expected calls of OnRetry, which leave out the first try.
    int32_t retries;
    size_t taken;  // requests the service took
  };
  // GET and PUT are sent again after a lost reply: one try plus two retries makes 3 requests
  // taken. POST and PATCH stop at 1, because the service may already have acted on them. A POST
  // that found no service is retried twice, and the server takes 0.
  const std::vector<Case> cases = {
      {"a POST whose reply was cut off", "POST", server.BaseUrl() + "/result", 0, 1},
      {"a POST that outlived its time-out", "POST", server.BaseUrl() + "/late", 0, 1},
      {"a POST that found no service", "POST", OnlineServiceServer::UnusedUrl() + "/result", 2, 0},
      {"a PATCH whose reply was cut off", "PATCH", server.BaseUrl() + "/result", 0, 1},
      {"a GET whose reply was cut off", "GET", server.BaseUrl() + "/result", 2, 3},
      {"a PUT whose reply was cut off", "PUT", server.BaseUrl() + "/result", 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.ClearRequests();
    auto options = std::make_shared<HttpRequestOptions>();
    options->Uri = c.url;
    options->Method = c.method;
    options->Body = nlohmann::json{{"profit", 1200}};
    options->Timeout = 1;
    int32_t retried = 0;
    options->OnRetry = [&](const HttpRequestException&, int32_t) { ++retried; };
    Promise<HttpResponse> reply = HttpClient::Request(options);
    Settle(reply);
    // Holds for every case because the dropped reply is a standing one: the retries of GET and PUT
    // fail in the same way as their first try.
    EXPECT_EQ(reply.Status(), PromiseStatus::Rejected);
    EXPECT_EQ(retried, c.retries);
    EXPECT_EQ(server.Requests().size(), c.taken);
  }
}

TEST_F(HttpClientTest, APendingRetryWaitsWhileTheTimeScaleIsZero) {
  auto options = std::make_shared<HttpRequestOptions>();
  options->Uri = OnlineServiceServer::UnusedUrl();
  options->Retries = 1;
  int retried = 0;
  options->OnRetry = [&](const HttpRequestException&, int32_t) { ++retried; };
  // Set before the request starts, so the whole wait between the attempts falls under scale 0.
  Time::SetTimeScale(0.0f);
  Promise<HttpResponse> reply = HttpClient::Get(options);
  // The attempt itself still finishes at scale 0; what stands still is the wait that follows it.
  // Stepping to this point makes sure that the frames below test the wait and not a connection
  // still in progress.
  StepUntil([&] { return options->WebRequest->isDone(); });
  StepFrames(200);  // three seconds of frames: the half-second wait holds at scale 0
  EXPECT_EQ(retried, 0);
  EXPECT_EQ(reply.Status(), PromiseStatus::Pending);
  // Has to come before Settle: at scale 0 the wait does not run out, and the promise would stay
  // pending.
  Time::SetTimeScale(1.0f);
  Settle(reply);
  EXPECT_EQ(retried, 1);
  EXPECT_EQ(reply.Status(), PromiseStatus::Rejected);
}

TEST_F(HttpClientTest, AnAbortedRequestIsReportedWithoutRetry) {
  server.SetReply("GET", "/slow", ScriptedReply::Status(200).Delay(3.0));
  auto options = Options("/slow");
  Promise<HttpResponse> reply = HttpClient::Get(options);
  // Waits until the server has the request, so that Abort() meets one in flight and not one that
  // was never sent.
  StepUntil([&] { return server.RequestsTo("/slow").size() == 1; });
  options->Abort();
  // Both effects show at once, without stepping a frame: the flag is set and the web request is
  // let go. The promise is settled separately below.
  EXPECT_TRUE(options->Aborted);
  EXPECT_FALSE(options->WebRequest);
  Settle(reply);
  HttpRequestException error;
  ASSERT_TRUE(AsRequestError(reply.RejectionError(), error));
  EXPECT_TRUE(error.IsNetworkError);
  EXPECT_EQ(std::string(error.what()), "Request aborted");
  // An abort is reported as a network error, which a GET would otherwise retry twice. The count
  // staying at 1 shows that aborting rules this out.
  EXPECT_EQ(server.RequestsTo("/slow").size(), 1u);
}

TEST_F(HttpClientTest, UrlsGetTheirParametersAndTheDefaultQuery) {
  // The value holds a space, an ampersand and a non-ASCII letter. They become %20, %26 and the two
  // UTF-8 bytes %C3%BC; a bare ampersand would end the value early. The order q, n is kept in the
  // URL.
  TextDictionary params{{"q", "a b&ü"}, {"n", "1"}};
  EXPECT_EQ(HttpClient::BuildUrl("https://h/p", nullptr), "https://h/p");
  EXPECT_EQ(HttpClient::BuildUrl("https://h/p", &params), "https://h/p?q=a%20b%26%C3%BC&n=1");
  // The URL already has a query, so the parameters are joined with & instead of a second question
  // mark.
  EXPECT_EQ(HttpClient::BuildUrl("https://h/p?x=1", &params),
            "https://h/p?x=1&q=a%20b%26%C3%BC&n=1");
  // A default gives way to a parameter of the same name: with n=1 given, n=9 is left out and only
  // v=2 is added. Without parameters both defaults appear.
  HttpClient::SetDefaultQuery({{"n", "9"}, {"v", "2"}});
  EXPECT_EQ(HttpClient::BuildUrl("https://h/p", &params), "https://h/p?q=a%20b%26%C3%BC&n=1&v=2");
  EXPECT_EQ(HttpClient::BuildUrl("https://h/p", nullptr), "https://h/p?n=9&v=2");
  // The default query belongs to the client as a whole, not to one request, so it would otherwise
  // also be added to the request below.
  HttpClient::ClearDefaultQuery();

  server.SetReply("GET", "/p", ScriptedReply::Status(200));
  auto options = Options("/p");
  options->Params().Set("name", "Zoë Smith");
  Promise<HttpResponse> reply = HttpClient::Get(options);
  Settle(reply);
  EXPECT_EQ(server.RequestsTo("/p").at(0).Param("name"), "Zoë Smith");
}

TEST_F(HttpClientTest, BodiesAndContentTypes) {
  server.SetReply("*", "/body", ScriptedReply::Status(200));
  // Sends one POST shaped by fill and returns a copy of what the server received. The copy stays
  // valid when the next call clears the request list, and at(0) throws if nothing arrived.
  const auto send = [&](const std::function<void(HttpRequestOptions&)>& fill) {
    server.ClearRequests();
    auto options = Options("/body");
    fill(*options);
    Promise<HttpResponse> reply = HttpClient::PostOptions(options);
    Settle(reply);
    EXPECT_EQ(reply.Status(), PromiseStatus::Resolved);
    return server.RequestsTo("/body").at(0);
  };
  // With both set, the JSON Body wins over BodyText.
  auto both = send([](HttpRequestOptions& o) {
    o.Body = nlohmann::json{{"a", 1}};
    o.BodyText = "ignored";
  });
  EXPECT_EQ(both.body, R"({"a":1})");
  EXPECT_EQ(both.Header("Content-Type"), "application/json");

  auto fields = send([](HttpRequestOptions& o) { o.FormFields = TextDictionary{{"k", "v w"}}; });
  EXPECT_EQ(fields.body, "k=v%20w");
  EXPECT_EQ(fields.Header("Content-Type"), "application/x-www-form-urlencoded");

  auto multipart = send([](HttpRequestOptions& o) {
    o.MultipartSections = platform::engine::MultipartSections{
        std::make_shared<platform::engine::MultipartFormDataSection>("f", "v")};
  });
  // Only the prefix is compared, since the boundary text that follows is not fixed by the test.
  EXPECT_TRUE(multipart.Header("Content-Type").starts_with("multipart/form-data; boundary="));
  ASSERT_EQ(multipart.parts.size(), 1u);
  EXPECT_EQ(multipart.parts[0].content, "v");

  auto overridden = send([](HttpRequestOptions& o) {
    o.MultipartSections = platform::engine::MultipartSections{
        std::make_shared<platform::engine::MultipartFormDataSection>("f", "v")};
    // An explicit content type replaces even the multipart one, and the boundary that would have
    // stood in it goes too.
    o.ContentType = "text/x-mine";
  });
  EXPECT_EQ(overridden.Header("Content-Type"), "text/x-mine");

  auto raw = send([](HttpRequestOptions& o) {
    o.BodyBytes = std::vector<uint8_t>{1, 2, 3};
    // Turns off the client's own choice of content type; the raw bytes then arrive labelled
    // application/octet-stream.
    o.ApplyDefaultContentType = false;
  });
  EXPECT_EQ(raw.body, std::string("\x01\x02\x03"));
  EXPECT_EQ(raw.Header("Content-Type"), "application/octet-stream");
}

TEST_F(HttpClientTest, PromiseFormsCountOneStartAndOneEndBeforeTheCallersContinuation) {
  server.SetReply("GET", "/ok", ScriptedReply::Status(200, "{}"));
  server.SetReply("GET", "/bad", ScriptedReply::Status(500));
  struct Case {
    std::string path;
    bool blocks;
  };
  for (const Case& c : {Case{"/ok", true}, Case{"/bad", true}, Case{"/ok", false}}) {
    SCOPED_TRACE(c.path);
    auto options = Options(c.path);
    options->BlocksInput = c.blocks;
    Promise<HttpResponse> reply = HttpClient::Get(options);
    // Read straight after Get, before any frame: the start is counted at the call itself. Each
    // pass also relies on the one before having brought the count back to 0.
    EXPECT_EQ(service->RequestCount(), 1);
    EXPECT_EQ(service->BlockingRequestCount(), c.blocks ? 1 : 0);
    std::vector<int32_t> seen;
    // Notes the count at the moment the caller's continuation runs. A single 0 in the list proves
    // two things: the end was counted first, and the continuation ran once.
    reply.Finally([&] { seen.push_back(service->RequestCount()); });
    Settle(reply);
    EXPECT_EQ(seen, std::vector<int32_t>{0});
    EXPECT_EQ(service->BlockingRequestCount(), 0);
  }
  // A request that cannot even be built fails through its promise, and is counted down too.
  auto broken = Options("/ok");
  // The line break would split this value into two headers, so the request is refused instead of
  // sent.
  broken->Headers().Set("X-Bad", "a\r\nX-Injected: 1");
  Promise<HttpResponse> reply = HttpClient::Get(broken);
  Settle(reply);
  EXPECT_EQ(reply.Status(), PromiseStatus::Rejected);
  EXPECT_EQ(service->RequestCount(), 0);
  // The two requests are those of the two /ok cases in the loop; the refused one added none.
  EXPECT_TRUE(server.RequestsTo("/ok").size() == 2u);
}

// Writes down what it is told: "+" and the URI for a start, "-" and the URI for an end.
class RecordingObserver final : public HttpRequestObserver {
 public:
  // A request without a URI is written down as a bare "+", so the event is still recorded.
  void OnRequestStarted(const HttpRequestOptions& options) override {
    events.push_back("+" + options.Uri.value_or(""));
  }
  void OnRequestFinished(const HttpRequestOptions& options) override {
    events.push_back("-" + options.Uri.value_or(""));
  }
  std::vector<std::string> events;
};

TEST_F(HttpClientTest, ARequestEndsWithTheObserverThatSawItStartWhileThatObserverLives) {
  server.SetReply("GET", "/a", ScriptedReply::Status(200, "{}"));
  server.SetReply("GET", "/b", ScriptedReply::Status(200, "{}"));
  auto first = std::make_shared<RecordingObserver>();
  auto second = std::make_shared<RecordingObserver>();
  const std::string a = server.BaseUrl() + "/a";
  const std::string b = server.BaseUrl() + "/b";

  HttpClient::SetRequestObserver(first);
  Promise<HttpResponse> early = HttpClient::GetWithUrl(a);
  // Swapped while the first request is under way. The end of that request must still go to first,
  // and second must hear only of the request started after the swap.
  HttpClient::SetRequestObserver(second);
  Promise<nlohmann::json> late = HttpClient::GetUrl<nlohmann::json>(b);
  Settle(early);
  Settle(late);
  EXPECT_EQ(first->events, (std::vector<std::string>{"+" + a, "-" + a}));
  EXPECT_EQ(second->events, (std::vector<std::string>{"+" + b, "-" + b}));

  // The client does not keep an observer alive: one released mid-request hears no end.
  Promise<HttpResponse> orphan = HttpClient::GetWithUrl(a);
  // Taken before the reset, since a weak pointer can tell that the object is gone without keeping
  // it alive itself.
  std::weak_ptr<RecordingObserver> gone = second;
  second.reset();
  EXPECT_TRUE(gone.expired());
  // Once the observer is destroyed the client reports none; it does not fall back to the one set
  // earlier.
  EXPECT_EQ(HttpClient::RequestObserver(), nullptr);
  Settle(orphan);
  EXPECT_EQ(orphan.Status(), PromiseStatus::Resolved);
  // Still the two events from before: the orphan's end was not passed to first in place of the
  // released observer.
  EXPECT_EQ(first->events.size(), 2u);
}

TEST_F(HttpClientTest, TypedFormsReadTheReplyOrRejectWithTheParseFailure) {
  server.SetReply("GET", "/record", ScriptedReply::Status(200, R"({"name":"ann","id":7})"));
  server.SetReply("GET", "/records", ScriptedReply::Status(200, R"([{"name":"a","id":1}])"));
  server.SetReply("GET", "/bool", ScriptedReply::Status(200, "true"));
  server.SetReply("GET", "/junk", ScriptedReply::Status(200, "<html>"));
  server.SetReply("GET", "/bad", ScriptedReply::Status(400, R"({"error":"error.name"})"));
  server.SetReply("POST", "/echo", ScriptedReply::Status(200, "2.5"));

  // All seven requests are started before the first is settled, so the typed forms are also tested
  // while they overlap.
  Promise<Record> record = HttpClient::GetUrl<Record>(server.BaseUrl() + "/record");
  Promise<std::vector<Record>> records =
      HttpClient::GetArrayUrl<Record>(server.BaseUrl() + "/records");
  Promise<bool> flag = HttpClient::GetUrl<bool>(server.BaseUrl() + "/bool");
  Promise<double> number = HttpClient::PostBody<double>(server.BaseUrl() + "/echo", {{"x", 1}});
  Promise<Record> junk = HttpClient::GetUrl<Record>(server.BaseUrl() + "/junk");
  Promise<Record> bad = HttpClient::GetUrl<Record>(server.BaseUrl() + "/bad");
  auto unread = Options("/bool");
  // Turns off reading of the reply text, so the typed form has nothing to parse and resolves with
  // the type's default value.
  unread->KeepResponseText = false;
  Promise<bool> skipped = HttpClient::Get<bool>(unread);
  // Only promises of one type can share this list; the others are settled one by one.
  for (const auto* p : {&junk, &bad, &record}) Settle(*p);
  Settle(records);
  Settle(flag);
  Settle(number);
  Settle(skipped);

  EXPECT_EQ(testing_support::ValueOf(record)->name, "ann");
  EXPECT_EQ(testing_support::ValueOf(records)->at(0).id, 1);
  EXPECT_EQ(testing_support::ValueOf(flag), true);
  EXPECT_EQ(testing_support::ValueOf(number), 2.5);
  EXPECT_EQ(testing_support::ValueOf(skipped),
            false);                  // valid JSON, but reading is off: the default
  EXPECT_EQ(unread->Method, "GET");  // the caller's options were changed in place

  HttpRequestException parse;
  ASSERT_TRUE(AsRequestError(junk.RejectionError(), parse));
  EXPECT_THAT(parse.what(), ::testing::HasSubstr("parse error"));
  // A parse failure arrives as the same exception type as a failed request, with the parser's text
  // as its server message. The reply had status 200, so IsHttpError stays false.
  EXPECT_EQ(parse.ServerMessage, parse.what());
  EXPECT_FALSE(parse.IsHttpError);
  HttpRequestException rejected;
  ASSERT_TRUE(AsRequestError(bad.RejectionError(), rejected));
  EXPECT_EQ(rejected.StatusCode, 400);
  // For an HTTP error the message is the status line, while ErrorKey() still reads the key from
  // the JSON body.
  EXPECT_EQ(rejected.ServerMessage, "HTTP/1.1 400 Bad Request");
  EXPECT_EQ(rejected.ErrorKey(), "error.name");
  EXPECT_EQ(service->RequestCount(), 0);
}

TEST_F(HttpClientTest, FailuresAreLoggedWithoutBodiesRepliesOrQueries) {
  // The reply, the body and the query each carry a value containing "secret", so the one search
  // below covers all three.
  server.SetReply("POST", "/login", ScriptedReply::Status(403, R"({"token":"reply-secret"})"));
  auto options = Options("/login");
  options->BodyText = R"({"password":"body-secret"})";
  options->Params().Set("sign", "query-secret");
  Promise<HttpResponse> reply = HttpClient::PostOptions(options);
  Settle(reply);
  ASSERT_EQ(reply.Status(), PromiseStatus::Rejected);
  // The failure must still be logged with its method and address; otherwise the search for secrets
  // could pass simply because nothing was written.
  EXPECT_TRUE(logs().Contains(LogType::Error, "POST " + server.BaseUrl() + "/login"));
  for (const auto& line : logs().lines()) {
    EXPECT_EQ(line.message.find("secret"), std::string::npos) << line.message;
  }
}

TEST_F(HttpClientTest, OriginHeadersGoOnlyToTheirOriginAndOnlyOverHttps) {
  OnlineServiceServer secure(OnlineServiceServer::Scheme::Https);
  OnlineServiceServer other(OnlineServiceServer::Scheme::Https);
  // Both servers' certificates are joined into one PEM text, so that requests to either of them
  // can be verified.
  platform::engine::WebRequest::SetTrustedCertificates(secure.CertificatePem() +
                                                       other.CertificatePem());
  for (OnlineServiceServer* s : {&secure, &other, &server}) {
    s->SetReply("GET", "/who", ScriptedReply::Status(200));
  }
  // Scheme and host are put in lower case, the user name, path and query are dropped, and the
  // default port 443 is written out. Two spellings of one origin therefore compare equal.
  EXPECT_EQ(HttpClient::OriginOf("HTTPS://User@Example.com/a?b"), "https://example.com:443");
  EXPECT_EQ(HttpClient::OriginOf("http://[::1]:8080/x"), "http://[::1]:8080");
  EXPECT_EQ(HttpClient::OriginOf("ftp://h/"), std::nullopt);
  EXPECT_EQ(HttpClient::OriginOf("/relative"), std::nullopt);

  // Returns the Authorization header that a fresh request to s carried, or an empty string when
  // there was none. It needs a request that gets through, as at(0) throws on an empty list.
  const auto authorization = [&](OnlineServiceServer& s) {
    s.ClearRequests();
    Promise<HttpResponse> reply = HttpClient::GetWithUrl(s.BaseUrl() + "/who");
    Settle(reply);
    return s.RequestsTo("/who").at(0).Header("Authorization");
  };
  // The /api path plays no part: the header also goes with /who, because only the origin is
  // compared.
  HttpClient::SetOriginHeader(secure.BaseUrl() + "/api", "Authorization", "Bearer t");
  EXPECT_EQ(authorization(secure), "Bearer t");
  EXPECT_EQ(authorization(other), "");  // another port is another origin

  // A redirect to another origin does not carry the header along.
  secure.SetReply("GET", "/away",
                  ScriptedReply::Status(302).Header("Location", other.BaseUrl() + "/who"));
  other.ClearRequests();
  Promise<HttpResponse> redirected = HttpClient::GetWithUrl(secure.BaseUrl() + "/away");
  Settle(redirected);
  // The first hop does carry the header, so its absence at the second server comes from the
  // redirect and not from a header that was missing all along.
  EXPECT_EQ(secure.RequestsTo("/away").at(0).Header("Authorization"), "Bearer t");
  ASSERT_EQ(other.RequestsTo("/who").size(), 1u);
  EXPECT_EQ(other.RequestsTo("/who").at(0).Header("Authorization"), "");

  // Plain http: without the test setting nothing goes at all, the header least of all.
  HttpClient::SetOriginHeader(server.BaseUrl(), "Authorization", "Bearer t");
  HttpClient::SetPlainHttpAllowed(false);
  server.ClearRequests();
  Promise<HttpResponse> refused = HttpClient::GetWithUrl(server.BaseUrl() + "/who");
  Settle(refused);
  EXPECT_EQ(refused.Status(), PromiseStatus::Rejected);
  EXPECT_TRUE(server.Requests().empty());
  // Needed before the helper is used on this server again, since a refused request would leave it
  // nothing to read.
  HttpClient::SetPlainHttpAllowed(true);
  EXPECT_EQ(authorization(server), "Bearer t");
  // Setting the same header name for another origin replaced the first entry, so a name belongs to
  // one origin at a time.
  EXPECT_EQ(authorization(secure), "");  // the earlier origin's header is gone
  HttpClient::RemoveOriginHeader("Authorization");
  EXPECT_EQ(authorization(server), "");

  HttpClient::DefaultHeaders().Set("X-Everywhere", "1");
  Promise<HttpResponse> reply = HttpClient::GetWithUrl(other.BaseUrl() + "/who");
  Settle(reply);
  // Default headers are not tied to an origin. The last request is read because the redirect above
  // already left one to /who in the list.
  EXPECT_EQ(other.RequestsTo("/who").back().Header("X-Everywhere"), "1");
}

}  // namespace
}  // namespace frontend
