/*
 * Runs the spawner inside a launched level with a real object pool and checks what appears under
 * its transform. The fixture registers a small text prefab, builds the spawner in the level scene
 * and launches a sample level. Shown then reads the texts back through the containers, so the
 * tests see the hierarchy a player would see. Time moves only through the stepping calls, which
 * lets the tests stop just before and just after the five-second lifetime.
 */
#include "frontend/level/floating_text_spawner.h"

#include <gtest/gtest.h>

#include <string>

#include "frontend/app/scene_loader.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/level/grid_math.h"
#include "frontend/level/level_script.h"
#include "frontend/level/object_pool.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/ui/tmp_text.h"
#include "simulation/model/fixed_vector2.h"
#include "testing/engine_fixture/log_capture.h"
#include "testing/level_fixture/level_fixture.h"
#include "testing/simulation/sample_levels.h"

namespace frontend {
namespace {

using namespace platform::engine;
using simulation::testing_support::LoadConfig;
using simulation::testing_support::LoadSetup;

class FloatingTextTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    // The prefab is built in code under the same path that the scene callback loads below, so the
    // registration has to come first.
    PrefabRegistry::Register("Level/Test/FloatingText", [] {
      Ref<GameObject> go = GameObject::Create("Text");
      go->AddComponent<TextMeshProUGUI>();
      return go;
    });
    // The callback is handed over before the launch, so the pool, spawner and prefab are in place
    // when the level starts. It captures the fixture in order to fill in spawner.
    UseLevelScene([this](GameObject& levelObject, LevelScript& script) {
      script.LevelPool = levelObject.AddComponent<ObjectPool>();
      spawner = GameObject::Create("Texts")->AddComponent<FloatingTextSpawner>();
      spawner->levelScript = Ref<LevelScript>(&script);
      spawner->textPrefab = Resources::Load<Prefab>("Level/Test/FloatingText");
    });
    SceneLoader::LaunchWithSetup(LoadSetup("standard", 7), LoadConfig("standard"));
    level = &WaitForLevel();
    StepFrames(1);
  }
  // The texts now shown: the spawner's containers' text instances.
  std::vector<Ref<TMP_Text>> Shown() const {
    std::vector<Ref<TMP_Text>> texts;
    for (int32_t i = 0; i < spawner->transform()->childCount(); ++i) {
      const Ref<Transform> box = spawner->transform()->GetChild(i);
      // A container without a child has no text to report, and GetChild(0) would have nothing to
      // return.
      if (box->childCount() == 0) continue;
      texts.push_back(box->GetChild(0)->gameObject()->GetComponent<TMP_Text>());
    }
    return texts;
  }

  LevelScript* level = nullptr;
  Ref<FloatingTextSpawner> spawner;
};

TEST_F(FloatingTextTest, CostsAndIncomesShowInTheirColoursForFiveSeconds) {
  // The z of 7 is there to show that it is dropped: the position expected below has z = 0.
  spawner->ShowCost(150.0f, 3.0f, -2.0f, 7.0f);
  spawner->ShowIncome(1234.0f, -5.0f, 1.0f, 0.0f);
  StepFrames(1);
  const std::vector<Ref<TMP_Text>> texts = Shown();
  ASSERT_EQ(texts.size(), 2u);
  // The expected string comes from the same formatter, so the test doesn't fix the currency
  // format; the check for a leading minus separately proves the negation.
  EXPECT_EQ(texts[0]->text(), PlatformHelpers::FormatMoney(false, -150.0f));
  EXPECT_EQ(texts[0]->text().front(), '-');
  EXPECT_EQ(texts[0]->color(), spawner->CostColor);
  EXPECT_EQ(texts[0]->transform()->position(), Vector3(3.0f, -2.0f, 0.0f));
  EXPECT_EQ(texts[1]->text(), PlatformHelpers::FormatMoney(false, 1234.0f));
  EXPECT_EQ(texts[1]->color(), spawner->IncomeColor);
  EXPECT_EQ(spawner->LiveCount(), 2);
  // One frame plus 4.9 seconds is still inside the lifetime, and the next 0.2 seconds cross it.
  // The two steps together bracket the five seconds.
  StepSeconds(4.9);
  EXPECT_EQ(Shown().size(), 2u);
  StepSeconds(0.2);
  EXPECT_EQ(spawner->LiveCount(), 0);
  EXPECT_EQ(spawner->transform()->childCount(), 0);
}

