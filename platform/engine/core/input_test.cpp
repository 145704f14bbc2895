#include "platform/engine/core/input.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/core/time.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace platform::engine {
namespace {

class InputTest : public EngineFixture {
 protected:
  InputInjector& in() { return engine().input(); }
  // "id:phase" for every touch of this frame.
  static std::string Touches() {
    static const char* kPhase[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    std::string s;
    for (const Touch& t : Input::touches()) {
      s += (s.empty() ? "" : " ") + std::to_string(t.fingerId) + ":" +
           kPhase[static_cast<int>(t.phase)];
    }
    return s;
  }
};

TEST_F(InputTest, TouchPhasesFrameByFrame) {
  struct Frame {
    std::function<void(InputInjector&)> inject;
    const char* touches;
    bool mouseDown, mouseHeld, mouseUp;
  };
  const Frame frames[] = {
      {[](InputInjector& i) {
         i.TouchBegin(3, {10, 10});
       },
       "3:Began", true, true, false},
      {[](InputInjector&) {}, "3:Stationary", false, true, false},
      {[](InputInjector& i) {
         i.TouchMove(3, {20, 15});
       },
       "3:Moved", false, true, false},
      // A second finger joins; the first stays the oldest and keeps playing the mouse.
      {[](InputInjector& i) {
         i.TouchBegin(7, {50, 50});
       },
       "3:Stationary 7:Began", false, true, false},
      {[](InputInjector& i) { i.TouchEnd(3); }, "3:Ended 7:Stationary", false, false, true},
      // Finger 7 is now the oldest: its press shows as a new mouse press.
      {[](InputInjector&) {}, "7:Stationary", true, true, false},
      {[](InputInjector& i) { i.TouchCancel(7); }, "7:Canceled", false, false, true},
      {[](InputInjector&) {}, "", false, false, false},
      // A begin and an end queued together take two frames, never one.
      {[](InputInjector& i) {
         i.TouchBegin(1, {5, 5});
         i.TouchEnd(1);
       },
       "1:Began", true, true, false},
      {[](InputInjector&) {}, "1:Ended", false, false, true},
  };
  int n = 0;
  for (const Frame& f : frames) {
    SCOPED_TRACE("frame " + std::to_string(n++));
    f.inject(in());
    StepFrames(1);
    EXPECT_EQ(Touches(), f.touches);
    EXPECT_EQ(Input::touchCount(), static_cast<int32_t>(Input::touches().size()));
    EXPECT_EQ(Input::GetMouseButtonDown(0), f.mouseDown);
    EXPECT_EQ(Input::GetMouseButton(0), f.mouseHeld);
    EXPECT_EQ(Input::GetMouseButtonUp(0), f.mouseUp);
  }
}

TEST_F(InputTest, TheOldestTouchGivesTheMousePositionAndDeltasAddUp) {
  in().TouchBegin(0, {100, 200});
  StepFrames(1);
  EXPECT_EQ(Vector2(Input::mousePosition()), Vector2(100, 200));
  in().TouchMove(0, {110, 200});
  in().TouchMove(0, {130, 190});
  StepFrames(1);
  const Touch& t = Input::GetTouch(0);
  EXPECT_EQ(t.deltaPosition, Vector2(30, -10));
  EXPECT_EQ(t.rawPosition, Vector2(100, 200));
  EXPECT_EQ(Vector2(Input::mousePosition()), Vector2(130, 190));
  EXPECT_THROW(Input::GetTouch(1), std::out_of_range);
}

TEST_F(InputTest, QuickTapsAtOnePlaceCountUp) {
  for (int tap = 1; tap <= 3; ++tap) {
    in().TouchBegin(0, {40, 40});
    in().TouchEnd(0);
    StepFrames(1);
    EXPECT_EQ(Input::GetTouch(0).tapCount, tap);
    StepFrames(1);
  }
  StepSeconds(1.0);
  in().TouchBegin(0, {40, 40});
  StepFrames(1);
  EXPECT_EQ(Input::GetTouch(0).tapCount, 1);
}

TEST_F(InputTest, KeyFlagsLastOneFrameAndAPressIsNeverMergedWithItsRelease) {
  in().KeyDown(KeyCode::Escape);
  in().KeyUp(KeyCode::Escape);
  in().TypeText("ab");
  StepFrames(1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_EQ(Input::inputString(), "");  // queued after the release, so it waits with it
  StepFrames(1);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_EQ(Input::inputString(), "ab");
  StepFrames(1);
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_EQ(Input::inputString(), "");
  EXPECT_FALSE(Input::anyKey());
}

// A drag that arrives within one frame (a quick flick, or a desktop tool's synthetic drag) is
// seen as it happened: the press where it was made, the move while held, then the release.
TEST_F(InputTest, AQuickDragQueuedAtOnceTakesOneFrameForEachStep) {
  struct Step {
    Vector2 at;
    bool down, held, up;
  };
  const Vector2 from(100, 100);
  const Vector2 to(300, 250);
  in().MouseMove(from);
  in().MouseDown(0);
  in().MouseMove(to);
  in().MouseUp(0);
  for (const Step& step : {Step{from, true, true, false}, Step{to, false, true, false},
                           Step{to, false, false, true}}) {
    StepFrames(1);
    EXPECT_EQ(Vector2(Input::mousePosition()), step.at);
    EXPECT_EQ(Input::GetMouseButtonDown(0), step.down);
    EXPECT_EQ(Input::GetMouseButton(0), step.held);
    EXPECT_EQ(Input::GetMouseButtonUp(0), step.up);
  }
  // A move without a held button is not a drag: the press after it still comes at once.
  in().MouseMove(from);
  in().MouseDown(0);
  StepFrames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Vector2(Input::mousePosition()), from);
  in().MouseUp(0);
  StepFrames(1);
  // A click and a move after it, queued in one frame (the pointer moved on before the frame): the
  // release is seen where it was made, the move a frame later.
  in().MouseMove(from);
  in().MouseDown(0);
  StepFrames(1);
  in().MouseUp(0);
  in().MouseMove(to);
  StepFrames(1);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Vector2(Input::mousePosition()), from);
  StepFrames(1);
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Vector2(Input::mousePosition()), to);

