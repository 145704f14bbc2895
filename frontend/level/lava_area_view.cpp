/*
 * Turns each lava well into a cluster mesh, a quad that shows its picture, a spark emitter and two
 * edge layers. Build first clears what an earlier build left, creates the objects, then bakes the
 * pictures at once or leaves waitsForBake_ set for Update to finish. The containers are tied by
 * index: well i owns quadRenderers_[i], blocks_[i], meshes_[2 * i] for the cluster and meshes_[2 *
 * i + 1] for the quad. Additions must keep that order, since Update and Bake rely on it.
 */
#include "frontend/level/lava_area_view.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "frontend/level/baked_shape.h"
#include "frontend/level/grid_math.h"
#include "frontend/level/level_script.h"
#include "frontend/util/layer_masks.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/quaternion.h"
#include "platform/engine/core/random.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/graphics.h"
#include "platform/engine/render/mesh_filter.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/render/render_system.h"
#include "simulation/model/lava_well.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::GameObject;
using platform::engine::Material;
using platform::engine::Mesh;
using platform::engine::Ref;
using platform::engine::Vector3;

namespace {
Ref<Material> LavaOrDefault(const Ref<Material>& material) {
  return material ? material : Material::Create(platform::engine::Shader::Find("Sprites/Default"));
}
}  // namespace

// Keeps the view as a component on the level's own object, so later calls find the same one and
// its settings.
LavaAreaView& LavaAreaView::For(LevelScript& level) {
  Ref<LavaAreaView> view = level.GetComponent<LavaAreaView>();
  if (!view) {
    view = level.gameObject()->AddComponent<LavaAreaView>();
    view->levelScript = Ref<LevelScript>(&level);
  }
  return *view;
}

void LavaAreaView::Update() {
  // Comes before the pause check, so a level that is paused when frames begin still gets its
  // pictures.
  if (waitsForBake_ && platform::engine::RenderSystem::Get().renderer().WantsFrames()) Bake();
  if (paused_.Hold()) return;
  const float now = paused_.Time();
  for (std::size_t i = 0; i < blocks_.size() && i < quadRenderers_.size(); ++i) {
    if (!quadRenderers_[i]) continue;
    blocks_[i].SetFloat(kTimeProperty, now);
    quadRenderers_[i]->SetPropertyBlock(blocks_[i]);
  }
}

// Works from the inside out: the baked texture is reached through the material and the material
// through the renderer, so each is fetched before its holder goes. Destroying the material is
// right because Build gave every quad its own copy; the flow texture is shared and is left alone.
void LavaAreaView::Clear() {
  for (const Ref<Mesh>& mesh : meshes_) {
    if (mesh) Object::Destroy(Ref<Object>(mesh));
  }
  meshes_.clear();
  for (const Ref<platform::engine::MeshRenderer>& r : quadRenderers_) {
    if (!r) continue;
    if (const Ref<Material> own = r->sharedMaterial()) {
      if (Ref<platform::engine::Texture> baked =
              own->GetTexture(platform::engine::Shader::PropertyToID(kBakedTextureProperty))) {
        Object::Destroy(Ref<Object>(baked));
      }
      Object::Destroy(Ref<Object>(own));
    }
    Object::Destroy(Ref<Object>(r->gameObject()));
  }
  quadRenderers_.clear();
  blocks_.clear();
  waitsForBake_ = false;
  for (const Ref<BakedShape>& layer : layers_) {
    if (layer) Object::Destroy(Ref<Object>(layer->gameObject()));
  }
  layers_.clear();
}

void LavaAreaView::OnDestroy() { Clear(); }