TEST_F(FloatingTextTest, ATextGoesBackToThePoolAndTheNextOneReusesIt) {
  const Ref<Prefab> prefab = spawner->textPrefab;
  spawner->ShowCost(10.0f, 0.0f, 0.0f, 0.0f);
  StepFrames(1);
  const Ref<GameObject> first = Shown().at(0)->gameObject();
  StepSeconds(5.1);
  // The reference was filled from a live object, so it isn't empty; the assertion after it tests
  // that the object itself is still alive.
  EXPECT_FALSE(first.IsEmptyReference());
  ASSERT_TRUE(first) << "the text died with its container";
  EXPECT_EQ(level->LevelPool->InUseCount(prefab), 0);
  spawner->ShowCost(20.0f, 1.0f, 0.0f, 0.0f);
  StepFrames(1);
  // The same object coming back, with a total of one, shows that the second text was served from
  // the pool and not newly created.
  EXPECT_EQ(Shown().at(0)->gameObject(), first);
  EXPECT_EQ(level->LevelPool->TotalCount(prefab), 1);
}

TEST_F(FloatingTextTest, AColumnIsItsSurfacePointAndARestoreShowsNothingThenOrLater) {
  const simulation::FixedQ16 x = simulation::FixedQ16::FromInt(37);
  spawner->ShowCostAtColumn(x, 5.0f);
  StepFrames(1);
  const Vector3 expected =
      GridMath::GridToWorld(simulation::FixedVector2(x, simulation::FixedQ16::Zero).ToPacked());
  ASSERT_EQ(Shown().size(), 1u);
  // The expected z is written as 0 because ShowText keeps only x and y of the converted point.
  EXPECT_EQ(Shown()[0]->transform()->position(), Vector3(expected.x, expected.y, 0.0f));
  // Lets the first text expire, so that the empty list and zero count below can only speak for the
  // calls made during the restore.
  StepSeconds(5.1);

  // The flag is raised just around the two calls. Stepping frames after it is lowered would reveal
  // a text that had been queued instead of dropped.
  level->IsRestoring = true;
  spawner->ShowCost(5.0f, 0.0f, 0.0f, 0.0f);
  spawner->ShowIncomeAtColumn(x, 5.0f);
  level->IsRestoring = false;
  StepFrames(2);
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(spawner->LiveCount(), 0);
}

// Without its prefab the spawner shows nothing and says so once: its callers are the views'
// handlers inside a tick, which must not fail for a missing asset.
TEST_F(FloatingTextTest, WithoutItsPrefabNothingShowsAndTheErrorIsLoggedOnce) {
  // Cleared after the fixture has set it, so the error counted below comes from ShowText and not
  // from the check in Start.
  spawner->textPrefab = Ref<Prefab>();
  LogCapture logs;
  EXPECT_NO_THROW(spawner->ShowCost(150.0f, 0.0f, 0.0f, 0.0f));
  // A second call by another entry point reaches the same guard, so one logged error for two calls
  // proves the report isn't repeated.
  EXPECT_NO_THROW(spawner->ShowTextAtGrid("stopped", 0, spawner->CostColor));
  StepFrames(1);
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(spawner->LiveCount(), 0);
  EXPECT_EQ(logs.Count(LogType::Error), 1u);
  EXPECT_TRUE(logs.Contains(LogType::Error, "text prefab"));
}

}  // namespace
}  // namespace frontend
