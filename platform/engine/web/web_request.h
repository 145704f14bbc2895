#pragma once

// HTTP(S) requests of the engine: one WebRequest per exchange, sent on libcurl's multi interface
// and advanced once per frame (frame step 10, after the coroutines), so nothing blocks and no
// thread is started. A coroutine awaits the operation that SendWebRequest returns; it resumes in
// the coroutine pass after the request finished, at any time scale.
//
//   auto request = WebRequest::Get(url);
//   request->SetRequestHeader("Accept", "application/json");
//   request->SetTimeout(20);
//   const auto sending = request->SendWebRequest();   // a named operation (see coroutine.h)
//   co_await sending;
//   if (request->isNetworkError()) ...            // no usable answer: refused, time-out, abort
//   else if (request->isHttpError()) ...          // an answer with status >= 400
//   else Use(request->downloadHandler()->text());
//
// Outcomes (our rules): a transfer that fails (connection refused, name not found, time-out,
// abort, TLS failure, a reply cut off, too many redirects, a refused redirect, plain http where
// it is not allowed, a reply body over kMaxReplyBytes) is a network error, whatever status line
// may have arrived; otherwise a status of 400 or more is an HTTP error. The two are never both
// set. error() holds a text for either ("Request timeout", "HTTP/1.1 404 Not Found").
// requestNotSent() tells the network errors after which no byte of the request reached a
// server (the connection was never made), so that a caller may send even a POST again.
//
// TLS is always verified (peer and host name). SetTrustedCertificates replaces the system's
// certificate authorities for this engine's requests (a test trusts its local server's own
// certificate); nothing turns verification off. Only http and https URLs are fetched, also on
// redirects, and plain http only where the engine's setting allows it (below).
//
// Redirects (301, 302, 303, 307, 308 with a Location) are followed by the request itself, each
// hop a fresh exchange within the one time-out: a 303, and a 301 or 302 after a POST, go on as a
// GET without the body; the others send the method and the body again. A redirect from https
// to plain http fails the request ("Redirect refused: it leaves https"), and so does a redirect
// to another origin (scheme, host, port) that would send the body again ("Redirect refused: it
// would send the body to another origin"). To another origin only the headers that
// base::HttpRedirect lists go on (Accept, User-Agent ...): credentials of any name
// (Authorization, Proxy-Authorization, Cookie, a session token) never do.
//
// The engine's settings for its web requests, per running engine (a new engine starts with the
// defaults):
// - SetPlainHttpAllowed (default false): whether plain http URLs are fetched at all; refused ones
//   fail at once with "Plain http is not allowed". Tests against a local plain-HTTP server allow
//   it; a shipped game never does.
// - SetTrustedCertificates (default: the system's authorities), above.
// - A request's time-out is kDefaultTimeoutSeconds unless it sets another; a reply body over
//   kMaxReplyBytes fails the request ("Reply too large") instead of being kept.
//
// A request is sent once. Its handlers and settings are fixed once it is sent; setting them
// later throws std::logic_error. The engine keeps a request in flight alive; when the engine
// ends, requests still in flight end as aborted. Main thread only.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/core/async_operation.h"

namespace platform::engine {

class WebRequest;
class WWWForm;

// The body sent with a request.
class UploadHandler {
 public:
  virtual ~UploadHandler() = default;
  const std::vector<uint8_t>& data() const { return data_; }
  // The Content-Type header sent when the request sets none (empty: application/octet-stream).
  const std::string& contentType() const { return contentType_; }
  void SetContentType(std::string type) { contentType_ = std::move(type); }

 protected:
  explicit UploadHandler(std::vector<uint8_t> data) : data_(std::move(data)) {}

