#include "frontend/level/spare_mesh_lists.h"

#include <array>

namespace frontend {

SpareMeshLists& SpareMeshLists::For(Slot slot) {
  static std::array<SpareMeshLists, kSlots> slots;
  return slots.at(static_cast<std::size_t>(slot));
}

void SpareMeshLists::KeepFrom(platform::engine::Mesh& mesh) {
  mesh.Clear();
  // After Clear every list is empty, so each swap is taken: the mesh gets an empty list (no
  // room) and hands back its own, which keeps its room.
  std::vector<platform::engine::Vector3> vertices;
  std::vector<platform::engine::Color> colours;
  std::vector<int32_t> triangles;
  mesh.SwapTriangles(triangles, 0);
  mesh.SwapColors(colours);
  mesh.SwapVertices(vertices);
  Keep(vertices_, vertices);
  Keep(colours_, colours);
  Keep(triangles_, triangles);
}

std::size_t SpareMeshLists::KeptBytes() const {
  return vertices_.capacity() * sizeof(platform::engine::Vector3) +
         colours_.capacity() * sizeof(platform::engine::Color) +
         triangles_.capacity() * sizeof(int32_t) +
         cellColours_.capacity() * sizeof(platform::engine::Color);
}

}  // namespace frontend
