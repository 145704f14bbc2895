// The SDK's exchanges against the local service server: what the server sees (decrypted body,
// headers, form fields), the asked time-outs, and how status codes and failures end.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "accountsdk/foundation/exchange/http_util.h"
#include "accountsdk/foundation/exchange/qv_http_request.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/settings.h"
#include "platform/phone/url_session.h"
#include "testing/log_capture/log_capture.h"
#include "testing/phone_fixture/phone_test_environment.h"
#include "testing/phone_fixture/sdk_test_settings.h"
#include "testing/sdk_fixture/recording_sdk.h"
#include "testing/service_server/service_server.h"

namespace accountsdk {
namespace {

using platform::phone::MainRunLoop;
using platform::phone::UrlRequest;
using platform::phone::UrlSession;
using platform::phone::Value;
using ::testing::ElementsAre;
using ::testing::Pair;

class HttpExchangeTest : public ::testing::Test {
 protected:
  HttpExchangeTest() : env_(platform::phone::testing_support::SdkTestSettings()) {
    server_.ApplySettings();
    server_.ExpectGame("kestrom");
    UrlSession::SetObserverForTesting([this](const UrlRequest& r, double timeout) {
      std::lock_guard lock(mutex_);
      timeouts_.emplace_back(platform::phone::StripQuery(r.url), timeout);
    });
  }

  ~HttpExchangeTest() override { UrlSession::SetObserverForTesting(nullptr); }

  // The synchronous forms, called off main as the services call them from a button's queue.
  template <typename Fn>
  void OffMain(Fn fn) {
    std::thread t(fn);
    t.join();
  }

  double TimeoutOf(const std::string& url) {
    std::lock_guard lock(mutex_);
    for (const auto& [u, t] : timeouts_) {
      if (u == url) return t;
    }
    return -1;
  }

  void StoreUserId(std::optional<std::string> id) {
    LoginBean bean;
    bean.username = "player";
    bean.userid = std::move(id);
    SqlUtil::SaveChnLoginData(bean);
  }

