#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <set>
#include <vector>

#include "frontend/app/scene_loader.h"
#include "frontend/level/grid_math.h"
#include "frontend/level/level_scene.h"
#include "frontend/level/level_script.h"
#include "frontend/level/terrain_margin_mesh.h"
#include "frontend/level/terrain_mesh_view.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/random.h"
#include "platform/engine/core/scene_manager.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/render/render_system.h"
#include "platform/engine/render/renderer_interface.h"
#include "simulation/model/fixed_vector2.h"
#include "simulation/model/terrain_grid.h"
#include "testing/engine_fixture/frame_recorder.h"
#include "testing/level_fixture/level_fixture.h"
#include "testing/simulation/sample_levels.h"

namespace frontend {
namespace {

using namespace platform::engine;
using simulation::FixedQ16;
using simulation::FixedVector2;
using simulation::testing_support::LoadConfig;
using simulation::testing_support::LoadSetup;

bool SameColour(const Color& a, const Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The standard configuration with a grid of `columns` x `rows` cells of its size.
simulation::LevelConfig GridConfig(int32_t columns, int32_t rows) {
  simulation::LevelConfig config = LoadConfig("standard");
  const FixedQ16 cell = config.TerrainCellSize;
  // Twice the half-width across, the depth down: exactly the asked cells.
  config.HalfWidth = FixedQ16::FromInt(columns) * cell / FixedQ16::FromInt(2);
  config.Depth = FixedQ16::FromInt(rows) * cell;
  return config;
}

// Nothing to place in so small a level (the generator would try long for it).
simulation::LevelSetup EmptySetup() {
  simulation::LevelSetup setup = LoadSetup("standard", 7);
  setup.FirstStoreAmount = setup.SecondStoreAmount = 0;
  setup.RockClusterCount = setup.LavaWellCount = 0;
  setup.HasBuriedItem = setup.HasStartStore = false;
  return setup;
}

// A level whose grid is `columns` x `rows` cells of the standard size, with its terrain view.
class TerrainMeshTest : public LevelFixture {
 protected:
  void StartLevel(int32_t columns, int32_t rows) {
    const simulation::LevelConfig config = GridConfig(columns, rows);
    SceneLoader::LaunchWithSetup(EmptySetup(), config);
    level = &WaitForLevel();
    GridMath::SetScaleFactors(32.0f, 3840.0f, config.HalfWidth.ToFloat());
    view = GameObject::Create("Terrain")->AddComponent<TerrainMeshView>();
    view->levelScript = Ref<LevelScript>(level);
    rebuilt = view->Rebuilt.Subscribe([this] { ++rebuilds; });
  }
  const simulation::TerrainGrid& Grid() const { return *view->TerrainGrid(); }

  LevelScript* level = nullptr;
  Ref<TerrainMeshView> view;
  base::Subscription rebuilt;
  int rebuilds = 0;
};

// The twelve vertices of cell (c, r), cells column by column, within a column row by row.
void ExpectCell(const Mesh& mesh, const simulation::TerrainGrid& grid, int32_t c, int32_t r) {
  const auto world = [](FixedQ16 x, FixedQ16 y) {
    const Vector3 w = GridMath::GridToWorld(FixedVector2(x, y).ToPacked());
    return Vector3(w.x, w.y, 0.0f);
  };
  const Vector3 m = world(grid.ColumnCentres()[c], grid.RowCentres()[r]);
  const Vector3 lt = world(grid.ColumnLeftEdges()[c], grid.RowTopEdges()[r]);
  const Vector3 rd = world(grid.ColumnRightEdges()[c], grid.RowBottomEdges()[r]);
  const Vector3 rt(rd.x, lt.y, 0.0f), ld(lt.x, rd.y, 0.0f);
  const Vector3 expected[12] = {lt, rt, m, m, ld, lt, m, rt, rd, m, rd, ld};
  const std::size_t first = std::size_t((c * grid.Height() + r) * 12);
  ASSERT_LE(first + 12, mesh.vertices().size());
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(testing::Message() << "cell " << c << "," << r << " vertex " << i);
    EXPECT_EQ(mesh.vertices()[first + std::size_t(i)], expected[i]);
  }
  EXPECT_GT(lt.y, rd.y);  // the top edge stands above the bottom one in the world
}

TEST_F(TerrainMeshTest, EachCellIsFourFlatTrianglesMeetingAtItsCentre) {
  StartLevel(2, 3);
  ASSERT_EQ(Grid().Width(), 2);
  ASSERT_EQ(Grid().Height(), 3);
  const Ref<Mesh> mesh = view->BuildMesh();
  ASSERT_TRUE(mesh);
  ASSERT_EQ(mesh->vertexCount(), 72);
  const std::vector<int32_t> triangles = mesh->GetTriangles(0);
  ASSERT_EQ(triangles.size(), 72u);
  for (std::size_t i = 0; i < triangles.size(); ++i) EXPECT_EQ(triangles[i], int32_t(i));

  // Column by column, within it row by row: the second cell is column 0, row 1.
  ExpectCell(*mesh, Grid(), 0, 1);
  ExpectCell(*mesh, Grid(), 1, 2);

  const Color table[3] = {view->colour1, view->colour2, view->colour3};
  ASSERT_EQ(mesh->colors().size(), 72u);
  std::set<int> used;
  for (int t = 0; t < 24; ++t) {
    SCOPED_TRACE(t);
    const Color first = mesh->colors()[3 * t];
    EXPECT_TRUE(SameColour(mesh->colors()[3 * t + 1], first));
    EXPECT_TRUE(SameColour(mesh->colors()[3 * t + 2], first));
    int found = -1;
    for (int k = 0; k < 3; ++k) {
      if (SameColour(first, table[k])) found = k;
    }
    EXPECT_NE(found, -1);
    used.insert(found);
  }
  EXPECT_GT(used.size(), 1u) << "24 draws of three colours all came out the same";
}

TEST_F(TerrainMeshTest, ASecondBuildOfTheSameGridKeepsTheMeshAndItsColours) {
  StartLevel(2, 3);
  const Ref<Mesh> first = view->BuildMesh();
  const std::vector<Color> colours = first->colors();
  const uint64_t version = first->version();
  const Ref<Mesh> second = view->BuildMesh();
  EXPECT_TRUE(second == first);
  EXPECT_EQ(second->version(), version);
  EXPECT_EQ(second->vertexCount(), 72);
  EXPECT_EQ(rebuilds, 1);
  for (std::size_t i = 0; i < colours.size(); ++i) {
    EXPECT_TRUE(SameColour(second->colors()[i], colours[i]));
  }
}

TEST_F(TerrainMeshTest, AGridOfAsManyCellsInAnotherShapeIsANewMesh) {
  StartLevel(2, 3);
  const Ref<Mesh> first = view->BuildMesh();
  SceneLoader::State().LevelConfig = std::make_shared<simulation::LevelConfig>(GridConfig(3, 2));
  level->EndLevel();  // the level built again on the new grid
  ASSERT_EQ(Grid().Width(), 3);
  ASSERT_EQ(Grid().Height(), 2);
  const Ref<Mesh> second = view->BuildMesh();
  ASSERT_TRUE(second);
  EXPECT_FALSE(second == first);
  EXPECT_EQ(rebuilds, 2);
  EXPECT_EQ(second->vertexCount(), 72);
  ExpectCell(*second, Grid(), 2, 1);
  StepFrames(1);
  EXPECT_FALSE(first) << "the mesh of the old grid is left behind";
}

TEST_F(TerrainMeshTest, TheCellColoursRunRowByRowInTheTrianglesOrder) {
  StartLevel(2, 3);
  const Ref<Mesh> mesh = view->BuildMesh();
  const int32_t width = Grid().Width(), height = Grid().Height();
  ASSERT_EQ(view->CellColours().size(), std::size_t(4 * width * height));
  for (int32_t c = 0; c < width; ++c) {
    for (int32_t r = 0; r < height; ++r) {
      for (int t = 0; t < 4; ++t) {
        SCOPED_TRACE(testing::Message() << c << "," << r << "," << t);
        const Color inMesh = mesh->colors()[std::size_t((c * height + r) * 12 + 3 * t)];
        EXPECT_TRUE(SameColour(view->CellColours()[std::size_t((r * width + c) * 4 + t)], inMesh));
      }
    }
  }
}

TEST_F(TerrainMeshTest, WithoutItsMeshItDrawsTheSameColoursAndMakesNoMesh) {
  StartLevel(2, 3);
  Random::InitState(11);
  ASSERT_TRUE(view->BuildMesh());
  const std::vector<Color> withMesh = view->CellColours();
  const float next = Random::value();

  const Ref<TerrainMeshView> bare = GameObject::Create("Bare")->AddComponent<TerrainMeshView>();
  bare->levelScript = Ref<LevelScript>(level);
  bare->buildsMesh = false;
  int bareRebuilds = 0;
  const base::Subscription counted = bare->Rebuilt.Subscribe([&] { ++bareRebuilds; });
  Random::InitState(11);
  EXPECT_FALSE(bare->BuildMesh());
  EXPECT_FALSE(bare->meshFilter);
  EXPECT_FALSE(bare->GetComponent<MeshFilter>());
  ASSERT_EQ(bare->CellColours().size(), withMesh.size());
  for (std::size_t i = 0; i < withMesh.size(); ++i) {
    EXPECT_TRUE(SameColour(bare->CellColours()[i], withMesh[i])) << i;
  }
  EXPECT_EQ(Random::value(), next) << "as many draws as the mesh's build";
  EXPECT_EQ(bareRebuilds, 1);
  // Built again on the same grid it keeps its colours, as the mesh would.
  const std::vector<Color> first = bare->CellColours();
  bare->BuildMesh();
  EXPECT_EQ(bareRebuilds, 1);
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_TRUE(SameColour(bare->CellColours()[i], first[i])) << i;
  }
}

TEST_F(TerrainMeshTest, TheMeshGoesWithTheView) {
  StartLevel(2, 3);
  const Ref<Mesh> mesh = view->BuildMesh();
  Object::Destroy(Ref<Object>(view->gameObject()));
  StepFrames(1);
  EXPECT_FALSE(mesh);
}

TEST_F(TerrainMeshTest, WithoutALevelNothingIsBuilt) {
  const Ref<TerrainMeshView> alone = GameObject::Create("Terrain")->AddComponent<TerrainMeshView>();
  EXPECT_FALSE(alone->BuildMesh());
  EXPECT_TRUE(alone->CellColours().empty());
}

// ---- The margin mesh ----

class TerrainMarginTest : public TerrainMeshTest {
 protected:
  Ref<TerrainMarginMesh> AddMargin(int32_t left, int32_t right, int32_t rows) {
    Ref<GameObject> go = GameObject::Create("Margin");
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create(Shader::Find("Terrain")));
    Ref<TerrainMarginMesh> margin = go->AddComponent<TerrainMarginMesh>();
    margin->view = view;
    margin->LeftColumns = left;
    margin->RightColumns = right;
    margin->ExtraRows = rows;
    return margin;
  }
  // Base colours no draw of the view's could give: a margin cell is known by them.
  void MarkMarginColours() {
    view->colour1 = Color(1, 0, 0, 1);
    view->colour2 = Color(0, 1, 0, 1);
    view->colour3 = Color(0, 0, 1, 1);
  }
  bool IsMarked(const Color& c) const {
    return SameColour(c, view->colour1) || SameColour(c, view->colour2) ||
           SameColour(c, view->colour3);
  }
};

