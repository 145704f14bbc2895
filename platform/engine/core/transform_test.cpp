/*
 * Exercises the transform tree in an engine supplied by the fixture, whose captured log shows that
 * refused calls report an error. The later tests use plain TEST without that fixture and pin down
 * the numeric rules of the quaternion, math and random helpers. Expected vectors are worked out by
 * hand and compared through ExpectNear.
 */
#include "platform/engine/core/transform.h"

#include <gtest/gtest.h>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mathf.h"
#include "platform/engine/core/mono_behaviour.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace platform::engine {
namespace {

using TransformTest = EngineFixture;

// Rotations in floats seldom land exactly, so each axis may be off by 1e-4. Vector3's own ==
// allows a distance of only about 1e-5.
void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(TransformTest, WorldValuesComposeDownTheTreeAndFollowChanges) {
  auto parent = GameObject::Create("parent")->transform();
  auto child = GameObject::Create("child")->transform();
  child->SetParent(parent, false);
  parent->SetLocalPosition({10, 0, 0});
  parent->SetLocalRotation(Quaternion::Euler(0, 0, 90));
  parent->SetLocalScale({2, 2, 2});
  child->SetLocalPosition({1, 0, 0});
  // Local (1, 0, 0) doubles to (2, 0, 0), turns by 90 degrees to (0, 2, 0) and moves by 10 along
  // x.
  ExpectNear(child->position(), {10, 2, 0});
  ExpectNear(child->lossyScale(), {2, 2, 2});
  ExpectNear(parent->InverseTransformPoint(child->position()), {1, 0, 0});
  // Here (0, 1, 0) becomes (0, 2, 0), then (-2, 0, 0), then (8, 0, 0).
  ExpectNear(parent->TransformPoint({0, 1, 0}), {8, 0, 0});

  parent->SetLocalPosition({0, 0, 0});  // dirties the cached child
  // The reads above filled the child's cache; without the marking from the parent's setter this
  // would still be (10, 2, 0).
  ExpectNear(child->position(), {0, 2, 0});

  child->SetPosition({4, 4, 0});
  // Turning (4, 4, 0) back by 90 degrees gives (4, -4, 0), and halving it (2, -2, 0).
  ExpectNear(child->localPosition(), {2, -2, 0});

  // Keeping world values across a reparent, or keeping local ones.
  auto other = GameObject::Create("other")->transform();
  other->SetLocalPosition({1, 1, 1});
  child->SetParent(other, true);
  ExpectNear(child->position(), {4, 4, 0});
  // The new parent has no rotation and scale 1, so this is just (4, 4, 0) - (1, 1, 1).
  ExpectNear(child->localPosition(), {3, 3, -1});
  child->SetParent(parent, false);
  ExpectNear(child->localPosition(), {3, 3, -1});
}

TEST_F(TransformTest, TreeQueriesAndRefusedCycles) {
  auto a = GameObject::Create("a")->transform();
  auto b = GameObject::Create("b")->transform();
  auto c = GameObject::Create("c")->transform();
  auto c2 = GameObject::Create("c")->transform();
  b->SetParent(a);
  c->SetParent(b);
  c2->SetParent(b);
  // Deactivated so that the lookup further down, once c2 is first, proves that inactive objects
  // are found.
  c2->gameObject()->SetActive(false);

  EXPECT_TRUE(a->Find("b/c") == c) << "the first sibling with the name";
  EXPECT_FALSE(a->Find("b/x"));
  EXPECT_EQ(b->childCount(), 2);
  EXPECT_EQ(c2->GetSiblingIndex(), 1);
  c2->SetAsFirstSibling();
  EXPECT_TRUE(a->Find("b/c") == c2) << "inactive ones are found too";
  EXPECT_TRUE(c->IsChildOf(a));
  EXPECT_TRUE(c->root() == a);
  EXPECT_FALSE(b->GetChild(5));
  EXPECT_TRUE(logs().Contains(LogType::Error, "out of range"));

  // The climb from c passes b and reaches a, so the call is refused. The checks after the log
  // confirm that neither end of the tree changed.
  a->SetParent(c);  // a cycle
  EXPECT_TRUE(logs().Contains(LogType::Error, "its own descendant"));
  EXPECT_FALSE(a->parent());
  EXPECT_TRUE(c->parent() == b);
}

TEST_F(TransformTest, ParentActivationReachesTheChild) {
  auto parent = GameObject::Create("parent");
  auto child = GameObject::Create("child");
  parent->SetActive(false);
  child->transform()->SetParent(parent->transform());
  // The object's own flag stays on; only the state derived from its ancestors follows the parent,
  // and it returns once the child is a root again.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  child->transform()->SetParent(nullptr);
  EXPECT_TRUE(child->activeInHierarchy());
}

// Adds components to its own object when moved, which grows the list being told.
class Filler : public MonoBehaviour {
 public:
  ENGINE_COMPONENT(Filler);
};

class GrowsOnMove : public MonoBehaviour {
 public:
  ENGINE_COMPONENT(GrowsOnMove);
  int moves = 0;
  void OnTransformParentChanged() override {
    ++moves;
    // Filler has no handler of its own, so the additions only lengthen the list while it is being
    // walked.
    for (int i = 0; i < 16; ++i) gameObject()->AddComponent<Filler>();
  }
};

TEST_F(TransformTest, AHandlerAddingComponentsWhileMovedIsSafe) {
  auto parent = GameObject::Create("parent");
  auto leaf = GameObject::Create("leaf");
  auto grower = leaf->AddComponent<GrowsOnMove>();
  leaf->transform()->SetParent(parent->transform());
  // The leaf has no children here, which takes the short path in SetParent.
  EXPECT_EQ(grower->moves, 1);

  // The same with a child below, which takes the walk down the tree.
  auto inner = GameObject::Create("inner");
  auto innerGrower = inner->AddComponent<GrowsOnMove>();
  // Moving inner counts one for innerGrower only. Moving leaf afterwards tells both objects, which
  // brings each count to 2.
  inner->transform()->SetParent(leaf->transform());
  leaf->transform()->SetParent(nullptr);
  EXPECT_EQ(grower->moves, 2);
  EXPECT_EQ(innerGrower->moves, 2);
}

TEST(QuaternionTest, EulerOrderAndRange) {
  // z first, then x, then y: a point on x turned by z=90 lands on y, then x=90 turns it to z.
  ExpectNear(Quaternion::Euler(90, 0, 90) * Vector3(1, 0, 0), {0, 0, 1});
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), {1, 0, 0});
  struct Case {
    Vector3 in;
    Vector3 out;
  };
  // Angles come back in [0, 360): -10 reads as 350 and 370 as 10.
  for (const Case c : {Case{{10, 20, 30}, {10, 20, 30}}, Case{{-10, -20, -30}, {350, 340, 330}},
                       Case{{0, 370, 0}, {0, 10, 0}}}) {
    ExpectNear(Quaternion::Euler(c.in).eulerAngles(), c.out);
  }
  ExpectNear(Quaternion::LookRotation({1, 0, 0}) * Vector3::forward(), {1, 0, 0});
  EXPECT_TRUE(Quaternion::LookRotation({0, 0, 1}) == Quaternion::identity());
  // The target is 90 degrees away, so the step stops at its limit of 30; the Slerp below covers
  // half the way, 45.
  const Quaternion q =
      Quaternion::RotateTowards(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 30);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), 30.0f, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(
                  Quaternion::identity(),
                  Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 0.5f)),
              45.0f, 1e-3f);
}

