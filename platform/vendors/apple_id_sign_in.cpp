/*
 * Stands in for Apple ID sign-in: each request is recorded first, then a scripted answer picks
 * which callback is delivered. Perform checks the answer for an error, then a password, and falls
 * back to an Apple ID credential with default values, so having no script means success. Revoke
 * posts a notification and leaves what CredentialState answers unchanged.
 */
#include "platform/vendors/apple_id_sign_in.h"

#include <utility>

#include "platform/phone/device.h"
#include "platform/phone/notification_center.h"

namespace platform::vendors {

using platform::phone::Secret;
using platform::phone::Value;

namespace {

// A missing key and a value that is not a string both give nullopt, so callers can put one default
// on either.
std::optional<std::string> Text(const Value& v, const char* key) {
  const auto it = v.find(key);
  if (it == v.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

bool RecordingAppleIdSignIn::Available() {
  return platform::phone::Device::SystemVersionAtLeast(13);
}

void RecordingAppleIdSignIn::Perform(const std::vector<AppleIdRequest>& requests,
                                     AppleIdCallbacks callbacks) {
  Value asked = Value::array();
  for (const auto& r : requests) {
    asked.push_back({{"kind", r.kind == AppleIdRequest::Kind::AppleId ? "appleId" : "password"},
                     {"scopes", r.scopes}});
  }
  Record("perform", asked);
  // Below system version 13 the call is recorded but no callback runs.
  if (!Available()) return;
  const Value answer = Answer("perform").value_or(Value::object());
  if (answer.contains("error")) {
    // An error that is not an integer is reported as code 0.
    const int64_t code = answer["error"].is_number_integer() ? answer["error"].get<int64_t>() : 0;
    Deliver([callbacks = std::move(callbacks), code] {
      if (callbacks.error) callbacks.error(code);
    });
    return;
  }
  // The answer decides the credential kind; the kinds asked for are recorded but not consulted.
  if (auto user = Text(answer, "password")) {
    ApplePasswordCredential credential{*user, Secret(answer.value("secret", std::string()))};
    Deliver([callbacks = std::move(callbacks), credential] {
      if (callbacks.password) callbacks.password(credential);
    });
    return;
  }
  AppleIdCredential credential;
  credential.user = Text(answer, "user").value_or("apple.0001");
  credential.identityToken = Secret(Text(answer, "identityToken").value_or("apple-identity"));
  credential.authorizationCode = Secret(Text(answer, "authorizationCode").value_or("apple-code"));
  credential.givenName = Text(answer, "givenName");
  credential.familyName = Text(answer, "familyName");
  Deliver([callbacks = std::move(callbacks), credential] {
    if (callbacks.appleId) callbacks.appleId(credential);
  });
}

void RecordingAppleIdSignIn::CredentialState(const std::string& user, StateDone done) {
  Record("credentialState", user);
  const Value answer = Answer("credentialState").value_or(Value("authorized"));
  std::optional<int64_t> error;
  AppleIdCredentialState state = AppleIdCredentialState::Authorized;
  if (answer.is_object() && answer.contains("error")) {
    error = answer["error"].is_number_integer() ? answer["error"].get<int64_t>() : 0;
    // A failed query still passes a state beside the error; NotFound keeps it from reading as
    // authorized.
    state = AppleIdCredentialState::NotFound;
  } else if (answer == "revoked") {
    state = AppleIdCredentialState::Revoked;
  } else if (answer == "notFound") {
    state = AppleIdCredentialState::NotFound;
  } else if (answer == "transferred") {
    state = AppleIdCredentialState::Transferred;
  }
  if (done) Deliver([done = std::move(done), state, error] { done(state, error); });
}

void RecordingAppleIdSignIn::Revoke(const std::string& user) {
  Record("revoke", user);
  platform::phone::NotificationCenter::Default().Post(kCredentialRevoked, nullptr,
                                                      Value{{"user", user}});
}

}  // namespace platform::vendors
