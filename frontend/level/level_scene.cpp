#include "frontend/level/level_scene.h"

#include "frontend/app/busy_indicator.h"
#include "frontend/core/audio_volume_settings.h"
#include "frontend/level/campaign_definition_refresher.h"
#include "frontend/level/hud_shortcut.h"
#include "frontend/level/input_bindings.h"
#include "frontend/level/level_audio.h"
#include "frontend/level/level_camera_controller.h"
#include "frontend/level/level_camera_setup.h"
#include "frontend/level/level_developer_scene.h"
#include "frontend/level/level_hud_scene.h"
#include "frontend/level/level_scene_links.h"
#include "frontend/level/level_script.h"
#include "frontend/level/level_tools_scene.h"
#include "frontend/level/level_view_prefabs.h"
#include "frontend/level/pause_menu_scene.h"
#include "frontend/level/terrain_margin_mesh.h"
#include "frontend/level/terrain_mesh_view.h"
#include "frontend/level/tutorial_controller.h"
#include "frontend/level/tutorial_scene.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/line_renderer.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/ui/raycasters.h"

namespace frontend {

namespace {

platform::engine::Ref<platform::engine::GameObject> MeshObject(
    const char* name, int32_t order,
    const platform::engine::Ref<platform::engine::Transform>& parent) {
  using namespace platform::engine;
  Ref<GameObject> object = GameObject::Create(name);
  if (parent) object->transform()->SetParent(parent, false);
  Ref<MeshRenderer> renderer = object->AddComponent<MeshRenderer>();
  renderer->SetSharedMaterial(Material::Create(Shader::Find(kTerrainShader)));
  renderer->SetSortingOrder(order);
  return object;
}

// The level's sound: the ambience and the music, each on a source of its own that plays through
// its volume channel of the game's mixer (made when the run started; without it they play
// unmixed), with the clip names of the shipped data asset.
void AddLevelSound(const platform::engine::Ref<platform::engine::GameObject>& level,
                   const platform::engine::Ref<LevelScript>& script) {
  using namespace platform::engine;
  const Ref<LevelAudioClipsAsset> asset =
      Resources::Load<LevelAudioClipsAsset>(LevelAudioClipsAsset::kPath);
  const LevelAudioClips clips = asset ? asset->clips : LevelAudioClips{};
  const Ref<AudioVolumeSettings> volumes = Object::FindObjectOfType<AudioVolumeSettings>();
  const auto source = [&](const char* name, int32_t channel) {
    const Ref<GameObject> go = GameObject::Create(name);
    go->transform()->SetParent(level->transform(), false);
    const Ref<AudioSource> audio = go->AddComponent<AudioSource>();
    audio->playOnAwake = false;
    if (volumes) audio->outputAudioMixerGroup = volumes->GroupOf(channel);
    return go;
  };
  source("Ambience", AudioVolumeSettings::kAmbienceChannel)->AddComponent<LevelAmbience>()->Clips =
      clips;
  const Ref<LevelMusic> music =
      source("Music", AudioVolumeSettings::kMusicChannel)->AddComponent<LevelMusic>();
  music->Level = script;
  music->Clips = clips;
}

}  // namespace

void AddLevelTerrain(const platform::engine::Ref<LevelScript>& script,
                     const platform::engine::Ref<platform::engine::Transform>& parent) {
  using platform::engine::Ref;
  Ref<platform::engine::GameObject> terrainObject =
      MeshObject(kTerrainObjectName, kTerrainSortingOrder, parent);
  // The margin draws the grid's cells too, in the terrain's own colours: drawn under it, the
  // terrain's mesh would only be drawn over (a third of a large level's frame in the window).
  terrainObject->GetComponent<platform::engine::MeshRenderer>()->SetEnabled(false);
  Ref<TerrainMeshView> terrain = terrainObject->AddComponent<TerrainMeshView>();
  // Nothing draws its mesh: it only draws the cells' colours, which the margin continues.
  terrain->buildsMesh = false;
  script->SurfaceMesh = terrain;
  Ref<TerrainMarginMesh> margin =
      MeshObject(kTerrainMarginObjectName, kTerrainMarginSortingOrder, parent)
          ->AddComponent<TerrainMarginMesh>();
  margin->view = terrain;
  // Under the margin (its points are world points), so it goes wherever the margin goes.
  Ref<platform::engine::GameObject> lineObject =
      platform::engine::GameObject::Create(kDepthLineObjectName);
  lineObject->transform()->SetParent(margin->transform(), false);
  Ref<platform::engine::LineRenderer> line =
      lineObject->AddComponent<platform::engine::LineRenderer>();
  line->SetSortingOrder(kDepthLineSortingOrder);
  line->startColor = line->endColor = kDepthLineColour;
  margin->depthLine = line;
}

void BuildLevelScene(platform::engine::Scene&) {
  using namespace platform::engine;
  RegisterLevelViewPrefabs();
  // Found or made before the level object, so that the input is polled before the level and its
  // buttons read it in each frame.
  InputBindings::Instance();
  auto level = GameObject::Create(kLevelObjectName);
  level->AddComponent<AudioSource>();
  level->AddComponent<TutorialController>();
  Ref<LevelScript> script = level->AddComponent<LevelScript>();
  level->AddComponent<HudShortcut>();
  // An online campaign's level takes a changed definition when the game regains focus.
  level->AddComponent<CampaignDefinitionRefresher>();
  AddLevelTerrain(script, nullptr);
  // The level camera, made after the level so that it starts once the level is set up; the
  // node views take the pointer through its raycaster.
  Ref<GameObject> cameraObject = GameObject::Create(kLevelCameraName);
  cameraObject->SetTag("MainCamera");
  cameraObject->transform()->SetPosition(Vector3(0.0f, 0.0f, kLevelCameraZ));
  Ref<Camera> camera = cameraObject->AddComponent<Camera>();
  camera->backgroundColor = kLevelBackground;
  cameraObject->AddComponent<LevelCameraSetup>()->levelScript = script;
  Ref<LevelCameraController> controller = cameraObject->AddComponent<LevelCameraController>();
  controller->levelScript = script;
  controller->camera = camera;
  cameraObject->AddComponent<Physics2DRaycaster>();
  BuildPauseMenu(level);
  BuildLevelTools(level, camera);
  BuildLevelHud(level);
  BuildTutorialScene(level, controller);
  // The links would search the whole scene for it at their start.
  for (const Ref<LevelSceneLinks>& links : level->GetComponents<LevelSceneLinks>()) {
    links->cameraController = controller;
  }
  BuildLevelDeveloperTools(level, camera);
  AddLevelSound(level, script);
  // Its waiting line stands over the tool bar's prices, not on them.
  BuildBusyIndicator(level_tools_scene::kBarReach);
}

}  // namespace frontend
