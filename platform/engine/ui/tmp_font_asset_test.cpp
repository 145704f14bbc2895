// Fonts and font materials from the resources folder, and the font state of both text classes.
#include "platform/engine/ui/tmp_font_asset.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/core/resources.h"
#include "platform/engine/render/material.h"
#include "platform/engine/ui/tmp_text.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace platform::engine {
namespace {

using TmpFontAssetTest = EngineFixture;

// The expected names are the last part of the path without the extension. Comparing pointers shows
// that a second load returns the same object, not an equal copy.
TEST_F(TmpFontAssetTest, FontsAndMaterialsLoadOnceByPathAndAMissingFileIsNoError) {
  WriteData("Fonts/Sans.asset.json", "{}");
  WriteData("Fonts/Sans World.asset.json", R"({"shader": "TextMeshPro/Distance Field"})");
  const Ref<TMP_FontAsset> sans = Resources::Load<TMP_FontAsset>("Fonts/Sans");
  ASSERT_TRUE(sans);
  EXPECT_EQ(sans->name(), "Sans");
  EXPECT_EQ(Resources::Load<TMP_FontAsset>("Fonts/Sans").get(), sans.get());
  const Ref<Material> world = Resources::Load<Material>("Fonts/Sans World");
  ASSERT_TRUE(world);
  EXPECT_EQ(world->name(), "Sans World");
  EXPECT_EQ(world->shader().get(), Shader::Find("TextMeshPro/Distance Field").get());
  EXPECT_EQ(Resources::Load<Material>("Fonts/Sans World").get(), world.get());

  EXPECT_FALSE(Resources::Load<TMP_FontAsset>("Fonts/Serif"));
  EXPECT_FALSE(Resources::Load<Material>("Fonts/Serif World"));
  EXPECT_FALSE(logs().Contains(LogType::Error, "")) << "a missing file is only absent";
}

// The three files fail in different ways: an empty shader name, no shader entry at all, and JSON
// that ends before the value.
TEST_F(TmpFontAssetTest, AMaterialFileWithoutAShaderOrNotJsonGivesNothingAndAnError) {
  struct Case {
    const char* file;
    const char* content;
  };
  for (const Case& c : {Case{"Fonts/NoShader", R"({"shader": ""})"}, Case{"Fonts/Empty", "{}"},
                        Case{"Fonts/Broken", "{\"shader\":"}}) {
    SCOPED_TRACE(c.file);
    // Clearing the log for each case keeps an earlier case's error from satisfying this one's
    // check, which also wants the file's own path in the message.
    logs().Clear();
    WriteData(std::string(c.file) + ".asset.json", c.content);
    EXPECT_FALSE(Resources::Load<Material>(c.file));
    EXPECT_TRUE(logs().Contains(LogType::Error, c.file));
  }
}

// Runs the same steps on a world text and a canvas text, reached only through TMP_Text, to show
// that they share the font and material behaviour.
TEST_F(TmpFontAssetTest, BothTextClassesHoldAFontAndASharedMaterialApart) {
  WriteData("Fonts/Sans.asset.json", "{}");
  const Ref<TMP_FontAsset> sans = Resources::Load<TMP_FontAsset>("Fonts/Sans");
  const Ref<Material> outline = Material::Create(Shader::Find("TextMeshPro/Distance Field"));
  Ref<GameObject> sign = GameObject::Create("Sign");
  sign->AddComponent<TextMeshPro>();
  Ref<GameObject> label = GameObject::Create("Label");
  label->AddComponent<TextMeshProUGUI>();
  for (const Ref<GameObject>& go : {sign, label}) {
    SCOPED_TRACE(go->name());
    // Game code holds either through the common class.
    const Ref<TMP_Text> text = go->GetComponent<TMP_Text>();
    ASSERT_TRUE(text);
    EXPECT_FALSE(text->font());
    EXPECT_FALSE(text->fontSharedMaterial());
    // The material is set before the font so that a SetFont which reset the material would be
    // caught below.
    text->SetFontSharedMaterial(outline);
    text->SetFont(sans);
    EXPECT_EQ(text->font().get(), sans.get());
    EXPECT_EQ(text->fontSharedMaterial().get(), outline.get()) << "a font change keeps it";
    // A null font is a valid value and takes the text back to having none.
    text->SetFont(nullptr);
    EXPECT_FALSE(text->font());
  }
  // Lookup by the common class finds either text, while lookup by one concrete class must not find
  // the other.
  EXPECT_FALSE(sign->GetComponent<TextMeshProUGUI>());
  EXPECT_FALSE(label->GetComponent<TextMeshPro>());
}

}  // namespace
}  // namespace platform::engine
