// The focus mask: four panels around a hole that stays on its cell while the camera moves.

#include "frontend/level/cell_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/level/grid_math.h"
#include "platform/engine/core/application.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/camera.h"
#include "simulation/model/fixed_vector2.h"
#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using namespace platform::engine;

// Sets up a main camera of size 10 and a canvas of scale 2, so overlay units are half the screen
// pixels in the expected values.
class CellFrameTest : public EngineFixture {
 protected:
  void SetUp() override {
    GridMath::SetScaleFactors(32.0f, 3840.0f, 400.0f);
    const Ref<GameObject> cameraObject = GameObject::Create("LevelCamera");
    // CellFrame asks for Camera::main(), which finds the camera by this tag.
    cameraObject->SetTag("MainCamera");
    cameraObject->transform()->SetPosition({0.0f, 0.0f, -10.0f});
    camera = cameraObject->AddComponent<Camera>();
    camera->SetOrthographicSize(10.0f);
    canvas = CanvasFixture::MakeCanvas("Hud");
    canvas->SetScaleFactor(2.0f);
    canvas->FollowScreen();
  }

  // The hole's centre and half side, read back from the four panels.
  struct Hole {
    float x, y, h;
  };
  // Reverses Layout: the right panel starts at x + h and the left is x - h wide, so half their
  // difference is h. For 350 and 250 this gives h = 50 and x = 300; a bottom panel 150 tall gives
  // y = 200.
  static Hole HoleOf(const CellFrame& frame) {
    const auto& p = frame.Panels;
    const float h = (p[1]->anchoredPosition().x - p[0]->sizeDelta().x) / 2.0f;
    return {p[0]->sizeDelta().x + h, p[3]->sizeDelta().y + h, h};
  }

  Ref<Camera> camera;
  Ref<Canvas> canvas;
};

TEST_F(CellFrameTest, TheHoleStaysOnItsCellAsTheCameraPansAndZooms) {
  const Ref<CellFrame> frame = BuildCellFrame(canvas->gameObject());
  // Start runs in this step and switches the panels off, so MoveTo has to come after it.
  StepFrames(1);
  const simulation::FixedVector2 cell{simulation::FixedQ16::FromInt(40),
                                      simulation::FixedQ16::FromInt(-25)};
  frame->MoveTo(cell.ToPacked(), 15.0f);
  EXPECT_TRUE(frame->IsShown());
  EXPECT_TRUE(frame->FollowsCell());
  const Vector3 world = GridMath::GridToWorld(cell.ToPacked());

  struct View {
    Vector3 position;
    float size;
  };
  float firstHalf = 0.0f;
  // The start view, then a pan at the same size, then a zoom to half the size at the same place,
  // so pan and zoom are checked apart.
  for (const View& v : {View{{0.0f, 0.0f, -10.0f}, 10.0f}, View{{3.0f, -4.0f, -10.0f}, 10.0f},
                        View{{3.0f, -4.0f, -10.0f}, 5.0f}}) {
    camera->transform()->SetPosition(v.position);
    camera->SetOrthographicSize(v.size);
    // LateUpdate places the hole in this step, after the camera has been moved.
    StepFrames(1);
    const Vector3 screen = camera->WorldToScreenPoint(world);
    const Hole hole = HoleOf(*frame);
    EXPECT_NEAR(hole.x, screen.x / 2.0f, 0.01f);
    EXPECT_NEAR(hole.y, screen.y / 2.0f, 0.01f);
    // The first view, of size 10, becomes the reference for the later ones.
    if (firstHalf == 0.0f) firstHalf = hole.h;
    // The half side follows the zoom: half the orthographic size, twice the hole.
    EXPECT_NEAR(hole.h, firstHalf * 10.0f / v.size, 0.01f);
  }
  for (const auto& panel : frame->Panels) EXPECT_TRUE(panel->gameObject()->activeSelf());
  frame->Hide();
  for (const auto& panel : frame->Panels) EXPECT_FALSE(panel->gameObject()->activeSelf());
}

TEST_F(CellFrameTest, ShowAtLaysOutAtOnceAndShowFullKeepsTheOtherPanels) {
  const Ref<CellFrame> frame = BuildCellFrame(canvas->gameObject());
  StepFrames(1);
  frame->ShowAt(300.0f, 200.0f, 50.0f);
  const float w = frame->Root()->rect().width;
  const float height = frame->Root()->rect().height;
  // No frame is stepped after ShowAt, so these sizes come from its own call to Layout: 300 - 50 =
  // 250 for the left panel, 300 + 50 = 350 for the right.
  EXPECT_EQ(frame->Panels[0]->sizeDelta(), Vector2(250.0f, height));
  EXPECT_EQ(frame->Panels[1]->anchoredPosition(), Vector2(350.0f, 0.0f));
  EXPECT_EQ(frame->Panels[1]->sizeDelta(), Vector2(w - 350.0f, height));
  EXPECT_EQ(frame->Panels[2]->sizeDelta(), Vector2(w, height - 250.0f));
  EXPECT_EQ(frame->Panels[3]->anchoredPosition(), Vector2(0.0f, 150.0f - height));
  EXPECT_EQ(frame->Panels[3]->sizeDelta(), Vector2(w, 150.0f));
  EXPECT_EQ(frame->HalfSize(), 50.0f);
  EXPECT_FALSE(frame->FollowsCell());

  frame->ShowFull();
  EXPECT_EQ(frame->Panels[0]->sizeDelta(), Vector2(w, height));
  EXPECT_EQ(frame->Panels[0]->anchoredPosition(), Vector2(0.0f, 0.0f));
  // Still where ShowAt put it, as ShowFull resizes panel 0 alone.
  EXPECT_EQ(frame->Panels[1]->anchoredPosition(), Vector2(350.0f, 0.0f));
  EXPECT_TRUE(frame->Panels[3]->gameObject()->activeSelf());
}

TEST_F(CellFrameTest, ThreePanelsLogOnceAndOnlyTheThreeAreLaidOut) {
  const Ref<CellFrame> frame = BuildCellFrame(canvas->gameObject());
  // Removed before the first step, because Start counts the panels.
  frame->Panels.pop_back();
  std::vector<std::string> errors;
  // Made before the step that logs, and held in a variable so that it lasts for the whole test.
  const base::Subscription s =
      Application::logMessageReceived().Subscribe([&](std::string text, std::string, LogType type) {
        if (type == LogType::Error) errors.push_back(std::move(text));
      });
  StepFrames(1);
  // This assertion stops the test on failure, since errors[0] is read next.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], CellFrame::kPanelCountError);
  EXPECT_NO_FATAL_FAILURE(frame->ShowAt(300.0f, 200.0f, 50.0f));
  EXPECT_EQ(frame->Panels[2]->sizeDelta().y, frame->Root()->rect().height - 250.0f);
}

}  // namespace
}  // namespace frontend
