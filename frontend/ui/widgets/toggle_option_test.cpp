/*
 * Drives options and menu entries with simulated taps, pointer moves and direct calls, then checks
 * the events raised, the button state and the label. The options built by the first fixture and
 * their group write their events to one shared journal string, so a single comparison checks both
 * which events came and in what order. TakeJournal empties that string, which makes each check
 * cover only what happened since the last one. The menu entry tests keep no journal and read the
 * entry's objects after moving the pointer.
 */
#include "frontend/ui/widgets/toggle_option.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "frontend/ui/widgets/prefab_parts.h"
#include "frontend/ui/widgets/test_language.h"
#include "frontend/ui/widgets/widget_prefabs.h"
#include "platform/engine/render/texture.h"
#include "testing/engine_fixture/canvas_fixture.h"

namespace frontend {
namespace {

using platform::engine::CanvasTest;
using platform::engine::LogType;
using platform::engine::Object;
using platform::engine::Rect;
using platform::engine::Ref;
using platform::engine::Sprite;
using platform::engine::Texture2D;
using platform::engine::Vector2;

class ToggleOptionTest : public CanvasTest {
 protected:
  ToggleOptionTest() {
    RegisterWidgetPrefabs();
    group =
        prefab_parts::UiObject("Options", canvas->gameObject())->AddComponent<ToggleOptionGroup>();
    group->changed.AddListener([this](Ref<ToggleOption> on) {
      journal += "changed:" + (on ? on->name() : std::string("none")) + " ";
    });
  }

  // An option named `name`, 100 x 100 at x = 100 * index, in the group when `grouped`; its events
  // write to the journal.
  Ref<ToggleOption> Option(const std::string& name, int index, bool grouped = true) {
    Ref<ToggleOption> option = Make<ToggleOption>(widget_prefabs::kToggleOption);
    option->gameObject()->SetName(name);
    prefab_parts::Place(*option->button->image()->rectTransform(),
                        {100.0f * static_cast<float>(index), 0}, {100, 100});
    // The group is set before Bind, and the listeners come after it, so an event raised during
    // Bind itself would not reach the journal.
    if (grouped) option->group = group;
    option->Bind();
    option->turnedOn.AddListener([this, name] { journal += name + ":on "; });
    option->turnedOff.AddListener([this, name] { journal += name + ":off "; });
    option->valueChanged.AddListener(
        [this, name](bool v) { journal += name + ":" + (v ? "true " : "false "); });
    return option;
  }
  // Taps the middle of an option's square: option 1 spans x 100 to 200, so the tap lands at (150,
  // 50).
  void ClickOption(int index) { Tap({100.0f * static_cast<float>(index) + 50.0f, 50}); }
  // Each entry ends in a space, so the last one is cut to let tests compare without it; the check
  // for empty is needed because pop_back on an empty string is undefined.
  std::string TakeJournal() {
    std::string j = journal;
    journal.clear();
    if (!j.empty()) j.pop_back();
    return j;
  }

