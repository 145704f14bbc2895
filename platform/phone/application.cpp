/*
 * Keeps the application's state in one shared object and tells listeners about changes. The
 * lifecycle steps with a state of their own store it first, then raise the typed event, then post
 * the notification, so both kinds of listener read the new state. URL checks go to the settings on
 * each call, and the exit and terminate paths write out the user defaults.
 */
#include "platform/phone/application.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdlib>

#include "base/logging.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/notification_center.h"
#include "platform/phone/settings.h"
#include "platform/phone/user_defaults.h"

namespace platform::phone {

Application& Application::Shared() {
  // Never deleted, so the object stays usable while static destructors run at process exit.
  static Application* app = new Application();
  return *app;
}

void Application::SetStatusBarOrientation(int32_t orientation) {
  if (orientation < 1 || orientation > 4 || orientation == orientation_) return;
  // Stored before anything is raised: a listener that sets the same value again then hits the
  // equality check above and returns, instead of recursing.
  orientation_ = orientation;
  OrientationChanged.Raise(orientation);
  NotificationCenter::Default().Post("ApplicationDidChangeStatusBarOrientation", this,
                                     Value{{"orientation", orientation}});
}

bool Application::CanOpenUrl(const std::string& url) const {
  const auto colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  std::string scheme = url.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const auto schemes = Settings::Get().Find("app.openable_schemes");
  if (!schemes || !schemes->is_array()) return false;
  for (const auto& s : *schemes) {
    if (s.is_string() && s.get<std::string>() == scheme) return true;
  }
  return false;
}

bool Application::OpenUrl(const std::string& url) {
  // Recorded before the check, so refused URLs appear in the list too.
  openedUrls_.push_back(url);
  return CanOpenUrl(url);
}

int64_t Application::BeginBackgroundTask(std::string name) {
  const int64_t id = nextTask_++;
  backgroundTasks_.emplace_back(id, std::move(name));
  return id;
}

void Application::EndBackgroundTask(int64_t id) {
  // An unknown or already ended id matches nothing and is ignored.
  std::erase_if(backgroundTasks_, [id](const auto& t) { return t.first == id; });
}

void Application::Exit(int status) {
  UserDefaults::Standard().Synchronize();
  if (exitHandler_) {
    // With a handler set, Exit returns to its caller, so code after a call to it can still run.
    exitHandler_(status);
    return;
  }
  base::GetLogger("Application")->info("exit with status {}", status);
  // std::exit destroys static objects, which threads still running could be using, so they are
  // joined first.
  DispatchQueue::JoinDetachedThreads();
  std::exit(status);
}

void Application::SimulateLaunch(Value options) {
  // The event gets the options before they are moved into the notification; the other order would
  // hand its listeners a moved-from value.
  DidFinishLaunching.Raise(options);
  NotificationCenter::Default().Post("ApplicationDidFinishLaunching", this, std::move(options));
}

void Application::SimulateBecomeActive() {
  state_ = State::Active;
  DidBecomeActive.Raise();
  NotificationCenter::Default().Post("ApplicationDidBecomeActive", this);
}

void Application::SimulateResignActive() {
  state_ = State::Inactive;
  WillResignActive.Raise();
  NotificationCenter::Default().Post("ApplicationWillResignActive", this);
}

void Application::SimulateEnterBackground() {
  state_ = State::Background;
  DidEnterBackground.Raise();
  NotificationCenter::Default().Post("ApplicationDidEnterBackground", this);
}

void Application::SimulateEnterForeground() {
  // Coming to the foreground gives Inactive; only SimulateBecomeActive makes the state Active.
  state_ = State::Inactive;
  WillEnterForeground.Raise();
  NotificationCenter::Default().Post("ApplicationWillEnterForeground", this);
}

void Application::SimulateTerminate() {
  WillTerminate.Raise();
  NotificationCenter::Default().Post("ApplicationWillTerminate", this);
  // Comes last so that defaults written by the terminate listeners are saved as well.
  UserDefaults::Standard().Synchronize();
}

bool Application::AnswersRegisterUserNotificationSettings() const {
  return Settings::Get().Bool("app.answers_notification_settings", true);
}

// Event subscriptions and nextTask_ are left as they are, so task ids keep rising and an id from
// an earlier test cannot end a later test's task.
void Application::ResetForTesting() {
  orientation_ = 1;
  openedUrls_.clear();
  backgroundTasks_.clear();
  remoteRegistrations_ = 0;
  settingsRegistrations_.clear();
  typeRegistrations_.clear();
  localCancels_ = 0;
  badge_ = 0;
  exitHandler_ = nullptr;
  state_ = State::Inactive;
}

}  // namespace platform::phone
