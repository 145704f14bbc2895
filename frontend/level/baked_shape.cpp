/*
 * Turns triangles into a rounded outline band and bakes that band into a texture shown on a quad.
 * Capture builds the band mesh and a quad over its bounds; Bake draws the band once through a
 * temporary camera and copies the result into the texture. When the renderer wants no frames yet,
 * the band waits in band_ and Update bakes it later. A filled band_ therefore means that the bake
 * is still to come.
 */
#include "frontend/level/baked_shape.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "frontend/level/bake_materials.h"
#include "frontend/level/grid_math.h"
#include "frontend/util/layer_masks.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/quaternion.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/graphics.h"
#include "platform/engine/render/mesh_filter.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/render/render_system.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::GameObject;
using platform::engine::Mesh;
using platform::engine::Ref;
using platform::engine::Vector3;

namespace {

// More steps than this make no rounder corner at any size a level shows.
constexpr int32_t kMaxCornerSteps = 64;

// A quarter turn to the left: (1, 0) becomes (0, 1). For a triangle listed clockwise this points
// outward.
Vector3 Perp(Vector3 v) { return Vector3(-v.y, v.x, v.z); }

void AddTriangle(std::vector<Vector3>& out, Vector3 a, Vector3 b, Vector3 c) {
  out.push_back(a);
  out.push_back(b);
  out.push_back(c);
}

// Fills the wedge between two edge normals with a fan of triangles around p. Each blend of the
// normals is stretched back to the radius, so the points lie on the circle: halfway between (1, 0)
// and (0, 1) gives about (0.71, 0.71) times the radius. One step gives a flat bevel, zero steps
// add nothing. The wedge is on the side the normals point to, so outer corners are rounded for
// triangles listed clockwise.
void AddCorner(std::vector<Vector3>& out, Vector3 p, Vector3 from, Vector3 to, int32_t steps,
               float radius) {
  Vector3 previous = p + from;
  for (int32_t i = 1; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    const Vector3 d = Vector3::Lerp(from, to, t).normalized() * radius;
    AddTriangle(out, p, previous, p + d);
    previous = p + d;
  }
}

}  // namespace

Ref<Mesh> BakedShape::BuildOutlineMesh(const std::vector<Vector3>& corners, int32_t cornerSteps,
                                       float bandRadius) {
  const int32_t steps = std::clamp(cornerSteps, 0, kMaxCornerSteps);
  std::vector<Vector3> v;
  // Per triangle: three edges of two triangles make 18 vertices, and three corners of that many
  // steps make 9 per step. Four steps give 54.
  v.reserve(corners.size() / 3 * static_cast<std::size_t>(18 + 9 * steps));
  // Corners come in threes; one or two left over at the end are ignored.
  for (std::size_t m = 0; m + 2 < corners.size(); m += 3) {
    const Vector3 a = corners[m];
    const Vector3 b = corners[m + 1];
    const Vector3 c = corners[m + 2];
    const Vector3 nab = Perp((b - a).normalized()) * bandRadius;
    const Vector3 nbc = Perp((c - b).normalized()) * bandRadius;
    const Vector3 nca = Perp((a - c).normalized()) * bandRadius;
    // Each edge becomes a rectangle reaching one radius to both sides. From (0, 0) to (4, 0) with
    // radius 1 it covers y from -1 to 1.
    AddTriangle(v, a - nab, a + nab, b - nab);
    AddTriangle(v, a + nab, b + nab, b - nab);
    AddTriangle(v, b - nbc, b + nbc, c - nbc);
    AddTriangle(v, b + nbc, c + nbc, c - nbc);
    AddTriangle(v, c - nca, c + nca, a - nca);
    AddTriangle(v, c + nca, a + nca, a - nca);
    AddCorner(v, a, nca, nab, steps, bandRadius);
    AddCorner(v, b, nab, nbc, steps, bandRadius);
    AddCorner(v, c, nbc, nca, steps, bandRadius);
  }
  std::vector<int32_t> indices(v.size());
  for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<int32_t>(i);
  Ref<Mesh> mesh = Mesh::Create("Outline");
  // Large outlines need 32-bit indices: at 54 vertices per triangle, 1213 triangles make 65502
  // vertices and still fit, 1214 make 65556. The size has to be read before the vertices are moved
  // away below.
  if (v.size() > 65535) mesh->SetIndexFormat(platform::engine::IndexFormat::UInt32);
  mesh->SetVertices(std::move(v));
  mesh->SetTriangles(std::move(indices));
  return mesh;
}

