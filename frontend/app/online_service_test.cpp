// The online service's session and endpoints, over loopback against the local server.

#include "frontend/app/online_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "frontend/app/online_service_protocol.h"
#include "frontend/app/save_manager.h"
#include "frontend/core/quorvel_sdk_base.h"
#include "frontend/core/quorvel_sdk_editor.h"
#include "platform/engine/web/web_request.h"
#include "testing/engine_fixture/engine_fixture.h"
#include "testing/log_capture/log_capture.h"
#include "testing/online_service_server/online_service_server.h"
#include "testing/promise_support/promise_test_support.h"

namespace frontend {
namespace {

using P = OnlineServiceProtocol;
using ::testing_support::OnlineServiceServer;
using testing_support::RejectionOf;
using ::testing_support::ScriptedReply;
using testing_support::ValueOf;

// Whole seconds, the unit in which a token states its expiry.
int64_t UnixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The user id and token are the pair that the server is told to expect in the first test. The type
// "qv" returns in the report test, as the key of the report address and as the prefix of the
// account "qvu-42".
LoginResult SdkLogin() {
  LoginResult login;
  login.status = "1";
  login.type = "qv";
  login.userId = "u-42";
  login.userName = "Ada";
  login.adult = "1";
  login.token = "sdk-secret-token";
  return login;
}

// An SDK that is asked to log in but never answers by itself: the tests raise its answer, so
// no login of the editor account races with theirs.
class AskedSdk final : public QuorvelSdkEditor {
 public:
  explicit AskedSdk(int* logins) : logins_(logins) {}
  // Counts the request and drops the callback, so a login stays pending until the test raises
  // LoginFailed() itself.
  void Login(TextCallback) override { ++*logins_; }

 private:
  // Not owned: the counter lives in AskedSdkInstalled and has to outlive this object.
  int* logins_;
};

// Installs the SDK before the service exists, and removes it after the service has gone.
struct AskedSdkInstalled {
  AskedSdkInstalled() {
    // The factory keeps a pointer to this object, so it must stay at one address while installed;
    // that is also why the destructor takes the factory out again.
    QuorvelSdkBase::SetVariantFactory([this] { return std::make_unique<AskedSdk>(&logins); });
  }
  ~AskedSdkInstalled() { QuorvelSdkBase::SetVariantFactory(nullptr); }
  int logins = 0;
};

// Runs the real service against a local HTTP server. Tests start calls, step frames until the
// promises settle, then look at what the server received and what the service recorded.
class OnlineServiceTest : public platform::engine::EngineFixture {
 protected:
  OnlineServiceTest() {
    // The build tag and number of the request paths and bodies.
    WriteData("Build/BuildConfig.asset.json",
              R"({"BuildNumber": 7, "SecondNumber": 0, "DataVersion": 1})");
    // The local server speaks plain HTTP. Without this, SetServerUrl would refuse its address and
    // MayReceiveToken would keep the session header from it.
    HttpClient::SetPlainHttpAllowed(true);
    // Assigned directly, because SetServerUrl would also store the preference and send a request.
    service->BaseUrl = server.BaseUrl();
    // The same server plays the second family too; the "/b" prefix tells its requests apart, as in
    // "/b/games/list".
    service->SecondBaseUrl = server.BaseUrl() + "/b";
    StepFrames(1);  // Start: the preset server is kept
    // Forgets whatever start-up sent, so a test that expects no requests sees just its own.
    server.ClearRequests();
  }

