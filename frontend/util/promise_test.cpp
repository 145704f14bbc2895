#include "frontend/util/promise.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <exception>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "testing/promise_support/promise_test_support.h"

namespace frontend {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing_support::Error;
using testing_support::Message;
using testing_support::RejectionOf;
using testing_support::UnhandledErrors;
using testing_support::ValueOf;

enum class Outcome { Resolve, Reject };

void Settle(const Promise<>& promise, Outcome outcome) {
  if (outcome == Outcome::Resolve) {
    promise.Resolve();
  } else {
    promise.Reject(Error("boom"));
  }
}

// Both kinds refuse a second settle and progress after settling, name the state they found,
// and change nothing: no handler runs again, the state and the exception stay.
TEST(PromiseSettlingTest, SettledPromisesRefuseEveryChangeAndRunNoHandlerAgain) {
  struct Kind {
    const char* name;
    std::function<void(int& runs)> attach;  // a handler that counts its runs
    std::function<void()> resolve, reject, progress;
    std::function<PromiseStatus()> state;
    std::function<std::exception_ptr()> error;
  };
  struct Case {
    const char* first;  // "resolve" or "reject"
    const char* then;   // the call that must be refused
    const char* text;   // in the message
  };
  const Case cases[] = {
      {"resolve", "resolve", "resolve a promise that is already in state Resolved"},
      {"resolve", "reject", "reject a promise that is already in state Resolved"},
      {"resolve", "progress", "report progress on a promise that is already in state Resolved"},
      {"reject", "resolve", "resolve a promise that is already in state Rejected"},
      {"reject", "reject", "reject a promise that is already in state Rejected"},
      {"reject", "progress", "report progress on a promise that is already in state Rejected"},
  };
  for (const Case& c : cases) {
    Promise<> untyped;
    Promise<int> typed;
    const Kind kinds[] = {
        {"Promise<>",
         [&](int& runs) { untyped.Then([&runs] { ++runs; }, [&runs](auto) { ++runs; }); },
         [&] { untyped.Resolve(); }, [&] { untyped.Reject(Error("first")); },
         [&] { untyped.ReportProgress(0.5f); }, [&] { return untyped.Status(); },
         [&] { return untyped.RejectionError(); }},
        {"Promise<int>",
         [&](int& runs) { typed.Then([&runs](int) { ++runs; }, [&runs](auto) { ++runs; }); },
         [&] { typed.Resolve(1); }, [&] { typed.Reject(Error("first")); },
         [&] { typed.ReportProgress(0.5f); }, [&] { return typed.CurState(); },
         [&] { return typed.RejectionError(); }},
    };
    for (const Kind& kind : kinds) {
      SCOPED_TRACE(std::string(kind.name) + ": " + c.first + " then " + c.then);
      int runs = 0;
      kind.attach(runs);
      (std::string(c.first) == "resolve" ? kind.resolve : kind.reject)();
      const PromiseStatus state = kind.state();
      const std::exception_ptr error = kind.error();
      const std::string then = c.then;
      const auto& refused = then == "resolve"  ? kind.resolve
                            : then == "reject" ? kind.reject
                                               : kind.progress;
      try {
        refused();
        ADD_FAILURE() << "not refused";
      } catch (const PromiseNotPendingException& e) {
        EXPECT_THAT(e.what(), HasSubstr(c.text));
        EXPECT_THAT(e.what(), HasSubstr("only in state Pending"));
      }
      EXPECT_EQ(kind.state(), state);
      EXPECT_EQ(kind.error(), error);
      EXPECT_EQ(runs, 1);
    }
  }
}

TEST(PromiseSettlingTest, IdsAreConsecutiveOverBothKinds) {
  const Promise<> first;
  const Promise<std::string> second;
  const Promise<> third;
  EXPECT_EQ(second.Id(), first.Id() + 1);
  EXPECT_EQ(third.Id(), second.Id() + 1);
  EXPECT_EQ(Promise<>::NextId(), third.Id() + 1);
}

TEST(PromiseSettlingTest, TrackingKeepsExactlyThePendingPromises) {
  Promise<>::SetTrackPending(true);
  const Promise<> untracked_later;  // made while tracking is on
  const Promise<int> typed;
  const Promise<> resolved = Promise<>::Resolved();
  const Promise<int> rejected = Promise<int>::Rejected(Error("x"));
  EXPECT_EQ(Promise<>::PendingSet().count(untracked_later.Id()), 1u);
  EXPECT_EQ(Promise<>::PendingSet().count(typed.Id()), 1u);
  EXPECT_EQ(Promise<>::PendingSet().count(resolved.Id()), 0u);
  EXPECT_EQ(Promise<>::PendingSet().count(rejected.Id()), 0u);
  untracked_later.Resolve();
  typed.Reject(Error("y"));
  EXPECT_EQ(Promise<>::PendingSet().count(untracked_later.Id()), 0u);
  EXPECT_EQ(Promise<>::PendingSet().count(typed.Id()), 0u);
  Promise<>::SetTrackPending(false);
  const Promise<> made_untracked;
  EXPECT_EQ(Promise<>::PendingSet().count(made_untracked.Id()), 0u);
}

TEST(PromiseSettlingTest, RejectingWithoutAnExceptionStillGivesHandlersOne) {
  const Promise<> promise;
  std::string seen;
  promise.Catch([&seen](const std::exception_ptr& e) { seen = Message(e); });
  promise.Reject(std::exception_ptr());
  EXPECT_THAT(seen, HasSubstr("without an exception"));
}

TEST(PromiseSettlingTest, ResolverSettlesTheNewPromise) {
  Promise<>::Action later;
  const Promise<> kept([&later](auto resolve, auto) { later = resolve; });
  EXPECT_EQ(kept.Status(), PromiseStatus::Pending);
  later();
  EXPECT_EQ(kept.Status(), PromiseStatus::Resolved);

  const Promise<> failed([](auto, auto) { throw std::runtime_error("resolver"); });
  EXPECT_EQ(RejectionOf(failed), "resolver");

  const Promise<int> typed = Promise<int>::CtorWithResolver([](auto resolve, auto) { resolve(4); });
  EXPECT_EQ(ValueOf(typed), 4);
  const Promise<int> typedFailed =
      Promise<int>::CtorWithResolver([](auto, auto) { throw std::runtime_error("typed"); });
  EXPECT_EQ(RejectionOf(typedFailed), "typed");

  // A resolver that settles and then throws: the rejection of its exception is refused.
  EXPECT_THROW(Promise<>([](auto resolve, auto) {
                 resolve();
                 throw std::runtime_error("late");
               }),
               PromiseNotPendingException);
}

// Each continuation of the untyped promise, attached before the source settles and after it,
// gives the same result, and in the second case before the attaching call returns.
TEST(PromiseContinuationTest, EachContinuationGivesOneResultAttachedBeforeOrAfterSettling) {
  using Log = std::vector<std::string>;
  struct Case {
    const char* name;
    std::function<Promise<>(const Promise<>&, Log&)> attach;
    Outcome source;
    PromiseStatus result;
    const char* error;  // of a rejected result
    Log log;
  };
  const auto resolved = [](Log& log, const char* what) {
    return [&log, what] {
      log.push_back(what);
      return Promise<>::Resolved();
    };
  };
  const auto note = [](Log& log, const char* what) {
    return [&log, what] { log.push_back(what); };
  };
  const auto onError = [](Log& log) {
    return [&log](const std::exception_ptr& e) { log.push_back("rejected:" + Message(e)); };
  };
  const Case cases[] = {
      {"Then, resolved",
       [&](auto& p, Log& l) { return p.Then(note(l, "resolved")); },
       Outcome::Resolve,
       PromiseStatus::Resolved,
       "",
       {"resolved"}},
      {"Then, rejected without a handler",
       [&](auto& p, Log& l) { return p.Then(note(l, "r")); },
       Outcome::Reject,
       PromiseStatus::Rejected,
       "boom",
       {}},
      {"Then with onRejected handles the rejection",
       [&](auto& p, Log& l) { return p.Then(nullptr, onError(l)); },
       Outcome::Reject,
       PromiseStatus::Resolved,
       "",
       {"rejected:boom"}},
      {"Then with an absent onResolved resolves",
       [&](auto& p, Log& l) { return p.Then(nullptr, onError(l)); },
       Outcome::Resolve,
       PromiseStatus::Resolved,
       "",
       {}},
      {"ThenChain follows the returned promise",
       [&](auto& p, Log& l) { return p.ThenChain(resolved(l, "chained")); },
       Outcome::Resolve,
       PromiseStatus::Resolved,
       "",
       {"chained"}},
      {"ThenChain follows a returned rejection",
       [&](auto& p, Log&) {
         return p.ThenChain([] { return Promise<>::Rejected(Error("inner")); });
       },
       Outcome::Resolve,
       PromiseStatus::Rejected,
       "inner",
       {}},
      {"ThenChain passes a rejection on after onRejected",
       [&](auto& p, Log& l) { return p.ThenChain(resolved(l, "chained"), onError(l)); },
       Outcome::Reject,
       PromiseStatus::Rejected,
       "boom",
       {"rejected:boom"}},
      {"ThenChain without a function resolves",
       [&](auto& p, Log&) { return p.ThenChain(nullptr); },
       Outcome::Resolve,
       PromiseStatus::Resolved,
       "",
       {}},
      {"ThenChain whose function gives no promise",
       [&](auto& p, Log&) { return p.ThenChain([] { return Promise<>(nullptr); }); },
       Outcome::Resolve,
       PromiseStatus::Rejected,
       "gave no promise",
       {}},
      {"Catch resolves after handling",
       [&](auto& p, Log& l) { return p.Catch(onError(l)); },
       Outcome::Reject,
       PromiseStatus::Resolved,
       "",
       {"rejected:boom"}},
      {"Catch passes a resolution on",
       [&](auto& p, Log& l) { return p.Catch(onError(l)); },
       Outcome::Resolve,
       PromiseStatus::Resolved,
       "",
       {}},
      {"Catch without a handler fails",
       [&](auto& p, Log&) { return p.Catch(nullptr); },
       Outcome::Reject,
       PromiseStatus::Rejected,
       "absent",
       {}},
      {"Finally after a resolution",
       [&](auto& p, Log& l) { return p.Finally(note(l, "done")); },
       Outcome::Resolve,
       PromiseStatus::Resolved,
       "",
       {"done"}},
      {"Finally after a rejection keeps the exception",
       [&](auto& p, Log& l) { return p.Finally(note(l, "done")); },
       Outcome::Reject,
       PromiseStatus::Rejected,
       "boom",
       {"done"}},
      {"Finally whose action throws",
       [&](auto& p, Log&) { return p.Finally([] { throw std::runtime_error("final"); }); },
       Outcome::Reject,
       PromiseStatus::Rejected,
       "final",
       {}},
      {"AfterSettled after a rejection",
       [&](auto& p, Log& l) { return p.AfterSettled(resolved(l, "after")); },
       Outcome::Reject,
       PromiseStatus::Resolved,
       "",
       {"after"}},
      {"ContinueWith after a resolution",
       [&](auto& p, Log& l) { return p.ContinueWith(resolved(l, "after")); },
       Outcome::Resolve,
       PromiseStatus::Resolved,
       "",
       {"after"}},
      {"a throwing callback rejects the result",
       [&](auto& p, Log&) { return p.Then([] { throw std::runtime_error("cb"); }); },
       Outcome::Resolve,
       PromiseStatus::Rejected,
       "cb",
       {}},
      {"a throwing onRejected rejects with its own exception",
       [&](auto& p, Log&) { return p.Catch([](auto) { throw std::runtime_error("handler"); }); },
       Outcome::Reject,
       PromiseStatus::Rejected,
       "handler",
       {}},
  };
  for (const Case& c : cases) {
    for (const bool attachFirst : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (attachFirst ? ", attached first" : ", settled first"));
      const Promise<> source;
      source.Named("source");
      Log log;
      Promise<> result = nullptr;
      if (attachFirst) {
        result = c.attach(source, log);
        EXPECT_EQ(result.Status(), PromiseStatus::Pending);
        Settle(source, c.source);
      } else {
        Settle(source, c.source);
        result = c.attach(source, log);
      }
      EXPECT_EQ(result.Status(), c.result);
      if (c.result == PromiseStatus::Rejected) {
        EXPECT_THAT(RejectionOf(result), HasSubstr(c.error));
      }
      EXPECT_EQ(log, c.log);
      EXPECT_EQ(result.Name(), "source");
      EXPECT_EQ(source.Status(),
                c.source == Outcome::Resolve ? PromiseStatus::Resolved : PromiseStatus::Rejected);
    }
  }
}

