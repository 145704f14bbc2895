#pragma once

// The game's application controller: it asks for notification permission at launch and hands
// the application's events, opened URLs and the push device token to the facade.
//
//   bridge::MyAppController controller;   // for the life of the process, made before launch
//   Application::Shared().SimulateLaunch(options);     // the system's events arrive as usual
//   bool handled = controller.OpenUrl(url, options);   // the host passes URLs and the token on
//
//   event                        work
//   launch                       notification permission, then the facade's DidFinishLaunching
//   URL opened (either form)     the facade's answer is the result
//   device token                 the facade's UpdateToken
//   will enter foreground        the badge to 0, the local notifications cancelled
//   did become active            the facade's ApplicationDidBecomeActive
//   did enter background         the facade's ApplicationDidEnterBackground
//   will resign active           the facade's ApplicationWillResignActive
//
// Notification permission: on a system older than 10 the older registration (the notification
// settings for badge, sound and alert when the application answers that call, else the remote
// notification types); from 10 on the user-notification centre's request for badge, sound and
// alert, after which, when it ended without an error (granted or not), the application
// registers for remote notifications on the main thread.
//
// Main thread, as the application's events are. The controller unsubscribes when it goes; the
// permission's completion holds no reference to it.

#include <string>

#include "base/event.h"
#include "platform/phone/types.h"

namespace bridge {

class MyAppController {
 public:
  MyAppController();
  ~MyAppController();
  MyAppController(const MyAppController&) = delete;
  MyAppController& operator=(const MyAppController&) = delete;

  bool OpenUrl(const std::string& url, const platform::phone::Value& options);
  bool OpenUrl(const std::string& url, const std::string& sourceApplication,
               const platform::phone::Value& annotation);
  void DidRegisterForRemoteNotifications(const platform::phone::Bytes& token);
  // The older systems' registration.
  void RegisterPush();

 private:
  void DidFinishLaunching(const platform::phone::Value& options);
  void RequestNotificationPermission();
  void WillEnterForeground();

  base::Subscription launch_;
  base::Subscription active_;
  base::Subscription background_;
  base::Subscription resign_;
  base::Subscription foreground_;
};

}  // namespace bridge
