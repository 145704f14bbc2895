#pragma once

// Tests only: the small level with the world views live, for watching a view after each command
// and each tick. The level scene gets the views' prefabs, a level camera with its controller,
// the level's pool, a floating-text spawner and the pipe's upgrade tooltip; the level is driven
// by a scripted command list, stepped tick by tick.
//
//   class PipeViewTest : public WorldViewFixture {};
//   LaunchSmall();
//   RunScript({{Tick() + 1, CommandType::BuildLink, node, {x, y}}},
//             Tick() + 50, [&](int32_t tick) { ... });   // after every tick

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frontend/core/pause_state.h"
#include "frontend/level/floating_text_spawner.h"
#include "frontend/level/grid_math.h"
#include "frontend/level/input_bindings.h"
#include "frontend/level/level_camera_controller.h"
#include "frontend/level/level_script.h"
#include "frontend/level/level_view_prefabs.h"
#include "frontend/level/level_views.h"
#include "frontend/level/link_upgrade_tooltip.h"
#include "frontend/level/object_pool.h"
#include "frontend/level/tooltip_placer.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/raycasters.h"
#include "platform/engine/ui/tmp_text.h"
#include "simulation/model/command_type.h"
#include "simulation/model/fixed_vector2.h"
#include "simulation/model/level_node.h"
#include "testing/level_fixture/level_fixture.h"
#include "testing/simulation/sample_levels.h"

namespace frontend {

// One command of a script: issued when the level reaches the tick.
struct ScriptedCommand {
  int32_t Tick = 0;
  simulation::CommandType Code{};
  int32_t Target = LevelCommandEntry::kNoTarget;
  std::vector<int32_t> Args;
};

class WorldViewFixture : public LevelFixture {
 public:
  static constexpr const char* kTextPrefab = "Level/Test/WorldText";

  void SetUp() override {
    LevelFixture::SetUp();
    SetScreen(2048, 1536, 264.0f);
    platform::engine::PrefabRegistry::Register(kTextPrefab, [] {
      auto go = platform::engine::GameObject::Create("Text");
      go->AddComponent<platform::engine::TextMeshProUGUI>();
      return go;
    });
    UseLevelScene([this](platform::engine::GameObject& object, LevelScript& script) {
      using namespace platform::engine;
      RegisterLevelViewPrefabs();
      InputBindings::Instance();
      script.LevelPool = object.AddComponent<ObjectPool>();
      Ref<GameObject> cameraObject = GameObject::Create("LevelCamera");
      cameraObject->SetTag("MainCamera");
      cameraObject->transform()->SetPosition(Vector3(0, 0, -10));
      camera = cameraObject->AddComponent<Camera>();
      Ref<LevelCameraController> controller = cameraObject->AddComponent<LevelCameraController>();
      controller->levelScript = Ref<LevelScript>(&script);
      controller->camera = camera;
      // Taps find the pipes through the pointer's raycasts, as in the level scene.
      cameraObject->AddComponent<Physics2DRaycaster>();
      if (EventSystem::current() == nullptr) {
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
      }
      LevelViews& views = LevelViews::For(script);
      views.CameraController = controller;
      views.LevelCamera = camera;
      texts = GameObject::Create("Texts")->AddComponent<FloatingTextSpawner>();
      texts->levelScript = Ref<LevelScript>(&script);
      texts->textPrefab = Resources::Load<Prefab>(kTextPrefab);
      views.FloatingTexts = texts;
      Ref<GameObject> placer = GameObject::Create("Tooltip");
      Ref<TooltipPlacer> tooltipPlacer = placer->AddComponent<TooltipPlacer>();
      tooltip = GameObject::Create("PipeTooltip")->AddComponent<LinkUpgradeTooltip>();
      tooltip->tooltip = tooltipPlacer;
      tooltip->levelScript = Ref<LevelScript>(&script);
      if (prepare) prepare(object, script);
    });
  }
  void TearDown() override {
    PauseState::SetPaused(false, false, false);
    LevelFixture::TearDown();
  }

