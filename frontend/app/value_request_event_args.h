#pragma once

// The arguments of a campaign panel's value request: the callback the receiver runs with its
// answer, the object that asks and a number. They only carry what they are given.
//
//   requested.Invoke(ValueRequestEventArgs([this] { Apply(); }, gameObject(), 3));

#include <cstdint>
#include <functional>
#include <utility>

#include "platform/engine/core/object.h"
#include "platform/engine/core/ref.h"

namespace frontend {

struct ValueRequestEventArgs {
  ValueRequestEventArgs(std::function<void()> callback,
                        platform::engine::Ref<platform::engine::Object> source, int32_t value)
      : callback(std::move(callback)), source(std::move(source)), value(value) {}
  // May be empty.
  std::function<void()> callback;
  platform::engine::Ref<platform::engine::Object> source;
  int32_t value = 0;
};

}  // namespace frontend
