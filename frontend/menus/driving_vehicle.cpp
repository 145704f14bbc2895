/*
 * Moves the vehicle by rewriting its local x once a frame from a coroutine, with y and z held at
 * the values stored in Awake. DriveThrough and Show set the flags and effects first and then start
 * their routine, which clears IsMoving when it ends. Both rely on Awake having run, as it fills
 * the home position and the rect. The wheel takes its angle from its own position alone and needs
 * no link to the vehicle.
 */
#include "frontend/menus/driving_vehicle.h"

#include <string>

#include "frontend/app/scene_loader.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/quaternion.h"
#include "platform/engine/core/time.h"

namespace frontend {

using platform::engine::IEnumerator;
using platform::engine::RectTransform;
using platform::engine::Ref;
using platform::engine::Time;

void DrivingVehicle::Awake() {
  rect_ = transform().As<RectTransform>();
  home_ = transform()->localPosition();
  if (Exhaust) Exhaust->gameObject()->SetActive(false);
}

void DrivingVehicle::SetX(float x) { transform()->SetLocalPosition({x, home_.y, home_.z}); }

void DrivingVehicle::SetParkedEffects(bool emitting) {
  for (const auto& effect : ParkedEffects) {
    if (effect) effect->emission.enabled = emitting;
  }
}

void DrivingVehicle::DriveThrough() {
  if (Exhaust) Exhaust->gameObject()->SetActive(true);
  const auto parent = transform()->parent().As<RectTransform>();
  const float parentWidth = parent ? parent->rect().width : 0.0f;
  // With centred pivots and anchors this is just out of sight: a parent 1000 wide and a vehicle
  // 200 wide give 500 + 100 = 600.
  SetX(parentWidth * 0.5f + rect_->sizeDelta().x * 0.5f);
  IsMoving = true;
  if (DriveSound) DriveSound->Play();
  SetParkedEffects(false);
  StartCoroutine(DriveRoutine());
}

IEnumerator DrivingVehicle::DriveRoutine() {
  float velocity = 0.0f;
  if (SceneLoader::IsCampaignGame() && CampaignSound) CampaignSound->Play();
  while (true) {
    const auto parent = transform()->parent().As<RectTransform>();
    // Worked out anew each frame, so a parent resized during the ride counts. A parent 1000 wide
    // gives -500 - 95000 = -95500.
    const float limit = -0.5f * (parent ? parent->rect().width : 0.0f) - kExitDistance;
    if (!(transform()->localPosition().x > limit)) break;
    const float dt = Time::deltaTime();
    // The speed grows before the move, so the first frame already moves: at 50 and a frame of 0.02
    // s the speed is 1 and the step 0.02 units.
    velocity += Acceleration * dt;
    SetX(transform()->localPosition().x - velocity * dt);
    co_yield nullptr;
  }
  if (Exhaust) Exhaust->emission.enabled = false;
  IsMoving = false;
}

void DrivingVehicle::Show() {
  if (Exhaust) Exhaust->gameObject()->SetActive(true);
  IsMoving = true;
  IsParking = true;
  SetParkedEffects(false);
  StartCoroutine(ParkRoutine());
}

IEnumerator DrivingVehicle::ParkRoutine() {
  while (transform()->localPosition().x > home_.x) {
    SetX(transform()->localPosition().x - ParkSpeed * Time::deltaTime());
    co_yield nullptr;
  }
  // The last step can overshoot, by up to 10 units at speed 500 and a frame of 0.02 s; this puts
  // the vehicle exactly on home.
  transform()->SetLocalPosition(home_);
  IsMoving = false;
  if (Exhaust) Exhaust->emission.enabled = false;
  SetParkedEffects(true);
  // Raised last, so listeners find the vehicle at home with IsMoving already false.
  Arrived.Invoke();
}

void DebugLogRelay::LogNumber(int32_t number) {
  platform::engine::Debug::Log(std::to_string(number));
}

void DebugLogRelay::LogChildName(int32_t index) {
  const Ref<platform::engine::Transform> child = transform()->GetChild(index);
  if (!child) return;
  platform::engine::Debug::Log(std::string(kChildNamePrefix) + child->name());
}

void RollingWheel::Start() {
  const auto rect = transform().As<RectTransform>();
  Circumference = (rect ? rect->sizeDelta().x : 0.0f) * 6.2831855f;
}

void RollingWheel::Update() {
  // Still zero before Start or for an image without width; the division below needs a real value.
  if (Circumference == 0.0f) return;
  const float scale = transform()->lossyScale().x;
  if (scale == 0.0f) return;
  // Computed from the position instead of added up, so no error builds up over a long ride.
  // Dividing by the scale brings the position into the units of Circumference; moving right by one
  // Circumference gives -360, a clockwise turn.
  const float angle = -360.0f * (transform()->position().x / scale) / Circumference;
  transform()->SetRotation(platform::engine::Quaternion::Euler(0.0f, 0.0f, angle));
}

}  // namespace frontend
