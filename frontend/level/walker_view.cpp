/*
 * Shows one simulated walker as a sprite on the surface and removes it when its work is over. The
 * number in state_ ties everything together: the walker's events and the two small behaviours set
 * it, the animator receives it, and Update uses it to choose which behaviour runs and whether the
 * view may go. Bind has to come first, as Update does nothing without a walker. The view ends by
 * leaving the level's width or by fading out after the walker's store has run dry.
 */
#include "frontend/level/walker_view.h"

#include <algorithm>

#include "frontend/core/pause_state.h"
#include "frontend/level/grid_math.h"
#include "frontend/level/level_script.h"
#include "frontend/level/level_views.h"
#include "frontend/level/object_pool.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/random.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/core/yield_instructions.h"
#include "simulation/model/level_config.h"
#include "simulation/model/observable_store.h"
#include "simulation/model/walker.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::GameObject;
using platform::engine::Ref;
using platform::engine::Time;
using platform::engine::Vector3;
using simulation::EventSender;

namespace {

Vector3 AtSurface(simulation::FixedQ16 x) {
  return GridMath::GridToWorld(simulation::FixedVector2(x, simulation::FixedQ16::Zero).ToPacked());
}

}  // namespace

// ---- The animator's two behaviours, run by the view ----

void WalkerDrillTimer::OnStateEnter(WalkerView& view) {
  // Update calls this on the first pass in state 3, so each new stay there draws a fresh duration.
  // SetState then changes nothing, as the view is already in 3.
  elapsed = 0.0f;
  duration = platform::engine::Random::Range(kMinSeconds, kMaxSeconds);
  view.SetState(3);
}

void WalkerDrillTimer::OnStateUpdate(WalkerView& view) {
  (void)view;
  elapsed += Time::deltaTime();
  if (elapsed >= duration) {
    view.SetState(4);
    elapsed = 0.0f;
  }
}

// Polled in every state except 3 and 4, so a finished walker gets back to 3 even if a later event
// set another number.
void WalkerStateSync::OnStateUpdate(WalkerView& view) {
  if (view.walker_ == nullptr) {
    platform::engine::Debug::LogError("WalkerStateSync: the walker view has no walker");
    return;
  }
  const simulation::Walker& walker = *view.walker_;
  if (walker.IsDone) {
    view.SetState(3);
    return;
  }
  // With an animationLength of 2, a wait of 3.5 switches to state 1, while a wait of 2.8 is too
  // short and leaves the state alone.
  if (walker.WaitTimer.ToFloat() > view.animationLength + 1.0f && view.state_ != 1) {
    view.SetState(1);
  }
}

// ---- The view ----

void WalkerView::Awake() {
  if (!animator) animator = GetComponent<platform::engine::Animator>();
  if (!sprite) sprite = GetComponent<platform::engine::SpriteRenderer>();
}

void WalkerView::OnEnable() {
  // The number is sent again here because SetState skips values that have not changed.
  if (animator) animator->SetInteger(kStateParameter, state_);
  paused_ =
      PauseState::PauseChanged().Subscribe([this](bool paused, bool) { OnPauseChanged(paused); });
  // The event reports changes only, so a view enabled during a pause has to read the current value
  // itself.
  OnPauseChanged(PauseState::IsPaused());
}

void WalkerView::OnDisable() { paused_.Reset(); }

void WalkerView::OnPauseChanged(bool paused) {
  if (animator) animator->speed = paused ? 0.0f : 1.0f;
}

// Being a no-op for the same number, it can be called every frame. The state is stored even
// without an animator, since Update branches on it.
void WalkerView::SetState(int32_t n) {
  if (n == state_) return;
  state_ = n;
  if (animator) animator->SetInteger(kStateParameter, n);
}