TEST_F(TerrainMarginTest, WithoutMarginsItCoversTheGridInTheViewsColours) {
  StartLevel(3, 2);
  view->BuildMesh();
  MarkMarginColours();
  const Ref<TerrainMarginMesh> margin = AddMargin(0, 0, 0);
  StepFrames(1);  // start: the view has built, so it builds at once
  const Ref<Mesh> mesh = margin->Filter()->sharedMesh();
  ASSERT_TRUE(mesh);
  ASSERT_EQ(mesh->vertexCount(), 3 * 2 * 12);
  ASSERT_EQ(mesh->GetTriangles(0).size(), std::size_t(3 * 2 * 12));
  for (int32_t t = 0; t < 3 * 2 * 4; ++t) {
    SCOPED_TRACE(t);
    for (int v = 0; v < 3; ++v) {
      EXPECT_TRUE(
          SameColour(mesh->colors()[std::size_t(3 * t + v)], view->CellColours()[std::size_t(t)]));
    }
  }
  // The first cell: centre at the grid's first column and row centre, corners half a cell off.
  const float s = GridMath::GetScale();
  const float c = level->Query().Config().TerrainCellSize.ToFloat();
  const float x0 = Grid().ColumnCentres()[0].ToFloat(), y0 = -Grid().RowCentres()[0].ToFloat();
  const Vector3 p(x0 * s, y0 * s, 0.0f);
  const float h = c * 0.5f * s;
  const Vector3 expected[12] = {p, {p.x + h, p.y + h, 0}, {p.x - h, p.y + h, 0},
                                p, {p.x - h, p.y + h, 0}, {p.x - h, p.y - h, 0},
                                p, {p.x + h, p.y + h, 0}, {p.x + h, p.y - h, 0},
                                p, {p.x + h, p.y - h, 0}, {p.x - h, p.y - h, 0}};
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(mesh->vertices()[i].x, expected[i].x, 1e-4f);
    EXPECT_NEAR(mesh->vertices()[i].y, expected[i].y, 1e-4f);
  }
}

