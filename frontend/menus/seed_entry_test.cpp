// The seed entry screen: the key a code picks, drawn codes, typing, the parameter sliders, the
// level's set-up and launch, and sharing through the platform's share sheet.
#include "frontend/menus/seed_entry.h"

#include <algorithm>
#include <array>
#include <functional>

#include "frontend/core/save_profile.h"
#include "frontend/menus/lockable_level_button.h"
#include "frontend/menus/seed_entry_screen.h"
#include "frontend/ui/popups/popup_parts.h"
#include "frontend/ui/widgets/test_language.h"
#include "platform/engine/ui/native_share.h"
#include "testing/launch_fixture/launch_fixture.h"

namespace frontend {
namespace {

using namespace platform::engine;

// Wires a SeedEntry by hand with simple ranges, so that most expected values can be worked out on
// paper; the tests of the real layout call BuildSeedEntryScreen instead.
class SeedEntryTest : public LaunchFixture {
 protected:
  // Takes corner 0 as the lower left and corner 2 as the upper right, which holds for rectangles
  // that are not rotated.
  static Rect WorldRectOf(const Ref<GameObject>& go) {
    std::array<Vector3, 4> corners;
    go->transform().As<RectTransform>()->GetWorldCorners(corners);
    return Rect(corners[0].x, corners[0].y, corners[2].x - corners[0].x,
                corners[2].y - corners[0].y);
  }

  // Four keys with ids 0..3, each with three sliders 0..9; the ranges of key k are
  // (0, 100), (1000, 2000), (10, 20) and (50, 150), its start money 5000 + k.
  Ref<SeedEntry> MakeEntry(bool inputField, int keyCount = 4) {
    auto object = GameObject::Create("Seed");
    // Inactive while it is put together, so the entry wakes with its keys and buttons in place
    // when it is switched on at the end.
    object->SetActive(false);
    entry = object->AddComponent<SeedEntry>();
    entry->useInputField = inputField;
    // Tests call Initialize themselves, after changing a key's id, availability or lock.
    entry->initializeOnStart = false;
    entry->codeText = GameObject::Create("Code")->AddComponent<Text>();
    entry->codeField = GameObject::Create("Field")->AddComponent<InputField>();
    entry->playButton = GameObject::Create("Play")->AddComponent<Button>();
    entry->fixedParametersNote = GameObject::Create("Fixed");
    for (int k = 0; k < keyCount; ++k) {
      auto keyObject = GameObject::Create("Key" + std::to_string(k));
      keyObject->AddComponent<Button>();
      const Ref<ArtifactKeyButton> key = keyObject->AddComponent<ArtifactKeyButton>();
      key->mapping.artifactText = "kind" + std::to_string(k);
      key->mapping.keyId = k;
      key->mapping.startMoney = 5000 + k;
      key->mapping.ranges[0] = {0, 100};
      key->mapping.ranges[1] = {1000, 2000};
      key->mapping.ranges[2] = {10, 20};
      key->mapping.ranges[3] = {50, 150};
      key->mapping.levelFlag = 1;
      for (int s = 0; s < 3; ++s) {
        const Ref<Slider> slider = GameObject::Create("Slider")->AddComponent<Slider>();
        slider->SetMinValue(0);
        slider->SetMaxValue(9);
        key->sliders.push_back(slider);
        key->sliderRows.push_back(slider->gameObject());
      }
      for (auto& marker : key->markers) marker = GameObject::Create("Marker");
      entry->keys.push_back(key);
    }
    for (int d = 0; d < 10; ++d) {
      // No listeners are added: the entry connects the buttons by their place in this list.
      entry->digitButtons.push_back(GameObject::Create("Digit")->AddComponent<Button>());
    }
    object->SetActive(true);
    return entry;
  }

