/*
 * Tests when a preview image makes its texture, asks for a render and lets go of the shared
 * source. A fake source is installed for each test and records the calls that reach it, while the
 * test decides when loading finishes. Images are built on a canvas and driven through activation,
 * new targets and destruction, and the recorded renders are compared with the expected data and
 * textures by address.
 */
#include "frontend/ui/widgets/replay_preview_image.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/rect_transform.h"
#include "testing/engine_fixture/canvas_fixture.h"

namespace frontend {
namespace {

using namespace platform::engine;

// A renderer stand-in: loads when asked, becomes ready when the test says so, and remembers
// every render.
class FakeSource final : public ReplayPreviewSource {
 public:
  // Plain addresses for comparison; a recorded call keeps neither the data nor the texture alive.
  struct RenderCall {
    const ReplayPreviewData* data;
    RenderTexture* texture;
  };
  bool IsLoading() const override { return loading; }
  bool IsReady() const override { return ready; }
  // Starts the load without finishing it, so images stay waiting until FinishLoading.
  void EnsureLoaded() override {
    loading = true;
    ++loads;
  }
  base::Event<>& Ready() override { return readyEvent; }
  void Render(const std::shared_ptr<const ReplayPreviewData>& data,
              const Ref<RenderTexture>& texture) override {
    renders.push_back({data.get(), texture.get()});
    // Acts as a real camera would be used: the latest render decides which texture it draws into.
    if (camera) camera->SetTargetTexture(texture);
  }
  void Hide() override { ++hides; }
  Ref<Camera> PreviewCamera() const override { return camera; }

  // May be called more than once, which lets a test check that handlers do not run again.
  void FinishLoading() {
    ready = true;
    readyEvent.Raise();
  }

  bool loading = false;
  bool ready = false;
  int loads = 0;
  int hides = 0;
  std::vector<RenderCall> renders;
  base::Event<> readyEvent;
  Ref<Camera> camera;
};

class ReplayPreviewImageTest : public CanvasTest {
 protected:
  ReplayPreviewImageTest() { ReplayPreviewSource::Install(&source); }
  // Runs before the source member is destroyed, so an image torn down later finds no source
  // instead of a dangling pointer.
  ~ReplayPreviewImageTest() override { ReplayPreviewSource::Install(nullptr); }

  Ref<ReplayPreviewImage> MakeImage(float width, bool active = true) {
    Ref<GameObject> go = GameObject::Create("Preview");
    // The object stays inactive while it is put together, because OnEnable reads the width and
    // looks for the RawImage. Activated earlier, it would find neither.
    go->SetActive(false);
    go->transform()->SetParent(canvas->transform(), false);
    RectTransform* rect = go->EnsureRectTransform();
    rect->SetSizeDelta({width, 100.0f});
    go->AddComponent<RawImage>();
    Ref<ReplayPreviewImage> image = go->AddComponent<ReplayPreviewImage>();
    if (active) go->SetActive(true);
    return image;
  }

  static std::shared_ptr<ReplayPreviewData> SomeData() {
    auto data = std::make_shared<ReplayPreviewData>();
    // A default recording is enough: empty() only asks whether there is one. Each call gives a new
    // object, so SetTarget sees a new address.
    data->replay = ReplayPayload{std::make_shared<simulation::RecordedLevel>(), 100};
    return data;
  }

