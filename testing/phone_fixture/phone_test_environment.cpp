/*
 * Gives a test a throwaway phone by pointing process-wide singletons at a fresh temporary folder
 * and resetting them again when the test ends. Construction sets the data root, then the settings
 * and the clock, and only then reloads or resets the stores, so the new places are known before
 * anything reloads. Destruction first lets background work end, then resets the singletons, and
 * deletes the folder last. All of this state belongs to the process, so environments that overlap
 * in time would disturb each other.
 */
#include "testing/phone_fixture/phone_test_environment.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/phone/ad_services.h"
#include "platform/phone/application.h"
#include "platform/phone/device.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/keychain.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/menu_controller.h"
#include "platform/phone/network_conditions.h"
#include "platform/phone/pasteboard.h"
#include "platform/phone/photo_library.h"
#include "platform/phone/sandbox.h"
#include "platform/phone/settings.h"
#include "platform/phone/tracking_authorization.h"
#include "platform/phone/ui_thread.h"
#include "platform/phone/url_protocol.h"
#include "platform/phone/url_session.h"
#include "platform/phone/user_defaults.h"
#include "platform/phone/user_notification_center.h"
#include "testing/source_tree/source_tree.h"

namespace platform::phone::testing_support {

namespace {

// The phone's resources (its settings file, the main bundle) are the repository's data/phone,
// whatever the working directory, unless PHONE_RESOURCE_ROOT names others. Set before main(),
// while the process has no other thread, and before the layer first reads it.
[[maybe_unused]] const bool kResourceRootSet = [] {
  ::setenv("PHONE_RESOURCE_ROOT", ::testing_support::SourcePath("data/phone").c_str(), 0);
  return true;
}();

}  // namespace

// Throws before any singleton is touched when the folder cannot be made.
PhoneTestEnvironment::PhoneTestEnvironment(Value settings) {
  std::string pattern = (std::filesystem::temp_directory_path() / "phone-test-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in place, so the string must be writable and holds
  // the real path afterwards.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  root_ = pattern;
  Sandbox::SetDataRootForTesting(root_);
  // Needs root_ filled in, because the key folder is placed under it.
  SetSettings(settings);
  SetClockForTesting(&clock_);
  MainRunLoop::Shared().BindMainThreadForTesting();
  MainRunLoop::Shared().ResetForTesting();
  UserDefaults::Standard().ReloadForTesting();
  Keychain::Shared().ReloadForTesting();
  Keychain::Shared().SetFaultInjectorForTesting(nullptr);
  Keychain::Shared().SetWriteHookForTesting(nullptr);
  Application::Shared().ResetForTesting();
  NetworkConditions::ResetForTesting();
  TrackingAuthorization::ResetForTesting();
  UserNotificationCenter::Current().ResetForTesting();
  AdServices::ResetForTesting();
  MenuController::Shared().ResetForTesting();
  Pasteboard::General().ResetForTesting();
  PhotoLibrary::Shared().ResetForTesting();
  Device::ResetForTesting();
  ResetUiForTesting();
  Sandbox::EnsureLayout();
}

PhoneTestEnvironment::~PhoneTestEnvironment() {
  // Background work of this test must not reach the next test's files.
  DispatchQueue::JoinDetachedThreads();
  // The joined threads have ended, so they can add nothing more to the loop while it settles.
  MainRunLoop::Shared().Quiesce(10);
  MainRunLoop::Shared().ResetForTesting();
  UserDefaults::Standard().ReloadForTesting();
  Keychain::Shared().ReloadForTesting();
  Keychain::Shared().SetFaultInjectorForTesting(nullptr);
  Keychain::Shared().SetWriteHookForTesting(nullptr);
  Application::Shared().ResetForTesting();
  ResetUrlProtocolsForTesting();
  UrlSession::SetObserverForTesting(nullptr);
  NetworkConditions::ResetForTesting();
  TrackingAuthorization::ResetForTesting();
  UserNotificationCenter::Current().ResetForTesting();
  AdServices::ResetForTesting();
  MenuController::Shared().ResetForTesting();
  Pasteboard::General().ResetForTesting();
  PhotoLibrary::Shared().ResetForTesting();
  Device::ResetForTesting();
  ResetUiForTesting();
  SetClockForTesting(nullptr);
  Settings::Get().ResetForTesting();
  Sandbox::SetDataRootForTesting(std::nullopt);
  std::error_code ec;
  // The error_code form reports a failed removal instead of throwing it out of a destructor; the
  // folder is then left behind.
  std::filesystem::remove_all(root_, ec);
}

void PhoneTestEnvironment::SetSettings(const Value& settings) {
  // The keychain's sealing key in a key file of this test's own, never the desktop's secret
  // service or the user's key folder.
  Value all = {
      {"phone", {{"strict_main_thread", true}}},
      {"keychain", {{"key_folder", (root_ / "keys").string()}, {"secret_service", false}}}};
  // `all` is built anew on each call, so overrides from an earlier call are not merged into this
  // one.
  MergeSettings(all, settings);
  Settings::Get().LoadForTesting(std::move(all));
}

// Lets the main loop settle before the stores reload. The folder, settings and clock stay as they
// are, which is what lets a test check that a value survived.
void PhoneTestEnvironment::Restart() {
  MainRunLoop::Shared().Quiesce(10);
  MainRunLoop::Shared().ResetForTesting();
  UserDefaults::Standard().ReloadForTesting();
  Keychain::Shared().ReloadForTesting();
}

}  // namespace platform::phone::testing_support