TEST_F(TerrainMarginTest, MarginCellsDrawTheBaseColoursAndGridCellsKeepTheViews) {
  StartLevel(3, 2);
  view->BuildMesh();
  MarkMarginColours();
  const int32_t left = 2, right = 1, rows = 3, width = 3, height = 2;
  const Ref<TerrainMarginMesh> margin = AddMargin(left, right, rows);
  StepFrames(1);
  const Ref<Mesh> mesh = margin->Filter()->sharedMesh();
  const int32_t across = left + width + right;
  ASSERT_EQ(mesh->vertexCount(), (height + rows) * across * 12);
  int32_t k = 0;
  for (int32_t j = 0; j < height + rows; ++j) {
    for (int32_t i = -left; i < width + right; ++i) {
      const bool inGrid = i >= 0 && i < width && j < height;
      const std::size_t cell = std::size_t(j * across + (i + left));
      for (int t = 0; t < 4; ++t) {
        SCOPED_TRACE(testing::Message() << "cell " << i << "," << j << " triangle " << t);
        const Color colour = mesh->colors()[cell * 12 + std::size_t(3 * t)];
        EXPECT_TRUE(SameColour(mesh->colors()[cell * 12 + std::size_t(3 * t + 2)], colour));
        if (inGrid) {
          EXPECT_TRUE(SameColour(colour, view->CellColours()[std::size_t(4 * k + t)]));
        } else {
          EXPECT_TRUE(IsMarked(colour));  // beside the grid in its rows, and below it
        }
      }
      if (inGrid) ++k;
    }
  }
  EXPECT_EQ(k, width * height);
}

