#include "platform/engine/render/graphics.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/render/camera.h"
#include "platform/engine/render/render_system.h"
#include "testing/engine_fixture/engine_fixture.h"
#include "testing/engine_fixture/frame_recorder.h"

namespace platform::engine {
namespace {

class GraphicsTest : public EngineFixture {
 protected:
  // A hidden camera that sees layer 9 only and renders into a texture on request.
  Ref<Camera> BakeCamera(const Ref<RenderTexture>& target) {
    Ref<Camera> camera = GameObject::Create("Bake")->AddComponent<Camera>();
    camera->SetEnabled(false);
    camera->cullingMask = 1 << 9;
    camera->SetTargetTexture(target);
    return camera;
  }
  static Ref<Mesh> Triangle() {
    Ref<Mesh> mesh = Mesh::Create("Triangle");
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh->SetTriangles({0, 1, 2});
    return mesh;
  }
};

TEST_F(GraphicsTest, AMeshDrawnForADisabledCameraIsRenderedByItOnceAndOnlyThere) {
  auto recorder = std::make_shared<FrameRecorder>();
  Rendering::SetRenderer(recorder);
  Ref<Camera> screen = GameObject::Create("Screen")->AddComponent<Camera>();
  const Ref<RenderTexture> target = RenderTexture::GetTemporary(64, 32);
  Ref<Camera> bake = BakeCamera(target);

  Graphics::DrawMesh(Triangle(), Vector3(0, 0, 1), Quaternion::identity(), nullptr, 9, bake);
  // A layer the camera does not see queues nothing.
  Graphics::DrawMesh(Triangle(), Vector3::zero(), Quaternion::identity(), nullptr, 3, bake);
  EXPECT_EQ(RenderSystem::Get().QueuedCount(), 1u);
  bake->Render();
  ASSERT_EQ(recorder->camera.items.size(), 1u);
  EXPECT_EQ(recorder->lastTarget, target.get());
  EXPECT_FLOAT_EQ(recorder->camera.items[0].vertices[1].position.x, 1.0f);
  EXPECT_FLOAT_EQ(recorder->camera.items[0].vertices[1].position.z, 1.0f);
  bake->Render();
  EXPECT_TRUE(recorder->camera.items.empty());

  // Queued but never rendered: the frame drops it; the screen camera never drew it.
  Graphics::DrawMesh(Triangle(), Vector3::zero(), Quaternion::identity(), nullptr, 9, bake);
  StepFrames(1);
  EXPECT_EQ(RenderSystem::Get().QueuedCount(), 0u);
  ASSERT_EQ(recorder->last.cameras.size(), 1u);
  EXPECT_EQ(recorder->last.cameras[0].camera, screen.get());
  EXPECT_TRUE(recorder->last.cameras[0].items.empty());
  RenderTexture::ReleaseTemporary(target);
  Rendering::SetRenderer(nullptr);
}

TEST_F(GraphicsTest, TemporaryTexturesAreReusedBySizeAndABakeWithoutPixelsStaysEmpty) {
  const Ref<RenderTexture> a = RenderTexture::GetTemporary(40, 20);
  EXPECT_EQ(a->width(), 40);
  EXPECT_EQ(a->height(), 20);
  EXPECT_EQ(RenderTexture::TemporaryInUse(), 1);
  RenderTexture::ReleaseTemporary(a);
  RenderTexture::ReleaseTemporary(a);  // twice: ignored
  EXPECT_EQ(RenderTexture::TemporaryInUse(), 0);
  EXPECT_EQ(RenderTexture::GetTemporary(40, 20).get(), a.get());
  const Ref<RenderTexture> other = RenderTexture::GetTemporary(40, 21);
  EXPECT_NE(other.get(), a.get());
  // Sides below 1 make the smallest texture, never an empty one.
  const Ref<RenderTexture> tiny = RenderTexture::GetTemporary(0, -5);
  EXPECT_EQ(tiny->width(), 1);
  EXPECT_EQ(tiny->height(), 1);
  // A texture that is not temporary is left alone.
  RenderTexture::ReleaseTemporary(RenderTexture::Create(8, 8));
  EXPECT_EQ(RenderTexture::TemporaryInUse(), 3);

  // The default renderer draws nothing: the captured texture keeps its size and stays empty.
  Ref<Camera> bake = BakeCamera(a);
  Graphics::DrawMesh(Triangle(), Vector3::zero(), Quaternion::identity(), nullptr, 9, bake);
  bake->Render();
  Graphics::Blit(a, other, nullptr);
  RenderTexture::SetActive(a);
  const Ref<Texture2D> copy = Texture2D::Create(40, 20);
  copy->ReadPixels(Rect(0, 0, 40, 20), 0, 0);
  copy->Apply();
  RenderTexture::SetActive(nullptr);
  EXPECT_EQ(copy->width(), 40);
  EXPECT_EQ(copy->GetPixels32()[0].a, 0);
}

}  // namespace
}  // namespace platform::engine
