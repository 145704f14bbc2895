/*
 * Loads the preview scene on demand, gives recorded previews to its hidden level and draws that
 * level into a texture while it shows. Images reach it through the installed source, which
 * forwards to the instance held in per-engine state; Awake publishes that instance and OnDestroy
 * withdraws it. The renderer's Render prepares the level, the camera and the target texture, while
 * the drawing itself happens in LateUpdate, once everything under the root has been put on the
 * preview layer.
 */
#include "frontend/level/replay_preview_renderer.h"

#include <exception>
#include <string>
#include <vector>

#include "frontend/level/level_scene.h"
#include "frontend/level/level_view_prefabs.h"
#include "frontend/util/layer_masks.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/engine_local.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/scene_manager.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/render_system.h"

namespace frontend {

using namespace platform::engine;

namespace {

struct PreviewState {
  base::Event<> ready;
  Ref<ReplayPreviewRenderer> instance;
  // Set by the first request and still true after the load has finished, so it also means "already
  // loaded". OnDestroy clears it, which lets a later EnsureLoaded start again.
  bool loading = false;
  bool ready_ = false;
  std::shared_ptr<AsyncOperation> load;
  base::Subscription loaded;
};

PreviewState& State() { return EngineLocal<PreviewState>::Get(); }

// The images' face of the renderer.
class RendererSource final : public ReplayPreviewSource {
 public:
  bool IsLoading() const override { return ReplayPreviewRenderer::IsLoading(); }
  bool IsReady() const override { return ReplayPreviewRenderer::IsReady(); }
  void EnsureLoaded() override { ReplayPreviewRenderer::EnsureLoaded(); }
  base::Event<>& Ready() override { return ReplayPreviewRenderer::Ready(); }
  void Render(const std::shared_ptr<const ReplayPreviewData>& data,
              const Ref<RenderTexture>& texture) override {
    // Until the scene's Awake has run there is no instance and the request is dropped, not queued;
    // a caller that still wants its picture has to ask again after Ready.
    if (const Ref<ReplayPreviewRenderer> r = ReplayPreviewRenderer::Instance())
      r->Render(data, texture);
  }
  void Hide() override {
    if (const Ref<ReplayPreviewRenderer> r = ReplayPreviewRenderer::Instance()) r->Hide();
  }
  Ref<Camera> PreviewCamera() const override {
    const Ref<ReplayPreviewRenderer> r = ReplayPreviewRenderer::Instance();
    return r ? r->camera : Ref<Camera>();
  }
};

// Covers the object and its whole subtree. The layer is written only where it differs, since this
// runs in every frame the preview shows and usually finds nothing to change.
void SetLayerRecursively(Transform& t, int32_t layer) {
  if (t.gameObject()->layer() != layer) t.gameObject()->SetLayer(layer);
  for (int32_t i = 0; i < t.childCount(); ++i) SetLayerRecursively(*t.GetChild(i), layer);
}

}  // namespace

base::Event<>& ReplayPreviewRenderer::Ready() { return State().ready; }
Ref<ReplayPreviewRenderer> ReplayPreviewRenderer::Instance() { return State().instance; }
bool ReplayPreviewRenderer::IsLoading() { return State().loading; }
bool ReplayPreviewRenderer::IsReady() { return State().ready_; }

void ReplayPreviewRenderer::InstallSource() {
  // The source has no state of its own and, as a function-local static, lives until the process
  // ends, so the pointer given to Install stays valid and installing again does no harm.
  static RendererSource source;
  ReplayPreviewSource::Install(&source);
}

void ReplayPreviewRenderer::EnsureLoaded() {
  PreviewState& s = State();
  if (s.loading) return;
  s.loading = true;
  // Additive, so the scene the player is in stays open.
  s.load = SceneManager::LoadSceneAsync(kSceneName, LoadSceneMode::Additive);
  if (!s.load) return;
  s.loaded = s.load->completed().Subscribe([](AsyncOperation&) {
    base::Event<>& ready = State().ready;
    if (ready.HasSubscribers()) ready.Raise();
  });
}

void ReplayPreviewRenderer::Awake() {
  PreviewState& s = State();
  s.instance = Ref<ReplayPreviewRenderer>(this);
  s.ready_ = true;
  // The hidden level stays inactive until the first Render switches its root on.
  if (root) root->SetActive(false);
  // The renderer's object is not a child of the root, so each of the two has to be kept across
  // scene changes separately.
  Object::DontDestroyOnLoad(gameObject());
  if (root) Object::DontDestroyOnLoad(root);
}

void ReplayPreviewRenderer::OnDestroy() {
  PreviewState& s = State();
  if (s.instance.get() == this) s.instance = nullptr;
  s.loading = false;
  s.ready_ = false;
}

void ReplayPreviewRenderer::Render(const std::shared_ptr<const ReplayPreviewData>& data,
                                   const Ref<RenderTexture>& texture) {
  // Without usable data or a wired scene nothing changes: a preview that was already showing goes
  // on as before.
  if (data == nullptr || data->empty() || !levelScript || !root) return;
  shown_ = data;
  rangeStart = data->rangeStart;
  rangeEnd = data->rangeEnd;
  centreX = data->centre.x;
  centreY = data->centre.y;
  zoom = data->zoom;
  optionA = data->optionA;
  speed = data->speed;

  LevelScript& level = *levelScript;
  // These flags are set again on each render, ahead of the activation below, so the level cannot
  // start as an ordinary one.
  level.IsPreview = true;
  level.ViewerMode = true;
  level.DisableSaving = true;
  level.ReplayElementRecord.Record = data->replay->ToReplayRecord();
  level.ReplayElementRecord.Config =
      std::make_shared<const simulation::LevelConfig>(data->replay->recording->Config);
  level.ReplayElementRecord.PlaybackSpeed = speed;
  level.Director.StartTick = rangeStart;
  level.Director.EndTick = rangeEnd;
  level.Director.ShowSetup = optionA;

  if (camera) camera->SetTargetTexture(texture);
  // Activated only after the record, the tick range and the flags are in place, because a level
  // that has not started yet takes them up when it does.
  root->SetActive(true);
  if (cameraSetup) {
    cameraSetup->offsetX = centreX;
    cameraSetup->offsetY = centreY;
    // A zoom of 0 (a data asset made by hand) would give the camera no view at all.
    cameraSetup->zoom = zoom > 0.0f ? zoom : 1.0f;
    cameraSetup->Initialise();
    // For example, a centre of (5, 3) and a zoom of 0.5 put the camera at local x 5 and y 3 with
    // half of baseOrthographicSize.
    cameraSetup->ApplyOffsetAndZoom();
  }
  // A level that has started is built again from the new data; one that has not starts from it.
  try {
    if (level.IsSetUp) {
      level.EndLevel();
    } else if (level.HasFailed) {
      level.HasFailed = false;
      level.SetupLevel();
    }
  } catch (const std::exception& e) {
    // The failure stays on the level and in the log instead of reaching the image that asked. If
    // the level is not set up by then, the next Render sees the mark and tries again.
    level.HasFailed = true;
    Debug::LogException(e, Ref<Object>(levelScript));
  }
}

void ReplayPreviewRenderer::Hide() {
  if (root) root->SetActive(false);
}

// Repeated in each LateUpdate while the root is active, so that objects and cameras added since
// the last frame are caught too. The preview camera gets the preview bit alone (layer 30, so 1 <<
// 30), and the other cameras lose that bit but keep the rest of their mask.
void ReplayPreviewRenderer::KeepOnPreviewLayer() {
  if (root) SetLayerRecursively(*root->transform(), kPreviewLayer);
  const int32_t bit = LayerMasks::FromLayers({kPreviewLayer});
  for (const Ref<Camera>& c : Camera::allCameras()) {
    if (c.get() == camera.get()) {
      c->cullingMask = bit;
    } else if ((c->cullingMask & bit) != 0) {
      c->cullingMask &= LayerMasks::AllExcept({kPreviewLayer});
    }
  }
}

void ReplayPreviewRenderer::LateUpdate() {
  if (!root || !root->activeSelf()) return;
  KeepOnPreviewLayer();
  // The camera set-up's own start puts the base size back; the data's frame holds every frame.
  if (cameraSetup && cameraSetup->camera) cameraSetup->ApplyOffsetAndZoom();
  // The count rises only when the camera really draws, so it can stand still while the level plays
  // on, for instance when the renderer wants no frames.
  if (camera && camera->targetTexture() && RenderSystem::Get().renderer().WantsFrames()) {
    camera->Render();
    ++renders_;
  }
}

void BuildReplayPreviewScene(Scene&) {
  RegisterLevelViewPrefabs();
  Ref<GameObject> rootObject = GameObject::Create(ReplayPreviewRenderer::kRootName);
  Ref<GameObject> levelObject = GameObject::Create("PreviewLevel");
  levelObject->transform()->SetParent(rootObject->transform(), false);
  Ref<LevelScript> script = levelObject->AddComponent<LevelScript>();
  // Set here as well as in Render, so the level already counts as a preview before it has any
  // data.
  script->IsPreview = true;
  script->ViewerMode = true;
  script->DisableSaving = true;
  AddLevelTerrain(script, rootObject->transform());

  Ref<GameObject> cameraObject = GameObject::Create("PreviewCamera");
  cameraObject->transform()->SetParent(rootObject->transform(), false);
  cameraObject->transform()->SetLocalPosition(Vector3(0.0f, 0.0f, kLevelCameraZ));
  Ref<Camera> camera = cameraObject->AddComponent<Camera>();
  camera->backgroundColor = kLevelBackground;
  camera->cullingMask = LayerMasks::FromLayers({ReplayPreviewRenderer::kPreviewLayer});
  Ref<LevelCameraSetup> setup = cameraObject->AddComponent<LevelCameraSetup>();
  setup->levelScript = script;

  // Kept outside the root: as a child it would be switched off together with the level by Awake
  // and Hide.
  Ref<GameObject> rendererObject = GameObject::Create("ReplayPreviewRenderer");
  Ref<ReplayPreviewRenderer> renderer = rendererObject->AddComponent<ReplayPreviewRenderer>();
  renderer->camera = camera;
  renderer->levelScript = script;
  renderer->cameraSetup = setup;
  renderer->root = rootObject;
}

}  // namespace frontend