 private:
  std::vector<uint8_t> data_;
  std::string contentType_;
};

// An upload of bytes held in memory.
class UploadHandlerRaw final : public UploadHandler {
 public:
  explicit UploadHandlerRaw(std::vector<uint8_t> data) : UploadHandler(std::move(data)) {}
};

// Where the reply body goes.
class DownloadHandler {
 public:
  virtual ~DownloadHandler() = default;
  // Called with each piece of the body as it arrives.
  virtual void ReceiveData(const uint8_t* bytes, std::size_t count) = 0;
  // The reply body so far; empty for handlers that keep nothing.
  virtual const std::vector<uint8_t>& data() const;
  // data() as text (UTF-8, unchanged).
  std::string text() const;
};

// Keeps the whole reply body in memory.
class DownloadHandlerBuffer final : public DownloadHandler {
 public:
  void ReceiveData(const uint8_t* bytes, std::size_t count) override;
  const std::vector<uint8_t>& data() const override { return data_; }

 private:
  std::vector<uint8_t> data_;
};

// One part of a multipart/form-data body.
class IMultipartFormSection {
 public:
  virtual ~IMultipartFormSection() = default;
  virtual const std::string& sectionName() const = 0;
  virtual const std::vector<uint8_t>& sectionData() const = 0;
  // Empty: no filename parameter.
  virtual const std::string& fileName() const = 0;
  // Empty: no Content-Type line.
  virtual const std::string& contentType() const = 0;
};

// A field: a name and its value.
class MultipartFormDataSection final : public IMultipartFormSection {
 public:
  MultipartFormDataSection(std::string name, std::string_view value, std::string contentType = {});
  MultipartFormDataSection(std::string name, std::vector<uint8_t> data,
                           std::string contentType = {});
  const std::string& sectionName() const override { return name_; }
  const std::vector<uint8_t>& sectionData() const override { return data_; }
  const std::string& fileName() const override { return fileName_; }
  const std::string& contentType() const override { return contentType_; }

 private:
  std::string name_;
  std::vector<uint8_t> data_;
  std::string fileName_;
  std::string contentType_;
};

// A file: a name, its bytes, a file name and a type (application/octet-stream when empty).
class MultipartFormFileSection final : public IMultipartFormSection {
 public:
  MultipartFormFileSection(std::string name, std::vector<uint8_t> data, std::string fileName,
                           std::string contentType = {});
  const std::string& sectionName() const override { return name_; }
  const std::vector<uint8_t>& sectionData() const override { return data_; }
  const std::string& fileName() const override { return fileName_; }
  const std::string& contentType() const override { return contentType_; }

 private:
  std::string name_;
  std::vector<uint8_t> data_;
  std::string fileName_;
  std::string contentType_;
};

using MultipartSections = std::vector<std::shared_ptr<IMultipartFormSection>>;

// The operation a coroutine awaits; done when its request is.
class WebRequestAsyncOperation final : public AsyncOperation {
 public:
  explicit WebRequestAsyncOperation(std::shared_ptr<WebRequest> request)
      : request_(std::move(request)) {}
  const std::shared_ptr<WebRequest>& webRequest() const { return request_; }

 private:
  std::shared_ptr<WebRequest> request_;
};

class WebRequest : public std::enable_shared_from_this<WebRequest> {
 public:
  static constexpr std::string_view kHttpVerbGET = "GET";
  static constexpr std::string_view kHttpVerbHEAD = "HEAD";
  static constexpr std::string_view kHttpVerbPOST = "POST";
  static constexpr std::string_view kHttpVerbPUT = "PUT";
  static constexpr std::string_view kHttpVerbDELETE = "DELETE";
  static constexpr std::string_view kHttpVerbCREATE = "CREATE";
  // Redirects followed before the request fails (our default).
  static constexpr int32_t kDefaultRedirectLimit = 32;
  // The time-out of a request that sets none: a server that takes a request and never answers
  // must not keep it in flight for the life of the engine.
  static constexpr int32_t kDefaultTimeoutSeconds = 30;
  // The largest reply body kept (16 MiB), as the phone layer's URL sessions.
  static constexpr uint64_t kMaxReplyBytes = uint64_t{16} << 20;

