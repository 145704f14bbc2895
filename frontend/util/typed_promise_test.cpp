// The typed promise: continuations, combinators and the typed continuations of the untyped
// promise.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "frontend/util/promise.h"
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

// How a table row settles its source promise.
enum class TypedOutcome { Resolve, Reject };
using Log = std::vector<std::string>;

// What a continuation's result settled with, for both result kinds.
struct Result {
  // Not explicit and with defaults, so a table row can write {PromiseStatus::Resolved} and leave
  // the value and error empty.
  Result(PromiseStatus s, std::string v = "", std::string e = "")
      : state(s), value(std::move(v)), error(std::move(e)) {}
  PromiseStatus state;
  std::string value;  // of a resolved typed result
  std::string error;  // of a rejected result
};

// An untyped promise has no value to show, so a row that expects one with an empty value also fits
// a continuation that drops the value.
Result Of(const Promise<>& p) { return {p.Status(), "", RejectionOf(p)}; }
// Turns the value into text so that results of different types fit one table: a string stays as it
// is, 5 becomes "5", and a type without std::to_string, such as a vector, becomes "(a value)". The
// checks are made at compile time, because the std::to_string call would not compile for such a
// type.
template <typename T>
Result Of(const Promise<T>& p) {
  const auto value = ValueOf(p);
  std::string text;
  if (value) {
    if constexpr (std::is_same_v<T, std::string>) {
      text = *value;
    } else if constexpr (requires { std::to_string(*value); }) {
      text = std::to_string(*value);
    } else {
      text = "(a value)";
    }
  }
  return {p.CurState(), text, RejectionOf(p)};
}

// Reads what the promise settled with when called.
template <typename P>
std::function<Result()> Later(const P& promise) {
  // The promise is captured by copy because the reader is called after the attaching lambda has
  // returned. This relies on a copy showing the state that the promise reaches later.
  return [promise] { return Of(promise); };
}

