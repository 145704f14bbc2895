#pragma once

// PlacementButton's static events: the level's buttons tell each other through them. The tool
// buttons that arm a placement derive from the class when they arrive; the events exist already
// because buttons outside that family raise them (the end-contract and fast-forward buttons).
//
//   base::Subscription s = PlacementButton::ToolChanged().Subscribe(
//       [](const Ref<Object>& sender, const ValueEventArgs& e) { ... });
//   PlacementButton::ToolChanged().Raise(Ref<Object>(this), ValueEventArgs());
//
// The events live in the running engine (each new engine starts without handlers). Main thread
// only.

#include "base/event.h"
#include "frontend/level/value_event_args.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/ref.h"

namespace frontend {

class PlacementButton {
 public:
  using Sender = platform::engine::Ref<platform::engine::Object>;

  // The tool in use changed (a tool was armed or released, or a button acted on the level).
  static base::Event<Sender, ValueEventArgs>& ToolChanged();
  // A level button was activated: an armed placement tool releases.
  static base::Event<Sender, ValueEventArgs>& ButtonActivated();
};

}  // namespace frontend
