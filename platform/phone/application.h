#pragma once

// The application object: orientation, URL opening, background tasks, notification
// registration, the badge, the exit path and the lifecycle events. Main thread only.
//
//   Application::Shared().SetExitHandler([](int status) { game.SaveAndQuit(status); });
//   Application::Shared().DidBecomeActive.Subscribe([] { ... });
//   Application::Shared().SimulateBecomeActive();   // tests drive the lifecycle
//
// `Exit` never ends the process while an exit handler is set, so the host's quit and save path
// runs instead; it writes the user defaults out first either way.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/event.h"
#include "platform/phone/types.h"

namespace platform::phone {

class Application {
 public:
  enum class State { Inactive, Active, Background };

  static Application& Shared();

  // 1 portrait, 2 upside down, 3 landscape left, 4 landscape right. Setting the orientation it
  // already has posts nothing, so a listener that sets the orientation it reads cannot loop.
  int32_t StatusBarOrientation() const { return orientation_; }
  void SetStatusBarOrientation(int32_t orientation);

  // Whether a URL's scheme is one of the settings' "app.openable_schemes" (none by default).
  bool CanOpenUrl(const std::string& url) const;
  // Records the URL; answers CanOpenUrl.
  bool OpenUrl(const std::string& url);
  const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }

  int64_t BeginBackgroundTask(std::string name);
  void EndBackgroundTask(int64_t id);
  std::size_t ActiveBackgroundTasks() const { return backgroundTasks_.size(); }

  void RegisterForRemoteNotifications() { ++remoteRegistrations_; }
  int32_t RemoteNotificationRegistrations() const { return remoteRegistrations_; }
  // The older systems' registrations (types as the platform numbers them: badge 1, sound 2,
  // alert 4). Whether the application answers the settings call is the setting
  // "app.answers_notification_settings" (true by default).
  bool AnswersRegisterUserNotificationSettings() const;
  void RegisterUserNotificationSettings(uint32_t types) { settingsRegistrations_.push_back(types); }
  const std::vector<uint32_t>& UserNotificationSettingsRegistrations() const {
    return settingsRegistrations_;
  }
  void RegisterForRemoteNotificationTypes(uint32_t types) { typeRegistrations_.push_back(types); }
  const std::vector<uint32_t>& RemoteNotificationTypeRegistrations() const {
    return typeRegistrations_;
  }
  void CancelAllLocalNotifications() { ++localCancels_; }
  int32_t LocalNotificationCancels() const { return localCancels_; }
  void SetBadgeNumber(int64_t n) { badge_ = n; }
  int64_t BadgeNumber() const { return badge_; }

  void SetExitHandler(std::function<void(int)> handler) { exitHandler_ = std::move(handler); }
  // Writes the user defaults, then calls the exit handler, or joins the layer's own threads and
  // ends the process when there is none.
  void Exit(int status);

  State ApplicationState() const { return state_; }

  // Lifecycle events, each also posted as a notification of the same name.
  base::Event<Value> DidFinishLaunching;
  base::Event<> DidBecomeActive;
  base::Event<> WillResignActive;
  base::Event<> DidEnterBackground;
  base::Event<> WillEnterForeground;
  base::Event<> WillTerminate;
  base::Event<int32_t> OrientationChanged;

  // Test controls: run the lifecycle step, raise its event and post its notification.
  void SimulateLaunch(Value options = Value::object());
  void SimulateBecomeActive();
  void SimulateResignActive();
  void SimulateEnterBackground();
  void SimulateEnterForeground();
  void SimulateTerminate();

  void ResetForTesting();

 private:
  Application() = default;

  int32_t orientation_ = 1;
  std::vector<std::string> openedUrls_;
  std::vector<std::pair<int64_t, std::string>> backgroundTasks_;
  int64_t nextTask_ = 1;
  int32_t remoteRegistrations_ = 0;
  std::vector<uint32_t> settingsRegistrations_;
  std::vector<uint32_t> typeRegistrations_;
  int32_t localCancels_ = 0;
  int64_t badge_ = 0;
  std::function<void(int)> exitHandler_;
  State state_ = State::Inactive;
};

}  // namespace platform::phone
