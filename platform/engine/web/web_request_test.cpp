/*
 * Drives WebRequest end to end over loopback sockets. A network test scripts replies on an
 * OnlineServiceServer, sends through Run, which steps the engine until the request is done, and
 * then compares the request's own account (error, code, flags, body) with what the server
 * recorded. RawServer takes over where the reply must be exact bytes or no answer at all. The
 * plain http switch and the trusted certificates are static on WebRequest, so a test sets them
 * before it sends. The form and escape tests at the plain TEST level need neither server nor
 * frames.
 */
#include "platform/engine/web/web_request.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/time.h"
#include "platform/engine/web/www_form.h"
#include "testing/engine_fixture/engine_fixture.h"
#include "testing/online_service_server/online_service_server.h"

namespace platform::engine {
namespace {

using testing_support::OnlineServiceServer;
using testing_support::ScriptedReply;

// Copies byte for byte and adds no terminator. A literal passed in ends at its first NUL, because
// the view is built from a C string.
std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Its flag is set by the coroutine after the await, so it shows that the coroutine was resumed and
// not merely that the request ended.
class Awaiter : public MonoBehaviour {
 public:
  ENGINE_COMPONENT(Awaiter);
  bool resumed = false;
  // The request is taken by value, so the coroutine frame holds a share of it while suspended; a
  // reference could dangle by then.
  IEnumerator Send(std::shared_ptr<WebRequest> request) {
    const std::shared_ptr<WebRequestAsyncOperation> sending = request->SendWebRequest();
    co_await sending;
    resumed = true;
  }
};

// A loopback listener for what the scripted server cannot do. With a reply it answers each
// connection with those bytes as they stand (once the request's head has come) and closes it;
// without one it never accepts, so a connection waits in its backlog and nothing sent on it is
// ever read.
class RawServer {
 public:
  // The zeroed address leaves the port at 0, so the kernel picks a free one and getsockname reads
  // it back into the same struct. Listening has begun by the time the constructor returns, so a
  // client can connect at once.
  explicit RawServer(std::optional<std::string> reply = std::nullopt) : reply_(std::move(reply)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(fd_, 16) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      ADD_FAILURE() << "no loopback listener";
      // A constructor cannot use a fatal assertion, so the test is marked failed and goes on with
      // port_ at 0 and no thread to join.
      return;
    }
    port_ = ntohs(address.sin_port);
    // Started last, because Serve uses fd_ from its first step.
    if (reply_) thread_ = std::thread([this] { Serve(); });
  }
  ~RawServer() {
    ::shutdown(fd_, SHUT_RDWR);  // ends the accept
    // Joined before the descriptor is closed: closed earlier, its number could be reused by
    // another socket while Serve still calls accept on it.
    if (thread_.joinable()) thread_.join();
    ::close(fd_);
  }
  // A copy would close the same descriptor a second time.
  RawServer(const RawServer&) = delete;
  RawServer& operator=(const RawServer&) = delete;

  // The scheme is the caller's choice, so this plain socket can be addressed as https to leave a
  // TLS handshake without an answer.
  std::string Url(const std::string& scheme) const {
    return scheme + "://127.0.0.1:" + std::to_string(port_) + "/raw";
  }

 private:
  // Runs on thread_ and handles one connection at a time until accept fails, which the
  // destructor's shutdown brings about.
  void Serve() {
    for (;;) {
      const int client = ::accept(fd_, nullptr, nullptr);
      if (client < 0) return;
      std::string head;
      char buffer[4096];
      // The blank line that ends the head may be split between two reads, so the search covers
      // everything gathered so far and not just the last piece.
      while (head.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::recv(client, buffer, sizeof(buffer), 0);
        if (n <= 0) break;
        head.append(buffer, static_cast<std::size_t>(n));
      }
      std::size_t sent = 0;
      while (sent < reply_->size()) {
        // send may take only part of a large reply, so the loop goes on from sent. MSG_NOSIGNAL
        // makes writing to a closed connection return an error; without it SIGPIPE would end the
        // whole test process.
        const ssize_t n =
            ::send(client, reply_->data() + sent, reply_->size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;  // the client stopped reading
        sent += static_cast<std::size_t>(n);
      }
      ::close(client);
    }
  }

  // Set before the thread starts and not changed afterwards, so Serve can read it without a lock.
  std::optional<std::string> reply_;
  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
};

class WebRequestTest : public EngineFixture {
 protected:
  // The local scripted server speaks plain http.
  WebRequestTest() { WebRequest::SetPlainHttpAllowed(true); }

