/*
 * Checks the engine log target through real spdlog loggers, reading back what arrives in the
 * fixture's captured engine log. One test covers severity, layout and the level threshold, the
 * other the two barriers against a logging loop.
 */
#include "frontend/core/engine_log_target.h"

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/core/debug.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using platform::engine::Debug;
using platform::engine::EngineFixture;
using platform::engine::LogType;

using EngineLogTargetTest = EngineFixture;

TEST_F(EngineLogTargetTest, EachLevelReachesTheEngineLogAtItsSeverity) {
  auto target = std::make_shared<EngineLogTarget>(std::string(EngineLogTarget::kDefaultName));
  EXPECT_EQ(target->name(), EngineLogTarget::kDefaultName);
  auto logger = std::make_shared<spdlog::logger>("Campaign", target);
  // A new spdlog logger starts at info, which would drop the trace and debug cases before they
  // reach the target.
  logger->set_level(spdlog::level::trace);
  struct Case {
    spdlog::level::level_enum level;
    LogType type;
    const char* text;
  };
  // The level off has the highest value in spdlog's order, so it passes both the logger's and the
  // target's threshold and reaches the default branch of the switch.
  const Case cases[] = {
      {spdlog::level::trace, LogType::Log, "Campaign: line"},
      {spdlog::level::debug, LogType::Log, "Campaign: line"},
      {spdlog::level::info, LogType::Log, "Campaign: line"},
      {spdlog::level::warn, LogType::Warning, "Campaign: line"},
      {spdlog::level::err, LogType::Error, "Campaign: line"},
      {spdlog::level::critical, LogType::Error, "Campaign: line"},
      {spdlog::level::off, LogType::Log, "[level?] Campaign: line"},  // no standard level
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(spdlog::level::to_string_view(c.level).data());
    // Each case starts from an empty log, so the count of one belongs to its own line.
    logs().Clear();
    logger->log(c.level, "line");
    ASSERT_EQ(logs().lines().size(), 1u);
    EXPECT_EQ(logs().lines()[0].type, c.type);
    EXPECT_EQ(logs().lines()[0].message, c.text);
  }

  // The start-up rule: Info to Fatal.
  target->set_level(spdlog::level::info);
  logs().Clear();
  // The logger still lets trace through, so it is the target's own level that hides these two
  // lines.
  logger->trace("hidden");
  logger->debug("hidden");
  logger->info("shown");
  ASSERT_EQ(logs().lines().size(), 1u);
  EXPECT_EQ(logs().lines()[0].message, "Campaign: shown");
}

TEST_F(EngineLogTargetTest, TheTargetNeverSitsOnTheEnginesOwnLogger) {
  auto target = std::make_shared<EngineLogTarget>("test-target");
  const base::LoggerPtr engineLogger = base::GetLogger(EngineLogTarget::kEngineLoggerName);
  // The count is compared before and after, since the engine's logger may have sinks of its own.
  const std::size_t sinks = engineLogger->sinks().size();
  EXPECT_FALSE(EngineLogTarget::AttachTo(engineLogger, target));
  EXPECT_EQ(engineLogger->sinks().size(), sinks);
  EXPECT_TRUE(logs().Contains(LogType::Error, "own logger"));

  const base::LoggerPtr named = base::GetLogger("EngineLogTargetTest");
  ASSERT_TRUE(EngineLogTarget::AttachTo(named, target));
  logs().Clear();
  named->warn("from a named logger");
  ASSERT_EQ(logs().lines().size(), 1u);
  EXPECT_EQ(logs().lines()[0].message, "EngineLogTargetTest: from a named logger");

  // Put there by hand all the same, it drops the engine's lines instead of feeding them back.
  engineLogger->sinks().push_back(target);
  logs().Clear();
  Debug::LogError("engine line");
  // Both removals come before the assertions: a failing ASSERT_EQ leaves the test at once, and the
  // target would stay on loggers that other code can fetch by name.
  auto& engineSinks = engineLogger->sinks();
  engineSinks.erase(std::remove(engineSinks.begin(), engineSinks.end(), target), engineSinks.end());
  auto& namedSinks = named->sinks();
  namedSinks.erase(std::remove(namedSinks.begin(), namedSinks.end(), target), namedSinks.end());
  ASSERT_EQ(logs().lines().size(), 1u) << "once, not again through the target";
  EXPECT_EQ(logs().lines()[0].message, "engine line");
}

}  // namespace
}  // namespace frontend
