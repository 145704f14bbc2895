/*
 * Checks the returned text of each log helper and that the same text reached the engine log at the
 * plain level.
 */
#include "frontend/util/log_helpers.h"

#include <gtest/gtest.h>

#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using platform::engine::EngineFixture;
using platform::engine::LogType;

using LogHelpersTest = EngineFixture;

TEST_F(LogHelpersTest, EachBuilderWritesOnePlainLineAndReturnsIt) {
  struct Case {
    const char* name;
    std::string line;
    const char* expected;
  };
  // The helpers run while this table is initialised, so all three lines are logged before the loop
  // looks for the first.
  const Case cases[] = {
      {"a value", LogHelpers::LogValue("volume", "0.5"), "volume = 0.5."},
      {"a change", LogHelpers::LogChange("language", "fr"), "language: fr (language changed)."},
      {"a note", LogHelpers::LogNote("menu opened"), "[menu opened]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.line, c.expected);
    EXPECT_TRUE(logs().Contains(LogType::Log, c.expected));
  }
  EXPECT_EQ(logs().Count(LogType::Error), 0u);
}

}  // namespace
}  // namespace frontend
