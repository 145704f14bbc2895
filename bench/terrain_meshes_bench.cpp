// The level's two terrain meshes, built for the large level (224 x 120 cells of 5 units).
//
// BM_TerrainMeshBuild: TerrainMeshView::BuildMesh making a new mesh (322,560 vertices, each
// triangle's colour drawn). BM_TerrainMarginMeshBuild: TerrainMarginMesh::Build with the default
// margins of 10 columns on each side and 10 rows below (380,640 vertices, the grid's cells in
// the view's colours). Budget: each under 5 ms; both are built only when the grid changes (a
// second BuildMesh of the same grid returns the mesh it has, BM_TerrainMeshBuildAgain).
// Frames run between iterations, untimed, so the replaced meshes are swept.
// BM_TerrainMeshesDrawnFrame: an engine frame that draws the underground as the level scene does
// (the margin's mesh, which covers the grid in the terrain's colours; the terrain's own renderer
// is off), the whole level in view, with the window backend's software renderer into an
// offscreen 1280 x 960 target: what the underground costs each frame in the window.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "frontend/app/scene_loader.h"
#include "frontend/level/grid_math.h"
#include "frontend/level/level_scene.h"
#include "frontend/level/level_script.h"
#include "frontend/level/terrain_margin_mesh.h"
#include "frontend/level/terrain_mesh_view.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/scene_manager.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/render/render_system.h"
#include "platform/engine/sdl/sdl_renderer.h"
#include "platform/engine/sdl/sdl_window.h"
#include "testing/simulation/sample_levels.h"
#include "testing/source_tree/source_tree.h"

namespace terrain_meshes_bench {

namespace {

using frontend::LevelScript;
using frontend::SceneLoader;
using frontend::TerrainMarginMesh;
using frontend::TerrainMeshView;
using namespace platform::engine;

constexpr double kFrame = 1.0 / 30.0;

struct LargeLevel {
  std::unique_ptr<Engine> engine;
  Ref<TerrainMeshView> view;
};

// The large level running in a bare level scene, with the terrain view on its object.
LargeLevel StartLargeLevel() {
  EngineConfig config;
  config.dataRoot = ::testing_support::SourcePath("data");
  config.userRoot = std::filesystem::temp_directory_path() / "deposits-terrain-bench";
  LargeLevel level{std::make_unique<Engine>(config), nullptr};
  SceneManager::RegisterScene(SceneLoader::kTitleScene, [](Scene&) {});
  SceneManager::RegisterScene(SceneLoader::kGameScene, [](Scene&) {
    auto object = GameObject::Create(frontend::kLevelObjectName);
    object->AddComponent<AudioSource>();
    object->AddComponent<LevelScript>();
  });
  level.engine->Boot(SceneLoader::kTitleScene);
  level.engine->Step(kFrame);
  SceneLoader::ResetLaunchState();
  SceneLoader::SetLaunchData(simulation::testing_support::LoadSetup("large", 7),
                             simulation::testing_support::LoadConfig("large"), {}, 0);
  SceneLoader::State().RecordedCommands.reset();
  SceneLoader::State().HasLevelSetup = true;
  SceneLoader::LoadSceneDirect(SceneLoader::kGameScene, false);
  level.engine->Step(kFrame);
  level.engine->Step(kFrame);
  LevelScript* script = LevelScript::Current();
  if (script == nullptr || !script->Query().HasLevel()) return level;
  frontend::GridMath::SetScaleFactors(32.0f, 3840.0f, script->Query().Config().HalfWidth.ToFloat());
  level.view = GameObject::Create("Terrain")->AddComponent<TerrainMeshView>();
  level.view->levelScript = Ref<LevelScript>(script);
  return level;
}

void BM_TerrainMeshBuild(benchmark::State& state) {
  LargeLevel level = StartLargeLevel();
  if (!level.view) {
    state.SkipWithError("the large level did not start");
    return;
  }
  int64_t vertices = 0;
  for (auto _ : state) {
    state.PauseTiming();
    level.view->meshFilter = nullptr;  // forget the mesh: the next build makes a new one
    level.engine->Step(kFrame);
    state.ResumeTiming();
    const Ref<Mesh> mesh = level.view->BuildMesh();
    vertices = mesh->vertexCount();
  }
  state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_TerrainMeshBuild)->Unit(benchmark::kMillisecond);

void BM_TerrainMeshBuildAgain(benchmark::State& state) {
  LargeLevel level = StartLargeLevel();
  if (!level.view) {
    state.SkipWithError("the large level did not start");
    return;
  }
  level.view->BuildMesh();
  for (auto _ : state) benchmark::DoNotOptimize(level.view->BuildMesh());
}
BENCHMARK(BM_TerrainMeshBuildAgain)->Unit(benchmark::kMicrosecond);

void BM_TerrainMarginMeshBuild(benchmark::State& state) {
  LargeLevel level = StartLargeLevel();
  if (!level.view) {
    state.SkipWithError("the large level did not start");
    return;
  }
  level.view->BuildMesh();
  Ref<GameObject> object = GameObject::Create("Margin");
  object->AddComponent<MeshRenderer>()->SetSharedMaterial(
      Material::Create(Shader::Find("Terrain")));
  const Ref<TerrainMarginMesh> margin = object->AddComponent<TerrainMarginMesh>();
  margin->view = level.view;
  level.engine->Step(kFrame);  // its start builds once
  for (auto _ : state) {
    margin->Build();
    benchmark::DoNotOptimize(margin->Filter());  // made when read
  }
  state.counters["vertices"] = static_cast<double>(margin->Filter()->sharedMesh()->vertexCount());
}
BENCHMARK(BM_TerrainMarginMeshBuild)->Unit(benchmark::kMillisecond);

void BM_TerrainMeshesDrawnFrame(benchmark::State& state) {
  LargeLevel level = StartLargeLevel();
  if (!level.view) {
    state.SkipWithError("the large level did not start");
    return;
  }
  const Ref<Material> material = Material::Create(Shader::Find("Terrain"));
  level.view->BuildMesh();
  Ref<GameObject> object = GameObject::Create("Margin");
  object->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
  object->AddComponent<TerrainMarginMesh>()->view = level.view;
  // The level camera's default view: 120 x 67.5 units from the surface down.
  Ref<GameObject> cameraObject = GameObject::Create("LevelCamera");
  cameraObject->SetTag("MainCamera");
  cameraObject->transform()->SetPosition(Vector3(0.0f, -33.75f, -10.0f));
  cameraObject->AddComponent<Camera>()->SetOrthographicSize(33.75f);
  sdl::Window target{sdl::WindowOptions::Offscreen(1280, 960)};
  auto renderer = std::make_shared<sdl::SdlRenderer>(target.renderer(), nullptr);
  Rendering::SetRenderer(renderer);
  level.engine->Step(kFrame);  // the margin's start builds it
  for (auto _ : state) level.engine->Step(kFrame);
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  Rendering::SetRenderer(nullptr);
  renderer.reset();  // before the target: it frees its textures
}
BENCHMARK(BM_TerrainMeshesDrawnFrame)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace terrain_meshes_bench