Ref<BakedShape> BakedShape::Capture(const std::vector<Vector3>& corners, int32_t cornerSteps,
                                    const std::string& name, int32_t sortingOrder, float bandRadius,
                                    Color colour) {
  using namespace platform::engine;
  Ref<GameObject> object = GameObject::Create(name);
  Ref<BakedShape> shape = object->AddComponent<BakedShape>();
  Ref<Mesh> band = BuildOutlineMesh(corners, cornerSteps, bandRadius);
  band->SetName(name);
  band->RecalculateBounds();
  const Bounds bounds = band->bounds();
  // The texture has half the screen's pixel density. At 100 pixels per unit a band 3.25 wide gets
  // floor(50 * 3.25) = 162 pixels.
  const float density = GridMath::PixelsPerUnit() * 0.5f;
  const float wide = std::floor(density * bounds.size().x);
  const float high = std::floor(density * bounds.size().y);
  const Ref<BakeMaterials> materials = BakeMaterials::Get();

  Ref<Mesh> quad = Mesh::Create(name);
  // Nothing to bake (no triangles, or a band without area): an empty quad and no texture.
  if (wide >= 1.0f && high >= 1.0f && std::isfinite(wide) && std::isfinite(high)) {
    // Each side is capped on its own, before the cast to an integer. The quad keeps the full
    // bounds, so a capped texture is stretched over it.
    shape->width_ = static_cast<int32_t>(std::min(wide, 8192.0f));
    shape->height_ = static_cast<int32_t>(std::min(high, 8192.0f));
    shape->colour_ = colour;
    shape->band_ = band;
    // Corners run clockwise from the top left, and the texture coordinates below follow the same
    // order with v = 1 at the top.
    quad->SetVertices(
        {Vector3(bounds.min().x, bounds.max().y, 0), Vector3(bounds.max().x, bounds.max().y, 0),
         Vector3(bounds.max().x, bounds.min().y, 0), Vector3(bounds.min().x, bounds.min().y, 0)});
    quad->SetUVs(0, std::vector<Vector2>{{0, 1}, {1, 1}, {1, 0}, {0, 0}});
    quad->SetTriangles({0, 1, 3, 1, 2, 3});
  } else {
    // Here the shape does not take over the band, so it is destroyed at once.
    Object::Destroy(Ref<Object>(band));
  }
  shape->quadMesh_ = quad;
  object->AddComponent<MeshFilter>()->SetSharedMesh(quad);
  Ref<MeshRenderer> renderer = object->AddComponent<MeshRenderer>();
  renderer->SetSharedMaterial(materials->quadMaterial);
  renderer->SetSortingOrder(sortingOrder);
  if (shape->band_ && RenderSystem::Get().renderer().WantsFrames()) shape->Bake();
  return shape;
}

void BakedShape::Bake() {
  using namespace platform::engine;
  // Taking the band out of band_ first makes the bake happen only once; Update finds nothing left
  // to do.
  const Ref<Mesh> band = band_;
  band_ = Ref<Mesh>();
  if (!band) return;
  const Bounds bounds = band->bounds();
  const Ref<BakeMaterials> materials = BakeMaterials::Get();
  Ref<GameObject> cameraObject = GameObject::Create(band->name() + " Camera");
  Ref<Camera> camera = cameraObject->AddComponent<Camera>();
  // Hidden: it renders on request only, never in a frame.
  camera->SetEnabled(false);
  // Transparent, but in the shape's own colour, so smoothed edges fade out without a fringe of
  // another colour.
  camera->backgroundColor = Color(colour_.r, colour_.g, colour_.b, 0.0f);
  // Only the bake layer is seen, which keeps the rest of the scene out of the texture.
  camera->cullingMask = LayerMasks::FromLayers({kBakeLayer});
  const Ref<RenderTexture> target = RenderTexture::GetTemporary(width_, height_, 0);
  camera->SetTargetTexture(target);
  // Orthographic size is half the visible height: bounds 4 high need 2. The width follows from the
  // target's proportions.
  camera->SetOrthographicSize(bounds.size().y * 0.5f);
  cameraObject->transform()->SetPosition(bounds.center);
  texture_ = Texture2D::Create(width_, height_);
  texture_->wrapMode = TextureWrapMode::Clamp;

  // This renderer has no mesh; it serves to get a material instance that can be tinted without
  // changing the shared band material.
  Ref<MeshRenderer> bandRenderer = cameraObject->AddComponent<MeshRenderer>();
  bandRenderer->SetSharedMaterial(materials->bandMaterial);
  Ref<Material> tinted = bandRenderer->material();
  tinted->SetColor(colour_);
  Graphics::DrawMesh(band, Vector3(0, 0, 1), Quaternion::identity(), tinted, kBakeLayer, camera);
  camera->Render();

  // ReadPixels copies from the active target, so the target must be active after rendering and
  // until the copy is done. It is deactivated again before it goes back to the pool.
  RenderTexture::SetActive(target);
  texture_->ReadPixels(Rect(0, 0, static_cast<float>(width_), static_cast<float>(height_)), 0, 0);
  texture_->Apply();
  RenderTexture::SetActive(nullptr);
  RenderTexture::ReleaseTemporary(target);
  Object::Destroy(Ref<Object>(cameraObject));
  Object::Destroy(Ref<Object>(band));
  // Each shape shows its own texture over the shared quad material.
  if (Ref<MeshRenderer> renderer = GetComponent<MeshRenderer>()) {
    renderer->material()->SetTexture(kTextureProperty, texture_);
  }
}

void BakedShape::Update() {
  if (band_ && platform::engine::RenderSystem::Get().renderer().WantsFrames()) Bake();
}

void BakedShape::OnDestroy() {
  // Still set only if the shape goes before its bake; otherwise Bake has already destroyed the
  // band.
  if (band_) Object::Destroy(Ref<Object>(band_));
  if (quadMesh_) Object::Destroy(Ref<Object>(quadMesh_));
  if (texture_) Object::Destroy(Ref<Object>(texture_));
}

}  // namespace frontend
