#include "frontend/level/fps_counter.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/core/game_object.h"
#include "platform/engine/ui/tmp_text.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using namespace platform::engine;

class FpsTest : public EngineFixture {};

TEST_F(FpsTest, TheCounterAveragesItsRangeWithUnwrittenSlotsAsZero) {
  Ref<GameObject> go = GameObject::Create("Fps");
  Ref<FpsCounter> counter = go->AddComponent<FpsCounter>();
  counter->SetEnabled(false);
  counter->frameRange = 4;
  // Frame times that are exact in binary, so that the rates truncate to whole numbers.
  counter->Record(1.0f / 64.0f);
  // One slot of four written: the lowest is a zero slot.
  EXPECT_EQ(counter->AverageFps(), 16);
  EXPECT_EQ(counter->HighestFps(), 64);
  EXPECT_EQ(counter->LowestFps(), 0);
  counter->Record(1.0f / 32.0f);
  counter->Record(1.0f / 32.0f);
  counter->Record(1.0f / 16.0f);
  EXPECT_EQ(counter->AverageFps(), 36);
  EXPECT_EQ(counter->LowestFps(), 16);
  // The fifth frame overwrites the first.
  counter->Record(1.0f / 16.0f);
  EXPECT_EQ(counter->HighestFps(), 32);
  // A range of 0 keeps one frame.
  counter->frameRange = 0;
  counter->Record(0.125f);
  EXPECT_EQ(counter->frameRange, 1);
  EXPECT_EQ(counter->AverageFps(), 8);
  EXPECT_EQ(counter->LowestFps(), 8);
}

TEST_F(FpsTest, TheDisplayClampsToItsHundredTextsAndTakesTheFirstStepReached) {
  Ref<GameObject> go = GameObject::Create("Fps");
  go->AddComponent<FpsCounter>();
  Ref<FpsDisplay> display = go->AddComponent<FpsDisplay>();
  EXPECT_TRUE(display->counter);
  const Color green(0, 1, 0, 1), yellow(1, 1, 0, 1), red(1, 0, 0, 1);
  display->steps = {{green, 50}, {yellow, 25}, {red, 0}};
  Ref<TMP_Text> text = GameObject::Create("Text")->AddComponent<TextMeshProUGUI>();
  struct Case {
    int32_t value;
    const char* shown;
    Color colour;
  };
  const Case cases[] = {{120, "99", green}, {99, "99", green}, {50, "50", green},
                        {49, "49", yellow}, {3, "3", red},     {-4, "0", red}};
  for (const Case& c : cases) {
    display->Show(text, c.value);
    EXPECT_EQ(text->text(), c.shown) << c.value;
    // Below every step's minimum the colour stays as it was.
    EXPECT_EQ(text->color(), c.colour) << c.value;
  }
}

}  // namespace
}  // namespace frontend
