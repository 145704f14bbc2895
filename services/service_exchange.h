#pragma once

// One request to the local services and its answer, as the services' answerers see them: the
// HTTP server (LocalServices) fills the request and sends the reply.

#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace services {

struct ServiceRequest {
  // The account service a host names ("login" for login.svc.test), or "online".
  std::string service;
  std::string method;
  // Without the leading "/" for the account services (their patterns are written so); with it
  // for the online service (its protocol's paths).
  std::string path;
  std::string body;
  // Query and form fields, decoded.
  std::multimap<std::string, std::string> params;
  // Names lower-cased.
  std::multimap<std::string, std::string> headers;

  std::string Param(std::string_view name) const {
    const auto it = params.find(std::string(name));
    return it == params.end() ? std::string() : it->second;
  }
  std::string Header(std::string_view name) const {
    const auto it = headers.find(std::string(name));
    return it == headers.end() ? std::string() : it->second;
  }
};

struct ServiceReply {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";

  static ServiceReply Json(int status, std::string body) {
    return ServiceReply{status, std::move(body), "application/json"};
  }
};

}  // namespace services
