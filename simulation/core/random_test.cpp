/*
 * Checks the picks against the generator itself: each expected index comes from a separate
 * generator set to the same state and asked for the same draw, and each expected state from
 * stepping a clone. The first tests cover empty and one-element inputs, the middle ones sweep many
 * states for the index, the enumeration order and owned elements, and the last one covers the
 * draws that throw. Expectations are taken before the pick, because a pick moves the generator it
 * is given.
 */
#include "simulation/core/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <forward_list>
#include <list>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace simulation {
namespace {

// 2^24 is 16777216, so the sweeps below run over states from 0 up to at most 16777215.
constexpr int64_t kDefaultGeneratorModulus = int64_t{1} << 24;

LcgRandom DefaultGeneratorAt(int64_t state) {
  return LcgRandom(16598013, 12820163, kDefaultGeneratorModulus, state);
}

// Steps a clone, so g stays where it was and a test can work out the state it expects before
// making the pick.
int64_t StateAfterSteps(const LcgRandom& g, int steps) {
  LcgRandom c = g.Clone();
  for (int i = 0; i < steps; ++i) c.Step();
  return c.State();
}

// 0, 1, ..., n - 1.
std::vector<int32_t> Count(int32_t n) {
  std::vector<int32_t> values(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) values[static_cast<size_t>(i)] = i;
  return values;
}

struct Thing {
  int id = 0;
};

// The same generator goes through all the calls, so the single state check at the end catches a
// draw made by any of them. The owning-pointer list compares with nullptr because its picks come
// back as raw pointers.
TEST(RandomTest, EmptyInputsGiveTheDefaultWithoutADraw) {
  LcgRandom g = LcgRandom::Create(12345);
  const int64_t before = g.State();

  EXPECT_EQ(Random::PickFromList(g, std::vector<Thing*>{}), nullptr);
  EXPECT_EQ(Random::PickFromList(g, std::vector<std::string>{}), "");
  EXPECT_EQ(Random::PickFromList(g, std::vector<std::unique_ptr<Thing>>{}), nullptr);
  EXPECT_EQ(Random::PickFromIntList(g, std::vector<int32_t>{}), 0);
  EXPECT_EQ(Random::PickFromSequence(g, std::list<int32_t>{}), 0);
  EXPECT_EQ(Random::PickFromSequence(g, std::set<const Thing*>{}), nullptr);
  EXPECT_EQ(Random::PickFromSequence(g, std::forward_list<int32_t>{}), 0);
  EXPECT_EQ(Random::PickIndexFromList(g, 0), -1);
  EXPECT_EQ(Random::PickIndexFromSequence(g, 0), -1);
  EXPECT_EQ(g.State(), before);
}

TEST(RandomTest, OneElementInputsGiveThatElementAfterTwoSteps) {
  Thing thing{7};
  for (const uint64_t seed : {uint64_t{0}, uint64_t{16777215}, uint64_t{5592406}}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    LcgRandom g = LcgRandom::Create(seed);
    int64_t expected = StateAfterSteps(g, 2);
    EXPECT_EQ(Random::PickFromList(g, std::vector<Thing*>{&thing}), &thing);
    EXPECT_EQ(g.State(), expected);

    // The generator is not reset between picks, so the expected state has to be taken again from
    // where the previous pick left it.
    expected = StateAfterSteps(g, 2);
    EXPECT_EQ(Random::PickFromIntList(g, std::vector<int32_t>{-9}), -9);
    EXPECT_EQ(g.State(), expected);

    expected = StateAfterSteps(g, 2);
    EXPECT_EQ(Random::PickFromSequence(g, std::list<std::string>{"only"}), "only");
    EXPECT_EQ(g.State(), expected);
  }
}

TEST(RandomTest, IndicesFollowTheirDraws) {
  // The list form draws NextInt(0, count - 1) with float bounds, the sequence form
  // RangeInt(0, count - 1) in fixed point; the second step is a plain Step.
  const size_t counts[] = {1, 2, 3, 5, 7, 10, 100, 1000, 32767};
  // The stride gives 161 states, from 0 to 16756640, each tried with all nine counts.
  for (int64_t s = 0; s < kDefaultGeneratorModulus; s += 104729) {
    for (const size_t count : counts) {
      SCOPED_TRACE("state " + std::to_string(s) + " count " + std::to_string(count));
      const int32_t n = static_cast<int32_t>(count);
      const int32_t listIndex = DefaultGeneratorAt(s).NextInt(0.0f, static_cast<float>(n - 1));
      const int32_t sequenceIndex =
          DefaultGeneratorAt(s).RangeInt(FixedQ16::Zero, FixedQ16::FromInt(n) - FixedQ16::One);
      LcgRandom forList = DefaultGeneratorAt(s);
      EXPECT_EQ(Random::PickIndexFromList(forList, count), listIndex);
      LcgRandom forSequence = DefaultGeneratorAt(s);
      EXPECT_EQ(Random::PickIndexFromSequence(forSequence, count), sequenceIndex);

      // Each value is its index plus 1000, so the picked value shows which position was read:
      // index 4 must give 1004.
      std::vector<int32_t> values(count);
      for (int32_t i = 0; i < n; ++i) values[static_cast<size_t>(i)] = 1000 + i;
      LcgRandom g = DefaultGeneratorAt(s);
      EXPECT_EQ(Random::PickFromIntList(g, values), 1000 + listIndex);
      LcgRandom h = DefaultGeneratorAt(s);
      EXPECT_EQ(Random::PickFromSequence(h, values), 1000 + sequenceIndex);
    }
  }
  // The largest supported sequence reaches its last element.
  LcgRandom last = DefaultGeneratorAt(kDefaultGeneratorModulus - 1);
  // Count(32767) holds 0 to 32766, so value and index are equal; the draw starts from the highest
  // state, 16777215.
  EXPECT_EQ(Random::PickFromSequence(last, Count(32767)), 32766);
}

TEST(RandomTest, ListAndSequenceFormsPickDifferently) {
  // At state 5592406 the float form gives index 1 of three, the fixed form index 0.
  const std::vector<std::string> names = {"first", "second", "third"};
  // Three times 5592406 is 16777218, two more than the modulus, so this state lies just past one
  // third of it, where the two forms disagree for three elements.
  LcgRandom g = DefaultGeneratorAt(5592406);
  EXPECT_EQ(Random::PickFromList(g, names), "second");
  LcgRandom h = DefaultGeneratorAt(5592406);
  EXPECT_EQ(Random::PickFromSequence(h, names), "first");
  // Different indices, same end state: both forms take two steps, so the choice of form does not
  // shift later draws.
  EXPECT_EQ(g.State(), h.State());
}

TEST(RandomTest, SequencePicksInEnumerationOrder) {
  // A set enumerates sorted; a singly linked list is counted by walking it.
  const std::set<int32_t> set = {30, 10, 20, 50, 40};
  std::forward_list<int32_t> odd;
  // Pushing 39 down to 1 at the front leaves the list ascending: 1, 3, up to 39, twenty values
  // with 2 * i + 1 at position i.
  for (int32_t v = 39; v > 0; v -= 2) odd.push_front(v);
  for (int64_t s = 0; s < kDefaultGeneratorModulus; s += 611953) {
    const int32_t index5 = DefaultGeneratorAt(s).RangeInt(FixedQ16::Zero, FixedQ16::FromInt(4));
    const int32_t index20 = DefaultGeneratorAt(s).RangeInt(FixedQ16::Zero, FixedQ16::FromInt(19));
    LcgRandom g = DefaultGeneratorAt(s);
    // Sorted, the set reads 10 to 50, so position i holds 10 * (i + 1); index 3 must give 40,
    // although 50 was listed fourth.
    EXPECT_EQ(Random::PickFromSequence(g, set), 10 * (index5 + 1)) << s;
    LcgRandom h = DefaultGeneratorAt(s);
    EXPECT_EQ(Random::PickFromSequence(h, odd), 2 * index20 + 1) << s;
  }
}

TEST(RandomTest, OwnedElementsArePickedAsPointers) {
  std::vector<std::unique_ptr<Thing>> owned;
  // Filled by moving, since an initializer list would have to copy the unique_ptrs. The vector
  // keeps ownership throughout, and the picked pointers are valid only while it holds the
  // elements.
  for (int i = 0; i < 4; ++i) owned.push_back(std::make_unique<Thing>(Thing{i}));
  for (int64_t s = 0; s < kDefaultGeneratorModulus; s += 1398101) {
    const int32_t listIndex = DefaultGeneratorAt(s).NextInt(0.0f, 3.0f);
    const int32_t sequenceIndex =
        DefaultGeneratorAt(s).RangeInt(FixedQ16::Zero, FixedQ16::FromInt(3));
    LcgRandom g = DefaultGeneratorAt(s);
    Thing* picked = Random::PickFromList(g, owned);
    EXPECT_EQ(picked, owned[static_cast<size_t>(listIndex)].get());
    picked->id += 100;  // the pick refers to the stored element
    LcgRandom h = DefaultGeneratorAt(s);
    EXPECT_EQ(Random::PickFromSequence(h, owned), owned[static_cast<size_t>(sequenceIndex)].get());
  }
}

TEST(RandomTest, DrawsOutsideTheInputAreRefused) {
  // Above 32767 elements FromInt(count) wraps and the sequence form draws a negative index.
  LcgRandom big = DefaultGeneratorAt(12345 << 8);
  // Taken before the throwing call, to show that a rejected index still costs both steps. 32768 is
  // the first count past the limit.
  const int64_t afterTwo = StateAfterSteps(big, 2);
  EXPECT_THROW(Random::PickFromSequence(big, Count(32768)), std::out_of_range);
  EXPECT_EQ(big.State(), afterTwo);
  EXPECT_THROW(Random::PickFromSequence(big, Count(40000)), std::out_of_range);

  // With a modulus near 2^31 the float fraction can round up to exactly 1: NextInt(0, 0) is 1.
  LcgRandom wide(48271, 0, 2147483647, 2147483646);
  EXPECT_THROW(Random::PickFromList(wide, std::vector<int>{5}), std::out_of_range);

  // A modulus of 0 gives an infinite float fraction: the index saturates.
  LcgRandom unreduced(3, 1, 0, 5);
  EXPECT_THROW(Random::PickFromIntList(unreduced, std::vector<int32_t>{1, 2}), std::out_of_range);

  // More elements than an int can count: refused before any draw.
  LcgRandom g = LcgRandom::Create(8);
  // The index forms take only a count, so these sizes need no storage. 2^31 is the smallest count
  // refused, one above INT32_MAX.
  EXPECT_THROW(Random::PickIndexFromSequence(g, size_t{3000000000}), std::length_error);
  EXPECT_THROW(Random::PickIndexFromList(g, size_t{1} << 31), std::length_error);
  EXPECT_EQ(g.State(), LcgRandom::Create(8).State());
}

}  // namespace
}  // namespace simulation
