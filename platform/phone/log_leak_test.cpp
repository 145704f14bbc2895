// A sentinel secret sent through every path that logs must never reach a log sink.

#include <gtest/gtest.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/logging.h"
#include "platform/phone/file_util.h"
#include "platform/phone/keychain.h"
#include "platform/phone/sandbox.h"
#include "platform/phone/settings.h"
#include "platform/phone/user_defaults.h"
#include "platform/phone/value_archive.h"
#include "testing/phone_fixture/phone_test_environment.h"

namespace platform::phone {
namespace {

class CaptureSink : public spdlog::sinks::base_sink<std::mutex> {
 public:
  std::vector<std::string> lines;

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    lines.emplace_back(msg.payload.data(), msg.payload.size());
  }
  void flush_() override {}
};

constexpr const char* kSentinel = "S3NT1NEL-d0-not-log";

// Every path that logs, given the sentinel wherever a secret can enter.
void RunEveryLoggingPath(const std::string& secret, testing_support::PhoneTestEnvironment& env) {
  env.SetSettings({{"sdk", {{"aes_key", secret}}}});
  const Secret key = Settings::Get().SecretValue("sdk.aes_key");
  base::GetLogger("LeakProbe")->info("using key {}", key);
  base::GetLogger("LeakProbe")->trace("trace with key {}", key);

  auto& k = Keychain::Shared();
  KeychainItem item;
  item.service = item.account = "userPwdDict";
  item.data = ArchiveValue(Value{{"user", secret}});
  k.Add(item);
  k.SetWriteHookForTesting(
      [](base::AtomicWriteStep s) { throw base::AtomicWriteError(s, "disk full"); });
  k.Update({.service = "userPwdDict"}, {.data = item.data});
  k.SetWriteHookForTesting(nullptr);
  // A damaged keychain file and user-defaults file holding the secret.
  ASSERT_TRUE(WriteAtomically(Sandbox::KeychainDir() / "items.json", "{\"broken\": \"" + secret));
  ASSERT_TRUE(WriteAtomically(UserDefaults::Standard().FilePath(), "{\"pwd\": \"" + secret));
  env.Restart();
  k.CopyMatching({.service = "userPwdDict"}, nullptr);
  UserDefaults::Standard().Get("pwd");
  // A deployment settings file that is broken and too widely readable.
  ASSERT_TRUE(WriteAtomically(env.Root() / "deploy.json", "{\"sdk\": \"" + secret, 0644));
  ::setenv("PHONE_SETTINGS", (env.Root() / "deploy.json").c_str(), 1);
  Settings::Get().ResetForTesting();
  ::unsetenv("PHONE_SETTINGS");
  Settings::Get().ResetForTesting();
}

TEST(LogLeakTest, ASentinelSecretNeverReachesALogSink) {
  testing_support::PhoneTestEnvironment env;
  // A first run with another secret creates every logger the paths use.
  RunEveryLoggingPath("warm-up-secret", env);
  auto sink = std::make_shared<CaptureSink>();
  spdlog::apply_all([&](const std::shared_ptr<spdlog::logger>& logger) {
    logger->sinks().push_back(sink);
    logger->set_level(spdlog::level::trace);
  });
  RunEveryLoggingPath(kSentinel, env);
  spdlog::apply_all([&](const std::shared_ptr<spdlog::logger>& logger) {
    std::erase(logger->sinks(), sink);
    logger->set_level(spdlog::level::info);
  });
  EXPECT_GE(sink->lines.size(), 5u);  // the paths did log
  for (const auto& line : sink->lines) EXPECT_EQ(line.find(kSentinel), std::string::npos) << line;
}

}  // namespace
}  // namespace platform::phone
