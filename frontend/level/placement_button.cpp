#include "frontend/level/placement_button.h"

#include "platform/engine/core/engine_local.h"

namespace frontend {

namespace {
struct PlacementEvents {
  base::Event<PlacementButton::Sender, ValueEventArgs> toolChanged;
  base::Event<PlacementButton::Sender, ValueEventArgs> buttonActivated;
};
PlacementEvents& Events() { return platform::engine::EngineLocal<PlacementEvents>::Get(); }
}  // namespace

base::Event<PlacementButton::Sender, ValueEventArgs>& PlacementButton::ToolChanged() {
  return Events().toolChanged;
}

base::Event<PlacementButton::Sender, ValueEventArgs>& PlacementButton::ButtonActivated() {
  return Events().buttonActivated;
}

}  // namespace frontend