// Each continuation of Promise<int>, attached before the source settles and after it, gives
// the same result, and in the second case before the attaching call returns.
TEST(TypedPromiseContinuationTest, EachContinuationGivesOneResultAttachedBeforeOrAfterSettling) {
  struct Case {
    const char* name;
    // Attaches one continuation and returns a reader of its result. The continuations return
    // promises of different types, and the reader hides that difference from the loop.
    std::function<std::function<Result()>(const Promise<int>&, Log&)> attach;
    TypedOutcome source;
    Result result;
    Log log;
  };
  const auto onError = [](Log& log) {
    // Holds the log by reference, so the log must outlive the settling of the source. It returns
    // nothing and so can only observe a rejection, not supply a replacement value.
    return [&log](const std::exception_ptr& e) { log.push_back("rejected:" + Message(e)); };
  };
  // With the source value 5 this gives 10, which tells the chained promise's value from the
  // source's own.
  const auto twice = [](int v) { return Promise<int>::Resolved(2 * v); };
  const Case cases[] = {
      {"Then with an action",
       [](auto& p, Log& l) {
         // The action returns nothing, so the result is an untyped promise and the 5 shows only in
         // the log.
         return Later(p.Then([&l](int v) { l.push_back("value " + std::to_string(v)); }));
       },
       TypedOutcome::Resolve,
       {PromiseStatus::Resolved},
       {"value 5"}},
      {"the action form does not recover",
       [&](auto& p, Log& l) { return Later(p.Then([](int) {}, onError(l))); },
       TypedOutcome::Reject,
       {PromiseStatus::Rejected, "", "boom"},
       {"rejected:boom"}},
      {"ThenAction is the action form",
       [](auto& p, Log&) {
         // The exception does not escape from the attaching or settling call; it becomes the
         // rejection of the result.
         return Later(p.ThenAction([](int) { throw std::runtime_error("a"); }));
       },
       TypedOutcome::Resolve,
       {PromiseStatus::Rejected, "", "a"},
       {}},
      {"Then with a promise function",
       [&](auto& p, Log&) { return Later(p.Then(twice)); },
       TypedOutcome::Resolve,
       {PromiseStatus::Resolved, "10"},
       {}},
      {"Then<TNext> passes a rejection on",
       [&](auto& p, Log&) { return Later(p.Then(twice)); },
       TypedOutcome::Reject,
       {PromiseStatus::Rejected, "", "boom"},
       {}},
      {"Then<TNext> recovers through onRejected",
       [&](auto& p, Log&) {
         // The replacement promise decides the result, so the source's "boom" is gone and the
         // result resolves with -1.
         return Later(p.Then(twice, [](auto) { return Promise<int>::Resolved(-1); }));
       },
       TypedOutcome::Reject,
       {PromiseStatus::Resolved, "-1"},
       {}},
      {"Then<TNext> whose onRejected throws",
       [&](auto& p, Log&) {
         // The exception from the recovery takes the place of "boom" in the result. The return
         // type is written out because a lambda that only throws would be deduced as void.
         return Later(
             p.Then(twice, [](auto) -> Promise<int> { throw std::runtime_error("recovery"); }));
       },
       TypedOutcome::Reject,
       {PromiseStatus::Rejected, "", "recovery"},
       {}},
      {"Then<TNext> whose function throws skips onRejected",
       [&](auto& p, Log& l) {
         // An onRejected given in the same call answers for the source's rejection only, not for a
         // failure of the function beside it.
         return Later(p.Then([](int) -> Promise<int> { throw std::runtime_error("f"); },
                             [&l](auto) {
                               // Would leave a trace if it ran; the row expects an empty log.
                               l.push_back("onRejected");
                               return Promise<int>::Resolved(0);
                             }));
       },
       TypedOutcome::Resolve,
       {PromiseStatus::Rejected, "", "f"},
       {}},
      {"Then<TNext> whose function gives no promise",
       [](auto& p, Log&) { return Later(p.Then([](int) { return Promise<int>(nullptr); })); },
       TypedOutcome::Resolve,
       {PromiseStatus::Rejected, "", "gave no promise"},
       {}},
      {"ThenChain follows the untyped promise",
       [](auto& p, Log&) { return Later(p.ThenChain([](int) { return Promise<>::Resolved(); })); },
       TypedOutcome::Resolve,
       {PromiseStatus::Resolved},
       {}},
      {"ThenChain without a function",
       [](auto& p, Log&) { return Later(p.ThenChain(nullptr)); },
       TypedOutcome::Resolve,
       {PromiseStatus::Resolved},
       {}},
      {"ThenChain runs onRejected and passes it on",
       [&](auto& p, Log& l) { return Later(p.ThenChain(nullptr, onError(l))); },
       TypedOutcome::Reject,
       {PromiseStatus::Rejected, "", "boom"},
       {"rejected:boom"}},
      {"ThenConvert",
       [](auto& p, Log&) {
         // The function returns a plain value, not a promise, and the result takes the type of
         // that value: 5 becomes "#5".
         return Later(p.ThenConvert([](int v) { return "#" + std::to_string(v); }));
       },
       TypedOutcome::Resolve,
       {PromiseStatus::Resolved, "#5"},
       {}},
      {"ThenConvert whose function throws",
       [](auto& p, Log&) {
         return Later(p.ThenConvert([](int) -> int { throw std::runtime_error("convert"); }));
       },
       TypedOutcome::Resolve,
       {PromiseStatus::Rejected, "", "convert"},
       {}},
      {"Catch drops the value",
       [&](auto& p, Log& l) { return Later(p.Catch(onError(l))); },
       TypedOutcome::Resolve,
       {PromiseStatus::Resolved},
       {}},
      {"Catch handles a rejection",
       [&](auto& p, Log& l) { return Later(p.Catch(onError(l))); },
       TypedOutcome::Reject,
       {PromiseStatus::Resolved},
       {"rejected:boom"}},
      {"CatchWithValue keeps the value",
       [](auto& p, Log&) { return Later(p.CatchWithValue([](auto) { return 0; })); },
       TypedOutcome::Resolve,
       {PromiseStatus::Resolved, "5"},
       {}},
      {"CatchWithValue replaces a rejection",
       [](auto& p, Log&) { return Later(p.CatchWithValue([](auto) { return 7; })); },
       TypedOutcome::Reject,
       {PromiseStatus::Resolved, "7"},
       {}},
      {"CatchWithValue whose function throws",
       [](auto& p, Log&) {
         // The handler's own exception replaces "boom", as with a throwing recovery in Then.
         return Later(p.CatchWithValue([](auto) -> int { throw std::runtime_error("value"); }));
       },
       TypedOutcome::Reject,
       {PromiseStatus::Rejected, "", "value"},
       {}},
      {"Finally after a resolution keeps the value",
       [](auto& p, Log& l) { return Later(p.Finally([&l] { l.push_back("final"); })); },
       TypedOutcome::Resolve,
       {PromiseStatus::Resolved, "5"},
       {"final"}},
      {"Finally after a rejection keeps the exception",
       [](auto& p, Log& l) { return Later(p.Finally([&l] { l.push_back("final"); })); },
       TypedOutcome::Reject,
       {PromiseStatus::Rejected, "", "boom"},
       {"final"}},
      {"Finally whose action throws, resolved",
       [](auto& p, Log&) { return Later(p.Finally([] { throw std::runtime_error("final"); })); },
       TypedOutcome::Resolve,
       {PromiseStatus::Rejected, "", "final"},
       {}},
      {"Finally whose action throws, rejected",
       [](auto& p, Log&) { return Later(p.Finally([] { throw std::runtime_error("final"); })); },
       TypedOutcome::Reject,
       {PromiseStatus::Rejected, "", "final"},
       {}},
      {"ContinueWith after a rejection",
       [](auto& p, Log& l) {
         // The function takes no argument, so it learns neither the value nor the error. The
         // promise it returns settles the result, which is why a rejected source ends in a
         // resolved one here.
         return Later(p.ContinueWith([&l] {
           l.push_back("continued");
           return Promise<>::Resolved();
         }));
       },
       TypedOutcome::Reject,
       {PromiseStatus::Resolved},
       {"continued"}},
      {"ContinueWith<TNext> after a resolution",
       [](auto& p, Log&) {
         // The source's 5 is dropped and the returned promise's 9 becomes the value.
         return Later(p.ContinueWith([] { return Promise<int>::Resolved(9); }));
       },
       TypedOutcome::Resolve,
       {PromiseStatus::Resolved, "9"},
       {}},
  };
  for (const Case& c : cases) {
    // Each row runs twice with the same expectations, once with the continuation waiting on a
    // pending source and once with it added to a settled one.
    for (const bool attachFirst : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (attachFirst ? ", attached first" : ", settled first"));
      const Promise<int> source;
      // Fresh for each pass, since the handlers write to it by reference and entries of an earlier
      // pass would spoil the comparison.
      Log log;
      const auto settle = [&source, &c] {
        if (c.source == TypedOutcome::Resolve) {
          source.Resolve(5);
        } else {
          source.Reject(Error("boom"));
        }
      };
      // Only a placeholder; both branches below replace it before the final read.
      std::function<Result()> read = [] { return Result(PromiseStatus::Pending); };
      if (attachFirst) {
        read = c.attach(source, log);
        // Attaching alone must not settle the result, not even for rows that pass no function.
        EXPECT_EQ(read().state, PromiseStatus::Pending);
        settle();
      } else {
        settle();
        read = c.attach(source, log);
      }
      // Nothing runs between the last settle or attach call and this read, so a continuation put
      // off until later would still show as Pending here.
      const Result result = read();
      EXPECT_EQ(result.state, c.result.state);
      EXPECT_EQ(result.value, c.result.value);
      // A substring match lets a row name the telling part of a message, such as "gave no
      // promise", without fixing its full wording.
      EXPECT_THAT(result.error, HasSubstr(c.result.error));
      // The whole log is compared, so a handler that ran twice, or ran when it should have been
      // skipped, fails the row.
      EXPECT_EQ(log, c.log);
    }
  }
}

