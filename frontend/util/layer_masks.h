#pragma once

// LayerMasks: the culling and raycast masks of a list of layers, as the engine reads them (bit n
// for layer n; a layer number counts modulo 32).
//
//   camera->cullingMask = LayerMasks::FromLayers({0, 8});     // 0x101
//   raycaster->blockingMask = LayerMasks::AllExcept({5});     // every layer but the UI's
//
// Pure functions.

#include <cstdint>
#include <initializer_list>
#include <span>

namespace frontend {

class LayerMasks {
 public:
  static int32_t FromLayers(std::span<const int32_t> layers);
  static int32_t FromLayers(std::initializer_list<int32_t> layers) {
    return FromLayers(std::span<const int32_t>(layers.begin(), layers.size()));
  }
  // The complement of FromLayers.
  static int32_t AllExcept(std::span<const int32_t> layers);
  static int32_t AllExcept(std::initializer_list<int32_t> layers) {
    return AllExcept(std::span<const int32_t>(layers.begin(), layers.size()));
  }
};

}  // namespace frontend
