/*
 * Checks the frontend's helpers for text, numbers, angles, random draws, time, preferences,
 * coroutines and record descriptions against a running engine fixture. Most tests hold a table of
 * inputs with expected results and loop over it, streaming the input into the failure message so
 * that a bad row can be told apart. The formatting tests depend on shared state: the region code
 * in the SDK singleton picks the currency sign and the current language picks the group separator,
 * so both are set before the text is compared. The coroutine tests start a helper on a small host
 * component and then step the fixture's clock or frames by hand.
 */
#include "frontend/core/platform_helpers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <locale>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "frontend/core/localization.h"
#include "frontend/core/number_culture.h"
#include "frontend/core/prefs_helper.h"
#include "frontend/core/quorvel_sdk_base.h"
#include "frontend/core/quorvel_sdk_region.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/gui_utility.h"
#include "platform/engine/core/player_prefs.h"
#include "platform/engine/core/scriptable_object.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using platform::engine::EngineFixture;
using platform::engine::GameObject;
using platform::engine::LogType;
using platform::engine::Ref;
using platform::engine::Transform;
using platform::engine::Vector3;

// Runs the process under a locale whose decimal separator is a comma and whose group separator
// is a dot, for both the C library (a locale built with localedef into a temporary folder) and
// the C++ library (a numpunct facet in the global locale). Without localedef (or the locale
// sources of the Debian package "locales") only the C++ part is set; `real()` says which.
class CommaLocale {
 public:
  CommaLocale() {
    // The locale takes ownership of the facet and deletes it with the last locale that uses it, so
    // the plain new below needs no matching delete.
    struct Comma : std::numpunct<char> {
      char do_decimal_point() const override { return ','; }
      char do_thousands_sep() const override { return '.'; }
      // The string holds one char of value 3, not the digit '3'. The last group size repeats, so
      // this gives groups of three all the way to the left.
      std::string do_grouping() const override { return "\3"; }
    };
    // A locale built around a custom facet has no name, so making it global is no dependable way
    // to change the C library's locale. That is why setlocale is called separately further down.
    std::locale::global(std::locale(std::locale::classic(), new Comma));
    // The process id keeps test processes that run at the same time from writing or deleting each
    // other's folder.
    dir_ = std::filesystem::temp_directory_path() /
           ("deposits-comma-locale-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    const std::filesystem::path source = dir_ / "comma.src";
    {
      // The inner braces close the stream, and so flush the file, before localedef reads it.
      std::ofstream out(source);
      for (const char* category :
           {"LC_IDENTIFICATION", "LC_CTYPE", "LC_COLLATE", "LC_MONETARY", "LC_TIME", "LC_MESSAGES",
            "LC_PAPER", "LC_NAME", "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT"}) {
        out << category << "\ncopy \"POSIX\"\nEND " << category << "\n";
      }
      // LC_NUMERIC is the one category written out by hand; the others are copied from POSIX.
      // U+002C is the comma and U+002E the dot.
      out << "LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"<U002E>\"\ngrouping 3;3\n"
             "END LC_NUMERIC\n";
    }
    // The slash in the output path makes localedef write a folder there instead of adding to the
    // system's locale archive, which could need more rights. The -c option produces output even
    // when there are warnings.
    const std::string command = "localedef -c -i '" + source.string() + "' -f ANSI_X3.4-1968 '" +
                                (dir_ / "xx_COMMA").string() + "' >/dev/null 2>&1";
    (void)std::system(command.c_str());  // warnings about the copied categories give 1
    ::setenv("LOCPATH", dir_.c_str(), 1);
    // LOCPATH has to be set by now, because setlocale searches that folder for the name. The exit
    // code of the command is ignored, so this call is the first sign of whether the locale was
    // built.
    real_ = std::setlocale(LC_ALL, "xx_COMMA") != nullptr;
    if (real_) {
      // Loading the locale does not prove that its decimal separator took effect, so a number is
      // printed as well. 1.5 is exact in binary, which leaves the separator as the one thing that
      // can differ.
      char buffer[16];
      std::snprintf(buffer, sizeof buffer, "%.1f", 1.5);
      real_ = std::string(buffer) == "1,5";
    }
  }
  // Puts both libraries back to the plain "C" locale rather than to whatever was set before, so
  // later tests in the process start from there.
  ~CommaLocale() {
    std::setlocale(LC_ALL, "C");
    std::locale::global(std::locale::classic());
    ::unsetenv("LOCPATH");
    // The error_code overload reports a failed removal through ec instead of throwing, which
    // matters in a destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  bool real() const { return real_; }

 private:
  std::filesystem::path dir_;
  bool real_ = false;
};

using PlatformHelpersTest = EngineFixture;

// The money and number texts (domestic region, separator ",") as the process locale must never
// change them.
void ExpectTheFormatTable() {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Money {
    bool cents;
    float x;
    const char* text;
  };
  // Amounts are floored, to whole units or, with cents, to hundredths: 1234.567 gives 1,234.56 and
  // -1.234 gives -1.24. The float nearest to 0.29 lies slightly below it, so flooring the exact
  // product with 100 would give 28; the row requires 29 hundredths.
  const Money money[] = {
      {false, 0.0f, "\u00A50"},
      {false, 999.0f, "\u00A5999"},
      {false, 999.9f, "\u00A5999"},
      {false, 1000.0f, "\u00A51,000"},
      {false, 1234567.0f, "\u00A51,234,567"},
      {false, -1000.5f, "-\u00A51,001"},  // floor before the sign: away from zero
      {false, 2.5f, "\u00A52"},
      {false, -2.5f, "-\u00A53"},
      {false, 3.7f, "\u00A53"},
      {false, -3.7f, "-\u00A54"},
      {false, -0.0f, "\u00A50"},               // -0 is not negative
      {false, 1e10f, "\u00A510,000,000,000"},  // every digit, no exponent
      {false, kNaN, "\u00A5NaN"},
      {false, -kInf, "-\u00A5Infinity"},
      {true, 0.0f, "\u00A50.00"},
      {true, 1234.567f, "\u00A51,234.56"},  // grouped left of the decimal point only
      {true, 1000.5f, "\u00A51,000.50"},
      {true, 999.99f, "\u00A5999.99"},
      {true, -1.234f, "-\u00A51.24"},
      {true, 0.29f, "\u00A50.29"},
  };
  for (const Money& m : money) {
    EXPECT_EQ(PlatformHelpers::FormatMoney(m.cents, m.x), m.text) << m.x << " cents " << m.cents;
  }
  struct Rounded {
    float x;
    const char* money;
    const char* grouped;
  };
  // Here fractions move away from zero on both sides: 0.2 becomes 1 and -0.2 becomes -1.
  // Magnitudes too large for 64 bits stop at the largest int64_t, also for negative infinity,
  // which therefore ends in 807 and not 808. NaN counts as 0.
  const Rounded rounded[] = {
      {-0.2f, "-\u00A51", "-1"},
      {0.2f, "\u00A51", "1"},
      {1234567.0f, "\u00A51,234,567", "1,234,567"},
      {-1234.1f, "-\u00A51,235", "-1,235"},
      {3e9f, "\u00A53,000,000,000", "3,000,000,000"},                           // past 32 bits
      {1e30f, "\u00A59,223,372,036,854,775,807", "9,223,372,036,854,775,807"},  // held
      {-kInf, "-\u00A59,223,372,036,854,775,807", "-9,223,372,036,854,775,807"},
      {kNaN, "\u00A50", "0"},
  };
  for (const Rounded& r : rounded) {
    EXPECT_EQ(PlatformHelpers::FormatMoneyRounded(r.x), r.money) << r.x;
    EXPECT_EQ(PlatformHelpers::FormatGroupedRounded(r.x), r.grouped) << r.x;
  }
  struct Grouped {
    int64_t x;
    const char* text;
  };
  // The smallest int64_t has no positive counterpart in that type, so code that negates first and
  // formats afterwards would overflow on the last row.
  const Grouped grouped[] = {
      {0, "0"},
      {999, "999"},
      {-1000, "-1,000"},
      {std::numeric_limits<int64_t>::max(), "9,223,372,036,854,775,807"},
      {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
  };
  for (const Grouped& g : grouped) EXPECT_EQ(PlatformHelpers::FormatGrouped(g.x), g.text);
  struct Floor {
    float x;
    const char* text;
  };
  // Plain text without groups or currency. 1e10 is exactly representable as a float, so its digits
  // can be compared as they are.
  const Floor floors[] = {{2.5f, "2"},   {-2.5f, "-3"},       {-0.0f, "0"}, {1e10f, "10000000000"},
                          {kNaN, "NaN"}, {-kInf, "-Infinity"}};
  for (const Floor& f : floors) EXPECT_EQ(PlatformHelpers::FloorToText(f.x), f.text) << f.x;

  NumberCulture culture;
  EXPECT_EQ(culture.FormatNumber(1234567.891, 2), "1,234,567.89");
  // A negative number that rounds to zero must lose its sign, so "-0.00" would be wrong.
  EXPECT_EQ(culture.FormatFixed(-0.001, 2), "0.00");
  // Rounding has to come before grouping: 999.5 has three whole digits, but the rounded 1000 needs
  // a separator.
  EXPECT_EQ(culture.FormatNumber(999.5, 0), "1,000");

  // Covers parsing as well as formatting: a parser that followed the comma locale would not take
  // this dot as the decimal point.
  EXPECT_EQ(PlatformHelpers::FromUnixSecondsText("1700000000.5").ToUnixMilliseconds(),
            1700000000500);
}

TEST_F(PlatformHelpersTest, FormatsAreTheSameUnderTheCAndACommaDecimalLocale) {
  // The table expects the yen sign, so the region is fixed before either run.
  QuorvelSdkBase::Instance().SetRegionCode(std::string(QuorvelSdkRegion::kRegionCode1));
  {
    SCOPED_TRACE("C locale");
    ExpectTheFormatTable();
  }
  // Lives until the end of the test, so the second run of the same table happens under the comma
  // locale and the destructor restores the "C" locale afterwards.
  CommaLocale comma;
  SCOPED_TRACE(comma.real() ? "comma locale (C and C++)" : "comma locale (C++ only)");
  ExpectTheFormatTable();
  // A machine without the locale tools still passes, with a warning, because the C++ half has been
  // checked.
  if (!comma.real()) {
    GTEST_LOG_(WARNING) << "localedef or the \"locales\" package is missing: only the C++ locale "
                           "had a comma";
  }
}

TEST_F(PlatformHelpersTest, MoneyFollowsTheRegionAndTheLanguageSeparator) {
  QuorvelSdkBase& sdk = QuorvelSdkBase::Instance();
  sdk.SetRegionCode(std::string(QuorvelSdkRegion::kRegionCode3));
  EXPECT_EQ(PlatformHelpers::FormatMoney(false, -1234.0f), "-$1,234");
  sdk.SetRegionCode("");
  EXPECT_EQ(PlatformHelpers::FormatMoneyRounded(5.0f), "$5") << "not located counts as overseas";
  sdk.SetRegionCode(std::string(QuorvelSdkRegion::kRegionCode2));
  EXPECT_EQ(PlatformHelpers::PickByRegion("home", "away"), "home");

  sdk.SetRegionCode(std::string(QuorvelSdkRegion::kRegionCode1));
  // The language object sets the group separator. With "RU" it becomes a no-break space (U+00A0),
  // while the decimal point stays a dot and the currency still follows the region.
  Ref<LocalizationLanguage> ru =
      platform::engine::ScriptableObject::CreateInstance<LocalizationLanguage>();
  ru->LanguageCode = "RU";
  Localization::SetLanguage(ru);
  EXPECT_EQ(PlatformHelpers::FormatMoney(true, 1234567.5f), "\u00A51\u00A0234\u00A0567.50");
  EXPECT_EQ(PlatformHelpers::FormatGrouped(-1000), "-1\u00A0000");
}

TEST_F(PlatformHelpersTest, RoundingAnglesAndRemainders) {
  // RoundTo takes the number of digits first and the value second; RoundHalfEven below takes them
  // the other way round. Both send ties to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
  EXPECT_EQ(PlatformHelpers::RoundTo(0, 2.5f), 2.0f);
  EXPECT_EQ(PlatformHelpers::RoundTo(0, 3.5f), 4.0f);
  EXPECT_EQ(PlatformHelpers::RoundTo(0, -2.5f), -2.0f);
  EXPECT_FLOAT_EQ(PlatformHelpers::RoundTo(2, 1.2345f), 1.23f);
  EXPECT_FLOAT_EQ(PlatformHelpers::RoundTo(1, 0.25f), 0.2f);
  struct Half {
    float x, digits, expected;
  };
  // 0.125 is exact in binary, so it is a true tie at two digits: 12.5 hundredths go to the even
  // 12. The result 0.12 is not exact, hence the tolerant comparison.
  for (const Half& h : {Half{-2.5f, 0, -2}, Half{-3.5f, 0, -4}, Half{2.5f, 0, 2}, Half{3.5f, 0, 4},
                        Half{1.6f, 0, 2}, Half{-1.6f, 0, -2}, Half{0.125f, 2, 0.12f}}) {
    EXPECT_FLOAT_EQ(PlatformHelpers::RoundHalfEven(h.x, h.digits), h.expected) << h.x;
  }
  struct Wrap {
    float x, expected;
  };
  // The upper side is folded and the lower side is not: 270 becomes -90, but -270 stays. Whole
  // turns drop out first, so 540 leaves 180 and -540 leaves -180, and 180 itself is kept.
  for (const Wrap& w : {Wrap{270, -90}, Wrap{540, 180}, Wrap{-270, -270}, Wrap{180, 180},
                        Wrap{181, -179}, Wrap{360, 0}, Wrap{-540, -180}}) {
    EXPECT_EQ(PlatformHelpers::WrapAngle(w.x), w.expected) << w.x;
  }
  // One full turn is taken off before clamping, not as many as would fit: -400 becomes -40, but
  // -800 becomes -440 and stops at -90, where full reduction would have given -80.
  EXPECT_EQ(PlatformHelpers::ClampAngle(-400, -90, 90), -40);
  EXPECT_EQ(PlatformHelpers::ClampAngle(400, 0, 90), 40);
  EXPECT_EQ(PlatformHelpers::ClampAngle(-800, -90, 90), -90);
  struct Mod {
    int32_t a, b, expected;
  };
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  // The result takes the sign of the divisor, unlike the % operator: -1 mod 3 is 2 and 4 mod -3 is
  // -2. The rows at the limits catch 32-bit overflow, both in kMin % -1 and in adding the divisor
  // to a remainder of nearly the same size.
  for (const Mod& m : {Mod{-1, 3, 2}, Mod{4, -3, -2}, Mod{7, 7, 0}, Mod{kMin, -1, 0},
                       Mod{kMax - 1, kMax, kMax - 1}, Mod{kMin + 1, kMin, kMin + 1}}) {
    EXPECT_EQ(PlatformHelpers::Modulo(m.a, m.b), m.expected) << m.a << " mod " << m.b;
  }
  EXPECT_THROW(PlatformHelpers::Modulo(1, 0), std::invalid_argument);
  EXPECT_TRUE(PlatformHelpers::LayerInMask(5, 1 << 5));
  EXPECT_TRUE(PlatformHelpers::LayerInMask(37, 1 << 5)) << "the layer counts mod 32";
  EXPECT_FALSE(PlatformHelpers::LayerInMask(4, 1 << 5));
  EXPECT_TRUE(PlatformHelpers::AnyNotFinite4(0, 0, 0, std::numeric_limits<float>::infinity()));
  EXPECT_FALSE(PlatformHelpers::HasNoNaN(0, std::numeric_limits<float>::quiet_NaN(), 0));
  // The distance is exactly 0.5 in binary, equal to the tolerance, so this pair separates the
  // inclusive check from the strict one.
  EXPECT_TRUE(PlatformHelpers::IsWithin(1.0f, 1.5f, 0.5f));
  EXPECT_FALSE(PlatformHelpers::IsWithinStrict(1.0f, 1.5f, 0.5f));
}

TEST_F(PlatformHelpersTest, RandomExceptNeverDrawsTheExcludedValue) {
  struct Case {
    int32_t min, max, excluded;
    std::set<int32_t> expected;
  };
  // The upper bound is exclusive: 0..3 without 1 leaves 0 and 2. Excluding 7, which is outside the
  // range, leaves all three values.
  const Case cases[] = {{0, 3, 1, {0, 2}}, {0, 3, 2, {0, 1}}, {0, 3, 7, {0, 1, 2}}, {4, 6, 4, {5}}};
  for (const Case& c : cases) {
    std::set<int32_t> drawn;
    // With at most three candidates, 200 even draws practically cannot miss one, so the set of
    // drawn values can be compared exactly.
    for (int i = 0; i < 200; ++i)
      drawn.insert(PlatformHelpers::RandomExcept(c.min, c.max, c.excluded));
    EXPECT_EQ(drawn, c.expected) << c.min << ".." << c.max << " but " << c.excluded;
  }
  // 5..6 holds just the excluded 5 and 5..5 holds nothing; with no value left to draw, the call
  // must throw rather than loop or return something.
  EXPECT_THROW(PlatformHelpers::RandomExcept(5, 6, 5), std::invalid_argument);
  EXPECT_THROW(PlatformHelpers::RandomExcept(5, 5, 0), std::invalid_argument);
}

TEST_F(PlatformHelpersTest, UnixSecondsAreReadAsAnInvariantNumber) {
  const auto at = [](int64_t ms) {
    return base::DateTime::FromTicks(base::DateTime::UnixEpochTicks +
                                     ms * base::DateTime::TicksPerMillisecond);
  };
  struct Case {
    std::optional<std::string_view> text;
    int64_t milliseconds;
  };
  // An absent text means the epoch, whereas an empty one is refused below. Surrounding blanks, a
  // sign and an exponent are accepted, and a part below one millisecond is dropped: 0.0004 s gives
  // 0.
  const Case cases[] = {{std::nullopt, 0},
                        {"1700000000", 1700000000000},
                        {"1700000000.5", 1700000000500},
                        {" -1.25e2\t", -125000},
                        {"+0.0004", 0},
                        {"1,700,000,000", 1700000000000},
                        {"1,5", 15000}};  // ',' groups digits; it is never a decimal comma
  for (const Case& c : cases) {
    EXPECT_EQ(PlatformHelpers::FromUnixSecondsText(c.text), at(c.milliseconds))
        << c.text.value_or("(none)");
  }
  // "inf", "nan" and "0x10" are forms that the C library's strtod would accept, and "12abc" is one
  // it would read in part; here the whole text must be a decimal number.
  for (const char* bad : {"", " ", "abc", "1.2.3", "inf", "nan", "0x10", "12abc", "--1", ",5"}) {
    EXPECT_THROW(PlatformHelpers::FromUnixSecondsText(bad), std::invalid_argument) << bad;
  }
  // These are well-formed numbers, so they raise a different exception from the malformed ones,
  // even 1e400, which is too large for a double. The last two lie one second before year 1 and at
  // the first second of year 10000.
  for (const char* far : {"1e300", "1e400", "-62135596801", "253402300800"}) {
    EXPECT_THROW(PlatformHelpers::FromUnixSecondsText(far), std::out_of_range) << far;
  }
  const int64_t now = PlatformHelpers::UnixNow();
  EXPECT_GT(now, 1700000000);
}

TEST_F(PlatformHelpersTest, TextHelpers) {
  EXPECT_EQ(PlatformHelpers::TitleCase("hELLO wORLD  x"), "Hello World  X");
  EXPECT_EQ(PlatformHelpers::TitleCase(""), "");
  EXPECT_EQ(PlatformHelpers::UnescapeUnicode(R"(a\u00e9b\ud83d\ude00\u12)"),
            "a\u00E9b\U0001F600\\u12");
  EXPECT_EQ(PlatformHelpers::UnescapeUnicode(R"(\ud800!)"), "\uFFFD!") << "an unpaired surrogate";
}

TEST_F(PlatformHelpersTest, ScalingKeepsTheChildrenWhereTheyAre) {
  Ref<GameObject> parent = GameObject::Create("Parent");
  parent->transform()->SetPosition({1, 2, 0});
  std::vector<Ref<Transform>> children;
  for (int i = 0; i < 3; ++i) {
    Ref<GameObject> child = GameObject::Create("Child" + std::to_string(i));
    child->transform()->SetParent(parent->transform(), false);
    // Set after parenting, so the offset is relative to the parent at (1, 2, 0): child i stands at
    // (1 + i, 3, 0) in the world.
    child->transform()->SetLocalPosition({static_cast<float>(i), 1, 0});
    children.push_back(child->transform());
  }
  std::vector<Vector3> before;
  for (const auto& c : children) before.push_back(c->position());
  // Scaling alone would move child i to (1 + 2i, 4, 0) and double its size. The checks below
  // demand the old world position and scale, and also the same parent and sibling order, which
  // detaching and reattaching could disturb.
  PlatformHelpers::SetScaleKeepingChildren(parent->transform(), 2.0f);
  EXPECT_EQ(parent->transform()->localScale(), Vector3(2, 2, 2));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(children[i]->parent(), parent->transform());
    EXPECT_EQ(children[i]->GetSiblingIndex(), i);
    EXPECT_EQ(children[i]->position(), before[i]);
    EXPECT_EQ(children[i]->lossyScale(), Vector3(1, 1, 1));
  }
}

// Starts the helpers' coroutines.
class Host final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(Host);
};

TEST_F(PlatformHelpersTest, WaitThenInvokeRunsTheActionOnceAfterTheWait) {
  Ref<Host> host = GameObject::Create("Host")->AddComponent<Host>();
  int runs = 0;
  host->StartCoroutine(PlatformHelpers::WaitThenInvoke([&] { ++runs; }, 0.5f));
  host->StartCoroutine(PlatformHelpers::WaitThenInvoke(nullptr, 0.5f));  // no action: just ends
  // The steps add up to 0.4, 0.6 and 1.6 seconds, which looks just before the 0.5 second wait
  // ends, just after it, and long enough later to notice a second run.
  StepSeconds(0.4);
  EXPECT_EQ(runs, 0);
  StepSeconds(0.2);
  EXPECT_EQ(runs, 1);
  StepSeconds(1.0);
  EXPECT_EQ(runs, 1);
}

TEST_F(PlatformHelpersTest, ReplaceAllOverFramesReplacesUntilNoneIsLeftThenCallsBack) {
  struct Case {
    const char* text;
    const char* oldText;
    const char* newText;
    const char* result;
    int passes;  // frames of replacing before the callback
  };
  // For "xaabb" the passes give "xabab", "xbaba" and "xbbaa"; each swap can create a new match, so
  // the text needs a fresh search in every pass.
  const Case cases[] = {
      {"no match", "--", "-", "no match", 0},
      {"a--b--c", "--", "+", "a+b+c", 1},  // every occurrence in one pass
      {"a-----b", "--", "-", "a-b", 3},    // 5 -> 3 -> 2 -> 1 dashes
      {"aaa", "aa", "b", "ba", 1},         // left to right, not overlapping
      {"abab", "ab", "", "", 1},
      {"xaabb", "ab", "ba", "xbbaa", 3},  // new matches form where parts meet
      {"", "a", "b", "", 0},
  };
  Ref<Host> host = GameObject::Create("Host")->AddComponent<Host>();
  for (const Case& c : cases) {
    // The callback holds a reference to this vector, so the coroutine has to finish within the
    // same loop turn, as the last checks confirm.
    std::vector<std::string> calls;
    const platform::engine::Coroutine run =
        host->StartCoroutine(PlatformHelpers::ReplaceAllOverFrames(
            c.text, c.oldText, c.newText, [&](const std::string& text) { calls.push_back(text); }));
    // Zero passes means that the callback has already run inside StartCoroutine, before any frame
    // is stepped. Otherwise it must stay silent until the last pass is done.
    for (int frame = 0; frame < c.passes; ++frame) {
      EXPECT_TRUE(calls.empty()) << c.text << " frame " << frame;
      StepFrames(1);
    }
    ASSERT_EQ(calls, std::vector<std::string>{c.result}) << c.text;
    EXPECT_TRUE(run.isRunning()) << c.text;  // one more frame after the callback
    StepFrames(1);
    EXPECT_FALSE(run.isRunning()) << c.text;
    EXPECT_EQ(calls.size(), 1u) << c.text;
  }
  const platform::engine::Coroutine quiet =
      host->StartCoroutine(PlatformHelpers::ReplaceAllOverFrames("a--b", "--", "-", nullptr));
  // One pass and the closing frame take two frames; the third is spare. Without a callback the
  // coroutine must still end normally.
  StepFrames(3);
  EXPECT_FALSE(quiet.isRunning());

  // Refused before any frame: these would never end (and "a" -> "ab" grows every frame).
  for (const auto& [oldText, newText] :
       {std::pair{"", "x"}, std::pair{"a", "ab"}, std::pair{"x", "x"}}) {
    // The result is not handed to StartCoroutine, so the exception has to come from the call
    // itself and not from the first resume of a coroutine.
    EXPECT_THROW((void)PlatformHelpers::ReplaceAllOverFrames("xa", oldText, newText, nullptr),
                 std::invalid_argument)
        << oldText << " -> " << newText;
  }
}

TEST_F(PlatformHelpersTest, PreferencesAreGuardedAndOnMeansOne) {
  EXPECT_TRUE(PrefsHelper::TrySetInt("on", 1));
  EXPECT_TRUE(PrefsHelper::TrySetInt("two", 2));
  EXPECT_TRUE(PrefsHelper::GetBool("on", 0));
  EXPECT_FALSE(PrefsHelper::GetBool("two", 0)) << "only 1 is on";
  // The default for a missing key is an integer judged by the same rule as a stored value, so 1
  // means on.
  EXPECT_TRUE(PrefsHelper::GetBool("absent", 1));
  engine().prefs().SetFailSettersForTesting(true);
  // The helper turns the failing setter into a false result and logs the exception once, so
  // callers need no handler of their own.
  EXPECT_FALSE(PrefsHelper::TrySetInt("on", 0));
  EXPECT_EQ(logs().Count(LogType::Exception), 1u);
  engine().prefs().SetFailSettersForTesting(false);
  EXPECT_TRUE(PrefsHelper::GetBool("on", 0)) << "a refused write changes nothing";
}

TEST_F(PlatformHelpersTest, TheTextOperations) {
  EXPECT_TRUE(PlatformHelpers::IsNullOrEmpty(std::nullopt));
  EXPECT_TRUE(PlatformHelpers::IsNullOrEmpty(""));
  EXPECT_FALSE(PlatformHelpers::IsNullOrEmpty(" "));
  struct Case {
    const char* text;
    const char* splitAndJoined;
    const char* withoutTags;
  };
  // Splitting breaks before a capital that follows a small letter or a digit, turns underscores
  // into blanks, merges runs and trims the ends; "ABC" has no such break. Tag removal deletes from
  // a "<" to the next ">" with no other "<" between, so "<<i>x" keeps its first bracket and "1 <
  // 2" is untouched.
  const Case cases[] = {
      {"", "", ""},
      {"FirstStoreShallow", "First Store Shallow", "FirstStoreShallow"},
      {"first_store  shallow", "first store shallow", "first_store  shallow"},
      {"__Level2Start_", "Level2 Start", "__Level2Start_"},
      {"<b>Gold</b> 3", "<b>Gold</b> 3", "Gold 3"},
      {"a < b > c", "a < b > c", "a  c"},
      {"1 < 2", "1 < 2", "1 < 2"},
      {"<<i>x", "<<i>x", "<x"},
      {"ABC", "ABC", "ABC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(PlatformHelpers::SplitAndJoin(c.text), c.splitAndJoined);
    EXPECT_EQ(PlatformHelpers::RemovePattern(c.text), c.withoutTags);
  }
}

// Unlisted is deliberately left out of the member table, to exercise a value that has no entry.
enum class TestTool : int32_t { Drill = 0, Pump = 1, Unlisted = 7 };
constexpr EnumMember<TestTool> kTestTools[] = {{TestTool::Drill, "Drill", "Oil drill"},
                                               {TestTool::Pump, "Pump", ""}};
// The type_identity tag names the enumeration without needing a value and lets argument-dependent
// lookup search this namespace, so the overload must stay beside the enum. The span points to a
// constant with static lifetime and cannot dangle.
std::span<const EnumMember<TestTool>> GetEnumMembers(std::type_identity<TestTool>) {
  return kTestTools;
}

TEST_F(PlatformHelpersTest, AnEnumerationValueIsDescribedByItsMember) {
  // The text falls back in steps: the description, then the member's name if the description is
  // empty, then the number if there is no member.
  EXPECT_EQ(PlatformHelpers::EnumDescription(TestTool::Drill), "Oil drill");
  EXPECT_EQ(PlatformHelpers::EnumDescription(TestTool::Pump), "Pump") << "no description";
  EXPECT_EQ(PlatformHelpers::EnumDescription(TestTool::Unlisted), "7") << "no member";
}

TEST_F(PlatformHelpersTest, TheClipboardGetsTheText) {
  PlatformHelpers::CopyToClipboard("seed 1234");
  EXPECT_EQ(platform::engine::GUIUtility::systemCopyBuffer(), "seed 1234");
}

TEST_F(PlatformHelpersTest, CulturesFollowTheEnglishNamesOfTheDeviceLanguages) {
  using platform::engine::SystemLanguage;
  struct Case {
    SystemLanguage language;
    std::optional<std::string> neutral, specific;
  };
  const Case cases[] = {
      {SystemLanguage::Japanese, "ja", "ja-JP"},
      {SystemLanguage::English, "en", "en-US"},
      {SystemLanguage::Swedish, "sv", "sv-SE"},
      {SystemLanguage::Chinese, "zh", "zh-CN"},
      // Engine names that are no culture's English name.
      {SystemLanguage::ChineseSimplified, std::nullopt, std::nullopt},
      {SystemLanguage::SerboCroatian, std::nullopt, std::nullopt},
      {SystemLanguage::Unknown, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.language));
    const auto neutral = PlatformHelpers::CultureForLanguage(c.language);
    // Reduced to an optional name so that a missing culture compares equal to nullopt without
    // being dereferenced.
    EXPECT_EQ(neutral ? std::optional<std::string>(neutral->Name) : std::nullopt, c.neutral);
    // SystemLanguageCulture takes no argument and reads the device language, so the language must
    // be set before the call. Its result carries a region, such as "ja-JP", where the lookup above
    // gives just "ja".
    engine().application().systemLanguage = c.language;
    const auto specific = PlatformHelpers::SystemLanguageCulture();
    EXPECT_EQ(specific ? std::optional<std::string>(specific->Name) : std::nullopt, c.specific);
  }
}

// Mixes field kinds that are printed differently. The raw 98304 is 1.5 times 65536, and Total is
// too large for 32 bits, so a narrowed value would show.
struct DescribedRecord {
  int32_t Count = 3;
  bool Enabled = true;
  simulation::FixedQ16 Rate = simulation::FixedQ16::FromRaw(98304);  // 1.5
  std::vector<int32_t> Steps = {1, 2, 3};
  int64_t Total = 5'000'000'000;
};
const simulation::FieldTable<DescribedRecord>& GetFieldTable(std::type_identity<DescribedRecord>) {
  // Built on first use and kept for the life of the process, so the returned reference stays
  // valid. The order of the entries matches the order of lines the test expects.
  static const simulation::FieldTable<DescribedRecord> table(
      "DescribedRecord", {{"Count", &DescribedRecord::Count},
                          {"Enabled", &DescribedRecord::Enabled},
                          {"Rate", &DescribedRecord::Rate},
                          {"Steps", &DescribedRecord::Steps},
                          {"Total", &DescribedRecord::Total}});
  return table;
}

TEST_F(PlatformHelpersTest, ARecordIsDescribedByItsFieldTable) {
  DescribedRecord record;
  const std::string sep(PlatformHelpers::kElementSeparator);
  // The list has no colon and puts its elements in brackets after the name, and no line break
  // follows the last field. The separator comes from the helper's constant, so changing that
  // constant does not break the test.
  const std::string description =
      "Count: 3\nEnabled: True\nRate: " + simulation::FixedQ16::FromRaw(98304).ToString() +
      "\nSteps[1" + sep + "2" + sep + "3]\nTotal: 5000000000";
  EXPECT_EQ(PlatformHelpers::DescribeObject(record), description);
  EXPECT_EQ(
      PlatformHelpers::DescribeObjectForDisplay(record),
      "{\n  Count: 3\n  Enabled: True\n  Rate: " + simulation::FixedQ16::FromRaw(98304).ToString() +
          "\n  Steps[1" + sep + "2" + sep + "3]\n  Total: 5000000000\n}");
  // With the list emptied, DescribeObject prints "Steps[]", while DescribeProperties prints the
  // marker "[indexed]" in place of elements and ends each line, the last included, with a line
  // break.
  record.Steps.clear();
  EXPECT_EQ(PlatformHelpers::DescribeProperties(record),
            "Count: 3\nEnabled: True\nRate: " + simulation::FixedQ16::FromRaw(98304).ToString() +
                "\nSteps: [indexed]\nTotal: 5000000000\n");
  EXPECT_NE(PlatformHelpers::DescribeObject(record).find("Steps[]"), std::string::npos);
}

}  // namespace
}  // namespace frontend
