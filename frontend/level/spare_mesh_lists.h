#pragma once

// SpareMeshLists: the lists of the level's largest meshes (the underground and its margin,
// megabytes each) and of the colours drawn per cell beside them, kept when their level's scene
// goes, so that the next level start fills the same memory again.
//
//   SpareMeshLists& spare = SpareMeshLists::For(SpareMeshLists::Slot::Terrain);
//   std::vector<Vector3> vertices = spare.TakeVertices();   // empty, with the last level's room
//   ...
//   spare.KeepFrom(*mesh);   // the view goes: the mesh is cleared, its lists' room kept here
//
// Why: fresh lists that large come from the kernel page by page, and whether the allocator
// handed the last level's back to it depends on what else the heap holds, so a level start
// cost a few milliseconds more or less (thousands of page faults) by which level ran before it.
// At most one set of lists per slot is kept: the process holds what its largest level needed.
// Main thread only.

#include <cstddef>
#include <vector>

#include "platform/engine/core/color.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/render/mesh.h"

namespace frontend {

class SpareMeshLists {
 public:
  enum class Slot : std::size_t { Terrain, Margin, EarthCover };
  static constexpr std::size_t kSlots = 3;

  static SpareMeshLists& For(Slot slot);

  // Each hands over the kept list, emptied but with its room (or a fresh empty one).
  std::vector<platform::engine::Vector3> TakeVertices() { return Take(vertices_); }
  std::vector<platform::engine::Color> TakeColours() { return Take(colours_); }
  std::vector<int32_t> TakeTriangles() { return Take(triangles_); }
  // A per-cell list beside the mesh (the underground's cell colours, the earth's quarters').
  std::vector<platform::engine::Color> TakeCellColours() { return Take(cellColours_); }

  // Clears the mesh and keeps its vertex, colour and first sub-mesh's triangle lists where they
  // have more room than the ones kept.
  void KeepFrom(platform::engine::Mesh& mesh);
  void KeepCellColours(std::vector<platform::engine::Color>&& colours) {
    Keep(cellColours_, colours);
  }

  // The room kept, in bytes (for tests and figures).
  std::size_t KeptBytes() const;

 private:
  template <typename T>
  static std::vector<T> Take(std::vector<T>& kept) {
    std::vector<T> list;
    list.swap(kept);
    list.clear();
    return list;
  }
  template <typename T>
  static void Keep(std::vector<T>& kept, std::vector<T>& list) {
    if (list.capacity() > kept.capacity()) kept.swap(list);
  }

  std::vector<platform::engine::Vector3> vertices_;
  std::vector<platform::engine::Color> colours_;
  std::vector<int32_t> triangles_;
  std::vector<platform::engine::Color> cellColours_;
};

}  // namespace frontend
