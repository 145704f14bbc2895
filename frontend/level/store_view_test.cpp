/*
 * Checks the deposit meshes in two ways: first the index lists and ring factors as plain
 * functions, then whole views in a small launched level. The level tests write a deposit's
 * outline, capacity or contents directly, so nothing reacts until they raise Grown or step frames,
 * depending on whether the view listens or polls. The last two tests cover enclosed areas, built
 * directly and then through the level's relay events.
 */
#include "frontend/level/store_view.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/app/achievements.h"
#include "frontend/level/connection_mesh_view.h"
#include "frontend/level/grid_math.h"
#include "frontend/level/level_scene.h"
#include "frontend/level/level_views.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/mesh_filter.h"
#include "platform/engine/render/renderer.h"
#include "simulation/model/level_state.h"
#include "simulation/model/observable_store.h"
#include "testing/level_fixture/world_view_fixture.h"

namespace frontend {
namespace {

using namespace platform::engine;
using simulation::FixedQ32;
using ConnectionFan = ConnectionMeshView::Fan;
using RingLink = ConnectionMeshView::RingLink;

// A ring of links through the corners, each link from corner i to corner i + 1.
std::vector<RingLink> Ring(const std::vector<Vector3>& corners) {
  std::vector<RingLink> links;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    // The modulo closes the ring: with 4 corners the last link runs from 3 to 0. An empty list
    // skips the loop, so there is no modulo by zero.
    const std::size_t j = (i + 1) % corners.size();
    links.push_back({static_cast<int32_t>(i), static_cast<int32_t>(j), corners[i], corners[j]});
  }
  return links;
}

// What the generated meshes hold, as one table: vertices and indices by outline or ring size.
TEST(WorldMeshCounts, BandsFansAndEnclosedAreasHaveTheirCounts) {
  // StoreView's functions return only indices, so their vertex counts are given by hand: 2 x 4 = 8
  // for the band and 4 + 1 = 5 for the fan. The enclosed areas bring their real vertex lists.
  struct Case {
    const char* name;
    std::vector<int32_t> triangles;
    std::size_t vertices;
    std::size_t expectedVertices;
    std::vector<int32_t> expected;  // empty: only the count is checked
    std::size_t expectedIndices;
  };
  // One ring is even and one odd on purpose. Four links need 1 centre + 4 junctions + 1 repeat = 6
  // vertices, while three need only 1 + 3 = 4 and wrap back to index 1.
  const ConnectionFan four = ConnectionMeshView::BuildFan(
      {0, 0, 0}, Ring({{0, 1, 0}, {1, 0, 0}, {0, -1, 0}, {-1, 0, 0}}), -1);
  const ConnectionFan three =
      ConnectionMeshView::BuildFan({0, 0, 0}, Ring({{0, 1, 0}, {1, 0, 0}, {-1, 0, 0}}), -1);
  const std::vector<Case> cases = {
      {"band of 4 points", StoreView::BandTriangles(4), 8, 8, {}, 24},
      {"fan of 4 points",
       StoreView::FanTriangles(4),
       5,
       5,
       {4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0},
       12},
      {"enclosed area of 4 links",
       four.triangles,
       four.vertices.size(),
       6,
       {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5},
       12},
      {"enclosed area of 3 links",
       three.triangles,
       three.vertices.size(),
       4,
       {0, 1, 2, 0, 2, 3, 0, 3, 1},
       9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.vertices, c.expectedVertices);
    EXPECT_EQ(c.triangles.size(), c.expectedIndices);
    if (!c.expected.empty()) {
      EXPECT_EQ(c.triangles, c.expected);
    }
    // An index equal to the vertex count would already point past the end, hence the strict
    // comparison.
    for (int32_t index : c.triangles) EXPECT_LT(static_cast<std::size_t>(index), c.vertices);
  }
  // The last band quad joins the last points to the first.
  const std::vector<int32_t> band = StoreView::BandTriangles(4);
  // For 4 points the last pair starts at index 6 and its neighbour is pair 0, which gives 6, 0, 7
  // and 7, 0, 1.
  EXPECT_EQ(std::vector<int32_t>(band.end() - 6, band.end()),
            (std::vector<int32_t>{6, 0, 7, 7, 0, 1}));
  // The even ring repeats its first junction (the end of the first link), texture x 0.
  EXPECT_EQ(four.vertices[5], four.vertices[1]);
  // The first link ends at (1, 0, 0), and the vertex comes back with z -1, the value passed to
  // BuildFan.
  EXPECT_EQ(four.vertices[1], Vector3(1, 0, -1));
  EXPECT_EQ(four.uvs[0], Vector2(0.5f, 1.0f));
  // Texture x alternates along the rim: vertices 1 to 5 get 0, 1, 0, 1, 0, so the repeated
  // junction matches the first one in texture as well as in place.
  EXPECT_EQ(four.uvs[4].x, 1.0f);
  EXPECT_EQ(four.uvs[5].x, 0.0f);
  // A list that is not a ring gives no area rather than a broken one.
  EXPECT_TRUE(ConnectionMeshView::BuildFan({0, 0, 0}, {{0, 1, {}, {}}, {5, 6, {}, {}}}, 0)
                  .triangles.size() <= 3u);
  // No links means no vertices at all, not even the centre.
  EXPECT_TRUE(ConnectionMeshView::BuildFan({0, 0, 0}, {}, 0).vertices.empty());
}

TEST(WorldMeshCounts, RingsLieOutsideAndInsideTheOutline) {
  // The scaled radius is 1.5, so a width of 1.2 adds 0.8 outside and each band, 0.3 deep, takes
  // 0.2 inside.
  const std::array<float, 3> f = StoreView::RingFactors(10.0f, 2.0f, 0.15f, 1.2f);
  EXPECT_NEAR(f[0], 1.8f, 1e-5f);
  EXPECT_NEAR(f[1], 0.8f, 1e-5f);
  EXPECT_NEAR(f[2], 0.6f, 1e-5f);
}

class StoreViewTest : public WorldViewFixture {
 protected:
  // A missing filter or mesh counts as zero, so it shows up as a failed count and not as a crash.
  static std::size_t Vertices(const Ref<MeshFilter>& f) {
    return f && f->sharedMesh() ? f->sharedMesh()->vertices().size() : 0;
  }
  static std::size_t Indices(const Ref<MeshFilter>& f) {
    return f && f->sharedMesh() ? f->sharedMesh()->GetTriangles(0).size() : 0;
  }
};

TEST_F(StoreViewTest, EveryDepositHasItsMeshesWhichFollowItsGrowthAndItsContents) {
  LaunchSmall();
  const auto& stores = level->Query().State().Stores;
  const std::vector<Ref<StoreView>>& views = LevelStores::For(*level).Views();
  // Views are made in the order of the stores, so equal sizes let the loop below pair them by
  // index.
  ASSERT_EQ(views.size(), stores.size());
  ASSERT_FALSE(views.empty());
  for (std::size_t i = 0; i < views.size(); ++i) {
    SCOPED_TRACE(i);
    const std::size_t n = stores[i]->Outline.size();
    ASSERT_EQ(views[i]->Store(), stores[i].get());
    // Each outline point gives a band two vertices and six indices: 4 points make 8 and 24.
    for (const Ref<MeshFilter>& band :
         {views[i]->outerBandFilter, views[i]->innerBandFilter, views[i]->deepBandFilter}) {
      EXPECT_EQ(Vertices(band), 2 * n);
      EXPECT_EQ(Indices(band), 6 * n);
    }
    for (const Ref<MeshFilter>& fan :
         {views[i]->fillFilter, views[i]->fillFilterMapped, views[i]->emitterFilter}) {
      EXPECT_EQ(Vertices(fan), n + 1);
      EXPECT_EQ(Indices(fan), 3 * n);
    }
    const Vector3 centre = GridMath::GridToWorld(stores[i]->Position.ToPacked());
    EXPECT_NEAR(views[i]->transform()->position().x, centre.x, 1e-4f);
    // The particles have to rise from the very mesh the emitter filter holds; a separate copy
    // would not follow later growth.
    EXPECT_EQ(views[i]->emitterFilter->GetComponent<ParticleSystem>()->shape.mesh,
              views[i]->emitterFilter->sharedMesh());
  }

  // Frames without events rebuild nothing; a grown deposit replaces vertices only.
  const Ref<StoreView> view = views.front();
  simulation::ObservableStore& store = *stores.front();
  StepFrames(3);
  // The first Build does not count as an update, so idle frames must leave the counter at zero.
  EXPECT_EQ(view->VertexUpdates(), 0);
  // These are copies taken before the growth, so they can be compared with the mesh afterwards.
  const std::vector<int32_t> triangles = view->outerBandFilter->sharedMesh()->GetTriangles(0);
  const Vector3 before = view->outerBandFilter->sharedMesh()->vertices()[0];
  // Every point moves to twice its distance from the centre. The radius is left as it was, so the
  // ring factors stay the same and the outer vertices double exactly.
  for (simulation::FixedVector2& p : store.Outline) {
    p = simulation::FixedVector2(store.Position.X + (p.X - store.Position.X) * 2,
                                 store.Position.Y + (p.Y - store.Position.Y) * 2);
  }
  store.Grown.Raise(nullptr,
                    simulation::NodeStateEventArgs{&store, FixedQ32::Zero, FixedQ32::Zero});
  // No frame is stepped here: outside a restore the rebuild happens inside the event itself.
  EXPECT_EQ(view->VertexUpdates(), 1);
  EXPECT_EQ(view->outerBandFilter->sharedMesh()->GetTriangles(0), triangles);
  EXPECT_NEAR(view->outerBandFilter->sharedMesh()->vertices()[0].x, before.x * 2, 1e-3f);

  // While the level restores, growths leave the rings as they are; the next frame after the
  // restore draws the last outline, once.
  const auto grow = [&] {
    for (simulation::FixedVector2& p : store.Outline) {
      p = simulation::FixedVector2(store.Position.X + (p.X - store.Position.X) * 2,
                                   store.Position.Y + (p.Y - store.Position.Y) * 2);
    }
    store.Grown.Raise(nullptr,
                      simulation::NodeStateEventArgs{&store, FixedQ32::Zero, FixedQ32::Zero});
  };
  level->IsRestoring = true;
  grow();
  grow();
  // A frame passes while the level still restores, to show that Update waits for the end and not
  // merely for the next frame.
  StepFrames(1);
  EXPECT_EQ(view->VertexUpdates(), 1);
  level->IsRestoring = false;
  StepFrames(1);
  EXPECT_EQ(view->VertexUpdates(), 2);
  // The outline has doubled three times, 2 x 2 x 2 = 8, although the rings were rebuilt only
  // twice.
  EXPECT_NEAR(view->outerBandFilter->sharedMesh()->vertices()[0].x, before.x * 8, 1e-2f);
  // One more frame shows that the stale mark was cleared and the rebuild does not repeat.
  StepFrames(1);
  EXPECT_EQ(view->VertexUpdates(), 2);

  // The fills follow the contents; an empty deposit turns grey for good.
  store.Contents =
      simulation::ContentPair(store.Capacity.First / FixedQ32::FromInt(2), FixedQ32::Zero);
  // The contents are polled, not announced, so a frame must run before the renderers can be
  // checked. Half the first capacity and none of the second should give a share of 0.5 on A and
  // switch B off.
  StepFrames(1);
  EXPECT_TRUE(view->fillRendererA->enabled());
  EXPECT_FALSE(view->fillRendererB->enabled());
  MaterialPropertyBlock block;
  view->fillRendererA->GetPropertyBlock(block);
  EXPECT_NEAR(block.GetFloat(Shader::PropertyToID(StoreView::kFillProperty)), 0.5f, 1e-4f);
  store.Contents = simulation::ContentPair();
  StepFrames(1);
  EXPECT_FALSE(view->fillRendererA->enabled());
  EXPECT_EQ(view->bandRendererA->sharedMaterial(), view->emptyMaterialA);
  EXPECT_EQ(view->bandRendererC->sharedMaterial(), view->emptyMaterialC);
  // Content returns, but the bands must keep the empty materials, since Update has no step that
  // restores the earlier ones.
  store.Contents = simulation::ContentPair(FixedQ32::FromInt(1), FixedQ32::Zero);
  StepFrames(1);
  EXPECT_EQ(view->bandRendererB->sharedMaterial(), view->emptyMaterialB);
}

// The second content's fill, drawn over the deposit's dark fill, must not read as a hole to the
// sky the camera clears to (it was within a few per cent of it).
TEST_F(StoreViewTest, TheSecondContentsFillDoesNotLookLikeTheSky) {
  LaunchSmall();
  const std::vector<Ref<StoreView>>& views = LevelStores::For(*level).Views();
  ASSERT_FALSE(views.empty());
  const Ref<StoreView>& view = views.front();
  const Color over = view->fillRendererB->sharedMaterial()->color();
  const Color under = view->fillFilterMapped->GetComponent<Renderer>()->sharedMaterial()->color();
  // Ordinary alpha blending of one channel: with alpha 0.5, a top of 1 over a bottom of 0 gives
  // 0.5.
  auto drawn = [&](float top, float bottom) { return top * over.a + bottom * (1 - over.a); };
  const float dr = drawn(over.r, under.r) - kLevelBackground.r;
  const float dg = drawn(over.g, under.g) - kLevelBackground.g;
  const float db = drawn(over.b, under.b) - kLevelBackground.b;
  // The distance is taken over the three colour channels together. A difference of 0.15 in each
  // gives about 0.26 and just passes.
  EXPECT_GT(std::sqrt(dr * dr + dg * dg + db * db), 0.25f);
}

TEST_F(StoreViewTest, TheGrowthFeatNeedsContentAtTheStartAndThreeTimesTheRoom) {
  LaunchSmall();
  const std::vector<Ref<StoreView>>& views = LevelStores::For(*level).Views();
  ASSERT_FALSE(views.empty());
  simulation::ObservableStore& store = *level->Query().State().Stores.front();
  // Multiplies only the room for the second content and announces it; the contents themselves stay
  // as launched.
  const auto grow = [&](int factor) {
    store.Capacity = simulation::ContentPair(store.Capacity.First,
                                             store.Capacity.Second * FixedQ32::FromInt(factor));
    store.Grown.Raise(nullptr,
                      simulation::NodeStateEventArgs{&store, FixedQ32::Zero, FixedQ32::Zero});
  };
  // With zero capacity the growth would multiply nothing, and the threshold of three times zero
  // would be met at once.
  ASSERT_GT(store.Capacity.Second.raw, 0);
  // The expected result follows the launched level's own data, so the test holds whether or not
  // the first deposit starts with content.
  const bool hadContent = store.Contents.First.raw > 0;
  grow(2);
  EXPECT_FALSE(Achievements::IsUnlocked(StoreView::kGrowthAchievement));
  // The factors add up to 2 x 2 = 4 times the starting room, past the threshold of 3 that the
  // first doubling missed.
  grow(2);
  EXPECT_EQ(Achievements::IsUnlocked(StoreView::kGrowthAchievement), hadContent);
}

TEST_F(StoreViewTest, AnEnclosedAreaIsBuiltInFrontOfItsDepositAndHidesWhileItDoesNotGrow) {
  LaunchSmall();
  const std::vector<Ref<StoreView>>& views = LevelStores::For(*level).Views();
  ASSERT_FALSE(views.empty());
  simulation::ObservableStore& store = *level->Query().State().Stores.front();
  Ref<ConnectionMeshView> area = Object::Instantiate(
      Resources::Load<Prefab>(level_view_prefabs::kEnclosedArea)->As<ConnectionMeshView>(),
      level->transform());
  ASSERT_TRUE(area);
  // No links are needed, because this test is about visibility and scrolling; the mesh is expected
  // to stay empty.
  area->Build(store, {}, Ref<LevelScript>(level));
  EXPECT_TRUE(area->AreaMesh()->vertices().empty());
  const Ref<Renderer> renderer = area->GetComponent<Renderer>();
  EXPECT_TRUE(renderer->enabled());
  // The renderer is checked without stepping a frame, so it has to react to the change itself.
  store.SetIsGrowing(false);
  EXPECT_FALSE(renderer->enabled());
  store.SetIsGrowing(true);
  EXPECT_TRUE(renderer->enabled());
  // Its texture scrolls with time.
  MaterialPropertyBlock a, b;
  // One frame runs first, so that the block read as the starting point already holds an offset
  // from Update.
  StepFrames(1);
  renderer->GetPropertyBlock(a);
  StepSeconds(0.5);
  renderer->GetPropertyBlock(b);
  const int32_t offset = Shader::PropertyToID(ConnectionMeshView::kOffset);
  // The offset falls as time passes, so the later reading must be the smaller one.
  EXPECT_LT(b.GetFloat(offset), a.GetFloat(offset));
}

TEST_F(StoreViewTest, TheLevelDrawsAnAreaPerAnnouncedLoopOfItsOwnObjectsOnly) {
  LaunchSmall();
  simulation::ObservableStore* store = level->Query().State().Stores.front().get();
  LevelRelay& relay = level->Relay();
  LevelAreas& areas = LevelAreas::For(*level);
  const auto loop = [](simulation::ObservableStore* subject,
                       std::vector<simulation::LevelLink*> links) {
    simulation::NetworkGroupEventArgs e;
    e.Subject = subject;
    e.Items = std::move(links);
    return e;
  };
  // Something that is not the level's deposit is not drawn (nor read).
  int stranger = 0;
  // The pointer leads to a plain int, so the areas may only compare the address with the level's
  // deposits; reading a deposit through it would be invalid.
  relay.GrowthLoopFormed.Raise(nullptr,
                               loop(reinterpret_cast<simulation::ObservableStore*>(&stranger), {}));
  EXPECT_EQ(areas.Count(), 0u);
  relay.GrowthLoopFormed.Raise(nullptr, loop(store, {}));
  ASSERT_EQ(areas.Count(), 1u);
  const Ref<ConnectionMeshView> first = areas.AreaOf(store);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Store(), store);
  // The same loop kept keeps its area.
  relay.GrowthLoopKept.Raise(nullptr, loop(store, {}));
  // Getting the same Ref back shows that the area was kept and not replaced by an equal one.
  EXPECT_EQ(areas.AreaOf(store), first);
  relay.GrowthLoopLost.Raise(nullptr, simulation::NetworkNoticeEventArgs{store});
  // The area leaves the count as soon as the loss is announced, before its object is gone.
  EXPECT_EQ(areas.Count(), 0u);
  StepFrames(1);
  // A Ref tests false once its object is destroyed, which is checked only after a frame has
  // passed.
  EXPECT_FALSE(first);
}

}  // namespace
}  // namespace frontend