TEST(TypedPromiseContinuationTest, HandlersRunInAttachOrderAndAFailureStopsNoOther) {
  const Promise<std::string> source;
  Log log;
  const Promise<> first = source.Then([&log](const std::string& v) { log.push_back("1 " + v); });
  const Promise<> second = source.Then([&log](const std::string& v) {
    // Logged before the throw, so the log proves that this handler was reached.
    log.push_back("2 " + v);
    throw std::runtime_error("second");
  });
  const Promise<> third = source.Then([&log](const std::string& v) { log.push_back("3 " + v); });
  // One call runs the three handlers. The exception of the second stays inside its own result: it
  // neither leaves Resolve nor keeps the third from running.
  source.Resolve("x");
  EXPECT_THAT(log, ElementsAre("1 x", "2 x", "3 x"));
  EXPECT_EQ(first.CurState(), PromiseStatus::Resolved);
  EXPECT_EQ(RejectionOf(second), "second");
  EXPECT_EQ(third.CurState(), PromiseStatus::Resolved);
}

TEST(TypedPromiseProgressTest, TheChainedPromisesProgressReachesTheResultButNotTheRecovery) {
  const Promise<int> source;
  // Left pending on purpose, so that it can still report progress after the source has resolved.
  const Promise<int> resolvedPath;
  const Promise<int> result = source.Then([resolvedPath](int) { return resolvedPath; });
  std::vector<float> seen;
  result.Progress([&seen](float p) { seen.push_back(p); });
  source.Resolve(1);
  // The result is still pending at this point, because it now waits for resolvedPath, and it
  // passes on the 0.5 reported there.
  resolvedPath.ReportProgress(0.5f);
  resolvedPath.Resolve(8);
  EXPECT_THAT(seen, ElementsAre(0.5f));
  EXPECT_EQ(ValueOf(result), 8);

  const Promise<int> failing;
  const Promise<int> recovery;
  const Promise<int> recovered = failing.Then([](int) { return Promise<int>::Resolved(0); },
                                              [recovery](auto) { return recovery; });
  std::vector<float> none;
  recovered.Progress([&none](float p) { none.push_back(p); });
  failing.Reject(Error("x"));
  // The same report as above, but made by a promise that came from onRejected: its progress is not
  // forwarded, while its value 3 is.
  recovery.ReportProgress(0.5f);
  recovery.Resolve(3);
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(ValueOf(recovered), 3);
}