  platform::phone::testing_support::PhoneTestEnvironment env_;
  platform::phone::testing_support::ServiceServer server_;
  testing_support::RecordingSdk sdk_;
  std::mutex mutex_;
  std::vector<std::pair<std::string, double>> timeouts_;
};

TEST_F(HttpExchangeTest, TheEncryptedExchangeReachesTheServerDecryptedWithItsHeaders) {
  struct Case {
    const char* name;
    std::optional<std::string> storedUserId;
    std::optional<std::string> un;
  };
  const std::vector<Case> cases = {
      {"no record", std::nullopt, std::nullopt},
      {"a record without a user id", std::nullopt, std::nullopt},
      {"an empty user id", "", std::nullopt},
      {"a user id", "10086", "10086"},
  };
  for (const auto& c : cases) {
    SqlUtil::ClearChnLoginData();
    if (c.name != std::string("no record")) StoreUserId(c.storedUserId);
    server_.ExpectUn(c.un);
    server_.On("member", "aes/phone/get_bind_status",
               {.encryptData = Value{{"isBind", "1"}, {"phone", "138****0000"}}});
    HttpBean bean;
    bean.url = server_.BaseUrl("member") + "aes/phone/get_bind_status";
    bean.paramsDic = {{"phone", "13800000000"}, {"game", "kestrom"}};
    OffMain([&] { HttpUtil::DealHttpAlertNew(bean); });
    ASSERT_TRUE(bean.status) << c.name;
    const Value reply = Value::parse(*bean.result);
    EXPECT_EQ(reply["status"], "0") << c.name;
    const auto seen = server_.Requests("member", "aes/phone/get_bind_status").back();
    EXPECT_TRUE(seen.verdict.decrypted) << c.name;
    EXPECT_EQ(seen.fields, bean.paramsDic) << c.name;
  }
  server_.ExpectNoProblems();
  EXPECT_EQ(TimeoutOf(server_.BaseUrl("member") + "aes/phone/get_bind_status"), 5);
}

TEST_F(HttpExchangeTest, AnExchangeThatCannotBeEncryptedSendsNothing) {
  HttpBean noFields;
  noFields.url = server_.BaseUrl("member") + "aes/user/info";
  HttpBean notADictionary = noFields;
  notADictionary.paramsDic = Value::array({1, 2});
  HttpBean noKey = noFields;
  noKey.paramsDic = {{"phone", "1"}};
  OffMain([&] {
    HttpUtil::DealHttpAlertNew(noFields);
    HttpUtil::DealHttpAlertNew(notADictionary);
    env_.SetSettings(Value::object());  // the AES key is gone
    server_.ApplySettings();
    HttpUtil::DealHttpAlertNew(noKey);
  });
  EXPECT_FALSE(noFields.status || notADictionary.status || noKey.status);
  EXPECT_EQ(server_.AttemptCount("member"), 0u);
  EXPECT_TRUE(sdk_.notice.Toasts().empty());
}

TEST_F(HttpExchangeTest, FailuresEndWithStatusNoAndTheirToastOrError) {
  server_.On("member", "aes/*", {.status = 500, .times = 1});
  HttpBean status500;
  status500.url = server_.BaseUrl("member") + "aes/user/info";
  status500.paramsDic = {{"a", "b"}};
  HttpBean refused = status500;
  refused.url = "https://member.svc.test:1/aes/user/info";
  server_.On("login", "login/check", {.status = 404});
  HttpBean noAlert;
  noAlert.url = server_.BaseUrl("login") + "login/check";
  noAlert.params = "a=1";
  HttpBean noAlertRefused = noAlert;
  noAlertRefused.url = "https://login.svc.test:1/login/check";
  OffMain([&] {
    HttpUtil::DealHttpAlertNew(status500);
    HttpUtil::DealHttpAlertNew(refused);
    HttpUtil::DealHttpNoAlert(noAlert);
    HttpUtil::DealHttpNoAlert(noAlertRefused);
  });
  EXPECT_FALSE(status500.status || refused.status || noAlert.status || noAlertRefused.status);
  EXPECT_FALSE(status500.result);
  EXPECT_THAT(sdk_.notice.Toasts(), ElementsAre(Pair("网络问题，请重新尝试！500", 2.0),
                                                Pair("网络问题，请重新尝试！ -1004", 2.0)));
  ASSERT_TRUE(noAlert.error && noAlertRefused.error);
  EXPECT_THAT(*noAlert.error, ::testing::HasSubstr("404"));
  EXPECT_EQ(*noAlertRefused.error, "Could not connect to the server.");
}

TEST_F(HttpExchangeTest, FormValuesWithAmpersandsAndEqualsSignsArriveWhole) {
  const Value fields = {{"username", "a&b=c"}, {"password", "p w%d"}, {"中文", "值"}};
  HttpBean bean;
  bean.url = server_.BaseUrl("login") + "login/iLogin";
  bean.params = HttpUtil::StringFromDictionary(fields);
  StoreUserId("42");
  OffMain([&] { HttpUtil::DealHttp(bean); });
  ASSERT_TRUE(bean.status);
  const auto seen = server_.Requests("login", "login/iLogin").at(0);
  EXPECT_EQ(seen.fields, fields);
  EXPECT_EQ(seen.Header("un"), "42");
  EXPECT_EQ(HttpUtil::StringFromDictionary({{"a", 1}, {"b", true}}), "a=1&b=1");
  EXPECT_EQ(HttpUtil::StringFromDictionary(Value::object()), "");
}

TEST_F(HttpExchangeTest, TimeOutsAreTheFormsOwnAndLongerForTheLoginHosts) {
  HttpBean login, member, noAlert, get;
  login.url = server_.BaseUrl("login") + "login/iLogin";
  member.url = server_.BaseUrl("member") + "login/iLogin";
  noAlert.url = server_.BaseUrl("member") + "login/other";
  get.url = server_.BaseUrl("misc") + "probe";
  get.params = "a=1";
  OffMain([&] {
    HttpUtil::DealHttp(login);
    HttpUtil::DealHttp(member);
    HttpUtil::DealHttpNoAlert(noAlert);
    HttpUtil::DealHttpGet(get);
  });
  EXPECT_EQ(TimeoutOf(*login.url), 25);
  EXPECT_EQ(TimeoutOf(*member.url), 10);
  EXPECT_EQ(TimeoutOf(*noAlert.url), 5);
  EXPECT_EQ(TimeoutOf(*get.url), 3);
}

TEST_F(HttpExchangeTest, TheGetSucceedsOnlyOnA2xxAndSendsNoUserHeader) {
  StoreUserId("42");
  for (auto [status, ok] : {std::pair{200, true}, {204, true}, {404, false}, {500, false}}) {
    server_.On("misc", "page", {.status = status, .body = "text"});
    HttpBean bean;
    bean.url = server_.BaseUrl("misc") + "page";
    bean.params = "q=1";
    OffMain([&] { HttpUtil::DealHttpGet(bean); });
    EXPECT_EQ(bean.status, ok) << status;
    EXPECT_EQ(bean.result.has_value(), ok) << status;
  }
  const auto seen = server_.Requests("misc", "page");
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].query, "q=1");
  EXPECT_FALSE(seen[0].Header("un"));
}