  template <typename T>
  void Settle(const Promise<T>& p) {
    // Frames have to be stepped for replies to arrive. A rejection ends the wait as well, so
    // callers still check the status.
    StepUntil([&] { return p.Status() != PromiseStatus::Pending; });
  }
  // Meant for the moment when all calls of a test have settled: failed requests must give back
  // their count just as successful ones do.
  void ExpectCountsBalanced() {
    EXPECT_EQ(service->RequestCount(), 0);
    EXPECT_EQ(service->BlockingRequestCount(), 0);
  }
  // A stored user whose token expires `seconds` from now.
  void StoreUser(int64_t seconds) {
    OnlineLoginRecord stored;
    // The expiry is written twice because both copies are read: RestoreSession judges the record's
    // TokenExpiry, then SetUser takes the date from the token.
    stored.Token = OnlineServiceServer::MakeToken(UnixNow() + seconds);
    stored.Name = "Ada";
    stored.UserId = 42;
    stored.TokenExpiry = base::DateTime::FromUnixSeconds(UnixNow() + seconds);
    SaveManager::SaveOnlineUser(stored);
    // Without a readable stored record the restore tests would pass or fail for the wrong reason,
    // so this is checked at once, naming the path.
    ASSERT_TRUE(SaveManager::LoadOnlineUser().has_value()) << SaveManager::OnlineUserPath();
  }