TEST(TypedPromiseProgressTest, AThrowingProgressActionRejectsTheReportingPromise) {
  const Promise<int> source;
  source.Progress([](float) { throw std::runtime_error("progress"); });
  // The exception does not come out of this call. It rejects the source, which is therefore
  // settled from here on, and a later Resolve or ReportProgress throws.
  source.ReportProgress(0.5f);
  EXPECT_EQ(RejectionOf(source), "progress");
  EXPECT_THROW(source.Resolve(1), PromiseNotPendingException);
  // On a settled promise nothing is registered, and no report can reach it.
  source.Progress([](float) { ADD_FAILURE(); });
  EXPECT_THROW(source.ReportProgress(0.6f), PromiseNotPendingException);
}

TEST(TypedPromiseReportTest, DoneSendsFailuresAndRejectionsToTheEvent) {
  struct Case {
    const char* name;
    // Ends the chain on the source and returns nothing, so a failure has no result promise to show
    // up in.
    std::function<void(const Promise<int>&, Log&)> end;
    TypedOutcome source;
    Log log;
    // The messages expected at the unhandled-error event, in order.
    std::vector<std::string> raised;
  };
  const Case cases[] = {
      {"two actions, rejected: onRejected runs, then the event",
       [](auto& p, Log& l) { p.Done([](int) {}, [&l](auto e) { l.push_back(Message(e)); }); },
       TypedOutcome::Reject,
       {"boom"},
       {"boom"}},
      {"onResolved throws",
       [](auto& p, Log&) { p.Done([](int) { throw std::runtime_error("late"); }); },
       TypedOutcome::Resolve,
       {},
       {"late"}},
      {"no arguments, resolved", [](auto& p, Log&) { p.Done(); }, TypedOutcome::Resolve, {}, {}},
      {"ThenOrReport is the same",
       [](auto& p, Log&) { p.ThenOrReport(); },
       TypedOutcome::Reject,
       {},
       {"boom"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Created before the source settles, and anew for each row, so that the messages compared
    // below belong to this row.
    UnhandledErrors errors;
    Log log;
    const Promise<int> source;
    c.end(source, log);
    if (c.source == TypedOutcome::Resolve) {
      source.Resolve(1);
    } else {
      source.Reject(Error("boom"));
    }
    // In the first row the log and the event both hold "boom": running onRejected does not count
    // as handling the error here.
    EXPECT_EQ(log, c.log);
    EXPECT_EQ(errors.messages, c.raised);
    // The event must name the promise on which Done was called. Rows without an error have no
    // sender to compare.
    for (const PromiseSender& sender : errors.senders) EXPECT_EQ(sender, source.Core());
  }
}

TEST(TypedPromiseCombinatorTest, AllGivesTheValuesInInputOrderWithTheMeanProgress) {
  const Promise<std::string> p0, p1;
  const Promise<std::vector<std::string>> all = Promise<std::string>::All({p0, p1});
  EXPECT_EQ(all.Name(), "All");
  std::vector<float> seen;
  all.Progress([&seen](float p) { seen.push_back(p); });
  // A promise that has not reported counts as 0, so the mean is (0.5 + 0) / 2 = 0.25; the next
  // report makes it 0.5.
  p0.ReportProgress(0.5f);
  p1.ReportProgress(0.5f);
  p0.Resolve("a");
  // The resolved p0 now counts as 1, giving (1 + 0.6) / 2 = 0.8. Resolving p0 sent no report of
  // its own, so only three values are seen.
  p1.ReportProgress(0.6f);
  p1.Resolve("b");
  EXPECT_THAT(seen, ElementsAre(0.25f, 0.5f, 0.8f));
  EXPECT_THAT(*ValueOf(all), ElementsAre("a", "b"));

  const Promise<int> q0, q1;
  const auto reversed = Promise<int>::AllParams(q0, q1);
  // Settled in reverse, so values stored in order of arrival would come out as 2, 1.
  q1.Resolve(2);
  EXPECT_EQ(reversed.CurState(), PromiseStatus::Pending);
  q0.Resolve(1);
  EXPECT_THAT(*ValueOf(reversed), ElementsAre(1, 2));

  // With nothing to wait for, the result is resolved at once with an empty vector.
  EXPECT_TRUE(ValueOf(Promise<int>::All({}))->empty());
  EXPECT_THAT(
      *ValueOf(Promise<int>::AllParams(Promise<int>::Resolved(4), Promise<int>::Resolved(5))),
      ElementsAre(4, 5));
}

TEST(TypedPromiseCombinatorTest, AllRejectsAtTheFirstRejectionAndStaysSo) {
  const Promise<int> p0, p1;
  const auto all = Promise<int>::All({p0, p1});
  p1.Reject(Error("e"));
  EXPECT_EQ(RejectionOf(all), "e");
  // The late resolution must neither throw nor change the joined promise, which is already
  // rejected.
  p0.Resolve(1);
  EXPECT_EQ(RejectionOf(all), "e");
}

TEST(TypedPromiseCombinatorTest, RaceTakesTheFirstToSettleAndTheLargestProgress) {
  const Promise<int> p0, p1;
  const Promise<int> race = Promise<int>::RaceParams(p0, p1);
  EXPECT_EQ(race.Name(), "Race");
  std::vector<float> seen;
  race.Progress([&seen](float p) { seen.push_back(p); });
  p0.ReportProgress(0.3f);
  p1.ReportProgress(0.6f);
  // The largest is still p1's 0.6, and it is reported again: a report that leaves the maximum
  // unchanged is not held back. After p1 falls to 0.2, p0's 0.4 leads.
  p0.ReportProgress(0.4f);
  p1.ReportProgress(0.2f);  // the largest part falls: the next largest shows
  p1.Resolve(2);
  // The loser settles after the race is decided, and its rejection changes nothing.
  p0.Reject(Error("late"));
  EXPECT_THAT(seen, ElementsAre(0.3f, 0.6f, 0.6f, 0.4f));
  EXPECT_EQ(ValueOf(race), 2);

  const auto settledFirst =
      Promise<int>::Race({Promise<int>::Rejected(Error("e")), Promise<int>::Resolved(1)});
  // Both entries are settled already, so their order in the list decides and the rejection wins.
  EXPECT_EQ(RejectionOf(settledFirst), "e");
  // Called directly, an empty race throws at the caller. Within a chain the same mistake becomes a
  // rejection, as the next test shows.
  EXPECT_THROW(Promise<int>::Race({}), std::logic_error);
}

TEST(TypedPromiseCombinatorTest, TheChainedCombinatorsRunOverWhatTheChainReturns) {
  const Promise<int> source;
  // The function runs when the source resolves, and builds its batch from the source's value: 3
  // gives the values 3 and 4.
  const auto all = source.ThenAll([](int v) {
    return std::vector<Promise<int>>{Promise<int>::Resolved(v), Promise<int>::Resolved(v + 1)};
  });
  const auto allEmpty = source.ThenAll([](int) { return std::vector<Promise<int>>{}; });
  const auto race = source.ThenRace([](int v) {
    // The first promise is never settled, so only the second can win, with 3 * 10 = 30.
    return std::vector<Promise<int>>{Promise<int>(), Promise<int>::Resolved(v * 10)};
  });
  const auto raceEmpty = source.ThenRace([](int) { return std::vector<Promise<int>>{}; });
  // A batch of untyped promises selects the untyped form, whose result has a state but no value.
  const Promise<> untypedAll =
      source.ThenAll([](int) { return std::vector<Promise<>>{Promise<>::Resolved()}; });
  const Promise<> untypedRace = source.ThenRace([](int) { return std::vector<Promise<>>{}; });
  // A failure while building the batch rejects the result, before there are promises to join.
  const auto thrown =
      source.ThenAll([](int) -> std::vector<Promise<int>> { throw std::runtime_error("chain"); });
  // All seven continuations hang on this one source; the failing ones must not keep the others
  // from settling.
  source.Resolve(3);
  EXPECT_THAT(*ValueOf(all), ElementsAre(3, 4));
  EXPECT_TRUE(ValueOf(allEmpty)->empty());
  EXPECT_EQ(ValueOf(race), 30);
  EXPECT_THAT(RejectionOf(raceEmpty), HasSubstr("at least one promise"));
  EXPECT_EQ(untypedAll.Status(), PromiseStatus::Resolved);
  EXPECT_THAT(RejectionOf(untypedRace), HasSubstr("at least one promise"));
  EXPECT_EQ(RejectionOf(thrown), "chain");
}

// The typed continuations of the untyped promise.
TEST(UntypedToTypedContinuationTest, EachGivesOneTypedResultAttachedBeforeOrAfterSettling) {
  struct Case {
    const char* name;
    std::function<std::function<Result()>(const Promise<>&, Log&)> attach;
    TypedOutcome source;
    Result result;
    Log log;
  };
  // Logs "F" when called, so a row can tell a function that was skipped from one whose result was
  // lost.
  const auto seven = [](Log& l) {
    return [&l] {
      l.push_back("F");
      return Promise<int>::Resolved(7);
    };
  };
  // Logs the error it was given and recovers with -1, a value that the other functions of this
  // table do not produce.
  const auto recover = [](Log& l) {
    return [&l](const std::exception_ptr& e) {
      l.push_back("R " + Message(e));
      return Promise<int>::Resolved(-1);
    };
  };
  const Case cases[] = {
      {"Then<TNext>",
       [&](auto& p, Log& l) { return Later(p.Then(seven(l))); },
       TypedOutcome::Resolve,
       {PromiseStatus::Resolved, "7"},
       {"F"}},
      {"Then<TNext>, rejected without R",
       [&](auto& p, Log& l) { return Later(p.Then(seven(l))); },
       TypedOutcome::Reject,
       {PromiseStatus::Rejected, "", "boom"},
       {}},
      {"Then<TNext>, rejected with R",
       [&](auto& p, Log& l) { return Later(p.Then(seven(l), recover(l))); },
       TypedOutcome::Reject,
       {PromiseStatus::Resolved, "-1"},
       {"R boom"}},
      {"F throws and R does not run",
       [&](auto& p, Log& l) {
         // The log stays empty although a recovery was supplied, because the source itself
         // resolved.
         return Later(p.Then([]() -> Promise<int> { throw std::runtime_error("F"); }, recover(l)));
       },
       TypedOutcome::Resolve,
       {PromiseStatus::Rejected, "", "F"},
       {}},
      {"F's promise rejects and R does not run",
       [&](auto& p, Log& l) {
         // The same holds when the function runs without throwing but the promise it returns is
         // rejected: "inner" passes straight to the result.
         return Later(p.Then([] { return Promise<int>::Rejected(Error("inner")); }, recover(l)));
       },
       TypedOutcome::Resolve,
       {PromiseStatus::Rejected, "", "inner"},
       {}},
      {"R throws",
       [](auto& p, Log&) {
         // The source's rejection skips the first function, and the exception from the second
         // replaces "boom".
         return Later(p.Then([] { return Promise<int>::Resolved(0); },
                             [](auto) -> Promise<int> { throw std::runtime_error("R"); }));
       },
       TypedOutcome::Reject,
       {PromiseStatus::Rejected, "", "R"},
       {}},
      {"ThenAll<TNext>",
       [](auto& p, Log&) {
         // The conversion folds the vector into one number that shows the order: 1 and 2 give 12,
         // while swapped values would give 21.
         return Later(p.ThenAll([] {
                         return std::vector<Promise<int>>{Promise<int>::Resolved(1),
                                                          Promise<int>::Resolved(2)};
                       }).ThenConvert([](const std::vector<int>& v) { return v[0] * 10 + v[1]; }));
       },
       TypedOutcome::Resolve,
       {PromiseStatus::Resolved, "12"},
       {}},
      {"ThenAll<TNext> of nothing",
       [](auto& p, Log&) {
         // Converting to the size makes the empty vector readable as "0"; the vector itself would
         // only read "(a value)".
         return Later(p.ThenAll([] {
                         return std::vector<Promise<int>>{};
                       }).ThenConvert([](const std::vector<int>& v) { return v.size(); }));
       },
       TypedOutcome::Resolve,
       {PromiseStatus::Resolved, "0"},
       {}},
      {"ThenRace<TNext> of nothing",
       [](auto& p, Log&) { return Later(p.ThenRace([] { return std::vector<Promise<int>>{}; })); },
       TypedOutcome::Resolve,
       {PromiseStatus::Rejected, "", "at least one promise"},
       {}},
      {"a throwing batch function",
       [](auto& p, Log&) {
         return Later(
             p.ThenAll([]() -> std::vector<Promise<int>> { throw std::runtime_error("batch"); }));
       },
       TypedOutcome::Resolve,
       {PromiseStatus::Rejected, "", "batch"},
       {}},
      {"ContinueWith<TNext> after a rejection",
       [&](auto& p, Log& l) { return Later(p.ContinueWith(seven(l))); },
       TypedOutcome::Reject,
       {PromiseStatus::Resolved, "7"},
       {"F"}},
  };
  for (const Case& c : cases) {
    // As with the typed source, both attaching orders must lead to the same state, value, error
    // and log.
    for (const bool attachFirst : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (attachFirst ? ", attached first" : ", settled first"));
      const Promise<> source;
      const auto settle = [&source, &c] {
        if (c.source == TypedOutcome::Resolve) {
          source.Resolve();
        } else {
          source.Reject(Error("boom"));
        }
      };
      Log log;
      std::function<Result()> read = [] { return Result(PromiseStatus::Pending); };
      if (attachFirst) {
        read = c.attach(source, log);
        EXPECT_TRUE(log.empty());  // F runs only once the source resolved
        settle();
      } else {
        settle();
        // The source is already settled, so the continuation has to run inside this call for the
        // read below to find its result.
        read = c.attach(source, log);
      }
      const Result result = read();
      EXPECT_EQ(result.state, c.result.state);
      EXPECT_EQ(result.value, c.result.value);
      EXPECT_THAT(result.error, HasSubstr(c.result.error));
      EXPECT_EQ(log, c.log);
    }
  }
}

TEST(UntypedToTypedContinuationTest, ResultsCarryTheSourcesNameAndItsProgressGoesOnlyToP) {
  for (const char* name : {"", "load"}) {
    const Promise<> source;
    // Named before the continuations are attached, as their results are expected to take the name
    // from the source.
    source.Named(name);
    const Promise<int> inner;
    std::vector<float> sourceProgress, resultProgress;
    // The third argument listens to the source, while Progress on the result listens to the
    // promise that the function returns.
    const Promise<int> result = source.Then([inner] { return inner; }, nullptr,
                                            [&](float p) { sourceProgress.push_back(p); });
    result.Progress([&](float p) { resultProgress.push_back(p); });
    EXPECT_EQ(result.Name(), name);
    // The name is there while the source is still pending, before the batch function has run.
    EXPECT_EQ(source.ThenAll([] { return std::vector<Promise<int>>{}; }).Name(), name);
    EXPECT_EQ(source.ThenRace([inner] { return std::vector<Promise<int>>{inner}; }).Name(), name);
    EXPECT_EQ(source.ContinueWith([inner] { return inner; }).Name(), name);
    // Goes to the progress action passed to Then and must not show on the result.
    source.ReportProgress(0.2f);
    source.Resolve();
    // By now the result follows inner, so 0.7 reaches the result's listener and not the source's.
    inner.ReportProgress(0.7f);
    EXPECT_THAT(sourceProgress, ElementsAre(0.2f));
    EXPECT_THAT(resultProgress, ElementsAre(0.7f));
  }
}

TEST(UntypedToTypedContinuationTest, AThrowingProgressActionRejectsTheSourceAndRunsR) {
  const Promise<> source;
  Log log;
  // The exception thrown by the progress action becomes the source's rejection. That starts the
  // ordinary recovery path, so the result still resolves, with 1.
  const Promise<int> result = source.Then([] { return Promise<int>::Resolved(0); },
                                          [&log](const std::exception_ptr& e) {
                                            log.push_back("R " + Message(e));
                                            return Promise<int>::Resolved(1);
                                          },
                                          [](float) { throw std::runtime_error("P"); });
  source.ReportProgress(0.1f);
  // The recovery has run by the time ReportProgress returns, with nothing else having settled the
  // source.
  EXPECT_THAT(log, ElementsAre("R P"));
  EXPECT_EQ(ValueOf(result), 1);
  // The source was settled by its own progress report, so resolving it now is an error.
  EXPECT_THROW(source.Resolve(), PromiseNotPendingException);
}

}  // namespace
}  // namespace frontend