// Both meshes set their bounds from the grid's columns and rows: they must be the box of every
// vertex, as a count over the vertices gives it, margins on either side or none.
TEST_F(TerrainMarginTest, BothMeshesBoundsAreTheBoxOfTheirVertices) {
  StartLevel(3, 2);
  const auto expectBoxOfVertices = [](const Ref<Mesh>& mesh) {
    ASSERT_TRUE(mesh);
    const Ref<Mesh> counted = Mesh::Create(*mesh);
    counted->RecalculateBounds();
    EXPECT_EQ(mesh->bounds().min(), counted->bounds().min());
    EXPECT_EQ(mesh->bounds().max(), counted->bounds().max());
    Object::Destroy(Ref<Object>(counted));
  };
  {
    SCOPED_TRACE("terrain");
    expectBoxOfVertices(view->BuildMesh());
  }
  struct Case {
    int32_t left, right, rows;
  };
  for (const Case& margins : {Case{0, 0, 0}, Case{2, 1, 3}, Case{0, 4, 1}, Case{1, 0, -1}}) {
    SCOPED_TRACE(testing::Message()
                 << "margins " << margins.left << "," << margins.right << "," << margins.rows);
    const Ref<TerrainMarginMesh> margin = AddMargin(margins.left, margins.right, margins.rows);
    StepFrames(1);
    ASSERT_TRUE(margin->Filter());
    const Ref<Mesh> mesh = margin->Filter()->sharedMesh();
    ASSERT_GT(mesh->vertexCount(), 0);
    expectBoxOfVertices(mesh);
    EXPECT_NE(mesh->bounds().size().x, 0.0f);
  }
  // Rows cut to nothing: no vertex, an empty box.
  const Ref<TerrainMarginMesh> none = AddMargin(1, 1, -2);
  StepFrames(1);
  ASSERT_TRUE(none->Filter());
  EXPECT_EQ(none->Filter()->sharedMesh()->vertexCount(), 0);
  EXPECT_EQ(none->Filter()->sharedMesh()->bounds().size(), Vector3(0.0f, 0.0f, 0.0f));
}

