/*
 * Runs small view components inside a launched level and checks what they leave in the scene: a
 * found item's marker and effect, a mover's travel, the fan mesh from a node to a store, and a
 * spawner's instances and bound fields. The tests drive the model or set a component's fields,
 * step frames so that the engine's callbacks run, and then look at the result. A Ref that tests
 * false after a step stands for an object that has been destroyed. Model state changed for a case,
 * such as a store's outline or the strict flag, is put back before the test ends.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "frontend/app/achievements.h"
#include "frontend/core/quorvel_sdk_base.h"
#include "frontend/core/quorvel_sdk_receiver.h"
#include "frontend/level/buried_item_marker.h"
#include "frontend/level/found_effect.h"
#include "frontend/level/horizontal_mover.h"
#include "frontend/level/node_view.h"
#include "frontend/level/regional_prefab_spawner.h"
#include "frontend/level/store_link_view.h"
#include "frontend/level/store_view.h"
#include "platform/engine/audio/audio_backend.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/render/mesh_filter.h"
#include "platform/engine/render/mesh_renderer.h"
#include "simulation/model/buried_item.h"
#include "simulation/model/level_node.h"
#include "simulation/model/observable_store.h"
#include "testing/level_fixture/world_view_fixture.h"

namespace frontend {
namespace {

using platform::engine::GameObject;
using platform::engine::Ref;
using simulation::FixedQ16;

class SmallWorldViewsTest : public WorldViewFixture {};

// Raises Found on a fresh item three times, as in a replay, in play and while restoring, and
// checks both the achievement and the number of effects. The marker must be gone one frame later
// in all three.
TEST_F(SmallWorldViewsTest, AFoundBuriedItemLeavesItsSignButAReplayUnlocksNothing) {
  LaunchSmall();
  const Ref<platform::engine::Prefab> prefab =
      platform::engine::Resources::Load<platform::engine::Prefab>(
          level_view_prefabs::kBuriedItemMarker);
  struct Case {
    const char* name;
    bool restoring;
    bool strict;
    bool effect;
    // The state expected after the case, not a change made by it: the restored row already holds
    // true from the played row before it.
    bool unlocks;
  };
  // In this order: the achievement, once unlocked, stays.
  const Case cases[] = {{"replayed", false, true, true, false},
                        {"played", false, false, true, true},
                        {"restored", true, false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The item is local to the loop body, so the marker that listens to its event has to be gone
    // before the body ends; the check after the last step makes sure of that.
    simulation::BuriedItem item;
    item.Position = simulation::FixedVector2(FixedQ16::FromInt(-20), FixedQ16::FromInt(30));
    Ref<BuriedItemMarker> marker =
        platform::engine::Object::Instantiate(prefab->As<BuriedItemMarker>(), level->transform());
    marker->Setup(item, Ref<LevelScript>(level));
    EXPECT_GT(marker->BaseScale(), 0.0f);
    EXPECT_FLOAT_EQ(marker->transform()->localScale().x, marker->BaseScale());
    StepFrames(1);
    // The spin part pulses within its base scale.
    EXPECT_LE(marker->spin->localScale().x, marker->BaseScale() * marker->pulseAmount + 1e-4f);
    // Counted before the event, since effects of an earlier case may still be in the scene; the
    // check below is on the difference.
    const int effects =
        static_cast<int>(platform::engine::Object::FindObjectsOfType<FoundEffect>(false).size());
    // Both flags are set only while the event is raised, so the frame stepped afterwards runs as
    // in ordinary play.
    level->IsRestoring = c.restoring;
    level->Simulation()->SetIsStrict(c.strict);
    item.Found.Raise(nullptr, simulation::BuriedItemEventArgs{&item});
    level->IsRestoring = false;
    level->Simulation()->SetIsStrict(false);
    EXPECT_EQ(Achievements::IsUnlocked(BuriedItemMarker::kAchievementId), c.unlocks);
    StepFrames(1);
    EXPECT_FALSE(marker);
    EXPECT_EQ(
        static_cast<int>(platform::engine::Object::FindObjectsOfType<FoundEffect>(false).size()),
        effects + (c.effect ? 1 : 0));
  }
}

TEST_F(SmallWorldViewsTest, AMoverStartsAtItsStartAndStopsPastItsEnd) {
  LaunchSmall();
  Ref<HorizontalMover> mover = GameObject::Create("Banner")->AddComponent<HorizontalMover>();
  mover->transform()->SetLocalPosition(platform::engine::Vector3(50, 7, 0));
  mover->startX = -10.0f;
  mover->endX = 10.0f;
  mover->speed = 64.0f;
  StepFrames(1);
  // The first frame puts the mover at startX, whatever x it was placed at, and moves it on by 1.0,
  // which at a speed of 64 means a frame of 1/64 second. The height is left as it was.
  EXPECT_NEAR(mover->transform()->localPosition().x, -10.0f + 1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(mover->transform()->localPosition().y, 7.0f);
  // At 1.0 a frame the way from -9 past 10 takes far fewer than these thirty frames. The mover
  // then switches its object off, and x must have gone beyond the end rather than stopped on it.
  StepFrames(30);
  EXPECT_FALSE(mover->gameObject()->activeSelf());
  EXPECT_GT(mover->transform()->localPosition().x, 10.0f);
}

TEST_F(SmallWorldViewsTest, AStoreLinkFansFromItsNodeAndClosesAnEvenOutline) {
  LaunchSmall();
  ASSERT_FALSE(level->Query().State().Stores.empty());
  ASSERT_FALSE(level->Query().State().Nodes.empty());
  simulation::ObservableStore& store = *level->Query().State().Stores[0];
  const simulation::LevelNode& node = *level->Query().State().Nodes[0];
  // The outline belongs to the level's own state, so it is copied here and given back after the
  // cases.
  const std::vector<simulation::FixedVector2> outline = store.Outline;
  struct Case {
    std::size_t items;
    std::vector<int32_t> triangles;
  };
  // Index 0 is the node and the outline starts at 1. With three points the last triangle wraps
  // round to index 1; with four, a fifth outline vertex repeats the first, so the last triangle is
  // 0, 4, 5 and nothing wraps.
  const Case cases[] = {{3, {0, 1, 2, 0, 2, 3, 0, 3, 1}},
                        {4, {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.items);
    store.Outline.clear();
    for (std::size_t i = 0; i < c.items; ++i) {
      // The points zigzag: x runs 0, 3, 6, 9 while y switches between 40 and 44.
      store.Outline.emplace_back(FixedQ16::FromInt(static_cast<int32_t>(i) * 3),
                                 FixedQ16::FromInt(40 + static_cast<int32_t>(i % 2) * 4));
    }
    Ref<GameObject> object = GameObject::Create("StoreLink");
    object->AddComponent<platform::engine::MeshFilter>();
    object->AddComponent<platform::engine::MeshRenderer>();
    Ref<StoreLinkView> link = object->AddComponent<StoreLinkView>();
    link->Setup(Ref<LevelScript>(level), store, node);
    EXPECT_EQ(link->FanMesh()->triangles(), c.triangles);
    // The fan's first point is the node, the last of an even outline its first point again.
    const std::size_t n = c.items % 2 == 1 ? c.items : c.items + 1;
    ASSERT_EQ(link->FanMesh()->vertices().size(), n + 1);
    if (c.items % 2 == 0) {
      EXPECT_EQ(link->FanMesh()->vertices()[n], link->FanMesh()->vertices()[1]);
    }
    EXPECT_FALSE(object->GetComponent<platform::engine::MeshRenderer>()->enabled());
    EXPECT_TRUE(link->LinkedStoreView());
  }
  store.Outline = outline;
}

TEST_F(SmallWorldViewsTest, EachNodeOverADepositMakesItsLinkFanWhichGoesWithIt) {
  // A played level left half-way, its pipes on deposits.
  simulation::RecordedLevel recording = StandardRecording();
  // The end and the commands are cut together, so that no command lies after the tick at which the
  // recording now stops.
  recording.EndTick /= 2;
  const int32_t end = recording.EndTick;
  std::erase_if(recording.Commands,
                [end](const simulation::RecordedCommand& c) { return c.Tick > end; });
  LaunchResume(recording);
  // The resume brings up its own level, so the fixture's pointer is set to it before anything
  // below reads it.
  level = &WaitForLevel();
  ASSERT_FALSE(level->HasFailed) << level->FailureReason();
  StepFrames(2);
  std::size_t withStore = 0;
  Ref<NodeView> linked;
  for (const Ref<NodeView>& view : platform::engine::Object::FindObjectsOfType<NodeView>()) {
    ASSERT_NE(view->Node(), nullptr);
    const simulation::ObservableStore* store = view->Node()->Store();
    // Checked both ways: a node over a store must have a link, and a node without one must not.
    EXPECT_EQ(static_cast<bool>(view->StoreLink()), store != nullptr);
    if (store == nullptr || !view->StoreLink()) continue;
    ++withStore;
    linked = view;
    // The fan drives its own deposit's view.
    ASSERT_TRUE(view->StoreLink()->LinkedStoreView());
    EXPECT_EQ(view->StoreLink()->LinkedStoreView()->Store(), store);
  }
  ASSERT_GT(withStore, 0u) << "the small level has nodes over deposits";
  // As many links in the scene as nodes with a store, so there is no stray or doubled fan.
  EXPECT_EQ(platform::engine::Object::FindObjectsOfType<StoreLinkView>().size(), withStore);
  // The reference is taken before the node goes, since the link can no longer be reached through
  // it afterwards.
  const Ref<StoreLinkView> link = linked->StoreLink();
  platform::engine::Object::Destroy(Ref<platform::engine::Object>(linked->gameObject()));
  StepFrames(1);
  EXPECT_FALSE(link);
}

// A scene object with two settable references of one type, and one of another.
class Holder final : public platform::engine::MonoBehaviour, public SettableFields {
 public:
  ENGINE_COMPONENT(Holder);
  Ref<platform::engine::Transform> first;
  Ref<platform::engine::Transform> second;
  Ref<GameObject> object;
  // A row gives a field's name, its type's name and a setter that casts the untyped reference to
  // the field's type. The order counts: the test below expects a binding without a field name to
  // land in `first`, the earlier of the two Transform rows.
  std::vector<Field> SettableFieldTable() override {
    return {{"first", "Transform",
             [this](const Ref<platform::engine::Object>& v) {
               first = v.As<platform::engine::Transform>();
             }},
            {"second", "Transform",
             [this](const Ref<platform::engine::Object>& v) {
               second = v.As<platform::engine::Transform>();
             }},
            {"object", "GameObject",
             [this](const Ref<platform::engine::Object>& v) { object = v.As<GameObject>(); }}};
  }
};

// First spawn: nothing is made until the region is known, then the default prefab is used and its
// parts are bound into the holder. Second spawn: the overseas prefab is made at once and takes the
// first instance's place.
TEST_F(SmallWorldViewsTest, ASpawnerWaitsForTheRegionTakesItsPrefabAndSetsTheNamedFields) {
  LaunchSmall();
  platform::engine::PrefabRegistry::Register("Test/Domestic", [] {
    Ref<GameObject> root = GameObject::Create("Domestic");
    GameObject::Create("Part")->transform()->SetParent(root->transform(), false);
    return root;
  });
  platform::engine::PrefabRegistry::Register("Test/Overseas",
                                             [] { return GameObject::Create("Overseas"); });
  const auto load = [](const char* path) {
    return platform::engine::Resources::Load<platform::engine::Prefab>(path);
  };
  Ref<Holder> holder = GameObject::Create("Holder")->AddComponent<Holder>();
  QuorvelSdkReceiver::SetLocated(false);
  QuorvelSdkBase::Instance().SetRegionCode("2001");  // overseas
  Ref<GameObject> parent = GameObject::Create("Parent");
  Ref<GameObject> object = GameObject::Create("Spawner");
  object->transform()->SetParent(parent->transform(), false);
  Ref<RegionalPrefabSpawner> spawner = object->AddComponent<RegionalPrefabSpawner>();
  // Overseas without an overseas prefab: the default one.
  spawner->defaultPrefab = load("Test/Domestic");
  spawner->bindReferences = true;
  // An empty path means the instance's own root, and an empty field name leaves the choice to the
  // type. The row with true hands over the game object instead of the transform. "Missing" matches
  // no part, which gives the error looked for in the log below.
  spawner->bindings = {
      {"Part", "Transform", false, {{Ref<platform::engine::Object>(holder), "second"}}},
      {"", "Transform", false, {{Ref<platform::engine::Object>(holder), ""}}},
      {"", "Transform", true, {{Ref<platform::engine::Object>(holder), ""}}},
      {"Missing", "Transform", false, {{Ref<platform::engine::Object>(holder), ""}}}};
  // Several frames pass with no instance, as the region has not been located yet.
  StepFrames(3);
  EXPECT_TRUE(spawner->Instances().empty());
  QuorvelSdkReceiver::SetLocated(true);
  StepFrames(2);
  ASSERT_EQ(spawner->Instances().size(), 1u);
  const Ref<GameObject> made = spawner->Instances()[0];
  // By default the instance becomes a sibling of the spawner, under the same parent.
  EXPECT_EQ(made->transform()->parent().get(), parent->transform().get());
  EXPECT_EQ(holder->second.get(), made->transform()->Find("Part").get());
  EXPECT_EQ(holder->first.get(), made->transform().get());
  EXPECT_EQ(holder->object.get(), made.get());
  EXPECT_TRUE(logs().Contains(platform::engine::LogType::Error, RegionalPrefabSpawner::kNoPathLog));

  // Overseas with its prefab, located already: made at once, under the spawner when asked.
  spawner->overseasPrefab = load("Test/Overseas");
  spawner->parentToSelf = true;
  spawner->active = false;
  spawner->bindReferences = false;
  // A second spawn replaces the first instance: the piece is in the scene once.
  spawner->Spawn();
  ASSERT_EQ(spawner->Instances().size(), 1u);
  EXPECT_EQ(spawner->Instances()[0]->transform()->parent().get(), object->transform().get());
  EXPECT_FALSE(spawner->Instances()[0]->activeSelf());
  // The replaced instance is gone after one more frame, while the new one stays.
  StepFrames(1);
  EXPECT_FALSE(made);
  EXPECT_TRUE(spawner->Instances()[0]);
  // The SDK object is shared by the whole process, so the overseas code is not left behind for
  // later tests.
  QuorvelSdkBase::Instance().SetRegionCode("1001");
}

}  // namespace
}  // namespace frontend
