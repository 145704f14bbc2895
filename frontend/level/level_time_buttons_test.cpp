// The level's time buttons, in a running level: fast forward and the time extension.

#include <gtest/gtest.h>

#include <cstdint>

#include "frontend/app/scene_loader.h"
#include "frontend/level/end_contract_button.h"
#include "frontend/level/extend_time_button.h"
#include "frontend/level/fast_forward_button.h"
#include "frontend/level/input_bindings.h"
#include "frontend/level/level_scene.h"
#include "frontend/level/level_script.h"
#include "frontend/level/placement_button.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/scene_manager.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/pointer_event_data.h"
#include "simulation/model/command_type.h"
#include "testing/launch_fixture/launch_fixture.h"
#include "testing/simulation/sample_levels.h"

namespace frontend {
namespace {

using namespace platform::engine;
using simulation::testing_support::LoadConfig;
using simulation::testing_support::LoadSetup;

// Runs the buttons inside a real level scene, stepped frame by frame. Tests that need a level call
// StartLevel first; one leaves it out to see the button without a level.
class LevelTimeButtonsTest : public LaunchFixture {
 protected:
  void SetUp() override {
    LaunchFixture::SetUp();
    // Registered before any launch, since StartLevel waits for this scene by name.
    SceneManager::RegisterScene(SceneLoader::kGameScene, BuildLevelScene);
  }

  LevelScript& StartLevel(int32_t extensions = 1) {
    simulation::LevelConfig config = LoadConfig("standard");
    // Overrides the loaded configuration, so each test picks how many extensions the level starts
    // with.
    config.ExtensionCount = extensions;
    SceneLoader::LaunchWithSetup(LoadSetup("standard", 7), config);
    StepUntilScene(SceneLoader::kGameScene);
    // One more frame once the scene is there, before the level is looked up and checked for
    // failure.
    StepFrames(1);
    LevelScript* level = LevelScript::Current();
    EXPECT_NE(level, nullptr);
    EXPECT_FALSE(level->HasFailed) << level->FailureReason();
    return *level;
  }

  // An extend-time button with both graphics, started in the next frame.
  Ref<ExtendTimeButton> MakeExtendButton() {
    Ref<GameObject> go = GameObject::Create("ExtendTime");
    available = GameObject::Create("Available")->AddComponent<Image>();
    unavailable = GameObject::Create("Unavailable")->AddComponent<Image>();
    go->SetActive(false);  // the graphics are wired before it wakes, as in a prefab
    Ref<ExtendTimeButton> button = go->AddComponent<ExtendTimeButton>();
    button->availableGraphic = available;
    button->unavailableGraphic = unavailable;
    go->SetActive(true);
    StepFrames(1);
    return button;
  }

