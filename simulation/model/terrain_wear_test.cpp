#include "simulation/model/terrain_wear.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "simulation/core/fixed_point.h"
#include "simulation/core/wrapping.h"
#include "testing/simulation/case_random.h"

namespace simulation::terrain_wear {
namespace {

using testing_support::CaseRandom;

int32_t LibrarySqrt(uint64_t x) {
  return FixedQ32::Sqrt(FixedQ32::FromRaw(static_cast<int64_t>(x))).ToQ16().raw;
}

// Every top bit, the ends and edges of the polynomial's eight segments (the three mantissa
// bits below the top bit), and drawn mantissas.
TEST(TerrainWearTest, SquareRootIsFixedQ32SqrtNarrowedBitForBit) {
  EXPECT_EQ(SquareRootQ16(0), 0);
  CaseRandom random{3};
  for (int top = 0; top < 62; ++top) {
    SCOPED_TRACE(top);
    const uint64_t base = uint64_t{1} << top;
    std::vector<uint64_t> values;
    for (uint64_t segment = 0; segment < 8; ++segment) {
      const int below = top - 3;
      const uint64_t start = below >= 0 ? base | (segment << below) : base;
      for (uint64_t d = 0; d < 3; ++d) {
        values.push_back(start + d);
        if (start > base + d) values.push_back(start - d);
      }
    }
    values.push_back(2 * base - 1);
    for (int i = 0; i < 4000; ++i) values.push_back(base | random.Bits(top));
    for (const uint64_t x : values) ASSERT_EQ(SquareRootQ16(x), LibrarySqrt(x)) << x;
  }
}

// A column worn the plain way: the library's root, the wear as FixedQ16 computes it.
std::vector<int32_t> PlainWear(std::vector<FixedQ16>& cover, const std::vector<int64_t>& rows,
                               int64_t x, FixedQ16 inv, FixedQ16 strength) {
  std::vector<int32_t> usedUp;
  for (std::size_t j = 0; j < rows.size(); ++j) {
    const FixedQ16 cur = cover[j];
    if (cur.raw <= 0) continue;
    const FixedQ16 d = FixedQ16::FromRaw(LibrarySqrt(static_cast<uint64_t>(x + rows[j])));
    const FixedQ16 v = FixedQ16::Mul(FixedQ16::One - FixedQ16::Mul(d, inv), strength);
    if (v.raw < 1) continue;
    if (cur <= v) usedUp.push_back(static_cast<int32_t>(j));
    cover[j] = cur - v;
  }
  return usedUp;
}

struct Form {
  std::string name;
  WearColumnFunction wear;
};

std::vector<Form> Forms() {
  std::vector<Form> forms{{"portable", &WearColumnPortable}};
  if (const WearColumnFunction vector = WearColumnVector()) forms.push_back({"vector", vector});
  return forms;
}

// Columns of 0 to 13 rows (whole steps of four and the rest), covers at and around 0, squares
// from 0 to just below 2^62, radii from a few raw units (an inverse that wraps the wear) up,
// strengths from one raw unit to far above 1.0; with and without the used-up list.
TEST(TerrainWearTest, EveryFormWearsAColumnAsThePlainRule) {
  if (WearColumnVector() == nullptr) {
    std::printf("no vector form on this processor: the portable form alone is checked\n");
  }
  for (const Form& form : Forms()) {
    SCOPED_TRACE(form.name);
    CaseRandom random{17};
    for (int call = 0; call < 4000; ++call) {
      SCOPED_TRACE(call);
      const std::size_t count = random.Next() % 14;
      const int scale = static_cast<int>(random.Next() % 4);
      const int bits = scale == 0 ? 20 : scale == 1 ? 44 : scale == 2 ? 52 : 60;
      const int64_t x = static_cast<int64_t>(random.Bits(bits));
      std::vector<int64_t> rows(count);
      for (int64_t& square : rows) {
        square = random.Next() % 16 == 0 ? 0 : static_cast<int64_t>(random.Bits(bits));
      }
      std::vector<FixedQ16> cover(count);
      for (FixedQ16& c : cover) {
        const uint64_t pick = random.Next() % 6;
        c = FixedQ16::FromRaw(pick == 0   ? 65536
                              : pick == 1 ? random.Raw(-2, 2)
                              : pick == 2 ? random.Raw(-70000, 0)
                                          : random.Raw(1, 65536));
      }
      const int32_t radius = random.Next() % 8 == 0 ? random.Raw(1, 64) : random.Raw(1, 64 << 16);
      const FixedQ16 inv = FixedQ16::Div(FixedQ16::One, FixedQ16::FromRaw(radius));
      const FixedQ16 strength =
          FixedQ16::FromRaw(random.Next() % 8 == 0 ? random.Raw(1, 3) : random.Raw(1, 300 << 16));
      std::vector<FixedQ16> expected = cover;
      const std::vector<int32_t> expectedUsedUp = PlainWear(expected, rows, x, inv, strength);
      const bool report = random.Next() % 2 == 0;
      std::vector<int32_t> usedUp;
      form.wear(cover.data(), rows.data(), count, x, inv, strength, report ? &usedUp : nullptr);
      ASSERT_EQ(cover, expected);
      if (report) {
        ASSERT_EQ(usedUp, expectedUsedUp);
      } else {
        ASSERT_TRUE(usedUp.empty());
      }
    }
  }
}

// Cases of the vector form: every lane of every step against the rule.

constexpr int64_t kSquareLimit = int64_t{1} << 62;

// One column's inputs; the kernels run on copies of the covers.
struct ColumnCase {
  std::vector<FixedQ16> covers;
  std::vector<int64_t> rowSquares;
  int64_t x = 0;
  FixedQ16 inv;
  FixedQ16 strength;
};

struct Outcome {
  std::vector<FixedQ16> covers;
  std::vector<int32_t> usedUp;
};

Outcome Expected(const ColumnCase& c) {
  Outcome out{c.covers, {}};
  out.usedUp = PlainWear(out.covers, c.rowSquares, c.x, c.inv, c.strength);
  return out;
}

// Every form, with and without the used-up list, against the rule.
void ExpectFormsMatch(const ColumnCase& c, const std::string& what) {
  const Outcome expected = Expected(c);
  for (const Form& form : Forms()) {
    for (const bool report : {true, false}) {
      SCOPED_TRACE(what + ", " + form.name + (report ? ", listing" : ""));
      Outcome got{c.covers, {}};
      form.wear(got.covers.data(), c.rowSquares.data(), c.rowSquares.size(), c.x, c.inv, c.strength,
                report ? &got.usedUp : nullptr);
      ASSERT_EQ(got.covers, expected.covers);
      if (report) {
        ASSERT_EQ(got.usedUp, expected.usedUp);
      }
    }
  }
}

constexpr const char* kNoVectorForm = "no vector form on this processor: the portable one only";

// Squares of every exponent: each power of two, the edges of the root polynomial's eight
// segments (the top three bits below the leading one) and one unit either side, the largest
// mantissa and random ones, up to 2^62 - 1.
std::vector<int64_t> SquaresOfEveryExponent(std::mt19937_64& random) {
  std::vector<int64_t> squares = {0, 1, 2, 3};
  for (int bit = 0; bit < 62; ++bit) {
    const int64_t power = int64_t{1} << bit;
    for (const int64_t delta : {int64_t{-1}, int64_t{0}, int64_t{1}}) {
      for (int64_t segment = 0; segment <= 8; ++segment) {
        const int64_t edge = power + (power >> 3) * segment + delta;
        if (edge >= 0 && edge < kSquareLimit) squares.push_back(edge);
      }
    }
    for (int i = 0; i < 24; ++i) {
      squares.push_back(power + static_cast<int64_t>(random() & static_cast<uint64_t>(power - 1)));
    }
  }
  squares.push_back(kSquareLimit - 1);
  return squares;
}

TEST(TerrainWearTest, VectorDistancesOfEveryExponentAndSegmentEdge) {
  if (WearColumnVector() == nullptr) GTEST_SKIP() << kNoVectorForm;
  std::mt19937_64 random(14);
  const std::vector<int64_t> squares = SquaresOfEveryExponent(random);
  // With 1 / radius = 1.0 the wear is 1.0 - d (d - 1.0 at strength -1.0): the cover shows every
  // distance but 1.0 itself.
  ColumnCase c;
  c.rowSquares = squares;
  c.covers.assign(squares.size(), FixedQ16::FromRaw(1 << 30));
  c.inv = FixedQ16::One;
  for (const int32_t strength : {65536, -65536}) {
    c.strength = FixedQ16::FromRaw(strength);
    ExpectFormsMatch(c, "strength " + std::to_string(strength));
  }
  // The same squares split between the column's x square and its rows, in every lane.
  for (const int64_t square : squares) {
    ColumnCase split;
    split.x = square / 3;
    const int64_t rest = square - split.x;
    split.rowSquares = {rest, std::max<int64_t>(0, rest - 1), 0, square / 2, rest};
    split.covers.assign(split.rowSquares.size(), FixedQ16::FromRaw(1 << 30));
    split.inv = FixedQ16::One;
    split.strength = FixedQ16::FromRaw(-65536);
    ExpectFormsMatch(split, "square " + std::to_string(square));
  }
}

TEST(TerrainWearTest, VectorDenseSquares) {
  if (WearColumnVector() == nullptr) GTEST_SKIP() << kNoVectorForm;
  // Every square below 2^20, then strides across the squares a reveal meets.
  for (const auto& [from, count, stride] : {std::tuple<int64_t, int64_t, int64_t>{0, 1 << 20, 1},
                                            {int64_t{1} << 36, 1 << 19, 4097},
                                            {int64_t{1} << 44, 1 << 19, 1048573}}) {
    ColumnCase c;
    for (int64_t i = 0; i < count; ++i) c.rowSquares.push_back(from + i * stride);
    c.covers.assign(c.rowSquares.size(), FixedQ16::FromRaw(1 << 30));
    c.inv = FixedQ16::One;
    // Distances below 1.0 show at strength 1.0, those above it at -1.0.
    c.strength = FixedQ16::FromRaw(from < (int64_t{1} << 32) ? 65536 : -65536);
    ExpectFormsMatch(c, "from " + std::to_string(from));
  }
}

// Columns as a reveal wears them: radii of 1 to 200 units, strengths up to 2.0, offsets
// within the radius and a little beyond it, covers at and around 0, around the wear of their
// row and anywhere, and every length of 0 to 41 rows (every tail of a vector step).
TEST(TerrainWearTest, LongColumnsWithCoversAroundTheirWear) {
  std::mt19937_64 random(7);
  const auto draw = [&](int64_t low, int64_t high) {
    return std::uniform_int_distribution<int64_t>(low, high)(random);
  };
  for (int round = 0; round < 3000; ++round) {
    ColumnCase c;
    const int64_t radius = draw(1, 200 << 16);
    c.inv = FixedQ16::Div(FixedQ16::One, FixedQ16::FromRaw(static_cast<int32_t>(radius)));
    c.strength = FixedQ16::FromRaw(static_cast<int32_t>(draw(1, 2 << 16)));
    const auto offsetSquare = [&] {
      const int64_t offset = draw(-radius * 5 / 4, radius * 5 / 4);
      return offset * offset;  // raw Q16 times raw Q16: raw Q32
    };
    c.x = offsetSquare();
    const auto rows = static_cast<std::size_t>(round % 42);
    for (std::size_t j = 0; j < rows; ++j) c.rowSquares.push_back(offsetSquare());
    // The wear of each row, seen on a cover that it cannot use up.
    ColumnCase probe = c;
    probe.covers.assign(rows, FixedQ16::FromRaw(INT32_MAX));
    const Outcome worn = Expected(probe);
    c.covers.resize(rows);
    for (std::size_t j = 0; j < rows; ++j) {
      const int32_t wear = WrapSub32(INT32_MAX, worn.covers[j].raw);
      switch (draw(0, 3)) {
        case 0:
          c.covers[j].raw = static_cast<int32_t>(draw(-2, 2));
          break;
        case 1:
          c.covers[j].raw = WrapAdd32(wear, static_cast<int32_t>(draw(-1, 1)));
          break;
        case 2:
          c.covers[j].raw = static_cast<int32_t>(draw(1, 65536));
          break;
        default:
          c.covers[j].raw = static_cast<int32_t>(draw(INT32_MIN, INT32_MAX));
          break;
      }
    }
    ExpectFormsMatch(c, "round " + std::to_string(round));
  }
}

// The wear of a reveal at a raw distance d, as the rule computes it.
int32_t WearAtDistance(int64_t d, FixedQ16 inv, FixedQ16 strength) {
  return FixedQ16::Mul(
             FixedQ16::One - FixedQ16::Mul(FixedQ16::FromRaw(static_cast<int32_t>(d)), inv),
             strength)
      .raw;
}

// Distances d at which the wear changes (it differs at d and d + 1), `count` of them spread from
// 0 to `limit`.
std::vector<int64_t> WearSteps(FixedQ16 inv, FixedQ16 strength, int64_t limit, int count) {
  std::vector<int64_t> steps;
  for (int k = 0; k < count; ++k) {
    const int64_t from = limit * k / count;
    const int32_t wear = WearAtDistance(from, inv, strength);
    if (WearAtDistance(limit, inv, strength) == wear) continue;
    // A last distance from `from` on that still wears `wear`, the next one wearing otherwise.
    int64_t low = from;
    int64_t high = limit;
    while (high - low > 1) {
      const int64_t mid = low + (high - low) / 2;
      (WearAtDistance(mid, inv, strength) == wear ? low : high) = mid;
    }
    if (steps.empty() || steps.back() != low) steps.push_back(low);
  }
  return steps;
}

// A square whose library root is `root` or more, the one below it rooted below `root`.
int64_t SquareRootedAt(int64_t root) {
  int64_t low = 0;  // rooted below
  int64_t high = (root + 2) * (root + 2);
  if (root <= 0) return 0;
  while (high - low > 1) {
    const int64_t mid = low + (high - low) / 2;
    (LibrarySqrt(static_cast<uint64_t>(mid)) < root ? low : high) = mid;
  }
  return high;
}

// A reveal's radius and strength, in units, and the distance of its far squares.
struct StepCase {
  std::string name;
  double radius;
  double strength;
  double far;
};

// A step case in raw values, with the radius's inverse as the reveals compute it.
struct StepValues {
  FixedQ16 radius;
  FixedQ16 inv;
  FixedQ16 strength;
  int64_t far;
};

StepValues ValuesOf(const StepCase& sc) {
  StepValues v;
  v.radius = FixedQ16::FromDouble(sc.radius);
  v.inv = FixedQ16::Div(FixedQ16::One, v.radius);
  v.strength = FixedQ16::FromDouble(sc.strength);
  v.far = FixedQ16::FromDouble(sc.far).raw;
  return v;
}

// A column at a step of the wear (a distance `step`): the squares rooted at its distance -3 to
// +4 and one unit either side, and the exact squares of those distances, split between the
// column's x square and its rows; half the columns with the far square at their end (so that
// the step's squares are small beside the column's largest). Covers the wear cannot use up, a
// few used up already and a few of one raw unit.
ColumnCase ColumnAtStep(int64_t step, const StepValues& v, CaseRandom& random) {
  ColumnCase c;
  c.inv = v.inv;
  c.strength = v.strength;
  std::vector<int64_t> squares;
  for (int64_t k = -3; k <= 4; ++k) {
    const int64_t d = std::max<int64_t>(step + k, 0);
    const int64_t rooted = SquareRootedAt(d);
    for (const int64_t delta : {int64_t{-1}, int64_t{0}, int64_t{1}}) {
      squares.push_back(std::max<int64_t>(rooted + delta, 0));
      squares.push_back(std::max<int64_t>(d * d + delta, 0));
    }
  }
  c.x = random.Next() % 2 == 0 ? 0 : *std::min_element(squares.begin(), squares.end()) / 2;
  for (const int64_t square : squares) c.rowSquares.push_back(square - c.x);
  if (random.Next() % 2 == 0) c.rowSquares.push_back(v.far * v.far - c.x);
  for (std::size_t j = 0; j < c.rowSquares.size(); ++j) {
    const uint32_t pick = random.Next() % 8;
    c.covers.push_back(FixedQ16::FromRaw(pick == 0 ? 0 : pick == 1 ? 1 : INT32_MAX));
  }
  return c;
}

// Columns whose library roots lie at and around the steps of the wear, where a root one raw
// unit off changes the result: for each step, the squares rooted at its distance -3 to +4 and
// one unit either side, and the exact squares of those distances; split between the column's x
// square and its rows; some columns with a far square at their end (so that the step's squares
// are small beside the column's largest). Each column through every form, and each reveal's
// columns together through the forms that wear several at once.
TEST(TerrainWearTest, EveryFormWearsAtTheStepsOfTheWearAsThePlainRule) {
  const std::vector<StepCase> cases = {
      {"the standard level's sweep", 45.0, 0.137, 60.0},
      {"a digging head", 10.0, 0.12, 14.0},
      {"a strength of 3.0", 30.0, 3.0, 40.0},
      {"a radius of a hundredth", 0.01, 1.0, 200.0},
      {"a radius beyond any level", 20000.0, 1.0, 30000.0},
      // Steps every 200 raw units, where the root lies up to a few hundred units off the
      // exact one.
      {"a radius beyond any level, a great strength", 20000.0, 100.0, 30000.0},
      {"a great strength, steps every raw unit", 40.0, 30000.0, 50.0},
      // A wear that grows with the distance, and one whose steps wrap.
      {"a negative radius", -10.0, 0.5, 14.0},
      {"a radius of minus three raw units", -3.0 / 65536, 1.0, 30000.0},
  };
  CaseRandom random{29};
  for (const StepCase& sc : cases) {
    SCOPED_TRACE(sc.name);
    const StepValues v = ValuesOf(sc);
    const int64_t limit = std::abs(int64_t{v.radius.raw}) * 17 / 16 + 64;
    std::vector<ColumnCase> columns;
    for (const int64_t step : WearSteps(v.inv, v.strength, limit, 300)) {
      const ColumnCase c = ColumnAtStep(step, v, random);
      ExpectFormsMatch(c, "step " + std::to_string(step));
      columns.push_back(c);
    }
    ASSERT_GT(columns.size(), 2u);
    std::vector<ColumnCase> expected = columns;
    for (ColumnCase& c : expected) PlainWear(c.covers, c.rowSquares, c.x, v.inv, v.strength);
    for (const auto& [name, wearColumns] :
         {std::pair{"portable", &WearColumnsPortable}, std::pair{"best", WearColumnsBest()}}) {
      SCOPED_TRACE(name);
      std::vector<ColumnCase> worn = columns;
      std::vector<ColumnRun> runs;
      for (ColumnCase& c : worn) {
        runs.push_back(ColumnRun{c.covers.data(), c.rowSquares.data(), c.rowSquares.size(), c.x});
      }
      wearColumns(runs.data(), runs.size(), v.inv, v.strength);
      for (std::size_t k = 0; k < worn.size(); ++k) {
        ASSERT_EQ(worn[k].covers, expected[k].covers) << k;
      }
    }
  }
}

TEST(TerrainWearTest, AnEmptyColumnChangesNothing) {
  std::vector<int32_t> usedUp;
  WearColumnPortable(nullptr, nullptr, 0, 0, FixedQ16::One, FixedQ16::One, &usedUp);
  if (WearColumnVector() != nullptr) {
    WearColumnVector()(nullptr, nullptr, 0, 0, FixedQ16::One, FixedQ16::One, &usedUp);
  }
  EXPECT_TRUE(usedUp.empty());
  EXPECT_EQ(WearColumnBest(),
            WearColumnVector() != nullptr ? WearColumnVector() : &WearColumnPortable);
}

// The squared offsets of a reveal's samples: every count up to a few vector steps and the rest,
// samples and centres anywhere in the raw range (differences that wrap, INT32_MIN's square
// 2^62), with and without the copy, against FixedQ16's own difference and MulToQ32.
TEST(TerrainWearTest, EveryFormSquaresTheOffsetsAsFixedQ16Does) {
  std::vector<OffsetSquaresFunction> forms = {&OffsetSquaresPortable, OffsetSquaresBest()};
  CaseRandom random{37};
  for (std::size_t count = 0; count <= 19; ++count) {
    for (int round = 0; round < 24; ++round) {
      SCOPED_TRACE("count " + std::to_string(count) + ", round " + std::to_string(round));
      // Near centres (a reveal's), anywhere, and the extremes.
      const bool anywhere = round % 3 == 0;
      const FixedQ16 centre = FixedQ16::FromRaw(round == 1   ? INT32_MIN
                                                : round == 2 ? INT32_MAX
                                                : anywhere   ? random.Raw(INT32_MIN, INT32_MAX)
                                                             : random.Raw(-4000000, 4000000));
      std::vector<FixedQ16> samples(count);
      for (std::size_t i = 0; i < count; ++i) {
        samples[i] = FixedQ16::FromRaw(anywhere || round < 3 ? random.Raw(INT32_MIN, INT32_MAX)
                                                             : random.Raw(-5000000, 5000000));
      }
      if (count > 0 && round == 1) samples[count / 2] = FixedQ16::Zero;  // 2^62
      int64_t largest = 0;
      std::vector<int64_t> expected(count);
      for (std::size_t i = 0; i < count; ++i) {
        const FixedQ16 d = samples[i] - centre;
        expected[i] = FixedQ16::MulToQ32(d, d).raw;
        largest = std::max(largest, expected[i]);
      }
      for (const OffsetSquaresFunction form : forms) {
        for (const bool copying : {false, true}) {
          std::vector<int64_t> squares(count + 1, -1);
          std::vector<int64_t> copy(count + 1, -1);
          EXPECT_EQ(
              form(samples.data(), count, centre, squares.data(), copying ? copy.data() : nullptr),
              largest);
          EXPECT_EQ(std::vector<int64_t>(squares.begin(), squares.end() - 1), expected);
          EXPECT_EQ(squares.back(), -1);
          EXPECT_EQ(copy.back(), -1);
          if (copying) {
            EXPECT_EQ(std::vector<int64_t>(copy.begin(), copy.end() - 1), expected);
          } else {
            EXPECT_EQ(copy, std::vector<int64_t>(count + 1, -1));
          }
        }
      }
    }
  }
}

// The run of rows a reveal wears in a column, by its definition: from the first to the last row
// within reach whose cover is above 0, or none.
std::pair<std::size_t, std::size_t> PlainRun(const std::vector<int64_t>& squares, std::size_t rows,
                                             int64_t x, int64_t skipFrom,
                                             const std::vector<FixedQ16>& covers) {
  std::size_t first = rows;
  std::size_t last = 0;
  for (std::size_t j = 0; j < rows; ++j) {
    if (x + squares[j] < skipFrom && covers[j].raw > 0) {
      first = std::min(first, j);
      last = j + 1;
    }
  }
  return first < last ? std::pair{first, last} : std::pair<std::size_t, std::size_t>{0, 0};
}

std::pair<std::size_t, std::size_t> Decoded(uint32_t run) {
  const std::size_t first = run & 0xFFFFu;
  const std::size_t last = run >> 16;
  return first < last ? std::pair{first, last} : std::pair<std::size_t, std::size_t>{0, 0};
}

// Columns of every length up to the largest, with squares that fall and rise (a reveal's) or
// lie anywhere (the forms trim from both ends only), covers used up at the ends, inside or not
// at all, and limits from below every square to above all of them.
TEST(TerrainWearTest, EveryFormFindsTheRunsOfTheRule) {
  std::vector<FindRunsFunction> forms = {&FindRunsPortable, FindRunsBest()};
  CaseRandom random{29};
  for (std::size_t rows = 1; rows <= kMaxRunRows; ++rows) {
    for (int shape = 0; shape < 8; ++shape) {
      SCOPED_TRACE("rows " + std::to_string(rows) + ", shape " + std::to_string(shape));
      const bool falling = shape % 2 == 0;
      const std::size_t nearest = random.Next() % rows;
      const int64_t step = int64_t{1} << random.Raw(0, 40);
      std::vector<int64_t> squares(rows + 3, 0);
      for (std::size_t j = 0; j < rows; ++j) {
        const auto apart = static_cast<int64_t>(j > nearest ? j - nearest : nearest - j);
        squares[j] = falling ? apart * apart * step + static_cast<int64_t>(random.Bits(8))
                             : static_cast<int64_t>(random.Bits(40));
      }
      const std::size_t columns = 12;
      const std::size_t stride = rows + 5;
      std::vector<FixedQ16> covers(columns * stride);
      for (std::size_t i = 0; i < columns; ++i) {
        const std::size_t usedBefore = shape < 4 ? random.Next() % (rows + 1) : 0;
        const std::size_t usedAfter = shape < 4 ? random.Next() % (rows + 1) : 0;
        for (std::size_t j = 0; j < stride; ++j) {
          const bool used = j < usedBefore || j + usedAfter >= rows || random.Next() % 8 == 0;
          covers[i * stride + j] =
              FixedQ16::FromRaw(used                    ? random.Raw(-300, 0)
                                : random.Raw(1, 3) == 1 ? 1
                                                        : random.Raw(1, 65536));
        }
      }
      const int64_t largest =
          *std::max_element(squares.begin(), squares.begin() + static_cast<std::ptrdiff_t>(rows));
      const int64_t skipFrom = largest / 2 + 1 + static_cast<int64_t>(random.Bits(20));
      std::vector<int64_t> xSquares(columns);
      for (std::size_t i = 0; i < columns; ++i) {
        // The first columns: all within reach, none, and one row's square exactly at the limit.
        const int64_t atLimit = skipFrom - squares[random.Next() % rows];
        xSquares[i] = i == 0   ? 0
                      : i == 1 ? skipFrom - 1
                      : i == 2 && atLimit >= 0
                          ? atLimit
                          : static_cast<int64_t>(random.Next64() % static_cast<uint64_t>(skipFrom));
      }
      for (const FindRunsFunction form : forms) {
        std::vector<uint32_t> runs(columns);
        form(squares.data(), rows, xSquares.data(), columns, skipFrom, covers.data(), stride,
             runs.data());
        for (std::size_t i = 0; i < columns; ++i) {
          const std::vector<FixedQ16> column(
              covers.begin() + static_cast<std::ptrdiff_t>(i * stride),
              covers.begin() + static_cast<std::ptrdiff_t>(i * stride + rows));
          ASSERT_EQ(Decoded(runs[i]), PlainRun(squares, rows, xSquares[i], skipFrom, column))
              << "column " << i << (form == &FindRunsPortable ? ", portable" : ", best");
        }
      }
    }
  }
}

// The squares from which a reveal wears nothing, as the grid bounds them: from the first raw
// distance (up to `far`) at which the rule's wear falls below one raw unit, with the root's
// margin (SquareFrom). Only for wears that fall with the distance and strengths below 1.0 (no
// step of the wear wraps); INT64_MAX where none is found.
int64_t SkipFromOf(FixedQ16 inv, FixedQ16 strength, int64_t far) {
  if (inv.raw < 0 || strength.raw <= 0 || strength.raw >= FixedQ16::One.raw) return INT64_MAX;
  if (WearAtDistance(far, inv, strength) >= 1) return INT64_MAX;
  int64_t low = -1;  // wears at least one raw unit (or before the first distance)
  int64_t high = far;
  while (high - low > 1) {
    const int64_t mid = low + (high - low) / 2;
    (WearAtDistance(mid, inv, strength) >= 1 ? low : high) = mid;
  }
  return SquareFrom(high);
}

// Whole reveals without listeners, every column length up to the largest, strengths below and
// above those the vector form estimates (2^13 raw units), covers used up here and there and over
// whole steps of eight: both forms leave the same covers, and
// neither touches a used-up cover, a row beyond the column's or one beyond the reveal's rows
// that may be read (Readable).
TEST(TerrainWearTest, EveryFormWearsARevealAlike) {
  CaseRandom random{31};
  for (std::size_t rows = 1; rows <= kMaxRunRows; ++rows) {
    for (const bool strong : {false, true}) {
      SCOPED_TRACE("rows " + std::to_string(rows) + (strong ? ", strong" : ""));
      const std::size_t columns = 1 + random.Next() % 9;
      const std::size_t stride = rows + random.Next() % 3;
      std::vector<int64_t> xSquares(4 * columns);
      std::vector<int64_t> ySquares(4 * rows + 3, 0);
      const int64_t step = int64_t{1} << random.Raw(20, 40);
      for (std::size_t q = 0; q < 4; ++q) {
        const std::size_t nearest = random.Next() % rows;
        for (std::size_t j = 0; j < rows; ++j) {
          const auto apart = static_cast<int64_t>(j > nearest ? j - nearest : nearest - j);
          ySquares[q * rows + j] = apart * apart * step + static_cast<int64_t>(random.Bits(16));
        }
        for (std::size_t i = 0; i < columns; ++i) {
          const auto apart = static_cast<int64_t>(random.Next() % 12);
          xSquares[q * columns + i] = apart * apart * step + static_cast<int64_t>(random.Bits(16));
        }
      }
      // Eight covers beyond the last column, which a form may read as Readable allows.
      constexpr std::size_t kBeyond = 8;
      std::vector<FixedQ16> fresh(4 * columns * stride + kBeyond);
      for (FixedQ16& cover : fresh) {
        const uint32_t pick = random.Next() % 4;
        cover = FixedQ16::FromRaw(pick == 0 ? random.Raw(-300, 0) : random.Raw(1, 65536));
      }
      // Some columns used up over eight rows or more (as where a sweep passes what it revealed
      // before), between covered rows; drawn apart, so that the other draws stay as they were.
      CaseRandom blocks{rows * 2 + (strong ? 1 : 0)};
      for (std::size_t column = 0; column < 4 * columns; ++column) {
        if (blocks.Next() % 3 != 0) continue;
        const std::size_t from = blocks.Next() % rows;
        const std::size_t to = std::min(rows, from + 8 + blocks.Next() % 9);
        for (std::size_t j = from; j < to; ++j) fresh[column * stride + j] = FixedQ16::Zero;
      }
      const FixedQ16 inv = FixedQ16::FromRaw(random.Raw(1, 20000));
      const FixedQ16 strength =
          FixedQ16::FromRaw(strong ? random.Raw(1 << 13, 65535) : random.Raw(1, (1 << 13) - 1));
      // A distance beyond every square's root (the squares stay below 2^53).
      const int64_t far = (int64_t{1} << 27) - 1;
      const int64_t skipFrom = SkipFromOf(inv, strength, far);
      ASSERT_NE(skipFrom, INT64_MAX);
      const std::size_t readable = stride + random.Next() % (kBeyond + 1);
      std::vector<std::vector<FixedQ16>> results;
      for (const WearRevealFunction form : {&WearRevealPortable, WearRevealBest()}) {
        std::vector<FixedQ16> covers = fresh;
        RevealColumns reveal{};
        reveal.XSquares = xSquares.data();
        reveal.YSquares = ySquares.data();
        reveal.Columns = columns;
        reveal.Rows = rows;
        for (std::size_t q = 0; q < 4; ++q) reveal.Covers[q] = covers.data() + q * columns * stride;
        reveal.Stride = stride;
        reveal.SkipFrom = skipFrom;
        reveal.Readable = readable;
        form(reveal, inv, strength);
        results.push_back(covers);
      }
      ASSERT_EQ(results[0], results[1]);
      for (std::size_t at = 0; at < fresh.size(); ++at) {
        const bool beyond = at >= 4 * columns * stride || at % stride >= rows;
        if (beyond || fresh[at].raw <= 0) {
          ASSERT_EQ(results[0][at], fresh[at]) << at;
        }
      }
    }
  }
}

// Reveals of one column whose roots lie at and around the steps of the wear, through the best
// form (each quarter alike), with the rows up to the next multiple of eight within the layer and
// without: as the rule wears them, the rows beyond left as they are. Strengths below 2^13 raw
// units (which the vector form estimates) and at it, distances beyond 2^30 raw units (whose
// roots it takes exactly), radii from a hundredth to beyond any level.
TEST(TerrainWearTest, TheBestFormWearsARevealAtTheStepsOfTheWearAsThePlainRule) {
  const std::vector<StepCase> cases = {
      {"the sweep at its strongest", 45.0, 0.062, 60.0},
      {"a digging head", 10.0, 0.12, 14.0},
      {"one raw unit below 2^13", 30.0, 8191.0 / 65536, 40.0},
      {"2^13 raw units", 30.0, 8192.0 / 65536, 40.0},
      {"one raw unit", 20.0, 1.0 / 65536, 30.0},
      {"a radius of a hundredth", 0.01, 0.1, 200.0},
      {"a radius of 4000, far squares rooted beyond 2^30", 4000.0, 0.1, 20000.0},
  };
  CaseRandom random{37};
  for (const StepCase& sc : cases) {
    SCOPED_TRACE(sc.name);
    const StepValues v = ValuesOf(sc);
    const int64_t skipFrom = SkipFromOf(v.inv, v.strength, v.far);
    ASSERT_NE(skipFrom, INT64_MAX);
    const int64_t limit = int64_t{v.radius.raw} * 17 / 16 + 64;
    const std::vector<int64_t> steps = WearSteps(v.inv, v.strength, limit, 300);
    ASSERT_GT(steps.size(), 0u);
    for (const int64_t step : steps) {
      const ColumnCase c = ColumnAtStep(step, v, random);
      const std::size_t rows = c.rowSquares.size();
      ASSERT_LE(rows, kMaxRunRows);
      std::vector<FixedQ16> expected = c.covers;
      PlainWear(expected, c.rowSquares, c.x, v.inv, v.strength);
      for (const bool padded : {false, true}) {
        SCOPED_TRACE("step " + std::to_string(step) + (padded ? ", padded" : ""));
        const std::size_t stride = padded ? (rows + 7) / 8 * 8 : rows;
        constexpr int32_t kBeyond = 12345;
        std::vector<FixedQ16> covers(4 * stride, FixedQ16::FromRaw(kBeyond));
        std::vector<int64_t> ySquares;
        for (std::size_t q = 0; q < 4; ++q) {
          std::copy(c.covers.begin(), c.covers.end(),
                    covers.begin() + static_cast<std::ptrdiff_t>(q * stride));
          ySquares.insert(ySquares.end(), c.rowSquares.begin(), c.rowSquares.end());
        }
        ySquares.insert(ySquares.end(), 3, 0);
        const std::vector<int64_t> xSquares(4, c.x);
        RevealColumns reveal{};
        reveal.XSquares = xSquares.data();
        reveal.YSquares = ySquares.data();
        reveal.Columns = 1;
        reveal.Rows = rows;
        for (std::size_t q = 0; q < 4; ++q) reveal.Covers[q] = covers.data() + q * stride;
        reveal.Stride = stride;
        reveal.SkipFrom = skipFrom;
        reveal.Readable = stride;
        WearRevealBest()(reveal, v.inv, v.strength);
        for (std::size_t q = 0; q < 4; ++q) {
          for (std::size_t j = 0; j < stride; ++j) {
            ASSERT_EQ(covers[q * stride + j].raw, j < rows ? expected[j].raw : kBeyond)
                << "quarter " << q << ", row " << j;
          }
        }
      }
    }
  }
}

// Reveals of many columns whose rows lie at the steps of the wear, so that the estimate leaves
// rows of most columns to the exact root: more columns of such rows than the vector form holds
// before it wears them, through the best form as the plain rule wears each column.
TEST(TerrainWearTest, TheBestFormWearsAWideRevealAtTheStepsOfTheWearAsThePlainRule) {
  const std::vector<StepCase> cases = {
      {"the sweep at its strongest", 45.0, 0.062, 60.0},
      {"a digging head", 10.0, 0.12, 14.0},
  };
  CaseRandom random{41};
  for (const StepCase& sc : cases) {
    SCOPED_TRACE(sc.name);
    const StepValues v = ValuesOf(sc);
    const int64_t skipFrom = SkipFromOf(v.inv, v.strength, v.far);
    ASSERT_NE(skipFrom, INT64_MAX);
    const std::vector<int64_t> steps =
        WearSteps(v.inv, v.strength, int64_t{v.radius.raw} * 17 / 16 + 64, 300);
    ASSERT_GT(steps.size(), 0u);
    for (std::size_t s = 0; s < steps.size(); s += 23) {
      SCOPED_TRACE("step " + std::to_string(steps[s]));
      const ColumnCase c = ColumnAtStep(steps[s], v, random);
      const std::size_t rows = c.rowSquares.size();
      ASSERT_LE(rows, kMaxRunRows);
      constexpr std::size_t kColumns = 90;
      std::vector<FixedQ16> covers(4 * kColumns * rows);
      for (FixedQ16& cover : covers) {
        const uint32_t pick = random.Next() % 8;
        cover = FixedQ16::FromRaw(pick == 0 ? 0 : pick == 1 ? 1 : INT32_MAX);
      }
      std::vector<FixedQ16> expected = covers;
      std::vector<int64_t> ySquares;
      for (std::size_t q = 0; q < 4; ++q) {
        ySquares.insert(ySquares.end(), c.rowSquares.begin(), c.rowSquares.end());
      }
      ySquares.insert(ySquares.end(), 3, 0);
      for (std::size_t column = 0; column < 4 * kColumns; ++column) {
        std::vector<FixedQ16> one(
            expected.begin() + static_cast<std::ptrdiff_t>(column * rows),
            expected.begin() + static_cast<std::ptrdiff_t>(column * rows + rows));
        PlainWear(one, c.rowSquares, c.x, v.inv, v.strength);
        std::copy(one.begin(), one.end(),
                  expected.begin() + static_cast<std::ptrdiff_t>(column * rows));
      }
      const std::vector<int64_t> xSquares(4 * kColumns, c.x);
      RevealColumns reveal{};
      reveal.XSquares = xSquares.data();
      reveal.YSquares = ySquares.data();
      reveal.Columns = kColumns;
      reveal.Rows = rows;
      for (std::size_t q = 0; q < 4; ++q) reveal.Covers[q] = covers.data() + q * kColumns * rows;
      reveal.Stride = rows;
      reveal.SkipFrom = skipFrom;
      reveal.Readable = rows;
      WearRevealBest()(reveal, v.inv, v.strength);
      for (std::size_t at = 0; at < covers.size(); ++at) {
        ASSERT_EQ(covers[at].raw, expected[at].raw)
            << "column " << at / rows << ", row " << at % rows;
      }
    }
  }
}

}  // namespace
}  // namespace simulation::terrain_wear
