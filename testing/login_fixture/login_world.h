#pragma once

// One login test's world: a phone with the SDK's test settings and a game window (PanelStage),
// the local account server (HTTPS loopback) with its account table, an online configuration
// whose loginUrl and memberUrl point at it, the mainland region, the login domains installed,
// and the toasts recorded. Put back when it goes.
//
//   LoginWorld world;
//   world.server.AddAccount({.username = "player1", .password = "secret1", .sid = "501"});
//   LoginCallBackBean r = LoginService().SdkLogin(bean);
//   EXPECT_THAT(world.notice.Toasts(), IsEmpty());

#include <string>
#include <vector>

#include "accountsdk/login/online_login_domains.h"
#include "platform/phone/types.h"
#include "platform/vendors/apple_id_sign_in.h"
#include "platform/vendors/facebook_client.h"
#include "platform/vendors/game_center_client.h"
#include "platform/vendors/one_tap_login.h"
#include "platform/vendors/twitter_client.h"
#include "testing/panel_fixture/panel_stage.h"
#include "testing/sdk_fixture/recording_sdk.h"
#include "testing/service_server/service_server.h"

namespace accountsdk::testing_support {

struct LoginWorldOptions {
  bool chn = true;
  // Members merged into the online configuration.
  platform::phone::Value config = platform::phone::Value::object();
  // Toasts recorded (else the panel kit's alerts show them).
  bool recordToasts = true;
  // A landscape game on a 896 x 414 screen (else portrait, 375 x 667).
  bool landscape = false;
};

class LoginWorld {
 public:
  explicit LoginWorld(LoginWorldOptions options = {});
  ~LoginWorld();

  // The plain password's transport form (DES hex under the test key).
  static std::string DesPassword(const std::string& plain);
  // The JSON texts the facade's loginCallBack received so far, parsed.
  std::vector<platform::phone::Value> LoginCallBacks();

  PanelStage stage;
  platform::phone::testing_support::ServiceServer server;
  std::unique_ptr<RecordingSdkNotice> notice;

 private:
  OnlineLoginDomains domains_;
};

// The carrier's one-tap page held up over the game: the aggregator's stand-in installed, the
// manager initialised with a pre-login, the page requested and left through "其他登录方式" (the
// page stays while the login panels open above it). Put back when it goes.
//
//   OneTapPageUp page;
//   ASSERT_TRUE(page.Up());
//   ... a login on a panel ...
//   EXPECT_EQ(page.stand_in.Page(), nullptr);   // the login closed it
class OneTapPageUp {
 public:
  OneTapPageUp();
  ~OneTapPageUp();
  // Whether the page came up and stayed.
  bool Up();

  platform::vendors::RecordingOneTapLogin stand_in;
};

// The four external-account stand-ins installed in the vendor registry while it lives.
//
//   ExternalStandIns external;
//   external.twitter.Script("logIn", {{"error", 1}});
struct ExternalStandIns {
  ExternalStandIns();
  ~ExternalStandIns();
  // The completion queue of all four.
  void SetCompletionQueue(platform::vendors::StandIn::CompletionQueue queue);

  platform::vendors::RecordingFacebookClient facebook;
  platform::vendors::RecordingTwitterClient twitter;
  platform::vendors::RecordingGameCenterClient gameCenter;
  platform::vendors::RecordingAppleIdSignIn apple;
};

}  // namespace accountsdk::testing_support
