#pragma once

// The platform's Sign in with Apple as the SDK's Apple adapter and the overseas binding panel
// use it (system 13 and later): one authorization performed with a list of requests (an Apple
// ID request with scopes, a password request), answered by a credential or an error; the
// credential state of a user; and the revocation notification. And its stand-in (service name
// "apple_id").
//
//   auto& apple = Registry::Get().AppleId();
//   if (apple.Available()) apple.Perform({AppleIdRequest{}}, callbacks);
//
// Tokens and codes are Secrets; the stand-in records none of them.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/phone/secret.h"
#include "platform/phone/types.h"
#include "platform/vendors/stand_in.h"

namespace platform::vendors {

struct AppleIdRequest {
  enum class Kind { AppleId, Password };
  Kind kind = Kind::AppleId;
  // "email", "fullName", in the order asked.
  std::vector<std::string> scopes;
};

struct AppleIdCredential {
  std::string user;
  platform::phone::Secret identityToken;
  platform::phone::Secret authorizationCode;
  // The full name, when the player shared it (only at the first authorization).
  std::optional<std::string> givenName;
  std::optional<std::string> familyName;
};

struct ApplePasswordCredential {
  std::string user;
  platform::phone::Secret password;
};

// The authorization's outcome: one of the three is called, once.
struct AppleIdCallbacks {
  std::function<void(const AppleIdCredential&)> appleId;
  std::function<void(const ApplePasswordCredential&)> password;
  std::function<void(int64_t code)> error;
};

enum class AppleIdCredentialState { Revoked, Authorized, NotFound, Transferred };

class AppleIdSignIn {
 public:
  // Posted on the default notification centre when the player revokes the app's credential.
  static constexpr const char* kCredentialRevoked =
      "ASAuthorizationAppleIDProviderCredentialRevoked";
  // The player cancelled the authorization.
  static constexpr int64_t kCancelledCode = 1001;

  using StateDone = std::function<void(AppleIdCredentialState state, std::optional<int64_t> error)>;

  virtual ~AppleIdSignIn() = default;
  // From system 13 on.
  virtual bool Available() = 0;
  virtual void Perform(const std::vector<AppleIdRequest>& requests, AppleIdCallbacks callbacks) = 0;
  virtual void CredentialState(const std::string& user, StateDone done) = 0;
};

// Answers from its script or the settings "vendors.apple_id.<operation>":
//   perform          {"error": code} | {"password": user} | {"user", "identityToken",
//                    "authorizationCode", "givenName", "familyName"} (default user
//                    "apple.0001", no names)
//   credentialState  "authorized" | "revoked" | "notFound" | "transferred" | {"error": code}
//                    (default "authorized")
// Below system 13 Perform answers nothing at all. Completions run on the chosen queue.
class RecordingAppleIdSignIn final : public AppleIdSignIn, public StandIn {
 public:
  RecordingAppleIdSignIn() : StandIn("apple_id") {}

  bool Available() override;
  void Perform(const std::vector<AppleIdRequest>& requests, AppleIdCallbacks callbacks) override;
  void CredentialState(const std::string& user, StateDone done) override;

  // The player revokes the credential in the system's settings.
  void Revoke(const std::string& user);
};

}  // namespace platform::vendors
