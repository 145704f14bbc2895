/*
 * Creates text objects with a LocalizedFont beside them, changes the language, the
 * alternative-font preference or the scene, and compares the resulting font and material by name
 * or identity. Fonts are small asset files written before each test and languages refer to them by
 * name, so the real loading path is used. The order of steps matters throughout, since the
 * component reads its scene, its options and the text's first font only at the moment it is
 * enabled.
 */
#include "frontend/core/localized_font.h"

#include <gtest/gtest.h>

#include <string>

#include "frontend/core/localization.h"
#include "frontend/core/localization_language.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/player_prefs.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/scene_manager.h"
#include "platform/engine/core/scriptable_object.h"
#include "platform/engine/render/material.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using platform::engine::EngineFixture;
using platform::engine::GameObject;
using platform::engine::LogType;
using platform::engine::Material;
using platform::engine::Object;
using platform::engine::PlayerPrefs;
using platform::engine::Ref;
using platform::engine::Resources;
using platform::engine::SceneManager;
using platform::engine::ScriptableObject;
using platform::engine::Shader;
using platform::engine::TextMeshPro;
using platform::engine::TextMeshProUGUI;
using platform::engine::TMP_FontAsset;
using platform::engine::TMP_Text;

class LocalizedFontTest : public EngineFixture {
 protected:
  void SetUp() override {
    // An empty JSON object is enough for a font asset that loads. "Gone", used below, is
    // deliberately not among these names.
    for (const char* font : {"Initial", "Main", "Alt", "Other"}) {
      WriteData(std::string(Localization::kFontFolder) + font + ".asset.json", "{}");
    }
  }

  Ref<TMP_FontAsset> Font(const std::string& name) {
    return Resources::Load<TMP_FontAsset>(std::string(Localization::kFontFolder) + name);
  }

  // A language named by font asset names, as stored languages are; "" for none.
  Ref<LocalizationLanguage> Language(const std::string& name, const std::string& font,
                                     const std::string& alternative) {
    Ref<LocalizationLanguage> language = ScriptableObject::CreateInstance<LocalizationLanguage>();
    language->SetName(name);
    // SetLanguage refuses a language without a code; the value plays no part in choosing a font.
    language->LanguageCode = "en";
    language->FontName = font;
    language->AlternativeFontName = alternative;
    return language;
  }

  // Writes the same preference that Refresh reads. Refresh is not told about the change, so it
  // shows only at the next enable or language change.
  static void SetAlternativeFont(bool on) {
    PlayerPrefs::SetInt(std::string(Localization::kAlternativeFontPreference), on ? 1 : 0);
  }

  // A text of class T in the Initial font with a LocalizedFont beside it, enabled afterwards.
  template <class T>
  Ref<TMP_Text> MakeText(bool followAlways = false) {
    // The object stays inactive until the font and FollowAlways are set. If it were active,
    // OnEnable would run inside AddComponent, before FollowAlways has its value.
    Ref<GameObject> go = GameObject::Create("Label");
    go->SetActive(false);
    Ref<TMP_Text> text = go->AddComponent<T>();
    text->SetFont(Font("Initial"));
    go->AddComponent<LocalizedFont>()->FollowAlways = followAlways;
    go->SetActive(true);
    return text;
  }

  static std::string FontOf(const Ref<TMP_Text>& text) {
    return text->font() ? text->font()->name() : "none";
  }
};