TEST(PromiseContinuationTest, HandlersRunInAttachOrderAndAFailureStopsNoOther) {
  const Promise<> source;
  std::vector<int> order;
  const Promise<> first = source.Then([&order] { order.push_back(1); });
  const Promise<> second = source.Then([&order] {
    order.push_back(2);
    throw std::runtime_error("second");
  });
  const Promise<> third = source.Then([&order] { order.push_back(3); });
  source.Resolve();
  EXPECT_THAT(order, ElementsAre(1, 2, 3));
  EXPECT_EQ(first.Status(), PromiseStatus::Resolved);
  EXPECT_EQ(RejectionOf(second), "second");
  EXPECT_EQ(third.Status(), PromiseStatus::Resolved);
}

TEST(PromiseContinuationTest, AHandlerAttachingToTheSettlingPromiseRunsAtOnce) {
  const Promise<> source;
  std::vector<std::string> order;
  source.Then([&] {
    order.push_back("outer");
    source.Then([&] { order.push_back("inner"); });
    order.push_back("after inner");
  });
  source.Then([&] { order.push_back("second"); });
  source.Resolve();
  EXPECT_THAT(order, ElementsAre("outer", "inner", "after inner", "second"));
}

// A dependent settled by someone else cannot be rejected: the settle still runs every other
// handler, so no other continuation is left pending, and then reports the refusal.
TEST(PromiseContinuationTest, ARefusedRejectionOfADependentLeavesNoOtherHandlerPending) {
  const Promise<> source;
  const Promise<> hijacked = source.Then([] { throw std::runtime_error("handler"); });
  const Promise<> later = source.Then(nullptr);
  hijacked.Resolve();  // the consumer settles the continuation's result itself
  EXPECT_THROW(source.Resolve(), PromiseNotPendingException);
  EXPECT_EQ(source.Status(), PromiseStatus::Resolved);
  EXPECT_EQ(later.Status(), PromiseStatus::Resolved);
}

