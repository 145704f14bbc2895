#include "frontend/ui/widgets/glow_line_renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/system_info.h"
#include "platform/engine/render/mesh_filter.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using namespace platform::engine;

class GlowLineRendererTest : public EngineFixture {
 protected:
  Ref<GlowLineRenderer> Make(std::string name = "Lines") {
    Ref<GameObject> go = GameObject::Create(std::move(name));
    return go->AddComponent<GlowLineRenderer>();
  }
  Ref<Camera> MakeCamera() {
    Ref<GameObject> go = GameObject::Create("Camera");
    go->SetTag("MainCamera");
    return go->AddComponent<Camera>();
  }
  // Quads of the current chunk, by the kind written into their first vertex.
  static int32_t KindOf(const GlowLineRenderer& r, int32_t chunk, int32_t quad) {
    return static_cast<int32_t>(r.Uv0(chunk)[static_cast<std::size_t>(4 * quad)].x);
  }
  static int32_t Quads(const GlowLineRenderer& r) { return r.VertexCount(r.CurrentChunk()) / 4; }
};

TEST_F(GlowLineRendererTest, ChunksHoldSixteenThousandTwoHundredFiftyQuads) {
  Ref<GlowLineRenderer> r = Make();
  int32_t remaining = 0;
  ASSERT_TRUE(r->TryGetRemainingQuads(remaining));
  EXPECT_EQ(remaining, 16250);
  GlowLine line;
  for (int32_t i = 0; i < 16250; ++i) {
    line.Start = {static_cast<float>(i), 0, 0};
    line.End = {static_cast<float>(i) + 1.0f, 5, 0};
    r->AddLine(line, false, false);
  }
  EXPECT_EQ(r->VertexCount(0), 65000);
  EXPECT_EQ(r->ChunkCount(), 1);
  r->TryGetRemainingQuads(remaining);
  EXPECT_EQ(remaining, 16250);  // a full chunk reports like an empty one
  r->AddLine(line, false, false);
  EXPECT_EQ(r->ChunkCount(), 2);
  EXPECT_EQ(r->CurrentChunk(), 1);
  EXPECT_EQ(r->VertexCount(1), 4);
  ASSERT_TRUE(r->Apply());
  ASSERT_EQ(r->Meshes().size(), 2u);
  EXPECT_EQ(r->Meshes()[0]->GetTriangles(0).size(), 97500u);
  EXPECT_EQ(r->Meshes()[1]->GetTriangles(0).size(), 6u);
  // The first chunk's bounds hold its lines with a margin of 2.
  const Bounds& b = r->ChunkBounds()[0];
  EXPECT_FLOAT_EQ(b.min().x, -2.0f);
  EXPECT_FLOAT_EQ(b.max().x, 16252.0f);
  EXPECT_FLOAT_EQ(b.max().y, 7.0f);
}

