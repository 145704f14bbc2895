#pragma once

// The platform's game service as the SDK's external-account adapter calls it: the local
// player, its authentication handler (which may hand over a sign-in screen to present), the
// identity-verification signature, and the notification of a change of player; and its
// stand-in (service name "game_center").
//
//   auto& gc = Registry::Get().GameCenter();
//   if (gc.LocalPlayer().authenticated) gc.GenerateIdentitySignature(done);
//   else gc.SetAuthenticateHandler([](ViewController* signIn, std::optional<int64_t> error) {...});
//
// The stand-in signs as a verifier can check without the platform's certificates: the
// signature is HMAC-SHA1 under the setting "vendors.game_center.signing_key" of the player id,
// the bundle identifier, the timestamp in decimal and the salt's bytes, one after the other
// (SignedPayload). Without that setting the signature fails (error kNoSigningKey).

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/phone/types.h"
#include "platform/vendors/stand_in.h"

namespace platform::phone {
class ViewController;
}

namespace platform::vendors {

struct GameCenterPlayer {
  bool authenticated = false;
  std::string playerId;
  std::string alias;
};

struct GameCenterSignature {
  std::string publicKeyUrl;
  platform::phone::Bytes signature;
  platform::phone::Bytes salt;
  uint64_t timestamp = 0;
};

class GameCenterClient {
 public:
  // Posted on the default notification centre, from no object, when the player changes.
  static constexpr const char* kPlayerAuthenticationDidChange =
      "GKPlayerAuthenticationDidChangeNotificationName";
  // The player's cancellation of the sign-in.
  static constexpr int64_t kCancelledCode = 2;

  // A sign-in screen to present, or an error, or neither (authenticated).
  using AuthenticateHandler =
      std::function<void(platform::phone::ViewController* signIn, std::optional<int64_t> error)>;
  using SignatureDone =
      std::function<void(const std::optional<GameCenterSignature>&, std::optional<int64_t> error)>;

  virtual ~GameCenterClient() = default;
  virtual bool Available() = 0;
  virtual GameCenterPlayer LocalPlayer() = 0;
  // Replaces the handler; the service calls it now and whenever authentication changes.
  virtual void SetAuthenticateHandler(AuthenticateHandler handler) = 0;
  virtual void GenerateIdentitySignature(SignatureDone done) = 0;
};

// The local player from the setting "vendors.game_center.player" ({"authenticated", "playerId",
// "alias"}; default an authenticated "G:1000001" / "GC Player"). Answers from its script or the
// settings "vendors.game_center.<operation>":
//   authenticate  what the handler gets when it is set: "signIn" (the sign-in screen),
//                 {"error": code}, "authenticated" (the player signs in), "none" (nothing until
//                 the test calls it); default: neither when authenticated, else the screen
//   signature     {"error": code} | {"publicKeyUrl", "salt" (Base64), "timestamp"}
//                 (default the stand-in's key URL, a fixed salt and the clock's milliseconds)
//   available     bool (default true)
// Completions (the handler's calls included) run on the chosen completion queue.
class RecordingGameCenterClient final : public GameCenterClient, public StandIn {
 public:
  static constexpr int64_t kNoSigningKey = -1;
  static constexpr const char* kPublicKeyUrl = "https://static.gc.svc.test/public/gc-sign.cer";

  RecordingGameCenterClient();
  ~RecordingGameCenterClient() override;

  bool Available() override;
  GameCenterPlayer LocalPlayer() override;
  void SetAuthenticateHandler(AuthenticateHandler handler) override;
  void GenerateIdentitySignature(SignatureDone done) override;

  // The bytes the stand-in signs.
  static platform::phone::Bytes SignedPayload(const std::string& playerId,
                                              const std::string& bundleId, uint64_t timestamp,
                                              const platform::phone::Bytes& salt);

  // Test controls.
  void SetLocalPlayer(GameCenterPlayer player);
  // Calls the handler as the service would: with the sign-in screen, an error, or neither.
  // False without a handler.
  bool CallHandler(bool withSignIn, std::optional<int64_t> error = std::nullopt);
  // The player finishes the sign-in: authenticated, and the handler told so.
  bool SignIn();
  // Another player signs in on the device: the notification is posted.
  void ChangePlayer(GameCenterPlayer player);
  // The sign-in screen handed to the handler (a headless controller).
  platform::phone::ViewController* SignInScreen();

 private:
  GameCenterPlayer PlayerLocked() const;

  mutable std::mutex mutex_;
  std::optional<GameCenterPlayer> player_;
  AuthenticateHandler handler_;
  std::shared_ptr<platform::phone::ViewController> signIn_;
};

}  // namespace platform::vendors
