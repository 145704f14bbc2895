/*
 * Connects the phone layer's application events to the account SDK facade for as long as the
 * controller lives. The constructor subscribes to five events: three go straight to the facade,
 * while launch and entering the foreground first do work of their own here. Launch picks a
 * notification registration by system version and then passes the options on. Opened URLs and the
 * push token come in through direct calls from the host instead of subscriptions.
 */
#include "bridge/native/my_app_controller.h"

#include <spdlog/spdlog.h>

#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "base/logging.h"
#include "platform/phone/application.h"
#include "platform/phone/device.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/user_notification_center.h"

namespace bridge {
namespace {

using accountsdk::QuorvelSDK;
using platform::phone::Application;
using platform::phone::UserNotificationCenter;

constexpr uint32_t kBadgeSoundAlert = UserNotificationCenter::kBadgeSoundAlert;

}  // namespace

MyAppController::MyAppController() {
  auto& app = Application::Shared();
  // The launch and foreground handlers capture this, so their subscriptions are kept as members
  // and end with the controller. The other three capture nothing.
  launch_ = app.DidFinishLaunching.Subscribe(
      [this](const platform::phone::Value& options) { DidFinishLaunching(options); });
  active_ =
      app.DidBecomeActive.Subscribe([] { QuorvelSDK::GetInstance().ApplicationDidBecomeActive(); });
  background_ = app.DidEnterBackground.Subscribe(
      [] { QuorvelSDK::GetInstance().ApplicationDidEnterBackground(); });
  resign_ = app.WillResignActive.Subscribe(
      [] { QuorvelSDK::GetInstance().ApplicationWillResignActive(); });
  foreground_ = app.WillEnterForeground.Subscribe([this] { WillEnterForeground(); });
}

MyAppController::~MyAppController() = default;

void MyAppController::DidFinishLaunching(const platform::phone::Value& options) {
  base::GetLogger("MyAppController")->info("##### init DitFinishLaunchWithOptions");
  // The permission request is started, not awaited: the facade gets the launch options without
  // waiting for the player's answer.
  RequestNotificationPermission();
  QuorvelSDK::GetInstance().DidFinishLaunching(options);
}

void MyAppController::RequestNotificationPermission() {
  // System 9.3.5, for example, takes this branch and returns before the notification centre is
  // touched.
  if (!platform::phone::Device::SystemVersionAtLeast(10)) {
    RegisterPush();
    return;
  }
  auto& center = UserNotificationCenter::Current();
  center.SetDelegate(this);
  // The granted flag is left unnamed because it decides nothing: a refusal without an error still
  // goes on to register, and only an error stops it.
  center.RequestAuthorization(kBadgeSoundAlert, [](bool, const std::optional<std::string>& error) {
    if (error) return;
    // The completion comes on the system's queue; the application is the main thread's.
    platform::phone::DispatchQueue::Main().Async(
        [] { Application::Shared().RegisterForRemoteNotifications(); });
  });
}

void MyAppController::RegisterPush() {
  auto& app = Application::Shared();
  // The settings call is asked for first because not every older system answers it; the types call
  // is the fallback.
  if (app.AnswersRegisterUserNotificationSettings()) {
    app.RegisterUserNotificationSettings(kBadgeSoundAlert);
  } else {
    app.RegisterForRemoteNotificationTypes(kBadgeSoundAlert);
  }
}

void MyAppController::WillEnterForeground() {
  auto& app = Application::Shared();
  app.SetBadgeNumber(0);
  app.CancelAllLocalNotifications();
}

bool MyAppController::OpenUrl(const std::string& url, const platform::phone::Value& options) {
  return QuorvelSDK::GetInstance().OpenUrl(url, options);
}

bool MyAppController::OpenUrl(const std::string& url, const std::string& sourceApplication,
                              const platform::phone::Value& annotation) {
  return QuorvelSDK::GetInstance().OpenUrlFromSource(url, sourceApplication, annotation);
}

void MyAppController::DidRegisterForRemoteNotifications(const platform::phone::Bytes& token) {
  QuorvelSDK::GetInstance().UpdateToken(token);
}

}  // namespace bridge
