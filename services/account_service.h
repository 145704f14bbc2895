#pragma once

// The account service's answers on the local services: the SDK's login, registration, code,
// guest, token check, binding and real-name requests over the accounts of a ServiceStore, in
// the encrypted and signed forms the SDK speaks (AES of the JSON under the shared key for
// "sdk/*.do" and "aes/*", DES hex passwords, form posts under "login/*"), with the keys of the
// deployment (AccountKeys; the local services make them at first start). The configuration host
// serves the SDK's online configuration file once it is given one (ServeSdkConfig); the other
// hosts' calls the SDK makes at start (logs, region) answer as a service with nothing to tell.
// A guest's play time is counted by the SDK's heartbeats (HeartbeatReport) and told in the
// guest's login replies as the seconds left of its hour in the period ("usableTime").
//
// A code sent to a phone is written to the service's log ("AccountService"), which stands in
// for the phone's message; no password or token is.
//
//   AccountService accounts(store, keys);
//   ServiceReply reply = accounts.Answer(request);   // inside the request's transaction

#include <optional>
#include <string>
#include <utility>

#include "services/service_exchange.h"
#include "services/service_store.h"

namespace services {

struct AccountKeys {
  std::string aesKey;
  std::string aesIv;
  std::string desKey;
};

// The ciphers the SDK and the account service share: the encrypted bodies (Base64 of AES-CBC)
// and the passwords (lower hex of DES-ECB). Empty texts where they do not open.
class AccountCipher {
 public:
  explicit AccountCipher(AccountKeys keys) : keys_(std::move(keys)) {}
  std::string Seal(const std::string& json) const;
  std::string Open(const std::string& base64) const;
  std::string SealPassword(const std::string& plain) const;
  std::optional<std::string> OpenPassword(const std::string& hex) const;

 private:
  AccountKeys keys_;
};

class AccountService {
 public:
  // `logmonitorSalt`: what the SDK signs its log-monitor posts, the heartbeat among them, with.
  AccountService(ServiceStore& store, AccountKeys keys, std::string logmonitorSalt);

  ServiceReply Answer(const ServiceRequest& request);
  // The signed and enciphered configuration file (SdkConfigRecord::Seal) that the
  // configuration host answers from now on; until then it answers 404, and the SDK keeps its
  // built-in table.
  void ServeSdkConfig(std::string file) { sdkConfigFile_ = std::move(file); }

 private:
  ServiceReply Encrypted(const ServiceRequest& request);
  ServiceReply Registration(const ServiceRequest& request);
  // A signed beat of a known account adds to its play time.
  ServiceReply Heartbeat(const ServiceRequest& request);
  // The decrypted request's answer: {"status", "message", "data"}.
  std::string AnswerJson(const std::string& path, const std::string& fieldsJson);

  ServiceStore& store_;
  std::string logmonitorSalt_;
  AccountCipher cipher_;
  std::string sdkConfigFile_;
};

}  // namespace services
