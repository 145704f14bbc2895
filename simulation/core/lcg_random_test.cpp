/*
 * Pins the sequence of LcgRandom and the exact values of its draws, since anything rebuilt from a
 * seed changes with either. Expected values are computed here a second way: the recurrence in 128
 * bits, the unit fraction by shifts for the default modulus, and small spreads by hand. A draw
 * steps its generator, so tests that make several checks from one state build a new generator with
 * AtState or take a Clone for each. The number of steps is checked apart from the values, for the
 * draws and for the Random helpers built on them.
 */
#include "simulation/core/lcg_random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <list>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "simulation/core/random.h"
#include "testing/simulation/fixed_literals.h"

namespace simulation {
namespace {

using testing_support::Q16;
using testing_support::Q32;
using testing_support::R16;
using testing_support::R32;

// __extension__ keeps GCC and Clang from warning about the non-standard 128-bit types in pedantic
// builds.
__extension__ using U128 = unsigned __int128;
__extension__ using I128 = __int128;

// Independent of LcgRandom::kDefaultModulus, so a change to that constant does not move the
// expectations along with it.
constexpr int64_t kDefaultModulus = int64_t{1} << 24;

// A generator with the default constants at a chosen state.
LcgRandom AtState(int64_t state) { return LcgRandom(16598013, 12820163, kDefaultModulus, state); }

// The recurrence written out independently: the exact product and sum in 128 bits, reduced to
// 64 bits, then by the modulus (0 meaning none).
uint64_t ReferenceStep(uint64_t multiplier, uint64_t increment, uint64_t modulus, uint64_t state) {
  // Nothing is lost before the cast: even (2^64 - 1) x (2^64 - 1) + (2^64 - 1) is below 2^128. The
  // cast then drops the high half, which is the wrap that Step gets from its 64-bit arithmetic.
  const uint64_t wrapped = static_cast<uint64_t>(static_cast<U128>(multiplier) * state + increment);
  return modulus == 0 ? wrapped : wrapped % modulus;
}

// States spread over [0, modulus), with the ends.
std::vector<int64_t> SampleStates(int64_t modulus, int64_t samples) {
  // The ends are listed by hand because the loop starts at 255 and adds nothing for a modulus of
  // 255 or less. Modulus 2 gives 0, 1, 1; the repeated state does no harm.
  std::vector<int64_t> states = {0, 1, modulus - 1};
  // The + 1 keeps the stride above 0 when modulus is smaller than samples. For 2^24 and 500
  // samples the stride is 33554 + 1 = 33555.
  for (int64_t s = 255; s < modulus; s += modulus / samples + 1) states.push_back(s);
  return states;
}

// --- the recurrence ---

TEST(LcgRandomTest, DefaultSequenceFromSeedZero) {
  LcgRandom g = LcgRandom::Create(0);
  // The first states worked out by hand from (16598013 * s + 12820163) mod 2^24.
  const int64_t firstStates[] = {0, 12820163, 6000250, 1792853, 11870404, 806007};
  for (int64_t expected : firstStates) {
    EXPECT_EQ(g.State(), expected);
    g.Step();
  }
  // The loop above stepped once more after its last comparison, so g already stands one state past
  // 806007. The reference therefore steps first and is compared afterwards.
  uint64_t expected = 806007;
  for (int i = 0; i < 10000; ++i) {
    expected = ReferenceStep(16598013, 12820163, 1u << 24, expected);
    ASSERT_EQ(static_cast<uint64_t>(g.State()), expected) << "step " << i;
    g.Step();
  }
}

TEST(LcgRandomTest, CustomConstantsFollowTheUnsignedRecurrence) {
  struct Case {
    const char* name;
    int64_t multiplier, increment, modulus, seed;
  };
  const Case cases[] = {
      {"default constants", 16598013, 12820163, kDefaultModulus, 987654321},
      {"product and sum wrap modulo 2^64", -3, -1, 2147483647, 123456789},
      {"negative seed reduced as unsigned", 48271, 0, 1000, -1},
      {"largest modulus", 48271, 11, 2147483647, 2147483646},
      {"modulus 0 keeps the wrapped sum", 6364136223846793005, 1442695040888963407, 0, -5},
      {"modulus 1 stays at 0", 7, 3, 1, 99},
      {"modulus 2", 7, 3, 2, 99},
      {"largest power of two, product and sum wrap", -3, -1, int64_t{1} << 30, 123456789},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LcgRandom g(c.multiplier, c.increment, c.modulus, c.seed);
    EXPECT_EQ(g.Multiplier(), c.multiplier);
    EXPECT_EQ(g.Increment(), c.increment);
    EXPECT_EQ(g.Modulus(), c.modulus);
    const uint64_t m = static_cast<uint64_t>(c.modulus);
    // The seed is reduced before the first comparison, as the constructor does it, so step 0 of
    // the loop checks the constructor and the later ones check Step.
    uint64_t expected = m == 0 ? static_cast<uint64_t>(c.seed) : static_cast<uint64_t>(c.seed) % m;
    for (int i = 0; i < 200; ++i) {
      ASSERT_EQ(static_cast<uint64_t>(g.State()), expected) << "step " << i;
      // Step must return the generator itself and not a copy, so that calls can be chained on it.
      // This line also advances g for the next round.
      EXPECT_EQ(&g.Step(), &g);
      expected = ReferenceStep(static_cast<uint64_t>(c.multiplier),
                               static_cast<uint64_t>(c.increment), m, expected);
    }
  }
  // The seed reduction in numbers: 2^64 - 1 = 18446744073709551615.
  EXPECT_EQ(LcgRandom(48271, 0, 1000, -1).State(), 615);
}

TEST(LcgRandomTest, DefaultConstantsRunThroughEveryState) {
  // An orbit that comes back to its start after exactly 2^24 steps, all below 2^24, holds all
  // 2^24 states.
  LcgRandom g = LcgRandom::Create(0);
  int64_t steps = 0;
  // The loop ends at the first return to 0. The bound on steps ends it for a sequence that never
  // comes back: steps then reaches 2^24 + 1 and the comparison below fails instead of the test
  // hanging.
  do {
    g.Step();
    ++steps;
    ASSERT_LT(g.State(), kDefaultModulus);
    ASSERT_GE(g.State(), 0);
  } while (g.State() != 0 && steps <= kDefaultModulus);
  EXPECT_EQ(steps, kDefaultModulus);
}

TEST(LcgRandomTest, CreateReducesTheSeed) {
  struct Case {
    const char* name;
    int64_t state;
    int64_t expected;
  };
  // Since 2^24 divides 2^64, the unsigned remainder of a negative seed is its remainder counted
  // upwards from 0. INT32_MIN is -128 x 2^24 and gives 0, -2^24 + 3 gives 3, and -1 gives 2^24 - 1
  // = 16777215.
  const Case cases[] = {
      {"Create(0)", LcgRandom::Create(0).State(), 0},
      {"Create(2^24 + 5)", LcgRandom::Create((uint64_t{1} << 24) + 5).State(), 5},
      {"Create(2^64 - 1)", LcgRandom::Create(UINT64_MAX).State(), 16777215},
      {"CreateFromInt(-1) sign-extends", LcgRandom::CreateFromInt(-1).State(), 16777215},
      {"CreateFromInt(min)", LcgRandom::CreateFromInt(INT32_MIN).State(), 0},
      {"CreateFromInt(-2^24 + 3)", LcgRandom::CreateFromInt(-(1 << 24) + 3).State(), 3},
      {"CreateFromInt(123456789)", LcgRandom::CreateFromInt(123456789).State(),
       123456789 % (1 << 24)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.state, c.expected) << c.name;

  const LcgRandom g = LcgRandom::Create(1);
  EXPECT_EQ(g.Multiplier(), 16598013);
  EXPECT_EQ(g.Increment(), 12820163);
  EXPECT_EQ(g.Modulus(), 16777216);
}

TEST(LcgRandomTest, ConstructorRefusesModuliFrom2To31AsUnsigned) {
  struct Case {
    const char* name;
    int64_t modulus;
    bool refused;
  };
  // The limit is applied to the unsigned value, so negative moduli fall on the refused side
  // together with the large positive ones. 2^31 - 1 is the largest modulus accepted, and 0 passes
  // because it means no reduction.
  const Case cases[] = {
      {"2^31", int64_t{1} << 31, true},        {"2^31 + 1", (int64_t{1} << 31) + 1, true},
      {"-1 (2^64 - 1 as unsigned)", -1, true}, {"int64 minimum", INT64_MIN, true},
      {"int64 maximum", INT64_MAX, true},      {"2^31 - 1", (int64_t{1} << 31) - 1, false},
      {"0 (no reduction)", 0, false},          {"1", 1, false},
  };
  for (const Case& c : cases) {
    if (c.refused) {
      EXPECT_THROW(LcgRandom(1, 1, c.modulus, 5), std::invalid_argument) << c.name;
    } else {
      EXPECT_NO_THROW(LcgRandom(1, 1, c.modulus, 5)) << c.name;
    }
  }
}

TEST(LcgRandomTest, CloneIsIndependent) {
  LcgRandom g = LcgRandom::Create(42);
  // Steps once so that the clone is taken in the middle of a sequence; a Clone that started again
  // from the seed would show.
  g.Step();
  LcgRandom c = g.Clone();
  EXPECT_EQ(c.State(), g.State());
  EXPECT_EQ(c.Modulus(), g.Modulus());
  const FixedQ16 fromClone = c.NextFixed(FixedQ16::Zero, FixedQ16::One);
  // The draw on the clone must leave g where it was. g then makes the same draw, gets the same
  // value and meets the clone at the same state.
  EXPECT_NE(c.State(), g.State());
  EXPECT_EQ(g.NextFixed(FixedQ16::Zero, FixedQ16::One), fromClone);
  EXPECT_EQ(c.State(), g.State());
}

// --- the number of state steps of each draw ---

TEST(LcgRandomTest, EveryDrawTakesItsNumberOfSteps) {
  struct Case {
    const char* name;
    std::function<void(LcgRandom&)> draw;
    int steps;
  };
  // The lambdas in cases capture these containers by reference, so they have to be declared before
  // cases and outlive it.
  const std::vector<int32_t> ints = {4, 5, 6};
  const std::vector<int32_t> noInts;
  const std::vector<const char*> texts = {"a", "b", "c", "d"};
  const std::vector<const char*> noTexts;
  const std::list<std::string> sequence = {"x", "y", "z"};
  const std::list<std::string> noSequence;
  // The count must not depend on the result: NextInt(0, 0) and NextFixed(a, a) can give only one
  // value here and still step, and a pick from a single element takes its 2 steps. An empty list
  // or a spread with count <= 0 takes none. A draw that skipped its step in such a case would
  // shift all that follows it in a sequence.
  const Case cases[] = {
      {"Step", [](LcgRandom& r) { r.Step(); }, 1},
      {"State", [](LcgRandom& r) { (void)r.State(); }, 0},
      {"Clone", [](LcgRandom& r) { (void)r.Clone(); }, 0},
      {"NextFloat", [](LcgRandom& r) { r.NextFloat(3.0f); }, 1},
      {"Range", [](LcgRandom& r) { r.Range(-1.0f, 2.0f); }, 1},
      {"NextInt", [](LcgRandom& r) { r.NextInt(0.0f, 9.0f); }, 1},
      {"NextInt(0, 0)", [](LcgRandom& r) { r.NextInt(0.0f, 0.0f); }, 1},
      {"NextFixed", [](LcgRandom& r) { r.NextFixed(Q16(-2.0), Q16(5.5)); }, 1},
      {"NextFixed(a, a)", [](LcgRandom& r) { r.NextFixed(Q16(1.5), Q16(1.5)); }, 1},
      {"NextFixedQ32", [](LcgRandom& r) { r.NextFixedQ32(Q32(-2.0), Q32(5.5)); }, 1},
      {"NextIntBelow", [](LcgRandom& r) { r.NextIntBelow(32768); }, 1},
      {"RangeInt", [](LcgRandom& r) { r.RangeInt(Q16(0.0), Q16(2.5)); }, 1},
      {"RandomSpread(5)", [](LcgRandom& r) { r.RandomSpread(Q16(1.0), Q16(2.0), 5); }, 5},
      {"RandomSpread(1)", [](LcgRandom& r) { r.RandomSpread(Q16(1.0), Q16(2.0), 1); }, 1},
      {"RandomSpread(0)", [](LcgRandom& r) { r.RandomSpread(Q16(1.0), Q16(2.0), 0); }, 0},
      {"RandomSpread(-3)", [](LcgRandom& r) { r.RandomSpread(Q16(1.0), Q16(2.0), -3); }, 0},
      {"RandomSpread64(7)", [](LcgRandom& r) { r.RandomSpread64(Q32(1.0), Q32(2.0), 7); }, 7},
      {"RandomSpread64(1)", [](LcgRandom& r) { r.RandomSpread64(Q32(1.0), Q32(2.0), 1); }, 1},
      {"RandomSpread64(0)", [](LcgRandom& r) { r.RandomSpread64(Q32(1.0), Q32(2.0), 0); }, 0},
      {"RandomSpread64(-1)", [](LcgRandom& r) { r.RandomSpread64(Q32(1.0), Q32(2.0), -1); }, 0},
      {"PickFromList", [&](LcgRandom& r) { Random::PickFromList(r, texts); }, 2},
      {"PickFromList (one element)",
       [&](LcgRandom& r) { Random::PickFromList(r, std::vector<int>{7}); }, 2},
      {"PickFromList (empty)", [&](LcgRandom& r) { Random::PickFromList(r, noTexts); }, 0},
      {"PickFromIntList", [&](LcgRandom& r) { Random::PickFromIntList(r, ints); }, 2},
      {"PickFromIntList (empty)", [&](LcgRandom& r) { Random::PickFromIntList(r, noInts); }, 0},
      {"PickFromSequence", [&](LcgRandom& r) { Random::PickFromSequence(r, sequence); }, 2},
      {"PickFromSequence (empty)", [&](LcgRandom& r) { Random::PickFromSequence(r, noSequence); },
       0},
      {"PickIndexFromList", [](LcgRandom& r) { Random::PickIndexFromList(r, 10); }, 2},
      {"PickIndexFromSequence", [](LcgRandom& r) { Random::PickIndexFromSequence(r, 10); }, 2},
  };
  for (const uint64_t seed : {uint64_t{0}, uint64_t{7}, uint64_t{16777215}, uint64_t{9876543}}) {
    for (const Case& c : cases) {
      LcgRandom g = LcgRandom::Create(seed);
      LcgRandom expected = g.Clone();
      c.draw(g);
      // Stepping the clone by hand gives the state the draw should leave. Equal states prove equal
      // step counts here, because the default sequence visits all 2^24 states before one repeats,
      // and the counts are at most 7.
      for (int i = 0; i < c.steps; ++i) expected.Step();
      EXPECT_EQ(g.State(), expected.State()) << c.name << " from seed " << seed;
    }
  }
}

// --- the arithmetic of the draws ---

TEST(LcgRandomTest, FixedFractionsAreTheTruncatedQuotient) {
  // Powers of two (the default among them) and others.
  for (const int64_t modulus : {kDefaultModulus, int64_t{2}, int64_t{1} << 30, int64_t{3},
                                int64_t{1000003}, INT64_C(2147483647)}) {
    for (const int64_t s : SampleStates(modulus, 500)) {
      SCOPED_TRACE("modulus " + std::to_string(modulus) + " state " + std::to_string(s));
      // The expected raw value is floor(s x 2^32 / modulus). State 1 of modulus 3 gives
      // 1431655765, and dropping 16 more bits gives t16 = 21845.
      const int64_t t32 =
          static_cast<int64_t>((static_cast<U128>(s) << 32) / static_cast<U128>(modulus));
      const int32_t t16 = static_cast<int32_t>(t32 >> 16);
      // The multiplier and increment do not matter, since a draw reads the state before it steps.
      // The second draw needs its own generator h because the first has moved g on.
      LcgRandom g(5, 1, modulus, s);
      EXPECT_EQ(g.NextFixedQ32(FixedQ32::Zero, FixedQ32::One).raw, t32);
      LcgRandom h(5, 1, modulus, s);
      EXPECT_EQ(h.NextFixed(FixedQ16::Zero, FixedQ16::One).raw, t16);
      if (modulus == kDefaultModulus) {
        // For the default modulus the quotient is s x 2^32 / 2^24, a plain shift. t32 holds the
        // whole state, while t16 loses its low 8 bits, so 256 neighbouring states share one t16.
        EXPECT_EQ(t32, s << 8);
        EXPECT_EQ(t16, s >> 8);
      }
    }
  }
}

TEST(LcgRandomTest, FloatFractionRoundsStateAndModulusToFloatFirst) {
  // Default modulus: t = State / 2^24 exactly.
  for (const int64_t s : SampleStates(kDefaultModulus, 500)) {
    LcgRandom g = AtState(s);
    // ldexp only changes the exponent, and a state below 2^24 fits the 24-bit significand of a
    // float, so the expected value carries no rounding.
    EXPECT_EQ(g.NextFloat(1.0f), std::ldexp(static_cast<float>(s), -24)) << s;
  }
  // A wide modulus: 2147483646 and 2147483647 both become 2^31 as floats, so t is exactly 1
  // although State < Modulus, and NextInt(0, 0) gives 1.
  LcgRandom wide(48271, 0, 2147483647, 2147483646);
  EXPECT_EQ(wide.Clone().NextFloat(1.0f), 1.0f);
  EXPECT_EQ(wide.Clone().NextInt(0.0f, 0.0f), 1);
  // 2^24 + 1 becomes 2^24, so t is exactly 2^-7; the exact quotient rounded once is not.
  LcgRandom rounded(48271, 0, 2147483647, 16777217);
  EXPECT_EQ(rounded.NextFloat(1.0f), 0.0078125f);
  // Guards the choice of state: if a single rounding gave 2^-7 as well, the check above could not
  // tell whether the state was rounded on its own first.
  EXPECT_NE(static_cast<float>(16777217.0 / 2147483647.0), 0.0078125f);
  // The fixed form stays below 1 there.
  EXPECT_EQ(wide.Clone().RangeInt(FixedQ16::Zero, FixedQ16::Zero), 0);
}

TEST(LcgRandomTest, DrawsMatchAnIndependentComputation) {
  struct Bounds {
    float a, b;
  };
  // Includes a pair in the wrong order and bounds that no float holds exactly, such as 0.1 and
  // 0.7, where the order of the operations shows in the last bit.
  const Bounds floatBounds[] = {{0.0f, 1.0f}, {-2.5f, 10.125f}, {100.0f, -3.0f},
                                {0.1f, 0.7f}, {15.0f, 95.0f},   {-7.9f, -7.2f}};
  const float scales[] = {1.0f, 7.5f, -3.25f, 1e6f, 0.3f};
  struct FixedBounds {
    FixedQ16 a, b;
  };
  // In the wrapping pair the difference of 60000 does not fit a signed 32-bit raw value with 16
  // fraction bits and becomes 60000 - 65536 = -5536. R16(-1) and R16(2) are only three raw units
  // apart, so the rounding of the product decides the result.
  const FixedBounds fixedBounds[] = {
      {Q16(0.0), Q16(1.0)},  {Q16(-2.5), Q16(10.125)},
      {Q16(5.0), Q16(-3.0)}, {Q16(-30000), Q16(30000)},  // b - a wraps in 32 bits
      {R16(-1), R16(2)},     {Q16(1.5), Q16(1.5)},
  };
  // With 1000000 the product t16 x n passes 32 bits and has to be formed in 64. With -7 the shift
  // rounds down: t16 = 1 gives -7 >> 16 = -1, where a division would give 0.
  const int32_t belowBounds[] = {1, 3, 13107, 19660, 32768, 1000000, -7};

  for (const int64_t s : SampleStates(kDefaultModulus, 2000)) {
    SCOPED_TRACE("state " + std::to_string(s));
    // The same fraction State / 2^24 in the three forms that the draws use: as a float, with 16
    // fraction bits and with 32.
    const float t = std::ldexp(static_cast<float>(s), -24);
    const int64_t t16 = s >> 8;
    const int64_t t32 = s << 8;

    for (const float x : scales) {
      const float expected = x * t;
      EXPECT_EQ(AtState(s).NextFloat(x), expected) << "NextFloat " << x;
    }
    for (const Bounds& bd : floatBounds) {
      // Difference, product and sum are separate float operations in the order Range takes them.
      // Another grouping, or a wider type in between, can round to a neighbouring float.
      const float span = bd.b - bd.a;
      const float scaled = span * t;
      const float range = scaled + bd.a;
      EXPECT_EQ(AtState(s).Range(bd.a, bd.b), range) << "Range " << bd.a << ", " << bd.b;
      // NextInt draws up to floor(b) + 1. For -7.9 and -7.2 that upper end is -8 + 1 = -7, not -6,
      // because floor goes down for negative bounds.
      const float upperSpan = (std::floor(bd.b) + 1.0f) - bd.a;
      const float intScaled = upperSpan * t;
      const float intRange = intScaled + bd.a;
      EXPECT_EQ(AtState(s).NextInt(bd.a, bd.b), static_cast<int32_t>(std::floor(intRange)))
          << "NextInt " << bd.a << ", " << bd.b;
    }
    for (const FixedBounds& bd : fixedBounds) {
      // 32-bit wrapping difference, floor of the 64-bit product, 32-bit wrapping sum.
      const int64_t diff =
          static_cast<int32_t>(static_cast<uint32_t>(bd.b.raw) - static_cast<uint32_t>(bd.a.raw));
      // The sum is formed in uint32_t, where wrapping is defined; as int32_t the same overflow
      // would be undefined behaviour in the test itself.
      const int32_t fixed = static_cast<int32_t>(static_cast<uint32_t>(bd.a.raw) +
                                                 static_cast<uint32_t>((t16 * diff) >> 16));
      EXPECT_EQ(AtState(s).NextFixed(bd.a, bd.b).raw, fixed) << "NextFixed " << bd.a;

      // The mask clears the 16 fraction bits, which is Floor also for negative raw values, and
      // 65536 is One. A bound of 10.125 becomes 10 + 1 = 11.
      const int32_t upper =
          static_cast<int32_t>((static_cast<uint32_t>(bd.b.raw) & 0xFFFF0000u) + 65536u);
      const int64_t upperDiff =
          static_cast<int32_t>(static_cast<uint32_t>(upper) - static_cast<uint32_t>(bd.a.raw));
      const int32_t rangeRaw = static_cast<int32_t>(static_cast<uint32_t>(bd.a.raw) +
                                                    static_cast<uint32_t>((t16 * upperDiff) >> 16));
      EXPECT_EQ(AtState(s).RangeInt(bd.a, bd.b), rangeRaw >> 16) << "RangeInt " << bd.a;

      // The Q16 bound is widened, while b32 gets an extra 12345 in the low 16 bits, which a Q16
      // value cannot hold. Lost low bits would show, and the pair with equal bounds still has a
      // difference to scale.
      const FixedQ32 a32 = bd.a;
      const FixedQ32 b32 = FixedQ32::FromRaw(static_cast<int64_t>(bd.b.raw) * 65536 + 12345);
      const int64_t diff32 =
          static_cast<int64_t>(static_cast<uint64_t>(b32.raw) - static_cast<uint64_t>(a32.raw));
      // t32 has up to 32 bits and diff32 close to 48 for the widest pair, so the product needs 128
      // bits. The shift rounds it down, also when it is negative.
      const int64_t product = static_cast<int64_t>((static_cast<I128>(t32) * diff32) >> 32);
      const int64_t fixed32 =
          static_cast<int64_t>(static_cast<uint64_t>(a32.raw) + static_cast<uint64_t>(product));
      EXPECT_EQ(AtState(s).NextFixedQ32(a32, b32).raw, fixed32) << "NextFixedQ32 " << a32;
    }
    for (const int32_t n : belowBounds) {
      EXPECT_EQ(AtState(s).NextIntBelow(n), static_cast<int32_t>((t16 * n) >> 16))
          << "NextIntBelow " << n;
    }
  }
}

TEST(LcgRandomTest, FloatDrawsAreSinglePrecisionStepByStep) {
  // Range computed in double and rounded once differs from the single-precision steps for some
  // states; the draws must give the single-precision result every time.
  const float a = 0.1f;
  const float b = 0.7f;
  int differFromDouble = 0;
  for (const int64_t s : SampleStates(kDefaultModulus, 20000)) {
    const float t = std::ldexp(static_cast<float>(s), -24);
    const float single = (b - a) * t + a;
    // The cast makes the whole expression double, with one rounding to float at the end; the line
    // above rounds after each operation.
    const float once = static_cast<float>((static_cast<double>(b) - a) * t + a);
    if (single != once) ++differFromDouble;
    ASSERT_EQ(AtState(s).Range(a, b), single) << s;
  }
  // Without at least one differing state, the comparison in the loop would prove nothing about the
  // precision used.
  EXPECT_GT(differFromDouble, 0);
}

TEST(LcgRandomTest, FloatAndFixedFormsCanDiffer) {
  // State 5592406 = ceil(2^24 / 3): 3 t just reaches 1 in the float form, while the fixed form
  // drops the low 8 bits of the state (t16 = 21845, 3 t16 = 65535 < 1.0).
  EXPECT_EQ(AtState(5592406).NextInt(0.0f, 2.0f), 1);
  EXPECT_EQ(AtState(5592406).RangeInt(FixedQ16::Zero, Q16(2.0)), 0);
  // One state lower, 3 x 5592405 = 16777215 = 2^24 - 1, so 3 t is still below 1 and the float form
  // gives 0 too.
  EXPECT_EQ(AtState(5592405).NextInt(0.0f, 2.0f), 0);

  int differ = 0;
  for (int64_t s = 0; s < kDefaultModulus; s += 97) {
    // The forms part just above a boundary between two results, where dropping the low 8 bits
    // pulls the fixed draw back below it. Such a stretch is shorter than 256 states, so a much
    // longer stride than 97 could miss them.
    if (AtState(s).NextInt(0.0f, 6.0f) != AtState(s).RangeInt(FixedQ16::Zero, Q16(6.0))) ++differ;
  }
  EXPECT_GT(differ, 0);
}

// --- edge cases ---

TEST(LcgRandomTest, EdgeCases) {
  LcgRandom zero = LcgRandom::Create(0);
  // State 0 gives the fraction 0 and so exactly the lower bound. The draw uses the seed's own
  // state and steps afterwards, which is why 12820163 counts only for the second draw.
  EXPECT_EQ(zero.NextFixed(FixedQ16::Zero, FixedQ16::One), FixedQ16::Zero);
  EXPECT_EQ(zero.State(), 12820163);
  EXPECT_EQ(zero.NextFixed(FixedQ16::Zero, FixedQ16::One).raw, 50078);  // 12820163 >> 8

  std::set<int32_t> nextInts;
  std::set<int32_t> rangeInts;
  for (const int64_t s : SampleStates(kDefaultModulus, 3000)) {
    SCOPED_TRACE("state " + std::to_string(s));
    LcgRandom g = AtState(s);
    // Equal bounds leave a difference of 0, so the result is the bound itself at any state, and
    // the next line checks that the step is still taken.
    EXPECT_EQ(g.NextFixed(Q16(-3.25), Q16(-3.25)), Q16(-3.25));
    EXPECT_EQ(g.State(), AtState(s).Step().State());
    EXPECT_EQ(AtState(s).NextInt(0.0f, 0.0f), 0);
    // The fraction of the upper bound is dropped: 2.7 and 2.5 both floor to 2, so the results are
    // 0, 1 and 2. The sets are checked after the loop, where each of the three must have turned
    // up.
    nextInts.insert(AtState(s).NextInt(0.0f, 2.7f));
    rangeInts.insert(AtState(s).RangeInt(FixedQ16::Zero, Q16(2.5)));
    // Bounds in the wrong order give values in (b, a].
    const FixedQ16 reversed = AtState(s).NextFixed(FixedQ16::One, FixedQ16::Zero);
    // The raw value is 65536 - t16 with t16 from 0 to 65535, so it runs from 65536 down to 1 and
    // never reaches 0.
    EXPECT_GT(reversed, FixedQ16::Zero);
    EXPECT_LE(reversed, FixedQ16::One);
  }
  EXPECT_EQ(nextInts, (std::set<int32_t>{0, 1, 2}));
  EXPECT_EQ(rangeInts, (std::set<int32_t>{0, 1, 2}));
  // At the last state t is 1 - 2^-24, and the float product with 3 rounds to 3 - 2^-22, just short
  // of 3. In the fixed form 65535 x 3 = 196605, and 196605 >> 16 is 2.
  EXPECT_EQ(AtState(kDefaultModulus - 1).NextInt(0.0f, 2.7f), 2);
  EXPECT_EQ(AtState(kDefaultModulus - 1).RangeInt(FixedQ16::Zero, Q16(2.5)), 2);
  EXPECT_EQ(AtState(kDefaultModulus - 1).NextIntBelow(3), 2);
}

TEST(LcgRandomTest, ModulusZeroDrawsStayDefined) {
  // With no reduction the float fraction is State / 0 (infinity, or NaN for State 0) and the
  // fixed fraction is the saturated quotient; every draw still gives a defined value.
  LcgRandom g(3, 1, 0, 5);
  EXPECT_EQ(g.Clone().NextFixedQ32(FixedQ32::Zero, FixedQ32::One), FixedQ32::MaxValue);
  // MaxValue is raw 2^63 - 1. Shifted down by 16 and cut to 32 bits it has all bits set, which is
  // -1 as a signed raw value.
  EXPECT_EQ(g.Clone().NextFixed(FixedQ16::Zero, FixedQ16::One).raw, -1);
  EXPECT_EQ(g.Clone().NextFloat(1.0f), std::numeric_limits<float>::infinity());
  EXPECT_EQ(g.Clone().NextInt(0.0f, 5.0f), INT32_MAX);
  // The upper end is -5 + 1 = -4, so the product with infinity is minus infinity and the
  // conversion saturates at the other end.
  EXPECT_EQ(g.Clone().NextInt(0.0f, -5.0f), INT32_MIN);
  LcgRandom atZero(3, 1, 0, 0);
  EXPECT_TRUE(std::isnan(atZero.Clone().NextFloat(1.0f)));
  // 0 / 0 is NaN, which runs through the product and the sum of Range and becomes 0 in
  // FloorToIntSaturating.
  EXPECT_EQ(atZero.Clone().NextInt(0.0f, 5.0f), 0);
  g.Step();
  // 3 x 5 + 1 = 16, with no reduction. The draws above worked on clones, so g was still at state
  // 5.
  EXPECT_EQ(g.State(), 16);
}

TEST(LcgRandomTest, FloorToIntSaturatingMatchesTheSaturatingConversion) {
  struct Case {
    const char* name;
    float x;
    int32_t expected;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // Floats just below 2^31 are 128 apart and just above it 256, which gives the two neighbours in
  // the table. The small negative values must go down to -1, where a plain cast would give 0.
  const Case cases[] = {
      {"NaN", std::numeric_limits<float>::quiet_NaN(), 0},
      {"+inf", inf, INT32_MAX},
      {"-inf", -inf, INT32_MIN},
      {"2^31", 2147483648.0f, INT32_MAX},
      {"1e20", 1e20f, INT32_MAX},
      {"largest float below 2^31", 2147483520.0f, 2147483520},
      {"-2^31", -2147483648.0f, INT32_MIN},
      {"next float below -2^31", -2147483904.0f, INT32_MIN},
      {"-1e20", -1e20f, INT32_MIN},
      {"-0.5", -0.5f, -1},
      {"-0.0", -0.0f, 0},
      {"2.999", 2.999f, 2},
      {"-2.0", -2.0f, -2},
      {"smallest positive", std::numeric_limits<float>::denorm_min(), 0},
      {"smallest negative", -std::numeric_limits<float>::denorm_min(), -1},
  };
  for (const Case& c : cases) EXPECT_EQ(FloorToIntSaturating(c.x), c.expected) << c.name;
  // Through NextInt: a bound far beyond the int range saturates.
  EXPECT_EQ(AtState(kDefaultModulus - 1).NextInt(0.0f, 1e20f), INT32_MAX);
  // The span 1 + 1e20 is 1e20 again in single precision. Times 1 - 2^-24 it rounds to the next
  // float below, 2^43 less, and adding a leaves -2^43, far under the int range.
  EXPECT_EQ(AtState(kDefaultModulus - 1).NextInt(-1e20f, 0.0f), INT32_MIN);
}

// --- spreads, by hand ---

// States 0, 64, 128, 192, 0, ... with modulus 256: fractions 0, 0.25, 0.5, 0.75.
LcgRandom Quarters() { return LcgRandom(1, 64, 256, 0); }

TEST(LcgRandomTest, RandomSpreadByHand) {
  // Draws 0, 0.25, 0.5: minimum 0, mean 0.25, so u = 0, 1, 2 and a + u (b - a) = 1, 3, 5.
  LcgRandom g = Quarters();
  EXPECT_EQ(g.RandomSpread(Q16(1.0), Q16(3.0), 3),
            (std::vector<FixedQ16>{Q16(1.0), Q16(3.0), Q16(5.0)}));
  // Three draws moved the state from 0 through 64 and 128 to 192; mapping the draws to the bounds
  // takes no further step.
  EXPECT_EQ(g.State(), 192);

  // Draws 0, 0.25, 0.5, 0.75: mean 1.5 / 4 = 0.375 (raw 24576); u = Div(v, 24576) gives raw
  // 0, 43690, 87381, 131072; times 2.0 plus 1.0.
  EXPECT_EQ(
      Quarters().RandomSpread(Q16(1.0), Q16(3.0), 4),
      (std::vector<FixedQ16>{R16(65536), R16(65536 + 87380), R16(65536 + 174762), R16(327680)}));

  // The 64-bit form: mean raw 3 * 2^29; u = 0, floor(2^33 / 3), floor(2^34 / 3), 2^33.
  LcgRandom g64 = Quarters();
  EXPECT_EQ(g64.RandomSpread64(Q32(1.0), Q32(3.0), 3),
            (std::vector<FixedQ32>{Q32(1.0), Q32(3.0), Q32(5.0)}));
  EXPECT_EQ(g64.State(), 192);
  // The quotient is cut before it is scaled: floor(2^33 / 3) = 2863311530, doubled 5726623060.
  // Scaling first would give 5726623061.
  EXPECT_EQ(Quarters().RandomSpread64(Q32(1.0), Q32(3.0), 4),
            (std::vector<FixedQ32>{R32(4294967296), R32(4294967296 + 5726623060),
                                   R32(4294967296 + 11453246122), R32(21474836480)}));
}

TEST(LcgRandomTest, RandomSpreadWithEqualDraws) {
  // A generator that never leaves state 64: every draw is 0.25, so mean = minimum and there is
  // no spread to map: both widths give a for every element.
  const auto stuck = [] { return LcgRandom(1, 0, 256, 64); };
  // One draw always equals its own mean; four equal ones need the stuck generator.
  for (const int32_t count : {1, 4}) {
    SCOPED_TRACE("count " + std::to_string(count));
    EXPECT_EQ(stuck().RandomSpread(Q16(1.0), Q16(3.0), count),
              std::vector<FixedQ16>(static_cast<size_t>(count), Q16(1.0)));
    EXPECT_EQ(stuck().RandomSpread64(Q32(1.0), Q32(3.0), count),
              std::vector<FixedQ32>(static_cast<size_t>(count), Q32(1.0)));
  }
  // Count 1 from the default generator (a campaign stage with one control point): a, whatever
  // the draw, and the draw is still taken.
  for (const uint64_t seed : {uint64_t{0}, uint64_t{1234567}}) {
    EXPECT_EQ(LcgRandom::Create(seed).RandomSpread(Q16(-4.0), Q16(9.0), 1),
              std::vector<FixedQ16>{Q16(-4.0)});
    LcgRandom g = LcgRandom::Create(seed);
    EXPECT_EQ(g.RandomSpread64(Q32(-4.0), Q32(9.0), 1), std::vector<FixedQ32>{Q32(-4.0)});
    LcgRandom drawn = LcgRandom::Create(seed);
    // The value is thrown away; the draw serves to find the state after one step, to compare with
    // the spread of one element.
    static_cast<void>(drawn.NextFixedQ32(FixedQ32::Zero, FixedQ32::One));
    EXPECT_EQ(g.State(), drawn.State());
  }
  EXPECT_TRUE(LcgRandom::Create(3).RandomSpread(Q16(1.0), Q16(2.0), 0).empty());
  EXPECT_TRUE(LcgRandom::Create(3).RandomSpread64(Q32(1.0), Q32(2.0), -2).empty());
}

TEST(LcgRandomTest, RandomSpreadMapsMinimumToAAndMeanNearB) {
  // On real draws: the smallest element is exactly a and the elements' mean lies within
  // rounding of b.
  for (const uint64_t seed : {uint64_t{1}, uint64_t{99}, uint64_t{16777000}}) {
    const std::vector<FixedQ16> spread =
        LcgRandom::Create(seed).RandomSpread(Q16(2.0), Q16(6.0), 9);
    FixedQ16 smallest = FixedQ16::MaxValue;
    int64_t total = 0;
    for (const FixedQ16 v : spread) {
      smallest = FixedQ16::Min(smallest, v);
      total += v.raw;
    }
    // Exact, because the smallest draw has v - minimum = 0, so nothing but a remains.
    EXPECT_EQ(smallest, Q16(2.0)) << seed;
    // The draws' mean maps to b = 6, but each element loses a little to the cut quotient and
    // product. The tolerance of 0.01 is about 655 raw units.
    EXPECT_NEAR(static_cast<double>(total) / 9 / 65536.0, 6.0, 0.01) << seed;
  }
}

}  // namespace
}  // namespace simulation