void LavaAreaView::Build() {
  using namespace platform::engine;
  // The clearing precedes the checks below, so a build without a level or palette leaves an empty
  // view, not the old lava.
  if (!meshes_.empty() || !quadRenderers_.empty() || !layers_.empty()) Clear();
  if (!levelScript || !levelScript->Query().HasLevel()) return;
  if (!levelScript->Palette) return;
  const LevelColours& palette = *levelScript->Palette;
  const std::vector<simulation::LavaWell>& wells = levelScript->Query().State().LavaWells;

  const Ref<Material> quadShared = LavaOrDefault(quadMaterial);
  const Ref<Material> sparks = LavaOrDefault(sparkMaterial);
  blocks_.reserve(wells.size());
  quadRenderers_.reserve(wells.size());
  const float unit = GridMath::GetScale();
  // Counted from LavaColorsA but also used to index LavaColorsB, which therefore needs at least as
  // many entries.
  const int32_t pairs = static_cast<int32_t>(std::size(palette.LavaColorsA));

  for (const simulation::LavaWell& well : wells) {
    Ref<Mesh> mesh = Mesh::Create("LavaCluster");
    meshes_.push_back(mesh);
    std::vector<Vector3> vertices;
    vertices.reserve(3 * well.Lavas.size());
    std::vector<Color> colours;
    colours.reserve(3 * well.Lavas.size());
    for (const simulation::FixedTriangle& piece : well.Lavas) {
      const Vector3 a = GridMath::GridToWorld(piece.A.ToPacked());
      const Vector3 b = GridMath::GridToWorld(piece.B.ToPacked());
      const Vector3 c = GridMath::GridToWorld(piece.C.ToPacked());
      // The sign tells the winding. For a (0,0), b (0,1), c (1,0) it is 1 and the order stays a,
      // b, c; with a and c exchanged it is -1 and they are swapped back, giving the same corners.
      // A piece without area gives 0 and has nothing to show either way.
      const float z = (c.x - a.x) * (b.y - a.y) - (c.y - a.y) * (b.x - a.x);
      // One orientation for every piece, whichever way it was given.
      vertices.push_back(z > 0.0f ? a : c);
      vertices.push_back(b);
      vertices.push_back(z > 0.0f ? c : a);
      const auto k = static_cast<std::size_t>(Random::Range(0, pairs));
      colours.push_back(palette.LavaColorsA[k]);
      colours.push_back(palette.LavaColorsB[k]);
      colours.push_back(Random::Range(0, 2) == 0 ? palette.LavaColorsA[k] : palette.LavaColorsB[k]);
    }
    std::vector<int32_t> indices(vertices.size());
    for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<int32_t>(i);
    // Corners are not shared, so each piece adds three vertices: 21845 pieces make 65535 and keep
    // the smaller index format, one more makes 65538 and needs 32 bits.
    if (vertices.size() > 65535) mesh->SetIndexFormat(IndexFormat::UInt32);
    mesh->SetVertices(vertices);
    mesh->SetTriangles(std::move(indices));
    mesh->SetColors(std::move(colours));
    // The bounds are read right below for the quad and again in Bake for the picture's size, so
    // they must match the new vertices.
    mesh->RecalculateBounds();
    const Bounds bounds = mesh->bounds();

    Ref<Mesh> quad = Mesh::Create(kQuadName);
    meshes_.push_back(quad);
    // Corners run clockwise from the top left, and the UVs follow the same order. Bounds from
    // (0,0) to (4,2) give a quad from (-0.5,-0.5) to (4.5,2.5).
    quad->SetVertices({Vector3(bounds.min().x - kMargin, bounds.max().y + kMargin, 0),
                       Vector3(bounds.max().x + kMargin, bounds.max().y + kMargin, 0),
                       Vector3(bounds.max().x + kMargin, bounds.min().y - kMargin, 0),
                       Vector3(bounds.min().x - kMargin, bounds.min().y - kMargin, 0)});
    quad->SetUVs(0, std::vector<Vector2>{{0, 1}, {1, 1}, {1, 0}, {0, 0}});
    quad->SetTriangles({0, 1, 3, 1, 2, 3});
    Ref<GameObject> quadObject = GameObject::Create(kQuadName);
    quadObject->transform()->SetParent(transform(), false);
    quadObject->AddComponent<MeshFilter>()->SetSharedMesh(quad);
    Ref<MeshRenderer> renderer = quadObject->AddComponent<MeshRenderer>();
    renderer->SetSortingOrder(0);
    // The quad's own copy of the material holds its picture and the flow texture.
    Ref<Material> own = Material::Create(quadShared);
    renderer->SetSharedMaterial(own);
    if (flowTexture) own->SetTexture(kFlowTextureProperty, flowTexture);
    MaterialPropertyBlock block;
    renderer->SetPropertyBlock(block);
    blocks_.push_back(block);
    quadRenderers_.push_back(renderer);

    // Sparks rise from the cluster's triangles.
    Ref<ParticleSystem> emitter = quadObject->AddComponent<ParticleSystem>();
    emitter->shape.mesh = mesh;
    emitter->emission.rateOverTime = 8.0f;
    Ref<GameObject> sparkObject = GameObject::Create(kSparksName);
    sparkObject->transform()->SetParent(quadObject->transform(), false);
    Ref<ParticleSystem> spark = sparkObject->AddComponent<ParticleSystem>();
    spark->main.startSpeed = 0.135f * unit;
    spark->main.startColor = Color(83.0f, 16.0f, 5.0f, 1.0f);
    spark->main.startLifetime = 5.5f;
    spark->main.loop = false;
    spark->main.startSize = 0.9f;
    spark->emission.rateOverTime = 0.0f;
    if (Ref<MeshRenderer> sparkRenderer = sparkObject->AddComponent<MeshRenderer>()) {
      sparkRenderer->SetSharedMaterial(sparks);
    }

    // Two soft edges, the inner one over the outer glow.
    Ref<BakedShape> inner =
        BakedShape::Capture(vertices, 5, kInnerEdgeName, -1, 3.0f * unit, palette.LavaEdge1);
    inner->transform()->SetParent(transform(), false);
    inner->transform()->SetLocalPosition(Vector3::zero());
    Ref<BakedShape> outer =
        BakedShape::Capture(vertices, 8, kOuterEdgeName, -2, 6.0f * unit, palette.LavaEdge2);
    outer->transform()->SetParent(transform(), false);
    outer->transform()->SetLocalPosition(Vector3(0, 0, 3));
    // The layers are children of this view, not of the quad, so destroying the quad would not
    // remove them; Clear finds them through this list.
    layers_.push_back(inner);
    layers_.push_back(outer);
  }
  waitsForBake_ = !quadRenderers_.empty();
  if (waitsForBake_ && RenderSystem::Get().renderer().WantsFrames()) Bake();
}