TEST(PromiseProgressTest, ProgressReachesHandlersInOrderAndStopsAtSettling) {
  const Promise<> source;
  std::vector<float> seen;
  source.ReportProgress(0.1f);  // no handler yet: nothing happens
  source.Progress([&seen](float p) { seen.push_back(p); });
  const Promise<> caught = source.Catch([](auto) {});
  std::vector<float> forwarded;
  caught.Progress([&forwarded](float p) { forwarded.push_back(p); });
  source.ReportProgress(0.25f);
  source.ReportProgress(2.0f);  // not clamped
  source.Resolve();
  EXPECT_THAT(seen, ElementsAre(0.25f, 2.0f));
  EXPECT_THAT(forwarded, ElementsAre(0.25f, 2.0f));
  // On a settled promise nothing is registered.
  source.Progress([&seen](float p) { seen.push_back(p); });
  EXPECT_EQ(seen.size(), 2u);
}

TEST(PromiseProgressTest, AThrowingProgressHandlerRejectsTheSourceAndTheReportGoesOn) {
  const Promise<> source;
  std::vector<std::string> log;
  const Promise<> result = source.Then([&log] { log.push_back("resolved"); },
                                       [&log](auto e) { log.push_back("rejected:" + Message(e)); },
                                       [](float) { throw std::runtime_error("progress"); });
  source.Progress([&log](float) { log.push_back("second progress handler"); });
  source.ReportProgress(0.5f);
  EXPECT_EQ(RejectionOf(source), "progress");
  EXPECT_THAT(log, ElementsAre("rejected:progress", "second progress handler"));
  EXPECT_EQ(result.Status(), PromiseStatus::Resolved);  // the two-action Then handled it
  EXPECT_THROW(source.Resolve(), PromiseNotPendingException);
}

