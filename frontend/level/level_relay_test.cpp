// The relay hands each notice of the simulation on to the views that listen, each handler on its
// own: a view's handler that throws is logged once and counted, the other handlers still run,
// and the tick or command that raised the notice goes on to its end.

#include "frontend/level/level_relay.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "base/event.h"
#include "simulation/level/level_digest.h"
#include "testing/log_capture/log_capture.h"
#include "testing/simulation/level_simulation_test_support.h"
#include "testing/simulation/untouched.h"

namespace frontend {
namespace {

using simulation::testing_support::CreateSample;
using simulation::testing_support::StatisticsBytes;

// The level's end is raised inside the tick, before its statistics step: a handler that threw
// through the tick would leave the level finished without its results.
TEST(LevelRelayTest, AThrowingViewNeitherStopsTheOtherViewsNorAbortsTheTick) {
  const auto watched = CreateSample("small", 5);
  const auto unwatched = CreateSample("small", 5);
  LevelRelay relay;
  relay.Attach(*watched);
  int32_t later = 0;
  const base::Subscription broken = relay.LevelFinished.Subscribe(
      [](simulation::EventSender, const simulation::PeriodClosedEventArgs&) {
        throw std::runtime_error("the results view broke");
      });
  const base::Subscription counted = relay.LevelFinished.Subscribe(
      [&later](simulation::EventSender, const simulation::PeriodClosedEventArgs&) { ++later; });
  ::testing_support::LogCapture log("LevelRelay");
  while (!watched->State().IsFinished) ASSERT_NO_THROW(watched->Tick());
  while (!unwatched->State().IsFinished) unwatched->Tick();

  EXPECT_EQ(later, 1);
  EXPECT_EQ(relay.LevelFinished.Failures(), 1);
  EXPECT_EQ(simulation::LevelDigest(*watched), simulation::LevelDigest(*unwatched));
  EXPECT_EQ(StatisticsBytes(*watched->Statistics()), StatisticsBytes(*unwatched->Statistics()));
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].Level, "error");
  EXPECT_NE(log.Text().find("LevelFinished"), std::string::npos) << log.Text();
  EXPECT_NE(log.Text().find("the results view broke"), std::string::npos) << log.Text();
}

// A handler that fails at every notice is logged once and counted each time.
TEST(LevelRelayTest, RepeatedFailuresOfANoticeAreCountedAndLoggedOnce) {
  LevelRelay relay;
  const base::Subscription broken = relay.LoanTaken.Subscribe(
      [](simulation::EventSender, const simulation::LoanTakenEventArgs&) { throw 7; });
  ::testing_support::LogCapture log("LevelRelay");
  for (int i = 0; i < 3; ++i) relay.LoanTaken.Raise(nullptr, simulation::LoanTakenEventArgs{});
  EXPECT_EQ(relay.LoanTaken.Failures(), 3);
  EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
}  // namespace frontend