TEST_F(TerrainMarginTest, ItBuildsOnlyWhenTheViewHasAndAgainAtEachRebuild) {
  StartLevel(2, 3);
  const Ref<TerrainMarginMesh> margin = AddMargin(1, 1, 1);
  StepFrames(1);
  EXPECT_FALSE(margin->Filter()) << "built before the view had colours";
  view->BuildMesh();  // raises Rebuilt
  ASSERT_TRUE(margin->Filter());
  const Ref<Mesh> mesh = margin->Filter()->sharedMesh();
  EXPECT_EQ(mesh->vertexCount(), (3 + 1) * (2 + 2) * 12);
  const uint64_t version = mesh->version();
  const std::vector<Vector3> vertices = mesh->vertices();
  const std::vector<int32_t> triangles = mesh->GetTriangles(0);
  view->Rebuilt.Raise();
  EXPECT_TRUE(margin->Filter()->sharedMesh() == mesh);
  EXPECT_GT(mesh->version(), version);
  // The rebuild fills the lists the mesh handed back: the same grid gives the same mesh again.
  EXPECT_EQ(mesh->vertices(), vertices);
  EXPECT_EQ(mesh->GetTriangles(0), triangles);
  EXPECT_EQ(mesh->colors().size(), vertices.size());
  view->Rebuilt.Raise();
  EXPECT_EQ(mesh->vertices(), vertices);
  EXPECT_EQ(mesh->GetTriangles(0), triangles);
  // The width goes to the renderer's own material.
  EXPECT_FLOAT_EQ(margin->OwnMaterial()->GetFloat(TerrainMarginMesh::kWidthProperty),
                  level->Query().Config().HalfWidth.ToFloat() * GridMath::GetScale());
}

// A build takes its colours' draws from the engine's generator when it is asked for and makes
// the mesh later: the colours are the generator's of that moment, whatever draws from it in
// between, and it moves on by as many draws as the mesh made, margins cut into the grid or not.
TEST_F(TerrainMarginTest, ItsColoursAreTheDrawsOfTheMomentItWasAskedFor) {
  StartLevel(3, 2);
  view->BuildMesh();
  MarkMarginColours();
  const Color base[3] = {view->colour1, view->colour2, view->colour3};
  struct Case {
    int32_t left, right, rows;
  };
  for (const Case& margins : {Case{2, 1, 3}, Case{0, 0, 0}, Case{-1, 1, -1}, Case{1, -2, 0}}) {
    SCOPED_TRACE(testing::Message()
                 << "margins " << margins.left << "," << margins.right << "," << margins.rows);
    const Ref<TerrainMarginMesh> margin = AddMargin(margins.left, margins.right, margins.rows);
    StepFrames(1);
    Random::InitState(5);
    margin->Build();
    const float afterTheBuild = Random::value();  // another view draws before the mesh is made
    const Ref<Mesh> mesh = margin->Filter()->sharedMesh();
    ASSERT_GT(mesh->vertexCount(), 0);
    XorShift128 expected(5);
    for (std::size_t v = 0; v < mesh->colors().size(); v += 3) {
      const Color& colour = mesh->colors()[v];
      if (!IsMarked(colour)) continue;  // a grid cell's, in the view's colours
      EXPECT_TRUE(SameColour(colour, base[expected.Range(0, 3)])) << "triangle " << v / 3;
    }
    EXPECT_EQ(expected.NextFloat01(), afterTheBuild) << "as many draws as the mesh made";
  }
}

