/*
 * Builds small hierarchies in the fixture's scene and searches them from a Seeker, checking which
 * component wins and what is logged. The two component types are empty: they only have to be
 * found, or to be named in the error. A last test covers GetOrAddComponent from the game object
 * extensions.
 */
#include "frontend/util/scene_utility.h"

#include <gtest/gtest.h>

#include "frontend/util/game_object_extensions.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using namespace platform::engine;

class Marker : public MonoBehaviour {
 public:
  ENGINE_COMPONENT(Marker);
};

class Seeker : public MonoBehaviour {
 public:
  ENGINE_COMPONENT(Seeker);
};

using SceneUtilityTest = EngineFixture;

TEST_F(SceneUtilityTest, FindsInactiveChildrenUnderTheFirstRootThatHasOne) {
  auto seeker = GameObject::Create("Seeker")->AddComponent<Seeker>();
  auto first = GameObject::Create("First");
  auto hidden = GameObject::Create("Hidden");
  hidden->transform()->SetParent(first->transform());
  auto inFirst = hidden->AddComponent<Marker>();
  hidden->SetActive(false);
  auto second = GameObject::Create("Second");
  second->AddComponent<Marker>();
  // Hidden is inactive and a child, yet it is found before the active Marker on Second because its
  // root comes first.
  EXPECT_EQ(SceneUtility::FindInActiveScene<Marker>(*seeker).get(), inFirst.get());

  Object::Destroy(first);  // a destroyed component does not count
  // Destroying First takes its child Hidden along, which leaves Second with the only Marker.
  StepFrames(1);
  EXPECT_EQ(SceneUtility::FindInActiveScene<Marker>(*seeker).get(),
            second->GetComponent<Marker>().get());
  EXPECT_EQ(logs().Count(LogType::Error), 0u);
}

TEST_F(SceneUtilityTest, NothingFoundLogsOneErrorNamingBothTypes) {
  auto seeker = GameObject::Create("Seeker")->AddComponent<Seeker>();
  EXPECT_FALSE(SceneUtility::FindInActiveScene<Marker>(*seeker));
  ASSERT_EQ(logs().Count(LogType::Error), 1u);
  // The first name is the caller's type, the second the type searched for.
  EXPECT_TRUE(logs().Contains(LogType::Error, "Seeker: no component of type Marker"));
}

TEST_F(SceneUtilityTest, GetOrAddComponentAddsOnce) {
  auto go = GameObject::Create("Panel");
  auto a = GameObjectExtensions::GetOrAddComponent<Marker>(go);
  auto b = GameObjectExtensions::GetOrAddComponent<Marker>(go);
  EXPECT_EQ(a.get(), b.get());
  EXPECT_EQ(go->GetComponents<Marker>().size(), 1u);
}

}  // namespace
}  // namespace frontend
