/*
 * Keeps one vehicle sprite in step with its wagon. Each unpaused frame copies position, facing,
 * tank level and wheel angle from the simulation, while relay events change market, look and draw
 * order in between. Start reads the market once and relies on events afterwards, so levelScript
 * and timedObject must be set before it runs. The mode and the level's tier counter together
 * choose the sprites; the tier counter also picks the fill bar's geometry.
 */
#include "frontend/level/timed_object_view.h"

#include <algorithm>
#include <cmath>

#include "frontend/core/pause_state.h"
#include "frontend/level/grid_math.h"
#include "frontend/level/level_script.h"
#include "platform/engine/core/mathf.h"
#include "platform/engine/core/quaternion.h"
#include "platform/engine/core/time.h"
#include "simulation/model/fixed_vector2.h"
#include "simulation/model/level_state.h"
#include "simulation/model/timed_object.h"

namespace frontend {

using platform::engine::Quaternion;
using platform::engine::Ref;
using platform::engine::Vector3;

// The result is added to look * 3 in RefreshSprites, so it has to stay within 0 to 2 or it would
// reach into the other look's sprites.
int32_t TimedObjectView::ModeOf(int32_t marketCode) {
  switch (marketCode) {
    case 1:
      return 0;
    case 2:
      return 1;
    default:
      return 2;
  }
}

bool TimedObjectView::IsUpgraded() const {
  return levelScript && levelScript->Query().HasLevel() &&
         levelScript->Query().State().TierCounter > 0;
}

void TimedObjectView::SetPaused(bool paused) {
  if (animator) animator->speed = paused ? 0.0f : 1.0f;
}

void TimedObjectView::BringToFront() {
  for (const Ref<platform::engine::Renderer>& r : renderers) {
    // Adds to the current order, so later purchases accumulate: an order of 0 becomes 4, then 8.
    if (r) r->SetSortingOrder(r->sortingOrder() + kFrontSteps);
  }
}

void TimedObjectView::RefreshSprites() {
  const int32_t look = IsUpgraded() ? 0 : 1;
  // Upgraded in mode 1 gives body 1 and sign 7; basic in mode 2 gives body 5 and sign 11. An unset
  // sprite leaves the previous one showing.
  const std::size_t body = static_cast<std::size_t>(look * 3 + mode_);
  if (bodyRenderer && sprites[body]) bodyRenderer->SetSprite(sprites[body]);
  if (signRenderer && sprites[6 + body]) signRenderer->SetSprite(sprites[6 + body]);
  if (basicWheel) basicWheel->SetActive(look == 1);
  if (upgradedWheelA) upgradedWheelA->SetActive(look == 0);
  if (upgradedWheelB) upgradedWheelB->SetActive(look == 0);
}

void TimedObjectView::OnWagonChanged(const simulation::TimedObject* wagon) {
  // The relay reports every wagon's routing. The null test is needed too, since a view without a
  // wagon would match a null argument.
  if (wagon == nullptr || wagon != timedObject) return;
  mode_ = ModeOf(wagon->MarketCode);
  RefreshSprites();
}

void TimedObjectView::SetFill(float fraction) {
  if (!fillBar) return;
  const bool upgraded = IsUpgraded();
  Vector3 p = fillBar->localPosition();
  p.x = upgraded ? fillXUpgraded : fillXBasic;
  fillBar->SetLocalPosition(p);
  fillBar->SetLocalScale(Vector3(upgraded ? fillWidthUpgraded : fillWidthBasic, fraction, 1.0f));
}

void TimedObjectView::RotateWheels(float x) {
  if (!basicWheel) return;
  // At x = 10 the target is -50 degrees; the step toward it is limited by wheelTurnSpeed, 0.1
  // degrees in a 0.02 second frame at the default speed.
  const Quaternion target = Quaternion::Euler(0.0f, 0.0f, -5.0f * x);
  const Quaternion turned =
      Quaternion::RotateTowards(basicWheel->transform()->localRotation(), target,
                                wheelTurnSpeed * platform::engine::Time::deltaTime());
  // All wheels take the basic wheel's angle, hidden or not, so a change of look keeps the
  // rotation.
  for (const Ref<platform::engine::GameObject>& wheel :
       {basicWheel, upgradedWheelA, upgradedWheelB}) {
    if (wheel) wheel->transform()->SetLocalRotation(turned);
  }
}

void TimedObjectView::Start() {
  if (!animator) animator = GetComponent<platform::engine::Animator>();
  SetFill(0.0f);
  if (!levelScript || !levelScript->Query().HasLevel()) return;
  LevelRelay& relay = levelScript->Relay();
  if (levelScript->UsesAltPalette() && animator) {
    overrideController =
        platform::engine::AnimatorOverrideController::Create(animator->runtimeAnimatorController);
    animator->runtimeAnimatorController = overrideController;
    overrideController->Set(kDriveClip, altClipA);
    overrideController->Set(kIdleClip, altClipB);
  }
  subscriptions_.push_back(relay.TimedObjectRouted.Subscribe(
      [this](simulation::EventSender, const simulation::TimedObjectEventArgs& e) {
        OnWagonChanged(e.Wagon);
      }));
  subscriptions_.push_back(relay.TierBought.Subscribe(
      [this](simulation::EventSender, const simulation::TierBoughtEventArgs&) {
        RefreshSprites();
      }));
  if (timedObject == nullptr) return;
  // The wagon may have been routed before this view subscribed, so its present market is read
  // here.
  mode_ = ModeOf(timedObject->MarketCode);
  subscriptions_.push_back(relay.TimedObjectBought.Subscribe(
      [this](simulation::EventSender, const simulation::TimedObjectEventArgs& e) {
        // The wagon's own purchase is skipped, otherwise it would rise along with the older ones.
        if (e.Wagon != timedObject) BringToFront();
      }));
  RefreshSprites();
  subscriptions_.push_back(
      PauseState::PauseChanged().Subscribe([this](bool paused, bool) { SetPaused(paused); }));
}

void TimedObjectView::Update() {
  if (LevelScript::IsPaused() || timedObject == nullptr || !levelScript ||
      !levelScript->Query().HasLevel()) {
    return;
  }
  const Vector3 w = GridMath::GridToWorld(
      simulation::FixedVector2(timedObject->X, simulation::FixedQ16::Zero).ToPacked());
  const float x = transform()->position().x;
  // Must run before the position is overwritten below. A wagon standing still keeps its facing,
  // and only the sign of the x scale changes, not its size.
  if (!platform::engine::Mathf::Approximately(w.x, x)) {
    Vector3 s = transform()->localScale();
    s.x = w.x > x ? std::fabs(s.x) : -std::fabs(s.x);
    transform()->SetLocalScale(s);
  }
  transform()->SetLocalPosition(w);
  // The tank fills toward the tier's capacity.
  const simulation::LevelConfig& config = levelScript->Query().Config();
  const int32_t tier = levelScript->Query().State().TierCounter;
  float capacity = 0.0f;
  if (!config.TierCapacities.empty()) {
    // A tier past the table uses its last entry: with three capacities, tier 3 reads index 2.
    const std::size_t i = static_cast<std::size_t>(
        std::clamp<int64_t>(tier, 0, static_cast<int64_t>(config.TierCapacities.size()) - 1));
    capacity = config.TierCapacities[i].ToFloat();
  }
  const float contents = timedObject->Contents.First.ToFloat();
  // Contents above the capacity show a full bar, and a capacity of 0 shows an empty one without
  // dividing by it.
  SetFill(capacity > 0.0f ? fillScale * std::clamp(contents / capacity, 0.0f, 1.0f) : 0.0f);
  if (animator) {
    animator->SetFloat(kCapacityParameter, capacity > 0.0f ? 1.0f : 0.0f);
    animator->SetBool(kUpgradedParameter, tier > 1);
  }
  RotateWheels(timedObject->X.ToFloat());
}

void TimedObjectView::OnDestroy() {
  SetFill(0.0f);
  // The handlers capture this, so they must not outlive the view.
  subscriptions_.clear();
  timedObject = nullptr;
}

}  // namespace frontend