  Ref<ToggleOptionGroup> group;
  std::string journal;
};

TEST_F(ToggleOptionTest, ARadioGroupTurnsTheOldMemberOffBeforeItNamesTheNewOne) {
  Ref<ToggleOption> a = Option("A", 0);
  Ref<ToggleOption> b = Option("B", 1);
  ASSERT_EQ(group->members.size(), 2u);

  ClickOption(0);
  EXPECT_EQ(TakeJournal(), "A:on changed:A A:true");
  EXPECT_TRUE(a->IsOn());
  EXPECT_FALSE(a->button->interactable()) << "the member that is on cannot be clicked";
  // The second click on A leaves no trace because its button stopped being interactable when A
  // came on; that is how clicks cannot leave this group without a member that is on.
  ClickOption(0);
  EXPECT_EQ(TakeJournal(), "");

  ClickOption(1);
  // B's turnedOn comes first, then A goes off completely, then the group names B, and B's
  // valueChanged closes the sequence. A listener of changed therefore finds A already off.
  EXPECT_EQ(TakeJournal(), "B:on A:off A:false changed:B B:true");
  EXPECT_FALSE(a->IsOn());
  EXPECT_TRUE(b->IsOn());
  EXPECT_TRUE(a->button->interactable());
  EXPECT_FALSE(b->button->interactable());
}

TEST_F(ToggleOptionTest, AGroupWithSwitchOffReportsNoneWhenTheMemberThatIsOnIsClicked) {
  group->allowSwitchOff = true;
  Ref<ToggleOption> a = Option("A", 0);
  Option("B", 1);
  ClickOption(0);
  EXPECT_EQ(TakeJournal(), "A:on changed:A A:true");
  // With switching off allowed the button stays interactable while on, which is what lets the
  // second click through. The group's report then comes last and carries an empty handle.
  EXPECT_TRUE(a->button->interactable());
  ClickOption(0);
  EXPECT_EQ(TakeJournal(), "A:off A:false changed:none");
  EXPECT_FALSE(a->IsOn());
}

TEST_F(ToggleOptionTest, AGroupOfSeveralLeavesItsMembersAloneAndNeverReports) {
  group->allowSeveral = true;
  group->allowSwitchOff = true;
  Ref<ToggleOption> a = Option("A", 0);
  Ref<ToggleOption> b = Option("B", 1);
  ClickOption(0);
  ClickOption(1);
  // The group stays silent, and B coming on leaves A as it was until A's own click.
  EXPECT_EQ(TakeJournal(), "A:on A:true B:on B:true");
  ClickOption(0);
  EXPECT_EQ(TakeJournal(), "A:off A:false");
  EXPECT_TRUE(b->IsOn());
}

TEST_F(ToggleOptionTest, WithoutAGroupAClickTurnsItOnAndItStaysOn) {
  Ref<ToggleOption> solo = Option("S", 0, false);
  ClickOption(0);
  // This click gets through, as the button stays interactable, yet changes nothing and raises no
  // event.
  ClickOption(0);
  EXPECT_EQ(TakeJournal(), "S:on S:true");
  EXPECT_TRUE(solo->IsOn());
  EXPECT_TRUE(solo->button->interactable());
  solo->SetOn(false);
  EXPECT_EQ(TakeJournal(), "S:off S:false") << "code can still turn it off";
}

TEST_F(ToggleOptionTest, TheStatePicksTheImageAndTheSwapSprites) {
  Ref<Texture2D> texture = Texture2D::Create(4, 4);
  auto sprite = [&] { return Sprite::Create(texture, Rect(0, 0, 4, 4)); };
  Ref<ToggleOption> a = Option("A", 0, false);
  a->onSprite = sprite();
  a->onHighlightedSprite = sprite();
  a->onPressedSprite = sprite();
  a->offSprite = sprite();
  a->offHighlightedSprite = sprite();
  a->offPressedSprite = sprite();
  // The sprites were assigned after Bind, so Refresh applies them; SetOn below swaps them without
  // a further call.
  a->Refresh();
  EXPECT_EQ(a->button->transition, platform::engine::Selectable::Transition::SpriteSwap);
  EXPECT_EQ(a->button->image()->sprite(), a->offSprite);
  EXPECT_EQ(a->button->spriteState.highlightedSprite, a->offHighlightedSprite);
  EXPECT_EQ(a->button->spriteState.pressedSprite, a->offPressedSprite);
  a->SetOn(true);
  EXPECT_EQ(a->button->image()->sprite(), a->onSprite);
  EXPECT_EQ(a->button->spriteState.highlightedSprite, a->onHighlightedSprite);
  EXPECT_EQ(a->button->spriteState.pressedSprite, a->onPressedSprite);
}

TEST_F(ToggleOptionTest, AThrowingListenerIsLoggedAndTheChangeGoesOn) {
  Ref<ToggleOption> a = Option("A", 0);
  Ref<ToggleOption> b = Option("B", 1);
  // Throws in the middle of the switch from A to B: the remaining steps, A:false, changed:B and
  // B:true, must still follow.
  a->turnedOff.AddListener([] { throw std::runtime_error("listener broke"); });
  a->SetOn(true);
  TakeJournal();
  b->SetOn(true);
  EXPECT_TRUE(logs().Contains(LogType::Exception, "listener broke"));
  EXPECT_EQ(TakeJournal(), "B:on A:off A:false changed:B B:true");
  EXPECT_FALSE(a->IsOn());
}

TEST_F(ToggleOptionTest, UnbindLeavesTheGroup) {
  Ref<ToggleOption> a = Option("A", 0);
  Ref<ToggleOption> b = Option("B", 1);
  a->SetOn(true);
  a->Unbind();
  // A left the group while on, so B coming on does not turn it off and both end up on.
  b->SetOn(true);
  EXPECT_TRUE(a->IsOn()) << "no longer a member";
  ASSERT_EQ(group->members.size(), 1u);
  EXPECT_EQ(group->members[0], b);
}

class MenuEntryTest : public CanvasTest {
 protected:
  MenuEntryTest() { RegisterWidgetPrefabs(); }
  // Covers (0, 0) to (200, 100), so the tests use (100, 50) as a point inside and (500, 500) as
  // one outside.
  Ref<MenuEntry> Entry() {
    Ref<MenuEntry> entry = Make<MenuEntry>(widget_prefabs::kMenuEntry);
    prefab_parts::Place(*entry->gameObject()->GetComponent<platform::engine::RectTransform>(),
                        {0, 0}, {200, 100});
    return entry;
  }
};

TEST_F(MenuEntryTest, TheLabelShowsWhileThePointerRestsOnTheEntry) {
  UseTestLanguage({{"menu.campaign", "Campaign"}});
  Ref<MenuEntry> entry = Entry();
  entry->labelKey = "menu.campaign";
  StepFrames(1);
  EXPECT_FALSE(entry->background->activeSelf());
  EXPECT_FALSE(entry->label->enabled());

  MoveMouse({100, 50});
  EXPECT_TRUE(entry->background->activeSelf());
  EXPECT_TRUE(entry->label->enabled());
  EXPECT_EQ(entry->label->text(), "Campaign");
  MoveMouse({500, 500});
  EXPECT_FALSE(entry->background->activeSelf());
  EXPECT_FALSE(entry->label->enabled());

  entry->SetLabel("Campaign 2");
  MoveMouse({100, 50});
  EXPECT_EQ(entry->label->text(), "Campaign 2");
}

TEST_F(MenuEntryTest, WithoutABackgroundTheLabelNeverShows) {
  Ref<MenuEntry> entry = Entry();
  Object::Destroy(entry->background);
  entry->SetLabel("Quit");
  StepFrames(2);
  MoveMouse({100, 50});
  EXPECT_FALSE(entry->label->enabled());
  // Without a background the text given to SetLabel does not reach the label either, so the text
  // is checked as well as the visibility.
  EXPECT_NE(entry->label->text(), "Quit");
}

}  // namespace
}  // namespace frontend
