/*
 * Builds masks in unsigned arithmetic and converts to the signed type last.
 */
#include "frontend/util/layer_masks.h"

namespace frontend {

int32_t LayerMasks::FromLayers(std::span<const int32_t> layers) {
  uint32_t mask = 0;
  // The & 31 keeps the shift below 32: 37 gives bit 5, -1 gives bit 31.
  for (const int32_t layer : layers) mask |= 1u << (static_cast<uint32_t>(layer) & 31u);
  return static_cast<int32_t>(mask);
}

int32_t LayerMasks::AllExcept(std::span<const int32_t> layers) {
  return static_cast<int32_t>(~static_cast<uint32_t>(FromLayers(layers)));
}

}  // namespace frontend
