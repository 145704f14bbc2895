#pragma once

// Event-argument records that screens pass through their events: a callback that the receiver
// runs once it has done what the event asks, a 64-bit value, or a data reference with the object
// that raised the event. They only carry what they are given.
//
//   Event<CallbackEventArgs> Confirmed;
//   Confirmed.Invoke(CallbackEventArgs([this] { Close(); }));
//   void OnPicked(const SourceEventArgs& e) { if (e.data.has_value()) Show(e.source); }
//
// TooltipEventArgs is the empty base of the world views' event arguments (the tooltip placement
// arguments among them); CallbackDataEventArgs is one of them.
//
// LongValueEventArgs carries a 64-bit value; the event argument that carries an object is
// another type of the world views.

#include <any>
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/engine/core/object.h"
#include "platform/engine/core/ref.h"

namespace frontend {

struct TooltipEventArgs {
  TooltipEventArgs() = default;
  virtual ~TooltipEventArgs() = default;
  TooltipEventArgs(const TooltipEventArgs&) = default;
  TooltipEventArgs& operator=(const TooltipEventArgs&) = default;
};

struct CallbackEventArgs {
  explicit CallbackEventArgs(std::function<void()> callback) : callback(std::move(callback)) {}
  // May be empty.
  std::function<void()> callback;
};

struct LongValueEventArgs {
  explicit LongValueEventArgs(int64_t value) : value(value) {}
  int64_t value = 0;
};

struct SourceEventArgs {
  SourceEventArgs(std::any data, platform::engine::Ref<platform::engine::Object> source)
      : data(std::move(data)), source(std::move(source)) {}
  // Empty when the event has no data.
  std::any data;
  platform::engine::Ref<platform::engine::Object> source;
};

struct CallbackDataEventArgs : TooltipEventArgs {
  CallbackDataEventArgs(std::function<void()> callback, std::any data)
      : callback(std::move(callback)), data(std::move(data)) {}
  std::function<void()> callback;
  std::any data;
};

}  // namespace frontend