TEST_F(TerrainMarginTest, TheDepthSnapsDownToWholePixelsOfTheMainCamera) {
  StartLevel(2, 3);
  view->BuildMesh();
  const Ref<TerrainMarginMesh> margin = AddMargin(0, 0, 0);
  margin->depthLine = GameObject::Create("DepthLine")->AddComponent<LineRenderer>();
  const float halfWidth = level->Query().Config().HalfWidth.ToFloat() * GridMath::GetScale();
  Ref<GameObject> cameraObject = GameObject::Create("Main");
  cameraObject->SetTag("MainCamera");
  const Ref<Camera> camera = cameraObject->AddComponent<Camera>();
  camera->SetOrthographicSize(33.75f);
  const float d = -level->Query().State().DepthLimit.ToFloat() * GridMath::GetScale();
  struct Case {
    float pixelHeight;
  };
  for (const Case& c : {Case{2160.0f}, Case{1080.0f}, Case{7.0f}}) {
    SCOPED_TRACE(c.pixelHeight);
    camera->SetPixelRect(Rect(0, 0, c.pixelHeight * 16 / 9, c.pixelHeight));
    StepFrames(1);
    const float u = 33.75f / (c.pixelHeight * 0.5f);
    const float depth = margin->OwnMaterial()->GetFloat(TerrainMarginMesh::kDepthProperty);
    EXPECT_FLOAT_EQ(depth, u * std::floor(d / u));
    EXPECT_LE(depth, d);
    EXPECT_GT(depth, d - u);
    // Drawn without a shader: a line across the level at that depth, two pixels wide.
    ASSERT_EQ(margin->depthLine->positionCount(), 2);
    EXPECT_EQ(margin->depthLine->GetPosition(0), Vector3(-halfWidth, depth, 0));
    EXPECT_EQ(margin->depthLine->GetPosition(1), Vector3(halfWidth, depth, 0));
    EXPECT_FLOAT_EQ(margin->depthLine->startWidth, 2.0f * u);
  }
}

// ---- The two meshes in the level scene ----

class TerrainInTheLevelSceneTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    SceneManager::RegisterScene(SceneLoader::kGameScene, BuildLevelScene);
  }
  LevelScript& Start(int32_t columns, int32_t rows) {
    SceneLoader::LaunchWithSetup(EmptySetup(), GridConfig(columns, rows));
    LevelScript& level = WaitForLevel();
    margin = GameObject::Find(kTerrainMarginObjectName)->GetComponent<TerrainMarginMesh>();
    return level;
  }
  Ref<TerrainMarginMesh> margin;
};

TEST_F(TerrainInTheLevelSceneTest, TheLevelDrawsTheUndergroundOnceBehindEveryView) {
  const auto renderer = std::make_shared<FrameRecorder>();
  Rendering::SetRenderer(renderer);
  LevelScript& level = Start(2, 3);
  const Ref<TerrainMeshView> terrain = level.SurfaceMesh;
  ASSERT_TRUE(terrain);
  EXPECT_TRUE(terrain->levelScript.get() == &level);
  // The margin draws the grid: the terrain view draws its colours and makes no mesh.
  EXPECT_FALSE(terrain->meshFilter);
  EXPECT_EQ(terrain->CellColours().size(), 24u);
  ASSERT_TRUE(margin && margin->Filter());
  const Ref<Mesh> mesh = margin->Filter()->sharedMesh();
  const int32_t across = 2 + 10 + 10;
  EXPECT_EQ(mesh->vertexCount(), (3 + 10) * across * 12);

  StepFrames(1);
  const CameraView* camera = nullptr;
  for (const CameraView& view : renderer->last.cameras) {
    if (view.camera == Camera::main().get()) camera = &view;
  }
  ASSERT_NE(camera, nullptr);
  ASSERT_FALSE(camera->items.empty());
  const int32_t terrainId = terrain->GetComponent<MeshRenderer>()->GetInstanceID();
  for (const DrawItem& item : camera->items) EXPECT_NE(item.instanceId, terrainId);
  // The margin first, under the views, with the mesh's points and colours; its grid cells in
  // the terrain's colours (the first grid cell is the tenth of the first row).
  const DrawItem& item = camera->items[0];
  EXPECT_EQ(item.kind, DrawKind::Mesh);
  EXPECT_EQ(item.instanceId, margin->GetComponent<MeshRenderer>()->GetInstanceID());
  ASSERT_EQ(item.vertices.size(), std::size_t(mesh->vertexCount()));
  EXPECT_EQ(item.indices.size(), item.vertices.size());
  for (std::size_t i = 0; i < item.vertices.size(); i += 97) {
    EXPECT_EQ(item.vertices[i].position, mesh->vertices()[i]);
  }
  for (int t = 0; t < 4; ++t) {
    const Color32 drawn = item.vertices[std::size_t(10 * 12 + 3 * t)].color;
    const Color32 own(terrain->CellColours()[std::size_t(t)]);
    EXPECT_EQ(drawn.r, own.r);
    EXPECT_EQ(drawn.g, own.g);
    EXPECT_EQ(drawn.b, own.b);
  }
  Rendering::SetRenderer(nullptr);
}

