// The argument checks: texts over the limit and blank or missing texts throw, everything else
// passes.
#include "frontend/menus/argument_checks.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace frontend {
namespace {

TEST(ArgumentChecksTest, MaxLengthCountsTextsAsTheEngineDoes) {
  struct Case {
    std::string text;
    std::size_t limit;
    bool throws;
  };
  const Case cases[] = {
      {"", 0, false},
      {"abc", 3, false},
      {"abcd", 3, true},
      // Two-byte letters count one each; a letter outside the basic plane counts two.
      {"\xC3\xA9\xC3\xA9\xC3\xA9", 3, false},
      {"a\xF0\x9F\x98\x80", 2, true},
      {"a\xF0\x9F\x98\x80", 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.throws) {
      try {
        ArgumentChecks::MaxLength(c.text, c.limit, "too long");
        ADD_FAILURE() << "no error";
      } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "too long");
      }
    } else {
      EXPECT_NO_THROW(ArgumentChecks::MaxLength(c.text, c.limit, "too long"));
    }
  }
  // Values that are no text, and missing texts, pass.
  EXPECT_NO_THROW(ArgumentChecks::MaxLength(123456, 2, "x"));
  EXPECT_NO_THROW(ArgumentChecks::MaxLength(static_cast<const char*>(nullptr), 0, "x"));
  EXPECT_NO_THROW(ArgumentChecks::MaxLength(std::optional<std::string>(), 0, "x"));
  EXPECT_THROW(ArgumentChecks::MaxLength(std::optional<std::string>("abc"), 2, "x"),
               std::invalid_argument);
}

TEST(ArgumentChecksTest, NotBlankRefusesMissingAndBlankTextsNamingTheParameter) {
  const auto refused = [](auto value) {
    try {
      ArgumentChecks::NotBlank(value, "name");
    } catch (const ArgumentNullError& e) {
      return e.parameter() == "name";
    }
    return false;
  };
  EXPECT_TRUE(refused(std::string()));
  EXPECT_TRUE(refused(std::string(" \t\r\n")));
  EXPECT_TRUE(refused(std::string("\xC2\xA0\xE3\x80\x80")));  // no-break and ideographic spaces
  EXPECT_TRUE(refused(static_cast<const char*>(nullptr)));
  EXPECT_TRUE(refused(nullptr));
  EXPECT_TRUE(refused(std::optional<std::string>()));
  EXPECT_FALSE(refused(std::string(" a ")));
  EXPECT_FALSE(refused(std::optional<std::string>("a")));
  EXPECT_FALSE(refused(0));
}

}  // namespace
}  // namespace frontend
