#pragma once

// One test's phone: a fresh temporary data root, the virtual clock, strict main-thread checks,
// empty user defaults and keychain, an idle main loop, and settings overrides. Everything is
// put back when it goes out of scope.
//
//   TEST(UserDefaultsTest, KeepsTypes) {
//     testing_support::PhoneTestEnvironment env;
//     ...
//     env.Restart();   // as if the process started again: stores read their files anew
//   }

#include <filesystem>

#include "platform/phone/clock.h"
#include "platform/phone/types.h"

namespace platform::phone::testing_support {

class PhoneTestEnvironment {
 public:
  explicit PhoneTestEnvironment(Value settings = Value::object());
  ~PhoneTestEnvironment();
  PhoneTestEnvironment(const PhoneTestEnvironment&) = delete;
  PhoneTestEnvironment& operator=(const PhoneTestEnvironment&) = delete;

  const std::filesystem::path& Root() const { return root_; }
  VirtualClock& Clock() { return clock_; }
  // Replaces the test settings (on top of the test defaults).
  void SetSettings(const Value& settings);
  // Drops what the stores hold in memory, so the next use reads the files: a process restart.
  void Restart();

 private:
  std::filesystem::path root_;
  VirtualClock clock_;
};

}  // namespace platform::phone::testing_support