  // Requests are shared (the engine holds the ones in flight): make them with Create or the
  // verb helpers.
  static std::shared_ptr<WebRequest> Create(std::string url = {}, std::string method = "GET");
  // GET with a buffer for the reply.
  static std::shared_ptr<WebRequest> Get(std::string url);
  // DELETE and HEAD without handlers.
  static std::shared_ptr<WebRequest> Delete(std::string url);
  static std::shared_ptr<WebRequest> Head(std::string url);
  // POST of a text as the URL-encoded form body it already is.
  static std::shared_ptr<WebRequest> Post(std::string url, std::string_view postData);
  // POST of a form: its bytes and its Content-Type.
  static std::shared_ptr<WebRequest> Post(std::string url, const WWWForm& form);
  // POST of multipart sections with a fresh boundary.
  static std::shared_ptr<WebRequest> Post(std::string url, const MultipartSections& sections);
  // PUT of bytes.
  static std::shared_ptr<WebRequest> Put(std::string url, std::vector<uint8_t> body);

  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  const std::string& url() const { return url_; }
  void SetUrl(std::string url);
  const std::string& method() const { return method_; }
  void SetMethod(std::string method);

  // Throws std::invalid_argument for a name that is not an HTTP token or a value with a line
  // break or NUL (it would add headers of its own).
  void SetRequestHeader(const std::string& name, const std::string& value);
  // Empty when not set. Names compare without regard to case.
  std::string GetRequestHeader(std::string_view name) const;

  const std::shared_ptr<UploadHandler>& uploadHandler() const { return upload_; }
  void SetUploadHandler(std::shared_ptr<UploadHandler> handler);
  const std::shared_ptr<DownloadHandler>& downloadHandler() const { return download_; }
  void SetDownloadHandler(std::shared_ptr<DownloadHandler> handler);

  // Seconds of real time for the whole exchange, redirects included (kDefaultTimeoutSeconds
  // unless set); 0 waits as long as it takes.
  int32_t timeout() const { return timeout_; }
  void SetTimeout(int32_t seconds);
  // Redirects followed; more make the request fail; 0 follows none; -1 follows any number.
  int32_t redirectLimit() const { return redirectLimit_; }
  void SetRedirectLimit(int32_t limit);
  // Sends the body in chunks of unannounced length.
  bool chunkedTransfer() const { return chunkedTransfer_; }
  void SetChunkedTransfer(bool on);
  // Waits for "100 Continue" before a large body (libcurl's rule); off sends it at once.
  bool useHttpContinue() const { return useHttpContinue_; }
  void SetUseHttpContinue(bool on);

  // Starts the exchange; a second call throws std::logic_error. A request aborted before it was
  // sent is done at once, as aborted.
  std::shared_ptr<WebRequestAsyncOperation> SendWebRequest();
  // Ends the exchange now as a network error ("Request aborted"); nothing after it is done.
  void Abort();
  // Releases the transfer (an unfinished one is aborted); the results stay readable.
  void Dispose();

  bool isDone() const { return done_; }
  bool isNetworkError() const { return networkError_; }
  bool isHttpError() const { return !networkError_ && responseCode_ >= 400; }
  // A network error after which the request provably reached no server: it was refused before
  // it went (plain http, a bad URL, aborted before it was sent), or its connection failed
  // before any of it was written (no address, connection refused, the TLS handshake failed or
  // timed out). False for every other outcome: after a time-out, a cut connection or a refused
  // redirect the server may have taken it.
  bool requestNotSent() const { return networkError_ && notSent_; }
  // The status of the last answer (0 when none came).
  int64_t responseCode() const { return responseCode_; }
  // Empty while all is well; see the top of the file.
  const std::string& error() const { return error_; }
  // The headers of the last answer, names as sent; a repeated header keeps its last value.
  const std::map<std::string, std::string>& GetResponseHeaders() const { return responseHeaders_; }
  // Empty when missing. Names compare without regard to case.
  std::string GetResponseHeader(std::string_view name) const;