void WalkerView::Bind(const simulation::Walker& walker) {
  // Only the address is kept, so the walker must outlive the view's use of it. The cast is there
  // to subscribe; the view does not otherwise change the walker.
  walker_ = &walker;
  simulation::Walker& events = const_cast<simulation::Walker&>(walker);
  moved_ = events.Moved.Subscribe(
      [this](EventSender, const simulation::WalkerEventArgs&) { OnMoved(); });
  cycle_ = events.PointReached.Subscribe(
      [this](EventSender, const simulation::WalkerEventArgs&) { OnCycle(); });
  arrived_ = events.Finished.Subscribe(
      [this](EventSender, const simulation::WalkerEventArgs&) { OnArrived(); });
  transform()->SetLocalPosition(AtSurface(walker.X));
  // A walker already there when the view is made (a level built again) works at once.
  if (walker.IsDone) SetState(3);
}

bool WalkerView::IsWithinView() const {
  platform::engine::Camera* camera = views ? views->Camera() : nullptr;
  if (camera == nullptr || platform::engine::Screen::height() <= 0) return false;
  // The orthographic size is half the view's height, so size 6 on a 1600 by 800 screen gives a
  // half width of 12.
  const float half = camera->orthographicSize() *
                     static_cast<float>(platform::engine::Screen::width()) /
                     static_cast<float>(platform::engine::Screen::height());
  const float cx = camera->transform()->position().x;
  const float x = transform()->position().x;
  return cx - half < x && x < cx + half;
}

// Needs a bound walker, which Update has checked. Both contents must be used up; a walker without
// a store never counts as dry.
bool WalkerView::StoreRanDry() const {
  const simulation::ObservableStore* store = walker_->Store();
  return store != nullptr && store->Contents.First.raw <= 0 && store->Contents.Second.raw <= 0;
}

void WalkerView::Update() {
  // Once leaving_ is set the delayed Destroy is pending, and returning here keeps it from being
  // requested again each frame.
  if (walker_ == nullptr || leaving_) return;
  const Vector3 p = AtSurface(walker_->X);
  if (sprite) {
    const float current = transform()->position().x;
    // Must run before the position is written, because it compares the new x with the old: going
    // from 5 to 4.8 flips the sprite, and standing still keeps its facing.
    if (p.x != transform()->localPosition().x) sprite->flipX = p.x < transform()->localPosition().x;
    (void)current;
  }
  transform()->SetLocalPosition(p);
  UpdateMarker(p.x);

  // The animator's behaviours, in the states whose controller runs them.
  if (state_ == 3 && timedState_ != 3) drillTimer_.OnStateEnter(*this);
  if (state_ == 3) drillTimer_.OnStateUpdate(*this);
  timedState_ = state_;
  if (state_ != 3 && state_ != 4) stateSync_.OnStateUpdate(*this);

  // Latched: a store found empty in any state still leads to the fade once the view reaches state
  // 3 or 4, even if the store has been refilled by then.
  if (!fadeRequested_ && StoreRanDry()) fadeRequested_ = true;
  if (state_ != 3 && state_ != 4) return;
  const simulation::FixedQ16 half = levelScript && levelScript->Query().HasLevel()
                                        ? levelScript->Query().Config().HalfWidth
                                        : simulation::FixedQ16::Zero;
  // The edge itself is inside: with a half width of 20, a walker at 20 stays and one at 20.5 goes.
  if (walker_->X < -half || half < walker_->X) {
    leaving_ = true;
    platform::engine::Object::Destroy(Ref<platform::engine::Object>(gameObject()),
                                      kOutsideRemoveSeconds);
    return;
  }
  if (fadeRequested_ && !fading_) {
    // Set before the coroutine starts, so later frames do not start a second fade.
    fading_ = true;
    StartCoroutine(Fade(fadeTime), "Fade");
  }
}

