#include "testing/phone_fixture/phone_test_environment.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/phone/ad_services.h"
#include "platform/phone/application.h"
#include "platform/phone/device.h"
#include "platform/phone/keychain.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/network_conditions.h"
#include "platform/phone/sandbox.h"
#include "platform/phone/settings.h"
#include "platform/phone/tracking_authorization.h"
#include "platform/phone/url_protocol.h"
#include "platform/phone/url_session.h"
#include "platform/phone/user_defaults.h"
#include "platform/phone/user_notification_center.h"

namespace platform::phone::testing_support {

PhoneTestEnvironment::PhoneTestEnvironment(Value settings) {
  std::string pattern = (std::filesystem::temp_directory_path() / "phone-test-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  root_ = pattern;
  Sandbox::SetDataRootForTesting(root_);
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
  Device::ResetForTesting();
  Sandbox::EnsureLayout();
}

PhoneTestEnvironment::~PhoneTestEnvironment() {
  // Background work of this test must not reach the next test's files.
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
  Device::ResetForTesting();
  SetClockForTesting(nullptr);
  Settings::Get().ResetForTesting();
  Sandbox::SetDataRootForTesting(std::nullopt);
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
}

void PhoneTestEnvironment::SetSettings(const Value& settings) {
  Value all = {{"phone", {{"strict_main_thread", true}}}};
  MergeSettings(all, settings);
  Settings::Get().LoadForTesting(std::move(all));
}

void PhoneTestEnvironment::Restart() {
  MainRunLoop::Shared().Quiesce(10);
  MainRunLoop::Shared().ResetForTesting();
  UserDefaults::Standard().ReloadForTesting();
  Keychain::Shared().ReloadForTesting();
}

}  // namespace platform::phone::testing_support
