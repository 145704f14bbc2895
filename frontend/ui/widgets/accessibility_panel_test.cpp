/*
 * Tests the accessibility panel and the large-text override against real flags, languages and text
 * components. The panel tests set up a language and flags, open the prefab, and then drive the
 * toggles as a user would, reading the result from the options or from a label's font. The
 * override tests build one text whose normal and large values all differ, so each changed property
 * can be told apart. In both groups the flags are set before the component's first frame, since
 * that is when they are applied.
 */
#include "frontend/ui/widgets/accessibility_panel.h"

#include <gtest/gtest.h>

#include <string>

#include "frontend/core/accessibility_options.h"
#include "frontend/core/localization.h"
#include "frontend/core/localization_language.h"
#include "frontend/core/localized_font.h"
#include "frontend/ui/widgets/large_text_override.h"
#include "frontend/ui/widgets/widget_prefabs.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/player_prefs.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/scriptable_object.h"
#include "platform/engine/render/material.h"
#include "platform/engine/ui/tmp_font_asset.h"
#include "platform/engine/ui/tmp_text.h"
#include "testing/engine_fixture/canvas_fixture.h"

namespace frontend {
namespace {

using platform::engine::CanvasTest;
using platform::engine::GameObject;
using platform::engine::Material;
using platform::engine::PlayerPrefs;
using platform::engine::Ref;
using platform::engine::Resources;
using platform::engine::ScriptableObject;
using platform::engine::Shader;
using platform::engine::TextMeshProUGUI;
using platform::engine::TMP_FontAsset;
using platform::engine::TMP_Text;
using platform::engine::Vector2;

// Supplies the fonts, the registered prefabs and a current language, which the panel needs before
// it opens.
class AccessibilityPanelTest : public CanvasTest {
 protected:
  AccessibilityPanelTest() {
    // The fonts are told apart by name alone, so an empty JSON object is enough as the content of
    // each asset.
    for (const char* font : {"Main", "Alt"}) {
      WriteData(std::string(Localization::kFontFolder) + font + ".asset.json", "{}");
    }
    RegisterWidgetPrefabs();
  }

  // Call this before OpenPanel: the panel looks at the current language in Start to decide whether
  // to show the alternative-font toggle.
  void UseLanguage(const std::string& alternative) {
    Ref<LocalizationLanguage> language = ScriptableObject::CreateInstance<LocalizationLanguage>();
    language->LanguageCode = "en";
    language->FontName = "Main";
    language->AlternativeFontName = alternative;
    Localization::SetLanguage(language);
  }

  // The stepped frame runs the panel's Start; until then the toggles are neither wired nor showing
  // the flags.
  Ref<AccessibilityPanel> OpenPanel() {
    Ref<AccessibilityPanel> panel = Make<AccessibilityPanel>(widget_prefabs::kAccessibilityPanel);
    StepFrames(1);
    return panel;
  }

  static std::string Key(std::string_view key) { return std::string(key); }
};

// The market flag is set to true before opening and the large-text flag is left alone, so one
// toggle must come up on and the other off. The later changes go through the panel's handlers, and
// the flags are read back without a frame in between.
TEST_F(AccessibilityPanelTest, TheTogglesShowTheStoredFlagsAndStoreTheirChanges) {
  UseLanguage("Alt");
  AccessibilityOptions::SetMarketScrollOff(true);
  const Ref<AccessibilityPanel> panel = OpenPanel();
  EXPECT_TRUE(panel->firstOptionToggle->isOn());
  EXPECT_FALSE(panel->largeTextToggle->isOn());
  EXPECT_TRUE(panel->altFontToggle->gameObject()->activeSelf());
  EXPECT_FALSE(panel->altFontToggle->isOn());

  panel->largeTextToggle->SetIsOn(true);
  panel->firstOptionToggle->SetIsOn(false);
  EXPECT_TRUE(AccessibilityOptions::LargeText());
  EXPECT_FALSE(AccessibilityOptions::MarketScrollOff());
}

TEST_F(AccessibilityPanelTest, WithoutAnAlternativeFontItsToggleIsHiddenAndItsFlagUntouched) {
  UseLanguage("");
  const Ref<AccessibilityPanel> panel = OpenPanel();
  EXPECT_FALSE(panel->altFontToggle->gameObject()->activeSelf());
  // Looks for the key rather than the flag's value, since a flag that reads false could also have
  // been stored as false.
  EXPECT_FALSE(PlayerPrefs::HasKey(Key(AccessibilityOptions::kAlternativeFontPreference)));
}

TEST_F(AccessibilityPanelTest, SwitchingTheAlternativeFontRefontsVisibleTextsAtOnce) {
  UseLanguage("Alt");
  Ref<GameObject> go = GameObject::Create("Label");
  // The label is assembled while inactive, so LocalizedFont finds the text component and its
  // FollowAlways setting in place when the object is activated.
  go->SetActive(false);
  const Ref<TMP_Text> label = go->AddComponent<TextMeshProUGUI>();
  go->AddComponent<LocalizedFont>()->FollowAlways = true;
  go->SetActive(true);
  ASSERT_TRUE(label->font());
  EXPECT_EQ(label->font()->name(), "Main");

  const Ref<AccessibilityPanel> panel = OpenPanel();
  // The toggle's handler stores the flag and sets the current language again, which makes
  // LocalizedFont pick the other font. No frame is stepped before the check, so the change has to
  // be immediate.
  panel->altFontToggle->SetIsOn(true);
  EXPECT_TRUE(AccessibilityOptions::AlternativeFont());
  EXPECT_EQ(label->font()->name(), "Alt");
  panel->altFontToggle->SetIsOn(false);
  EXPECT_EQ(label->font()->name(), "Main");
}

// A text with a LargeTextOverride, started with the large-text flag as given.
class LargeTextOverrideTest : public CanvasTest {
 protected:
  // Sets the flag first and keeps the object inactive until every field is filled, so the override
  // starts with complete settings and captures the normal values: font size 20, maximum 30,
  // position {10, 20}, size {100, 40}.
  Ref<LargeTextOverride> MakeText(bool largeText, const std::string& materialName = "Body") {
    AccessibilityOptions::SetLargeText(largeText);
    Ref<GameObject> go = GameObject::Create("Label");
    go->SetActive(false);
    go->transform()->SetParent(canvas->transform(), false);
    text = go->AddComponent<TextMeshProUGUI>();
    text->SetFontSize(20);
    text->fontSizeMax = 30;
    normal = Material::Create(Shader::Find("UI/Default"));
    // The material's name carries the extra suffix while the map's key is plain "Body", so a match
    // depends on the override ignoring that suffix.
    normal->SetName(materialName + std::string(LargeTextOverride::kMaterialNameNoise));
    text->SetFontSharedMaterial(normal);
    rect = text->rectTransform();
    rect->SetAnchoredPosition({10, 20});
    rect->SetSizeDelta({100, 40});
    extra = GameObject::Create("Underline");
    extra->SetActive(false);
    Ref<LargeTextOverride> large = go->AddComponent<LargeTextOverride>();
    large->largeFontSize = 32;
    large->positionOffset = {0, -5};
    large->overrideAutoSizing = true;
    large->autoSizing = true;
    large->overrideSize = true;
    large->size = {160, 60};
    large->swapMaterial = true;
    big = Material::Create(Shader::Find("UI/Default"));
    Ref<Material> key = Material::Create(Shader::Find("UI/Default"));
    key->SetName("Body");
    large->materialMap = ScriptableObject::CreateInstance<TextMaterialMap>();
    large->materialMap->materials.push_back({key, big});
    large->extraObject = extra;
    go->SetActive(true);
    StepFrames(1);
    return large;
  }

