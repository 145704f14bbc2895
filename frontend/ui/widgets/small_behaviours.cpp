/*
 * Gives screen objects small behaviours that share no state with one another. Two of them prepare
 * in Start what later calls read: the position that Update offsets, and the graphic and selectable
 * that the pointer handlers use. The rest act only when called, and an unset reference makes them
 * skip that step.
 */
#include "frontend/ui/widgets/small_behaviours.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include "platform/engine/core/application.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/transform.h"

namespace frontend {

using platform::engine::Vector3;

void BobbingDecoration::Start() { StartPosition = transform()->localPosition(); }

void BobbingDecoration::Update() {
  // A period of 0 would divide by zero: the decoration then stands still.
  if (!(Period > 0.0f)) return;
  // With a Period of 4, the phase at time 1 is pi/2, so the object stands a full Amplitude above
  // its start.
  const float phase = platform::engine::Time::time() * 2.0f * std::numbers::pi_v<float> / Period;
  // Offsets the stored start, not the current position, so the moves never add up to a drift.
  transform()->SetLocalPosition(StartPosition + Vector3(0.0f, std::sin(phase) * Amplitude, 0.0f));
}

void PointerStateTint::Start() {
  // A reference set before Start is kept; only an empty one is looked up.
  if (!TintTarget) TintTarget = GetComponent<platform::engine::Graphic>();
  if (!Source) Source = GetComponent<platform::engine::Selectable>();
}

void PointerStateTint::Tint(platform::engine::Color platform::engine::ColorBlock::*colour) {
  if (TintTarget && Source) TintTarget->SetColor(Source->colors.*colour);
}

void PointerStateTint::OnPointerDown(platform::engine::PointerEventData&) {
  Tint(&platform::engine::ColorBlock::pressedColor);
}
void PointerStateTint::OnPointerUp(platform::engine::PointerEventData&) {
  Tint(&platform::engine::ColorBlock::highlightedColor);
}
void PointerStateTint::OnPointerEnter(platform::engine::PointerEventData&) {
  Tint(&platform::engine::ColorBlock::highlightedColor);
}
void PointerStateTint::OnPointerExit(platform::engine::PointerEventData&) {
  Tint(&platform::engine::ColorBlock::normalColor);
}

void ButtonClickRelay::Click() {
  if (Target) Target->onClick.Invoke();
}

void TextOrPlaceholder::Refresh(const std::string& text) {
  // A missing Input counts as empty text, and all_of is true for an empty range, so both lead to
  // the placeholder.
  const std::string current = Input ? Input->text() : std::string();
  const bool blank = std::all_of(current.begin(), current.end(),
                                 [](unsigned char c) { return std::isspace(c) != 0; });
  const platform::engine::Ref<platform::engine::TMP_Text>& shown = blank ? Placeholder : Text;
  const platform::engine::Ref<platform::engine::TMP_Text>& hidden = blank ? Text : Placeholder;
  if (shown) {
    shown->SetText(text);
    shown->gameObject()->SetActive(true);
  }
  if (hidden) hidden->gameObject()->SetActive(false);
}

void QuitHandler::Quit() { platform::engine::Application::Quit(); }

}  // namespace frontend