  // A failed request counts as done too, so this returns either way and the caller has to check
  // the error itself.
  void Run(const std::shared_ptr<WebRequest>& request) {
    request->SendWebRequest();
    StepUntil([&] { return request->isDone(); });
  }

  // The fixture is built anew for each test, so scripted replies and recorded requests do not
  // carry over.
  OnlineServiceServer server;
};

TEST_F(WebRequestTest, NetworkErrorsAndHttpErrorsAreKeptApart) {
  server.SetReply("GET", "/ok", ScriptedReply::Status(200, "hello"));
  server.SetReply("GET", "/missing", ScriptedReply::Status(404, R"({"error":"nope"})"));
  server.SetReply("GET", "/broken", ScriptedReply::Status(500, "down"));
  server.SetReply("GET", "/cut", ScriptedReply::Dropped());
  struct Case {
    std::string url;
    bool networkError;
    bool httpError;
    // Stays 0 when no status line arrived. The cut reply keeps its 200, since the head had come
    // before the connection broke, yet it is a network error because the body is incomplete.
    int64_t code;
    std::string error;
    std::string body;
  };
  const std::vector<Case> cases = {
      {server.BaseUrl() + "/ok", false, false, 200, "", "hello"},
      {server.BaseUrl() + "/missing", false, true, 404, "HTTP/1.1 404 Not Found",
       R"({"error":"nope"})"},
      {server.BaseUrl() + "/broken", false, true, 500, "HTTP/1.1 500 Internal Server Error",
       "down"},
      {server.BaseUrl() + "/cut", true, false, 200, "Curl error 18", ""},
      {OnlineServiceServer::UnusedUrl() + "/ok", true, false, 0,
       "Cannot connect to destination host", ""},
      {"ftp://127.0.0.1/file", true, false, 0, "Unsupported protocol", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    auto request = WebRequest::Get(c.url);
    Run(request);
    EXPECT_EQ(request->isNetworkError(), c.networkError);
    EXPECT_EQ(request->isHttpError(), c.httpError);
    EXPECT_EQ(request->responseCode(), c.code);
    // Compared as a prefix, so "Curl error 18" matches whatever text follows it. An empty
    // expectation would match any error this way, which is why the next line compares emptiness as
    // well.
    EXPECT_EQ(request->error().substr(0, c.error.size()), c.error);
    EXPECT_EQ(request->error().empty(), c.error.empty());
    // An http error is still a complete reply, so its body must be readable: the 404 row expects
    // its JSON.
    if (!c.networkError) {
      EXPECT_EQ(request->downloadHandler()->text(), c.body);
    }
  }
}

TEST_F(WebRequestTest, PlainHttpOnlyWhereTheEngineAllowsIt) {
  server.SetReply("POST", "/ok", ScriptedReply::Status(200, "plain"));
  OnlineServiceServer secure(OnlineServiceServer::Scheme::Https);
  secure.SetReply("POST", "/ok", ScriptedReply::Status(200, "secure"));
  struct Case {
    const char* name;
    bool allowed;
    bool restart;  // a new engine starts with the default
    std::string url;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"allowed", true, false, server.BaseUrl() + "/ok", ""},
      {"not allowed", false, false, server.BaseUrl() + "/ok", "Plain http is not allowed"},
      {"a new engine", true, true, server.BaseUrl() + "/ok", "Plain http is not allowed"},
      {"https always", false, false, secure.BaseUrl() + "/ok", ""},
      // Read as https, so it meets the plain server's socket with a TLS handshake it fails.
      {"no scheme", false, false, server.BaseUrl().substr(7) + "/ok",
       "Unable to complete SSL connection"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, because the last check of the loop asks whether this case alone
    // reached the plain server.
    server.ClearRequests();
    WebRequest::SetPlainHttpAllowed(c.allowed);
    // Comes after the setting, so in the "a new engine" row the restart has to undo the true just
    // set for the request to be refused.
    if (c.restart) RestartEngine();
    // Set after a possible restart, so that it applies to the engine that sends the request.
    WebRequest::SetTrustedCertificates(secure.CertificatePem());
    auto request = WebRequest::Post(c.url, "secret=body");
    request->SetRequestHeader("Authorization", "Bearer credential");
    Run(request);
    EXPECT_EQ(request->error(), c.error);
    EXPECT_EQ(request->requestNotSent(), !c.error.empty());
    // The plain server should see just the first row. The "https always" row succeeds but goes to
    // the other server, and the failing rows end before a request is written.
    EXPECT_EQ(server.Requests().empty(), c.url.starts_with("https") || !c.error.empty());
  }
}

TEST_F(WebRequestTest, TimeOutAbortAndRedirects) {
  server.SetReply("GET", "/slow", ScriptedReply::Status(200, "late").Delay(3.0));
  server.SetReply("GET", "/moved", ScriptedReply::Status(302).Header("Location", "/ok"));
  server.SetReply("GET", "/ok", ScriptedReply::Status(200, "here"));

  auto slow = WebRequest::Get(server.BaseUrl() + "/slow");
  // A request that sets none still ends: the reporters that make their own requests rely on it.
  EXPECT_EQ(slow->timeout(), WebRequest::kDefaultTimeoutSeconds);
  slow->SetTimeout(1);
  const auto started = std::chrono::steady_clock::now();
  Run(slow);
  EXPECT_TRUE(slow->isNetworkError());
  EXPECT_EQ(slow->error(), "Request timeout");
  // The reply is delayed by 3 s and the time-out is 1 s, so ending within 2.5 s shows that the
  // time-out ended the request and not the late reply.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2500));

  auto aborted = WebRequest::Get(server.BaseUrl() + "/slow");
  aborted->SendWebRequest();
  // Gives the request time to get under way, so that Abort meets one in flight.
  StepFrames(2);
  aborted->Abort();
  EXPECT_TRUE(aborted->isDone());  // at once, not a frame later
  EXPECT_TRUE(aborted->isNetworkError());
  EXPECT_EQ(aborted->error(), "Request aborted");
  // A request object serves for one send; once it has ended, sending it again throws instead of
  // starting over.
  EXPECT_THROW(aborted->SendWebRequest(), std::logic_error);

  auto followed = WebRequest::Get(server.BaseUrl() + "/moved");
  Run(followed);
  // After a followed redirect the code and body are those of the final reply; the 302 itself does
  // not show.
  EXPECT_EQ(followed->responseCode(), 200);
  EXPECT_EQ(followed->downloadHandler()->text(), "here");

  auto refused = WebRequest::Get(server.BaseUrl() + "/moved");
  // With a limit of 0 the first redirect already ends the request as a network error.
  refused->SetRedirectLimit(0);
  Run(refused);
  EXPECT_TRUE(refused->isNetworkError());
  EXPECT_EQ(refused->error(), "Redirect limit exceeded");
  // The one arrival belongs to followed; refused stopped at /moved.
  EXPECT_EQ(server.RequestsTo("/ok").size(), 1u);
}

TEST_F(WebRequestTest, RedirectsWithinTheOriginSendTheBodyAgainWhereTheStatusKeepsTheMethod) {
  // Replies with method, body and content type joined by colons, so "GET::" means that both the
  // body and its content type were dropped on the way.
  server.SetHandler("*", "/echo", [](const testing_support::RecordedRequest& r) {
    return ScriptedReply::Status(200, r.method + ":" + r.body + ":" + r.Header("Content-Type"));
  });
  struct Case {
    int status;
    std::string method;
    std::string arrived;  // at the target
  };
  // 307 and 308 repeat the method and the body. 301 and 302 turn a POST into a GET without a body,
  // and 303 does so for PUT as well. The Location is a bare path, so every hop stays within the
  // origin.
  const std::vector<Case> cases = {
      {307, "POST", "POST:a=1:application/x-www-form-urlencoded"},
      {308, "POST", "POST:a=1:application/x-www-form-urlencoded"},
      {308, "PUT", "PUT:a=1:application/x-www-form-urlencoded"},
      {301, "POST", "GET::"},
      {302, "POST", "GET::"},
      {303, "POST", "GET::"},
      {303, "PUT", "GET::"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + " " + c.method);
    server.SetReply("*", "/moved", ScriptedReply::Status(c.status).Header("Location", "/echo"));
    auto request = WebRequest::Post(server.BaseUrl() + "/moved", "a=1");
    // Changes the method alone: the PUT rows still carry the body and content type that Post set
    // up.
    request->SetMethod(c.method);
    Run(request);
    EXPECT_FALSE(request->isNetworkError()) << request->error();
    EXPECT_EQ(request->downloadHandler()->text(), c.arrived);
  }
}

TEST_F(WebRequestTest, RedirectsNeverLeaveHttpsNorCarryABodyOrCredentialsToAnotherOrigin) {
  OnlineServiceServer other;  // another port: another origin
  other.SetReply("GET", "/target", ScriptedReply::Status(200, "there"));
  // POST is scripted as well, so that a body passed on by mistake would be answered and recorded
  // here.
  other.SetReply("POST", "/target", ScriptedReply::Status(200, "there"));
  // Besides the standard credential headers it sets token, un and X-Game. These show that a header
  // crosses to another origin by being on a short list of harmless ones, and is not held back
  // merely for having a well-known credential name.
  const auto post = [&](const std::string& path) {
    auto request = WebRequest::Post(server.BaseUrl() + path, "secret=body");
    request->SetRequestHeader("Authorization", "Bearer credential");
    request->SetRequestHeader("Proxy-Authorization", "Basic credential");
    request->SetRequestHeader("Cookie", "session=credential");
    request->SetRequestHeader("token", "session-token");
    request->SetRequestHeader("un", "user-id");
    request->SetRequestHeader("X-Game", "kestrom");
    request->SetRequestHeader("Accept", "application/json");
    request->SetRequestHeader("User-Agent", "deposits");
    Run(request);
    return request;
  };
  for (const int status : {307, 308}) {
    SCOPED_TRACE(status);
    server.SetReply("POST", "/keep",
                    ScriptedReply::Status(status).Header("Location", other.BaseUrl() + "/target"));
    const auto kept = post("/keep");
    EXPECT_TRUE(kept->isNetworkError());
    EXPECT_EQ(kept->error(), "Redirect refused: it would send the body to another origin");
    EXPECT_FALSE(kept->requestNotSent());  // the first server had it
  }
  // Nothing may have arrived up to here; the counts of 1 further down rest on it.
  EXPECT_TRUE(other.Requests().empty());

  // A 302 after a POST goes on as a GET without the body, with only the headers that are safe
  // anywhere: credentials of every name stay behind.
  server.SetReply("POST", "/get",
                  ScriptedReply::Status(302).Header("Location", other.BaseUrl() + "/target"));
  const auto asGet = post("/get");
  EXPECT_EQ(asGet->responseCode(), 200);
  // Fatal on a wrong count, because the next line indexes the first element.
  ASSERT_EQ(other.RequestsTo("/target").size(), 1u);
  const auto arrived = other.RequestsTo("/target")[0];
  EXPECT_EQ(arrived.method, "GET");
  EXPECT_EQ(arrived.body, "");
  for (const char* name :
       {"Authorization", "Proxy-Authorization", "Cookie", "token", "un", "X-Game"}) {
    EXPECT_EQ(arrived.Header(name), "") << name;
  }
  EXPECT_EQ(arrived.Header("Accept"), "application/json");
  EXPECT_EQ(arrived.Header("User-Agent"), "deposits");
  // The content type describes the body, so it goes when the body goes.
  EXPECT_EQ(arrived.Header("Content-Type"), "");

  // Within the origin every header goes on.
  server.SetReply("GET", "/there", ScriptedReply::Status(200, "here"));
  // 303 turns the POST into a GET, which is why /there is scripted for GET.
  server.SetReply("POST", "/near", ScriptedReply::Status(303).Header("Location", "/there"));
  post("/near");
  ASSERT_EQ(server.RequestsTo("/there").size(), 1u);
  EXPECT_EQ(server.RequestsTo("/there")[0].Header("token"), "session-token");
  EXPECT_EQ(server.RequestsTo("/there")[0].Header("Proxy-Authorization"), "Basic credential");

  // From https to plain http: refused, nothing reaches the plain server.
  OnlineServiceServer secure(OnlineServiceServer::Scheme::Https);
  // Without trust in this certificate the handshake would fail first, and the redirect would not
  // be reached.
  WebRequest::SetTrustedCertificates(secure.CertificatePem());
  secure.SetReply("GET", "/down",
                  ScriptedReply::Status(302).Header("Location", other.BaseUrl() + "/target"));
  auto down = WebRequest::Get(secure.BaseUrl() + "/down");
  Run(down);
  EXPECT_TRUE(down->isNetworkError());
  EXPECT_EQ(down->error(), "Redirect refused: it leaves https");
  // Still the single request from the 302 case above.
  EXPECT_EQ(other.RequestsTo("/target").size(), 1u);
}

TEST_F(WebRequestTest, AReplyBodyOverSixteenMebibytesFailsTheRequest) {
  // A body of exactly the cap passes and one byte more fails, so the limit is inclusive.
  const std::string atCap(WebRequest::kMaxReplyBytes, 'x');
  const std::string overCap = atCap + "x";
  server.SetReply("GET", "/cap", ScriptedReply::Status(200, atCap));
  server.SetReply("GET", "/over", ScriptedReply::Status(200, overCap));
  // Without a length the size shows only as the bytes come.
  RawServer unannounced("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + overCap);
  struct Case {
    std::string url;
    std::string error;
  };
  const std::vector<Case> cases = {
      {server.BaseUrl() + "/cap", ""},
      {server.BaseUrl() + "/over", "Reply too large"},
      {unannounced.Url("http"), "Reply too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    auto request = WebRequest::Get(c.url);
    Run(request);
    EXPECT_EQ(request->error(), c.error);
    EXPECT_EQ(request->isNetworkError(), !c.error.empty());
    // Holds for the failing rows too: the handler must not have stored the byte beyond the cap.
    EXPECT_LE(request->downloadHandler()->data().size(), WebRequest::kMaxReplyBytes);
  }
}

// The flag tells a caller whether a POST can be repeated without the server handling it twice. It
// is therefore false as soon as the request has been written, even if nobody read it.
TEST_F(WebRequestTest, OnlyARequestThatNeverLeftCountsAsNotSent) {
  server.SetReply("POST", "/slow", ScriptedReply::Status(200).Delay(3.0));
  server.SetReply("POST", "/cut", ScriptedReply::Dropped());
  RawServer silent;  // the connection is made, and nothing on it is ever read or answered
  struct Case {
    const char* name;
    std::string url;
    bool notSent;
  };
  // substr(4) drops "http" and keeps the rest, which gives an https address on the plain server's
  // port.
  const std::string plainAsHttps = "https" + server.BaseUrl().substr(4) + "/slow";
  const std::vector<Case> cases = {
      {"connection refused", OnlineServiceServer::UnusedUrl() + "/slow", true},
      {"no such host", "http://no-such-host.invalid/slow", true},
      {"a TLS handshake that fails", plainAsHttps, true},
      {"a TLS handshake never answered", silent.Url("https"), true},
      {"the request written, never read", silent.Url("http"), false},
      {"taken, then the time-out", server.BaseUrl() + "/slow", false},
      {"taken, then the connection cut", server.BaseUrl() + "/cut", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto request = WebRequest::Post(c.url, "result=1");
    // Bounds the rows where no answer comes in time: the two on the silent listener and the reply
    // delayed by 3 s.
    request->SetTimeout(1);
    Run(request);
    EXPECT_TRUE(request->isNetworkError());
    EXPECT_EQ(request->requestNotSent(), c.notSent) << request->error();
  }
  // Four rows ask for /slow, but just the timed-out one reached this server as a request. The
  // https row used the same port and got no further than its handshake.
  EXPECT_EQ(server.RequestsTo("/slow").size(), 1u);
}

TEST_F(WebRequestTest, AwaitedAtTimeScaleZeroStillCompletes) {
  server.SetReply("GET", "/ok", ScriptedReply::Status(200, "x"));
  // Scaled time now stands still, so the test can end only if neither the transfer nor the
  // resumption waits on it.
  Time::SetTimeScale(0.0f);
  Ref<Awaiter> awaiter = GameObject::Create("awaiter")->AddComponent<Awaiter>();
  auto request = WebRequest::Get(server.BaseUrl() + "/ok");
  awaiter->StartCoroutine(awaiter->Send(request));
  // Waits for the coroutine and not for isDone, which may turn true before the coroutine has gone
  // on.
  StepUntil([&] { return awaiter->resumed; });
  EXPECT_EQ(request->responseCode(), 200);
}

TEST(WebRequestFormTest, SectionsSerialiseAsMultipartFormData) {
  // Covers a text field, a file with its own type and a name that needs escaping, and a file
  // without a type, which is sent as application/octet-stream.
  const MultipartSections sections = {
      std::make_shared<MultipartFormDataSection>("kind", "crash"),
      std::make_shared<MultipartFormFileSection>("log", Bytes("line 1\r\nline 2"), "a\"b\r\n.txt",
                                                 "text/plain"),
      std::make_shared<MultipartFormFileSection>("raw", Bytes("x"), "r.bin"),
  };
  const std::vector<uint8_t> boundary = WebRequest::GenerateBoundary();
  ASSERT_EQ(boundary.size(), 40u);
  // Letters and digits alone need no escaping, in the Content-Type header or in the body.
  for (const uint8_t c : boundary) EXPECT_TRUE(std::isalnum(c)) << c;
  const std::string b(boundary.begin(), boundary.end());
  // The result ends after the last part, without the closing boundary line; WWWForm::data adds
  // that itself. Line breaks inside the contents go through unchanged, as just the names are
  // escaped.
  const std::vector<uint8_t> body = WebRequest::SerializeFormSections(sections, boundary);
  // A quote or line break in a name cannot end the parameter or start a header.
  EXPECT_EQ(std::string(body.begin(), body.end()),
            "--" + b + "\r\nContent-Disposition: form-data; name=\"kind\"\r\n\r\ncrash\r\n" + "--" +
                b +
                "\r\nContent-Disposition: form-data; name=\"log\"; filename=\"a%22b%0D%0A.txt\""
                "\r\nContent-Type: text/plain\r\n\r\nline 1\r\nline 2\r\n" +
                "--" + b +
                "\r\nContent-Disposition: form-data; name=\"raw\"; filename=\"r.bin\"\r\n"
                "Content-Type: application/octet-stream\r\n\r\nx\r\n");
}

TEST_F(WebRequestTest, MultipartBodiesAndFormsReachTheServer) {
  server.SetReply("POST", "/upload", ScriptedReply::Status(200, "ok"));
  using Part = testing_support::RecordedRequest::Part;
  // Flattens what the server parsed into name|file name|type|content, so an absent value shows as
  // an empty field: "kind|||crash" has neither file name nor type.
  const auto parts = [](const testing_support::RecordedRequest& r) {
    std::vector<std::string> out;
    for (const Part& p : r.parts) {
      out.push_back(p.name + "|" + p.fileName + "|" + p.contentType + "|" + p.content);
    }
    return out;
  };

  auto sections = WebRequest::Post(
      server.BaseUrl() + "/upload",
      MultipartSections{std::make_shared<MultipartFormDataSection>("kind", "crash"),
                        std::make_shared<MultipartFormFileSection>("log", Bytes("line 1\r\nline 2"),
                                                                   "log.txt", "text/plain")});
  Run(sections);
  ASSERT_EQ(sections->responseCode(), 200);
  // All three posts go to one path, so the indexes 0, 1 and 2 follow the order of the Run calls;
  // another post in between would shift them.
  EXPECT_EQ(parts(server.RequestsTo("/upload").at(0)),
            (std::vector<std::string>{"kind|||crash", "log|log.txt|text/plain|line 1\r\nline 2"}));

  WWWForm fields;
  fields.AddField("name", "a b&c");
  fields.AddField("n", 7);
  auto plain = WebRequest::Post(server.BaseUrl() + "/upload", fields);
  Run(plain);
  const auto form = server.RequestsTo("/upload").at(1);
  EXPECT_EQ(form.Header("Content-Type"), "application/x-www-form-urlencoded");
  // A space is written as %20 and not as a plus, and the ampersand as %26, since a bare one would
  // split the pair: "a b&c" becomes a%20b%26c.
  EXPECT_EQ(form.body, "name=a%20b%26c&n=7");

  WWWForm withFile;
  withFile.AddField("k", "v");
  withFile.AddBinaryData("f", Bytes("\x01\x02"), "f.bin");
  EXPECT_EQ(withFile.headers().at("Content-Type"),
            "multipart/form-data; boundary=\"" + withFile.boundary() + "\"");
  auto multipart = WebRequest::Post(server.BaseUrl() + "/upload", withFile);
  Run(multipart);
  // Adding a file changes the text field as well: it is now a part of its own with a text/plain
  // type and a charset.
  EXPECT_EQ(parts(server.RequestsTo("/upload").at(2)),
            (std::vector<std::string>{"k||text/plain; charset=\"utf-8\"|v",
                                      "f|f.bin|application/octet-stream|\x01\x02"}));
}

TEST_F(WebRequestTest, MethodsHeadersAndBodies) {
  // Copies X-Ask into X-Seen, so a single reply shows that request headers go out and reply
  // headers come back.
  server.SetHandler("*", "/echo", [](const testing_support::RecordedRequest& r) {
    return ScriptedReply::Status(201, r.method + ":" + r.body).Header("X-Seen", r.Header("X-Ask"));
  });
  auto put = WebRequest::Put(server.BaseUrl() + "/echo", Bytes("{\"a\":1}"));
  auto patch = WebRequest::Create(server.BaseUrl() + "/echo", "PATCH");
  patch->SetUploadHandler(std::make_shared<UploadHandlerRaw>(Bytes("p")));
  patch->SetDownloadHandler(std::make_shared<DownloadHandlerBuffer>());
  patch->SetChunkedTransfer(true);
  // Has no upload handler at all, and must still announce a Content-Length of 0 while naming no
  // content type.
  auto emptyPost = WebRequest::Create(server.BaseUrl() + "/echo", "POST");
  emptyPost->SetDownloadHandler(std::make_shared<DownloadHandlerBuffer>());
  auto head = WebRequest::Head(server.BaseUrl() + "/echo");
  // The order of this list fixes the indexes into the recorded requests below: 0 is put, 1 is
  // patch, 2 is emptyPost.
  for (const auto& request : {put, patch, emptyPost, head}) {
    request->SetRequestHeader("X-Ask", "yes");
    Run(request);
    EXPECT_EQ(request->responseCode(), 201) << request->method();
    // Asked for in lower case though sent as X-Seen: the lookup ignores case.
    EXPECT_EQ(request->GetResponseHeader("x-seen"), "yes");
  }
  EXPECT_EQ(put->downloadHandler()->text(), "PUT:{\"a\":1}");
  EXPECT_EQ(patch->downloadHandler()->text(), "PATCH:p");
  EXPECT_EQ(emptyPost->downloadHandler()->text(), "POST:");
  // A reply to HEAD has no body, so there is no handler to read; callers must not expect one.
  EXPECT_EQ(head->downloadHandler(), nullptr);
  const auto requests = server.RequestsTo("/echo");
  EXPECT_EQ(requests.at(0).Header("Content-Type"), "application/octet-stream");
  EXPECT_EQ(requests.at(1).Header("Transfer-Encoding"), "chunked");
  EXPECT_EQ(requests.at(2).Header("Content-Type"), "");
  EXPECT_EQ(requests.at(2).Header("Content-Length"), "0");

  // A value or name that would add a header of its own is refused, and nothing is sent after.
  auto request = WebRequest::Get(server.BaseUrl() + "/echo");
  EXPECT_THROW(request->SetRequestHeader("X-A", "v\r\nX-Injected: 1"), std::invalid_argument);
  EXPECT_THROW(request->SetRequestHeader("X A", "v"), std::invalid_argument);
  // The refused headers leave the request fit to run. Once it has been sent its settings are
  // frozen, and a change throws logic_error even when the value itself is valid.
  Run(request);
  EXPECT_THROW(request->SetRequestHeader("X-Late", "v"), std::logic_error);
  EXPECT_THROW(request->SetTimeout(3), std::logic_error);
}

TEST_F(WebRequestTest, HttpsIsVerifiedAgainstTheTrustedCertificates) {
  OnlineServiceServer secure(OnlineServiceServer::Scheme::Https);
  secure.SetReply("GET", "/ok", ScriptedReply::Status(200, "secret"));

  auto untrusted = WebRequest::Get(secure.BaseUrl() + "/ok");
  Run(untrusted);  // the system's authorities do not know the test's certificate
  EXPECT_TRUE(untrusted->isNetworkError());
  EXPECT_EQ(untrusted->error(), "Unable to complete SSL connection");

  WebRequest::SetTrustedCertificates(secure.CertificatePem());
  auto trusted = WebRequest::Get(secure.BaseUrl() + "/ok");
  Run(trusted);
  EXPECT_EQ(trusted->downloadHandler()->text(), "secret");

  // A trusted certificate for another name: the host name check refuses it.
  OnlineServiceServer misnamed(OnlineServiceServer::Scheme::Https, "service.test");
  misnamed.SetReply("GET", "/ok", ScriptedReply::Status(200, "secret"));
  // This certificate is itself trusted, so the failure below comes from the name and not from an
  // unknown issuer.
  WebRequest::SetTrustedCertificates(misnamed.CertificatePem());
  auto wrongName = WebRequest::Get(misnamed.BaseUrl() + "/ok");
  Run(wrongName);
  EXPECT_TRUE(wrongName->isNetworkError());
  EXPECT_EQ(wrongName->error(), "Unable to complete SSL connection");
  EXPECT_TRUE(misnamed.RequestsTo("/ok").empty());
  // The one request is the trusted one; the untrusted attempt ended in the handshake, before its
  // GET was written.
  EXPECT_EQ(secure.RequestsTo("/ok").size(), 1u);
}

TEST_F(WebRequestTest, EngineEndAbortsRequestsInFlight) {
  server.SetReply("GET", "/slow", ScriptedReply::Status(200).Delay(5.0));
  auto request = WebRequest::Get(server.BaseUrl() + "/slow");
  request->SendWebRequest();
  StepFrames(2);
  RestartEngine();
  // No frame is stepped after the restart, so the request must already be done when RestartEngine
  // returns; whoever still holds it is not left waiting.
  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(request->error(), "Request aborted");
}

TEST(WebRequestEscapeTest, EscapesEveryByteButTheUnreservedOnes) {
  struct Case {
    std::string text;
    std::string escaped;
  };
  // Escaping works on UTF-8 bytes and not on characters: ü becomes the two escapes %C3%BC, and 東
  // becomes three. The last row passes the length 5, because the string would otherwise end at its
  // NUL.
  const std::vector<Case> cases = {
      {"", ""},
      {"AZaz09-_.~", "AZaz09-_.~"},
      {"a b+c&d=e/f?", "a%20b%2Bc%26d%3De%2Ff%3F"},
      {"Zürich 東", "Z%C3%BCrich%20%E6%9D%B1"},
      {std::string("nul\0x", 5), "nul%00x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.escaped);
    EXPECT_EQ(WebRequest::EscapeURL(c.text), c.escaped);
    EXPECT_EQ(WebRequest::UnEscapeURL(c.escaped), c.text);
  }
  // Unescaping is lenient: a plus reads as a space although EscapeURL writes %20, and a percent
  // sign without two hex digits after it, as in "%2x" or at the end, stays as it is.
  EXPECT_EQ(WebRequest::UnEscapeURL("a+b%2x%"), "a b%2x%");
}

}  // namespace
}  // namespace platform::engine