  in().TouchBegin(2, from);
  in().TouchMove(2, to);
  in().TouchEnd(2);
  const char* phases[] = {"2:Began", "2:Moved", "2:Ended"};
  const Vector2 points[] = {from, to, to};
  for (int i = 0; i < 3; ++i) {
    StepFrames(1);
    EXPECT_EQ(Touches(), phases[i]);
    EXPECT_EQ(Input::GetTouch(0).position, points[i]);
  }
}

TEST_F(InputTest, KeyNamesUseTheFixedNumbers) {
  EXPECT_EQ(static_cast<int>(KeyCode::Escape), 27);
  EXPECT_EQ(static_cast<int>(KeyCode::Space), 32);
  EXPECT_EQ(static_cast<int>(KeyCode::LeftShift), 304);
  EXPECT_EQ(KeyCodeName(KeyCode::Space), "Space");
  EXPECT_EQ(KeyCodeName(static_cast<KeyCode>(200)), "");
  EXPECT_EQ(KeyCodeFromName("F5"), KeyCode::F5);
  EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(-4)));  // out of range reads as up
}

// What game code sees in each frame's Update: "id:phase@x,y" for every touch.
class TouchProbe final : public MonoBehaviour {
 public:
  ENGINE_COMPONENT(TouchProbe);
  std::vector<std::string> frames;
  std::vector<float> times;

 protected:
  void Update() override {
    static const char* kPhase[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    std::string s;
    for (const Touch& t : Input::touches()) {
      s += (s.empty() ? "" : " ") + std::to_string(t.fingerId) + ":" +
           kPhase[static_cast<int>(t.phase)] + "@" +
           std::to_string(static_cast<int>(t.position.x)) + "," +
           std::to_string(static_cast<int>(t.position.y));
    }
    frames.push_back(s);
    times.push_back(Time::time());
  }
};

TEST_F(InputTest, TheFixturesGesturesGiveTheTouchesGameCodeExpects) {
  Ref<TouchProbe> probe = GameObject::Create("probe")->AddComponent<TouchProbe>();
  StepFrames(1);
  probe->frames.clear();
  // Two fingers 100 px apart about (500, 300), spread to 300 px in two moves.
  Pinch({500, 300}, 100, 300, 2);
  EXPECT_EQ(probe->frames, (std::vector<std::string>{
                               "0:Began@450,300 1:Began@550,300",
                               "0:Moved@400,300 1:Moved@600,300",
                               "0:Moved@350,300 1:Moved@650,300",
                               "0:Ended@350,300 1:Ended@650,300",
                           }));
  probe->frames.clear();
  probe->times.clear();
  // A hold of 0.5 s: 32 frames down (the first one Began), then the frame it ends.
  Hold({20, 30}, 0.5);
  ASSERT_EQ(probe->frames.size(), 33u);
  EXPECT_EQ(probe->frames.front(), "0:Began@20,30");
  EXPECT_EQ(probe->frames[31], "0:Stationary@20,30");
  EXPECT_EQ(probe->frames.back(), "0:Ended@20,30");
  EXPECT_FLOAT_EQ(probe->times.back() - probe->times.front(), 0.5f);
}

TEST_F(InputTest, ATestSetsTheScreenAndItsSafeArea) {
  SetScreen(3840, 2160, 0.0f);
  EXPECT_EQ(Screen::width(), 3840);
  EXPECT_EQ(Screen::height(), 2160);
  EXPECT_EQ(Screen::dpi(), 0.0f);
  EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 3840, 2160));
  // A notch on the left; the safe area stays when the size changes again.
  SetSafeArea(Rect(132, 63, 3576, 2097));
  SetScreen(2436, 1125, 458.0f);
  EXPECT_EQ(Screen::safeArea(), Rect(132, 63, 3576, 2097));
  EXPECT_EQ(Screen::width(), 2436);
}

TEST_F(InputTest, ARequestedResolutionArrivesTheNextFrame) {
  EXPECT_EQ(Screen::width(), 2048);
  Screen::SetResolution(1280, 720, FullScreenMode::Windowed);
  EXPECT_EQ(Screen::width(), 2048);
  StepFrames(1);
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_EQ(Screen::height(), 720);
  EXPECT_FALSE(Screen::fullScreen());
  EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1280, 720));
  Screen::SetResolution(0, 720, true);
  StepFrames(1);
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_TRUE(logs().Contains(LogType::Error, "not a size"));
  QualitySettings::SetAntiAliasing(1);
  EXPECT_EQ(QualitySettings::antiAliasing(), 1);
  QualitySettings::SetAntiAliasing(3);
  EXPECT_EQ(QualitySettings::antiAliasing(), 1);
}

}  // namespace
}  // namespace platform::engine
