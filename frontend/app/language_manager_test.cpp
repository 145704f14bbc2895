// The start-up language by region, stored choice and device language, and the language panel
// over its radio group.

#include "frontend/app/language_manager.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "frontend/core/localization.h"
#include "frontend/core/quorvel_sdk_base.h"
#include "frontend/core/quorvel_sdk_receiver.h"
#include "frontend/core/quorvel_sdk_region.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/player_prefs.h"
#include "platform/engine/core/scene_manager.h"
#include "platform/engine/core/scriptable_object.h"
#include "testing/engine_fixture/engine_fixture.h"
#include "testing/source_tree/source_tree.h"

namespace frontend {
namespace {

using platform::engine::GameObject;
using platform::engine::PlayerPrefs;
using platform::engine::Ref;
using platform::engine::ScriptableObject;
using platform::engine::SystemLanguage;
using platform::engine::Toggle;

const std::string kKey(LanguageManager::kPreferenceKey);

// Each test begins at home. The located flag is static and outlives a test, so TearDown clears it;
// a test that wants the start-up choice has to set it.
class LanguageManagerTest : public platform::engine::EngineFixture {
 protected:
  void SetUp() override { SetOverseas(false); }
  void TearDown() override { QuorvelSdkReceiver::SetLocated(false); }