TEST_F(GlowLineRendererTest, SegmentsWriteTheVertexLayoutAndJoins) {
  Ref<GlowLineRenderer> r = Make();
  GlowLine line;
  line.Radius = 2.0f;
  line.GlowIntensityMultiplier = 0.7f;
  // Appending: the first point is only kept, the second draws a plain segment, then joins.
  line.JoinType = LineJoin::Simple;
  const std::vector<Vector3> points = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
  std::vector<bool> answers;
  for (const Vector3& p : points) {
    line.Start = p;
    answers.push_back(r->AppendLine(line));
  }
  EXPECT_EQ(answers, (std::vector<bool>{false, false, true}));
  ASSERT_EQ(Quads(*r), 2);
  // Body kind and corners in UV0.x, v in UV0.y, the signed radius in tangent.w.
  const auto uv = r->Uv0(0);
  EXPECT_EQ(uv[0].x, 2.0f);
  EXPECT_EQ(uv[1].x, 3.0f);
  EXPECT_EQ(uv[2].y, 1.0f);
  EXPECT_FLOAT_EQ(uv[0].w, 0.7f);
  EXPECT_EQ(r->Tangents(0)[0].w, 2.0f);
  EXPECT_EQ(r->Tangents(0)[3].w, -2.0f);
  // A simple join reaches back one radius over the joint.
  EXPECT_EQ(r->Positions(0)[4], Vector3(10, -2, 0));
  EXPECT_EQ(r->Positions(0)[5], Vector3(10, 10, 0));

  // A round join: a quad of its own centred on the joint, two radii wide, without glow.
  r->Reset();
  line.JoinType = LineJoin::Round;
  for (const Vector3& p : points) {
    line.Start = p;
    r->AppendLine(line);
  }
  ASSERT_EQ(Quads(*r), 3);
  EXPECT_EQ(KindOf(*r, 0, 1), 16);
  EXPECT_EQ(r->Positions(0)[4], Vector3(8, 0, 0));
  EXPECT_EQ(r->Positions(0)[5], Vector3(12, 0, 0));
  EXPECT_EQ(r->Uv0(0)[4].w, 0.0f);
  EXPECT_FLOAT_EQ(line.GlowIntensityMultiplier, 0.7f);  // put back
  EXPECT_EQ(r->Positions(0)[8], Vector3(10, 0, 0));

  // Ending: false with no open line; with caps both ends get a quad of their own kind.
  r->Reset();
  EXPECT_FALSE(r->EndLine(line));
  line.Start = {0, 0, 0};
  line.End = {10, 0, 0};
  r->AddLine(line, true, true);
  ASSERT_EQ(Quads(*r), 3);
  EXPECT_EQ(KindOf(*r, 0, 0), 4);
  EXPECT_EQ(r->Positions(0)[0], Vector3(-4, 0, 0));  // start cap: two radii before the start
  EXPECT_EQ(KindOf(*r, 0, 1), 2);
  EXPECT_EQ(KindOf(*r, 0, 2), 8);
  EXPECT_EQ(r->Positions(0)[9], Vector3(14, 0, 0));
  EXPECT_EQ(line.Kind, SegmentKind::Body);
}

TEST_F(GlowLineRendererTest, ShapesBuildTheirSegments) {
  MakeCamera();
  Ref<GlowLineRenderer> r = Make();
  r->EnsureCamera();
  GlowLine line;
  // Two points with both caps: start cap, body, end cap.
  const std::vector<Vector3> two = {{0, 0, 0}, {5, 0, 0}};
  r->AddContinuousLine(line, two, nullptr, true, true);
  EXPECT_EQ(Quads(*r), 3);
  // Pairs: five points give two lines; the callback runs once per line.
  r->Reset();
  int calls = 0;
  const std::vector<Vector3> five = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
  r->AddLinePairs(
      line, five, [&calls](GlowLine&) { ++calls; }, false, false);
  EXPECT_EQ(Quads(*r), 2);
  EXPECT_EQ(calls, 2);

  struct ArcCase {
    int32_t segments;
    float from, to;
    bool close;
    int32_t quads;
    Vector3 end;  // where the last segment ends
  };
  const ArcCase arcs[] = {
      {32, 270.0f, 90.0f, false, 32, {0, 100, 0}},   // backwards, step -5.625
      {1000, 0.0f, 90.0f, false, 512, {0, 100, 0}},  // clamped to 512, the whole sweep
      {4, 360.0f, 0.0f, true, 4, {100, 0, 0}},       // a circle of 4: a closed square
      {8, 0.0f, 90.0f, true, 8, {100, 0, 0}},        // partial and closed: 7 arcs and a chord
  };
  for (const ArcCase& c : arcs) {
    r->Reset();
    line.JoinType = LineJoin::Round;
    r->AddArc(line, c.segments, c.close, {0, 0, 0}, 100.0f, c.from, c.to, {0, 0, 1}, 0.0f);
    EXPECT_EQ(Quads(*r), c.quads) << c.segments;
    const auto pos = r->Positions(0);
    EXPECT_NEAR(pos[pos.size() - 1].x, c.end.x, 1e-2f) << c.segments;
    EXPECT_NEAR(pos[pos.size() - 1].y, c.end.y, 1e-2f) << c.segments;
    EXPECT_EQ(line.JoinType, LineJoin::Round);  // put back
  }
  r->Reset();
  r->AddArc(line, 32, false, {0, 0, 0}, 100.0f, 270.0f, 90.0f, {0, 0, 1}, 0.0f);
  const Vector3 second = r->Positions(0)[1];  // the first segment's end
  const float degrees = std::atan2(second.y, second.x) * 180.0f / 3.14159265f;
  EXPECT_NEAR(degrees, -90.0f - 5.625f, 1e-3f);

  // A spline refuses three points; a Bézier of 16 segments draws 17 segments.
  r->Reset();
  EXPECT_FALSE(r->AddSpline(line, std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 8, 6, 0));
  EXPECT_EQ(r->VertexCount(0), 0);
  line.Start = {0, 0, 0};
  line.End = {100, 0, 0};
  line.SetLifeTime(0.0f, 10.0f, 0.0f);
  r->AddCurve(line, 16, false, false, {30, 50, 0}, {70, 50, 0}, 0.025f);
  EXPECT_EQ(Quads(*r), 17);
  EXPECT_EQ(line.LifeTime.x, 0.0f);  // the creation time is put back

  // Without a camera the curve builders refuse before drawing.
  Ref<GlowLineRenderer> noCamera = Make("Other");
  noCamera->Camera = nullptr;
  EXPECT_THROW(noCamera->AddCircle(line, 8, {0, 0, 0}, 1.0f, {0, 0, 1}, 0), std::logic_error);
  EXPECT_EQ(noCamera->VertexCount(0), 0);
}