void LavaAreaView::Bake() {
  using namespace platform::engine;
  // Cleared up front, so each build is baked once even if some clusters are skipped below.
  waitsForBake_ = false;
  Ref<GameObject> cameraObject = GameObject::Create("LavaBakeCamera");
  Ref<Camera> camera = cameraObject->AddComponent<Camera>();
  ++camerasMade_;
  // Hidden: it renders on request only.
  camera->SetEnabled(false);
  camera->backgroundColor = Color(0, 0, 0, 0);
  // Only the bake layer is seen, which keeps the rest of the scene out of the pictures.
  camera->cullingMask = LayerMasks::FromLayers({BakedShape::kBakeLayer});
  Ref<MeshRenderer> bakeRenderer = cameraObject->AddComponent<MeshRenderer>();
  bakeRenderer->SetSharedMaterial(LavaOrDefault(bakeMaterial));
  // Each cluster's mesh comes just before its quad's.
  for (std::size_t i = 0; i < quadRenderers_.size() && 2 * i < meshes_.size(); ++i) {
    const Ref<Mesh>& mesh = meshes_[2 * i];
    const Ref<MeshRenderer>& renderer = quadRenderers_[i];
    if (!mesh || !renderer || !renderer->sharedMaterial()) continue;
    // A cluster without pieces has no picture: nothing is baked.
    if (mesh->vertices().empty()) continue;
    const Bounds bounds = mesh->bounds();
    // The added 1.0 is the margin on both sides. At 32 pixels per unit, bounds of 4 by 2 give 160
    // by 96 pixels, the same proportions as the 5 by 3 quad.
    const float wide = std::floor(GridMath::PixelsPerUnit() * (bounds.size().x + 1.0f));
    const float high = std::floor(GridMath::PixelsPerUnit() * (bounds.size().y + 1.0f));
    // Must precede the casts: clamp lets a NaN through, and converting one to an integer is
    // undefined.
    if (!std::isfinite(wide) || !std::isfinite(high)) continue;
    const int32_t w = static_cast<int32_t>(std::clamp(wide, 1.0f, 8192.0f));
    const int32_t h = static_cast<int32_t>(std::clamp(high, 1.0f, 8192.0f));
    const Ref<RenderTexture> target = RenderTexture::GetTemporary(w, h, 0);
    target->filterMode = FilterMode::Point;
    camera->SetTargetTexture(target);
    // This is half the visible height: for bounds 2 high it is 1.5, so the view spans 3 units,
    // exactly the quad's height.
    camera->SetOrthographicSize(bounds.size().y * 0.5f + kMargin);
    // The mesh is drawn at its own world coordinates, so the camera has to move to each cluster in
    // turn.
    cameraObject->transform()->SetPosition(bounds.center);
    Ref<Texture2D> baked = Texture2D::Create(w, h);
    Graphics::DrawMesh(mesh, Vector3(0, 0, 10), Quaternion::identity(),
                       bakeRenderer->sharedMaterial(), BakedShape::kBakeLayer, camera);
    camera->Render();
    // ReadPixels copies from the active render texture, so the target is made active after
    // rendering. It is then detached from both the active slot and the camera before its release,
    // as a temporary texture may be handed out again.
    RenderTexture::SetActive(target);
    baked->ReadPixels(Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), 0, 0);
    baked->Apply();
    RenderTexture::SetActive(nullptr);
    camera->SetTargetTexture(nullptr);
    RenderTexture::ReleaseTemporary(target);
    // Written to the quad's own material, so one cluster's picture does not show on another; Clear
    // later fetches it from there to destroy it.
    renderer->sharedMaterial()->SetTexture(kBakedTextureProperty, baked);
  }
  RenderTexture::SetActive(nullptr);
  Object::Destroy(Ref<Object>(cameraObject));
}

// Both helpers go through For, so even clearing a level that has no lava view yet adds an empty
// one.
void BuildLavaViews(LevelScript& level) { LavaAreaView::For(level).Build(); }
void ClearLavaViews(LevelScript& level) { LavaAreaView::For(level).Clear(); }

}  // namespace frontend
