/*
 * Checks that ComponentCast returns the same pointers as the built-in casts, for components that
 * have the target type and for those that lack it.
 */
#include <gtest/gtest.h>

#include "platform/engine/core/component.h"
#include "platform/engine/core/game_object.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace platform::engine {
namespace {

struct IFirst {
  virtual ~IFirst() = default;
  virtual int First() const = 0;
};
struct ISecond {
  virtual ~ISecond() = default;
  virtual int Second() const = 0;
};

// The interfaces lie at different places inside each concrete type.
class Both : public MonoBehaviour, public IFirst, public ISecond {
 public:
  ENGINE_COMPONENT(Both);
  int First() const override { return 1; }
  int Second() const override { return 2; }
};

class SecondOnly : public MonoBehaviour, public ISecond {
 public:
  ENGINE_COMPONENT(SecondOnly);
  int Second() const override { return 20; }
};

// Has neither interface, so its failed casts are remembered and must still give null on the second
// round.
class Neither : public MonoBehaviour {
 public:
  ENGINE_COMPONENT(Neither);
};

using ComponentCastTest = EngineFixture;

TEST_F(ComponentCastTest, RememberedCastsAgreeWithDynamicCast) {
  auto go = GameObject::Create("Holder");
  const Component* both = go->AddComponent<Both>().get();
  const Component* second = go->AddComponent<SecondOnly>().get();
  const Component* neither = go->AddComponent<Neither>().get();
  const Component* transform = go->transform().get();
  // Twice each, interleaved: the first cast fills the table, the second reads it.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    for (const Component* c : {both, second, neither, transform}) {
      auto* mc = const_cast<Component*>(c);
      EXPECT_EQ(ComponentCast<ISecond>(c), dynamic_cast<ISecond*>(mc));
      // A const target is a separate template instantiation, with its own table.
      EXPECT_EQ(ComponentCast<const IFirst>(c), dynamic_cast<const IFirst*>(mc));
      EXPECT_EQ(ComponentCast<MonoBehaviour>(c), dynamic_cast<MonoBehaviour*>(mc));
      EXPECT_EQ(ComponentCast<Transform>(c), dynamic_cast<Transform*>(mc));
      // Object is a base of Component, so this cast is resolved at compile time and uses no table.
      EXPECT_EQ(ComponentCast<Object>(c), static_cast<const Object*>(c));
    }
    // Virtual calls through the results show that the remembered offsets lead to usable ISecond
    // parts, although the two concrete types lay them out differently.
    EXPECT_EQ(ComponentCast<ISecond>(both)->Second(), 2);
    EXPECT_EQ(ComponentCast<ISecond>(second)->Second(), 20);
  }
  // Null has to be answered before typeid, which would throw on a dereferenced null pointer.
  EXPECT_EQ(ComponentCast<ISecond>(nullptr), nullptr);
}

}  // namespace
}  // namespace platform::engine
