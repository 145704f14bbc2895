// The small scene components: the kept persistent object, the key and value list, the number
// texts and the pulse.

#include "frontend/app/scene_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/scene_manager.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using platform::engine::GameObject;
using platform::engine::Object;
using platform::engine::Prefab;
using platform::engine::PrefabRegistry;
using platform::engine::Ref;
using platform::engine::Resources;
using platform::engine::SceneManager;
using platform::engine::Text;

class SceneHelpersTest : public platform::engine::EngineFixture {};

// Loading Menu a second time creates a second Keeper while the first is still alive, which is the
// case where Awake must remove the newcomer.
TEST_F(SceneHelpersTest, ALaterPersistentObjectDestroysItselfAndTheFirstSurvives) {
  SceneManager::RegisterScene("Menu", [](platform::engine::Scene&) {
    GameObject::Create("Keeper")->AddComponent<PersistentObject>();
  });
  // Level creates no keeper, so one found after this load can only be the object carried over from
  // Menu.
  SceneManager::RegisterScene("Level", [](platform::engine::Scene&) {});
  engine().Boot("Menu");
  StepFrames(1);
  const Ref<PersistentObject> first = PersistentObject::Instance();
  ASSERT_TRUE(first);
  SceneManager::LoadScene("Level");
  StepFrames(2);
  ASSERT_TRUE(first) << "kept across the load";
  SceneManager::LoadScene("Menu");  // makes another one
  // The frames let the load take effect and the newcomer's deferred destruction complete before
  // counting.
  StepFrames(2);
  EXPECT_TRUE(first);
  EXPECT_EQ(PersistentObject::Instance(), first);
  // An unchanged Instance alone would not reveal a leftover duplicate, so the live objects are
  // counted as well.
  EXPECT_EQ(Object::FindObjectsOfType<PersistentObject>().size(), 1u);
}

// Builds a list view on registered prefabs so that Fill and Clear run through real instantiation.
// Title stays unset, as these tests do not touch it.
class KeyValueListViewTest : public SceneHelpersTest {
 protected:
  void SetUp() override {
    PrefabRegistry::Register("Test/Row", [] {
      Ref<GameObject> row = GameObject::Create("Row");
      // The order matters: Fill writes the key to the first text in the hierarchy and the value to
      // the second.
      for (const char* name : {"Key", "Value"}) {
        Ref<GameObject> label = GameObject::Create(name);
        label->transform()->SetParent(row->transform());
        label->AddComponent<Text>();
      }
      return row;
    });
    PrefabRegistry::Register("Test/Separator", [] { return GameObject::Create("Separator"); });
    list = GameObject::Create("List")->AddComponent<KeyValueListView>();
    list->Container = GameObject::Create("Rows")->transform();
    list->RowPrefab = Resources::Load<Prefab>("Test/Row");
    list->SeparatorPrefab = Resources::Load<Prefab>("Test/Separator");
  }
  // Flattens the container to one string per child in sibling order, so a single comparison covers
  // order, separators and texts. A filled row reads "Row(Clone):Share=40"; a child without exactly
  // two texts, such as a separator, shows its name only.
  std::vector<std::string> Children() const {
    std::vector<std::string> names;
    for (int32_t i = 0; i < list->Container->childCount(); ++i) {
      const Ref<GameObject> child = list->Container->GetChild(i)->gameObject();
      std::string name = child->name();
      if (auto texts = child->GetComponentsInChildren<Text>(true); texts.size() == 2) {
        name += ":" + texts[0]->text() + "=" + texts[1]->text();
      }
      names.push_back(name);
    }
    return names;
  }
  Ref<KeyValueListView> list;
};

TEST_F(KeyValueListViewTest, RowsGetASeparatorBetweenThemAndNoneAfterTheLast) {
  // An empty list must add nothing, not even a separator.
  list->Fill({});
  EXPECT_TRUE(Children().empty());
  list->Fill({{"Money", "12,000"}, {"Share", "40"}});
  EXPECT_EQ(Children(), (std::vector<std::string>{"Row(Clone):Money=12,000", "Separator(Clone)",
                                                  "Row(Clone):Share=40"}));
  list->Clear();
  // Clear only schedules the destruction, so the children are still counted until a frame has
  // passed.
  StepFrames(1);
  EXPECT_TRUE(Children().empty());
}

// Covers both ends of the range and one value beyond each: 100 gives the text of 99, and -5 that
// of 0. No engine is needed, since the texts are static.
TEST(NumberTextsTest, ValuesAreClampedToTheHundredTexts) {
  EXPECT_EQ(NumberTexts::Get(0), "0");
  EXPECT_EQ(NumberTexts::Get(42), "42");
  EXPECT_EQ(NumberTexts::Get(99), "99");
  EXPECT_EQ(NumberTexts::Get(100), "99");
  EXPECT_EQ(NumberTexts::Get(-5), "0");
}

TEST_F(SceneHelpersTest, ThePulseRunsFromMinToMaxOncePerPeriod) {
  const Ref<PulseScale> pulse = GameObject::Create("Pulse")->AddComponent<PulseScale>();
  // A linear curve replaces the default easing so that the expected scale can be worked out by
  // hand from the elapsed share of the period.
  pulse->Curve = platform::engine::AnimationCurve::Linear(0, 0, 1, 1);
  pulse->Period = 2.0f;
  StepSeconds(0.5);
  const float quarter = pulse->transform()->localScale().x;
  // Half a second of a two-second period is a quarter: 0.8 + 0.4 * 0.25 = 0.9. The scale changes
  // by 0.2 per second, so the tolerance of 0.02 absorbs about 0.1 s of frame timing.
  EXPECT_NEAR(quarter, 0.8f + 0.4f * 0.25f, 0.02f);
  StepSeconds(1.0);
  EXPECT_NEAR(pulse->transform()->localScale().x, 0.8f + 0.4f * 0.75f, 0.02f);
  EXPECT_EQ(pulse->transform()->localScale().x, pulse->transform()->localScale().z);
  // The total is now 2.5 s, which wraps to 0.5 s, so the scale must return to the first reading.
  StepSeconds(1.0);
  EXPECT_NEAR(pulse->transform()->localScale().x, quarter, 0.02f) << "the next period";
}

}  // namespace
}  // namespace frontend