// What a handler saw, waited for on the main loop.
struct ExchangeOutcome {
  std::atomic<bool> done{false};
  std::atomic<bool> onMain{false};
  std::mutex mutex;
  std::optional<Value> value;
  std::optional<int> errorCode;
  std::optional<int> status;
  bool failed = false;

  void Success(const Value& v, const ResponseOpt& r) {
    {
      std::lock_guard lock(mutex);
      value = v;
      if (r) status = r->status;
    }
    Done();
  }
  void Fail(const ErrorOpt& e, const ResponseOpt& r) {
    {
      std::lock_guard lock(mutex);
      failed = true;
      if (e) errorCode = e->code;
      if (r) status = r->status;
    }
    Done();
  }
  // Last: the waiter may let the outcome go as soon as it sees `done`.
  void Done() {
    onMain = MainRunLoop::Shared().IsMainThread();
    done = true;
  }
  bool Wait() {
    return MainRunLoop::Shared().RunUntil([this] { return done.load(); });
  }
};

TEST_F(HttpExchangeTest, TheAsynchronousFormsHandOnParsedJsonOrTheFailureOffMain) {
  struct Case {
    const char* name;
    platform::phone::testing_support::Reply reply;
    bool viaRequest;  // QVHTTPRequest (parses, a parse error fails) or HttpUtil's async form
    bool failed;
    std::optional<int> errorCode;
    std::optional<int> status;
    Value value;
  };
  const std::vector<Case> cases = {
      {"json", {.json = Value{{"status", "1"}}}, true, false, {}, 200, {{"status", "1"}}},
      {"not json, request", {.nonJson = true}, true, true, QVHTTPRequest::kJsonErrorCode, {}, {}},
      {"204, request", {.status = 204}, true, true, {}, 204, {}},
      {"stall past the time-out", {.stallMs = 400}, true, true, -1001, {}, {}},
      {"json, async form", {.json = Value{{"a", 1}}}, false, false, {}, 200, {{"a", 1}}},
      {"not json, async form", {.nonJson = true}, false, false, {}, 200, nullptr},
      {"500, async form", {.status = 500}, false, true, {}, 500, {}},
  };
  platform::phone::Settings::Get().MergeForTesting({{"http", {{"timeout_scale", 0.01}}}});
  for (const auto& c : cases) {
    server_.On("login", "login/page", c.reply);
    ExchangeOutcome o;
    const std::string url = server_.BaseUrl("login") + "login/page";
    auto ok = [&o](const Value& v, const ResponseOpt& r) { o.Success(v, r); };
    auto fail = [&o](const ErrorOpt& e, const ResponseOpt& r) { o.Fail(e, r); };
    if (c.viaRequest) {
      QVHTTPRequest::Post(url, {{"k", "v"}}, ok, fail);
    } else {
      HttpBean bean;
      bean.url = url;
      bean.params = "k=v";
      HttpUtil::DealAsyncHttpNoAlert(bean, ok, fail);
    }
    ASSERT_TRUE(o.Wait()) << c.name;
    EXPECT_FALSE(o.onMain) << c.name;
    EXPECT_EQ(o.failed, c.failed) << c.name;
    EXPECT_EQ(o.errorCode, c.errorCode) << c.name;
    EXPECT_EQ(o.status, c.status) << c.name;
    if (!c.failed) {
      EXPECT_EQ(o.value, c.value) << c.name;
    }
  }
  // Posts carry no cookies and no user header.
  EXPECT_FALSE(server_.Requests("login", "login/page").at(0).Header("un"));
}

TEST_F(HttpExchangeTest, APlainHttpAddressIsRefusedBeforeAnythingIsSent) {
  // Even where the deployment allows plain http elsewhere.
  platform::phone::Settings::Get().MergeForTesting({{"http", {{"allow_plain_http", true}}}});
  const std::string plain = server_.BaseUrl("login", false) + "login/check";
  HttpBean post;
  post.url = plain;
  post.params = "password=secret";
  HttpBean encrypted = post;
  encrypted.paramsDic = {{"password", "secret"}};
  HttpBean noAlert = post;
  HttpBean get = post;
  OffMain([&] {
    HttpUtil::DealHttp(post);
    HttpUtil::DealHttpAlertNew(encrypted);
    HttpUtil::DealHttpNoAlert(noAlert);
    HttpUtil::DealHttpGet(get);
  });
  EXPECT_FALSE(post.status || encrypted.status || noAlert.status || get.status);
  for (const bool viaRequest : {true, false}) {
    ExchangeOutcome o;
    auto ok = [&o](const Value& v, const ResponseOpt& r) { o.Success(v, r); };
    auto fail = [&o](const ErrorOpt& e, const ResponseOpt& r) { o.Fail(e, r); };
    if (viaRequest) {
      QVHTTPRequest::Post(plain, {{"password", "secret"}}, ok, fail);
    } else {
      HttpUtil::DealAsyncHttpNoAlert(post, ok, fail);
    }
    ASSERT_TRUE(o.Wait()) << viaRequest;
    EXPECT_TRUE(o.failed) << viaRequest;
    EXPECT_EQ(o.errorCode, platform::phone::kUrlErrorBadUrl) << viaRequest;
  }
  EXPECT_EQ(server_.AttemptCount("login"), 0u);
  // The scheme is read without regard to case.
  HttpBean upper;
  upper.url = "HTTPS://" + server_.BaseUrl("login").substr(8) + "login/check";
  upper.params = "a=1";
  OffMain([&] { HttpUtil::DealHttpNoAlert(upper); });
  EXPECT_TRUE(upper.status);
}

