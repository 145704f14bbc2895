#include "platform/vendors/game_center_client.h"

#include <chrono>
#include <utility>

#include "platform/phone/bundle.h"
#include "platform/phone/clock.h"
#include "platform/phone/codecs.h"
#include "platform/phone/digests.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/notification_center.h"
#include "platform/phone/settings.h"
#include "platform/phone/view_controller.h"

namespace platform::vendors {

using platform::phone::Bytes;
using platform::phone::Value;

namespace {

GameCenterPlayer PlayerFrom(const Value& v) {
  GameCenterPlayer p;
  if (!v.is_object()) return p;
  p.authenticated = v.value("authenticated", false);
  p.playerId = v.value("playerId", std::string());
  p.alias = v.value("alias", std::string());
  return p;
}

Value PlayerValue(const GameCenterPlayer& p) {
  return {{"authenticated", p.authenticated}, {"playerId", p.playerId}, {"alias", p.alias}};
}

}  // namespace

RecordingGameCenterClient::RecordingGameCenterClient() : StandIn("game_center") {
  if (platform::phone::DispatchQueue::IsMainThread()) {
    signIn_ = std::make_shared<platform::phone::ViewController>();
  }
}

RecordingGameCenterClient::~RecordingGameCenterClient() {
  // The screen is a view controller: it goes on main, where it was made.
  if (signIn_ && !platform::phone::DispatchQueue::IsMainThread()) {
    platform::phone::DispatchQueue::Main().Async([screen = std::move(signIn_)] {});
  }
}

GameCenterPlayer RecordingGameCenterClient::PlayerLocked() const {
  if (player_) return *player_;
  if (auto v = platform::phone::Settings::Get().Find("vendors.game_center.player")) {
    return PlayerFrom(*v);
  }
  return GameCenterPlayer{true, "G:1000001", "GC Player"};
}

bool RecordingGameCenterClient::Available() {
  Record("available");
  const auto v = Answer("available");
  return !v || !v->is_boolean() || v->get<bool>();
}

GameCenterPlayer RecordingGameCenterClient::LocalPlayer() {
  std::lock_guard lock(mutex_);
  return PlayerLocked();
}

platform::phone::ViewController* RecordingGameCenterClient::SignInScreen() {
  std::lock_guard lock(mutex_);
  if (!signIn_ && platform::phone::DispatchQueue::IsMainThread()) {
    signIn_ = std::make_shared<platform::phone::ViewController>();
  }
  return signIn_.get();
}

void RecordingGameCenterClient::SetAuthenticateHandler(AuthenticateHandler handler) {
  Record("setAuthenticateHandler");
  bool authenticated;
  {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
    authenticated = PlayerLocked().authenticated;
  }
  const Value answer =
      Answer("authenticate").value_or(Value(authenticated ? "authenticated" : "signIn"));
  if (answer == "none") return;
  if (answer == "signIn") {
    CallHandler(true);
  } else if (answer.is_object() && answer.contains("error")) {
    CallHandler(false, answer["error"].is_number_integer() ? answer["error"].get<int64_t>() : 0);
  } else {
    SignIn();
  }
}

bool RecordingGameCenterClient::CallHandler(bool withSignIn, std::optional<int64_t> error) {
  AuthenticateHandler handler;
  {
    std::lock_guard lock(mutex_);
    handler = handler_;
  }
  if (!handler) return false;
  platform::phone::ViewController* screen = withSignIn ? SignInScreen() : nullptr;
  Deliver([handler, screen, error] { handler(screen, error); });
  return true;
}

bool RecordingGameCenterClient::SignIn() {
  {
    std::lock_guard lock(mutex_);
    GameCenterPlayer p = PlayerLocked();
    p.authenticated = true;
    player_ = p;
  }
  return CallHandler(false);
}

void RecordingGameCenterClient::SetLocalPlayer(GameCenterPlayer player) {
  std::lock_guard lock(mutex_);
  player_ = std::move(player);
}

void RecordingGameCenterClient::ChangePlayer(GameCenterPlayer player) {
  Record("changePlayer", PlayerValue(player));
  SetLocalPlayer(std::move(player));
  platform::phone::NotificationCenter::Default().Post(kPlayerAuthenticationDidChange, nullptr,
                                                      nullptr);
}

Bytes RecordingGameCenterClient::SignedPayload(const std::string& playerId,
                                               const std::string& bundleId, uint64_t timestamp,
                                               const Bytes& salt) {
  Bytes out(playerId.begin(), playerId.end());
  out.insert(out.end(), bundleId.begin(), bundleId.end());
  const std::string ts = std::to_string(timestamp);
  out.insert(out.end(), ts.begin(), ts.end());
  out.insert(out.end(), salt.begin(), salt.end());
  return out;
}

void RecordingGameCenterClient::GenerateIdentitySignature(SignatureDone done) {
  Record("generateIdentitySignature");
  const Value answer = Answer("signature").value_or(Value::object());
  std::optional<GameCenterSignature> signature;
  std::optional<int64_t> error;
  const auto key = platform::phone::Settings::Get().SecretValue("vendors.game_center.signing_key");
  if (answer.contains("error")) {
    error = answer["error"].is_number_integer() ? answer["error"].get<int64_t>() : 0;
  } else if (key.empty()) {
    error = kNoSigningKey;
  } else {
    GameCenterSignature s;
    s.publicKeyUrl = answer.value("publicKeyUrl", std::string(kPublicKeyUrl));
    // A salt whose Base64 carries "+", "/" and "=", as real ones often do.
    s.salt = platform::phone::Base64DecodeStrict(answer.value("salt", std::string("+/8A+w==")))
                 .value_or(Bytes{0xfb, 0xff, 0x00, 0xfb});
    if (answer.contains("timestamp") && answer["timestamp"].is_number_unsigned()) {
      s.timestamp = answer["timestamp"].get<uint64_t>();
    } else {
      const auto now = platform::phone::CurrentClock().WallNow().time_since_epoch();
      s.timestamp =
          static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    }
    const std::string playerId = LocalPlayer().playerId;
    const std::string bundleId =
        platform::phone::Bundle::Main().InfoString("CFBundleIdentifier").value_or("");
    const auto mac = platform::phone::HmacSha1(
        key.RevealBytes(), SignedPayload(playerId, bundleId, s.timestamp, s.salt));
    s.signature.assign(mac.begin(), mac.end());
    signature = std::move(s);
  }
  if (done) Deliver([done = std::move(done), signature, error] { done(signature, error); });
}

}  // namespace platform::vendors