  static void SetOverseas(bool overseas) {
    // The region is switched through the SDK's region code: kRegionCode3 stands for overseas in
    // these tests and kRegionCode2 for home.
    QuorvelSdkBase::Instance().SetRegionCode(
        std::string(overseas ? QuorvelSdkRegion::kRegionCode3 : QuorvelSdkRegion::kRegionCode2));
  }
  // A manager (not started yet) with languages for every code of the panel below.
  Ref<LanguageManager> Manager() {
    Ref<LanguageManager> manager = GameObject::Create("Languages")->AddComponent<LanguageManager>();
    // Codes such as "sv" and "ko" are left out on purpose, because other tests need a code that
    // has no language.
    for (const char* code : {"en", "zh", "ja", "fr"}) {
      Ref<LocalizationLanguage> language = ScriptableObject::CreateInstance<LocalizationLanguage>();
      language->SetName(code);
      language->LanguageCode = code;
      manager->LanguageTable[LanguageManager::KeyOf(code)] = language;
    }
    return manager;
  }
  static std::string Current() {
    const auto language = Localization::CurrentLanguage();
    // "none" covers both no current language and a language without a code.
    return language ? language->LanguageCode.value_or("none") : std::string("none");
  }
};

TEST_F(LanguageManagerTest, TheStartUpLanguageFollowsTheRegionTheStoredCodeAndTheDevice) {
  struct Case {
    const char* name;
    bool overseas;
    // Absent means that the preference key does not exist, which differs from a stored empty text.
    std::optional<std::string> stored;
    SystemLanguage device;
    const char* code;
  };
  // In the "sv" row the key exists, so the stored code is read, found missing from the table and
  // replaced by the device's "ja". The Swedish first start has no code of its own and takes the
  // home default, "en".
  const Case cases[] = {
      {"first start on a Japanese device", false, std::nullopt, SystemLanguage::Japanese, "ja"},
      {"first start on a Swedish device", false, std::nullopt, SystemLanguage::Swedish, "en"},
      {"first start on a traditional Chinese device", false, std::nullopt,
       SystemLanguage::ChineseTraditional, "zh"},
      {"a stored code outlives a changed device language", false, "fr", SystemLanguage::Japanese,
       "fr"},
      {"overseas, whatever is stored", true, "fr", SystemLanguage::French, "zh"},
      {"overseas, first start", true, std::nullopt, SystemLanguage::Japanese, "zh"},
      {"a stored code without a language gives the device's", false, "sv", SystemLanguage::Japanese,
       "ja"},
      {"a stored empty code gives the device's", false, "", SystemLanguage::French, "fr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row stores its result, so without this the next first-start row would find a code.
    PlayerPrefs::DeleteAll();
    if (c.stored) PlayerPrefs::SetString(kKey, *c.stored);
    SetOverseas(c.overseas);
    engine().application().systemLanguage = c.device;
    // Preferences, region, device and this flag are all set before the frames below run Start, so
    // the coroutine sees the finished setup.
    QuorvelSdkReceiver::SetLocated(true);
    const Ref<LanguageManager> manager = Manager();
    StepFrames(2);
    EXPECT_EQ(Current(), c.code);
    // Checks that the choice is written back: the overseas row that began with "fr" must now hold
    // "zh".
    EXPECT_EQ(PlayerPrefs::GetString(kKey, "none"), c.code) << "stored";
    platform::engine::Object::Destroy(manager->gameObject());
    // Lets the destroyed manager go before the next row creates another.
    StepFrames(1);
  }
}

TEST_F(LanguageManagerTest, AnUnknownOrNeutralDeviceLanguageMeansEnglishWhereverThePlayerIs) {
  // The order matters: the loop ends overseas, and the Swedish check after it expects "zh" for
  // that reason.
  for (const bool overseas : {false, true}) {
    SCOPED_TRACE(overseas ? "overseas" : "at home");
    SetOverseas(overseas);
    EXPECT_EQ(LanguageManager::CodeFor(SystemLanguage::Unknown), "en");
    EXPECT_EQ(LanguageManager::CodeFor(SystemLanguage::Japanese), "ja");
  }
  // A language the game does not ship keeps the region's default.
  EXPECT_EQ(LanguageManager::CodeFor(SystemLanguage::Swedish), "zh");
}

TEST_F(LanguageManagerTest, NothingIsChosenBeforeTheSdkHasLocatedTheUser) {
  engine().application().systemLanguage = SystemLanguage::Japanese;
  const Ref<LanguageManager> manager = Manager();
  // Start runs within these frames and the coroutine stays at its wait, so neither a language nor
  // a preference may appear.
  StepFrames(5);
  EXPECT_EQ(Current(), "none");
  EXPECT_FALSE(PlayerPrefs::HasKey(kKey));
  QuorvelSdkReceiver::SetLocated(true);
  StepFrames(2);
  EXPECT_EQ(Current(), "ja");
}

TEST_F(LanguageManagerTest, ACodeWithoutALanguageChangesNothing) {
  // No frame is stepped in this test, so start-up does not interfere and the changes come from the
  // direct calls.
  const Ref<LanguageManager> manager = Manager();
  manager->SetLanguage("fr");
  // The failed lookup must leave both the current language and the stored code at the earlier
  // "fr".
  EXPECT_THROW(manager->SetLanguage("sv"), std::out_of_range);
  EXPECT_EQ(Current(), "fr");
  EXPECT_EQ(PlayerPrefs::GetString(kKey), "fr");
}

// The game's own manager over the shipped language assets.
class ShippedLanguageManagerTest : public LanguageManagerTest {
 protected:
  // The data root is changed before the restart so that the restarted engine loads the real
  // assets. A fixture's constructor runs ahead of SetUp, so the region is set afterwards.
  ShippedLanguageManagerTest() {
    config.dataRoot = ::testing_support::SourcePath("data");
    RestartEngine();
  }
};

TEST_F(ShippedLanguageManagerTest, TheGamesManagerHasEveryShippedLanguageAndOutlivesScenes) {
  const Ref<LanguageManager> manager = LanguageManager::EnsureCreated();
  for (const std::string_view code : LanguageManager::kShippedCodes) {
    SCOPED_TRACE(std::string(code));
    // Fatal on failure, since SetLanguage would throw for a missing code.
    ASSERT_TRUE(manager->HasLanguage(code));
    manager->SetLanguage(code);
    // Compares the code inside the asset with the one in its path, which catches an asset filed
    // under another language.
    EXPECT_EQ(Localization::LanguageCode(), code) << "the asset of a code is that language";
  }
  platform::engine::SceneManager::RegisterScene("Next", [](platform::engine::Scene&) {});
  platform::engine::SceneManager::LoadScene("Next");
  // Gives the scene load frames to complete before the manager's survival is checked.
  StepFrames(2);
  EXPECT_TRUE(manager) << "kept across scene loads";
  EXPECT_EQ(LanguageManager::EnsureCreated(), manager) << "one manager";
  EXPECT_EQ(platform::engine::Object::FindObjectsOfType<LanguageManager>().size(), 1u);
}

class LanguagePanelTest : public LanguageManagerTest {
 protected:
  // A panel over three toggles for en, ja and fr, started.
  Ref<LanguagePanel> Panel() {
    // The panel looks for a manager in its Start, so one must exist first. A manager left from an
    // earlier row is reused, keeping the lookup unambiguous.
    if (!platform::engine::Object::FindObjectOfType<LanguageManager>()) Manager();
    Ref<GameObject> root = GameObject::Create("Panel");
    Ref<RadioGroup> group = root->AddComponent<RadioGroup>();
    for (int i = 0; i < 3; ++i) {
      group->Toggles.push_back(
          GameObject::Create("Toggle" + std::to_string(i))->AddComponent<Toggle>());
    }
    Ref<LanguagePanel> panel = root->AddComponent<LanguagePanel>();
    // Group and Codes are assigned before any frame is stepped, because the panel's Start reads
    // both.
    panel->Group = group;
    panel->Codes = {"en", "ja", "fr"};
    StepFrames(2);
    return panel;
  }
  static int OnCount(const Ref<RadioGroup>& group) {
    int on = 0;
    for (const auto& toggle : group->Toggles) on += toggle->isOn() ? 1 : 0;
    return on;
  }
};

TEST_F(LanguagePanelTest, TheStoredCodeIsShownAndAMissingOneShowsTheFirstToggle) {
  struct Case {
    std::optional<std::string> stored;
    const char* selected;
  };
  // "fr" is at index 2 of the panel's codes. "ko" is not among them and falls back to the first
  // toggle, while nothing stored gives the home default "en", which is also at index 0.
  for (const Case& c :
       {Case{"fr", "Toggle2"}, Case{"ko", "Toggle0"}, Case{std::nullopt, "Toggle0"}}) {
    SCOPED_TRACE(c.stored.value_or("nothing stored"));
    PlayerPrefs::DeleteAll();
    if (c.stored) PlayerPrefs::SetString(kKey, *c.stored);
    // The user is not located in this test, so the manager's start-up keeps waiting and cannot
    // replace the stored code before the panel reads it.
    const Ref<LanguagePanel> panel = Panel();
    // Fatal on failure, since the next line dereferences the selection.
    ASSERT_TRUE(panel->Group->Selected());
    EXPECT_EQ(panel->Group->Selected()->name(), c.selected);
    EXPECT_EQ(OnCount(panel->Group), 1);
    platform::engine::Object::Destroy(panel->gameObject());
    StepFrames(1);
  }
}

TEST_F(LanguagePanelTest, PickingALanguageAppliesItAndLeavesOneToggleOn) {
  const Ref<LanguagePanel> panel = Panel();
  ASSERT_EQ(panel->Manager, platform::engine::Object::FindObjectOfType<LanguageManager>());
  int events = 0;
  int32_t lastIndex = -1;
  // Added after the panel has started, so its initial selection is not counted.
  panel->Group->SelectionChanged.AddListener([&](Ref<Toggle>, int32_t index) {
    ++events;
    lastIndex = index;
  });
  // The change travels from the toggle through the group's event to OnSelected, which applies
  // Codes[1], "ja".
  panel->Group->Toggles[1]->SetIsOn(true);  // the player taps Japanese
  EXPECT_EQ(events, 1);
  EXPECT_EQ(lastIndex, 1);
  EXPECT_EQ(OnCount(panel->Group), 1);
  EXPECT_EQ(Current(), "ja");
  EXPECT_EQ(PlayerPrefs::GetString(kKey), "ja");
  panel->Group->Select(1);  // already selected: nothing
  EXPECT_EQ(events, 1);
}

}  // namespace
}  // namespace frontend