  // Kept on the fixture so that tests can read which graphic is showing; MakeExtendButton sets
  // both anew.
  Ref<Image> available;
  Ref<Image> unavailable;
};

// Fast forward has two holds, the pressed button and the key, and the speed drops to 1 only when
// both are gone. The latch is seen at once after a press, but the speed is read only after a
// stepped frame.
TEST_F(LevelTimeButtonsTest, FastForwardEndsTheFrameAfterReleaseUnlessTheKeyIsHeld) {
  LevelScript& level = StartLevel();
  const Ref<FastForwardButton> button =
      GameObject::Create("FastForward")->AddComponent<FastForwardButton>();
  int activations = 0;
  const base::Subscription s = PlacementButton::ButtonActivated().Subscribe(
      [&](const PlacementButton::Sender&, const ValueEventArgs&) { ++activations; });
  StepFrames(1);
  // The button has taken its shortcut from the input bindings by the end of its first frame; the
  // test assigns none.
  EXPECT_EQ(button->shortcut, InputBindings::Instance()->fastForwardAction);

  PointerEventData press;
  button->OnPointerDown(press);
  EXPECT_TRUE(FastForwardButton::IsLatched());
  EXPECT_TRUE(FastForwardButton::IsHeld());
  EXPECT_EQ(activations, 1);  // an armed tool lets go
  StepFrames(1);
  EXPECT_EQ(level.Speed(), LevelScript::kFastSpeed);
  button->OnPointerUp(press);
  StepFrames(1);
  EXPECT_EQ(level.Speed(), 1.0f);

  engine().input().KeyDown(KeyCode::X);
  StepFrames(1);
  // Press and release fall within one frame, so by the next step only the key is left to keep the
  // level fast.
  button->OnPointerDown(press);
  button->OnPointerUp(press);
  StepFrames(1);
  EXPECT_EQ(level.Speed(), LevelScript::kFastSpeed);  // the key still holds it
  engine().input().KeyUp(KeyCode::X);
  StepFrames(1);
  EXPECT_EQ(level.Speed(), 1.0f);
}

TEST_F(LevelTimeButtonsTest, ARestoredLevelWithAnExtensionInUseShowsTheButtonUsed) {
  // Two extensions, so that one is still left after the command. The button is then refused
  // because an extension is in use, not because none remain.
  LevelScript& level = StartLevel(2);
  // Issued before the button exists, so the button meets the extension already in use when it
  // starts, as it would in a restored level.
  ASSERT_TRUE(level.Commands().Issue(simulation::CommandType::ExtendTime));
  ASSERT_EQ(level.Query().State().ExtensionsLeft, 1);
  ASSERT_TRUE(level.Query().State().ExtensionInUse);

  const Ref<ExtendTimeButton> button = MakeExtendButton();
  EXPECT_FALSE(button->interactable());
  EXPECT_TRUE(available->enabled());  // made available first, then used
  EXPECT_FALSE(unavailable->enabled());

  int used = 0;
  const base::Subscription s = level.Relay().ExtensionUsed.Subscribe(
      [&](simulation::EventSender, const simulation::ExtensionUsedEventArgs&) { ++used; });
  // The click is raised directly although the button is not interactable, so the refusal has to
  // come from behind the button.
  button->onClick.Invoke();  // refused while one is in use: nothing changes
  EXPECT_EQ(used, 0);
  EXPECT_EQ(level.Query().State().ExtensionsLeft, 1);
}

// The plain path: with one extension, a click takes the count from 1 to 0, marks the extension in
// use and disables the button, all without another frame.
TEST_F(LevelTimeButtonsTest, AClickSpendsTheExtensionAndTheButtonTurnsUsed) {
  LevelScript& level = StartLevel(1);
  const Ref<ExtendTimeButton> button = MakeExtendButton();
  EXPECT_TRUE(button->interactable());
  EXPECT_TRUE(available->enabled());
  EXPECT_FALSE(unavailable->enabled());

  button->onClick.Invoke();
  EXPECT_EQ(level.Query().State().ExtensionsLeft, 0);
  EXPECT_TRUE(level.Query().State().ExtensionInUse);
  EXPECT_FALSE(button->interactable());
}

// StartLevel is not called, so the button finds no level when it starts.
TEST_F(LevelTimeButtonsTest, WithoutALevelSetAvailableOnlyMakesTheButtonInteractable) {
  const Ref<ExtendTimeButton> button = MakeExtendButton();
  EXPECT_FALSE(available->enabled());  // nothing found: laid out unavailable
  EXPECT_TRUE(unavailable->enabled());
  // Switched off first, so that the true read below can only come from SetAvailable. The graphics
  // keep their unavailable state, since that call leaves them alone.
  button->SetInteractable(false);
  button->SetAvailable();
  EXPECT_TRUE(button->interactable());
  EXPECT_FALSE(available->enabled());
  EXPECT_TRUE(unavailable->enabled());
}

// One click must raise each event exactly once: ContractShortened from the level's relay and
// ToolChanged from the placement buttons.
TEST_F(LevelTimeButtonsTest, EndContractEndsTheContractAndTellsTheTools) {
  LevelScript& level = StartLevel();
  const Ref<EndContractButton> button =
      GameObject::Create("EndContract")->AddComponent<EndContractButton>();
  StepFrames(1);
  int shortened = 0;
  int toolChanges = 0;
  const base::Subscription a = level.Relay().ContractShortened.Subscribe(
      [&](simulation::EventSender, const simulation::PeriodClosedEventArgs&) { ++shortened; });
  const base::Subscription b = PlacementButton::ToolChanged().Subscribe(
      [&](const PlacementButton::Sender& sender, const ValueEventArgs&) {
        // Listeners are told which button caused the change, so the sender must be this one.
        EXPECT_TRUE(sender == button);
        ++toolChanges;
      });
  button->onClick.Invoke();
  // No frame is stepped after the click: both events arrive during Invoke itself.
  EXPECT_EQ(shortened, 1);
  EXPECT_EQ(toolChanges, 1);
  // The stored period has caught up with the current one, which is how the ended contract shows in
  // the level's state.
  EXPECT_EQ(level.Query().State().StoredPeriod, level.Query().PeriodNumber());
}

}  // namespace
}  // namespace frontend