void WalkerView::UpdateMarker(float x) {
  platform::engine::Camera* camera = views ? views->Camera() : nullptr;
  const bool show = sprite && !sprite->isVisible() && IsWithinView() &&
                    (state_ == 3 || state_ == 4) && camera != nullptr &&
                    camera->transform()->position().y <= 0.0f;
  if (!show) {
    if (marker_) marker_->SetActive(false);
    return;
  }
  // Tried again on each call until a marker exists, but only for a prefab the registry knows.
  if (!marker_ && markerPrefab != nullptr && levelScript && levelScript->LevelPool &&
      platform::engine::PrefabRegistry::Contains(markerPrefab)) {
    marker_ = levelScript->LevelPool->Spawn(
        platform::engine::Resources::Load<platform::engine::Prefab>(markerPrefab));
  }
  if (!marker_) return;
  marker_->SetActive(true);
  const Ref<platform::engine::Transform> theme = levelScript->transform();
  if (!(marker_->transform()->parent() == theme)) {
    marker_->transform()->SetParent(theme, false);
    marker_->transform()->SetLocalPosition(Vector3());
  }
  // The marker follows the walker's x at the height of the level object.
  marker_->transform()->SetPosition(Vector3(x, theme->position().y, 0.0f));
}

platform::engine::IEnumerator WalkerView::Fade(float duration) {
  // A duration of 2 gives a rate of 0.5, so a 0.1 second frame adds 0.05 to t. Zero or less uses a
  // huge rate, which ends the fade on the first frame that takes any time.
  const float rate = duration > 0.0f ? 1.0f / duration : 1.0e9f;
  const Color start = sprite ? sprite->color : Color::white();
  const Color end(start.r, start.g, start.b, 0.0f);
  float t = 0.0f;
  while (t <= 1.0f) {
    t += Time::deltaTime() * rate;
    // The last step usually passes 1, and the clamp keeps the alpha from going below zero.
    const float k = std::clamp(t, 0.0f, 1.0f);
    if (sprite) {
      sprite->color = Color(start.r + (end.r - start.r) * k, start.g + (end.g - start.g) * k,
                            start.b + (end.b - start.b) * k, start.a + (end.a - start.a) * k);
    }
    co_yield nullptr;
  }
  if (sprite) {
    // Hidden before its colour is restored; the other way round the sprite could be seen at full
    // strength again.
    sprite->gameObject()->SetActive(false);
    sprite->color = start;
  }
  Remove();
}

void WalkerView::Remove() {
  if (marker_) {
    if (levelScript && levelScript->LevelPool) levelScript->LevelPool->Despawn(marker_);
    if (marker_) marker_->SetActive(false);
    marker_ = nullptr;
  }
  platform::engine::Object::Destroy(Ref<platform::engine::Object>(gameObject()));
}

// ---- The walker's events ----

void WalkerView::OnArrived() {
  // A walker that arrives during a restore is removed at once, without the working state or the
  // arrival sound.
  if (levelScript && levelScript->IsRestoring) {
    platform::engine::Object::Destroy(Ref<platform::engine::Object>(gameObject()));
    return;
  }
  SetState(3);
  if (walker_->Store() != nullptr && levelScript && !levelScript->ViewerMode && views) {
    views->Play(views->SoundSet.WalkerArrivedClip);
  }
}

void WalkerView::OnMoved() { SetState(2); }

void WalkerView::OnCycle() {
  if (!(levelScript && levelScript->IsRestoring) && particles && levelScript &&
      levelScript->Query().HasLevel()) {
    // Size and speed both scale with the configured walking speed, so the dust matches the pace.
    const float v = levelScript->Query().Config().WalkerSpeed.ToFloat();
    lastParticleSize_ = kParticleSizeFactor * v;
    particles->main.startSize = lastParticleSize_;
    particles->main.startSpeed = v;
    particles->Emit(1);
  }
  // States 2, 3 and 4 fall back to 0, while 0 and 1 stay. A walker that is already done is
  // returned to 3 by the state sync on the next Update.
  if (state_ > 1) SetState(0);
}

}  // namespace frontend
