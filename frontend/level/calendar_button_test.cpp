/*
 * Tests the calendar button inside a real level launched from the standard sample. The fixture
 * builds the pause menu while the level scene is made, then holds the level paused, and each test
 * adds the button itself through AddButton. Tests steer the button by writing the simulation
 * state, raising relay events or invoking the click, and then read the texts, sprites and active
 * flags. State that Start reads has to be written before AddButton, because that call also steps
 * the frame in which Start runs.
 */
#include "frontend/level/calendar_button.h"

#include <gtest/gtest.h>

#include "frontend/app/scene_loader.h"
#include "frontend/core/pause_state.h"
#include "frontend/level/level_script.h"
#include "frontend/level/pause_menu.h"
#include "frontend/level/placement_button.h"
#include "frontend/ui/widgets/test_language.h"
#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/rect_transform.h"
#include "simulation/model/artifact.h"
#include "testing/level_fixture/level_fixture.h"
#include "testing/simulation/sample_levels.h"

namespace frontend {
namespace {

using namespace platform::engine;
using simulation::FixedQ16;
using simulation::testing_support::LoadConfig;
using simulation::testing_support::LoadSetup;

TEST(CalendarMonthsTest, TheMonthsOf1980) {
  struct Case {
    int32_t month, days;
  };
  // Covers 31, 30 and the leap February, and then values just outside the range on both sides and
  // a negative one, which would index before the table if the range test were lost.
  for (const Case& c : {Case{1, 31}, Case{2, 29}, Case{4, 30}, Case{9, 30}, Case{12, 31},
                        Case{0, 0}, Case{13, 0}, Case{-2, 0}}) {
    // Names the month in a failure message, since the cases share one expectation.
    SCOPED_TRACE(c.month);
    EXPECT_EQ(CalendarButton::DaysInMonth1980(c.month), c.days);
  }
}

// The standard level, paused, with a pause menu of two pages (the second the calendar's) and the
// calendar button with its tooltip text, find icon and overtime bar.
class CalendarButtonTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    // Only months 2 and 3 have texts here, so a test that checks a written date has to use one of
    // them.
    UseTestLanguage({{"level.calendar.month_2", "February {day}"},
                     {"level.calendar.month_3", "March {day}"},
                     {"level.calendar.tooltip", "Ends {date}, 1980"}});
    // Registered before the launch below, because the callback takes part in building the level
    // scene that the launch brings up.
    UseLevelScene([this](GameObject& levelObject, LevelScript&) {
      Ref<GameObject> menuObject = GameObject::Create("PauseMenu");
      menuObject->transform()->SetParent(levelObject.transform());
      menu = menuObject->AddComponent<PauseMenu>();
      Ref<GameObject> other = GameObject::Create("OtherPage");
      other->transform()->SetParent(menuObject->transform());
      Ref<GameObject> calendarPage = GameObject::Create("CalendarPage");
      calendarPage->transform()->SetParent(menuObject->transform());
      calendarPage->AddComponent<CalendarPage>();
      // The calendar page comes second, so the button's search has to pass a page without the
      // CalendarPage component before it finds the right one.
      menu->pages = {other->transform(), calendarPage->transform()};
    });
    SceneLoader::LaunchWithSetup(LoadSetup("standard", 7), LoadConfig("standard"));
    level = &WaitForLevel();
    // With the level paused, the tests choose its time themselves by writing Tick.
    PauseState::SetPaused(true, false, false);
  }
  void TearDown() override {
    // The pause state is static and would carry over into the next test if it were left set.
    PauseState::SetPaused(false, false, false);
    LevelFixture::TearDown();
  }
  // Gives write access to the live state. Tests that change it afterwards call the button or step
  // a frame themselves to make it look again.
  simulation::LevelState& State() { return level->Simulation()->LevelState(); }

