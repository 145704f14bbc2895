#pragma once

// The level model's events: the ground library's events with the model's sender convention,
// handler(sender, args), where the sender is the simulation for steps and commands and the
// object itself for its own setters.

#include "base/event.h"

namespace simulation {

// Who raised an event.
using EventSender = const void*;

template <typename Args>
using Event = base::Event<EventSender, Args>;

using base::Subscription;

}  // namespace simulation