  float uploadProgress() const;
  float downloadProgress() const;
  uint64_t uploadedBytes() const { return uploadedBytes_; }
  uint64_t downloadedBytes() const { return downloadedBytes_; }

  // Forms.
  // 40 characters from digits and letters.
  static std::vector<uint8_t> GenerateBoundary();
  // The parts, each opened by "--" + boundary; the caller adds the closing "--" + boundary +
  // "--". Names and file names are quoted with '"', CR and LF percent-encoded.
  static std::vector<uint8_t> SerializeFormSections(const MultipartSections& sections,
                                                    const std::vector<uint8_t>& boundary);
  // name=value pairs joined with '&', each escaped with EscapeURL.
  static std::vector<uint8_t> SerializeSimpleForm(
      const std::vector<std::pair<std::string, std::string>>& fields);

  // Percent-encoding of every byte but A-Z, a-z, 0-9, '-', '_', '.' and '~' (upper-case hex).
  static std::string EscapeURL(std::string_view text);
  // The reverse; '+' becomes a space; a '%' without two hex digits stays as it is.
  static std::string UnEscapeURL(std::string_view text);

  // The certificate authorities (PEM) that this engine's HTTPS requests trust instead of the
  // system's; empty restores the system's.
  static void SetTrustedCertificates(std::string pem);
  // Whether this engine fetches plain http URLs (see the top of the file).
  static void SetPlainHttpAllowed(bool allowed);
  static bool PlainHttpAllowed();

 private:
  friend class WebRequestSystem;
  friend struct WebRequestCallbacks;
  // One exchange of the request: the first, or one a redirect leads to.
  struct Hop {
    std::string url;
    std::string method;
    bool withBody = false;
    std::vector<std::pair<std::string, std::string>> headers;
  };

  WebRequest(std::string url, std::string method);
  void RequireUnsent(const char* what) const;
  // The engine's side: the transfer finished with libcurl's code.
  void Finish(int curlCode, const std::string& detail);
  // Ends a request that was refused before anything was sent.
  void Refuse(std::string why);
  void Complete();

  std::string url_;
  std::string method_;
  std::vector<std::pair<std::string, std::string>> requestHeaders_;
  std::shared_ptr<UploadHandler> upload_;
  std::shared_ptr<DownloadHandler> download_;
  int32_t timeout_ = kDefaultTimeoutSeconds;
  int32_t redirectLimit_ = kDefaultRedirectLimit;
  bool chunkedTransfer_ = false;
  bool useHttpContinue_ = true;

  bool sent_ = false;
  bool done_ = false;
  bool aborted_ = false;
  bool networkError_ = false;
  bool notSent_ = false;
  int64_t responseCode_ = 0;
  std::string error_;
  std::string statusLine_;
  std::map<std::string, std::string> responseHeaders_;
  // The current answer's Location, the redirects followed so far, and why one was refused.
  std::string location_;
  int32_t redirectsFollowed_ = 0;
  std::string redirectRefusal_;
  // The exchange in flight, the one its redirect leads to (while that is to be followed), and
  // the real-time end of the whole request (steady clock, milliseconds; 0: none).
  Hop hop_;
  std::optional<Hop> nextHop_;
  int64_t deadlineMs_ = 0;
  bool replyTooLarge_ = false;
  uint64_t uploadedBytes_ = 0;
  uint64_t downloadedBytes_ = 0;
  int64_t expectedDownload_ = -1;
  std::weak_ptr<WebRequestAsyncOperation> operation_;
  // The transfer while in flight (a CURL easy handle, owned by the engine's web system).
  void* transfer_ = nullptr;
  void* headerList_ = nullptr;
  char errorBuffer_[256] = {};
};

}  // namespace platform::engine
