/*
 * Checks which colours PaletteColoredGraphics gives its graphics and what Show and Hide do to its
 * root. MakePanel builds a panel whose graphics start grey, and each test then calls Show or
 * Repaint and reads the colours back through the fixture's references. Two tests run without a
 * level script, the other one creates one and fills in its palette.
 */
#include "frontend/level/palette_colored_graphics.h"

#include <gtest/gtest.h>

#include "frontend/level/level_script.h"
#include "platform/engine/core/color.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/ui/image.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using namespace platform::engine;

const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
const Color kBlue{0, 0, 1, 1};
const Color kGrey{0.5f, 0.5f, 0.5f, 1};

class PaletteColoredGraphicsTest : public EngineFixture {
 protected:
  Ref<PaletteColoredGraphics> MakePanel(bool colorAll) {
    Ref<GameObject> go = GameObject::Create("Panel");
    Ref<PaletteColoredGraphics> panel = go->AddComponent<PaletteColoredGraphics>();
    panel->colorAll = colorAll;
    panel->root = GameObject::Create("Root");
    // Inactive from the start, so a later check that the root is active can only pass if Show
    // switched it on.
    panel->root->SetActive(false);
    a = Graphic("A", panel->graphicA);
    c = Graphic("C", panel->graphicC);
    accent = Graphic("Accent", panel->accentGraphic);
    return panel;
  }
  // Inside this class the method's name hides the engine type of the same name, which is why the
  // slot's type is written with its full namespace. The slot gets the same image that is returned,
  // so a test can read the colour of what the panel paints.
  Ref<Image> Graphic(const char* name, Ref<platform::engine::Graphic>& slot) {
    Ref<Image> image = GameObject::Create(name)->AddComponent<Image>();
    image->SetColor(kGrey);
    slot = image;
    return image;
  }

  // Each MakePanel call replaces these, so they refer to the graphics of the panel made last.
  Ref<Image> a, c, accent;
};

TEST_F(PaletteColoredGraphicsTest, WithoutALevelScriptEverythingIsWhite) {
  for (const bool colorAll : {true, false}) {
    SCOPED_TRACE(colorAll ? "all" : "accent apart");
    const Ref<PaletteColoredGraphics> panel = MakePanel(colorAll);
    panel->Show();  // the accent colour needs a level: white too, no failure
    EXPECT_EQ(a->color(), Color::white());
    EXPECT_EQ(c->color(), Color::white());
    EXPECT_EQ(accent->color(), Color::white());
    EXPECT_TRUE(panel->root->activeSelf());
    panel->Hide();
    EXPECT_FALSE(panel->root->activeSelf());
  }
}

TEST_F(PaletteColoredGraphicsTest, InALevelThePaletteGivesTheColours) {
  const Ref<LevelScript> level = GameObject::Create("Level")->AddComponent<LevelScript>();
  level->Palette->ThemeColor[0] = kRed;
  level->Palette->FixedColor = kGreen;
  level->Palette->AccentColor = kBlue;
  level->AltPaletteCache = false;

  // With colorAll off, the accent graphic takes AccentColor while the other two take
  // ThemeColor[0].
  const Ref<PaletteColoredGraphics> panel = MakePanel(false);
  panel->Repaint();
  EXPECT_EQ(a->color(), kRed);
  EXPECT_EQ(c->color(), kRed);
  EXPECT_EQ(accent->color(), kBlue);

  panel->useFixedEntry = true;
  panel->colorAll = true;
  panel->graphicC = nullptr;  // a graphic not set is skipped
  panel->Repaint();
  EXPECT_EQ(a->color(), kGreen);
  // The panel no longer holds this image, so it keeps the red of the first Repaint; the other two
  // turn to the fixed green.
  EXPECT_EQ(c->color(), kRed);
  EXPECT_EQ(accent->color(), kGreen);
}

TEST_F(PaletteColoredGraphicsTest, OnMobileTheMobileGraphicIsHiddenAndNeverPaintedAgain) {
  const Ref<PaletteColoredGraphics> panel = MakePanel(true);
  Ref<platform::engine::Graphic> description;
  const Ref<Image> text = Graphic("Description", description);
  panel->mobileGraphic = description;
  panel->Show();  // the game runs on a phone
  EXPECT_FALSE(text->gameObject()->activeSelf());
  EXPECT_FALSE(panel->mobileGraphic);
  // Still the starting grey although colorAll is on: Show dropped the reference and did not paint
  // the graphic white.
  EXPECT_EQ(text->color(), kGrey);
}

}  // namespace
}  // namespace frontend
