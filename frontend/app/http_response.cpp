/*
 * Reads the finished engine request through null-tolerant accessors, so a default-constructed
 * response gives status 0, empty text and absent values. It also extracts a localisation key from
 * the reply text kept in a failure.
 */
#include "frontend/app/http_response.h"

#include <nlohmann/json.hpp>

#include "frontend/app/online_service_protocol.h"

namespace frontend {

std::string HttpResponse::Text() const {
  if (!Request || !Request->downloadHandler()) return {};
  return Request->downloadHandler()->text();
}

std::optional<std::vector<uint8_t>> HttpResponse::Data() const {
  if (!Request || !Request->downloadHandler()) return std::nullopt;
  return Request->downloadHandler()->data();
}

std::optional<std::string> HttpResponse::Error() const {
  if (!Request || Request->error().empty()) return std::nullopt;
  return Request->error();
}

int64_t HttpResponse::StatusCode() const { return Request ? Request->responseCode() : 0; }

std::map<std::string, std::string> HttpResponse::Headers() const {
  return Request ? Request->GetResponseHeaders() : std::map<std::string, std::string>{};
}

std::optional<std::string> HttpResponse::FindHeader(std::string_view name) const {
  if (!Request) return std::nullopt;
  // An empty value is reported as absent, so a header sent without a value looks like a missing
  // one.
  std::string value = Request->GetResponseHeader(name);
  if (value.empty()) return std::nullopt;
  return value;
}

std::string HttpRequestException::ErrorKey() const {
  // Parsing runs with exceptions off: text that is not JSON gives a discarded value, which is no
  // object, so the raw text is returned, as it is when the member is missing or no string.
  const nlohmann::json reply = nlohmann::json::parse(Response, nullptr, false);
  if (reply.is_object()) {
    const auto it = reply.find(OnlineServiceProtocol::Json::kErrorKey);
    if (it != reply.end() && it->is_string()) return it->get<std::string>();
  }
  return Response;
}

}  // namespace frontend
