/*
 * Checks, on the engine fixture, that asking repeatedly for registration hands each argument back
 * and still leaves a single handler counting.
 */
#include "frontend/util/camera_events.h"

#include <gtest/gtest.h>

#include "platform/engine/core/game_object.h"
#include "platform/engine/render/camera.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using platform::engine::Camera;
using platform::engine::GameObject;
using platform::engine::Ref;

class CameraEventsTest : public platform::engine::EngineFixture {};

// However often it is asked, one handler: each render is counted once.
TEST_F(CameraEventsTest, TheHandlerIsRegisteredOnceAndSeesEachRender) {
  const Ref<Camera> camera = GameObject::Create("Camera")->AddComponent<Camera>();
  EXPECT_EQ(CameraEvents::EnsureRegistered(7), 7);
  EXPECT_EQ(CameraEvents::EnsureRegistered(camera), camera);
  EXPECT_TRUE(CameraEvents::IsRegistered());
  // The count belongs to the process and may already be above zero, so only the difference is
  // tested; a second handler would give before + 2.
  const int64_t before = CameraEvents::RenderCount();
  camera->Render();
  EXPECT_EQ(CameraEvents::RenderCount(), before + 1);
}

}  // namespace
}  // namespace frontend
