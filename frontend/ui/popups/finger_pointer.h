#pragma once

// The animated finger that travels to what a hint is about. It plays the moving animation while
// it travels, idles in random variants while it waits, faces the way it goes, and reports its
// arrival through the callback of the last MoveTo.
//
//   pointer->MoveTo([this] { ShowBubble(); }, 400, 300, 0, 120);   // 120 units per second
//   pointer->State();                                              // 1 while moving
//
// The Icon (a rectangle) is what moves, by its anchored 3D position; the facing flips the
// pointer object's x scale. The state (0 at rest, 1 moving, 2 and up idle variants) goes to the
// animator's integer kStateParameter. Destroying the pointer ends a move without notification.
// Main thread only; the prefab wires Icon, TailTarget and the idle settings.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/render/animator.h"

namespace frontend {

class FingerPointer final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(FingerPointer);

  static constexpr std::string_view kStateParameter = "State";
  static constexpr std::string_view kMovingState = "Move";
  // The hand's picture (data/UI/README.md): its fingertip at the centre, facing right.
  static constexpr std::string_view kPicturePath = "UI/Hints/finger";

  // The style key of the hint it serves (the queue sets it).
  std::string Key;
  platform::engine::Ref<platform::engine::RectTransform> Icon;
  // What a bubble's tail aims at.
  platform::engine::Ref<platform::engine::Transform> TailTarget;
  // The hand's picture, a child: hidden, the pointer still moves and reports its arrival.
  platform::engine::Ref<platform::engine::GameObject> Picture;
  int32_t IdleVariants = 1;
  float IdleMin = 2.0f;
  float IdleMax = 4.0f;
  bool AnimateOnStart = true;
  // On the pointer's object or its parent; looked up at wake-up when not wired.
  platform::engine::Ref<platform::engine::Animator> Animator;

  int32_t State() const { return state_; }
  // Shows or hides the hand's picture (see Picture).
  void SetPictureShown(bool shown);
  void SetState(int32_t state);

  // Moves the icon to the point at `speed` units per second and then runs onArrive (when set).
  // A later MoveTo replaces the pending notification. Already there: onArrive runs before this
  // returns and the state stays. A speed of 0 or below throws std::invalid_argument, after the
  // moving animation has started.
  void MoveTo(std::function<void()> onArrive, float x, float y, float z, float speed);
  void MoveTo(std::function<void()> onArrive, platform::engine::Vector3 target, float speed) {
    MoveTo(std::move(onArrive), target.x, target.y, target.z, speed);
  }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  platform::engine::IEnumerator Move(platform::engine::Vector3 target, float speed);
  void Complete();

  int32_t state_ = 0;
  std::function<void()> completed_;
  platform::engine::Coroutine moveRoutine_;
  float nextIdleTime_ = 0.0f;
  float idleEndTime_ = 0.0f;
  int32_t lastIdle_ = 0;
};

// The factory of popup_prefabs::kFingerPointer.
platform::engine::Ref<platform::engine::GameObject> BuildFingerPointerPrefab();

}  // namespace frontend
