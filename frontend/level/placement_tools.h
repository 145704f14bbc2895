#pragma once

// The HUD's placement tools, one per bought object, each a PlacementButton that issues one
// command at the pointer's level position:
//
//   tool                          command                     pointer band          shortcut
//   PlaceWalkerButton             50 PlaceWalker (x)          near the surface      D, 3
//   PlaceMovingObjectButton       500 PlaceMovingObject (x,y) below the surface     M, 2
//   PlaceStorageAttachmentButton  100 PlaceStorageAttachment  near the surface      R, 4
//   PlaceDepotButton              200 PlaceDepot (x)          near the surface      S, 5
//   PlaceTimedObjectButton        150 PlaceTimedObject (x)    near the surface      W, 6
//   AreaMarkerButton              401 PlaceAreaMarker, then 402 PlaceRevealTimer at it   C, 1
//
// Each tool's price and tests are the ones its command applies (LevelQuery), so a tool that
// shows a price as affordable is never refused for the money. The tools' older names map to this
// build's thus (the one place the map is kept): PlaceObjectAt = PlaceWalker (CanAffordWalker,
// CanPlaceWalkerAt); PlaceSurfaceObject500 = PlaceMovingObject (CanAffordSurfaceObject =
// CanAffordMovingObject); PlaceObject100 = PlaceStorageAttachment (CanAffordObjectPlacement =
// CanAffordAttachment, IsValidObjectPosition = IsValidAttachmentPosition); Object200 = Depot,
// PlaceObject200 = PlaceDepot (CanAffordObject200 = CanAffordDepot, CanPlaceAt =
// CanPlaceDepotAt, FirstConfiguredValue = GetDepotBuildPrice); the timed object 150 is the
// wagon, PlaceObject150 = PlaceTimedObject (CanAffordObject150 = CanAffordTimedObject,
// Object150Price = GetWagonPrice, IsMarketPosition = IsValidWagonPosition, CountTimedObjects =
// CountWagons, IsObject150LimitReached = IsWagonLimitReached); PlaceAreaMarker401 =
// PlaceAreaMarker, PlaceRevealTimerAtMarker = PlaceRevealTimer at the marker.
//
//   Ref<PlaceWalkerButton> walker = button->AddComponent<PlaceWalkerButton>();
//   walker->Refs = refs;
//
// Main thread only.

#include <cstdint>

#include "base/event.h"
#include "frontend/level/placement_button.h"
#include "platform/engine/core/color.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/ui/tmp_text.h"

namespace frontend {

// 50: a walker at the pointer's x.
class PlaceWalkerButton final : public PlacementButton {
 public:
  ENGINE_COMPONENT(PlaceWalkerButton);
  void Place() override;
  bool CanAfford() const override;
  float GetPrice() const override;

 protected:
  void Start() override;
  void ConfigurePointer(WorldPointer& pointer) override;
  bool IsValidAt(int64_t packed) const override;
};

// 500: a moving object from the surface down to the pointer, strictly between the surface and
// the depth limit.
class PlaceMovingObjectButton final : public PlacementButton {
 public:
  ENGINE_COMPONENT(PlaceMovingObjectButton);
  // The pointer label: the tool's name in the player's language (the key the tool bar shows),
  // then the price. A fixed Chinese or English word read wrong in the other languages.
  static constexpr const char* kLabelKey = "level.tool.scanner";
  // The cursor's object name, its shader and its colour.
  static constexpr const char* kCursorName = "ScannerCursor";
  static constexpr const char* kCursorShader = "Sprites/Default";
  static constexpr platform::engine::Color kCursorColour{1.0f, 1.0f, 1.0f, 0.1f};

  void Place() override;
  bool CanAfford() const override;
  float GetPrice() const override;
  // The triangle of the terrain cell's quarter the scanner would aim at; made at start in a
  // running level, shown while the tool is armed and the pointer is below the surface and not
  // below the depth limit.
  const platform::engine::Ref<platform::engine::GameObject>& Cursor() const { return cursor_; }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void ConfigurePointer(WorldPointer& pointer) override;

 private:
  platform::engine::Ref<platform::engine::GameObject> cursor_;
  platform::engine::Ref<platform::engine::Mesh> cursorMesh_;
  platform::engine::Ref<platform::engine::Material> cursorMaterial_;
};

// 100: a storage attachment at the pointer's x.
class PlaceStorageAttachmentButton final : public PlacementButton {
 public:
  ENGINE_COMPONENT(PlaceStorageAttachmentButton);
  void Place() override;
  bool CanAfford() const override;
  float GetPrice() const override;

 protected:
  void Start() override;
  void ConfigurePointer(WorldPointer& pointer) override;
  bool IsValidAt(int64_t packed) const override;
};

// 200: a depot at the pointer's x; it places even when the HUD has no pointer.
class PlaceDepotButton final : public PlacementButton {
 public:
  ENGINE_COMPONENT(PlaceDepotButton);
  void Place() override;
  bool CanAfford() const override;
  float GetPrice() const override;

 protected:
  void Start() override;
  void ConfigurePointer(WorldPointer& pointer) override;
  bool IsValidAt(int64_t packed) const override;
};

// 150: a wagon at the pointer's x, up to the configured number; then the tool is exhausted for
// the level, with the limit tooltip.
class PlaceTimedObjectButton final : public PlacementButton {
 public:
  ENGINE_COMPONENT(PlaceTimedObjectButton);
  // The tooltip's localisation key once the limit is reached.
  static constexpr const char* kLimitTooltipKey = "level.tool.wagon_limit";
  // Shows the number of wagons (optional).
  platform::engine::Ref<platform::engine::TMP_Text> CountLabel;
  void Place() override;
  bool CanAfford() const override;
  float GetPrice() const override;
  void RefreshCount();

 protected:
  void Start() override;
  void ConfigurePointer(WorldPointer& pointer) override;
  bool IsValidAt(int64_t packed) const override;

 private:
  base::Subscription bought_;
};

}  // namespace frontend
