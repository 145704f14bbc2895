#pragma once

// The speech bubble of a hint: a resizable panel with a title, a message, an icon, a tinted
// element, two buttons and a tail whose tip follows a target (the finger pointer's tail target).
// The queue fills FirstButtonEvent and SecondButtonEvent; from Start on the buttons run them.
//
//   panel->SetContent(style);                    // title, icon, tint, icon place
//   panel->MessageText->SetText(message);
//   panel->FitBubble();                          // grows to fit the message
//   panel->SetPointer(pointer);                  // the tail aims at the pointer
//
// Main thread only; the prefab wires the references.

#include <array>

#include "frontend/ui/popups/finger_pointer.h"
#include "frontend/ui/popups/hint_style.h"
#include "frontend/ui/widgets/ui_vertex_effect.h"
#include "platform/engine/core/engine_event.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/core/vector2.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

namespace frontend {

class HintPanel : public platform::engine::MonoBehaviour {
 public:
  // How far each of two shown buttons stands from the bubble's middle.
  static constexpr float kButtonOffset = 140.0f;

  ENGINE_COMPONENT(HintPanel);

  platform::engine::EngineEvent<> FirstButtonEvent;
  platform::engine::EngineEvent<> SecondButtonEvent;
  platform::engine::Ref<platform::engine::RectTransform> Bubble;
  platform::engine::Ref<platform::engine::Text> TitleText;
  // Its preferred height decides the bubble's growth.
  platform::engine::Ref<platform::engine::Text> MessageText;
  platform::engine::Ref<platform::engine::Image> Icon;
  platform::engine::Ref<platform::engine::Graphic> TintedGraphic;
  platform::engine::Ref<platform::engine::Button> FirstButton;
  platform::engine::Ref<platform::engine::Button> SecondButton;
  // The buttons' labels (the queue writes them for each hint).
  platform::engine::Ref<platform::engine::Text> FirstButtonLabel;
  platform::engine::Ref<platform::engine::Text> SecondButtonLabel;
  // The labels' keys where a hint gives none.
  static constexpr const char* kFirstButtonKey = "common.ok";
  static constexpr const char* kSecondButtonKey = "common.close";
  bool FitToText = true;
  // The three-point tail: point 0 the tip, points 1 and 2 the base, in the tail's local space.
  platform::engine::Ref<UiVertexEffect> Tail;
  // Candidate bases of the tail, left to right; the second is the default. Their anchored
  // points are in the tail's local space (they are its children, anchored at its pivot).
  std::array<platform::engine::Ref<TailAnchor>, 3> TailAnchors;
  // The tail's shape parameters (kept for the tail's look; the effect draws a plain triangle).
  std::array<float, 4> TailShape{};
  platform::engine::Ref<platform::engine::Transform> TailTarget;

  // Set at wake-up.
  platform::engine::Vector2 InitialSize;
  platform::engine::Ref<platform::engine::Camera> MainCamera;
  platform::engine::Ref<platform::engine::Canvas> RootCanvas;
  bool NotOverlay = false;

  // Title (the localised TitleKey), icon, tint and icon place from the style.
  void SetContent(const HintStyle& style);
  // Only with FitToText: back to the initial size, then taller by what the message (and a
  // shown first button) needs beyond the message's own rectangle.
  void FitBubble();
  // The shown buttons stand evenly about the bubble's middle: one in it, two side by side
  // (kButtonOffset to either side), whatever width the bubble was given.
  void PlaceButtons();
  // The tail aims at the pointer's tail target at once; with no pointer it keeps its shape.
  void SetPointer(const platform::engine::Ref<FingerPointer>& pointer);
  void SetTailTarget(platform::engine::Ref<platform::engine::Transform> target);
  // The tip at the target; the base on the first anchor when it is nearer in x than the second,
  // else on the third when the second is farther than it, else on the second. The base lies on
  // the bubble's bottom edge, or on its top edge when the target is above the bubble; a target
  // beside the bubble and level with it takes the base to that side edge, at the target's height.
  void UpdateTail();
  // Runs the first button's click as if pressed.
  void ClickFirstButton();

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  // The anchor's two base points, raised by `raise` (0: on the bottom edge).
  void SetBase(const TailAnchor& anchor, float raise = 0.0f);
  void RunFirstButtonEvent();
  void RunSecondButtonEvent();
};

// The factory of popup_prefabs::kHintPanel.
platform::engine::Ref<platform::engine::GameObject> BuildHintPanelPrefab();
// The bubble's parts under `root` (700 x 320), wired into `panel` (a HintPanel or a bubble
// derived from it, already on `root`).
void BuildHintBubbleParts(const platform::engine::Ref<platform::engine::GameObject>& root,
                          HintPanel& panel);

}  // namespace frontend
