#pragma once

// AreaMarkerButton: the HUD tool that buys a reveal timer (402) at a marker the player drags.
// Pressing it places the level's marker outside the level (401 at the world point (1000, 10))
// and shows the HUD's marker object; the marker then follows the first finger that touches the
// level (or the mouse) as a preview of the front end only. Where the finger lifts (or the mouse
// clicks) over the level below the surface, the marker is dropped: command 401 moves the level's
// marker there, where it charges while it rests (its amount, so the reveal's radius and price,
// grows). The next release of the confirm input over the level buys the reveal timer at the
// marker with its charge (402) when the marker stands within the play area. The cancel input, a
// second press of the button or another tool put the marker object away without a command.
//
// Every change of the level's marker is a recorded command, so a level played with the tool
// replays to the same state: the preview moves nothing in the level.
//
//   Ref<AreaMarkerButton> marker = hudButton->AddComponent<AreaMarkerButton>();
//   marker->Refs = refs;   // refs->areaMarker, areaMarkerRing, areaMarkerPriceLabel, ...
//
// While the marker object is shown the HUD shows the price of the marker's charge (white — black
// off touch devices — or SecondaryColor when it is above the money), the HUD's ring (a ring of
// radius 1 world unit) takes the charge's reveal radius, and the savings meter fills with money /
// price while the price is out of reach. A press on a HUD element (HudMarker) puts the marker away.
// A bought reveal timer's ring and cost are the level views' (RevealTimerEffects); the tool plays
// its placed sound. A replay takes no input from it. Idle, the tool's price label is red when the
// money is below the reveal's base price; while a marker charges, below the charge's price.
//
// Its look: while its marker is out, a ToggleMode button shows ActiveSprite in every state, any
// other its highlighted sprite when disabled; when the marker goes the start look comes back.
// Main thread only.

#include <cstdint>

#include "base/event.h"
#include "frontend/level/placement_button.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/color.h"
#include "platform/engine/core/vector3.h"

namespace frontend {

class AreaMarkerButton final : public PlacementButton {
 public:
  ENGINE_COMPONENT(AreaMarkerButton);

  // Where the marker waits when the tool arms: a world point outside the level.
  static constexpr float kParkX = 1000.0f;
  static constexpr float kParkY = 10.0f;

  enum class MarkerState : int32_t { None, Preview, Resting };

  // ---- Settings ----
  // The marker object's z.
  float MarkerDepth = -7.0f;
  // The charge's price stands this many world units over the marker.
  static constexpr float kPriceAboveMarker = 2.5f;
  // The price's tint when it is above the money.
  platform::engine::Color SecondaryColor = platform::engine::Color::black();
  // Loops while the marker's radius grows.
  platform::engine::Ref<platform::engine::AudioSource> loopSource;
  // Plays when a reveal timer is bought.
  platform::engine::Ref<platform::engine::AudioSource> placedSource;

  // ---- State ----
  MarkerState State() const { return state_; }
  bool IsDragging() const { return isDragging_; }
  // The marker object's point (world units, z = MarkerDepth).
  platform::engine::Vector3 CurrentPoint() const { return currentPoint_; }
  // The level marker's reveal radius and its price (rounded up), as of the last frame.
  float CurrentRadius() const { return currentRadius_; }
  float CurrentPrice() const { return currentPrice_; }

  void Activate() override;
  // 402 at the level's marker with its charge.
  void Place() override;
  // Money at least the charge's price.
  bool CanAfford() const override;
  // The price of a marker without charge.
  float GetPrice() const override;
  void OnToolSelected(const Sender& sender, const ValueEventArgs& args) override;
  // The marker object put away, no command.
  void CancelMarker();

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  bool UsesPointer() const override { return false; }

 private:
  platform::engine::Ref<platform::engine::Camera> LevelCamera() const;
  // The screen point as a world point on the marker's plane.
  platform::engine::Vector3 WorldAt(platform::engine::Vector2 screen) const;
  // The marker follows the point (visible below the surface, off the UI unless `overUiAllowed`).
  void Preview(platform::engine::Vector2 screen, bool checkUi);
  void Drop();
  void ShowMarker(bool visible);
  void Reset();
  void RefreshDisplays();
  // The button's look follows the marker (see the class comment).
  void RefreshLook();
  void ClearSelection();
  void UpdateLoopSound();
  void OnPointerPress(platform::engine::Vector2 screenPosition);

  MarkerState state_ = MarkerState::None;
  bool isDragging_ = false;
  int32_t touchCounter_ = 0;
  bool visible_ = false;
  platform::engine::Vector3 currentPoint_;
  platform::engine::Vector3 previousPoint_;
  float currentRadius_ = 0.0f;
  float lastRadius_ = 0.0f;
  float currentPrice_ = 0.0f;
  // The image's own sprite, given back when the marker goes.
  platform::engine::Ref<platform::engine::Sprite> ownSprite_;
  base::Subscription revealBought_;
};

}  // namespace frontend
