// The level's views and tools only read the level and issue commands through its entry: a replay
// played with all of them live, and with the player's fingers on the screen, ends where the same
// log ends headless.

#include <gtest/gtest.h>

#include <algorithm>

#include "frontend/app/scene_loader.h"
#include "frontend/level/floating_text_spawner.h"
#include "frontend/level/input_bindings.h"
#include "frontend/level/level_camera_controller.h"
#include "frontend/level/level_script.h"
#include "frontend/level/object_pool.h"
#include "frontend/level/placement_tools.h"
#include "frontend/level/tier_button.h"
#include "frontend/level/world_pointer.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/key_code.h"
#include "platform/engine/render/camera.h"
#include "simulation/level/level_digest.h"
#include "simulation/level/recorded_level.h"
#include "testing/level_fixture/level_fixture.h"

namespace frontend {
namespace {

using namespace platform::engine;

class LevelViewsTest : public LevelFixture {};

TEST_F(LevelViewsTest, AReplayWithEveryViewLiveEndsWithTheHeadlessDigest) {
  constexpr int32_t kEndTick = 150;
  simulation::RecordedLevel recording = StandardRecording();
  recording.EndTick = kEndTick;
  std::erase_if(recording.Commands,
                [](const simulation::RecordedCommand& c) { return c.Tick > kEndTick; });
  const uint64_t headless = simulation::LevelDigest(*recording.Replay());

  SetScreen(3840, 2160, 264.0f);
  Ref<PlaceWalkerButton> walker;
  Ref<TierButton> tier;
  Ref<FloatingTextSpawner> texts;
  UseLevelScene([&](GameObject& levelObject, LevelScript& script) {
    InputBindings::Instance();
    script.LevelPool = levelObject.AddComponent<ObjectPool>();
    Ref<GameObject> cameraObject = GameObject::Create("LevelCamera");
    Ref<Camera> camera = cameraObject->AddComponent<Camera>();
    cameraObject->AddComponent<LevelCameraController>()->levelScript = Ref<LevelScript>(&script);
    Ref<WorldPointer> pointer = GameObject::Create("Pointer")->AddComponent<WorldPointer>();
    pointer->levelScript = Ref<LevelScript>(&script);
    pointer->LevelCamera = camera;
    pointer->gameObject()->SetActive(false);
    Ref<LevelControlRefs> refs = GameObject::Create("Hud")->AddComponent<LevelControlRefs>();
    refs->levelScript = Ref<LevelScript>(&script);
    refs->pointer = pointer;
    walker = GameObject::Create("Walker")->AddComponent<PlaceWalkerButton>();
    walker->Refs = refs;
    GameObject::Create("Scanner")->AddComponent<PlaceMovingObjectButton>()->Refs = refs;
    GameObject::Create("Attachment")->AddComponent<PlaceStorageAttachmentButton>()->Refs = refs;
    GameObject::Create("Depot")->AddComponent<PlaceDepotButton>()->Refs = refs;
    GameObject::Create("Wagon")->AddComponent<PlaceTimedObjectButton>()->Refs = refs;
    tier = GameObject::Create("Tier")->AddComponent<TierButton>();
    tier->Refs = refs;
    texts = GameObject::Create("Texts")->AddComponent<FloatingTextSpawner>();
    texts->levelScript = Ref<LevelScript>(&script);
  });
  LaunchRecording(recording);
  LevelScript& level = WaitForLevel();
  ASSERT_TRUE(level.Query().IsStrict());
  // Fingers and keys on the level while it replays: zoom, pan, arm a tool by click and by key,
  // press the tier button, release over the level.
  Tap(Vector2(1900, 1000));
  Tap(Vector2(1900, 1000));
  Pinch(Vector2(1500, 900), 300, 900);
  Drag(Vector2(1500, 900), Vector2(1200, 700));
  walker->onClick.Invoke();
  Click(Vector2(1700, 1100));
  PressKey(KeyCode::D);
  PressKey(KeyCode::S);
  tier->onClick.Invoke();
  Click(Vector2(1800, 1050));
  StepToTick(level, kEndTick);
  EXPECT_EQ(level.Query().Digest(), headless);
}

}  // namespace
}  // namespace frontend
