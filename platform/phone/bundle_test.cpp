/*
 * Runs the bundle lookups against a folder of test data in the source tree. One test covers files,
 * nested bundles and information texts; the other walks a table of localized lookups through each
 * fallback.
 */
#include "platform/phone/bundle.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/source_tree/source_tree.h"

namespace platform::phone {
namespace {

Bundle TestBundle() {
  // Each call makes a new Bundle with an empty cache, so no test sees tables loaded by another.
  return Bundle(::testing_support::SourcePath("platform/phone/testdata/bundle"));
}

TEST(BundleTest, FindsResourcesNestedBundlesAndInfoTexts) {
  const Bundle b = TestBundle();
  EXPECT_TRUE(b.PathForResource("inner.bundle/Contents/Resources/area", "json"));
  EXPECT_FALSE(b.PathForResource("inner.bundle/Contents/Resources/area", "txt"));
  EXPECT_FALSE(b.PathForResource("inner.bundle", ""));  // a folder is no resource
  auto inner = b.Nested("inner.bundle");
  ASSERT_TRUE(inner);
  // The same file as above, now found relative to the nested bundle's own root.
  EXPECT_TRUE(inner->PathForResource("Contents/Resources/area", "json"));
  EXPECT_FALSE(b.Nested("missing.bundle"));
  EXPECT_EQ(b.InfoString("CFBundleShortVersionString"), "2.1.0");
  EXPECT_FALSE(b.InfoString("CFBundleVersion"));  // a number, not a text
  EXPECT_FALSE(b.InfoString("missing"));
}

TEST(BundleTest, LocalizedStringsFallBackToTheDefaultOrTheKey) {
  const Bundle b = TestBundle();
  struct Case {
    const char* key;
    const char* table;
    const char* lproj;
    const char* dflt;
    // Optional, so that a missing language folder (no value) can be told apart from a fallback
    // text.
    std::optional<std::string> expected;
  };
  // A missing key, a value that isn't text and a missing table end in the same fallback: the
  // default, or the key when the default is empty. Only the missing folder gives no value.
  const Case cases[] = {
      {"QVHttpErrorCode", "Localizable", "zh-Hans", "", "网络错误 %ld"},
      {"missing", "Localizable", "zh-Hans", "fallback", "fallback"},
      {"missing", "Localizable", "zh-Hans", "", "missing"},
      {"number", "Localizable", "zh-Hans", "", "number"},  // not a text
      {"QVHttpErrorCode", "NoSuchTable", "zh-Hans", "", "QVHttpErrorCode"},
      {"QVHttpErrorCode", "Localizable", "en", "", "QVHttpErrorCode"},
      {"QVHttpErrorCode", "Localizable", "ja", "", std::nullopt},  // no ja.lproj
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.table + " " + c.lproj);
    EXPECT_EQ(b.LocalizedString(c.key, c.table, c.lproj, c.dflt), c.expected);
  }
}

}  // namespace
}  // namespace platform::phone