TEST_F(GlowLineRendererTest, GridsDrawEveryCellLineAndAdvanceTheClock) {
  Ref<GlowLineRenderer> r = Make();
  GlowLine line;
  line.SetLifeTime(0.0f, 1.0f, 0.0f);
  // A filled 2 x 2 x 2 box of cell 1: 3 x 3 lines along x and z per y plane, and 3 x 3 along y.
  r->AddGrid(line, Bounds({1, 1, 1}, {2, 2, 2}), true, 1.0f, 0.5f);
  EXPECT_EQ(Quads(*r), 3 * (3 + 3) + 9);
  EXPECT_FLOAT_EQ(line.LifeTime.x, 0.5f * static_cast<float>(Quads(*r)));
  // A cell of no size draws nothing (and ends).
  r->Reset();
  r->AddGrid(line, Bounds({1, 1, 1}, {2, 2, 2}), false, 0.0f, 0.0f);
  EXPECT_EQ(r->VertexCount(0), 0);
}

TEST_F(GlowLineRendererTest, ChangePositionMovesOneQuadInItsChunk) {
  Ref<GlowLineRenderer> r = Make();
  GlowLine line;
  line.End = {1, 0, 0};
  for (int32_t i = 0; i < 16251; ++i) r->AddLine(line, false, false);
  EXPECT_TRUE(r->ChangePosition(16250, {5, 5, 0}, {6, 7, 0}));
  EXPECT_EQ(r->Positions(1)[0], Vector3(5, 5, 0));
  EXPECT_EQ(r->Positions(1)[3], Vector3(6, 7, 0));
  EXPECT_EQ(r->Tangents(1)[0], Vector4(1, 2, 0, 4));
  EXPECT_EQ(r->Tangents(1)[2].w, -4.0f);
  EXPECT_FALSE(r->ChangePosition(16251, {0, 0, 0}, {1, 1, 0}));
  EXPECT_FALSE(r->ChangePosition(-1, {0, 0, 0}, {1, 1, 0}));
  EXPECT_FALSE(r->ChangePosition(2000000000, {0, 0, 0}, {1, 1, 0}));
}

