/*
 * Shows one current content on a shared panel: Show stores a copy, rewires the button and
 * activates the panel, and Refresh then derives text, position and scale from that copy, at once
 * and again every frame. Because everything is read again, changes of price, money, anchor or zoom
 * need no notice from the caller. The button's width follows from the label on each pass.
 */
#include "frontend/level/tooltip_placer.h"

#include "frontend/core/platform_helpers.h"
#include "frontend/level/level_camera_controller.h"
#include "frontend/level/level_script.h"
#include "platform/engine/core/object.h"

namespace frontend {

using platform::engine::Vector2;
using platform::engine::Vector3;

void TooltipPlacer::Awake() {
  ButtonRect();
  if (arrowSide1) arrowSide1->SetActive(false);
  if (arrowSide2) arrowSide2->SetActive(false);
  SetLabel("");
}

void TooltipPlacer::Update() { Refresh(); }

void TooltipPlacer::Show(const TooltipContent& content) {
  if (button) {
    if (!buttonImage_) buttonImage_ = button->GetComponent<platform::engine::Image>();
    if (buttonImage_ && levelScript) buttonImage_->SetColor(levelScript->GetPaletteColor());
    // Without the removal each Show would add a listener, and one click would run the current
    // action several times.
    if (clickListener_) button->onClick.RemoveListener(*clickListener_);
    clickListener_.reset();
  }
  content_ = content;
  if (button && content_.onClick) {
    // The content's copy is called, so a later Show cannot leave a dangling action behind.
    clickListener_ = button->onClick.AddListener([this] {
      if (content_.onClick) content_.onClick();
    });
  }
  // Activated before the refresh, because a first Awake blanks the label.
  gameObject()->SetActive(true);
  Refresh();
}

std::string TooltipPlacer::CostText(const std::string& label, float price, float money) {
  // The unrounded price is compared: 250 of 250 stays plain, 250.5 of 250 is marked. The colour
  // tag is left open, so the price must come last.
  return label + (price > money ? kUnaffordableSeparator : kAffordableSeparator) +
         PlatformHelpers::FormatMoneyRounded(price);
}

void TooltipPlacer::Refresh() {
  const float price = content_.costSource ? content_.costSource() : content_.cost;
  // Without a level the money counts as 0, so any positive price is marked.
  const float money = levelScript && levelScript->Query().HasLevel()
                          ? static_cast<float>(levelScript->Query().Money().ToDouble())
                          : 0.0f;
  SetLabel(CostText(content_.label, price, money));
  transform()->SetPosition(content_.anchor ? content_.anchor->position() : content_.position);
  if (!cameraController) {
    cameraController = platform::engine::Object::FindObjectOfType<LevelCameraController>();
  }
  const bool zoomed = !content_.fixedScale && cameraController && cameraController->IsZoomedIn();
  const float scale = zoomed ? zoomedScale : normalScale;
  transform()->SetLocalScale(Vector3(scale, scale, scale));
}

const platform::engine::Ref<platform::engine::RectTransform>& TooltipPlacer::ButtonRect() {
  // A button set after wake (built in code) is looked up at first use.
  if (!buttonRect_ && button) buttonRect_ = button->GetComponent<platform::engine::RectTransform>();
  return buttonRect_;
}

void TooltipPlacer::SetLabel(const std::string& text) {
  if (labelText) labelText->SetText(text);
  if (ButtonRect() && labelText) {
    // A text 190 wide gives a button 600 wide; the height is kept.
    const Vector2 size = buttonRect_->sizeDelta();
    buttonRect_->SetSizeDelta(
        Vector2(labelText->GetPreferredValues(text).x + kButtonPadding, size.y));
  }
}

void TooltipPlacer::SetIndicatorVisible(bool visible) {
  if (indicatorObject) indicatorObject->SetActive(visible);
}

void TooltipPlacer::SetSide(int32_t side) {
  // An unknown side keeps the present arrows and pivot.
  if (side < 0 || side > 2) return;
  if (arrowSide1) arrowSide1->SetActive(side == 1);
  if (arrowSide2) arrowSide2->SetActive(side == 2);
  if (!ButtonRect()) return;
  const Vector2 pivot = buttonRect_->pivot();
  if (side == 0) {
    buttonRect_->SetPivot(Vector2(0.5f, 0.5f));
  } else {
    // Only x changes for a side, whereas side 0 also resets y to the middle.
    buttonRect_->SetPivot(Vector2(side == 1 ? pivotXSide1 : pivotXSide2, pivot.y));
  }
}

}  // namespace frontend
