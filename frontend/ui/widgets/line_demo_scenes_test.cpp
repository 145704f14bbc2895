/*
 * Boots the bench scene on the test engine and checks what its controller leaves behind: vertices
 * in the template, the load test's shared mesh and its count, and what Clear takes away. The tests
 * begin with Boot, which registers the builder before booting by name and steps two frames, so the
 * gallery is drawn before the controller is looked up. Renderers are then counted by the identity
 * of their first mesh.
 */
#include "frontend/ui/widgets/line_demo_scenes.h"

#include <gtest/gtest.h>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/scene_manager.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using namespace platform::engine;

class LineDemoScenesTest : public EngineFixture {
 protected:
  Ref<LineDemoController> Boot() {
    SceneManager::RegisterScene(kLineDemoScene, BuildLineDemoScene);
    engine().Boot(kLineDemoScene);
    StepFrames(2);
    return Object::FindObjectOfType<LineDemoController>();
  }
};

TEST_F(LineDemoScenesTest, TheGalleryIsDrawnOnce) {
  Ref<LineDemoController> demo = Boot();
  ASSERT_TRUE(demo);
  EXPECT_FALSE(demo->ShowShapes);
  const int32_t drawn = demo->Template->VertexCount(0);
  EXPECT_GT(drawn, 0);
  ASSERT_EQ(demo->Template->Meshes().size(), 1u);
  demo->DrawShapes();  // cleared: nothing more
  StepFrames(2);
  EXPECT_EQ(demo->Template->VertexCount(0), drawn);
}

TEST_F(LineDemoScenesTest, TheLoadTestBuildsOneLineAndCopiesItsMesh) {
  Ref<LineDemoController> demo = Boot();
  ASSERT_TRUE(demo);
  demo->LoadTest();
  ASSERT_TRUE(demo->lastBatch);
  // One continuous line through 16,250 points, and nine renderers showing its mesh.
  EXPECT_EQ(demo->lastBatch->VertexCount(0), 4 * (LineDemoController::kBatchPoints - 1));
  // Kept from the first call, so the count after the second shows whether that call reuses this
  // very mesh.
  const Ref<Mesh> mesh = demo->lastBatch->FirstMesh();
  int copies = 0;
  for (const Ref<GlowLineRenderer>& r : Object::FindObjectsOfType<GlowLineRenderer>()) {
    if (r.get() != demo->lastBatch.get() && r->FirstMesh().get() == mesh.get()) ++copies;
  }
  EXPECT_EQ(copies, 9);
  EXPECT_EQ(demo->lineCount, 10 * LineDemoController::kBatchPoints);
  EXPECT_EQ(demo->CountLabel->text(), "162500 lines");
  demo->LoadTest();
  copies = 0;
  for (const Ref<GlowLineRenderer>& r : Object::FindObjectsOfType<GlowLineRenderer>()) {
    if (r.get() != demo->lastBatch.get() && r->FirstMesh().get() == mesh.get()) ++copies;
  }
  // Two calls make 20 renderers on the one mesh, less the last batch, which the loop skips.
  EXPECT_EQ(copies, 19);
  // Clear empties every renderer; the last batch stays set but has no mesh.
  demo->Clear();
  EXPECT_EQ(demo->lineCount, 0);
  EXPECT_TRUE(demo->lastBatch);
  EXPECT_FALSE(demo->lastBatch->FirstMesh());
}

}  // namespace
}  // namespace frontend