TEST_F(LocalizedFontTest, TheFontFollowsTheLanguageAndTheAlternativeOption) {
  struct Case {
    const char* what;
    bool hasLanguage;
    const char* font;
    const char* alternative;
    bool alternativeOn;
    const char* expected;
  };
  // The row without a language must come first: a language made current stays so for the following
  // rows, and nothing here unsets it.
  const Case cases[] = {
      {"no language: the text's own font", false, "", "", true, "Initial"},
      {"the main font", true, "Main", "Alt", false, "Main"},
      {"the alternative font while the option is on", true, "Main", "Alt", true, "Alt"},
      {"no alternative font: the main font", true, "Main", "", true, "Main"},
      {"an alternative font without an asset: the main font", true, "Main", "Gone", true, "Main"},
      {"no font at all: the text's own font", true, "", "", false, "Initial"},
      {"only an alternative font, option off: the text's own font", true, "", "Alt", false,
       "Initial"},
      {"only an alternative font, option on", true, "", "Alt", true, "Alt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetAlternativeFont(c.alternativeOn);
    if (c.hasLanguage) Localization::SetLanguage(Language(c.what, c.font, c.alternative));
    // A new text for each row, so that "Initial" really is the font it had when enabled and not
    // one left by the row before.
    const Ref<TMP_Text> text = MakeText<TextMeshProUGUI>();
    EXPECT_EQ(FontOf(text), c.expected) << "set when enabled";
  }
  EXPECT_TRUE(logs().Contains(LogType::Error, "'Gone'")) << "a font name without an asset";
}

TEST_F(LocalizedFontTest, OnlyWorldTextTakesTheFontMaterialAndOnlyWhenItExists) {
  const std::string prefix(Localization::kFontMaterialPrefix);
  const std::string suffix(Localization::kFontMaterialSuffix);
  WriteData(prefix + "Main" + suffix + ".asset.json", R"({"shader": "TextMeshPro/World"})");
  // A canvas text that tried to load this one would log an error.
  WriteData(prefix + "Other" + suffix + ".asset.json", "not a material");
  // Current before the world text is made, because that text does not follow changes and takes its
  // font and material on enable alone.
  Localization::SetLanguage(Language("main", "Main", ""));
  const Ref<Material> own = Material::Create(Shader::Find("TextMeshPro/Own"));

  const Ref<TMP_Text> world = MakeText<TextMeshPro>();  // refreshed only when enabled
  ASSERT_TRUE(world->fontSharedMaterial());
  EXPECT_EQ(world->fontSharedMaterial()->name(), "Main" + suffix);
  EXPECT_EQ(world->fontSharedMaterial()->shader()->name(), "TextMeshPro/World");

  const Ref<TMP_Text> canvas = MakeText<TextMeshProUGUI>(true);
  // Set after enabling, so the language change below is the only thing that could replace it. That
  // change does run Refresh on the canvas text, as the new font shows, but the class check returns
  // before the material is loaded.
  canvas->SetFontSharedMaterial(own);
  Localization::SetLanguage(Language("other", "Other", ""));
  EXPECT_EQ(FontOf(canvas), "Other");
  EXPECT_EQ(canvas->fontSharedMaterial().get(), own.get());
  EXPECT_FALSE(logs().Contains(LogType::Error, "")) << "a canvas text never loads a material";

  // A font without a material file keeps the world text's material.
  const Ref<Material> before = world->fontSharedMaterial();
  // The world text does not react to this; it still has "Main" until it is enabled again.
  Localization::SetLanguage(Language("alt", "Alt", ""));
  Ref<LocalizedFont> worldFont = world->GetComponent<LocalizedFont>();
  // Turning the component off and on runs OnEnable and thus Refresh. "Alt" has a font file but no
  // material file, so the font changes and the material must stay the same object.
  worldFont->SetEnabled(false);
  worldFont->SetEnabled(true);
  EXPECT_EQ(FontOf(world), "Alt");
  EXPECT_EQ(world->fontSharedMaterial().get(), before.get());
}

TEST_F(LocalizedFontTest, ItFollowsChangesWhenAlwaysOrInTheLanguageSceneUntilDisabled) {
  // Registered with empty builders, since only the name of the active scene matters here.
  SceneManager::RegisterScene(std::string(Localization::kLanguageSceneName), [](auto&) {});
  SceneManager::RegisterScene("Elsewhere", [](auto&) {});
  struct Case {
    const char* scene;
    bool followAlways;
    bool follows;
  };
  const Case cases[] = {
      {"Elsewhere", false, false},
      {"Elsewhere", true, true},
      {LocalizedFont::kFollowedScenes[0].data(), false, true},
      {LocalizedFont::kFollowedScenes[0].data(), true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + (c.followAlways ? ", follow always" : ""));
    // The scene must be active before the text is made, because OnEnable decides from its name
    // whether to listen. The frame step lets the load take effect, and the assertion guards
    // against testing in the wrong scene.
    SceneManager::LoadScene(c.scene);
    StepFrames(1);
    ASSERT_EQ(SceneManager::GetActiveScene().name(), c.scene);
    Localization::SetLanguage(Language("main", "Main", ""));
    const Ref<TMP_Text> text = MakeText<TextMeshProUGUI>(c.followAlways);
    EXPECT_EQ(FontOf(text), "Main") << "refreshed once on enable, whether it follows or not";

    Localization::SetLanguage(Language("other", "Other", ""));
    EXPECT_EQ(FontOf(text), c.follows ? "Other" : "Main");

    // Disabled, it neither follows nor keeps a handler; enabled again, it catches up.
    Ref<LocalizedFont> font = text->GetComponent<LocalizedFont>();
    font->SetEnabled(false);
    // This looks at all handlers, not just this component's, so it also requires that the
    // following component of the case before went away with its scene.
    EXPECT_FALSE(Localization::LanguageChanged().HasSubscribers());
    Localization::SetLanguage(Language("alt", "Alt", ""));
    EXPECT_EQ(FontOf(text), c.follows ? "Other" : "Main");
    font->SetEnabled(true);
    // Holds even for the case that does not follow, because every enable refreshes once.
    EXPECT_EQ(FontOf(text), "Alt");
    // The subscription is decided anew at this enable and must come out as it did the first time.
    EXPECT_EQ(Localization::LanguageChanged().HasSubscribers(), c.follows);
  }
}

TEST_F(LocalizedFontTest, ADestroyedComponentLeavesNoHandlerAndAMissingTextIsHarmless) {
  Localization::SetLanguage(Language("main", "Main", ""));
  const Ref<TMP_Text> text = MakeText<TextMeshProUGUI>(true);
  // Destruction is completed during the next frame, hence the step before the check. It must
  // disable the component, which is what removes the handler.
  Object::Destroy(text->GetComponent<LocalizedFont>());
  StepFrames(1);
  EXPECT_FALSE(Localization::LanguageChanged().HasSubscribers());
  Localization::SetLanguage(Language("other", "Other", ""));
  // The text itself survives and keeps the last font it was given.
  EXPECT_EQ(FontOf(text), "Main");

  // Beside no text it warns once and a language change still goes through.
  Ref<GameObject> bare = GameObject::Create("Bare");
  bare->SetActive(false);
  // FollowAlways makes it subscribe even without a text, so the language change below really calls
  // Refresh, which has to return early on the null text.
  bare->AddComponent<LocalizedFont>()->FollowAlways = true;
  bare->SetActive(true);
  EXPECT_TRUE(logs().Contains(LogType::Warning, "no text component"));
  Localization::SetLanguage(Language("alt", "Alt", ""));
  EXPECT_EQ(Localization::CurrentLanguage()->name(), "alt");
}

}  // namespace
}  // namespace frontend
