/*
 * Keeps a control's state flags and its list of targets, and turns a tap into two rounds of
 * actions, touch down and then touch up inside. Each state setter stores its flag before calling
 * the StateChanged hook, which runs even when the value is the same.
 */
#include "platform/phone/control.h"

#include <algorithm>
#include <memory>

#include "platform/phone/ui_thread.h"

namespace platform::phone {

void Control::SetEnabled(bool enabled) {
  enabled_ = enabled;
  StateChanged();
}

void Control::SetSelected(bool selected) {
  selected_ = selected;
  StateChanged();
}

void Control::SetHighlighted(bool highlighted) {
  highlighted_ = highlighted;
  StateChanged();
}

uint32_t Control::State() const {
  if (!enabled_) return kControlStateDisabled;
  if (selected_) return kControlStateSelected;
  if (highlighted_) return kControlStateHighlighted;
  return kControlStateNormal;
}

uint64_t Control::AddTarget(uint32_t events, Action action) {
  uint64_t id = nextId_++;
  targets_.push_back({id, events, std::move(action)});
  return id;
}

void Control::RemoveTarget(uint64_t id) {
  std::erase_if(targets_, [id](const Target& t) { return t.id == id; });
}

void Control::SendActions(uint32_t events) {
  RequireMainThread("Control::SendActions");
  // Keeps a shared control alive until the loop ends, even if an action drops its last other
  // owner.
  std::shared_ptr<View> keep = weak_from_this().lock();
  // Actions may change targets_ while this runs, which would invalidate iteration over it. A
  // target added meanwhile first runs at the next send.
  std::vector<Target> copy = targets_;
  for (const Target& t : copy) {
    if ((t.events & events) == 0) continue;
    // Skip targets removed by an earlier one.
    bool live = std::any_of(targets_.begin(), targets_.end(),
                            [&](const Target& x) { return x.id == t.id; });
    if (live && t.action) t.action(*this);
  }
}

View* Control::HitTest(Point point) {
  // A disabled control answers for its whole area without asking its subviews, so the touch stops
  // here.
  if (!enabled_) {
    if (Hidden() || !UserInteractionEnabled() || Alpha() < 0.01 || !PointInside(point)) {
      return nullptr;
    }
    return this;
  }
  return View::HitTest(point);
}

bool Control::HandleTap() {
  if (!enabled_) return true;  // taken, nothing done
  SendActions(kControlEventTouchDown);
  SendActions(kControlEventTouchUpInside);
  return true;
}

}  // namespace platform::phone
