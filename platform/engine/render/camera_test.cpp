/*
 * Checks the camera's conversions against worked numbers and the choice of the main camera. The
 * expected values rest on a 2048 x 1536 screen, and MakeMain builds the tagged cameras that both
 * tests use.
 */
#include "platform/engine/render/camera.h"

#include <gtest/gtest.h>

#include "platform/engine/core/screen.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace platform::engine {
namespace {

class CameraTest : public EngineFixture {
 protected:
  // Viewport and aspect keep their defaults, so the view follows from the size and the screen
  // alone.
  Ref<Camera> MakeMain(Vector3 at, float size) {
    auto go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition(at);
    auto cam = go->AddComponent<Camera>();
    cam->SetOrthographicSize(size);
    return cam;
  }
};

TEST_F(CameraTest, ScreenAndWorldRoundTrip) {
  auto cam = MakeMain({10, 20, -10}, 5);
  ASSERT_EQ(Camera::main().get(), cam.get());
  // A 2048 x 1536 screen at size 5 sees 10 units up and 13.33 across.
  const Rect view = cam->ViewRect();
  EXPECT_NEAR(view.width, 13.3333f, 1e-3f);
  EXPECT_FLOAT_EQ(view.height, 10.0f);
  EXPECT_NEAR(cam->aspect(), 4.0f / 3.0f, 1e-6f);
  struct Case {
    Vector3 screen;
    Vector3 world;
  };
  // In the last case the pixel is at 0.75 across and 0.25 up, so x = 10 + 0.5 * 6.667, y = 20 -
  // 0.5 * 5 and z = -10 + 3.
  const Case cases[] = {
      {{1024, 768, 10}, {10, 20, 0}},         // the centre, 10 in front
      {{0, 0, 10}, {10 - 6.666667f, 15, 0}},  // bottom-left corner
      {{2048, 1536, 0}, {10 + 6.666667f, 25, -10}},
      {{1536, 384, 3}, {13.333333f, 17.5f, -7}},
  };
  for (const Case& c : cases) {
    const Vector3 w = cam->ScreenToWorldPoint(c.screen);
    EXPECT_NEAR(w.x, c.world.x, 1e-4f);
    EXPECT_NEAR(w.y, c.world.y, 1e-4f);
    EXPECT_NEAR(w.z, c.world.z, 1e-4f);
    const Vector3 back = cam->WorldToScreenPoint(w);
    // Pixels get a looser tolerance because a world unit spans 153.6 of them, which magnifies
    // rounding.
    EXPECT_NEAR(back.x, c.screen.x, 1e-2f);
    EXPECT_NEAR(back.y, c.screen.y, 1e-2f);
    EXPECT_NEAR(back.z, c.screen.z, 1e-4f);
  }
  // A viewport in the right half: half as wide, the centre moves with it.
  cam->SetRect({0.5f, 0, 0.5f, 1});
  // The viewport is now 1024 x 1536 pixels, and pixel 1536 is its middle.
  EXPECT_NEAR(cam->aspect(), 2.0f / 3.0f, 1e-6f);
  const Vector3 centre = cam->ScreenToWorldPoint({1536, 768, 0});
  EXPECT_NEAR(centre.x, 10.0f, 1e-4f);
  // A turned camera: screen right is its own right.
  cam->SetRect({0, 0, 1, 1});
  cam->transform()->SetRotation(Quaternion::Euler(0, 0, 90));
  // A quarter turn about z points the camera's right along world +y, so the right edge lies 6.67
  // above the centre.
  const Vector3 r = cam->ScreenToWorldPoint({2048, 768, 0});
  EXPECT_NEAR(r.x, 10.0f, 1e-4f);
  EXPECT_NEAR(r.y, 20.0f + 6.666667f, 1e-4f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCamera) {
  auto other = GameObject::Create("Other")->AddComponent<Camera>();
  // A camera without the tag is listed but is not picked as main.
  EXPECT_FALSE(Camera::main());
  auto a = MakeMain({}, 5);
  auto b = MakeMain({}, 5);
  EXPECT_EQ(Camera::main().get(), a.get());
  a->SetEnabled(false);
  EXPECT_EQ(Camera::main().get(), b.get());
  // The disabled camera has left the list; the untagged one and b remain.
  EXPECT_EQ(Camera::allCamerasCount(), 2);
  (void)other;
}

}  // namespace
}  // namespace platform::engine
