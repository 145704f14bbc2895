// One frame of the menu scene with every menu component active: the main menu (pulse, tester
// shortcut poll), a vehicle driving through with four rolling wheels, a material pulse, keyed
// texts following the language, the canvas set-up, rect override, anchor placer, notice pages,
// version labels, the language selector, lockable level buttons, the region widgets and the
// campaign picker. The per-frame cost is the engine's whole step of that scene.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "frontend/app/scene_loader.h"
#include "frontend/menus/campaign_picker.h"
#include "frontend/menus/driving_vehicle.h"
#include "frontend/menus/language_dropdown.h"
#include "frontend/menus/lockable_level_button.h"
#include "frontend/menus/menu_scene.h"
#include "frontend/menus/notice_pages.h"
#include "frontend/menus/quit_flow.h"
#include "frontend/ui/popups/popup_prefabs.h"
#include "frontend/ui/widgets/canvas_setup.h"
#include "frontend/ui/widgets/keyed_text.h"
#include "frontend/ui/widgets/material_pulse.h"
#include "frontend/ui/widgets/random_anchor_placer.h"
#include "frontend/ui/widgets/rect_override.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/scene_manager.h"
#include "platform/engine/ui/dropdown.h"
#include "platform/engine/ui/event_trigger.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "testing/source_tree/source_tree.h"

