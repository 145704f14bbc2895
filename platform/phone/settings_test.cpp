#include "platform/phone/settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <sstream>

#include "platform/phone/file_util.h"
#include "testing/phone_fixture/phone_test_environment.h"

namespace platform::phone {
namespace {

// Points the settings files at a test folder for one test.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(SettingsTest, LayersOverrideInOrderAndDottedKeysReachIntoObjects) {
  testing_support::PhoneTestEnvironment env;
  const auto resources = env.Root() / "resources";
  ASSERT_TRUE(CreateDirectories(resources / "settings"));
  ASSERT_TRUE(WriteAtomically(resources / "settings" / "phone.json",
                              R"({"http": {"timeout_scale": 2.0}, "a": {"b": "file", "c": 1}})"));
  ASSERT_TRUE(WriteAtomically(env.Root() / "deploy.json", R"({"a": {"b": "deployment"}})", 0600));
  ScopedEnv root("PHONE_RESOURCE_ROOT", resources.string());
  ScopedEnv deploy("PHONE_SETTINGS", (env.Root() / "deploy.json").string());
  auto& s = Settings::Get();
  s.ResetForTesting();
  EXPECT_DOUBLE_EQ(s.Double("http.timeout_scale", 0), 2.0);
  EXPECT_EQ(s.String("a.b"), "deployment");
  EXPECT_EQ(s.Int("a.c"), 1);
  EXPECT_EQ(s.String("app.id"), "deposits");  // built-in default
  s.LoadForTesting({{"a", {{"c", 5}}}});
  EXPECT_EQ(s.Int("a.c"), 5);
  EXPECT_EQ(s.String("a.b"), "deployment");
  // Wrong types and missing keys give the default.
  EXPECT_EQ(s.Int("a.b", -1), -1);
  EXPECT_EQ(s.String("a.c", "d"), "d");
  EXPECT_FALSE(s.Bool("a.missing.deeper", false));
  EXPECT_FALSE(s.Find("a.b.c"));
}

TEST(SettingsTest, ABrokenFileIsIgnoredAndMissingSecretsAreAbsent) {
  testing_support::PhoneTestEnvironment env;
  ASSERT_TRUE(WriteAtomically(env.Root() / "deploy.json", "{\"sdk\": {\"aes_key\": "));
  ScopedEnv deploy("PHONE_SETTINGS", (env.Root() / "deploy.json").string());
  auto& s = Settings::Get();
  s.ResetForTesting();
  EXPECT_FALSE(s.FindSecret("sdk.aes_key"));
  s.LoadForTesting({{"sdk", {{"aes_key", ""}, {"des_key", "k"}}}});
  EXPECT_FALSE(s.FindSecret("sdk.aes_key"));
  ASSERT_TRUE(s.FindSecret("sdk.des_key"));
  EXPECT_EQ(s.FindSecret("sdk.des_key")->Reveal(), "k");
}

TEST(SecretTest, PrintsAsStarsEverywhereAndComparesByValue) {
  const Secret s("hunter2");
  std::ostringstream out;
  out << s;
  EXPECT_EQ(out.str(), "***");
  EXPECT_EQ(fmt::format("{} {:>5}", s, s), "***   ***");
  EXPECT_EQ(::testing::PrintToString(s), "***");
  EXPECT_EQ(s, Secret("hunter2"));
  EXPECT_FALSE(s == Secret("hunter3"));
  Secret moved = Secret("abc");
  Secret target;
  target = std::move(moved);
  EXPECT_EQ(target.Reveal(), "abc");
  EXPECT_TRUE(moved.empty());  // NOLINT: the moved-from secret is wiped
}

}  // namespace
}  // namespace platform::phone
