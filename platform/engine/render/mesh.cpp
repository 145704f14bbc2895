/*
 * Stores mesh data behind setters that test their input first: a refused list logs an error and
 * leaves the mesh as it was, an accepted one is stored and raises the version through Touch, which
 * MeshRenderer compares to know when to rebuild. Triangles are checked against the vertices
 * present, so vertices go in first, and a mesh of more than 65,535 needs its index format set
 * before them. Bounds and normals are worked out only when a Recalculate method is called.
 */
#include "platform/engine/render/mesh.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/engine/core/debug.h"
#include "platform/engine/core/engine.h"

namespace platform::engine {
namespace {

constexpr std::size_t kMax16BitVertices = 65535;

// The smallest and largest index of a list that is not empty, in one pass the compiler runs in
// vector steps (a check that stops at the first bad index cannot).
std::pair<int32_t, int32_t> MeshIndexRange(const std::vector<int32_t>& indices) {
  int32_t lo = indices.front();
  int32_t hi = lo;
  for (const int32_t i : indices) {
    lo = std::min(lo, i);
    hi = std::max(hi, i);
  }
  return {lo, hi};
}

}  // namespace

// The constructor is private, so make_unique cannot reach it. The unique_ptr owns the mesh until
// it is moved into AdoptAsset, whose result is cast back to Mesh.
Ref<Mesh> Mesh::Create(std::string name) {
  std::unique_ptr<Mesh> m(new Mesh(std::move(name)));
  return Ref<Mesh>(static_cast<Mesh*>(Engine::current().AdoptAsset(std::move(m))));
}

// The lists are copied in full, so later changes to one mesh do not reach the other. The version
// is not copied and starts at 0; a mesh named "Ring" gives "Ring Instance". A new data field has
// to be copied here too.
Ref<Mesh> Mesh::Create(const Mesh& source) {
  std::unique_ptr<Mesh> m(new Mesh(source.name() + " Instance"));
  m->vertices_ = source.vertices_;
  m->normals_ = source.normals_;
  m->tangents_ = source.tangents_;
  m->colors_ = source.colors_;
  m->uvs_ = source.uvs_;
  m->submeshes_ = source.submeshes_;
  m->indexFormat_ = source.indexFormat_;
  m->bounds_ = source.bounds_;
  return Ref<Mesh>(static_cast<Mesh*>(Engine::current().AdoptAsset(std::move(m))));
}

bool Mesh::PerVertexLengthOk(std::size_t n, const char* what) const {
  // Zero passes because an empty list is how a caller removes the data.
  if (n == 0 || n == vertices_.size()) return true;
  Debug::LogError(std::string("Mesh '") + name() + "': " + what + " has " + std::to_string(n) +
                  " values for " + std::to_string(vertices_.size()) + " vertices; not set");
  return false;
}

bool Mesh::SwapVertices(std::vector<Vector3>& vertices) {
  if (indexFormat_ == IndexFormat::UInt16 && vertices.size() > kMax16BitVertices) {
    Debug::LogError("Mesh '" + name() + "': " + std::to_string(vertices.size()) +
                    " vertices need 32-bit indices (IndexFormat::UInt32); not set");
    return false;
  }
  // A highest index of 11 needs at least 12 vertices. Emptying the vertices is refused while
  // triangles remain; Clear removes both.
  for (const auto& sub : submeshes_) {
    // Indices are checked when set, so none is negative: the largest decides.
    if (!sub.empty() && static_cast<std::size_t>(MeshIndexRange(sub).second) >= vertices.size()) {
      Debug::LogError("Mesh '" + name() +
                      "': the vertex array is smaller than the triangles use; not set");
      return false;
    }
  }
  // Compared before the swap, after which vertices_ already has the new length.
  const bool resized = vertices.size() != vertices_.size();
  vertices_.swap(vertices);
  if (resized) {
    // Per-vertex arrays of another length no longer fit.
    if (normals_.size() != vertices_.size()) normals_.clear();
    if (colors_.size() != vertices_.size()) colors_.clear();
    for (auto& uv : uvs_) {
      if (uv.size() != vertices_.size()) uv.clear();
    }
  }
  Touch();
  return true;
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
  if (!PerVertexLengthOk(normals.size(), "the normal array")) return;
  normals_ = std::move(normals);
  Touch();
}

void Mesh::SetTangents(std::vector<Vector4> tangents) {
  if (!PerVertexLengthOk(tangents.size(), "the tangent array")) return;
  tangents_ = std::move(tangents);
  Touch();
}

bool Mesh::SwapColors(std::vector<Color>& colors) {
  if (!PerVertexLengthOk(colors.size(), "the colour array")) return false;
  colors_.swap(colors);
  Touch();
  return true;
}

std::vector<Color32> Mesh::colors32() const { return {colors_.begin(), colors_.end()}; }

void Mesh::SetColors32(const std::vector<Color32>& colors) {
  SetColors(std::vector<Color>(colors.begin(), colors.end()));
}

void Mesh::SetUVs(int32_t channel, const std::vector<Vector4>& uvs) {
  // Tested before the channel is used as an array index.
  if (channel < 0 || channel >= kMaxUvChannels) {
    Debug::LogError("Mesh '" + name() + "': UV channel " + std::to_string(channel) +
                    " is not 0 to 3");
    return;
  }
  if (!PerVertexLengthOk(uvs.size(), "the UV array")) return;
  uvs_[static_cast<std::size_t>(channel)] = uvs;
  Touch();
}

// Widened to four components, so the Vector4 overload does the checks and the storing.
void Mesh::SetUVs(int32_t channel, const std::vector<Vector2>& uvs) {
  SetUVs(channel, std::vector<Vector4>(uvs.begin(), uvs.end()));
}

void Mesh::SetUVs(int32_t channel, const std::vector<Vector3>& uvs) {
  SetUVs(channel, std::vector<Vector4>(uvs.begin(), uvs.end()));
}

const std::vector<Vector4>& Mesh::GetUVs(int32_t channel) const {
  // Static because a reference is returned and the empty list must outlive the call.
  static const std::vector<Vector4> kNone;
  if (channel < 0 || channel >= kMaxUvChannels) return kNone;
  return uvs_[static_cast<std::size_t>(channel)];
}

std::vector<Vector2> Mesh::uv() const { return {uvs_[0].begin(), uvs_[0].end()}; }

// The borders between sub-meshes are lost: 0 1 2 and 2 1 3 come back as 0 1 2 2 1 3.
std::vector<int32_t> Mesh::triangles() const {
  std::vector<int32_t> all;
  for (const auto& sub : submeshes_) all.insert(all.end(), sub.begin(), sub.end());
  return all;
}

bool Mesh::SwapTriangles(std::vector<int32_t>& triangles, int32_t submesh) {
  if (submesh < 0 || submesh >= subMeshCount()) {
    Debug::LogError("Mesh '" + name() + "': sub-mesh " + std::to_string(submesh) +
                    " does not exist");
    return false;
  }
  if (triangles.size() % 3 != 0) {
    Debug::LogError("Mesh '" + name() + "': " + std::to_string(triangles.size()) +
                    " triangle indices are not a multiple of 3; not set");
    return false;
  }
  // MeshIndexRange reads the first element, so an empty list must skip it; swapping it in then
  // empties the sub-mesh.
  if (!triangles.empty()) {
    const auto [lo, hi] = MeshIndexRange(triangles);
    // With 4 vertices, a range of -1 to 2 fails on lo and 0 to 4 on hi, while 0 to 3 passes.
    if (lo < 0 || static_cast<std::size_t>(hi) >= vertices_.size()) {
      const int32_t bad = lo < 0 ? lo : hi;
      Debug::LogError("Mesh '" + name() + "': triangle index " + std::to_string(bad) +
                      " names no vertex (" + std::to_string(vertices_.size()) +
                      " vertices); not set");
      return false;
    }
  }
  submeshes_[static_cast<std::size_t>(submesh)].swap(triangles);
  Touch();
  return true;
}

const std::vector<int32_t>& Mesh::GetTriangles(int32_t submesh) const {
  static const std::vector<int32_t> kNone;
  if (submesh < 0 || submesh >= subMeshCount()) return kNone;
  return submeshes_[static_cast<std::size_t>(submesh)];
}

// At least one sub-mesh remains, so a count of 0 or -2 gives 1. Lowering the count drops the last
// lists with their indices; raising it adds empty ones.
void Mesh::SetSubMeshCount(int32_t count) {
  submeshes_.resize(static_cast<std::size_t>(count < 1 ? 1 : count));
  Touch();
}

void Mesh::SetIndexFormat(IndexFormat format) {
  if (format == IndexFormat::UInt16 && vertices_.size() > kMax16BitVertices) {
    Debug::LogError("Mesh '" + name() + "': 16-bit indices cannot hold " +
                    std::to_string(vertices_.size()) + " vertices");
    return;
  }
  indexFormat_ = format;
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = Bounds();
    return;
  }
  // The smallest and largest of each axis, made into a box once: growing the box point by point
  // turned it back into corners for every vertex (most of the terrain margin's build).
  Vector3 lo = vertices_.front();
  // Starting from a vertex rather than zero keeps the origin out of the box when the mesh lies
  // away from it.
  Vector3 hi = lo;
  for (const Vector3& v : vertices_) {
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
  }
  Bounds b;
  b.SetMinMax(lo, hi);
  bounds_ = b;
}

