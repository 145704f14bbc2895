#pragma once

// The description of one request of HttpClient: URI, method, query parameters, headers, one of
// several body forms, time-out and retry settings. The caller makes it (shared, so that it can
// abort the request later), hands it to an HttpClient operation, and the client stores the
// engine request of the current attempt in it.
//
//   auto options = std::make_shared<HttpRequestOptions>();
//   options->Uri = base + "/status";
//   options->Params().Set("page", "2");
//   options->Retries = 0;
//   HttpClient::Get<StatusRecord>(options).Then(...);
//
// Other parts of the front end call LogDetails "EnableDebug", KeepResponseText
// "ParseResponseBody" and BodyText "BodyString"; they are these fields. The engine's requests
// always verify TLS, so there is no certificate handler to pass. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/web/web_request.h"
#include "platform/engine/web/www_form.h"

namespace frontend {

class HttpRequestException;

// A dictionary of texts in insertion order (headers, query parameters, form fields); names are
// compared exactly.
class TextDictionary {
 public:
  using Entry = std::pair<std::string, std::string>;
  TextDictionary() = default;
  TextDictionary(std::initializer_list<Entry> entries) : entries_(entries) {}

  // Replaces the value of an existing name in place, else appends.
  void Set(std::string name, std::string value);
  bool Remove(std::string_view name);
  const std::string* Find(std::string_view name) const;
  bool Contains(std::string_view name) const { return Find(name) != nullptr; }
  void Clear() { entries_.clear(); }
  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

class HttpRequestOptions {
 public:
  // The URI without the query parameters.
  std::optional<std::string> Uri;
  std::optional<std::string> Method;
  // Sent as its JSON text when present (wins over BodyText).
  std::optional<nlohmann::json> Body;
  std::optional<std::string> BodyText;
  std::optional<std::vector<uint8_t>> BodyBytes;
  // Seconds; absent: no time-out.
  std::optional<int32_t> Timeout = 20;
  // When not empty, replaces the computed content type.
  std::optional<std::string> ContentType;
  // Retries after network failures, and the scaled-time wait before each (a POST is retried
  // only when it never left: HttpClient's header says why).
  int32_t Retries = 2;
  float RetryDelay = 0.5f;
  // Called before each retry with the failure and the attempt number (1, 2, ...).
  std::function<void(const HttpRequestException&, int32_t)> OnRetry;
  // Log a failed request's summary as an error (EnableDebug).
  bool LogDetails = true;
  std::optional<bool> ChunkedTransfer;
  std::optional<bool> Use100Continue = true;
  std::optional<int32_t> RedirectLimit;
  // An HTTP error status counts as success.
  bool AcceptHttpErrors = false;
  // A form posted by the engine's own form post (POST only).
  std::shared_ptr<platform::engine::WWWForm> Form;
  // URL-encoded fields, or multipart sections, as the body.
  std::optional<TextDictionary> FormFields;
  std::optional<platform::engine::MultipartSections> MultipartSections;
  std::shared_ptr<platform::engine::UploadHandler> UploadHandler;
  std::shared_ptr<platform::engine::DownloadHandler> DownloadHandler;
  // Read the response text into errors and replies (ParseResponseBody).
  bool KeepResponseText = true;
  // Counted as blocking input by the online service while it runs.
  bool BlocksInput = true;
  // The engine request of the current attempt.
  std::shared_ptr<platform::engine::WebRequest> WebRequest;
  bool Aborted = false;
  // Use the default content type when the headers give none.
  bool ApplyDefaultContentType = true;

  // Created empty on first use; replaceable.
  TextDictionary& Headers() { return Ensure(headers_); }
  void SetHeaders(TextDictionary headers) { headers_ = std::move(headers); }
  TextDictionary& Params() { return Ensure(params_); }
  void SetParams(TextDictionary params) { params_ = std::move(params); }
  bool HasParams() const { return params_.has_value() && !params_->empty(); }

  // Aborts the current attempt (which is then not retried); nothing without one or twice.
  void Abort();
  // The request header's value: from the engine request when there is one, else from Headers.
  std::optional<std::string> FindHeader(std::string_view name) const;
  float UploadProgress() const;
  uint64_t UploadedByteCount() const;
  float DownloadProgress() const;
  uint64_t DownloadedByteCount() const;

 private:
  static TextDictionary& Ensure(std::optional<TextDictionary>& d) {
    if (!d) d.emplace();
    return *d;
  }
  std::optional<TextDictionary> headers_;
  std::optional<TextDictionary> params_;
};

}  // namespace frontend