  // The order of these members matters. They are built from top to bottom and destroyed in
  // reverse, so the SDK factory is in place before Instance() is called, and the service reference
  // is released before the server and the factory go.
  AskedSdkInstalled sdk;
  OnlineServiceServer server;
  platform::engine::Ref<OnlineService> service = OnlineService::Instance();
};

TEST_F(OnlineServiceTest, TheSignInIsTakenOnlyWithTheTokenTheAccountServiceIssuedToThatUser) {
  server.SetSdkToken("u-42", "sdk-secret-token");
  struct Case {
    const char* what;
    std::string token;
    bool signedIn;
  };
  // The three cases differ in the token alone; user id, type and deadline are the same, so the
  // token must decide the outcome.
  const std::vector<Case> cases = {
      {"no token", "", false},
      {"another's token", "someone-elses-token", false},
      {"the user's own token", "sdk-secret-token", true},
  };
  for (const Case& c : cases) {
    service->Logout();
    service->User().SdkLogin = SdkLogin();
    service->User().SdkLogin->token = c.token;
    // A deadline one hour ahead makes Login post the token straight away instead of asking the SDK
    // first.
    service->User().SdkLoginDeadline = base::DateTime::FromUnixSeconds(UnixNow() + 3600);
    Promise<OnlineLoginRecord> login = service->Login();
    Settle(login);
    EXPECT_EQ(login.Status() == PromiseStatus::Resolved, c.signedIn) << c.what;
    EXPECT_EQ(service->IsLoggedIn(), c.signedIn) << c.what;
  }
}

TEST_F(OnlineServiceTest, LoginPostsTheSdkTokenAndTheSessionHeaderGoesOnlyToTheServiceOrigin) {
  ::testing_support::LogCapture serviceLog{"OnlineService"};
  ::testing_support::LogCapture engineLog{"engine"};
  service->User().SdkLogin = SdkLogin();
  service->User().SdkLoginDeadline = base::DateTime::FromUnixSeconds(UnixNow() + 3600);
  std::vector<bool> states;
  // The subscription lasts as long as this variable, so it has to be kept even though it is not
  // used again.
  const base::Subscription s =
      service->LoginStateChanged().Subscribe([&](bool in) { states.push_back(in); });

  Promise<OnlineLoginRecord> login = service->Login();
  Settle(login);
  ASSERT_EQ(login.Status(), PromiseStatus::Resolved) << RejectionOf(login);
  EXPECT_TRUE(service->IsLoggedIn());
  EXPECT_FALSE(states.empty());
  // The last announcement counts here; how often a sign-in is announced is the subject of the next
  // test.
  EXPECT_TRUE(states.back());
  ExpectCountsBalanced();

  const auto posts = server.RequestsTo(std::string(P::kSdkTokenPath));
  ASSERT_EQ(posts.size(), 1u);
  const nlohmann::json body = nlohmann::json::parse(posts[0].body);
  EXPECT_EQ(body[std::string(P::Json::kSdkUserId)], "u-42");
  EXPECT_EQ(body[std::string(P::Json::kSdkAccountType)], "qv");
  // The SDK's login token proves the user id to the service, and is never logged.
  EXPECT_EQ(body[std::string(P::Json::kSdkToken)], "sdk-secret-token");
  for (const auto* log : {&serviceLog, &engineLog}) {
    EXPECT_EQ(log->Text().find("sdk-secret-token"), std::string::npos) << log->Text();
  }
  // The token on disk must equal the one in memory, or the next start would restore another
  // session.
  EXPECT_EQ(SaveManager::LoadOnlineUser()->Token, service->User().Token);

  // The session token goes with requests to the service, and nowhere else.
  OnlineServiceServer other;
  Promise<HttpResponse> own = service->GetRaw();
  // Sent through HttpClient directly, the same client the service uses, so a header set for all
  // origins would show up here.
  Promise<HttpResponse> foreign = HttpClient::GetWithUrl(other.BaseUrl() + "/elsewhere");
  Settle(own);
  Settle(foreign);
  EXPECT_EQ(server.RequestsTo(std::string(P::kRawPath)).at(0).Header("authorization"),
            std::string(P::kAuthorizationPrefix) + service->User().Token);
  // An empty string stands for a header that was not sent. Both servers are on loopback, so it is
  // the port that makes their origins differ.
  EXPECT_EQ(other.RequestsTo("/elsewhere").at(0).Header("authorization"), "");
  ExpectCountsBalanced();
}

TEST_F(OnlineServiceTest, EachSignInIsAnnouncedOnceAndOnlyAfterItsRecordIsSaved) {
  service->User().SdkLogin = SdkLogin();
  service->User().SdkLoginDeadline = base::DateTime::FromUnixSeconds(UnixNow() + 3600);
  // The password login first asks for the user's salt; without this reply the second case could
  // not compute its digest.
  server.SetReply("GET", std::string(P::kUserPath),
                  ScriptedReply::Status(200, R"({"salt":"ABCD"})"));
  // For each announcement: whether the record on disk already held the announced session.
  std::vector<bool> savedWhenAnnounced;
  const base::Subscription s = service->LoginStateChanged().Subscribe([&](bool in) {
    // The Logout before each case announces false; those calls are not sign-ins.
    if (!in) return;
    const std::optional<OnlineLoginRecord> saved = SaveManager::LoadOnlineUser();
    // Compared inside the handler, at the moment of the announcement. Checking after the sign-in
    // would not notice a record saved too late.
    savedWhenAnnounced.push_back(saved && saved->Token == service->User().Token);
  });
  struct Case {
    const char* name;
    std::function<void()> signIn;
  };
  // Three ways into a session that all end in SetUser, which saves before it announces.
  const Case cases[] = {{"SDK token",
                         [&] {
                           Promise<OnlineLoginRecord> login = service->Login();
                           Settle(login);
                           ASSERT_EQ(login.Status(), PromiseStatus::Resolved) << RejectionOf(login);
                         }},
                        {"name and password",
                         [&] {
                           Promise<SessionReply> login =
                               service->LoginWithPassword("ada", "pa55word");
                           Settle(login);
                           ASSERT_EQ(login.Status(), PromiseStatus::Resolved) << RejectionOf(login);
                         }},
                        {"stored session", [&] {
                           // Two hours is beyond the one-hour margin, so the stored token is
                           // applied within the call and no new login is started.
                           StoreUser(2 * 3600);
                           service->RestoreSession();
                         }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The SDK login set at the top has to survive this, since the first case signs in with it
    // right afterwards.
    service->Logout();
    savedWhenAnnounced.clear();
    c.signIn();
    EXPECT_TRUE(service->IsLoggedIn());
    // One entry, and it is true: a second announcement or a late save would both fail here.
    EXPECT_EQ(savedWhenAnnounced, std::vector<bool>{true});
    // The stored-session case leaves its session check running. Waiting for it keeps its replies
    // out of what follows.
    StepUntil([&] { return service->RequestCount() == 0; });
  }
}

TEST_F(OnlineServiceTest, LoginFailuresRejectAndOnlyRefusalsSignOut) {
  // Without an SDK login of this run: rejected at once, nothing sent.
  Promise<OnlineLoginRecord> none = service->Login();
  // No frame is stepped: Login returns a promise that is already rejected.
  EXPECT_EQ(none.Status(), PromiseStatus::Rejected);
  EXPECT_TRUE(server.Requests().empty());

  service->User().SdkLogin = SdkLogin();
  service->User().SdkLoginDeadline = base::DateTime::FromUnixSeconds(UnixNow() + 3600);
  // A probe for the record: it survives a network error and is gone after a sign-out.
  service->User().Name = "kept";
  // The reply is cut off: the service may have taken the post, so it is not sent again.
  server.QueueReply("POST", std::string(P::kSdkTokenPath), ScriptedReply::Dropped());
  Promise<OnlineLoginRecord> unreachable = service->Login();
  Settle(unreachable);
  EXPECT_EQ(unreachable.Status(), PromiseStatus::Rejected);
  // One post means that the dropped connection was not answered with a retry.
  EXPECT_EQ(server.RequestsTo(P::kSdkTokenPath).size(), 1u);
  EXPECT_EQ(service->User().Name, "kept");  // a network error keeps the record
  ExpectCountsBalanced();

  server.QueueReply("POST", std::string(P::kSdkTokenPath),
                    ScriptedReply::Status(403, R"({"error":"error.banned"})"));
  Promise<OnlineLoginRecord> refused = service->Login();
  Settle(refused);
  EXPECT_EQ(refused.Status(), PromiseStatus::Rejected);
  // The 403 is an HTTP answer, not a network error, so PostTokenForLogin calls Logout, which
  // empties the name.
  EXPECT_EQ(service->User().Name, "");  // signed out
  ExpectCountsBalanced();

  // A reply whose token does not decode rejects and signs out.
  server.QueueReply("POST", std::string(P::kSdkTokenPath),
                    ScriptedReply::Status(200, R"({"token":"no-dots","name":"x","id":1})"));
  Promise<OnlineLoginRecord> garbled = service->Login();
  Settle(garbled);
  EXPECT_EQ(garbled.Status(), PromiseStatus::Rejected);
  // The reply had status 200, so it is the decoding in ApplyToken that fails and turns the login
  // into a rejection.
  EXPECT_FALSE(service->IsLoggedIn());
  ExpectCountsBalanced();
}

TEST_F(OnlineServiceTest, AfterTheDeadlineTheSdkIsAskedAgainOnceAndItsFailureRejects) {
  service->User().SdkLogin = SdkLogin();
  // One second in the past is enough to send Login down the branch that asks the SDK.
  service->User().SdkLoginDeadline = base::DateTime::FromUnixSeconds(UnixNow() - 1);
  Promise<OnlineLoginRecord> first = service->Login();
  // Finds the attempt of the first call still pending and returns its promise, so the SDK is not
  // asked again.
  Promise<OnlineLoginRecord> second = service->Login();
  EXPECT_EQ(first.Status(), PromiseStatus::Pending);
  EXPECT_TRUE(first == second);  // one attempt, one handler
  EXPECT_EQ(sdk.logins, 1);
  EXPECT_TRUE(server.Requests().empty());

  // Despite the event's name its argument means success: false rejects the waiting login, true
  // goes on to post the token.
  QuorvelSdkBase::LoginFailed().Raise(false);
  // The handler runs inside Raise, so the promise is settled without stepping a frame.
  EXPECT_EQ(first.Status(), PromiseStatus::Rejected);
  // The handler went with the answer: a later event reaches nothing.
  QuorvelSdkBase::LoginFailed().Raise(true);
  EXPECT_TRUE(server.Requests().empty());

  // A successful SDK answer posts the token.
  Promise<OnlineLoginRecord> third = service->Login();
  // The failure cleared the pending attempt and the deadline is still past, so this call starts a
  // new one and the count goes from 1 to 2.
  EXPECT_EQ(sdk.logins, 2);
  QuorvelSdkBase::LoginFailed().Raise(true);
  Settle(third);
  EXPECT_EQ(third.Status(), PromiseStatus::Resolved);
  // The single post of the whole test: neither the failed attempt nor the stray event sent one.
  EXPECT_EQ(server.RequestsTo(std::string(P::kSdkTokenPath)).size(), 1u);
}

TEST_F(OnlineServiceTest, RestoreRenewsATokenExpiringWithinTheHourAndChecksALaterOne) {
  struct Case {
    int64_t lifetime;
    bool renews;
  };
  // One minute to either side of the one-hour margin: 59 minutes must renew, 61 must not.
  for (const Case c : {Case{59 * 60, true}, Case{61 * 60, false}}) {
    SCOPED_TRACE(c.lifetime);
    server.ClearRequests();
    // An empty record also has no SDK login, which is what makes the renewal in the first case
    // fail at once.
    service->User() = OnlineLoginRecord();
    // Assigning the record directly bypasses RefreshSessionHeader, so a header left by an earlier
    // case has to be removed by hand.
    HttpClient::RemoveOriginHeader(P::kAuthorizationHeader);
    StoreUser(c.lifetime);
    service->RestoreSession();
    // Gives a request sent by mistake the chance to reach the server before the list is checked.
    StepFrames(2);
    if (c.renews) {
      // No SDK login in this run: the renewal is rejected and nothing is sent.
      EXPECT_FALSE(service->IsLoggedIn());
      EXPECT_TRUE(server.Requests().empty());
    } else {
      EXPECT_TRUE(service->IsLoggedIn());
      EXPECT_EQ(service->UserId(), 42);
      // The session check runs in the background; its arrival shows that the later token was
      // verified and not renewed.
      StepUntil([&] { return !server.RequestsTo(std::string(P::kSessionCheckPath)).empty(); });
    }
  }
}

TEST_F(OnlineServiceTest, ARefusedSessionCheckSignsInAgain) {
  StoreUser(2 * 3600);
  service->User().SdkLogin = SdkLogin();
  service->User().SdkLoginDeadline = base::DateTime::FromUnixSeconds(UnixNow() + 3600);
  // The stored token is not the server's last one: the check answers 401.
  service->RestoreSession();
  // The post follows from the 401: VerifySession catches it and calls Login, which uses the SDK
  // login set above.
  StepUntil([&] { return !server.RequestsTo(std::string(P::kSdkTokenPath)).empty(); });
  StepUntil([&] { return service->RequestCount() == 0; });
  // A session that comes from a fresh login is not checked again, so there is one check and no
  // loop.
  EXPECT_EQ(server.RequestsTo(std::string(P::kSessionCheckPath)).size(), 1u);
  // The token from the new login has replaced the restored one.
  EXPECT_EQ(service->User().Token, server.LastIssuedToken());
}

TEST_F(OnlineServiceTest, AStoredTokenThatDoesNotDecodeIsSignedOut) {
  OnlineLoginRecord stored;
  stored.Token = "header.%%%.signature";
  stored.Name = "Ada";
  // Two hours ahead, so the record passes the date test and the failure comes from decoding the
  // token.
  stored.TokenExpiry = base::DateTime::FromUnixSeconds(UnixNow() + 7200);
  SaveManager::SaveOnlineUser(stored);
  // The exception from DecodeTokenPayload is caught inside RestoreSession, so a damaged record
  // cannot stop start-up.
  EXPECT_NO_THROW(service->RestoreSession());
  EXPECT_FALSE(service->IsLoggedIn());
  StepFrames(2);
  // RestoreSession returns before VerifySession, so no check goes out for a token that was given
  // up.
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(OnlineServiceTest, TokenPayloadsDecodeFromTheUrlSafeAlphabetWithOrWithoutPadding) {
  // {"exp":0,"role":"tester"}: 34 characters, the padding is restored.
  const std::string flagged = "h." + std::string("eyJleHAiOjAsInJvbGUiOiJ0ZXN0ZXIifQ") + ".s";
  OnlineService::TokenClaims claims = OnlineService::DecodeTokenPayload(flagged);
  // Zero is the lowest expiry in the accepted range.
  EXPECT_EQ(claims.expiry, 0);
  EXPECT_EQ(claims.role, "tester");
  // '-' and '_' stand for '+' and '/': {"exp":1,"role":"\?\?>"} encodes with both.
  const std::string urlSafe = "h.eyJleHAiOjEsInJvbGUiOiI_Pz4ifQ.s";
  EXPECT_EQ(OnlineService::DecodeTokenPayload(urlSafe).role, "\?\?>");
  // Not Base64, not JSON, and a whole-quartet payload without the expiry claim.
  for (const char* bad : {"nodots", "a.!!!!.b", "a.bm90IGpzb24.b", "a.eyJyb2xlIjoieCJ9.b"}) {
    // One exception type for every step that can fail, so callers need not know whether the dots,
    // the Base64, the JSON or the claim was at fault.
    EXPECT_THROW(OnlineService::DecodeTokenPayload(bad), std::invalid_argument) << bad;
  }
  // The token expired long ago and is still taken: SetUser checks that the expiry is in range, not
  // that it lies ahead.
  service->SetUser("t", 1, "", flagged, false, 0);
  EXPECT_EQ(service->User().TokenExpiry, base::DateTime::FromUnixSeconds(0));
  EXPECT_TRUE(service->User().IsFlagged);
  // The role in the token is not enough: IsUserFlagged also needs the switch on the service, which
  // is turned on next.
  EXPECT_FALSE(service->IsUserFlagged());  // the service-wide flag is off
  service->ServiceFlag = true;
  EXPECT_TRUE(service->IsUserFlagged());
}

TEST_F(OnlineServiceTest, ServerUrlsMustBeHttpsOutsideTheTestSetting) {
  const std::string before = service->BaseUrl;
  // Plain HTTP is allowed at this point, so the scheme test lets both URLs through; they are
  // refused because they give no valid origin.
  service->SetServerUrl("/relative/path");
  service->SetServerUrl("ftp://example.org/api");
  EXPECT_EQ(service->BaseUrl, before);
  HttpClient::SetPlainHttpAllowed(false);
  // This URL has a valid origin, so here it is the missing https that refuses it.
  service->SetServerUrl("http://play.example.org/api");
  EXPECT_EQ(service->BaseUrl, before);
  // The setting is static and the local server needs it for the rest of the test.
  HttpClient::SetPlainHttpAllowed(true);
  // The trailing slash must be trimmed, or joining paths to BaseUrl would give double slashes.
  service->SetServerUrl(server.BaseUrl() + "/");
  EXPECT_EQ(service->BaseUrl, server.BaseUrl());
  StepUntil([&] { return !server.Requests().empty() && service->RequestCount() == 0; });
  // Accepting a server sends the server-info request; nobody is signed in, so no session restore
  // goes ahead of it.
  EXPECT_EQ(server.Requests().at(0).path, std::string(P::kServerInfoPath) + "ios");
}

TEST_F(OnlineServiceTest, DigestsAreUpperCaseHexOfTheRightLength) {
  // The start of the well-known SHA-512 value of "abc"; 64 bytes written as hex give the 128
  // characters checked next.
  EXPECT_EQ(OnlineService::ComputeDigest("abc").substr(0, 16), "DDAF35A193617ABA");
  EXPECT_EQ(OnlineService::ComputeDigest("abc").size(), 128u);
  EXPECT_EQ(OnlineService::Md5Hex("abc"), "900150983CD24FB0D6963F7D28E17F72");
  // Md5Hex replaces what is not ASCII with '?', one for each UTF-16 unit: the accented letter
  // gives one, the emoji below, a surrogate pair, gives two.
  EXPECT_EQ(OnlineService::Md5Hex("a\xC3\xA9z"), OnlineService::Md5Hex("a?z"));
  EXPECT_EQ(OnlineService::Md5Hex("a\xF0\x9F\x98\x80z"), OnlineService::Md5Hex("a??z"));
  // ComputeDigest makes no such replacement, so the two texts must differ. Sharing one text
  // conversion between the two functions would break one of them.
  EXPECT_NE(OnlineService::ComputeDigest("a\xC3\xA9z"), OnlineService::ComputeDigest("a?z"));
}

TEST_F(OnlineServiceTest, RegistrationAndPasswordLoginSendDigestsNeverThePassword) {
  Promise<HttpResponse> reg = service->Register("ada", "pa55word", "more");
  server.SetReply("GET", std::string(P::kUserPath),
                  ScriptedReply::Status(200, R"({"salt":"ABCD"})"));
  Settle(reg);
  const auto regs = server.RequestsTo(std::string(P::kRegisterPath));
  ASSERT_EQ(regs.size(), 1u);
  // Searches the whole raw body, so the password would be found in any field.
  EXPECT_EQ(regs[0].body.find("pa55word"), std::string::npos);
  const nlohmann::json body = nlohmann::json::parse(regs[0].body);
  const std::string salt = body[std::string(P::Json::kSalt)];
  EXPECT_EQ(salt.size(), 64u);
  // The digest is taken over the password followed by the salt. The salt travels in the same body,
  // so the test can compute the value again.
  EXPECT_EQ(body[std::string(P::Json::kPasswordDigest)],
            OnlineService::ComputeDigest("pa55word" + salt));

  Promise<SessionReply> login = service->LoginWithPassword("ada", "pa55word");
  Settle(login);
  ASSERT_EQ(login.Status(), PromiseStatus::Resolved) << RejectionOf(login);
  EXPECT_EQ(server.RequestsTo(std::string(P::kUserPath)).at(0).Param("name"), "ada");
  // At login the salt comes from the server's reply, "ABCD", not from the registration above; the
  // digest is kept in the user record.
  EXPECT_EQ(service->User().PasswordDigest, OnlineService::ComputeDigest("pa55wordABCD"));
  EXPECT_TRUE(service->IsLoggedIn());
  ExpectCountsBalanced();
}

TEST_F(OnlineServiceTest, EndpointsSendTheirRequestAndPassTheReplyOrTheFailure) {
  using Json = nlohmann::json;
  // The star answers any HTTP method on this path.
  server.SetReply("*", "/users/5/record", ScriptedReply::Status(200, R"({"id":5})"));
  server.SetReply("GET", "/stores/3/list-a", ScriptedReply::Status(200, R"([{"n":1},{"n":2}])"));
  server.SetReply("GET", "/b/games/list", ScriptedReply::Status(200, R"([{"g":1}])"));
  server.SetReply("POST", "/actions/a/9", ScriptedReply::Status(200, "{}"));
  server.SetReply("GET", "/startup", ScriptedReply::Status(200, "false"));
  server.SetReply("GET", "/c/4", ScriptedReply::Status(400, R"({"error":"error.no_such_c"})"));

  Promise<Json> byId = service->GetById(5);
  Promise<std::vector<Json>> listA = service->GetListWithParamsA(3, 1, 20, false);
  Promise<std::vector<Json>> listAll = service->GetListWithParamsA(3, 2, 20, true);
  Promise<std::vector<Json>> listC = service->GetListC();
  Promise<HttpResponse> action = service->PostIdA(9);
  Promise<bool> startup = service->GetStartupData();
  Promise<Json> refused = service->GetC(4);
  Promise<Json> missing = service->GetD();
  Promise<Json> quiet = service->GetByIdQuiet(8);
  // No frame has been stepped since the calls began, so all nine are still counted as running.
  EXPECT_EQ(service->RequestCount(), 9);
  EXPECT_EQ(service->BlockingRequestCount(), 8);  // the quiet read does not block
  Settle(byId);
  Settle(listA);
  Settle(listAll);
  Settle(listC);
  Settle(action);
  Settle(startup);
  Settle(refused);
  Settle(missing);
  Settle(quiet);
  ExpectCountsBalanced();
  EXPECT_EQ((*ValueOf(byId))["id"], 5);
  EXPECT_EQ(ValueOf(listA)->size(), 2u);
  // The one entry comes from the "/b/games/list" reply, which was requested through the second
  // base URL.
  EXPECT_EQ(service->CachedList().size(), 1u);
  // The reply body is the bare JSON value false, and the service keeps it besides passing it on.
  EXPECT_FALSE(service->StartupFlag());

  auto lists = server.RequestsTo("/stores/3/list-a");
  ASSERT_EQ(lists.size(), 2u);
  // The two requests run at the same time and may arrive in either order, so they are sorted by
  // page before being compared.
  if (lists[0].Param("page") != "1") std::swap(lists[0], lists[1]);
  // Without the last argument the "all" parameter is left out rather than sent as false: two
  // parameters here, three in the other request.
  EXPECT_EQ(lists[0].params.size(), 2u);
  EXPECT_EQ(lists[1].params.size(), 3u);
  // The spelling with a capital T is part of what is sent.
  EXPECT_EQ(lists[1].Param("all"), "True");
  const auto actions = server.RequestsTo("/actions/a/9");
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_EQ(actions[0].method, "POST");
  EXPECT_EQ(actions[0].body, "");

  // A 400 carries the service's error key; a 404 is an ordinary rejection for the caller.
  HttpRequestException error;
  try {
    std::rethrow_exception(refused.RejectionError());
  } catch (const HttpRequestException& e) {
    error = e;
  }
  // If nothing had been thrown as an HttpRequestException, error would still be the default one
  // and this comparison would show it.
  EXPECT_EQ(error.StatusCode, 400);
  EXPECT_EQ(error.ErrorKey(), "error.no_such_c");
  EXPECT_EQ(missing.Status(), PromiseStatus::Rejected);
}

TEST_F(OnlineServiceTest, UsageReportsAreSignedWithTheConfiguredSecretAndLoggedWithoutValues) {
  QuorvelSdkBase& sdk = QuorvelSdkBase::Instance();
  sdk.SetLoginResult(SdkLogin());
  sdk.SetDeviceInfo(DeviceInfoRecord{});
  // The key must match the account type of the SDK login, "qv", for the report to find its
  // address.
  service->ReportConfig = frontend::ReportConfig{{{"qv", server.BaseUrl()}}};

  Promise<HttpResponse> unsigned_ = service->ReportEvent(7, "ad");
  // No signature secret is set yet, so the report is rejected at once instead of being sent
  // unsigned.
  EXPECT_EQ(unsigned_.Status(), PromiseStatus::Rejected);

  service->SetReportSignatureSecret("pre-secret", "post-secret");
  ::testing_support::LogCapture log("OnlineService");
  Promise<HttpResponse> report = service->ReportEvent(7, "ad");
  Settle(report);
  const auto reports = server.RequestsTo("/report");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].Param("event"), "7");
  EXPECT_EQ(reports[0].Param("account"), "qvu-42");
  // The signed text is the first secret, the account "qvu-42", the type "qv" and the second
  // secret, joined without separators.
  EXPECT_EQ(reports[0].Param("sign"), OnlineService::Md5Hex("pre-secretqvu-42qvpost-secret"));
  // Guards the loop below, which would pass without checking anything if no line had been logged.
  EXPECT_FALSE(log.Messages().empty());
  for (const std::string& line : log.Messages()) {
    EXPECT_EQ(line.find(OnlineService::Md5Hex("pre-secretqvu-42qvpost-secret")), std::string::npos);
    EXPECT_EQ(line.find("qvu-42"), std::string::npos);
  }

  // A report names the account, so without an SDK login it is rejected even though the secret is
  // set.
  sdk.SetLoginResult(std::nullopt);
  EXPECT_EQ(service->ReportEvent(1, "").Status(), PromiseStatus::Rejected);
}

}  // namespace
}  // namespace frontend

namespace frontend {
namespace {

// A challenge log with a developer command (added money) is refused before anything is sent; a
// played one is posted.
TEST_F(OnlineServiceTest, ChallengeReplaysWithDeveloperCommandsAreNotSubmitted) {
  const std::vector<simulation::RecordedCommand> played = {{10, 50, -1, {100}}};
  std::vector<simulation::RecordedCommand> helped = played;
  // The added command is the one difference between the two logs, so it must be the cause of the
  // refusal.
  helped.push_back({20, 900, -1, {65536000}});
  Promise<HttpResponse> refused = service->SubmitReplay(1200, helped, 3);
  Settle(refused);
  EXPECT_EQ(refused.Status(), PromiseStatus::Rejected);
  // Checked before the second submission, because the server's request list would then no longer
  // be empty.
  EXPECT_TRUE(server.Requests().empty());
  Promise<HttpResponse> sent = service->SubmitReplay(1200, played, 3);
  Settle(sent);
  // One request in total: the played log went out and the refused one left no trace.
  EXPECT_EQ(server.Requests().size(), 1u);
}

}  // namespace
}  // namespace frontend