namespace menu_bench {

namespace {

using namespace platform::engine;
using frontend::SceneLoader;

// The callers cast the returned object's transform to RectTransform, so the rect transform is
// ensured first and transform() is read for the parenting only after that.
Ref<GameObject> UiChild(const Ref<GameObject>& parent, const std::string& name) {
  auto go = GameObject::Create(name);
  go->EnsureRectTransform();
  go->transform()->SetParent(parent->transform(), false);
  return go;
}

// The components the menu scene builder does not place, under one object of the menu's canvas.
void AddEveryComponent(const Ref<GameObject>& menu) {
  // The whole tree under this object is built while it is inactive. Components get their public
  // fields after AddComponent returns, so activating at the end lets them go live together with
  // labels, images and targets already set. A new component belongs between the two SetActive
  // calls.
  const auto extras = UiChild(menu, "Extras");
  extras->SetActive(false);

  const auto road = UiChild(extras, "Road");
  road->transform().As<RectTransform>()->SetSizeDelta({1920, 200});
  const auto car = UiChild(road, "Car");
  car->transform().As<RectTransform>()->SetSizeDelta({300, 120});
  const auto vehicle = car->AddComponent<frontend::DrivingVehicle>();
  vehicle->Acceleration = 0.001f;  // it keeps driving for the whole run
  // The wheels are children of the car, so they travel with it while each one also runs its own
  // RollingWheel.
  for (int32_t i = 0; i < 4; ++i) {
    const auto wheel = UiChild(car, "Wheel" + std::to_string(i));
    wheel->transform().As<RectTransform>()->SetSizeDelta({40, 40});
    wheel->AddComponent<Image>();
    wheel->AddComponent<frontend::RollingWheel>();
  }

  const auto glow = UiChild(extras, "Glow");
  const auto pulse = glow->AddComponent<frontend::MaterialPulse>();
  // The pulse gets a material created here for it alone, so animating it does not touch a material
  // that other widgets draw with.
  pulse->material = Material::Create(Shader::Find("UI/Default"));
  pulse->audioSource = glow->AddComponent<AudioSource>();
  pulse->pulseSpeed = 0.0001f;  // one pulse for the whole run

  // All eight labels carry the same key, so they add eight components to the frame but only one
  // text to look up.
  for (int32_t i = 0; i < 8; ++i) {
    const auto label = UiChild(extras, "Keyed" + std::to_string(i));
    frontend::KeyedText::Attach(label->AddComponent<Text>(), "menu.play");
  }
  const auto nested = UiChild(extras, "Nested");
  nested->AddComponent<Canvas>();
  nested->AddComponent<frontend::CanvasSetup>()->sortingOrder = 3;
  // The box carries both the rect override and the anchor placer, and the placer's target is the
  // box's own rect transform, so both components work on one rectangle. Its anchors are the road
  // and the car, which is why those two must exist before this point.
  const auto box = UiChild(extras, "Box");
  const auto rect = box->AddComponent<frontend::RectOverride>();
  rect->overrideEnabled = true;
  rect->overrideSize = {200, 80};
  const auto placer = box->AddComponent<frontend::RandomAnchorPlacer>();
  placer->anchors = {road->transform().As<RectTransform>(), car->transform().As<RectTransform>()};
  placer->target = box->transform().As<RectTransform>();

  const auto notice = UiChild(extras, "NoticePages");
  const auto pages = notice->AddComponent<frontend::NoticePages>();
  pages->firstPage = UiChild(notice, "First");
  pages->secondPage = UiChild(notice, "Second");
  const auto version = UiChild(extras, "Version");
  // Since C++17 the right side of an assignment is evaluated first, so the Text is on the object
  // before the VersionLabel is added and handed it. The VersionText below relies on the same
  // order.
  version->AddComponent<frontend::VersionLabel>()->label = version->AddComponent<Text>();
  const auto build = UiChild(extras, "Build");
  build->AddComponent<frontend::VersionText>()->versionLabel = build->AddComponent<Text>();

  const auto languages = UiChild(extras, "Languages");
  const auto dropdown = languages->AddComponent<frontend::LanguageDropdown>();
  dropdown->Codes = {"en", "de", "ja"};
  for (int32_t i = 0; i < 6; ++i) {
    const auto level = UiChild(extras, "Level" + std::to_string(i));
    level->AddComponent<Image>();
    const auto button = level->AddComponent<frontend::LockableLevelButton>();
    // Levels 0, 2 and 4 are always unlocked while 1, 3 and 5 are not, so the frame holds buttons
    // of both kinds, each with its own overlay and event trigger.
    button->alwaysUnlocked = i % 2 == 0;
    button->lockOverlay = UiChild(level, "Lock");
    button->pointerEvents = level->AddComponent<EventTrigger>();
  }
  const auto flag = UiChild(extras, "Flag");
  flag->AddComponent<frontend::RegionVisibility>();
  const auto regionImage = flag->AddComponent<frontend::RegionImage>();
  regionImage->image = flag->AddComponent<Image>();
  const auto keyImage = flag->AddComponent<frontend::LoginKeyDeviceImage>();
  // The object has a single Image, and both the region image and the key device image point at it.
  keyImage->image = regionImage->image;
  const auto picker = UiChild(extras, "Picker");
  const auto campaignPicker = picker->AddComponent<frontend::CampaignPicker>();
  campaignPicker->dropdown = picker->AddComponent<Dropdown>();
  // Both entries have a null second member. The benchmark only steps frames and never makes a
  // choice in the picker.
  campaignPicker->entries = {{"Short", nullptr}, {"Full", nullptr}};
  // Activation comes before the two calls below, so the drive and the pulse start on live objects
  // whose fields are complete.
  extras->SetActive(true);
  vehicle->DriveThrough();
  pulse->Play();
}

void BM_MenuFrame(benchmark::State& state) {
  const auto user = std::filesystem::temp_directory_path() / "deposits-menu-bench";
  EngineConfig config;
  config.dataRoot = ::testing_support::SourcePath("data");
  config.userRoot = user;
  Engine engine(config);
  // The prefabs and the scene builder are registered before Boot, because Boot is given only the
  // scene's name and needs the builder to be known under it.
  frontend::RegisterPopupPrefabs();
  SceneManager::RegisterScene(SceneLoader::kMenuScene, frontend::BuildMenuScene);
  engine.Boot(SceneLoader::kMenuScene);
  // One frame runs before the Menu object is looked up, and a missing menu ends the benchmark with
  // an error rather than timing an empty scene.
  engine.Step(1.0 / 60);
  const Ref<GameObject> menu = GameObject::Find("Menu");
  if (!menu) {
    state.SkipWithError("the menu scene has no Menu object");
    return;
  }
  AddEveryComponent(menu);
  // This untimed step takes the first frame of the newly activated components, so their start-up
  // work stays out of the measured loop.
  engine.Step(1.0 / 60);
  for (auto _ : state) engine.Step(1.0 / 60);
  // With the error code overload, a folder that cannot be deleted does not throw and the result
  // still stands.
  std::error_code ec;
  std::filesystem::remove_all(user, ec);
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace menu_bench
