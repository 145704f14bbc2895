#include "frontend/ui/widgets/random_anchor_placer.h"

#include "platform/engine/core/random.h"

namespace frontend {

void RandomAnchorPlacer::Place() {
  // An empty list has no index to draw (the engine's range error in a scene left without one).
  if (anchors.empty()) return;
  const int32_t index = platform::engine::Random::Range(0, static_cast<int32_t>(anchors.size()));
  target->SetAnchoredPosition3D(anchors[static_cast<size_t>(index)]->anchoredPosition3D());
}

}  // namespace frontend
