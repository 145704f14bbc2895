// The overseas login service of the test server: its account table, its external identities
// and bindings, and its answers to the quick login, quick registration, token checks, binding
// and external sign-ins. Written from the service's side: every cookie, key and signature is
// recomputed here from the raw values with the phone layer's digests, never the SDK's builders.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/phone/codecs.h"
#include "platform/phone/digests.h"
#include "platform/phone/settings.h"
#include "testing/service_server/service_server.h"

namespace platform::phone::testing_support {
namespace {

std::string OverseasMd5Text(std::string_view text) { return HexLower(Md5(text)); }

std::string Salt() {
  const auto salt = Settings::Get().FindSecret("sdk.sign_salt");
  return salt ? salt->Reveal() : std::string();
}

std::string OverseasText(const Value& fields, const char* name) {
  const auto it = fields.find(name);
  return it != fields.end() && it->is_string() ? it->get<std::string>() : std::string();
}

Value OverseasRefusal(const std::string& status, Value message = "") {
  return Value{{"status", status},
               {"message", message.is_string() ? message.get<std::string>() : message.dump()}};
}

std::string ChannelList(const std::vector<int>& channels) {
  std::string out;
  for (const int c : channels) {
    if (!out.empty()) out += ',';
    out += std::to_string(c);
  }
  return out;
}

// The elements of a form in the order they came.
std::vector<std::string> Names(const Value& fields) {
  std::vector<std::string> out;
  for (const auto& [name, value] : fields.items()) out.push_back(name);
  return out;
}

void ExpectOrder(RecordedRequest& r, const std::vector<std::string>& expected) {
  if (Names(r.fields) != expected) {
    std::string got;
    for (const auto& n : Names(r.fields)) got += n + " ";
    r.verdict.problems.push_back("the form's elements are " + got);
  }
}

void ExpectArea(RecordedRequest& r) {
  const std::string area = OverseasText(r.fields, "area");
  if (area != "0" && area != "1") r.verdict.problems.push_back("area is \"" + area + "\"");
}

// What the game service signs for a player: its id, the application's identifier, the
// timestamp in decimal and the salt, one after the other.
Bytes GameCenterPayload(const std::string& playerId, const std::string& bundleId,
                        const std::string& timestamp, const Bytes& salt) {
  Bytes out(playerId.begin(), playerId.end());
  out.insert(out.end(), bundleId.begin(), bundleId.end());
  out.insert(out.end(), timestamp.begin(), timestamp.end());
  out.insert(out.end(), salt.begin(), salt.end());
  return out;
}

int VerifyChannel(const std::string& path) {
  if (path.ends_with("apple.do")) return 12;
  if (path.ends_with("facebookVerifySession.do")) return 2;
  if (path.ends_with("twitterVerifySession.do")) return 4;
  return 3;
}

}  // namespace

void ServiceServer::AddOverseasAccount(OverseasAccount account) {
  std::lock_guard lock(mutex_);
  const std::string name = account.username;
  overseas_[name] = std::move(account);
}

std::optional<OverseasAccount> ServiceServer::FindOverseasAccount(
    const std::string& username) const {
  std::lock_guard lock(mutex_);
  const auto it = overseas_.find(username);
  if (it == overseas_.end()) return std::nullopt;
  return it->second;
}

void ServiceServer::SetExternalIdentity(int channel, std::string token, std::string externalId) {
  std::lock_guard lock(mutex_);
  externalIds_[{channel, std::move(token)}] = std::move(externalId);
}

void ServiceServer::BindExternal(int channel, std::string externalId, std::string username) {
  std::lock_guard lock(mutex_);
  externalBindings_[{channel, externalId}] = username;
  auto it = overseas_.find(username);
  if (it != overseas_.end() && std::find(it->second.channels.begin(), it->second.channels.end(),
                                         channel) == it->second.channels.end()) {
    it->second.channels.push_back(channel);
  }
}

std::optional<std::string> ServiceServer::BoundAccountOf(int channel,
                                                         const std::string& externalId) const {
  std::lock_guard lock(mutex_);
  const auto it = externalBindings_.find({channel, externalId});
  if (it == externalBindings_.end()) return std::nullopt;
  return it->second;
}

void ServiceServer::InstallOverseasEndpoints() {
  // The stand-ins' default sign-ins.
  SetExternalIdentity(2, "fb-token", "fb-1001");
  SetExternalIdentity(4, "tw-token", "tw-2002");
  SetExternalIdentity(12, "apple-identity", "apple.0001");
  const std::pair<const char*, OverseasKind> paths[] = {
      {"login/mobile!mobileLoginPubV2.action", OverseasKind::QuickLogin},
      {"login/mobileLogin.do", OverseasKind::QuickLogin},
      {"login/mobile!fastRegisterPub.action", OverseasKind::QuickRegister},
      {"login/guestLogin.do", OverseasKind::QuickRegister},
      {"login/mobile!mobileCheckLoginDes.action", OverseasKind::Check},
      {"login/mobileCheckLogin.do", OverseasKind::Check},
      {"login/sdkCheckLogin.do", OverseasKind::NewCheck},
      {"login/checkChannelBindStatus.do", OverseasKind::BindStatus},
      {"login/bindAccount.do", OverseasKind::Bind},
      {"login/phoneLoginVerify/*.do", OverseasKind::Verify},
  };
  for (const auto& [path, kind] : paths) {
    Handle("login", path, [this, kind](RecordedRequest& r) { return Overseas(r, kind); });
  }
}

Reply ServiceServer::Overseas(RecordedRequest& r, OverseasKind kind) {
  // Parses the form and, for the login record's own forms, checks it against their tables.
  Reply reply = SignedForm(r);
  reply.json = OverseasAnswer(r, kind);
  return reply;
}

Value ServiceServer::OverseasAccountMessage(OverseasAccount& account) {
  // Called with the lock held.
  const std::string token = "ot-" + std::to_string(++issued_);
  overseasTokens_[account.sid].insert(token);
  return Value{{"sid", account.sid},
               {"username", account.username},
               {"token", token},
               {"cookie", ""},
               {"bind", ChannelList(account.channels)},
               {"timestamp", account.timestamp}};
}

Value ServiceServer::OverseasAnswer(RecordedRequest& r, OverseasKind kind) {
  auto& v = r.verdict;
  const Value& f = r.fields;
  const std::string today = Today();
  std::lock_guard lock(mutex_);
  // The account's refusals, else its reply; extra members added to the message.
  auto answer = [this](OverseasAccount& account, Value extra = Value::object()) {
    if (account.blocked) return OverseasRefusal("10003");
    if (account.heldForService) {
      return OverseasRefusal("70024", Value{{"sid", account.sid}, {"username", account.username}});
    }
    Value message = OverseasAccountMessage(account);
    message.update(extra);
    return OverseasRefusal("1", message);
  };
  switch (kind) {
    case OverseasKind::QuickLogin: {
      auto it = overseas_.find(OverseasText(f, "username"));
      if (it == overseas_.end() || it->second.password != OverseasText(f, "userpwd")) {
        return OverseasRefusal("10001");
      }
      return answer(it->second);
    }
    case OverseasKind::QuickRegister: {
      ExpectArea(r);
      const std::string name = OverseasText(f, "username");
      auto it = name.empty() ? overseas_.end() : overseas_.find(name);
      if (it != overseas_.end()) {
        if (it->second.password != OverseasText(f, "userpwd")) return OverseasRefusal("10001");
        return answer(it->second);
      }
      const uint64_t n = ++issued_;
      OverseasAccount account;
      account.username = "fguest" + std::to_string(n);
      account.password = "fpw" + std::to_string(n * 7919U);
      account.sid = std::to_string(700000 + n);
      account.timestamp = std::to_string(1700000000 + n);
      auto& stored = overseas_[account.username] = account;
      return answer(stored, Value{{"userpwd", stored.password}});
    }
    case OverseasKind::NewCheck:
      ExpectArea(r);
      [[fallthrough]];
    case OverseasKind::Check: {
      const std::string sid = OverseasText(f, "sid");
      for (auto& [name, account] : overseas_) {
        if (account.sid != sid) continue;
        const auto tokens = overseasTokens_.find(sid);
        if (tokens == overseasTokens_.end() || !tokens->second.contains(OverseasText(f, "token"))) {
          return OverseasRefusal("10005");
        }
        return answer(account);
      }
      return OverseasRefusal("10005");
    }
    case OverseasKind::BindStatus: {
      ExpectOrder(r, {"cid", "game", "channelType", "cookie"});
      const std::string cid = OverseasText(f, "cid");
      if (OverseasText(f, "cookie") !=
          OverseasMd5Text("(" + cid + "%" + Salt() + "%" + today + ")")) {
        v.problems.push_back("the cookie does not verify");
        return OverseasRefusal("99999");
      }
      v.signatureOk = true;
      const int channel = std::atoi(OverseasText(f, "channelType").c_str());
      const bool bound = externalBindings_.contains({channel, cid});
      return OverseasRefusal("1", Value{{"bindStatus", bound ? "1" : "0"}});
    }
    case OverseasKind::Bind: {
      ExpectOrder(r, {"username", "game", "cid", "channelType", "cookie", "area"});
      ExpectArea(r);
      const std::string name = OverseasText(f, "username");
      const std::string cid = OverseasText(f, "cid");
      if (OverseasText(f, "cookie") !=
          OverseasMd5Text("(" + name + "%" + cid + "%" + Salt() + "%" + today + ")")) {
        v.problems.push_back("the cookie does not verify");
        return OverseasRefusal("99999");
      }
      v.signatureOk = true;
      auto it = overseas_.find(name);
      if (it == overseas_.end()) return OverseasRefusal("10002");
      if (it->second.blocked) return OverseasRefusal("10003");
      if (it->second.heldForService)
        return OverseasRefusal("70024", Value{{"sid", it->second.sid}});
      const int channel = std::atoi(OverseasText(f, "channelType").c_str());
      const auto bound = externalBindings_.find({channel, cid});
      if (bound != externalBindings_.end() && bound->second != name)
        return OverseasRefusal("20001");
      externalBindings_[{channel, cid}] = name;
      auto& channels = it->second.channels;
      if (std::find(channels.begin(), channels.end(), channel) == channels.end()) {
        channels.push_back(channel);
      }
      return OverseasRefusal("1", Value{{"username", name}, {"bind", ChannelList(channels)}});
    }
    case OverseasKind::Verify: {
      const int channel = VerifyChannel(r.path);
      std::vector<std::string> order = {"token", "game", "channelNo", "serial"};
      std::string externalId;
      bool verified = false;
      if (channel == 3) {
        if (f.contains("playerId")) {
          for (const char* e :
               {"playerId", "packageName", "signature", "publicKeyUrl", "salt", "timestamp"}) {
            order.push_back(e);
          }
          externalId = OverseasText(f, "playerId");
          const auto key = Settings::Get().FindSecret("vendors.game_center.signing_key");
          const auto signature = Base64DecodeStrict(OverseasText(f, "signature"));
          const auto salt = Base64DecodeStrict(OverseasText(f, "salt"));
          if (key && signature && salt) {
            const auto mac = HmacSha1(key->RevealBytes(),
                                      GameCenterPayload(externalId, OverseasText(f, "packageName"),
                                                        OverseasText(f, "timestamp"), *salt));
            verified = Bytes(mac.begin(), mac.end()) == *signature;
          }
          if (!verified) v.problems.push_back("the Game Center signature does not verify");
        }
      } else {
        if (channel == 4 && f.contains("secret")) order.push_back("secret");
        const auto id = externalIds_.find({channel, OverseasText(f, "token")});
        verified = id != externalIds_.end();
        if (verified) externalId = id->second;
      }
      order.push_back("area");
      ExpectOrder(r, order);
      ExpectArea(r);
      v.signatureOk = verified;
      if (!verified) return OverseasRefusal("99999");
      const auto bound = externalBindings_.find({channel, externalId});
      if (bound == externalBindings_.end()) return OverseasRefusal("10012");
      auto it = overseas_.find(bound->second);
      if (it == overseas_.end()) return OverseasRefusal("10012");
      return answer(it->second);
    }
  }
  return OverseasRefusal("99999");
}

}  // namespace platform::phone::testing_support
