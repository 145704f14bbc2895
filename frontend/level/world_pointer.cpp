/*
 * Turns the pointer's screen position into placement feedback and tool callbacks, once a frame in
 * Update. The band test comes first and sets the active state; the object's position, the release
 * handling and the cursor's colour then depend on it. Presses on the HUD arrive separately,
 * through a listener held only while the component is enabled.
 */
#include "frontend/level/world_pointer.h"

#include <cmath>

#include "frontend/core/pointer_util.h"
#include "frontend/level/hud_marker.h"
#include "frontend/level/input_bindings.h"
#include "frontend/level/level_script.h"
#include "frontend/util/ui_raycast.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/transform.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::GameObject;
using platform::engine::Input;
using platform::engine::Ref;
using platform::engine::Vector2;
using platform::engine::Vector3;

// Both limits are inclusive: with a threshold of 10, NearSurface takes -10 and 10 but not 10.01.
// BelowSurface ignores the threshold, and a negative one leaves NearSurface empty. A NaN y is in
// no band.
bool WorldPointer::InBand(PointerMode mode, float threshold, float y) {
  switch (mode) {
    case PointerMode::NearSurface:
      return -threshold <= y && y <= threshold;
    case PointerMode::BelowSurface:
      return y <= 0.0f;
    default:
      return y <= threshold;
  }
}

bool WorldPointer::CanAffordPrice() const {
  if (!levelScript || !levelScript->Query().HasLevel()) return false;
  return Price <= levelScript->Query().Money().ToFloat();
}

Color WorldPointer::GetAffordableColor() const {
  if (!levelScript) return Color::white();
  return levelScript->GetPaletteColor();
}

// Needs LevelCamera; Update checks it before it gets here.
Vector3 WorldPointer::WorldOfMouse(Vector2 offset) const {
  const Vector3 mouse = Input::mousePosition();
  return LevelCamera->ScreenToWorldPoint(Vector3(mouse.x + offset.x, mouse.y + offset.y, 0.0f));
}

void WorldPointer::MoveTo(bool snap) {
  // A touch screen has no pointer between touches; a mouse always has one.
  if (Input::touchCount() < 1 && !Input::mousePresent()) {
    transform()->SetPosition(IdlePosition);
    return;
  }
  // The offset moves only the object. Update tests the band at the bare pointer, so the two can
  // differ in height.
  const Vector3 world = WorldOfMouse(TouchOffset);
  transform()->SetPosition(Vector3(world.x, snap ? 0.0f : world.y, FollowDepth));
}

void WorldPointer::FollowPointer() { MoveTo(false); }

void WorldPointer::SnapToSurface() { MoveTo(true); }

void WorldPointer::Update() {
  if (!LevelCamera) return;
  const Vector3 world = WorldOfMouse(Vector2());
  lastWorldY_ = world.y;
  // Decided afresh each frame, so a value given through SetIsActive lasts until the next Update at
  // most.
  isActive_ = false;
  if (InBand(Mode, Threshold, world.y) && !IsSuppressed) {
    isActive_ = true;
    SnapToSurface();
  } else {
    FollowPointer();
  }
  const bool affordable = CanAffordPrice();
  if (PriceLabel) {
    PriceLabel->SetColor(affordable || !levelScript ? GetAffordableColor()
                                                    : levelScript->Palette->UnaffordableText);
  }
  if (SavingsMeter) {
    // A meter without a parent is shown and hidden itself.
    const Ref<GameObject> meter = SavingsMeter->transform()->parent()
                                      ? SavingsMeter->transform()->parent()->gameObject()
                                      : SavingsMeter->gameObject();
    if (affordable) {
      meter->SetActive(false);
    } else {
      if (!meter->activeInHierarchy()) meter->SetActive(true);
      const float money = levelScript && levelScript->Query().HasLevel()
                              ? levelScript->Query().Money().ToFloat()
                              : 0.0f;
      // With 50 money and a price of 200 the fill is 0.25.
      SavingsMeter->SetFillAmount(money / Price);
    }
  }
  // Over the UI neither release reaches the tool, but the colours and the meter still update.
  if (!PointerUtil::IsPointerOverUi()) {
    const Ref<InputBindings> input =
        InputBindings::IsQuitting() ? nullptr : InputBindings::Instance();
    if (input) {
      if (input->confirmAction->WasReleased()) {
        if (isActive_ && !IsSuppressed) {
          if (PlaceCallback) PlaceCallback();
        } else if (levelScript) {
          levelScript->PlayClickSound();
        }
      }
      if (input->cancelAction->WasReleased() && CancelCallback) CancelCallback();
    }
  }
  // Comes after the callbacks, so a SetIsActive call made in one of them already shows in this
  // frame's colour.
  if (Cursor && levelScript) {
    Cursor->color =
        isActive_ ? levelScript->Palette->CursorValid : levelScript->Palette->CursorInvalid;
  }
}

void WorldPointer::OnPointerPress(Vector2 screenPosition) {
  if (UiRaycast::IsPointerOver<HudMarker>(screenPosition) && CancelCallback) CancelCallback();
}

void WorldPointer::OnEnable() {
  if (InputBindings::IsQuitting()) return;
  const Ref<InputBindings> input = platform::engine::Object::FindObjectOfType<InputBindings>();
  if (input)
    input->pointerPressed.AddListener(Ref<WorldPointer>(this), &WorldPointer::OnPointerPress);
}

// Mirrors OnEnable with the same object and method. When no InputBindings is found there is
// nothing to remove.
void WorldPointer::OnDisable() {
  const Ref<InputBindings> input = platform::engine::Object::FindObjectOfType<InputBindings>();
  if (input) {
    input->pointerPressed.RemoveListener(Ref<WorldPointer>(this), &WorldPointer::OnPointerPress);
  }
}

}  // namespace frontend