void Mesh::RecalculateNormals() {
  std::vector<Vector3> normals(vertices_.size());
  for (const auto& sub : submeshes_) {
    for (std::size_t t = 0; t + 2 < sub.size(); t += 3) {
      const auto a = static_cast<std::size_t>(sub[t]);
      const auto b = static_cast<std::size_t>(sub[t + 1]);
      const auto c = static_cast<std::size_t>(sub[t + 2]);
      // Left unnormalised: its length is twice the triangle's area, so larger triangles weigh more
      // in a shared vertex's sum. Corners (0,0,0), (2,0,0) and (0,2,0) add (0,0,4) to each of the
      // three. The indices need no test here because SwapTriangles and SwapVertices keep them in
      // range.
      const Vector3 n = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
      normals[a] += n;
      normals[b] += n;
      normals[c] += n;
    }
  }
  for (Vector3& n : normals) n = n.normalized();
  normals_ = std::move(normals);
  Touch();
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  tangents_.clear();
  colors_.clear();
  for (auto& uv : uvs_) uv.clear();
  // Back to one sub-mesh, the least SetSubMeshCount allows; only the first list keeps its memory.
  submeshes_.resize(1);
  submeshes_.front().clear();
  bounds_ = Bounds();
  Touch();
}

}  // namespace platform::engine