  Ref<SeedEntry> entry;
};

TEST_F(SeedEntryTest, TheCodesLastDigitPicksTheKeyModuloTheKeyCount) {
  MakeEntry(false);
  entry->Initialize();
  ASSERT_EQ(entry->selectedKey, entry->keys[0]);
  struct Case {
    const char* code;
    int unavailable;  // list position of an unavailable key, or -1
    int expected;     // the key id picked, -1: the selection unchanged
  };
  // The last case shows that the divisor is the number of keys, not of available ones: 4 modulo 4
  // is key 0, whereas counting the three available keys would give 4 modulo 3, key 1.
  const Case cases[] = {
      {"0123456787", -1, 3},  // 7 modulo 4
      {"0123456781", -1, 1},
      {"0123456787", 3, -1},  // the key at position 3 is not available
      {"0123456784", 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // The cases share one entry, so the previous case's unavailable key is restored first.
    for (const auto& key : entry->keys) key->isAvailable = true;
    if (c.unavailable >= 0)
      entry->keys[static_cast<std::size_t>(c.unavailable)]->isAvailable = false;
    entry->SetCode(c.code);
    const Ref<ArtifactKeyButton> found = entry->FindKeyForCode();
    // An unavailable key does not yield null: the search falls back to the key already selected.
    if (c.expected < 0) {
      EXPECT_EQ(found, entry->selectedKey);
    } else {
      ASSERT_TRUE(found);
      EXPECT_EQ(found->mapping.keyId, c.expected);
    }
  }
}

TEST_F(SeedEntryTest, DrawnCodesHoldNoNineButTheKeyIdAndEndInAnAvailableKey) {
  MakeEntry(false);
  entry->keys[1]->isAvailable = false;
  // An id that differs from the list position shows that a drawn code ends in the id, and that a 9
  // may stand in that last place.
  entry->keys[2]->mapping.keyId = 9;
  entry->Initialize();
  // Draws are random, so a single one proves little. If the unavailable key were drawn one time in
  // four, 200 draws would all miss it with a chance of about 10 to the power -25.
  for (int i = 0; i < 200; ++i) {
    entry->RandomizeAll();
    const std::string code = entry->GetCode();
    ASSERT_TRUE(entry->IsComplete()) << code;
    EXPECT_EQ(code.substr(0, code.size() - 1).find('9'), std::string::npos) << code;
    const int32_t last = code.back() - '0';
    EXPECT_NE(last, 1) << "an unavailable key is never drawn";
    ASSERT_TRUE(entry->selectedKey);
    EXPECT_EQ(entry->selectedKey->mapping.keyId, last);
    // A drawn code also sets the entered number, unlike one typed with the digit buttons. Leading
    // zeros vanish in the number, so the text has to be compared through stoll.
    EXPECT_EQ(entry->enteredNumber, std::stoll(code));
  }
}

// A key whose lock is closed is neither drawn nor picked by a typed code; once its lock opens it
// is offered again.
TEST_F(SeedEntryTest, ALockedKeyIsNeitherDrawnNorPickedUntilItsLockOpens) {
  MakeEntry(false);
  const Ref<LockableLevelButton> lock =
      entry->keys[1]->gameObject()->AddComponent<LockableLevelButton>();
  lock->unlockCondition = [](const SaveProfile&) { return false; };
  // Gives the lock a frame to run before its state is read.
  StepFrames(1);
  ASSERT_FALSE(lock->IsUnlocked());
  entry->Initialize();
  for (int i = 0; i < 200; ++i) {
    entry->RandomizeAll();
    ASSERT_NE(entry->GetCode().back(), '1') << "a locked key is never drawn";
  }
  // The last draw may have left another key selected; this fixes the fallback that FindKeyForCode
  // should return. The code below ends in 1, which is 1 modulo 4, the locked key.
  entry->SelectKey(entry->keys[0]);
  entry->SetCode("1234567891");
  EXPECT_EQ(entry->FindKeyForCode(), entry->keys[0]) << "a typed code does not pick it either";

  // No frame is stepped after this, so the next draw has to follow the lock's present state and
  // not one remembered from Initialize.
  lock->SetIsUnlocked(true);
  bool drawn = false;
  // Stops at the first code that ends in 1; the limit keeps the loop finite if the key is never
  // offered.
  for (int i = 0; i < 200 && !drawn; ++i) {
    entry->RandomizeAll();
    drawn = entry->GetCode().back() == '1';
  }
  EXPECT_TRUE(drawn) << "an unlocked key is drawn again";
}

// On the menu's screen the large level waits for the first campaign: locked, its overlay shows
// and its button is off; a finished first campaign opens it.
TEST_F(SeedEntryTest, TheScreensLargeLevelOpensWithTheFirstCampaignFinished) {
  for (const bool finished : {false, true}) {
    SCOPED_TRACE(finished ? "first campaign finished" : "new player");
    // The flag that the screen's unlock condition reads, set before the screen is built and the
    // lock first runs.
    SaveProfile::Current().FlagA = finished;
    const Ref<GameObject> screen = BuildSeedEntryScreen(popup_parts::OverlayCanvas("Menu", 0));
    screen->SetActive(true);
    StepFrames(1);
    const Ref<SeedEntry> seed = screen->GetComponent<SeedEntry>();
    ASSERT_TRUE(seed);
    for (const Ref<ArtifactKeyButton>& key : seed->keys) {
      SCOPED_TRACE(key->levelConfigName);
      const Ref<LockableLevelButton> lock = key->GetComponent<LockableLevelButton>();
      ASSERT_TRUE(lock);
      const bool open = finished || key->levelConfigName != "large";
      EXPECT_EQ(lock->IsUnlocked(), open);
      EXPECT_EQ(lock->lockOverlay->activeSelf(), !open);
      EXPECT_EQ(key->button->enabled(), open);
      EXPECT_EQ(SeedEntry::IsOffered(key), open);
      // "Locked" lies on the lock's shade, on the line under the key's own label.
      const Rect shade = WorldRectOf(lock->lockOverlay);
      const Rect text = WorldRectOf(lock->lockOverlay->transform()->Find("Text")->gameObject());
      const Rect face = WorldRectOf(key->gameObject());
      // World corners are computed in floating point, so edges that should coincide may differ
      // slightly.
      constexpr float kRounding = 0.01f;
      EXPECT_TRUE(
          shade.xMin() <= text.xMin() + kRounding && text.xMax() <= shade.xMax() + kRounding &&
          shade.yMin() <= text.yMin() + kRounding && text.yMax() <= shade.yMax() + kRounding)
          << "the text runs past the shade";
      // The layout leaves 5 units between the key's lower edge and the text's upper one, so no
      // tolerance is needed here.
      EXPECT_LE(text.yMax(), face.yMin()) << "the text lies over the key's label";
    }
    // The screen's parent is the canvas made for this pass; removing it takes the whole screen
    // along before the next pass builds another.
    Object::Destroy(screen->transform()->parent()->gameObject());
    StepFrames(1);
  }
  // The flag belongs to the current profile, not to the screens, so destroying them does not clear
  // it.
  SaveProfile::Current().FlagA = false;
}

TEST_F(SeedEntryTest, TypingPastTheEndDropsTheOldestDigitAndKeepsTheEnteredNumber) {
  MakeEntry(false);
  entry->Initialize();
  entry->SetCode("1234567890");
  const int64_t before = entry->enteredNumber;
  // The 1 drops out and the 5 goes in at the end, giving 2345678905, before the key's id replaces
  // that 5.
  entry->AddDigit(5);
  // 5 picks key 1 (5 modulo 4), whose id then ends the code.
  EXPECT_EQ(entry->GetCode(), "2345678901");
  EXPECT_EQ(entry->selectedKey->mapping.keyId, 1);
  EXPECT_EQ(entry->enteredNumber, before) << "digit buttons change the text only";
  entry->AddDigit(12);
  EXPECT_EQ(entry->GetCode(), "2345678901") << "not a digit: nothing";
  // The digit buttons: a row 1 to 9, then 0.
  entry->digitButtons[0]->onClick.Invoke();
  entry->digitButtons[9]->onClick.Invoke();
  EXPECT_EQ(entry->GetCode(), "4567890110");
  EXPECT_EQ(entry->selectedKey->mapping.keyId, 0);
  // The entered number is still the older one, so the seed has to come from the code shown. This
  // value is above 4294967295 and would not fit in 32 bits.
  EXPECT_EQ(entry->BuildSetup().Seed, 4567890110u) << "the typed code is the level played";
}

TEST_F(SeedEntryTest, ChangingTheKeyRewritesOnlyTheLastDigit) {
  MakeEntry(false);
  entry->Initialize();
  entry->SetCode("1234567890");
  // Key 2's id replaces the final 0, and the marker moves from key 0 to key 2.
  entry->SelectKey(entry->keys[2]);
  EXPECT_EQ(entry->GetCode(), "1234567892");
  EXPECT_TRUE(entry->keys[2]->markers[0]->activeSelf());
  EXPECT_FALSE(entry->keys[0]->markers[0]->activeSelf());
}

TEST_F(SeedEntryTest, SlidersFollowTheDigitsBeforeTheEndAndSetTheParameters) {
  MakeEntry(true);
  entry->Initialize();
  // Setting the field's text runs the typed path, which selects the key, moves its sliders and,
  // unlike the digit buttons, updates the entered number.
  entry->codeField->SetText("1234506903");  // typed: key 3; digits 0, 9, 6 before the end
  ASSERT_EQ(entry->selectedKey, entry->keys[3]);
  EXPECT_EQ(entry->enteredNumber, 1234506903);
  const auto& sliders = entry->selectedKey->sliders;
  EXPECT_EQ(sliders[0]->value(), 0.0f);
  EXPECT_EQ(sliders[1]->value(), 9.0f);
  EXPECT_EQ(sliders[2]->value(), 6.0f);
  EXPECT_FLOAT_EQ(entry->p1, 0.0f);
  // Digit 9 reaches the top of the range: 1000 + 1000 x 9/9.
  EXPECT_FLOAT_EQ(entry->p2, 2000.0f);
  EXPECT_FLOAT_EQ(entry->p3, 10.0f + 10.0f * 6.0f / 9.0f);
  EXPECT_FLOAT_EQ(entry->p4, 50.0f + 100.0f * 6.0f / 9.0f) << "the fourth follows the third slider";
  EXPECT_TRUE(entry->playButton->gameObject()->activeSelf());

  // A slider writes its digit back into the code.
  sliders[0]->SetValue(4);
  // Called by hand because the fixture's sliders have no listener; on the real screen
  // BuildSeedEntryScreen adds it. Slider 0 owns the digit just before the last, so ...903 becomes
  // ...943.
  entry->OnSliderChanged(sliders[0]);
  EXPECT_EQ(entry->GetCode(), "1234506943");

  const simulation::LevelSetup setup = entry->BuildSetup();
  EXPECT_EQ(setup.Seed, 1234506943u) << "the code shown is the seed";
  EXPECT_EQ(setup.StartMoney, 5003);
  EXPECT_EQ(setup.FirstStoreAmount, 44) << "P1 = 100 x 4/9, truncated";
  // The third parameter is 10 + 10 x 6/9, about 16.67, and loses its fraction; the lava wells go
  // from about 116.67 to 116 in the same way.
  EXPECT_EQ(setup.SecondStoreAmount, 16) << "P3 before P2";
  EXPECT_EQ(setup.RockClusterCount, 2000);
  EXPECT_EQ(setup.LavaWellCount, 116);
  EXPECT_EQ(setup.BackgroundName, "kind3");
  EXPECT_TRUE(setup.HasBuriedItem);

  // An incomplete code hides the play button and the slider rows.
  entry->codeField->SetText("12");
  EXPECT_FALSE(entry->playButton->gameObject()->activeSelf());
  EXPECT_FALSE(sliders[0]->gameObject()->activeSelf());
  // Ten characters long, so it is the letter and not the length that makes this code incomplete.
  entry->codeField->SetText("12a4567890");
  EXPECT_FALSE(entry->IsComplete()) << "digits only";
}

TEST_F(SeedEntryTest, AKeyWithoutCodeDigitsStandsAtTheMaximaOfItsRanges) {
  MakeEntry(true);
  entry->keys[2]->usesCodeDigits = false;
  entry->Initialize();
  // Were the digits used, the three sliders would stand at 1 and the first parameter at about 11.1
  // instead of 100.
  entry->codeField->SetText("1111111112");
  ASSERT_EQ(entry->selectedKey, entry->keys[2]);
  for (const auto& slider : entry->selectedKey->sliders) EXPECT_EQ(slider->value(), 9.0f);
  EXPECT_FLOAT_EQ(entry->p1, 100.0f);
  EXPECT_FLOAT_EQ(entry->p2, 2000.0f);
  EXPECT_FLOAT_EQ(entry->p3, 20.0f);
  EXPECT_FLOAT_EQ(entry->p4, 150.0f);
  EXPECT_TRUE(entry->fixedParametersNote->activeSelf());
}

TEST_F(SeedEntryTest, PlayLaunchesTheCodesLevelWithItsSeedShown) {
  // The fixture's keys have no preset and keep the default levelConfigName, "standard", so this is
  // the level file that Play needs.
  CopyData("levels/standard.json");
  MakeEntry(false);
  entry->Initialize();
  // Ends in 1 for key 1; the leading zeros count towards the ten digits but not towards the seed,
  // which is 421.
  entry->SetCode("0000000421");
  entry->OnCodeEntered("0000000421");
  entry->Play();
  const LaunchState& launch = SceneLoader::State();
  ASSERT_TRUE(launch.LevelSetup.has_value());
  EXPECT_EQ(launch.LevelSetup->Seed, 421u);
  EXPECT_TRUE(launch.ShowSeed);
  EXPECT_TRUE(launch.LevelConfig != nullptr);
  // The launch state is filled in as soon as Play returns, while the game scene arrives some
  // frames later.
  StepUntilScene(SceneLoader::kGameScene);
}

TEST_F(SeedEntryTest, ShareSendsTheCodeOnceUntilTheSheetCloses) {
  UseTestLanguage({{"seed.share.text", "Play my {name} level: {code}"},
                   {"seed.share.subject", "A level"},
                   {"seed.artifact.kind1", "Dunes"}});
  std::function<void()> close;
  // The handler keeps the completion callback without calling it, which stands for a share sheet
  // that is still open; close() then shuts it when the test chooses.
  NativeShare::SetHandler([&close](const NativeShare::Request&, std::function<void()> done) {
    close = std::move(done);
  });
  MakeEntry(false);
  entry->Initialize();
  entry->SetCode("1234567891");
  // The shared name is looked up under the prefix plus the selected key's artifactText, here
  // "seed.artifact.kind1".
  entry->SelectKey(entry->keys[1]);
  entry->OnShareClicked();
  entry->OnShareClicked();
  ASSERT_EQ(NativeShare::requests().size(), 1u) << "one share at a time";
  EXPECT_EQ(NativeShare::requests()[0].text, "Play my Dunes level: 1234567891");
  EXPECT_EQ(NativeShare::requests()[0].subject, "A level");
  EXPECT_TRUE(entry->shareRunning);
  close();
  EXPECT_FALSE(entry->shareRunning);
  entry->OnShareClicked();
  EXPECT_EQ(NativeShare::requests().size(), 2u);

  // Without a selected key nothing is shared.
  close();
  entry->selectedKey = {};
  entry->OnShareClicked();
  EXPECT_EQ(NativeShare::requests().size(), 2u);
  EXPECT_FALSE(entry->shareRunning);
}

// The menu's screen: a drawn code, a key picked by its button, and Play launches that level.
TEST_F(SeedEntryTest, TheMenusScreenDrawsPicksAndPlaysACode) {
  // The key pressed below launches the configuration named "small".
  CopyData("levels/small.json");
  const Ref<GameObject> screen = BuildSeedEntryScreen(popup_parts::OverlayCanvas("Menu", 0));
  screen->SetActive(true);
  StepFrames(1);
  // Finds a button by its object name, inactive ones included, and invokes its click event
  // directly, so no pointer, overlay or enabled state is involved.
  const auto press = [&screen](const std::string& name) {
    for (const Ref<Button>& button : screen->GetComponentsInChildren<Button>(true)) {
      if (button->gameObject()->name() == name) return button->onClick.Invoke();
    }
    ADD_FAILURE() << "no button " << name;
  };
  const Ref<SeedEntry> seed = screen->GetComponent<SeedEntry>();
  ASSERT_TRUE(seed);
  // In input-field mode the screen opens without a code, so Play stays hidden until one is drawn
  // or typed.
  EXPECT_FALSE(seed->playButton->gameObject()->activeSelf()) << "no code yet";
  press("SeedRandom");
  ASSERT_TRUE(seed->IsComplete()) << seed->GetCode();
  // The draw may have picked another key; pressing this one rewrites the last digit to its id, 0.
  press("small");
  ASSERT_EQ(seed->GetCode().back(), '0');
  // The keys keep their faces: the chosen one pressed, the others as they were (not blanked
  // white under their white labels).
  for (const Ref<ArtifactKeyButton>& key : seed->keys) {
    const platform::engine::Color face = key->button->targetGraphic->color();
    if (key->levelConfigName == "small") {
      // The selected key's face differs from its own colour because the pressed tint is applied to
      // it.
      EXPECT_NE(face, key->faceColour) << key->levelConfigName;
    } else {
      EXPECT_EQ(face, key->faceColour) << key->levelConfigName;
    }
    EXPECT_NE(face, platform::engine::Color::white()) << key->levelConfigName;
  }
  // Read after the key was pressed, so that the number includes the rewritten last digit.
  const uint64_t code = std::stoull(seed->GetCode());
  ASSERT_TRUE(seed->playButton->gameObject()->activeSelf());
  press("SeedPlay");
  ASSERT_TRUE(SceneLoader::State().LevelSetup.has_value());
  EXPECT_EQ(SceneLoader::State().LevelSetup->BackgroundName, "small");
  EXPECT_EQ(SceneLoader::State().LevelSetup->Seed, code) << "the key's digit is part of the seed";
  StepUntilScene(SceneLoader::kGameScene);
}

}  // namespace
}  // namespace frontend
