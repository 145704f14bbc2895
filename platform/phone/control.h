#pragma once

// Controls: views that send actions for events (a tap is touch down then touch up inside),
// with enabled, selected and highlighted states. A disabled control takes touches and does
// nothing with them.
//
//   uint64_t id = button->AddTarget(kControlEventTouchUpInside, [this](Control&) { Back(); });
//   button->RemoveTarget(id);
//
// Targets run in the order they were added, over a copy of the list, so one may remove itself.
// Callers keep a control's target from outliving what it captures by owning the control (a
// panel's buttons die with the panel) or by removing the target.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/phone/view.h"

namespace platform::phone {

enum ControlEvent : uint32_t {
  kControlEventTouchDown = 1u << 0,
  kControlEventTouchUpInside = 1u << 6,
  kControlEventValueChanged = 1u << 12,
  kControlEventEditingDidBegin = 1u << 16,
  kControlEventEditingChanged = 1u << 17,
  kControlEventEditingDidEnd = 1u << 18,
  kControlEventEditingDidEndOnExit = 1u << 19,
};

enum ControlState : uint32_t {
  kControlStateNormal = 0,
  kControlStateHighlighted = 1,
  kControlStateDisabled = 2,
  kControlStateSelected = 4,
};

class Control : public View {
 public:
  using Action = std::function<void(Control&)>;

  using View::View;
  const char* ClassName() const override { return "Control"; }

  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool enabled);
  bool Selected() const { return selected_; }
  virtual void SetSelected(bool selected);
  bool Highlighted() const { return highlighted_; }
  void SetHighlighted(bool highlighted);
  // Disabled wins over selected, selected over highlighted.
  uint32_t State() const;

  uint64_t AddTarget(uint32_t events, Action action);
  void RemoveTarget(uint64_t id);
  void SendActions(uint32_t events);

  View* HitTest(Point point) override;
  bool HandleTap() override;

 protected:
  // After any state changes.
  virtual void StateChanged() {}

 private:
  struct Target {
    uint64_t id;
    uint32_t events;
    Action action;
  };
  bool enabled_ = true;
  bool selected_ = false;
  bool highlighted_ = false;
  uint64_t nextId_ = 1;
  std::vector<Target> targets_;
};

}  // namespace platform::phone