  // Made after the level has started, as the HUD's are.
  void AddButton() {
    Ref<GameObject> go = GameObject::Create("Calendar");
    description = GameObject::Create("Description")->AddComponent<TextMeshProUGUI>();
    // A recognisable start text, so that a date written later is plainly the button's work.
    description->SetText("as it was");
    Ref<PaletteColoredGraphics> tip = go->AddComponent<PaletteColoredGraphics>();
    tip->mobileGraphic = description;
    icon = GameObject::Create("FindIcon")->AddComponent<Image>();
    bar = GameObject::Create("Bar")->AddComponent<Image>();
    // Must be set before the frame step below, since Start takes overtimeBarWidth from this rect.
    bar->GetComponent<RectTransform>()->SetSizeDelta(Vector2(240.0f, 12.0f));
    overtime = GameObject::Create("Overtime");
    // The overtime object starts hidden and the usual part shown, the reverse of what overtime
    // makes of them, so a missed switch is noticed.
    overtime->SetActive(false);
    hidden = GameObject::Create("Periods");
    Ref<GameObject> soundObject = GameObject::Create("Click");
    sound = soundObject->AddComponent<AudioSource>();
    // One second of sound, long enough to be still playing when a test checks it right after the
    // click.
    sound->clip = AudioClip::Create("calendar_click", 44100, 1, 44100);
    // Three separate sprites without a texture; the tests compare only which object the icon
    // holds.
    spriteA = Sprite::Create(nullptr, Rect(0, 0, 1, 1), Vector2(0.5f, 0.5f), 1.0f);
    spriteB = Sprite::Create(nullptr, Rect(0, 0, 1, 1), Vector2(0.5f, 0.5f), 1.0f);
    artifactSprite = Sprite::Create(nullptr, Rect(0, 0, 1, 1), Vector2(0.5f, 0.5f), 1.0f);
    // The component is added first and its fields are filled afterwards, which works because Start
    // waits for the frame step.
    button = go->AddComponent<CalendarButton>();
    button->tooltip = tip;
    button->levelScript = Ref<LevelScript>(level);
    button->pauseMenu = menu;
    button->findIcon = icon;
    button->iconSpriteA = spriteA;
    button->iconSpriteB = spriteB;
    button->artifactSprites["crown"] = artifactSprite;
    button->clickSound = sound;
    button->overtimeObject = overtime;
    button->overtimeBar = bar;
    button->overtimeHiddenPart = hidden;
    StepFrames(1);
  }

  LevelScript* level = nullptr;
  Ref<PauseMenu> menu;
  Ref<CalendarButton> button;
  Ref<TMP_Text> description;
  Ref<Image> icon, bar;
  Ref<GameObject> overtime, hidden;
  Ref<AudioSource> sound;
  Ref<Sprite> spriteA, spriteB, artifactSprite;
};

TEST_F(CalendarButtonTest, TheTooltipShowsTheContractsLastDay) {
  State().StoredPeriod = 2;
  AddButton();
  // This build is a mobile one: the hover tooltip forgets its description text at start. Given
  // one again (a desktop build keeps it), the button writes the date there.
  button->tooltip->mobileGraphic = description;
  // Needed because the state was written directly and the text object was attached again only
  // after Start.
  button->UpdateDateLabel();
  EXPECT_EQ(description->text(), "Ends February 29, 1980");
  State().StoredPeriod = 3;
  PointerEventData e;
  // No UpdateDateLabel call here: the hover alone has to bring in the new period.
  button->OnPointerEnter(e);
  EXPECT_EQ(description->text(), "Ends March 31, 1980");
  State().StoredPeriod = 13;  // no month: the text stays
  button->UpdateDateLabel();
  EXPECT_EQ(description->text(), "Ends March 31, 1980");
}

TEST_F(CalendarButtonTest, TheOvertimeBarShowsTheUsedPartOfTheExtension) {
  State().StoredPeriod = 1;
  AddButton();
  // Stops the test early if the width was not measured, as the bar check below builds on 240.
  ASSERT_FLOAT_EQ(button->overtimeBarWidth, 240.0f);
  const FixedQ16 contracted = level->Query().GetPeriodsLength(1);
  const FixedQ16 tick = level->Query().Config().SecondsPerTick;
  // Five units into an extension of twenty.
  State().Tick = (contracted + FixedQ16::FromInt(5)).raw / tick.raw;
  // The tick division above drops any remainder, so the time may fall slightly short of five
  // units. Reading the used time back and making the extension four times as long keeps the ratio
  // at a quarter: 0.25 of 240 is 60.
  const FixedQ16 used = level->Query().Time() - contracted;
  State().TimeExtension = FixedQ16::FromRaw(used.raw * 4);
  ASSERT_TRUE(level->Query().IsInOvertime());
  StepFrames(1);
  EXPECT_TRUE(overtime->activeSelf());
  EXPECT_FALSE(hidden->activeSelf());
  EXPECT_FLOAT_EQ(bar->GetComponent<RectTransform>()->sizeDelta().x, 0.25f * 240.0f);
  // The height must come through the resize unchanged.
  EXPECT_FLOAT_EQ(bar->GetComponent<RectTransform>()->sizeDelta().y, 12.0f);
}

