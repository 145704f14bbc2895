/*
 * Independent components that fit a rectangle, find surrounding objects, hold back a button or dim
 * a graphic. Each works on references taken at start or set from outside, and skips those that are
 * null.
 */
#include "frontend/ui/widgets/layout_helpers.h"

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/time.h"

namespace frontend {

using namespace platform::engine;

// ---- FitWidthToParent ----

void FitWidthToParent::Start() {
  own_ = transform().As<RectTransform>();
  if (own_ && own_->parent()) parent_ = own_->parent().As<RectTransform>();
}

void FitWidthToParent::Fit() {
  if (!own_ || !parent_) return;
  const float parentWidth = parent_->rect().width;
  const float ownWidth = own_->rect().width;
  if (parentWidth == 0.0f || ownWidth == 0.0f) return;
  // With its anchors together, a 200 by 50 rectangle in a parent 300 wide is scaled by 1.5 to 300
  // by 75. The next factor is then 1, so the size settles.
  own_->SetSizeDelta(own_->sizeDelta() * (parentWidth / ownWidth));
}

// ---- ParentRectFinder ----

void ParentRectFinder::Start() {
  Own = transform().As<RectTransform>();
  Ref<Transform> up = transform();
  for (int i = 0; i < kLevelsUp && up; ++i) {
    up = up->parent();
    if (i == 0 && up) Parent = up.As<RectTransform>();
  }
  if (up) FoundCanvas = up->gameObject()->GetComponent<Canvas>();
}

// ---- DelayedConfirmView ----

void DelayedConfirmView::StartDelay() {
  StartCoroutine(DelayRoutine());
  startTime = Time::time();
}

IEnumerator DelayedConfirmView::DelayRoutine() {
  if (fillImage) fillImage->gameObject()->SetActive(true);
  if (confirmButton) confirmButton->SetInteractable(false);
  co_await WaitForSeconds{delay};
  if (confirmButton) confirmButton->SetInteractable(true);
  HideFill();
}

void DelayedConfirmView::Update() {
  // The button's own flag tells whether a delay is running. With delay 5, the fill is 0.4 two
  // seconds after startTime.
  if (!confirmButton || confirmButton->interactable() || !fillImage) return;
  if (delay > 0.0f) fillImage->SetFillAmount((Time::time() - startTime) / delay);
}

void DelayedConfirmView::HideFill() {
  if (fillImage) fillImage->gameObject()->SetActive(false);
}

// ---- DimToggle ----

void DimToggle::Start() {
  if (Graphic) Normal = Graphic->color();
  Half = Color{Normal.r / 2.0f, Normal.g / 2.0f, Normal.b / 2.0f, Normal.a / 2.0f};
  Toggle();
}

void DimToggle::Toggle() {
  // Dimmed names the look the next call will set: it starts true, so the first call applies Half
  // and leaves it false.
  const bool wasDimmed = Dimmed;
  Dimmed = !Dimmed;
  if (Graphic) Graphic->SetColor(wasDimmed ? Half : Normal);
}

}  // namespace frontend
