// The radio group's exclusive selection and its event.

#include "frontend/ui/widgets/radio_group.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/engine/core/game_object.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using platform::engine::GameObject;
using platform::engine::Ref;
using platform::engine::Toggle;

// Runs a group on real toggles and records its events as text, so that one comparison checks their
// number, order and indices.
class RadioGroupTest : public platform::engine::EngineFixture {
 protected:
  // The journal listens before the frame that runs Start, so an event raised by the start would
  // show up in it.
  Ref<RadioGroup> Group(int toggles) {
    Ref<RadioGroup> group = GameObject::Create("Group")->AddComponent<RadioGroup>();
    for (int i = 0; i < toggles; ++i) {
      group->Toggles.push_back(GameObject::Create("T" + std::to_string(i))->AddComponent<Toggle>());
    }
    group->SelectionChanged.AddListener([this](Ref<Toggle> toggle, int32_t index) {
      journal += toggle->name() + "@" + std::to_string(index) + " ";
    });
    StepFrames(1);
    return group;
  }
  // One digit per toggle in list order: "001" means only the third is on.
  static std::string OnToggles(const Ref<RadioGroup>& group) {
    std::string on;
    for (const auto& toggle : group->Toggles) on += toggle->isOn() ? "1" : "0";
    return on;
  }
  std::string journal;
};

TEST_F(RadioGroupTest, StartSelectsTheFirstAndSelectMovesTheSelectionWithOneEvent) {
  const Ref<RadioGroup> group = Group(3);
  EXPECT_EQ(group->Selected(), group->Toggles[0]);
  EXPECT_EQ(OnToggles(group), "100");
  EXPECT_EQ(journal, "") << "the start selects without an event";
  group->Select(2);
  EXPECT_EQ(OnToggles(group), "001");
  EXPECT_EQ(journal, "T2@2 ");
  // Selecting the current toggle again returns early and adds nothing to the journal.
  group->Select(2);
  group->Toggles[2]->SetIsOn(false);  // switching off is no selection
  EXPECT_EQ(journal, "T2@2 ");
  EXPECT_EQ(group->Selected(), group->Toggles[2]);
  // 3 is the first index past a group of three.
  EXPECT_THROW(group->Select(3), std::out_of_range);
  EXPECT_THROW(group->Select(-1), std::out_of_range);
}

// Toggle 1 goes on unnoticed, so the handler run by toggle 2 finds both: it selects 1 and switches
// 0 off, then selects 2 and switches 1 off.
TEST_F(RadioGroupTest, SeveralTogglesOnAtOnceLeaveTheLastSelected) {
  const Ref<RadioGroup> group = Group(3);
  group->Toggles[1]->SetIsOnWithoutNotify(true);
  group->Toggles[2]->SetIsOn(true);
  EXPECT_EQ(journal, "T1@1 T2@2 ");
  EXPECT_EQ(group->Selected(), group->Toggles[2]);
  EXPECT_EQ(OnToggles(group), "001");
}

// Start must check for an empty list before it reads the front.
TEST_F(RadioGroupTest, AnEmptyGroupSelectsNothing) {
  const Ref<RadioGroup> group = Group(0);
  EXPECT_FALSE(group->Selected());
}

}  // namespace
}  // namespace frontend
