#pragma once

// WorldPointer: the player's finger or mouse in the level while a placement tool is armed. Each
// frame it takes the pointer's world point through the level camera, decides whether it is in the
// armed tool's band (then it is active and its cursor snaps to the surface line, y = 0), tints the
// cursor for a valid or invalid spot and the price for an affordable or unaffordable one, fills a
// savings meter while the money is short, and turns the release of the confirm input over the
// level into the tool's place callback (the cancel input into its cancel callback). It holds no
// level logic: the tool writes its price, mode, band and validity into it and reads back
// IsActive() and CanAffordPrice().
//
//   pointer->Mode = PointerMode::NearSurface;  pointer->Threshold = 10.0f;
//   pointer->PlaceCallback = [this] { HandlePlaceInput(); };
//   pointer->gameObject()->SetActive(true);
//
// With no finger down on a touch screen the object is parked at IdlePosition, though the band
// test still reads the mouse position; with a mouse (a desktop window) it follows the mouse. A
// press on a HudMarker cancels the armed tool. Main thread only.

#include <functional>
#include <optional>
#include <typeindex>

#include "platform/engine/core/color.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/vector2.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/sprite_renderer.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/tmp_text.h"

namespace frontend {

class LevelScript;

// Where the armed tool may act, by the pointer's world y (the surface line is y = 0).
enum class PointerMode : int32_t {
  // At or below the surface line.
  BelowSurface = 0,
  // Within Threshold of the surface line, either side.
  NearSurface = 1,
  // At or below y = Threshold.
  BelowThreshold = 2,
};

class WorldPointer final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(WorldPointer);

  // ---- Settings ----
  platform::engine::Ref<LevelScript> levelScript;
  // The level camera: screen positions become world points through it.
  platform::engine::Ref<platform::engine::Camera> LevelCamera;
  // Added to the pointer's screen position while a finger is down (a cursor above the finger).
  platform::engine::Vector2 TouchOffset;
  platform::engine::Ref<platform::engine::TMP_Text> PriceLabel;
  platform::engine::Ref<platform::engine::SpriteRenderer> Cursor;
  // Its fill shows money / price; its parent object is shown and hidden.
  platform::engine::Ref<platform::engine::Image> SavingsMeter;
  // The z of the object while it follows a finger.
  float FollowDepth = 0.0f;
  platform::engine::Vector3 IdlePosition{-2000.0f, -2000.0f, 0.0f};

  // ---- Written by the armed tool ----
  bool IsSuppressed = false;
  float Price = 0.0f;
  std::function<void()> PlaceCallback;
  std::function<void()> CancelCallback;
  // The half-height of the band, in world units.
  float Threshold = 0.0f;
  PointerMode Mode = PointerMode::BelowThreshold;
  // The type of the tool that holds the pointer, if any.
  std::optional<std::type_index> ActiveToolType;

  // ---- State ----
  bool IsActive() const { return isActive_; }
  void SetIsActive(bool active) { isActive_ = active; }
  float LastWorldY() const { return lastWorldY_; }

  // Price <= the level's money (false for a NaN price or without a level).
  bool CanAffordPrice() const;
  // White without a level script, else the level's palette colour.
  platform::engine::Color GetAffordableColor() const;
  // The object moves to the pointer's world point (to IdlePosition with no finger down).
  void FollowPointer();
  // The same on the surface line.
  void SnapToSurface();
  // The pointer went down at the screen position: a press on the HUD cancels the armed tool.
  void OnPointerPress(platform::engine::Vector2 screenPosition);
  // Whether the world y is in the band of the mode.
  static bool InBand(PointerMode mode, float threshold, float y);

 protected:
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void MoveTo(bool snap);
  platform::engine::Vector3 WorldOfMouse(platform::engine::Vector2 offset) const;

  bool isActive_ = false;
  float lastWorldY_ = 0.0f;
};

}  // namespace frontend
