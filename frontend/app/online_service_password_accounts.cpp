// OnlineService: the game's own name-and-password accounts. The password never leaves the
// device: registration sends the SHA-512 digest of password and a random salt, and the login
// asks the server for the salt first.

#include <openssl/rand.h>

#include <array>

#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"

namespace frontend {

using P = OnlineServiceProtocol;
using ServiceJson = OnlineServiceProtocol::Json;

Promise<HttpResponse> OnlineService::Register(const std::string& name, const std::string& password,
                                              const std::string& furtherText) {
  std::array<uint8_t, 32> random{};
  // The array starts as zeros, so without this check a failed call would give the account a salt
  // of 64 zero digits.
  if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1) {
    return Promise<HttpResponse>::Rejected(Failure("no random bytes for the salt"));
  }
  const std::string salt = UpperHex(random);
  Json body;
  body[std::string(ServiceJson::kName)] = name;
  // The digest covers the password followed by the salt's hexadecimal text, 64 characters for the
  // 32 bytes. LoginWithPassword must join them in the same order, or its digest will not match.
  body[std::string(ServiceJson::kPasswordDigest)] = ComputeDigest(password + salt);
  body[std::string(ServiceJson::kSalt)] = salt;
  body[std::string(ServiceJson::kFurtherText)] = furtherText;
  return HttpClient::PostBody(UrlA(P::kRegisterPath), std::move(body));
}

Promise<SessionReply> OnlineService::LoginWithPassword(const std::string& name,
                                                       const std::string& password) {
  // Name and password are copied into the lambda because the caller's strings may be gone when the
  // salt arrives. The lambda returns a second promise, whose result becomes that of the whole
  // login.
  return GetPasswordSalt(name).Then([this, name, password](const Json& saltReply) {
    const std::string salt = saltReply.value(std::string(ServiceJson::kSalt), std::string());
    const std::string digest = ComputeDigest(password + salt);
    Json body;
    body[std::string(ServiceJson::kName)] = name;
    body[std::string(ServiceJson::kPasswordDigest)] = digest;
    body[std::string(ServiceJson::kSalt)] = "";
    body[std::string(ServiceJson::kFurtherText)] = "";
    return HttpClient::PostBody<SessionReply>(UrlA(P::kPasswordLoginPath), std::move(body))
        .ThenConvert([this, digest](const SessionReply& reply) {
          // The user's name and id come from the reply, not from the typed input; the digest is
          // captured so it can be stored with them.
          SetUser(reply.name, reply.id, digest, reply.token, reply.flag, 0);
          return reply;
        });
  });
}

}  // namespace frontend
