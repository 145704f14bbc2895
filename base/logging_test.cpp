#include "base/logging.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace base {
namespace {

// Counts the lines of each logger that reach it.
class CountingSink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  int Count(const std::string& logger) {
    const std::lock_guard lock(mutex_);
    return counts_[logger];
  }

 protected:
  void sink_it_(const spdlog::details::log_msg& message) override {
    ++counts_[std::string(message.logger_name.data(), message.logger_name.size())];
  }
  void flush_() override {}

 private:
  std::map<std::string, int> counts_;
};

struct Routed {
  std::shared_ptr<CountingSink> sink = std::make_shared<CountingSink>();
  std::string except;
};

TEST(LoggingTest, TheNewestRouteTakesEveryLoggerButItsExceptionAndStoppingItGoesBack) {
  Routed file{.except = ""};
  Routed engineTarget{.except = "LoggingTest.engine"};
  const LoggerPtr engine = GetLogger("LoggingTest.engine");
  const LoggerPtr early = GetLogger("LoggingTest.early");
  RouteLoggersTo(file.sink, file.except);
  RouteLoggersTo(engineTarget.sink, engineTarget.except);
  const LoggerPtr late = GetLogger("LoggingTest.late");

  struct Case {
    const char* step;
    std::shared_ptr<CountingSink> stop;
    // Where a line of each logger goes afterwards; none: standard error.
    std::shared_ptr<CountingSink> engineTo, otherTo;
  };
  const Case cases[] = {
      {"both routed", nullptr, file.sink, engineTarget.sink},
      {"the engine's target stopped", engineTarget.sink, file.sink, file.sink},
      {"the file stopped too", file.sink, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    if (c.stop) StopRoutingLoggers(c.stop);
    for (const LoggerPtr& logger : {engine, early, late}) {
      const bool isEngine = logger == engine;
      const std::shared_ptr<CountingSink>& expected = isEngine ? c.engineTo : c.otherTo;
      std::map<CountingSink*, int> before;
      for (const auto& sink : {file.sink, engineTarget.sink})
        before[sink.get()] = sink->Count(logger->name());
      logger->warn("a line");
      for (const auto& sink : {file.sink, engineTarget.sink}) {
        EXPECT_EQ(sink->Count(logger->name()) - before[sink.get()], sink == expected ? 1 : 0)
            << logger->name();
      }
    }
  }
}

TEST(LoggingTest, ASinkGivenToALoggerStaysAndARoutedSinksOwnLevelFiltersIt) {
  const LoggerPtr logger = GetLogger("LoggingTest.own");
  logger->set_level(spdlog::level::trace);
  auto own = std::make_shared<CountingSink>();
  logger->sinks().push_back(own);
  auto routed = std::make_shared<CountingSink>();
  routed->set_level(spdlog::level::info);
  RouteLoggersTo(routed, "");
  logger->debug("below the routed sink's level");
  logger->info("at it");
  StopRoutingLoggers(routed);
  std::erase(logger->sinks(), own);
  EXPECT_EQ(own->Count(logger->name()), 2);
  EXPECT_EQ(routed->Count(logger->name()), 1);
}

// The game routes its loggers into the engine's log while the SDK's pool threads already write
// (and flush) through them; routing must never touch what a writer is walking.
TEST(LoggingTest, LoggersWrittenFromManyThreadsWhileTheyAreRoutedAndCreated) {
  spdlog::flush_on(spdlog::level::trace);  // every line flushes its sinks, as the game does
  auto background = std::make_shared<CountingSink>();  // keeps the lines off standard error
  RouteLoggersTo(background, "");
  std::atomic<bool> stop{false};
  std::vector<std::thread> writers;
  for (int t = 0; t < 6; ++t) {
    writers.emplace_back([t, &stop] {
      int i = 0;
      while (!stop.load()) {
        const std::string name = "LoggingTest.writer" + std::to_string((t + i) % 12);
        GetLogger(name)->warn("line {}", i);
        ++i;
      }
    });
  }
  for (int round = 0; round < 300; ++round) {
    auto sink = std::make_shared<CountingSink>();
    RouteLoggersTo(sink, round % 2 == 0 ? "" : "LoggingTest.writer0");
    GetLogger("LoggingTest.made" + std::to_string(round))->info("made while routing");
    StopRoutingLoggers(sink);
  }
  auto last = std::make_shared<CountingSink>();
  RouteLoggersTo(last, "");
  GetLogger("LoggingTest.writer1")->warn("after routing");
  stop = true;
  for (std::thread& writer : writers) writer.join();
  StopRoutingLoggers(last);
  StopRoutingLoggers(background);
  spdlog::flush_on(spdlog::level::off);
  EXPECT_GE(last->Count("LoggingTest.writer1"), 1);
}

// The phone layer's pool is never stopped: its threads may still log while the program's statics
// end after main returns.
TEST(LoggingDeathTest, LoggersFoundAndWrittenFromThreadsWhileTheProgramEnds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        auto quiet = std::make_shared<CountingSink>();
        RouteLoggersTo(quiet, "");
        // Made before: a logger first made while the program ends still goes through spdlog's
        // registry, which ends with the other statics.
        for (int n = 0; n < 40; ++n) GetLogger("LoggingTest.late" + std::to_string(n));
        for (int t = 0; t < 6; ++t) {
          std::thread([t] {
            for (int i = 0;; ++i) {
              GetLogger("LoggingTest.late" + std::to_string((t + i) % 40))->info("line {}", i);
            }
          }).detach();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace base
