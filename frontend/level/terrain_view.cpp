/*
 * Turns the level's rock wells into child objects and takes them down again. The free functions at
 * the end both go through TerrainView::For, so building and clearing work on the same cluster
 * list. Build reads the rocks and palette from the level, makes a mesh for each well, then bakes
 * the outline from those same vertices. Positions and outline width use GridMath's scale as it
 * stands at the build, so a later change of scale needs another one.
 */
#include "frontend/level/terrain_view.h"

#include <cstddef>

#include "frontend/level/bake_materials.h"
#include "frontend/level/baked_shape.h"
#include "frontend/level/grid_math.h"
#include "frontend/level/level_script.h"
#include "platform/engine/core/color.h"
#include "platform/engine/core/random.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/mesh_renderer.h"
#include "simulation/model/rock_well.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::Ref;
using platform::engine::Vector3;

TerrainView& TerrainView::For(LevelScript& level) {
  // Looks before adding, since a second component would start with an empty list and could not
  // clear what the first had built.
  Ref<TerrainView> view = level.GetComponent<TerrainView>();
  if (!view) {
    view = level.gameObject()->AddComponent<TerrainView>();
    view->levelScript = Ref<LevelScript>(&level);
  }
  return *view;
}

void TerrainView::Clear() {
  for (const Cluster& c : clusters_) {
    if (c.filter && c.filter->sharedMesh()) {
      Object::Destroy(Ref<Object>(c.filter->sharedMesh()));
    }
    if (c.outline) Object::Destroy(Ref<Object>(c.outline->gameObject()));
    if (c.object) Object::Destroy(Ref<Object>(c.object));
  }
}

void TerrainView::OnDestroy() { Clear(); }

void TerrainView::Build() {
  // Clear finds the old objects through clusters_, so the list is emptied only after it. The early
  // returns below therefore leave a level without rocks.
  Clear();
  clusters_.clear();
  if (!levelScript || !levelScript->Query().HasLevel()) return;
  if (!levelScript->Palette) return;
  const LevelColours& palette = *levelScript->Palette;
  const Ref<BakeMaterials> materials = BakeMaterials::Get();
  const auto world = [](simulation::FixedVector2 p) { return GridMath::GridToWorld(p.ToPacked()); };
  for (const simulation::RockWell& well : levelScript->Query().State().RockWells) {
    using namespace platform::engine;
    Cluster cluster;
    cluster.object = GameObject::Create(kClusterName);
    cluster.object->transform()->SetParent(transform(), false);
    cluster.object->transform()->SetLocalPosition(Vector3::zero());
    cluster.filter = cluster.object->AddComponent<MeshFilter>();
    Ref<MeshRenderer> renderer = cluster.object->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(materials->areaMaterial);
    renderer->SetSortingOrder(kRockOrder);

    std::vector<Vector3> vertices;
    vertices.reserve(9 * well.Rocks.size());
    std::vector<Color> colours;
    colours.reserve(9 * well.Rocks.size());
    for (const simulation::FixedTriangle& rock : well.Rocks) {
      const Vector3 a = world(rock.A);
      const Vector3 b = world(rock.B);
      const Vector3 c = world(rock.C);
      const Vector3 g = world(rock.Centroid());
      // One triangle for each edge, C-B, B-A and A-C, closed at the centroid. Corners are repeated
      // rather than shared because each triangle has its own colour.
      for (const Vector3 v : {c, b, g, b, a, g, a, c, g}) vertices.push_back(v);
      for (int k = 0; k < 3; ++k) {
        // One draw per triangle, between shades k and k + 1: the third, k = 2, mixes shades 2 and
        // 3.
        const Color shade = Color::Lerp(palette.RockColors[k], palette.RockColors[k + 1],
                                        platform::engine::Random::value());
        for (int n = 0; n < 3; ++n) colours.push_back(shade);
      }
    }
    Ref<Mesh> mesh = Mesh::Create(kClusterName);
    // 7282 rocks make 65538 vertices, whose last index, 65537, no longer fits in 16 bits.
    if (vertices.size() > 65535) mesh->SetIndexFormat(IndexFormat::UInt32);
    std::vector<int32_t> indices(vertices.size());
    for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<int32_t>(i);
    // Passed without a move, as the outline below still reads the list.
    mesh->SetVertices(vertices);
    cluster.filter->SetSharedMesh(mesh);
    mesh->SetTriangles(std::move(indices));
    mesh->SetColors(std::move(colours));

    cluster.outline = BakedShape::Capture(vertices, kOutlineSteps, kOutlineName, kOutlineOrder,
                                          3.0f * GridMath::GetScale(), palette.RockOutline);
    cluster.outline->transform()->SetParent(cluster.object->transform(), true);
    cluster.outline->transform()->SetLocalPosition(Vector3(0, 0, 1));
    clusters_.push_back(cluster);
  }
}

void BuildRockViews(LevelScript& level) { TerrainView::For(level).Build(); }
void ClearRockViews(LevelScript& level) {
  TerrainView& view = TerrainView::For(level);
  view.Clear();
}

}  // namespace frontend