TEST_F(CalendarButtonTest, WithoutAnExtensionNoBarShows) {
  State().StoredPeriod = 1;
  AddButton();
  // Puts the time three ticks past the contracted period, where only a bought extension would give
  // the bar something to show.
  State().Tick =
      level->Query().GetPeriodsLength(1).raw / level->Query().Config().SecondsPerTick.raw + 3;
  State().TimeExtension = FixedQ16::Zero;
  StepFrames(1);
  EXPECT_FALSE(overtime->activeSelf());
  EXPECT_TRUE(hidden->activeSelf());
}

TEST_F(CalendarButtonTest, AClickOpensTheCalendarPageExceptInAReplayAndAlwaysTellsTheTools) {
  AddButton();
  // Declared before the subscription, whose callback holds a reference to it.
  int toolChanges = 0;
  const base::Subscription s = PlacementButton::ToolChanged().Subscribe(
      [&](const PlacementButton::Sender&, const ValueEventArgs&) { ++toolChanges; });
  EXPECT_TRUE(button->CalendarPageRef());
  EXPECT_FALSE(button->CalendarPageRef()->gameObject()->activeSelf()) << "hidden at start";
  EXPECT_TRUE(sound->ignoreListenerPause);

  // The replay click comes first, so the empty page list and the silent sound cannot be affected
  // by an earlier normal click.
  level->IsReplayMode = true;
  button->onClick.Invoke();
  EXPECT_TRUE(menu->OpenPages().empty());
  EXPECT_FALSE(sound->isPlaying());
  EXPECT_EQ(toolChanges, 1);

  level->IsReplayMode = false;
  button->onClick.Invoke();
  // An assertion, not an expectation, because the next line reads the first element.
  ASSERT_EQ(menu->OpenPages().size(), 1u);
  EXPECT_TRUE(menu->OpenPages()[0] == button->CalendarPageRef());
  EXPECT_TRUE(sound->isPlaying());
  EXPECT_EQ(toolChanges, 2);
}

TEST_F(CalendarButtonTest, TheFindIconFollowsTheFinds) {
  AddButton();
  EXPECT_FALSE(icon->gameObject()->activeSelf()) << "nothing found yet";
  // Raised before any find, to show that an extension changes the picture and leaves the icon
  // hidden. The button's handlers ignore the sender, so null will do.
  level->Relay().ExtensionUsed.Raise(nullptr, simulation::ExtensionUsedEventArgs{});
  EXPECT_TRUE(icon->sprite() == spriteB);
  EXPECT_FALSE(icon->gameObject()->activeSelf());
  level->Relay().BuriedItemFound.Raise(nullptr, simulation::BuriedItemFoundEventArgs{});
  EXPECT_TRUE(icon->sprite() == spriteA);
  EXPECT_TRUE(icon->gameObject()->activeSelf());
  // The event carries only a pointer, so this local has to stay alive while the event is raised.
  simulation::Artifact crown;
  crown.Key = "crown";
  level->Relay().ArtifactFound.Raise(nullptr, simulation::ArtifactFoundEventArgs{&crown});
  EXPECT_TRUE(icon->sprite() == artifactSprite);
  EXPECT_EQ(icon->transform()->localScale(), Vector3(2, 2, 2));
}

TEST_F(CalendarButtonTest, ARestoredLevelWithABuriedFindShowsTheIconAtStart) {
  // Guards the pointer that is written through next.
  ASSERT_NE(level->Simulation()->Statistics(), nullptr);
  // Set before the button exists and with no event raised, so only the check in Start can show the
  // icon.
  level->Simulation()->Statistics()->BuriedItemFound = true;
  AddButton();
  EXPECT_TRUE(icon->gameObject()->activeSelf());
}

}  // namespace
}  // namespace frontend