  Ref<TMP_Text> text;
  Ref<platform::engine::RectTransform> rect;
  Ref<Material> normal;
  Ref<Material> big;
  Ref<GameObject> extra;
};

// The override is fully configured, auto sizing included, yet with the flag off none of it may
// reach the text.
TEST_F(LargeTextOverrideTest, OffLeavesTheTextAsItWas) {
  MakeText(false);
  EXPECT_EQ(text->fontSize(), 20.0f);
  EXPECT_EQ(rect->anchoredPosition(), Vector2(10, 20));
  EXPECT_EQ(text->fontSharedMaterial(), normal);
  EXPECT_FALSE(text->enableAutoSizing);
  EXPECT_FALSE(extra->activeSelf());
}

// The offset is added to the position (20 - 5 = 15), while the size is replaced outright by {160,
// 60}. The maximum font size rises from 30 to 32 so that it does not lie below the large size.
TEST_F(LargeTextOverrideTest, OnEnlargesAndRestoreReturnsTheCapturedValues) {
  const Ref<LargeTextOverride> large = MakeText(true);
  EXPECT_EQ(text->fontSize(), 32.0f);
  EXPECT_EQ(text->fontSizeMax, 32.0f);
  EXPECT_EQ(rect->anchoredPosition(), Vector2(10, 15));
  EXPECT_EQ(rect->sizeDelta(), Vector2(160, 60));
  EXPECT_TRUE(text->enableAutoSizing);
  EXPECT_EQ(text->fontSharedMaterial(), big);
  EXPECT_TRUE(extra->activeSelf());
  // Adding the offset to the current position instead would give {10, 10} here.
  large->Apply();  // from the captured values: no further move
  EXPECT_EQ(rect->anchoredPosition(), Vector2(10, 15));

  large->Restore();
  EXPECT_EQ(text->fontSize(), 20.0f);
  EXPECT_EQ(text->fontSizeMax, 30.0f);
  EXPECT_EQ(rect->anchoredPosition(), Vector2(10, 20));
  EXPECT_EQ(rect->sizeDelta(), Vector2(100, 40));
  EXPECT_EQ(text->fontSharedMaterial(), normal);
  EXPECT_FALSE(extra->activeSelf());
  EXPECT_TRUE(text->enableAutoSizing);  // the switch is not restored
}

// The map holds only "Body", so "Heading" finds no large material; the lookup's failure must not
// stop the font size, rectangle and extra object from changing.
TEST_F(LargeTextOverrideTest, AMaterialTheMapLacksStaysWhileTheRestChanges) {
  MakeText(true, "Heading");
  EXPECT_EQ(text->fontSharedMaterial(), normal);
  EXPECT_EQ(text->fontSize(), 32.0f);
  EXPECT_EQ(rect->sizeDelta(), Vector2(160, 60));
  EXPECT_TRUE(extra->activeSelf());
}

}  // namespace
}  // namespace frontend
