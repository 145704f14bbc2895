/*
 * Draws a flat ring as one mesh: a disc shaded from centre to rim, and a band of one colour around
 * it. Setup and SetRadius store the radius, have Ensure provide the mesh and renderer, and rebuild
 * the shape in BuildMesh, which asks SegmentCount how finely to divide the circle. If asked to
 * fade, a coroutine lowers the alpha through a property block and then destroys the game object;
 * OnDestroy releases the mesh.
 */
#include "frontend/level/range_ring.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "frontend/core/pause_state.h"
#include "frontend/level/grid_math.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/core/yield_instructions.h"
#include "platform/engine/render/material_property_block.h"
#include "platform/engine/render/mesh_filter.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::Ref;
using platform::engine::Vector3;

namespace {
constexpr float kTwoPi = 6.2831855f;
}

int32_t RangeRing::SegmentCount(float r, float e) {
  if (!(r > 0.0f)) return 0;
  // A chord error as large as the radius allows the coarsest ring (and the formula below would
  // leave acos's domain for a radius under half the error).
  if (e >= r) return 3;
  // The step is twice acos(q), the widest angle whose chord stays within e of the circle. For r =
  // 10 and e = 0.1, q is 0.99, the step is 0.283 and n = ceil(22.2) = 23.
  const float q = 1.0f - e / r;
  const float c = std::clamp(2.0f * q * q - 1.0f, -1.0f, 1.0f);
  const float step = std::acos(c);
  // An error of 0 gives q = 1 and a step of 0, which must not reach the division below.
  if (!(step > 0.0f)) return kMaxSegments;
  const float n = std::ceil(kTwoPi / step);
  if (!(n < static_cast<float>(kMaxSegments))) return kMaxSegments;
  return std::max(3, static_cast<int32_t>(n));
}

void RangeRing::Ensure() {
  if (!mesh_) {
    mesh_ = platform::engine::Mesh::Create("RangeRing");
    if (Ref<platform::engine::MeshFilter> filter = GetComponent<platform::engine::MeshFilter>()) {
      filter->SetSharedMesh(mesh_);
    }
  }
  if (!renderer_) renderer_ = GetComponent<platform::engine::MeshRenderer>();
}

void RangeRing::Awake() { Ensure(); }

void RangeRing::Setup(Ref<LevelScript> level, bool fadeOut, float r) {
  (void)level;
  radius = r;
  Ensure();
  // Comes after Ensure because Fade reads renderer_ as it begins.
  if (fadeOut) StartCoroutine(Fade(fadeSeconds), "Fade");
  BuildMesh();
}

void RangeRing::SetRadius(float r) {
  radius = r;
  Ensure();
  BuildMesh();
}

void RangeRing::BuildMesh() {
  if (!mesh_) return;
  ++builds_;
  // Cleared before the early return, so a radius of 0 leaves an empty mesh, not the old ring.
  mesh_->Clear();
  const float s = GridMath::GetScale();
  const float r = s * radius;
  const float outer = r + rimWidth * s;
  const int32_t n = SegmentCount(r, chordError);
  if (n == 0) return;
  const std::size_t count = static_cast<std::size_t>(n);
  // The centre, then three vertices for each of n + 1 spokes; the last spoke repeats the first to
  // close the circle. The inner rim point is stored twice so that disc and band colours meet in a
  // sharp edge.
  std::vector<Vector3> vertices(3 * count + 4);
  std::vector<Color> colours(vertices.size());
  std::vector<int32_t> indices(9 * count);
  vertices[0] = Vector3(0, 0, 0);
  colours[0] = centreColour;
  vertices[1] = vertices[2] = Vector3(r, 0, 0);
  vertices[3] = Vector3(outer, 0, 0);
  colours[1] = innerRimColour;
  colours[2] = colours[3] = bandColour;
  float a = 0.0f;
  const float step = kTwoPi / static_cast<float>(n);
  for (int32_t k = 0; k < n; ++k) {
    a += step;
    const int32_t j = 4 + 3 * k;
    const std::size_t u = static_cast<std::size_t>(j);
    const float c = std::cos(a);
    const float sn = std::sin(a);
    vertices[u] = Vector3(r * c, r * sn, 0);
    colours[u] = innerRimColour;
    vertices[u + 1] = vertices[u];
    colours[u + 1] = bandColour;
    vertices[u + 2] = Vector3(outer * c, outer * sn, 0);
    colours[u + 2] = bandColour;
    const std::size_t i = static_cast<std::size_t>(9 * k);
    // For k = 0, j is 4: the disc triangle is 0, 1, 4 and the band's two are 2, 3, 5 and 5, 3, 6.
    const int32_t tri[9] = {0, j - 3, j, j - 2, j - 1, j + 1, j + 1, j - 1, j + 2};
    std::copy(std::begin(tri), std::end(tri), indices.begin() + static_cast<std::ptrdiff_t>(i));
  }
  mesh_->SetVertices(std::move(vertices));
  mesh_->SetColors(std::move(colours));
  mesh_->SetTriangles(std::move(indices), 0);
  mesh_->RecalculateBounds();
}

platform::engine::IEnumerator RangeRing::Fade(float duration) {
  const float speed = duration > 0.0f ? 1.0f / duration : std::numeric_limits<float>::infinity();
  platform::engine::MaterialPropertyBlock block;
  if (renderer_) renderer_->GetPropertyBlock(block);
  const Color from(1, 1, 1, 1);
  const Color to(1, 1, 1, 0);
  float t = 0.0f;
  while (t <= 1.0f) {
    // The ring waits out a pause where it stands.
    if (PauseState::IsPaused()) {
      co_yield nullptr;
      continue;
    }
    t += platform::engine::Time::deltaTime() * speed;
    block.SetColor(kColorProperty, Color::Lerp(from, to, t));
    if (renderer_) renderer_->SetPropertyBlock(block);
    co_yield nullptr;
  }
  // Hidden before the colour returns to opaque, so the faded ring does not flash up again.
  if (renderer_) renderer_->gameObject()->SetActive(false);
  block.SetColor(kColorProperty, from);
  if (renderer_) renderer_->SetPropertyBlock(block);
  platform::engine::Object::Destroy(Ref<platform::engine::Object>(gameObject()));
}

void RangeRing::OnDestroy() {
  if (mesh_) platform::engine::Object::Destroy(Ref<platform::engine::Object>(mesh_));
  mesh_ = nullptr;
}

}  // namespace frontend