  // The small level (seed 7); `tweak` may change its configuration.
  LevelScript& LaunchSmall(const std::function<void(simulation::LevelConfig&)>& tweak = nullptr) {
    simulation::LevelConfig config = simulation::testing_support::LoadConfig("small");
    if (tweak) tweak(config);
    SceneLoader::LaunchWithSetup(simulation::testing_support::LoadSetup("small", 7), config);
    level = &WaitForLevel();
    StepFrames(1);
    return *level;
  }

  int32_t Tick() const { return level->Tick(); }
  simulation::CommandResult Issue(simulation::CommandType code,
                                  int32_t target = LevelCommandEntry::kNoTarget,
                                  std::vector<int32_t> args = {}) {
    return level->Commands().Issue(code, target, std::move(args));
  }
  void StepTick() { StepToTick(*level, Tick() + 1); }

  // Steps tick by tick to `untilTick`, issuing each command when its tick is reached (before
  // that tick runs) and calling `observe` after every tick with the tick reached.
  void RunScript(std::vector<ScriptedCommand> script, int32_t untilTick,
                 const std::function<void(int32_t)>& observe = nullptr) {
    std::size_t next = 0;
    while (Tick() < untilTick) {
      while (next < script.size() && script[next].Tick <= Tick()) {
        const ScriptedCommand& c = script[next++];
        const simulation::CommandResult result = Issue(c.Code, c.Target, c.Args);
        EXPECT_TRUE(static_cast<bool>(result))
            << "command " << static_cast<int32_t>(c.Code) << " at tick " << Tick() << " refused";
      }
      StepTick();
      if (::testing::Test::HasFatalFailure()) return;
      if (observe) observe(Tick());
    }
  }

  // Steps ticks until the condition holds (at most `limit` ticks); whether it came to hold.
  bool StepTicksUntil(const std::function<bool()>& condition, int32_t limit = 5000) {
    for (int32_t i = 0; i < limit && !condition(); ++i) {
      StepTick();
      if (::testing::Test::HasFatalFailure()) return false;
    }
    return condition();
  }

  // A storage attachment placed on the first valid column; its root node.
  const simulation::LevelNode* PlaceAttachment() {
    for (float x = -150.0f; x <= 150.0f; x += 10.0f) {
      const simulation::FixedQ16 at = simulation::FixedQ16::FromFloat(x);
      if (!level->Query().IsValidAttachmentPosition(at)) continue;
      if (!Issue(simulation::CommandType::PlaceStorageAttachment, LevelCommandEntry::kNoTarget,
                 {at.raw})) {
        continue;
      }
      for (const auto& node : level->Query().State().Nodes) {
        if (node->RootOfAttachmentId != -1 && node->Position.X == at) return node.get();
      }
    }
    return nullptr;
  }

  // A point that a link from the node may reach and pay for, searched below the node from `dy`
  // on, at the x offset.
  std::optional<simulation::FixedVector2> LinkSpot(const simulation::LevelNode& from, float dx,
                                                   float dy = 8.0f) const {
    for (float d = dy; d < dy + 40.0f; d += 1.0f) {
      const simulation::FixedVector2 p(from.Position.X + simulation::FixedQ16::FromFloat(dx),
                                       from.Position.Y + simulation::FixedQ16::FromFloat(d));
      if (level->Query().FindNodeNear(p) != nullptr) continue;
      if (level->Query().CheckLinkFromNode(from, p) != simulation::CommandRefusal::None) continue;
      if (level->Query().GetLinkBuildCost(from, p) <= level->Query().Money()) return p;
    }
    return std::nullopt;
  }

  // The texts the spawner shows now.
  std::vector<std::string> Texts() const {
    std::vector<std::string> shown;
    for (const auto& label : texts->GetComponentsInChildren<platform::engine::TMP_Text>(false)) {
      shown.push_back(label->text());
    }
    return shown;
  }

  void SetMoney(float money) {
    level->Simulation()->State().Money = simulation::FixedQ32::FromFloat(money);
  }

  // Set before LaunchSmall: runs inside the level scene's set-up.
  std::function<void(platform::engine::GameObject&, LevelScript&)> prepare;
  LevelScript* level = nullptr;
  platform::engine::Ref<platform::engine::Camera> camera;
  platform::engine::Ref<FloatingTextSpawner> texts;
  platform::engine::Ref<LinkUpgradeTooltip> tooltip;
};

}  // namespace frontend