  FakeSource source;
};

TEST_F(ReplayPreviewImageTest, TexturesFollowTheWidthAndItsAspect) {
  Ref<ReplayPreviewImage> image = MakeImage(400.0f);
  const Ref<RenderTexture> texture = image->Texture();
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width(), 400);
  EXPECT_EQ(texture->height(), 224);  // 400 / 1.777778 = 224.99994
  EXPECT_EQ(texture->depth(), 24);
  // Half the resolution, once the image is enabled again.
  image->resolutionScale = 0.5f;
  // The scale is read in OnEnable alone, so the image must be switched off and on: 400 x 0.5 = 200
  // differs from the old width and a new texture is made.
  image->gameObject()->SetActive(false);
  image->gameObject()->SetActive(true);
  EXPECT_EQ(image->Texture()->width(), 200);
  // An image of no width gets no texture and renders nothing.
  source.ready = true;
  // The source is ready at this point, so the missing render can only come from the missing
  // texture and not from waiting for a load.
  Ref<ReplayPreviewImage> flat = MakeImage(0.0f);
  EXPECT_FALSE(flat->Texture());
  flat->SetTarget(SomeData());
  EXPECT_TRUE(source.renders.empty());
}

TEST_F(ReplayPreviewImageTest, ATargetRendersOnceAndAnInactiveImageWaitsForActivation) {
  source.ready = true;
  Ref<ReplayPreviewImage> image = MakeImage(400.0f);
  const auto data = SomeData();
  image->SetTarget(data);
  // The same address again, so SetTarget returns early and the count below stays at one.
  image->SetTarget(data);
  ASSERT_EQ(source.renders.size(), 1u);
  EXPECT_EQ(source.renders[0].data, data.get());
  EXPECT_EQ(source.renders[0].texture, image->Texture().get());
  // An empty target renders nothing.
  image->SetTarget(std::make_shared<ReplayPreviewData>());
  EXPECT_EQ(source.renders.size(), 1u);

  Ref<ReplayPreviewImage> hidden = MakeImage(300.0f, /*active=*/false);
  // Stored only: the object is inactive, and the activation below makes the texture first and then
  // renders.
  hidden->SetTarget(SomeData());
  EXPECT_EQ(source.renders.size(), 1u);
  hidden->gameObject()->SetActive(true);
  ASSERT_EQ(source.renders.size(), 2u);
  EXPECT_EQ(source.renders[1].texture, hidden->Texture().get());
  // Disabling an image that rendered hides the preview level.
  hidden->gameObject()->SetActive(false);
  // Only the second image was disabled; the first is still active and caused no hide.
  EXPECT_EQ(source.hides, 1);
  EXPECT_FALSE(hidden->Requested());
}

TEST_F(ReplayPreviewImageTest, ImagesBeforeTheLoadLoadOnceAndRenderInTheOrderTheyAsked) {
  Ref<GameObject> cameraObject = GameObject::Create("PreviewCamera");
  // The fake hands textures to this camera, which makes the last render visible to the checks
  // below.
  source.camera = cameraObject->AddComponent<Camera>();
  std::vector<Ref<ReplayPreviewImage>> images;
  std::vector<std::shared_ptr<ReplayPreviewData>> data;
  for (int i = 0; i < 3; ++i) {
    // The widths are 100, 200 and 300, so each image has a texture of its own.
    images.push_back(MakeImage(100.0f + 100.0f * static_cast<float>(i)));
    data.push_back(SomeData());
    images.back()->SetTarget(data.back());
  }
  // The first request starts the load; the other two see IsLoading and only subscribe.
  EXPECT_EQ(source.loads, 1);
  EXPECT_TRUE(source.renders.empty());
  source.FinishLoading();
  ASSERT_EQ(source.renders.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(source.renders[i].data, data[i].get()) << i;
  // Three renders went through one camera, so it is left with the third image's texture.
  EXPECT_EQ(source.camera->targetTexture().get(), images[2]->Texture().get());
  // The handlers removed themselves: a second ready renders nothing more.
  source.FinishLoading();
  EXPECT_EQ(source.renders.size(), 3u);
  // Destroying the image the camera draws into takes the texture from the camera.
  Object::Destroy(images[2]->gameObject());
  StepFrames(1);
  // OnDestroy found its own texture on the camera and cleared it. Had another image rendered last,
  // the camera would have kept that texture.
  EXPECT_FALSE(source.camera->targetTexture());
}

}  // namespace
}  // namespace frontend
