/*
 * Drives the bindings through simulated input: a test changes a key, button, wheel or touch, steps
 * a frame and reads the flags or the collected events. The first fixture works on the singleton,
 * whose own Update polls during the step. The second group builds a bare InputAction that no
 * component polls, so those tests call Poll themselves, after the step that delivers the input.
 */
#include "frontend/level/input_bindings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/level/input_action.h"
#include "platform/engine/core/game_object.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using namespace platform::engine;
using ::testing::ElementsAre;

class InputBindingsTest : public EngineFixture {
 protected:
  void SetUp() override {
    input = InputBindings::Instance();
    // A failed ASSERT in the set-up keeps the test body from running with an empty reference.
    ASSERT_TRUE(input);
  }
  // A key goes down in one frame; the flags of that frame.
  void Down(KeyCode key) {
    // The injected change reaches the flags only once a frame has run, hence the step in both
    // helpers.
    engine().input().KeyDown(key);
    StepFrames(1);
  }
  void Up(KeyCode key) {
    engine().input().KeyUp(key);
    StepFrames(1);
  }

  Ref<InputBindings> input;
};

TEST_F(InputBindingsTest, SpaceSetsBothThePauseMenuAndTheCancelAction) {
  Down(KeyCode::Space);
  EXPECT_TRUE(input->pauseMenuAction->WasPressed());
  EXPECT_TRUE(input->cancelAction->WasPressed());
  EXPECT_FALSE(input->confirmAction->WasPressed());
  Up(KeyCode::Space);
  EXPECT_TRUE(input->pauseMenuAction->WasReleased());
  EXPECT_TRUE(input->cancelAction->WasReleased());
  StepFrames(1);
  EXPECT_FALSE(input->cancelAction->WasReleased());  // for one frame only
}

