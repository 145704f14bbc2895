/*
 * Gives the filter its own mesh on first request, empty if none was assigned.
 */
#include "platform/engine/render/mesh_filter.h"

namespace platform::engine {

Ref<Mesh> MeshFilter::mesh() {
  if (!own_) {
    shared_ = shared_ ? Mesh::Create(*shared_) : Mesh::Create();
    own_ = true;
  }
  return shared_;
}

}  // namespace platform::engine
