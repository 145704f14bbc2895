#pragma once

// The outcome of one HttpClient exchange: HttpResponse wraps the finished engine request of the
// attempt that is reported; HttpRequestException is the failure that the client reports (and
// that its promise forms reject with).
//
//   try { std::rethrow_exception(e); } catch (const HttpRequestException& failure) {
//     if (failure.IsNetworkError) ShowConnectionError();
//     else if (failure.StatusCode == 400) Show(failure.ErrorKey());
//   }

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/web/web_request.h"

namespace frontend {

class HttpResponse {
 public:
  HttpResponse() = default;
  explicit HttpResponse(std::shared_ptr<platform::engine::WebRequest> request)
      : Request(std::move(request)) {}

  std::shared_ptr<platform::engine::WebRequest> Request;

  // The download handler's text; empty when there is nothing to read.
  std::string Text() const;
  // The download handler's bytes; absent when there is nothing to read.
  std::optional<std::vector<uint8_t>> Data() const;
  // The engine request's error text; absent when the exchange had no error.
  std::optional<std::string> Error() const;
  int64_t StatusCode() const;
  std::map<std::string, std::string> Headers() const;
  std::optional<std::string> FindHeader(std::string_view name) const;
};

class HttpRequestException : public std::runtime_error {
 public:
  // The response text of a request whose options keep no response text.
  static constexpr std::string_view kResponseNotKept = "(response not kept)";

  HttpRequestException() : std::runtime_error("") {}
  explicit HttpRequestException(const std::string& message) : std::runtime_error(message) {}
  HttpRequestException(const std::string& message, bool isHttpError, bool isNetworkError,
                       int64_t statusCode, std::string response, std::string requestUri)
      : std::runtime_error(message),
        IsHttpError(isHttpError),
        IsNetworkError(isNetworkError),
        StatusCode(statusCode),
        Response(std::move(response)),
        RequestUri(std::move(requestUri)) {}

  bool IsHttpError = false;
  // No usable answer came (refused, time-out, abort, cut off).
  bool IsNetworkError = false;
  int64_t StatusCode = 0;
  // Filled by the typed forms: the response's error text, else this exception's message.
  std::optional<std::string> ReplyText;
  // The response text (kResponseNotKept when the options keep none).
  std::string Response;
  std::string RequestUri;
  // Set by the typed promise forms, as ReplyText.
  std::string ServerMessage;

  // The localisation key of a rejected request: the "error" member of a JSON reply
  // (OnlineServiceProtocol::Json::kErrorKey), else the response text itself.
  std::string ErrorKey() const;
};

}  // namespace frontend