// Headless nothing draws the margin: a level starts without making its vertices. They are made
// for whoever reads the mesh, and, after a rebuild, for the first frame a renderer draws.
TEST_F(TerrainInTheLevelSceneTest, TheMarginIsMadeForItsFirstReaderOrDrawnFrame) {
  LevelScript& level = Start(2, 3);
  const Ref<MeshFilter> filter = margin->GetComponent<MeshFilter>();
  ASSERT_TRUE(filter && filter->sharedMesh());
  const Ref<Mesh> mesh = filter->sharedMesh();
  StepFrames(2);
  EXPECT_EQ(mesh->vertexCount(), 0) << "made headless";
  const int32_t vertices = (3 + 10) * (2 + 20) * 12;
  EXPECT_EQ(margin->Filter()->sharedMesh()->vertexCount(), vertices);

  const uint64_t version = mesh->version();
  level.SurfaceMesh->Rebuilt.Raise();
  StepFrames(1);
  EXPECT_EQ(mesh->version(), version) << "made again headless";
  const auto renderer = std::make_shared<FrameRecorder>();
  Rendering::SetRenderer(renderer);
  StepFrames(1);
  Rendering::SetRenderer(nullptr);
  EXPECT_GT(mesh->version(), version);
  const int32_t marginId = margin->GetComponent<MeshRenderer>()->GetInstanceID();
  std::size_t drawnVertices = 0;
  for (const CameraView& view : renderer->last.cameras) {
    for (const DrawItem& item : view.items) {
      if (item.instanceId == marginId) drawnVertices = item.vertices.size();
    }
  }
  EXPECT_EQ(drawnVertices, std::size_t(vertices));
}

TEST_F(TerrainInTheLevelSceneTest, ALevelBuiltAgainKeepsItsColoursUnlessTheGridChanged) {
  struct Case {
    const char* what;
    int32_t columns;
    int32_t rows;
    bool newMesh;
  };
  const Case cases[] = {
      {"the same grid", 2, 3, false},
      {"as many cells in another shape", 3, 2, true},
      {"more cells", 4, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LevelScript& level = Start(2, 3);
    const std::vector<Color> colours = level.SurfaceMesh->CellColours();
    const Ref<Mesh> marginMesh = margin->Filter()->sharedMesh();
    const uint64_t marginVersion = marginMesh->version();

    SceneLoader::State().LevelConfig =
        std::make_shared<simulation::LevelConfig>(GridConfig(c.columns, c.rows));
    level.EndLevel();
    StepFrames(1);
    const std::vector<Color>& now = level.SurfaceMesh->CellColours();
    EXPECT_EQ(now.size(), std::size_t(c.columns * c.rows * 4));
    if (!c.newMesh) {
      for (std::size_t i = 0; i < colours.size(); ++i) EXPECT_TRUE(SameColour(now[i], colours[i]));
    }
    // The margin follows each new mesh and only those.
    EXPECT_TRUE(margin->Filter()->sharedMesh() == marginMesh);
    EXPECT_EQ(marginMesh->version() != marginVersion, c.newMesh);
    EXPECT_EQ(marginMesh->vertexCount(), (c.rows + 10) * (c.columns + 20) * 12);
    LeaveLevel();
  }
}

TEST_F(TerrainInTheLevelSceneTest, AStartAfterALargerLevelFillsTheListsThatLevelLeft) {
  Start(6, 5);
  const std::size_t marginRoom = margin->Filter()->sharedMesh()->vertices().capacity();
  LeaveLevel();

  LevelScript& level = Start(2, 3);
  // Lists made fresh for this grid would have room for its cells only.
  EXPECT_GE(level.SurfaceMesh->CellColours().capacity(), std::size_t(6 * 5 * 4));
  EXPECT_GE(margin->Filter()->sharedMesh()->vertices().capacity(), marginRoom);
  // Filled as fresh lists would be.
  EXPECT_EQ(level.SurfaceMesh->CellColours().size(), 24u);
  EXPECT_EQ(margin->Filter()->sharedMesh()->vertexCount(), (3 + 10) * (2 + 20) * 12);
  LeaveLevel();
}

}  // namespace
}  // namespace frontend
