/*
 * Moves a finger across the canvas and lets it idle between moves, both driven by one state number
 * that is also sent to the animator. MoveTo prepares a move and starts the Move coroutine, which
 * steps Icon once a frame. While it runs, state_ is 1 and Update keeps out; arrival sets 0 and
 * lets Update pick idles again. The arrival callback waits in completed_ until Complete takes it
 * out. Icon must be wired before a move, as the factory at the end does.
 */
#include "frontend/ui/popups/finger_pointer.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "frontend/ui/popups/popup_parts.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/random.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/time.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/image.h"

namespace frontend {

using platform::engine::IEnumerator;
using platform::engine::Random;
using platform::engine::Time;
using platform::engine::Vector3;

namespace {
bool SamePoint(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < 1e-10f; }
}  // namespace

void FingerPointer::Awake() {
  if (!Animator) Animator = GetComponentInParent<platform::engine::Animator>();
}

void FingerPointer::Start() {
  if (AnimateOnStart && Animator) Animator->SetInteger(kStateParameter, 1);
}

void FingerPointer::SetPictureShown(bool shown) {
  if (Picture) Picture->SetActive(shown);
}

void FingerPointer::SetState(int32_t state) {
  // A repeated state does not reach the animator. The state is recorded without an animator too,
  // so moves and idles keep their logic.
  if (state == state_) return;
  state_ = state;
  if (Animator) Animator->SetInteger(kStateParameter, state);
}

void FingerPointer::MoveTo(std::function<void()> onArrive, float x, float y, float z, float speed) {
  completed_ = nullptr;
  // Otherwise two coroutines would pull Icon towards different targets in the same frame.
  if (moveRoutine_.isRunning()) StopCoroutine(moveRoutine_);
  moveRoutine_ = {};
  completed_ = [onArrive = std::move(onArrive)] {
    if (onArrive) onArrive();
  };
  const Vector3 target{x, y, z};
  if (SamePoint(transform()->position(), target)) {
    Complete();
    return;
  }
  SetState(1);
  if (Animator) Animator->Play(kMovingState);
  const float facing = target.x < Icon->anchoredPosition().x ? -1.0f : 1.0f;
  Vector3 scale = transform()->localScale();
  // The size is taken without its sign, so a second move to the left keeps -1 instead of flipping
  // it back to 1.
  scale.x = facing * std::fabs(scale.x);
  transform()->SetLocalScale(scale);
  // The negated test also refuses NaN. With a speed of 0 the loop in Move would not get any nearer
  // to its target.
  if (!(speed > 0.0f)) {
    throw std::invalid_argument("FingerPointer::MoveTo: the speed must be above 0, not " +
                                std::to_string(speed) + " (speed)");
  }
  moveRoutine_ = StartCoroutine(Move(target, speed));
}

IEnumerator FingerPointer::Move(Vector3 target, float speed) {
  while (!SamePoint(Icon->anchoredPosition3D(), target)) {
    Icon->SetAnchoredPosition3D(
        Vector3::MoveTowards(Icon->anchoredPosition3D(), target, speed * Time::deltaTime()));
    co_yield nullptr;
  }
  SetState(0);
  // Cleared before Complete, because the callback may call MoveTo: its new handle would be wiped
  // by a later clearing, and an old handle would make it stop this very coroutine.
  moveRoutine_ = {};
  Complete();
}

void FingerPointer::Complete() {
  // Taken first: the callback may start the next move.
  std::function<void()> completed = std::move(completed_);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly.
  completed_ = nullptr;
  if (completed) completed();
}

void FingerPointer::Update() {
  if (!gameObject()->activeInHierarchy() || state_ == 1) return;
  const float now = Time::time();
  if (now >= nextIdleTime_ && state_ == 0) {
    // The offset skips 0 (rest) and 1 (moving): two variants give 2 or 3.
    const int32_t variant = Random::Range(0, IdleVariants) + 2;
    // A repeated pick plays nothing, yet the times below still advance, so the finger rests until
    // the next pick.
    if (variant != lastIdle_) {
      lastIdle_ = variant;
      SetState(variant);
    }
    // Half the interval is idle and half is rest: with d = 1.5 at time 10 the idle ends at 11.5
    // and the next pick comes at 13.
    const float d = Random::Range(IdleMin * 0.5f, IdleMax * 0.5f);
    idleEndTime_ = now + d;
    nextIdleTime_ = now + 2.0f * d;
  }
  if (now >= idleEndTime_ && state_ != 0) SetState(0);
}

using namespace popup_parts;
using namespace platform::engine;

Ref<GameObject> BuildFingerPointerPrefab() {
  Ref<GameObject> root = Child(nullptr, "FingerPointer");
  RectTransform& rt = *root->transform().As<RectTransform>();
  rt.SetAnchorMin({0, 0});
  rt.SetAnchorMax({0, 0});
  rt.SetPivot({0.5f, 0.5f});
  rt.SetSizeDelta({120, 120});
  root->AddComponent<Animator>();
  Ref<FingerPointer> pointer = root->AddComponent<FingerPointer>();
  // Icon is the root's own rectangle, so the picture and the tail target travel with it.
  pointer->Icon = root->transform().As<RectTransform>();
  pointer->IdleVariants = 2;
  pointer->IdleMin = 2.0f;
  pointer->IdleMax = 4.0f;
  Ref<GameObject> finger = Child(root, "Finger");
  StretchOver(finger);
  const Ref<Image> hand = finger->AddComponent<Image>();
  hand->raycastTarget = false;
  hand->SetSprite(Resources::Load<Sprite>(std::string(FingerPointer::kPicturePath)));
  pointer->Picture = finger;
  Ref<GameObject> tip = Child(root, "TailTarget");
  PlaceCentred(tip, {0, 50}, {10, 10});
  pointer->TailTarget = tip->transform();
  return root;
}

}  // namespace frontend
