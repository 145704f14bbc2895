/*
 * Checks UserDefaults through its public calls and through the file those calls leave on disk. The
 * tests share the one object from Standard(), so each starts by building a PhoneTestEnvironment.
 * Values are set, Synchronize() or the background flush writes them, and env.Restart() comes
 * before the reads that must be answered from the file. The last test needs no file, as AsBool and
 * AsInteger are static conversions.
 */
#include "platform/phone/user_defaults.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/phone/file_util.h"
#include "platform/phone/main_run_loop.h"
#include "testing/phone_fixture/phone_test_environment.h"

namespace platform::phone {
namespace {

TEST(UserDefaultsTest, KeepTheirTypesAcrossARestart) {
  testing_support::PhoneTestEnvironment env;
  auto& d = UserDefaults::Standard();
  d.Set("QV_ISCHN", true);
  d.Set("ratio", 1.71);
  d.Set("count", 7);
  d.Set("AREA_VER", "3");
  d.Set("userNameArr", Value::array({"a", "b"}));
  d.Set("dict", {{"x", 1}});
  ASSERT_TRUE(d.Synchronize());
  // The reference d stays usable after this, because Standard() returns one object that is never
  // destroyed.
  env.Restart();
  EXPECT_TRUE(d.Get("QV_ISCHN")->is_boolean());
  EXPECT_EQ(*d.Get("QV_ISCHN"), Value(true));
  EXPECT_TRUE(d.Get("ratio")->is_number_float());
  EXPECT_DOUBLE_EQ(d.Get("ratio")->get<double>(), 1.71);
  EXPECT_TRUE(d.Get("count")->is_number_integer());
  EXPECT_TRUE(d.Get("AREA_VER")->is_string());
  EXPECT_EQ(*d.Get("userNameArr"), Value::array({"a", "b"}));
  EXPECT_EQ((*d.Get("dict"))["x"], 1);
  d.Remove("count");
  // A null value takes the Remove path inside Set, so both ways of dropping a key are covered.
  d.Set("ratio", nullptr);
  ASSERT_TRUE(d.Synchronize());
  env.Restart();
  EXPECT_FALSE(d.Get("count"));
  EXPECT_FALSE(d.Get("ratio"));
}

TEST(UserDefaultsTest, AChangeReachesTheFileWithoutSynchronizeWhileTheMainLoopIsBlocked) {
  testing_support::PhoneTestEnvironment env;
  auto& d = UserDefaults::Standard();
  d.Set("weakPwdTip", 1);
  // The first Set has already scheduled a flush, so this one leaves its due time alone and shares
  // the write.
  d.Set("weakPwdTip", 2);
  // This thread is the main thread and runs no loop from here on, as when a synchronous
  // exchange holds it: the file must get the change all the same (real time; the bound only
  // keeps a failing run short).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!Exists(d.FilePath()) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(Exists(d.FilePath()));
  const auto text = ReadFile(d.FilePath(), 1 << 20);
  ASSERT_TRUE(text);
  EXPECT_EQ(std::string(text->begin(), text->end()), R"({"weakPwdTip":2})");
  env.Restart();
  EXPECT_EQ(*d.Get("weakPwdTip"), Value(2));
}

TEST(UserDefaultsTest, AValueThatCannotBeWrittenIsRefusedAndTheOthersStillReachTheFile) {
  testing_support::PhoneTestEnvironment env;
  auto& d = UserDefaults::Standard();
  d.Set("name", "old");
  // Texts that are not UTF-8, as a value, inside a list and as a key.
  d.Set("name", "bad\xff");
  d.Set("userNameArr", Value::array({"a", "b\xfe"}));
  // Set tries to dump the pair before it takes the lock, so a bad key fails just as a bad value
  // does and values_ is never touched.
  d.Set("key\xff", 1);
  EXPECT_EQ(*d.Get("name"), Value("old"));
  EXPECT_FALSE(d.Get("userNameArr"));
  d.Set("phoneArr", Value::array({"13800000000"}));
  EXPECT_NO_THROW(MainRunLoop::Shared().AdvanceClock(1));
  // Had a refused text got into values_, dumping the whole object would throw here.
  EXPECT_TRUE(d.Synchronize());
  env.Restart();
  EXPECT_EQ(*d.Get("name"), Value("old"));
  EXPECT_EQ(*d.Get("phoneArr"), Value::array({"13800000000"}));
}

TEST(UserDefaultsTest, ACorruptFileIsKeptAsideAndTheDefaultsStartEmpty) {
  testing_support::PhoneTestEnvironment env;
  auto& d = UserDefaults::Standard();
  ASSERT_TRUE(CreateDirectories(d.FilePath().parent_path()));
  ASSERT_TRUE(WriteAtomically(d.FilePath(), "{\"a\": [1, 2"));
  env.Restart();
  // Loading is lazy and it is the load that moves the damaged file, so this Get has to come before
  // the check for the ".corrupt" name.
  EXPECT_FALSE(d.Get("a"));
  auto aside = d.FilePath();
  aside += ".corrupt";
  EXPECT_TRUE(Exists(aside));
  d.Set("b", 1);
  // Success shows that a damaged file, once set aside, does not block writing as an unread one
  // does.
  EXPECT_TRUE(d.Synchronize());

  // A second damaged file is kept beside the first, not over it.
  ASSERT_TRUE(WriteAtomically(d.FilePath(), "{\"second\""));
  env.Restart();
  EXPECT_FALSE(d.Get("b"));
  auto second = aside;
  second += ".2";
  const auto first = ReadFile(aside, 1 << 20), kept = ReadFile(second, 1 << 20);
  ASSERT_TRUE(first && kept);
  EXPECT_EQ(std::string(first->begin(), first->end()), "{\"a\": [1, 2");
  EXPECT_EQ(std::string(kept->begin(), kept->end()), "{\"second\"");
}

TEST(UserDefaultsTest, ReadsValuesAsBooleansAndIntegers) {
  struct Case {
    std::optional<Value> value;
    bool asBool;
    int64_t asInteger;
  };
  // Doubles are cut toward zero: 1.71 gives 1 and -3.9 gives -3. "YES" is true by its first letter
  // yet 0 as an integer, having no digits. " 12ab" skips the space and stops at "a". The twenty
  // nines clamp to INT64_MAX when the 19th digit is met, before the multiplication could overflow.
  const std::vector<Case> cases = {
      {std::nullopt, false, 0},
      {Value(true), true, 1},
      {Value(false), false, 0},
      {Value(0), false, 0},
      {Value(2), true, 2},
      {Value(1.71), true, 1},
      {Value(-3.9), true, -3},
      {Value("YES"), true, 0},
      {Value("true"), true, 0},
      {Value("no"), false, 0},
      {Value(" 12ab"), true, 12},
      {Value("-7"), true, -7},
      {Value(""), false, 0},
      {Value::array({1}), false, 0},
      {Value("99999999999999999999"), true, INT64_MAX},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value ? c.value->dump() : "absent");
    EXPECT_EQ(UserDefaults::AsBool(c.value), c.asBool);
    EXPECT_EQ(UserDefaults::AsInteger(c.value), c.asInteger);
  }
}

}  // namespace
}  // namespace platform::phone