TEST(PromiseProgressTest, AHandlerAddedDuringAReportSeesOnlyLaterReports) {
  const Promise<> source;
  std::vector<std::string> log;
  source.Progress([&](float p) {
    log.push_back("first " + std::to_string(p));
    if (log.size() == 1)
      source.Progress([&](float q) { log.push_back("added " + std::to_string(q)); });
  });
  source.ReportProgress(1);
  source.ReportProgress(2);
  EXPECT_THAT(log, ElementsAre("first 1.000000", "first 2.000000", "added 2.000000"));
}

TEST(PromiseProgressTest, ThenChainPassesOnTheProgressOfTheChainedPromise) {
  const Promise<> source;
  const Promise<> inner;
  const Promise<> result = source.ThenChain([inner] { return inner; });
  std::vector<float> seen;
  result.Progress([&seen](float p) { seen.push_back(p); });
  source.ReportProgress(0.9f);  // the source's own progress does not reach the result
  source.Resolve();
  inner.ReportProgress(0.3f);
  inner.Resolve();
  EXPECT_THAT(seen, ElementsAre(0.3f));
  EXPECT_EQ(result.Status(), PromiseStatus::Resolved);
}

TEST(PromiseReportTest, ThenOrReportSendsWhatNobodyHandledToTheEvent) {
  struct Case {
    const char* name;
    std::function<void(const Promise<>&)> end;
    Outcome source;
    std::vector<std::string> raised;
  };
  const Case cases[] = {
      {"no arguments, rejected", [](auto& p) { p.ThenOrReport(); }, Outcome::Reject, {"boom"}},
      {"no arguments, resolved", [](auto& p) { p.ThenOrReport(); }, Outcome::Resolve, {}},
      {"onResolved throws",
       [](auto& p) { p.ThenOrReport([] { throw std::runtime_error("late"); }); },
       Outcome::Resolve,
       {"late"}},
      {"onResolved, rejected", [](auto& p) { p.ThenOrReport([] {}); }, Outcome::Reject, {"boom"}},
      {"onRejected handles it",
       [](auto& p) { p.ThenOrReport([] {}, [](auto) {}); },
       Outcome::Reject,
       {}},
      {"Done is the same", [](auto& p) { p.Done(); }, Outcome::Reject, {"boom"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UnhandledErrors errors;
    const Promise<> source;
    c.end(source);
    Settle(source, c.source);
    EXPECT_EQ(errors.messages, c.raised);
    for (const PromiseSender& sender : errors.senders) EXPECT_EQ(sender, source.Core());
  }
  // Without a handler on the event a report does nothing visible.
  Promise<>::Rejected(Error("unseen")).ThenOrReport();
}

TEST(PromiseCombinatorTest, AllResolvesAfterEveryPartAndReportsTheMeanProgress) {
  const Promise<> p0, p1, p2;
  const Promise<> all = Promise<>::All({p0, p1, p2});
  EXPECT_EQ(all.Name(), "All");
  std::vector<float> seen;
  all.Progress([&seen](float p) { seen.push_back(p); });
  p0.ReportProgress(0.2f);
  p1.ReportProgress(0.4f);
  p2.ReportProgress(0.9f);
  p0.Resolve();  // counts 1 from now on, shown by the next report
  p1.ReportProgress(0.5f);
  EXPECT_EQ(all.Status(), PromiseStatus::Pending);
  p1.Resolve();
  p2.Resolve();
  EXPECT_EQ(all.Status(), PromiseStatus::Resolved);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_FLOAT_EQ(seen[0], 0.2f / 3);
  EXPECT_FLOAT_EQ(seen[1], 0.6f / 3);
  EXPECT_FLOAT_EQ(seen[2], 0.5f);
  EXPECT_FLOAT_EQ(seen[3], 2.4f / 3);
}

TEST(PromiseCombinatorTest, AllRejectsWithTheFirstRejection) {
  const Promise<> p0, p1, p2;
  const Promise<> all = Promise<>::AllOfArray(p0, p1, p2);
  p1.Reject(Error("first"));
  p2.Reject(Error("second"));
  p0.Resolve();
  EXPECT_EQ(RejectionOf(all), "first");
  EXPECT_EQ(Promise<>::All({}).Status(), PromiseStatus::Resolved);
  EXPECT_EQ(Promise<>::All({Promise<>::Resolved(), Promise<>::Resolved()}).Status(),
            PromiseStatus::Resolved);
}

TEST(PromiseCombinatorTest, RaceIsSettledByTheFirstAndReportsTheLargestProgress) {
  const Promise<> p0, p1;
  const Promise<> race = Promise<>::Race(p0, p1);
  EXPECT_EQ(race.Name(), "Race");
  std::vector<float> seen;
  race.Progress([&seen](float p) { seen.push_back(p); });
  p0.ReportProgress(0.3f);
  p1.ReportProgress(0.6f);
  p0.ReportProgress(0.4f);
  p1.Resolve();
  p0.ReportProgress(0.8f);  // no longer passed on
  p0.Reject(Error("late"));
  EXPECT_EQ(race.Status(), PromiseStatus::Resolved);
  EXPECT_THAT(seen, ElementsAre(0.3f, 0.6f, 0.6f));

  const Promise<> rejectedFirst =
      Promise<>::Race(Promise<>::Rejected(Error("early")), Promise<>::Resolved());
  EXPECT_EQ(RejectionOf(rejectedFirst), "early");
  EXPECT_THROW(Promise<>::Race(std::vector<Promise<>>{}), std::logic_error);
}

TEST(PromiseCombinatorTest, AllsMeanAndRacesLargestAreTakenAfreshAtEachReport) {
  // A part's earlier report must not show once it reported again: neither a value without a
  // number (NaN, infinity) nor one so large that it swamps the small ones. Race counts a part
  // that reported NaN as one that has not reported (0): its largest must never stay NaN.
  enum class Combinator { All, Race };
  struct Report {
    std::size_t part;
    float value;
  };
  struct Case {
    const char* name;
    Combinator combinator;
    std::vector<Report> reports;
    float progress;  // All's mean, Race's largest
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float infinity = std::numeric_limits<float>::infinity();
  constexpr Combinator kAll = Combinator::All;
  constexpr Combinator kRace = Combinator::Race;
  const Case cases[] = {
      {"All: a NaN reported over", kAll, {{0, nan}, {0, 0.5f}, {1, 0.5f}}, 0.5f},
      {"All: an infinity reported over", kAll, {{0, infinity}, {0, 0.2f}, {1, 0.4f}}, 0.3f},
      {"All: a huge value reported over", kAll, {{0, 1e30f}, {1, 0.2f}, {0, 0.0f}}, 0.1f},
      {"Race: a NaN from the largest part, then a number",
       kRace,
       {{0, 0.3f}, {0, nan}, {1, 0.2f}},
       0.2f},
      {"Race: a NaN first, then a number from the other part", kRace, {{0, nan}, {1, 0.4f}}, 0.4f},
      {"Race: a NaN reported over by the same part", kRace, {{0, nan}, {0, 0.7f}}, 0.7f},
      {"Race: a NaN beside a negative part", kRace, {{0, -0.5f}, {1, nan}}, 0.0f},
      {"Race: only NaNs", kRace, {{0, nan}, {1, nan}}, 0.0f},
      {"Race: the largest falls", kRace, {{0, 0.9f}, {1, 0.4f}, {0, 0.1f}}, 0.4f},
      {"Race: an infinity reported over", kRace, {{0, infinity}, {1, 0.2f}, {0, 0.1f}}, 0.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Promise<> u0, u1;
    const Promise<int> t0, t1;
    float untyped = -1.0f;
    float typed = -1.0f;
    if (c.combinator == kAll) {
      Promise<>::All({u0, u1}).Progress([&untyped](float p) { untyped = p; });
      Promise<int>::All({t0, t1}).Progress([&typed](float p) { typed = p; });
    } else {
      Promise<>::Race(u0, u1).Progress([&untyped](float p) { untyped = p; });
      Promise<int>::Race({t0, t1}).Progress([&typed](float p) { typed = p; });
    }
    for (const Report& report : c.reports) {
      (report.part == 0 ? u0 : u1).ReportProgress(report.value);
      (report.part == 0 ? t0 : t1).ReportProgress(report.value);
    }
    EXPECT_FLOAT_EQ(untyped, c.progress);
    EXPECT_FLOAT_EQ(typed, c.progress);
  }
}

TEST(PromiseCombinatorTest, AllsMeanOverManyPartsForgetsEveryEarlierReport) {
  // Many parts, each reporting a few times: a huge value, an infinity and a NaN, each reported
  // over, leave the mean of the last reports exactly (sixteenths in [0, 1) sum without
  // rounding).
  constexpr std::size_t kParts = 1000;
  std::vector<Promise<int>> parts(kParts);
  float mean = -1.0f;
  Promise<int>::All(parts).Progress([&mean](float p) { mean = p; });
  parts[0].ReportProgress(3e38f);
  parts[1].ReportProgress(std::numeric_limits<float>::infinity());
  parts[2].ReportProgress(-std::numeric_limits<float>::infinity());
  EXPECT_TRUE(std::isnan(mean));
  parts[3].ReportProgress(std::numeric_limits<float>::quiet_NaN());
  parts[4].ReportProgress(1e-40f);  // below the smallest normal float
  double sum = 0.0;
  for (std::size_t i = 0; i < kParts; ++i) {
    const float value = static_cast<float>(i % 16) / 16.0f;
    parts[i].ReportProgress(value);
    sum += value;
  }
  EXPECT_EQ(mean, static_cast<float>(sum / kParts));
  parts[7].Resolve(7);
  parts[8].ReportProgress(-0.5f);
  sum += 1.0 - 7.0 / 16.0;
  sum += -0.5 - 8.0 / 16.0;
  EXPECT_EQ(mean, static_cast<float>(sum / kParts));
}

TEST(PromiseCombinatorTest, SequenceRunsEachFunctionAfterTheOneBeforeWithItsProgress) {
  const Promise<> first, second;
  std::vector<std::string> log;
  const Promise<> sequence = Promise<>::Sequence(
      [&] {
        log.push_back("first");
        return first;
      },
      [&] {
        log.push_back("second");
        return second;
      });
  std::vector<float> seen;
  sequence.Progress([&seen](float p) { seen.push_back(p); });
  EXPECT_THAT(log, ElementsAre("first"));  // started during the call (progress 0 went unseen)
  first.ReportProgress(0.5f);
  first.Resolve();
  second.ReportProgress(0.5f);
  second.Resolve();
  EXPECT_THAT(log, ElementsAre("first", "second"));
  EXPECT_THAT(seen, ElementsAre(0.25f, 0.5f, 0.75f));
  EXPECT_EQ(sequence.Status(), PromiseStatus::Resolved);
  EXPECT_EQ(Promise<>::Sequence(std::vector<Promise<>::Function>{}).Status(),
            PromiseStatus::Resolved);
}

TEST(PromiseCombinatorTest, ARejectionStopsTheSequence) {
  bool secondCalled = false;
  const Promise<> first;
  const Promise<> sequence = Promise<>::Sequence([first] { return first; },
                                                 [&secondCalled] {
                                                   secondCalled = true;
                                                   return Promise<>::Resolved();
                                                 });
  first.Reject(Error("stop"));
  EXPECT_EQ(RejectionOf(sequence), "stop");
  EXPECT_FALSE(secondCalled);
}

TEST(PromiseCombinatorTest, TheChainedCombinatorsStartOnceTheSourceResolves) {
  const Promise<> source;
  const Promise<> part;
  int batches = 0;
  const Promise<> all = source.ThenAllOf([&] {
    ++batches;
    return std::vector<Promise<>>{part, Promise<>::Resolved()};
  });
  const Promise<> first = source.ThenFirstOf([&] {
    ++batches;
    return std::vector<Promise<>>{part, Promise<>::Resolved()};
  });
  const Promise<> sequence = source.ThenInSequence([&] {
    ++batches;
    return std::vector<Promise<>::Function>{[part] { return part; }};
  });
  const Promise<> empty = source.ThenFirstOf([] { return std::vector<Promise<>>{}; });
  EXPECT_EQ(batches, 0);
  source.Resolve();
  EXPECT_EQ(batches, 3);
  EXPECT_EQ(first.Status(), PromiseStatus::Resolved);
  EXPECT_EQ(all.Status(), PromiseStatus::Pending);
  EXPECT_EQ(sequence.Status(), PromiseStatus::Pending);
  EXPECT_THAT(RejectionOf(empty), HasSubstr("at least one promise"));
  part.Resolve();
  EXPECT_EQ(all.Status(), PromiseStatus::Resolved);
  EXPECT_EQ(sequence.Status(), PromiseStatus::Resolved);
}

}  // namespace
}  // namespace frontend
