/*
 * Holds a list of options and a chosen index, and mirrors the chosen option's text and image in
 * the caption. SetValue and SetValueWithoutNotify both end in Set, which clamps, redraws and then
 * may notify, while changes to the list only redraw.
 */
#include "platform/engine/ui/dropdown.h"

#include <algorithm>

namespace platform::engine {

void Dropdown::SetOptions(std::vector<OptionData> options) {
  options_ = std::move(options);
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const std::string& t : texts) options_.push_back({t, nullptr});
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
  options_.insert(options_.end(), options.begin(), options.end());
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options_.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::Set(int32_t v, bool notify) {
  // With no options `last` is 0 rather than -1, so the bounds given to std::clamp stay in order.
  // With three options, Set(7) chooses 2.
  const int32_t last = std::max<int32_t>(0, static_cast<int32_t>(options_.size()) - 1);
  const int32_t c = std::clamp(v, 0, last);
  if (c == value_) return;
  value_ = c;
  // Redrawn before the listeners run, so they find the caption already showing the new option.
  RefreshShownValue();
  if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
  const OptionData* shown = value_ >= 0 && value_ < static_cast<int32_t>(options_.size())
                                ? &options_[static_cast<std::size_t>(value_)]
                                : nullptr;
  if (captionText) captionText->SetText(shown != nullptr ? shown->text : std::string());
  if (captionImage) captionImage->SetSprite(shown != nullptr ? shown->image : Ref<Sprite>());
}

void Dropdown::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
  expanded_ ? Hide() : Show();
}

void Dropdown::OnSubmit(BaseEventData&) {
  if (IsInteractable()) Show();
}

}  // namespace platform::engine