TEST_F(GlowLineRendererTest, InitialGroupsAreDrawnOnceAndPaired) {
  Ref<GameObject> go = GameObject::Create("Groups");
  go->SetActive(false);
  Ref<GlowLineRenderer> r = go->AddComponent<GlowLineRenderer>();
  GlowLineGroup pairs;
  pairs.Continuous = false;
  pairs.StartCap = false;
  pairs.EndCap = false;
  pairs.Offset = {100, 0, 0};
  pairs.Points = SerializableList<Vector3>{{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}};
  r->InitialGroups.push_back(pairs);
  r->InitialGroups.push_back(GlowLineGroup{});  // no points: skipped
  go->SetActive(true);
  EXPECT_EQ(r->PendingGroupCount(), 0u);
  EXPECT_EQ(Quads(*r), 2);
  EXPECT_EQ(r->Positions(0)[0], Vector3(100, 0, 0));
  ASSERT_EQ(r->Meshes().size(), 1u);  // applied once
  StepFrames(2);
  EXPECT_EQ(Quads(*r), 2);
}

TEST_F(GlowLineRendererTest, ResetClearsMeshesAndTheNextBoundsHoldTheOrigin) {
  Ref<GlowLineRenderer> r = Make();
  GlowLine line;
  line.Start = {100, 100, 0};
  line.End = {110, 100, 0};
  r->AddLine(line, false, false);
  ASSERT_TRUE(r->Apply());
  StepFrames(1);
  EXPECT_EQ(r->transform()->childCount(), 1);
  r->Reset();
  StepFrames(1);
  EXPECT_EQ(r->transform()->childCount(), 0);
  EXPECT_TRUE(r->Meshes().empty());
  EXPECT_FALSE(r->FirstMesh());
  r->AddLine(line, false, false);
  ASSERT_TRUE(r->Apply());
  EXPECT_EQ(r->Meshes().size(), 1u);
  EXPECT_TRUE(r->ChunkBounds()[0].Contains({0, 0, 0}));
}

TEST_F(GlowLineRendererTest, MaterialRefreshClonesSwitchesAndRestores) {
  Ref<Camera> camera = MakeCamera();
  Ref<Material> shared = Material::Create(Shader::Find("Lines/Glow"));
  Ref<GlowLineRenderer> a = Make("A");
  Ref<GlowLineRenderer> b = Make("B");
  a->Material = shared;
  b->Material = shared;
  StepFrames(1);
  EXPECT_EQ(a->Camera.get(), camera.get());
  ASSERT_TRUE(a->Material && b->Material);
  EXPECT_NE(a->Material.get(), shared.get());
  EXPECT_NE(a->Material.get(), b->Material.get());
  EXPECT_TRUE(a->Material->IsKeywordEnabled(GlowLineRenderer::kOrthographicKeyword));
  EXPECT_FALSE(a->Material->IsKeywordEnabled(GlowLineRenderer::kScreenRadiusKeyword));
  const auto& id = GlowLineRenderer::PropertyIds();
  EXPECT_FLOAT_EQ(a->Material->GetFloat(id[18]), 0.4f);    // glow length, construction value
  EXPECT_FLOAT_EQ(a->Material->GetColor(id[15]).r, 0.0f);  // cyan glow
  a->ScreenRadiusMultiplier = 0.5f;
  StepFrames(1);
  EXPECT_TRUE(a->Material->IsKeywordEnabled(GlowLineRenderer::kScreenRadiusKeyword));
  EXPECT_FLOAT_EQ(a->Material->GetFloat(id[21]), 0.5f);
  a->ScreenRadiusMultiplier = 0.0f;
  StepFrames(1);
  EXPECT_FALSE(a->Material->IsKeywordEnabled(GlowLineRenderer::kScreenRadiusKeyword));

  // Without cloning, renderers share the one material.
  Ref<GlowLineRenderer> c = Make("C");
  Ref<GlowLineRenderer> d = Make("D");
  c->CloneMaterial = false;
  d->CloneMaterial = false;
  c->Material = shared;
  d->Material = shared;
  StepFrames(1);
  EXPECT_EQ(c->Material.get(), shared.get());
  EXPECT_EQ(d->Material.get(), shared.get());

  a->RestoreDefaults();
  EXPECT_FLOAT_EQ(a->GlowIntensityMultiplier, 0.4f);
  EXPECT_FLOAT_EQ(a->GlowLengthMultiplier, 1.0f);
  EXPECT_FLOAT_EQ(a->JitterMultiplier, 1.0f);
}

