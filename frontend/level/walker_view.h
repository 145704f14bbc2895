#pragma once

// WalkerView: the world view of a walker, the agent bought with command 50 that walks the
// surface towards a deposit. The sprite stands at the walker's surface x and faces the way it
// moves (a walker standing still keeps its facing); its animation state follows the walker's
// events: 2 walking, 3 arrived and working, 4 the working variant reached after 2 to 10 s of
// state 3 (the engine's generator, never the level's), 0 after a work cycle, 1 while the
// walker's wait is longer than the current animation plus a second. It sheds a particle at each
// work cycle, shows a pooled surface marker while the camera looks below the surface and the
// working walker is off screen, and fades out (then goes) once its deposit is empty. It only
// reads the level.
//
//   Ref<WalkerView> view = Object::Instantiate(prefab->As<WalkerView>(), level->transform());
//   view->levelScript = level;  view->views = levelViews;
//   view->Bind(walker);   // while the view's object is inactive; then activate it
//
// The walker's members and events as this view names them: the surface x is Walker::X, arrived
// is IsDone with the Finished event, moved is Moved, a work cycle is PointReached (its wait ran
// out), the work countdown is WaitTimer, the store is Store(). The deposit raises no event when
// it runs dry: the view reads its contents each frame (both kinds at 0 or below). The animator
// keeps no state machine here, so the drill timer and the state sync are parts of the view that
// it runs each frame, in the states where the controller would run them. Main thread only.

#include <cstdint>
#include <functional>

#include "base/event.h"
#include "platform/engine/core/color.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/render/sprite_renderer.h"

namespace simulation {
class Walker;
}

namespace frontend {

class LevelScript;
class LevelViews;
class WalkerView;

// Moves the view from state 3 to state 4 after a random time.
struct WalkerDrillTimer {
  float elapsed = 0.0f;
  float duration = 0.0f;
  static constexpr float kMinSeconds = 2.0f;
  static constexpr float kMaxSeconds = 10.0f;
  void OnStateEnter(WalkerView& view);
  void OnStateUpdate(WalkerView& view);
};

// Keeps the view's state in line with the walker's record.
struct WalkerStateSync {
  void OnStateUpdate(WalkerView& view);
};

class WalkerView final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(WalkerView);

  // The animator's integer parameter that mirrors the state.
  static constexpr const char* kStateParameter = "State";
  // Seconds before a walker found outside the level goes.
  static constexpr float kOutsideRemoveSeconds = 1.0f;
  // The particle's size per unit of the configured walker value (WalkerSpeed).
  static constexpr float kParticleSizeFactor = 20.0f;

  // ---- Settings ----
  platform::engine::Ref<LevelScript> levelScript;
  platform::engine::Ref<LevelViews> views;
  platform::engine::Ref<platform::engine::ParticleSystem> particles;
  platform::engine::Ref<platform::engine::Animator> animator;
  platform::engine::Ref<platform::engine::SpriteRenderer> sprite;
  float fadeTime = 5.0f;
  // Seconds of the current animation (the animator keeps no clips here).
  float animationLength = 1.0f;
  // The marker's prefab path in the level's object pool.
  const char* markerPrefab = nullptr;

  // ---- State ----
  int32_t State() const { return state_; }
  void SetState(int32_t n);
  const simulation::Walker* Walker() const { return walker_; }
  bool FadeRequested() const { return fadeRequested_; }
  const platform::engine::Ref<platform::engine::GameObject>& Marker() const { return marker_; }
  // The view's x lies strictly inside the level camera's width.
  bool IsWithinView() const;
  // The last particle emitted: its size and downward speed.
  float LastParticleSize() const { return lastParticleSize_; }

  void Bind(const simulation::Walker& walker);
  // Returns the marker to the pool and destroys the view.
  void Remove();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  friend struct WalkerDrillTimer;
  friend struct WalkerStateSync;
  void OnArrived();
  void OnMoved();
  void OnCycle();
  void OnPauseChanged(bool paused);
  void UpdateMarker(float x);
  bool StoreRanDry() const;
  platform::engine::IEnumerator Fade(float duration);

  const simulation::Walker* walker_ = nullptr;
  int32_t state_ = 2;
  bool fadeRequested_ = false;
  bool fading_ = false;
  bool leaving_ = false;
  platform::engine::Ref<platform::engine::GameObject> marker_;
  WalkerDrillTimer drillTimer_;
  WalkerStateSync stateSync_;
  int32_t timedState_ = -1;
  float lastParticleSize_ = 0.0f;
  base::Subscription moved_;
  base::Subscription cycle_;
  base::Subscription arrived_;
  base::Subscription paused_;
};

}  // namespace frontend