TEST_F(HttpExchangeTest, TheLoadingIndicatorGoesWhateverTheOutcome) {
  for (auto reply : {platform::phone::testing_support::Reply{.json = Value::object()},
                     platform::phone::testing_support::Reply{.nonJson = true},
                     platform::phone::testing_support::Reply{.status = 500}}) {
    server_.On("login", "login/form", reply);
    sdk_.notice.log.Clear();
    ExchangeOutcome o;
    QVHTTPRequest::PostWithDictParameter(
        server_.BaseUrl("login") + "login/form", {{"a", "b&c"}},
        [&](const Value& v, const ResponseOpt& r) {
          EXPECT_EQ(sdk_.notice.log.Operations().back(), "hideLoading");
          o.Success(v, r);
        },
        [&](const ErrorOpt& e, const ResponseOpt& r) {
          EXPECT_EQ(sdk_.notice.log.Operations().back(), "hideLoading");
          o.Fail(e, r);
        });
    ASSERT_TRUE(o.Wait());
    EXPECT_THAT(sdk_.notice.log.Operations(), ElementsAre("showLoading", "hideLoading"));
  }
  EXPECT_EQ(server_.Requests("login", "login/form").at(0).fields, (Value{{"a", "b&c"}}));
}

TEST_F(HttpExchangeTest, TheGetFormsBuildTheirUrlsAndTimeOuts) {
  ExchangeOutcome withParams, ignored;
  QVHTTPRequest::Get(
      server_.BaseUrl("misc") + "probe", {{"x", "1 2"}},
      [&](const Value& v, const ResponseOpt& r) { withParams.Success(v, r); },
      [&](const ErrorOpt& e, const ResponseOpt& r) { withParams.Fail(e, r); });
  QVHTTPRequest::GetDic(
      server_.BaseUrl("misc") + "probe", {{"x", "1"}},
      [&](const Value& v, const ResponseOpt& r) { ignored.Success(v, r); },
      [&](const ErrorOpt& e, const ResponseOpt& r) { ignored.Fail(e, r); });
  ASSERT_TRUE(withParams.Wait() && ignored.Wait());
  std::vector<std::string> queries;
  for (const auto& r : server_.Requests("misc", "probe")) queries.push_back(r.query);
  std::sort(queries.begin(), queries.end());
  EXPECT_THAT(queries, ElementsAre("", "x=1%202"));
  std::vector<double> asked;
  {
    std::lock_guard lock(mutex_);
    for (const auto& [u, t] : timeouts_) asked.push_back(t);
  }
  std::sort(asked.begin(), asked.end());
  EXPECT_THAT(asked, ElementsAre(2.0, 3.0));
}

TEST_F(HttpExchangeTest, OnMainTheBlockIsMeasuredAndNoTokenOrBodyIsLogged) {
  ::testing_support::LogCapture sessionLog("UrlSession");
  ::testing_support::LogCapture utilLog("HttpUtil");
  UrlSession::ResetMainThreadBlocksForTesting();
  HttpBean get;
  get.url = server_.BaseUrl("misc") + "probe";
  get.params = "token=SECRET-TOKEN&deviceId=DEVICE-ID";
  HttpBean json;
  json.url = server_.BaseUrl("member") + "aes/user/info";
  json.paramsDic = {{"token", "SECRET-TOKEN"}};
  HttpUtil::DealHttpGet(get);  // on main, as the Parts call them
  HttpUtil::DealHttpAlertNew(json);
  ASSERT_TRUE(get.status && json.status);
  EXPECT_EQ(UrlSession::MainThreadBlocks().count, 2u);
  const std::string logged = sessionLog.Text() + utilLog.Text();
  EXPECT_NE(logged.find("blocked the main thread"), std::string::npos);
  for (const char* secret : {"SECRET-TOKEN", "DEVICE-ID", json.result->c_str()}) {
    EXPECT_EQ(logged.find(secret), std::string::npos) << secret;
  }
}

}  // namespace
}  // namespace accountsdk