TEST_F(GlowLineRendererTest, LowShaderLevelsSplitTheUvsIntoPairs) {
  SystemInfo::SetGraphicsShaderLevelForTesting(20);
  Ref<GlowLineRenderer> r = Make();
  SystemInfo::SetGraphicsShaderLevelForTesting(50);
  EXPECT_TRUE(r->UsesTwoComponentUvs());
  GlowLine line;
  line.End = {1, 0, 0};
  line.SetLifeTime(3.0f, 9.0f, 1.0f);
  r->AddLine(line, false, false);
  ASSERT_TRUE(r->Apply());
  const Ref<Mesh>& mesh = r->FirstMesh();
  EXPECT_EQ(mesh->GetUVs(1)[0].x, 4.0f);  // glow width
  EXPECT_EQ(mesh->GetUVs(2)[0].x, 3.0f);  // creation time
  EXPECT_EQ(mesh->GetUVs(3)[0].x, 9.0f);  // life time
}

TEST_F(GlowLineRendererTest, ThePoolHandsBackTheSameRendererWithTheTemplatesSettings) {
  Ref<GlowLineRenderer> templ = Make("Template");
  templ->Turbulence = 350.0f;
  templ->MeshScale = {4, 4, 4};
  templ->StartCapScale = 3.0f;  // not copied
  EXPECT_THROW(GlowLineRenderer::CreateFromPool(nullptr, nullptr), std::invalid_argument);
  Ref<GlowLineRenderer> first = GlowLineRenderer::CreateFromPool(nullptr, templ);
  EXPECT_EQ(first->Turbulence, 350.0f);
  EXPECT_EQ(first->StartCapScale, 1.0f);
  GlowLine line;
  line.End = {1, 0, 0};
  first->AddLine(line, false, false);
  first->ReturnToPoolAfter(1.5f);
  StepSeconds(1.0);
  EXPECT_EQ(GlowLineRenderer::PoolSize(), 0u);
  StepSeconds(1.0);
  EXPECT_EQ(GlowLineRenderer::PoolSize(), 1u);
  EXPECT_EQ(first->VertexCount(0), 0);
  Ref<GlowLineRenderer> again = GlowLineRenderer::CreateFromPool(nullptr, templ);
  EXPECT_EQ(again.get(), first.get());
  EXPECT_EQ(GlowLineRenderer::PoolSize(), 0u);
}

TEST_F(GlowLineRendererTest, ShowMeshDrawsAnotherRenderersLinesFlatAndWide) {
  Ref<GlowLineRenderer> source = Make("Source");
  GlowLine line;
  line.Radius = 3.0f;
  line.Start = {0, 0, 0};
  line.End = {10, 0, 0};
  source->AddLine(line, false, false);
  ASSERT_TRUE(source->Apply());
  Ref<GlowLineRenderer> copy = Make("Copy");
  copy->ShowMesh(nullptr);
  EXPECT_TRUE(copy->Meshes().empty());
  copy->ShowMesh(source->FirstMesh());
  ASSERT_EQ(copy->Meshes().size(), 1u);
  EXPECT_EQ(copy->FirstMesh().get(), source->FirstMesh().get());
  const Ref<GlowLineChunkRenderer> chunk =
      copy->transform()->GetChild(0)->gameObject()->GetComponent<GlowLineChunkRenderer>();
  ASSERT_TRUE(chunk);
  EXPECT_TRUE(chunk->enabled());
  // Drawn flat: each vertex moved sideways by its signed radius.
  DrawItem item;
  ASSERT_TRUE(chunk->BuildDrawItem(item));
  ASSERT_EQ(item.vertices.size(), 4u);
  EXPECT_EQ(item.vertices[0].position, Vector3(0, 3, 0));
  EXPECT_EQ(item.vertices[3].position, Vector3(10, -3, 0));
  EXPECT_EQ(item.indices.size(), 6u);
}

}  // namespace
}  // namespace frontend