TEST_F(InputBindingsTest, ADigitArmsTheSameToolAsItsLetter) {
  struct Case {
    const char* tool;
    // A pointer to member, so the table names the field and the check below reads it from input.
    InputBindings::Action InputBindings::*action;
    KeyCode letter;
    KeyCode digit;
  };
  const Case cases[] = {
      {"marker", &InputBindings::markerToolAction, KeyCode::C, KeyCode::Alpha1},
      {"500", &InputBindings::tool500Action, KeyCode::M, KeyCode::Alpha2},
      {"50", &InputBindings::tool50Action, KeyCode::D, KeyCode::Alpha3},
      {"100", &InputBindings::tool100Action, KeyCode::R, KeyCode::Alpha4},
      {"200", &InputBindings::tool200Action, KeyCode::S, KeyCode::Alpha5},
      {"150", &InputBindings::tool150Action, KeyCode::W, KeyCode::Alpha6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    for (const KeyCode key : {c.letter, c.digit}) {
      SCOPED_TRACE(std::string(KeyCodeName(key)));
      Down(key);
      for (const Case& other : cases) {
        // The addresses match only for the row under test, so each press must set one action and
        // leave the other five clear: 6 rows by 2 keys by 6 checks makes 72.
        EXPECT_EQ(((*input).*other.action)->WasPressed(), &other == &c) << other.tool;
      }
      Up(key);
    }
  }
}

TEST_F(InputBindingsTest, TheActionsComeInTheirOrderWithTheirDefaults) {
  // The wheel is not an action and does not count; the ASSERT also keeps the indexes below in
  // range.
  ASSERT_EQ(input->actions().size(), 14u);
  EXPECT_EQ(input->actions()[0], input->pauseMenuAction);
  EXPECT_EQ(input->actions()[7], input->markerToolAction);
  EXPECT_EQ(input->actions()[8], input->fastForwardAction);
  EXPECT_EQ(input->actions()[13], input->actionV);
  EXPECT_TRUE(input->spareAction->GetBindings().empty());
  // The mouse button was added first but is listed last, after the keys.
  EXPECT_THAT(input->cancelAction->GetBindings(),
              ElementsAre(InputBinding::Key(KeyCode::Escape), InputBinding::Key(KeyCode::Space),
                          InputBinding::Mouse(1)));
  EXPECT_THAT(input->confirmAction->GetBindings(), ElementsAre(InputBinding::Mouse(0)));
  EXPECT_THAT(input->fastForwardAction->GetBindings(), ElementsAre(InputBinding::Key(KeyCode::X)));
}

TEST_F(InputBindingsTest, FastForwardIsHeldWhileItsKeyIsDown) {
  Down(KeyCode::X);
  EXPECT_TRUE(input->fastForwardAction->IsHeld());
  StepFrames(3);
  EXPECT_TRUE(input->fastForwardAction->IsHeld());
  EXPECT_FALSE(input->fastForwardAction->WasPressed());
  Up(KeyCode::X);
  EXPECT_FALSE(input->fastForwardAction->IsHeld());
  EXPECT_TRUE(input->fastForwardAction->WasReleased());
}

TEST_F(InputBindingsTest, TheWheelAndEndedTouchesAreSampledEachFrame) {
  EXPECT_EQ(input->scrollWheel->Value(), 0.0f);
  engine().input().Scroll(Vector2(0.0f, -2.0f));
  StepFrames(1);
  EXPECT_EQ(input->scrollWheel->Value(), -2.0f);
  // The scroll lasts one frame; without new input the value returns to 0.
  StepFrames(1);
  EXPECT_EQ(input->scrollWheel->Value(), 0.0f);

  std::vector<int32_t> ended;
  engine().input().TouchBegin(4, Vector2(10, 10));
  engine().input().TouchBegin(2, Vector2(20, 20));
  StepFrames(1);  // no listener: ignored
  engine().input().TouchEnd(4);
  engine().input().TouchEnd(2);
  StepFrames(1);
  input->touchEnded.AddListener([&](Touch touch) { ended.push_back(touch.fingerId); });
  engine().input().TouchBegin(4, Vector2(10, 10));
  engine().input().TouchBegin(2, Vector2(20, 20));
  StepFrames(1);
  EXPECT_TRUE(ended.empty());
  engine().input().TouchEnd(4);
  engine().input().TouchEnd(2);
  StepFrames(1);
  // The order 4, 2 shows that touch order is kept, not sorted by finger id.
  EXPECT_THAT(ended, ElementsAre(4, 2));
}

class InputActionTest : public EngineFixture {};

TEST_F(InputActionTest, TwoKeysGoingDownAndUpInOneFrameSetBothFlags) {
  InputAction action;
  action.AddKey(KeyCode::A);
  action.AddKey(KeyCode::B);
  engine().input().KeyDown(KeyCode::A);
  StepFrames(1);
  engine().input().KeyUp(KeyCode::A);
  engine().input().KeyDown(KeyCode::B);
  StepFrames(1);
  // One poll, after the second frame, sees A up and B down: A gives the release, B the press and
  // the hold.
  action.Poll();
  EXPECT_TRUE(action.WasPressed());
  EXPECT_TRUE(action.WasReleased());
  EXPECT_TRUE(action.IsHeld());
}

TEST_F(InputActionTest, BindingsAreListedKeysFirstAndActAsOnce) {
  InputAction action;
  action.Poll();
  EXPECT_FALSE(action.WasPressed() || action.WasReleased() || action.IsHeld());
  action.AddKey(KeyCode::A);
  action.Add(InputBinding::Mouse(1));
  action.Add(InputBinding::Key(KeyCode::B));
  action.AddKey(KeyCode::A);
  // The adds were A, mouse 1, B, A; the mouse button moves to the end and the repeated A stays.
  EXPECT_THAT(action.GetBindings(),
              ElementsAre(InputBinding::Key(KeyCode::A), InputBinding::Key(KeyCode::B),
                          InputBinding::Key(KeyCode::A), InputBinding::Mouse(1)));
  engine().input().MouseDown(1);
  StepFrames(1);
  action.Poll();
  EXPECT_TRUE(action.WasPressed());
  EXPECT_TRUE(action.IsHeld());
  action.Clear();
  // Mouse button 1 is still down, so a false flag shows that the binding is gone; Clear alone
  // leaves the flag true until this poll.
  action.Poll();
  EXPECT_FALSE(action.IsHeld());
  EXPECT_TRUE(action.GetBindings().empty());
}

}  // namespace
}  // namespace frontend
