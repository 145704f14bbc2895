// The material time animator and the language selector of the panels.
#include "frontend/menus/language_dropdown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/app/language_manager.h"
#include "frontend/core/localization.h"
#include "frontend/core/localization_language.h"
#include "frontend/core/quorvel_sdk_base.h"
#include "frontend/core/quorvel_sdk_region.h"
#include "frontend/ui/widgets/radio_group.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/player_prefs.h"
#include "platform/engine/core/scriptable_object.h"
#include "platform/engine/core/time.h"
#include "platform/engine/render/material.h"
#include "platform/engine/ui/toggle.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using platform::engine::EngineFixture;
using platform::engine::GameObject;
using platform::engine::Material;
using platform::engine::PlayerPrefs;
using platform::engine::Ref;
using platform::engine::ScriptableObject;
using platform::engine::Shader;
using platform::engine::Time;
using platform::engine::Toggle;

using MaterialTimeAnimatorTest = EngineFixture;

// The value runs with scaled time at the animator's speed and is written into the material's
// property every frame; a paused game holds it.
TEST_F(MaterialTimeAnimatorTest, TheValueFollowsScaledTimeAtItsSpeed) {
  struct Case {
    const char* name;
    float speed;
    float scale;
    float value;  // after one second of frames
  };
  // Each expected value is speed times scale times one second: 1 * 3 gives 3, and -0.5 * 1 gives
  // -0.5.
  const Case cases[] = {
      {"the default speed", 1.0f, 1.0f, 1.0f}, {"twice as fast", 2.0f, 1.0f, 2.0f},
      {"fast play", 1.0f, 3.0f, 3.0f},         {"backwards", -0.5f, 1.0f, -0.5f},
      {"a paused game", 1.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts on a fresh engine, so no animator or time scale of the case before is left.
    // The scale therefore has to be set after this call.
    RestartEngine();
    Time::SetTimeScale(c.scale);
    const Ref<Material> material = Material::Create(Shader::Find("UI/Default"));
    const Ref<MaterialTimeAnimator> animator =
        GameObject::Create("Glow")->AddComponent<MaterialTimeAnimator>();
    // Set before the first frame is stepped, so every update of the second uses this material and
    // speed.
    animator->Target = material;
    animator->Speed = c.speed;
    StepSeconds(1.0);
    // PropertyId is 0 until Start fills it, so this also shows that Start has run.
    EXPECT_EQ(animator->PropertyId, Shader::PropertyToID(MaterialTimeAnimator::kPropertyName));
    // The value is a sum of many small float steps, hence a tolerance and no exact comparison.
    EXPECT_NEAR(animator->Value, c.value, 1e-4f);
    EXPECT_NEAR(material->GetFloat(MaterialTimeAnimator::kPropertyName), c.value, 1e-4f);
  }
}

// Update advances the value before it checks the target, so half a second at the default speed of
// 1 gives 0.5 with nothing to write to.
TEST_F(MaterialTimeAnimatorTest, WithoutAMaterialTheValueStillRuns) {
  const Ref<MaterialTimeAnimator> animator =
      GameObject::Create("Glow")->AddComponent<MaterialTimeAnimator>();
  StepSeconds(0.5);
  EXPECT_NEAR(animator->Value, 0.5f, 1e-4f);
}

// The selector opens on the stored language and a choice applies it at once and stores it.
class LanguageDropdownTest : public EngineFixture {
 protected:
  // The home region: the stored choice decides the language.
  void SetUp() override {
    QuorvelSdkBase::Instance().SetRegionCode(std::string(QuorvelSdkRegion::kRegionCode2));
  }
  // Has to be called before Dropdown(), whose row looks for the manager just once, in Awake. The
  // table is filled through KeyOf, so the tests do not depend on how a key is formed.
  Ref<LanguageManager> Manager() {
    const Ref<LanguageManager> manager =
        GameObject::Create("Languages")->AddComponent<LanguageManager>();
    for (const char* code : {"en", "de", "ja"}) {
      const Ref<LocalizationLanguage> language =
          ScriptableObject::CreateInstance<LocalizationLanguage>();
      language->SetName(code);
      language->LanguageCode = code;
      manager->LanguageTable[LanguageManager::KeyOf(code)] = language;
    }
    return manager;
  }
  Ref<LanguageDropdown> Dropdown() {
    const Ref<GameObject> go = GameObject::Create("LanguageRow");
    // Kept inactive while it is put together: OnEnable returns without listening when Selector is
    // not set yet, and nothing would call it again in these tests.
    go->SetActive(false);
    const Ref<RadioGroup> group = go->AddComponent<RadioGroup>();
    // One toggle for each code below, in the same order, so Toggle2 stands for "ja".
    for (int i = 0; i < 3; ++i) {
      group->Toggles.push_back(
          GameObject::Create("Toggle" + std::to_string(i))->AddComponent<Toggle>());
    }
    const Ref<LanguageDropdown> dropdown = go->AddComponent<LanguageDropdown>();
    dropdown->Selector = group;
    dropdown->Codes = {"en", "de", "ja"};
    go->SetActive(true);
    return dropdown;
  }
  // Gives "none" both when no language is current and when the current one has no code, so a
  // failed expectation prints readable text.
  static std::string Current() {
    const auto language = Localization::CurrentLanguage();
    return language ? language->LanguageCode.value_or("none") : std::string("none");
  }
};

TEST_F(LanguageDropdownTest, ItOpensOnTheStoredLanguageAndAChoiceAppliesAndStoresIt) {
  // Stored before the manager and the row exist, so both start with the preference in place.
  PlayerPrefs::SetString(std::string(LanguageManager::kPreferenceKey), "ja");
  const Ref<LanguageManager> manager = Manager();
  StepFrames(1);
  const Ref<LanguageDropdown> dropdown = Dropdown();
  // No frame has passed since the row was switched on, so the manager was found in Awake.
  EXPECT_EQ(dropdown->Manager, manager) << "the scene's language manager";
  // The opening selection is made in Start, which needs a frame.
  StepFrames(1);
  ASSERT_TRUE(dropdown->Selector->Selected());
  EXPECT_EQ(dropdown->Selector->Selected()->name(), "Toggle2");

  // Index 1 is "de". No frame is stepped before the checks, so the language and the preference
  // must both change within this call.
  dropdown->Selector->Select(1);
  EXPECT_EQ(Current(), "de");
  EXPECT_EQ(PlayerPrefs::GetString(std::string(LanguageManager::kPreferenceKey), ""), "de");
  // Switched off, it no longer answers the selector.
  dropdown->SetEnabled(false);
  // Index 0 would switch to "en"; the language stays "de" because OnDisable removed the listener.
  dropdown->Selector->Select(0);
  EXPECT_EQ(Current(), "de");
}

}  // namespace
}  // namespace frontend
