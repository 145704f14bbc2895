#pragma once

// Per-type state that belongs to the running engine, for what would be a static of game code
// (a singleton base's instance and quitting flag). Each new Engine starts with fresh values, so
// tests that run engines one after another share nothing.
//
//   struct CounterState { int calls = 0; };
//   EngineLocal<CounterState>::Get().calls += 1;

#include "platform/engine/core/engine.h"

namespace platform::engine {

template <class T>
class EngineLocal {
 public:
  static T& Get() { return Engine::current().Local<T>(); }
};

}  // namespace platform::engine
