#pragma once

// The debug-only objects that are open now (developer overlays and tools): while any is
// registered the main menu does not count as idle. An object registers while it is shown and
// unregisters when hidden or destroyed; in a release build none exists.
//
//   void OnEnable() override { DebugTools::Register(this); }
//   void OnDisable() override { DebugTools::Unregister(this); }
//   if (!DebugTools::Any()) { ... }

#include <cstddef>

namespace platform::engine {
class Object;
}

namespace frontend {

class DebugTools {
 public:
  // Registering an object twice keeps one entry.
  static void Register(const platform::engine::Object* tool);
  static void Unregister(const platform::engine::Object* tool);
  static bool Any();
  static std::size_t Count();
};

}  // namespace frontend
