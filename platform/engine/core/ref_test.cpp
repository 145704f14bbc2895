/*
 * Follows handles to a game object and its transform from creation through destruction, and checks
 * which error an empty and a dead handle throw.
 */
#include "platform/engine/core/ref.h"

#include <gtest/gtest.h>

#include "platform/engine/core/game_object.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace platform::engine {
namespace {

using RefTest = EngineFixture;

TEST_F(RefTest, EmptyAndDeadHandlesAreFalseAndThrowTheirOwnErrors) {
  Ref<GameObject> empty;
  EXPECT_FALSE(empty);
  EXPECT_TRUE(empty == nullptr);
  EXPECT_TRUE(empty.IsEmptyReference());
  EXPECT_THROW(empty->name(), NullReferenceException);

  Ref<GameObject> go = GameObject::Create("A");
  Ref<Transform> t = go->transform();
  Ref<Object> asObject = go;
  EXPECT_TRUE(go);
  EXPECT_TRUE(asObject == go);
  EXPECT_TRUE(asObject.As<GameObject>());
  // The cast goes by the object's real type, and a GameObject is not a Transform.
  EXPECT_FALSE(asObject.As<Transform>());

  Object::Destroy(go);
  EXPECT_TRUE(go) << "still alive until the sweep";
  StepFrames(1);
  // Destroying the game object also ends its transform, and handles of different static types all
  // see it.
  for (bool alive : {static_cast<bool>(go), static_cast<bool>(t), static_cast<bool>(asObject)}) {
    EXPECT_FALSE(alive);
  }
  EXPECT_FALSE(go.IsEmptyReference());
  EXPECT_EQ(go.get(), nullptr);
  EXPECT_THROW(go->name(), MissingReferenceException);
  EXPECT_THROW(t->position(), MissingReferenceException);
  // One was never set and the other outlived its object, yet neither names anything alive.
  EXPECT_TRUE(go == empty) << "a dead handle compares equal to nothing";
}

}  // namespace
}  // namespace platform::engine
