#pragma once

// The base of controls the pointer and the selection act on. It follows the pointer (inside,
// pressed) and the selection into a state (normal, highlighted, pressed, selected, disabled)
// and shows it through its transition: tinting its target graphic, swapping its image's sprite,
// or setting its animator's trigger. IsInteractable() holds when its own flag and every canvas
// group above allow interaction.
//
//   button->SetInteractable(false);                  // disabled: no clicks, the disabled tint
//   button->colors.pressedColor = Color(0.7f, 0.7f, 0.7f);
//   class HotkeyButton : public Button { ... void DoStateTransition(...) override; };

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/core/color.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/event_interfaces.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/image.h"

namespace platform::engine {

struct ColorBlock {
  Color normalColor = Color::white();
  Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
  Color pressedColor{0.78431374f, 0.78431374f, 0.78431374f, 1.0f};
  Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
  Color disabledColor{0.78431374f, 0.78431374f, 0.78431374f, 0.5019608f};
  float colorMultiplier = 1.0f;
  float fadeDuration = 0.1f;
};

struct SpriteState {
  Ref<Sprite> highlightedSprite;
  Ref<Sprite> pressedSprite;
  Ref<Sprite> selectedSprite;
  Ref<Sprite> disabledSprite;
};

struct AnimationTriggers {
  std::string normalTrigger = "Normal";
  std::string highlightedTrigger = "Highlighted";
  std::string pressedTrigger = "Pressed";
  std::string selectedTrigger = "Selected";
  std::string disabledTrigger = "Disabled";
};

class Selectable : public MonoBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  ENGINE_COMPONENT(Selectable);
  enum class Transition : int32_t { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };
  enum class SelectionState : int32_t {
    Normal = 0,
    Highlighted = 1,
    Pressed = 2,
    Selected = 3,
    Disabled = 4
  };

  // The enabled selectables, in the order they were enabled.
  static std::vector<Ref<Selectable>> allSelectablesArray();

  bool interactable() const { return interactable_; }
  void SetInteractable(bool v);
  // Its own flag and every canvas group above.
  bool IsInteractable() const;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  SpriteState spriteState;
  AnimationTriggers animationTriggers;
  Ref<Graphic> targetGraphic;
  Ref<Image> image() const { return targetGraphic.As<Image>(); }
  Ref<Animator> animator() const { return GetComponent<Animator>(); }
  SelectionState currentSelectionState() const;

  // Makes this the event system's selected object.
  virtual void Select();

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnSelect(BaseEventData& e) override;
  void OnDeselect(BaseEventData& e) override;
  // A canvas group above changed.
  void OnCanvasGroupChanged() { EvaluateAndTransition(false); }

 protected:
  Selectable() = default;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Shows the state; instant skips the fade.
  virtual void DoStateTransition(SelectionState state, bool instant);
  void EvaluateAndTransition(bool instant) { DoStateTransition(currentSelectionState(), instant); }
  bool isPointerInside() const { return pointerInside_; }
  bool isPointerDown() const { return pointerDown_; }
  bool hasSelection() const { return hasSelection_; }

 private:
  bool interactable_ = true;
  bool listed_ = false;  // in the UI system's list of selectables
  bool pointerInside_ = false;
  bool pointerDown_ = false;
  bool hasSelection_ = false;
};

}  // namespace platform::engine
