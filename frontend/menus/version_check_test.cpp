/*
 * Checks how the app's major version is read from text and how server numbers raise the two flags.
 * Apply and Clear act on one VersionCheck, so the steps inside a test build on each other.
 */
#include "frontend/menus/version_check.h"

#include <gtest/gtest.h>

#include <string_view>

namespace frontend {
namespace {

TEST(ParseAppMajorVersion, ReadsTheLeadingNumberOrGivesZero) {
  struct Case {
    std::string_view text;
    int major;
  };
  // A start such as 3a gives 0 rather than 3, and 99999999999 gives 0 because it does not fit an
  // int.
  const Case cases[] = {
      {"3", 3},    {"3.1.4", 3}, {"12.0", 12}, {"beta.2", 0},        {"", 0},
      {"3a.1", 0}, {"-1.0", 0},  {".5", 0},    {"99999999999.1", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseAppMajorVersion(c.text), c.major) << c.text;
  }
}

TEST(VersionCheck, ANonNumericMajorMakesAnyPositiveServerNumberAnUpdate) {
  VersionCheck check;
  check.appMajorVersion = ParseAppMajorVersion("dev");
  check.Apply(1, 0, 0);
  EXPECT_TRUE(check.updateRequired);
  EXPECT_FALSE(check.dataOutdated);
}

TEST(VersionCheck, OnlyGreaterServerNumbersRaiseTheFlags) {
  VersionCheck check;
  check.appMajorVersion = 3;
  check.Apply(3, 7, 7);
  EXPECT_FALSE(check.updateRequired);
  EXPECT_FALSE(check.dataOutdated);
  // Now 4 beats the app's 3 and 8 beats 7; the equal numbers before raised nothing.
  check.Apply(4, 8, 7);
  EXPECT_TRUE(check.updateRequired);
  EXPECT_TRUE(check.dataOutdated);
  check.Clear();
  EXPECT_FALSE(check.updateRequired);
  EXPECT_EQ(check.appMajorVersion, 3);
}

}  // namespace
}  // namespace frontend