TEST(MathfTest, TheEnginesRules) {
  // Ties go to the even neighbour, hence 2.5 down to 2 but 3.5 up to 4. A value too large for the
  // integer is held at its maximum.
  EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
  EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
  EXPECT_EQ(Mathf::RoundToInt(-2.5f), -2);
  EXPECT_EQ(Mathf::RoundToInt(1e20f), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-0.5f), -1.0f);
  EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 3.0f), 2.0f);
  // The short way from 350 to 10 is +20, and half of it gives 360, which isn't wrapped to 0.
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
  EXPECT_FLOAT_EQ(Mathf::Lerp(0.0f, 10.0f, 2.0f), 10.0f);
  // An empty range has no width to divide by; the answer is 0.
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 7.0f), 0.0f);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 1.0f, 0.5f), 0.5f);
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
  // The gap of about 1e-6 squares to about 1e-12, well below the 1e-10 limit.
  EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1, 2, 3.000001f));
}

// The integer range leaves out its upper bound, while the float range may return it. Generator b
// repeats the calls of a in the same order, so their next raw values must agree.
TEST(RandomTest, RangesKeepTheirBounds) {
  XorShift128 a(7);
  XorShift128 b(7);
  for (int i = 0; i < 1000; ++i) {
    const int32_t n = a.Range(0, 3);
    EXPECT_GE(n, 0);
    EXPECT_LT(n, 3);
    const float f = a.Range(-1.0f, 1.0f);
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 1.0f);
    b.Range(0, 3);
    b.Range(-1.0f, 1.0f);
  }
  EXPECT_EQ(a.NextUInt(), b.NextUInt()) << "same seed, same sequence";
  EXPECT_EQ(a.Range(5, 5), 5);
  // The width of this range is 2^32 - 1, more than a signed 32-bit integer holds.
  const int32_t wide =
      a.Range(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  EXPECT_LT(wide, std::numeric_limits<int32_t>::max());
}

TEST(RandomTest, DiscardMovesOnAsThatManyDraws) {
  for (const uint64_t count : {uint64_t{0}, uint64_t{1}, uint64_t{5}, uint64_t{1000}}) {
    SCOPED_TRACE(count);
    XorShift128 drawn(3);
    XorShift128 discarded(3);
    for (uint64_t i = 0; i < count; ++i) {
      // Cycling through three kinds of draw shows that each moves the generator on by the same
      // single step that Discard counts. A count of 0 must leave it where it was.
      if (i % 3 == 0) drawn.Range(0, 7);
      if (i % 3 == 1) drawn.NextFloat01();
      if (i % 3 == 2) drawn.Range(0.0f, 2.0f);
    }
    discarded.Discard(count);
    EXPECT_EQ(drawn.NextUInt(), discarded.NextUInt());
  }
}

}  // namespace
}  // namespace platform::engine
