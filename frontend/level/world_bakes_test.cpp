/*
 * Checks the pictures and meshes a level's world views make once and then keep: outline shapes,
 * rock clusters, lava, and the sprites of artifacts. The baking tests run in two phases, first
 * without a renderer, where quads exist but wait for their texture, then with a frame recorder
 * installed, where waiting bakes finish in the next frames and new ones finish at once. Camera and
 * temporary buffer counts taken around these steps show that a bake cleans up after itself.
 * Several tests edit the simulation state directly and call Build again, so the order of edit,
 * build and frame step matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "frontend/level/artifact_sprite_mapping.h"
#include "frontend/level/artifact_view.h"
#include "frontend/level/baked_shape.h"
#include "frontend/level/found_effect.h"
#include "frontend/level/lava_area_view.h"
#include "frontend/level/terrain_view.h"
#include "platform/engine/audio/audio_backend.h"
#include "platform/engine/core/time.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/mesh_filter.h"
#include "platform/engine/render/render_system.h"
#include "platform/engine/render/sprite_renderer.h"
#include "simulation/model/artifact.h"
#include "simulation/model/lava_well.h"
#include "simulation/model/rock_well.h"
#include "testing/engine_fixture/frame_recorder.h"
#include "testing/level_fixture/world_view_fixture.h"

namespace frontend {
namespace {

using platform::engine::Color;
using platform::engine::GameObject;
using platform::engine::Mesh;
using platform::engine::Ref;
using platform::engine::Vector3;
using simulation::FixedQ16;
using simulation::FixedTriangle;
using simulation::FixedVector2;

// Tests start headless, since only ShowInAWindow installs a renderer. A test that needs the
// waiting phase must make its checks before that call.
class WorldBakesTest : public WorldViewFixture {
 protected:
  // Coordinates go through 16.16 fixed point; the small whole numbers used here convert exactly.
  static FixedTriangle Tri(float ax, float ay, float bx, float by, float cx, float cy) {
    FixedTriangle t;
    t.A = FixedVector2(FixedQ16::FromFloat(ax), FixedQ16::FromFloat(ay));
    t.B = FixedVector2(FixedQ16::FromFloat(bx), FixedQ16::FromFloat(by));
    t.C = FixedVector2(FixedQ16::FromFloat(cx), FixedQ16::FromFloat(cy));
    return t;
  }
  // Meant for comparison with an earlier count, because the scene has cameras of its own.
  static int Cameras() {
    return static_cast<int>(
        platform::engine::Object::FindObjectsOfType<platform::engine::Camera>(true).size());
  }
  // A renderer that draws frames, as a window does, for the rest of the test.
  std::shared_ptr<platform::engine::FrameRecorder> ShowInAWindow() {
    auto recorder = std::make_shared<platform::engine::FrameRecorder>();
    // A caller may drop the returned pointer, as the lava test does; the renderer stays in place
    // until TearDown.
    platform::engine::Rendering::SetRenderer(recorder);
    return recorder;
  }
  void TearDown() override {
    // The renderer is global to the process, so it is taken out before the base teardown;
    // otherwise the next test would not start headless.
    platform::engine::Rendering::SetRenderer(nullptr);
    WorldViewFixture::TearDown();
  }
  // Counts over the whole log, which is not cleared here, so callers compare the number before and
  // after a step.
  static int Plays(std::string_view clip) {
    int n = 0;
    for (const auto& e : platform::engine::AudioLog::entries()) n += e.clip == clip ? 1 : 0;
    return n;
  }
};

// Every three corners in the list form one triangle. Each of its edges adds a band of two
// triangles, and each corner adds a fan of as many triangles as there are steps.
TEST_F(WorldBakesTest, TheOutlineBandHasTwoTrianglesAnEdgeAndStepsACorner) {
  LaunchSmall();
  const std::vector<Vector3> one = {{0, 0, 0}, {4, 0, 0}, {0, 3, 0}};
  std::vector<Vector3> two = one;
  for (const Vector3 v : {Vector3(10, 0, 0), Vector3(12, 0, 0), Vector3(10, 5, 0)})
    two.push_back(v);
  // A repeated corner makes a zero edge normal: that edge's band is flat, nothing is NaN.
  const std::vector<Vector3> repeated = {{0, 0, 0}, {0, 0, 0}, {2, 2, 0}};
  struct Case {
    const char* name;
    const std::vector<Vector3>* corners;
    int32_t steps;
    std::size_t vertices;
  };
  const std::vector<Vector3> none;
  // One triangle at 5 steps: 3 edges * 2 triangles * 3 vertices = 18, plus 3 corners * 5 steps * 3
  // vertices = 45, together 63. At 8 steps the fans take 72, so two triangles need 2 * 90 = 180.
  // Negative steps count as no fan, which leaves the 18 of the edges.
  const Case cases[] = {{"one, 5 steps", &one, 5, 63},
                        {"two, 8 steps", &two, 8, 2 * (18 + 72)},
                        {"none", &none, 5, 0},
                        {"repeated corner", &repeated, 5, 63},
                        {"negative steps", &one, -3, 18}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Ref<Mesh> mesh = BakedShape::BuildOutlineMesh(*c.corners, c.steps, 0.5f);
    ASSERT_EQ(mesh->vertices().size(), c.vertices);
    const std::vector<int32_t> indices = mesh->triangles();
    ASSERT_EQ(indices.size(), c.vertices);
    // Index i is i: no vertex is shared between triangles, so the vertex count is also the index
    // count.
    for (std::size_t i = 0; i < indices.size(); ++i) EXPECT_EQ(indices[i], static_cast<int32_t>(i));
    for (const Vector3& v : mesh->vertices()) {
      EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    }
  }
}

// Follows one shape from its headless creation through its bake to its destruction, with a second
// shape made while the renderer is present and an empty one beside it.
TEST_F(WorldBakesTest, ACaptureDrawsOnceInAWindowKeepsItsSizeAndLeavesNoCameraOrBufferBehind) {
  LaunchSmall();
  StepFrames(1);
  const int cameras = Cameras();
  const std::vector<Vector3> corners = {{0, 0, 0}, {4, 0, 0}, {0, 3, 0}};
  // Built from the same corners and steps as the captured shapes, so its bounds give the quad
  // corners and texture sizes expected below.
  const Ref<Mesh> band = BakedShape::BuildOutlineMesh(corners, 5, 0.5f);
  band->RecalculateBounds();
  const float density = GridMath::PixelsPerUnit() * 0.5f;

  // Headless nothing is drawn: the quad stands, its picture waits for a window.
  const Ref<BakedShape> shape = BakedShape::Capture(corners, 5, "Shape", -2, 0.5f, Color::red());
  EXPECT_FALSE(shape->Texture());
  EXPECT_TRUE(shape->WaitsForBake());
  ASSERT_EQ(shape->QuadMesh()->vertices().size(), 4u);
  // The quad's first vertex is its top left corner: smallest x, largest y.
  EXPECT_FLOAT_EQ(shape->QuadMesh()->vertices()[0].x, band->bounds().min().x);
  EXPECT_FLOAT_EQ(shape->QuadMesh()->vertices()[0].y, band->bounds().max().y);
  EXPECT_EQ(shape->GetComponent<platform::engine::MeshRenderer>()->sortingOrder(), -2);
  StepFrames(2);
  EXPECT_FALSE(shape->Texture());

  // A window draws it in the next frame, once; a shape made while it shows is drawn at once.
  const auto window = ShowInAWindow();
  StepFrames(1);
  ASSERT_TRUE(shape->Texture());
  EXPECT_FALSE(shape->WaitsForBake());
  EXPECT_NE(window->lastTarget, nullptr);
  const Ref<platform::engine::Texture2D> first = shape->Texture();
  const Ref<BakedShape> shown = BakedShape::Capture(corners, 5, "Shown", -1, 0.5f, Color::red());
  // No frame has been stepped since the capture, so the texture must have been made inside the
  // call itself.
  ASSERT_TRUE(shown->Texture());
  StepFrames(2);
  // The same object after two more frames shows that the finished picture was not baked again.
  EXPECT_EQ(shape->Texture().get(), first.get());
  for (const Ref<BakedShape>& s : {shape, shown}) {
    // The cast drops the fraction: 101.7 pixels make a texture 101 wide.
    EXPECT_EQ(s->Texture()->width(), static_cast<int32_t>(density * band->bounds().size().x));
    EXPECT_EQ(s->Texture()->height(), static_cast<int32_t>(density * band->bounds().size().y));
    // The first pixel is a corner of the picture. The band is rounded there and does not reach it,
    // so it must keep the transparent background.
    EXPECT_EQ(s->Texture()->GetPixels32()[0].a, 0);
    EXPECT_EQ(s->GetComponent<platform::engine::MeshRenderer>()->sharedMaterial()->GetTexture(
                  platform::engine::Shader::PropertyToID(BakedShape::kTextureProperty)),
              Ref<platform::engine::Texture>(s->Texture()));
  }
  // Both ways of baking, delayed and immediate, must have handed back their temporary buffers by
  // now.
  EXPECT_EQ(platform::engine::RenderTexture::TemporaryInUse(), 0);

  // No triangles: nothing is baked (no texture of no size), the quad is empty.
  const Ref<BakedShape> empty = BakedShape::Capture({}, 5, "Empty", -1, 0.5f, Color::red());
  EXPECT_FALSE(empty->Texture());
  EXPECT_FALSE(empty->WaitsForBake());
  EXPECT_TRUE(empty->QuadMesh()->vertices().empty());
  StepFrames(1);
  // Covers all three captures against the count taken before the first one.
  EXPECT_EQ(Cameras(), cameras);

  // The shape's texture and quad go with it.
  const Ref<platform::engine::Texture2D> texture = shape->Texture();
  const Ref<Mesh> quad = shape->QuadMesh();
  // Destroying the game object has to take the texture and mesh along, as both were made for this
  // shape alone. The frame step afterwards lets the destruction take effect.
  platform::engine::Object::Destroy(Ref<platform::engine::Object>(shape->gameObject()));
  StepFrames(1);
  // The test still holds both references; they turn false because the objects behind them were
  // destroyed, not because the last holder let go.
  EXPECT_FALSE(texture);
  EXPECT_FALSE(quad);
}

// Compares each cluster with the rock well at the same index, so the view has to keep the order of
// the state's list.
TEST_F(WorldBakesTest, EachRockIsNineVerticesInThreeFlatShades) {
  LaunchSmall();
  const auto& wells = level->Query().State().RockWells;
  ASSERT_FALSE(wells.empty());
  TerrainView& rocks = TerrainView::For(*level);
  ASSERT_EQ(rocks.Clusters().size(), wells.size());
  for (std::size_t i = 0; i < wells.size(); ++i) {
    SCOPED_TRACE(i);
    const Ref<Mesh> mesh = rocks.Clusters()[i].filter->sharedMesh();
    // Three triangles of three unshared vertices for each rock: a well with 4 rocks gives 36
    // vertices, 36 indices and 36 colours.
    const std::size_t n = 9 * wells[i].Rocks.size();
    ASSERT_EQ(mesh->vertices().size(), n);
    ASSERT_EQ(mesh->triangles().size(), n);
    ASSERT_EQ(mesh->colors().size(), n);
    // One step is one triangle. Its three vertices carry the same colour, so no shade is blended
    // across the face.
    for (std::size_t t = 0; t < n; t += 3) {
      EXPECT_EQ(mesh->colors()[t], mesh->colors()[t + 1]);
      EXPECT_EQ(mesh->colors()[t], mesh->colors()[t + 2]);
    }
    // The outline lies behind its rocks.
    EXPECT_FLOAT_EQ(rocks.Clusters()[i].outline->transform()->localPosition().z, 1.0f);
    // As a child of the cluster object, the outline has its depth of 1 relative to the rocks and
    // goes when the cluster goes.
    EXPECT_EQ(rocks.Clusters()[i].outline->transform()->parent().get(),
              rocks.Clusters()[i].object->transform().get());
  }
  // Rebuilt without clusters: the old ones go, none is made.
  level->Simulation()->State().RockWells.clear();
  rocks.Build();
  StepFrames(1);
  EXPECT_TRUE(rocks.Clusters().empty());
  // Build replaces the clusters, not the view: exactly one TerrainView remains.
  EXPECT_TRUE(platform::engine::Object::FindObjectsOfType<TerrainView>(false).size() == 1u);
  int left = 0;
  // Searches the level's whole hierarchy, because a cluster object left behind would not show in
  // the empty Clusters() list.
  for (const auto& t :
       level->transform()->GetComponentsInChildren<platform::engine::MeshFilter>(true)) {
    left += t->gameObject()->name() == TerrainView::kClusterName ? 1 : 0;
  }
  EXPECT_EQ(left, 0);
}

// Adds a lava well to a level that has none, then takes it through the headless wait, the bake, a
// rebuild and the clearing.
TEST_F(WorldBakesTest, LavaBakesEachClusterOnceInAWindowWithOneWindingAndAdvancesItsFlow) {
  LaunchSmall();
  LavaAreaView& lava = LavaAreaView::For(*level);
  // The small level has no lava: nothing to bake, no camera.
  ASSERT_TRUE(level->Query().State().LavaWells.empty());
  EXPECT_EQ(lava.CamerasMade(), 0);
  EXPECT_TRUE(lava.Meshes().empty());
  StepFrames(1);
  const int cameras = Cameras();

  // Two pieces given in opposite windings.
  level->Simulation()->State().LavaWells.emplace_back(
      std::vector<FixedTriangle>{Tri(0, 10, 4, 10, 0, 14), Tri(4, 10, 4, 14, 0, 14)},
      std::vector<simulation::FixedSegment>{});
  lava.Build();
  lava.Build();  // a second build clears the first
  // One well gives two meshes and two layers but a single quad. Had the two builds added up, these
  // counts would be doubled.
  ASSERT_EQ(lava.Meshes().size(), 2u);
  ASSERT_EQ(lava.Layers().size(), 2u);
  ASSERT_EQ(lava.QuadRenderers().size(), 1u);
  const Ref<Mesh> cluster = lava.Meshes()[0];
  ASSERT_EQ(cluster->vertices().size(), 6u);
  // Positive when the three corners run clockwise with y up: (0,0), (0,1), (1,0) gives 1 * 1 - 0 *
  // 0 = 1. Vertices 0 and 3 start the two triangles.
  const auto cross = [&](std::size_t i) {
    const Vector3 a = cluster->vertices()[i];
    const Vector3 b = cluster->vertices()[i + 1];
    const Vector3 c = cluster->vertices()[i + 2];
    return (c.x - a.x) * (b.y - a.y) - (c.y - a.y) * (b.x - a.x);
  };
  EXPECT_GT(cross(0), 0.0f);
  EXPECT_GT(cross(3), 0.0f);
  EXPECT_FLOAT_EQ(lava.Layers()[1]->transform()->localPosition().z, 3.0f);
  // Looks the texture up anew at each call, since the bake sets it later and a rebuild may replace
  // the renderer.
  const auto picture = [&] {
    return lava.QuadRenderers()[0]->sharedMaterial()->GetTexture(
        platform::engine::Shader::PropertyToID(LavaAreaView::kBakedTextureProperty));
  };

  // Headless nothing is drawn, the cluster nor its edges.
  StepFrames(3);
  EXPECT_EQ(lava.CamerasMade(), 0);
  EXPECT_TRUE(lava.WaitsForBake());
  EXPECT_FALSE(picture());
  for (const Ref<BakedShape>& layer : lava.Layers()) EXPECT_FALSE(layer->Texture());
  EXPECT_EQ(Cameras(), cameras);
  // The flow's time matches the current frame although no picture exists yet, so it does not
  // depend on the bake.
  EXPECT_FLOAT_EQ(lava.Blocks()[0].GetFloat(
                      platform::engine::Shader::PropertyToID(LavaAreaView::kTimeProperty)),
                  platform::engine::Time::time());

  // A window bakes the cluster and its edges once, the cluster at its size with the margin.
  ShowInAWindow();
  StepFrames(3);
  EXPECT_EQ(lava.CamerasMade(), 1);
  EXPECT_FALSE(lava.WaitsForBake());
  ASSERT_TRUE(picture());
  cluster->RecalculateBounds();
  // The margin is one unit over the whole width: a cluster 4 units wide gets the pixels of 5,
  // rounded down.
  EXPECT_EQ(picture()->width(), static_cast<int32_t>(std::floor(GridMath::PixelsPerUnit() *
                                                                (cluster->bounds().size().x + 1))));
  for (const Ref<BakedShape>& layer : lava.Layers()) EXPECT_TRUE(layer->Texture());
  // CamerasMade counts the cameras ever made, Cameras() those that exist; the bake's own camera is
  // already gone.
  EXPECT_EQ(Cameras(), cameras);
  EXPECT_EQ(platform::engine::RenderTexture::TemporaryInUse(), 0);

  // Built again while the window shows it: baked at once, by one more camera.
  lava.Build();
  // The count carries on across builds, so 2 means one camera for each baked build.
  EXPECT_EQ(lava.CamerasMade(), 2);
  EXPECT_TRUE(picture());
  StepFrames(2);
  EXPECT_EQ(lava.CamerasMade(), 2);
  lava.Clear();
  EXPECT_TRUE(lava.Meshes().empty());
  EXPECT_TRUE(lava.Layers().empty());
  EXPECT_FALSE(lava.WaitsForBake());
}

// Three keys go through setup and the found event. The view disappears in every case; the effect
// and the sound come only when the level is not restoring.
TEST_F(WorldBakesTest, AnArtifactLeavesAnEffectWhenFoundButNotWhileALevelRunsForward) {
  LaunchSmall();
  const Ref<platform::engine::Prefab> prefab =
      platform::engine::Resources::Load<platform::engine::Prefab>(
          level_view_prefabs::kArtifactView);
  struct Case {
    const char* key;
    bool restoring;
    bool effect;
  };
  for (const Case c :
       {Case{"lamp", false, true}, Case{"unknown", false, true}, Case{"compass", true, false}}) {
    SCOPED_TRACE(c.key);
    simulation::Artifact artifact;
    artifact.Key = c.key;
    artifact.Position = FixedVector2(FixedQ16::FromInt(10), FixedQ16::FromInt(20));
    Ref<ArtifactView> view =
        platform::engine::Object::Instantiate(prefab->As<ArtifactView>(), level->transform());
    // Read before Setup, so it is the sprite that an artifact without a mapping keeps.
    const Ref<platform::engine::Sprite> prefabSprite =
        view->GetComponent<platform::engine::SpriteRenderer>()->sprite();
    // An error logged for an earlier key must not count for this one.
    logs().Clear();
    view->Setup(Ref<LevelScript>(level), artifact);
    // Taken from the view's own mapping, so the checks below hold whichever keys it contains.
    const bool mapped = view->mapping.Find(c.key) != nullptr;
    EXPECT_EQ(view->GetComponent<platform::engine::SpriteRenderer>()->sprite().get() ==
                  prefabSprite.get(),
              !mapped);
    EXPECT_EQ(logs().Contains(platform::engine::LogType::Error, ArtifactView::kMissingKeyLog),
              !mapped);
    const Vector3 at = GridMath::GridToWorld(artifact.Position.ToPacked());
    EXPECT_FLOAT_EQ(view->transform()->localPosition().x, at.x);
    // An effect from an earlier key may still be there, so only the difference counts.
    const int effects =
        static_cast<int>(platform::engine::Object::FindObjectsOfType<FoundEffect>(false).size());
    const int plays = Plays("Sounds/Views/artifact_found");
    // The flag is up only while the event is raised and down again before the frame step, so the
    // view must decide about the effect inside its handler.
    level->IsRestoring = c.restoring;
    artifact.Found.Raise(nullptr, simulation::ArtifactEventArgs{&artifact});
    level->IsRestoring = false;
    // The view listens to an artifact local to this iteration, so it has to be gone before the
    // iteration ends.
    StepFrames(1);
    EXPECT_FALSE(view);
    EXPECT_EQ(
        static_cast<int>(platform::engine::Object::FindObjectsOfType<FoundEffect>(false).size()),
        effects + (c.effect ? 1 : 0));
    EXPECT_EQ(Plays("Sounds/Views/artifact_found"), plays + (c.effect ? 1 : 0));
  }
}

// The map is written out as a list of pairs and read back from it; only the list passes between
// the two objects.
TEST_F(WorldBakesTest, TheSpriteMappingSurvivesStoringAndRefusesARepeatedKey) {
  LaunchSmall();
  ArtifactSpriteMapping mapping;
  mapping.Sprites["b"] = LevelSprites::Disc();
  mapping.Sprites["a"] = LevelSprites::Square();
  mapping.OnBeforeSerialize();
  ASSERT_EQ(mapping.Pairs.size(), 2u);
  // Inserted as b then a, stored as a then b: the pairs come out in key order.
  EXPECT_EQ(mapping.Pairs[0].key, "a");
  ArtifactSpriteMapping loaded;
  loaded.Pairs = mapping.Pairs;
  loaded.OnAfterDeserialize();
  // Loading moves the pairs into the map and leaves the list empty.
  EXPECT_TRUE(loaded.Pairs.empty());
  ASSERT_NE(loaded.Find("b"), nullptr);
  EXPECT_EQ(loaded.Find("b")->get(), LevelSprites::Disc().get());
  ArtifactSpriteMapping twice;
  twice.Pairs = {{"a", LevelSprites::Disc()}, {"a", LevelSprites::Square()}};
  // A repeated key is an error on loading; neither of the two sprites silently wins.
  EXPECT_THROW(twice.OnAfterDeserialize(), std::invalid_argument);
}

}  // namespace
}  // namespace frontend
