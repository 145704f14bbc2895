/*
 * Repaint resolves the colours from the level script and applies them to whichever graphics are
 * set. Start and Show paint on any platform, while enabling the object repaints only where a mouse
 * is used.
 */
#include "frontend/level/palette_colored_graphics.h"

#include "frontend/core/platform_helpers.h"
#include "frontend/level/level_script.h"
#include "platform/engine/core/object.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::Graphic;
using platform::engine::Object;
using platform::engine::Ref;

namespace {

void Paint(const Ref<Graphic>& graphic, Color color) {
  if (graphic) graphic->SetColor(color);
}

}  // namespace

LevelScript* PaletteColoredGraphics::FindLevelScript() {
  // A failed search is not remembered, so each call outside a level searches again.
  if (!levelScript_) levelScript_ = Object::FindObjectOfType<LevelScript>();
  return levelScript_.get();
}

Color PaletteColoredGraphics::GetColor() {
  LevelScript* level = FindLevelScript();
  if (level == nullptr) return Color::white();
  if (useFixedEntry) return level->Palette->FixedColor;
  return level->GetPaletteColor();
}

void PaletteColoredGraphics::Repaint() {
  const Color color = GetColor();
  if (colorAll) {
    Paint(mobileGraphic, color);
    Paint(graphicC, color);
    Paint(accentGraphic, color);
  } else {
    LevelScript* level = FindLevelScript();
    // The accent entry ignores useFixedEntry, which affects only the colour of the other four
    // graphics.
    Paint(accentGraphic, level != nullptr ? level->Palette->AccentColor : Color::white());
    Paint(mobileGraphic, color);
    Paint(graphicC, color);
  }
  Paint(graphicA, color);
  Paint(graphicB, color);
}

void PaletteColoredGraphics::HideOnMobile() {
  if (PlatformHelpers::UsesMouse() || !mobileGraphic) return;
  mobileGraphic->gameObject()->SetActive(false);
  // Clearing the handle makes later repaints skip this graphic and later calls return early.
  mobileGraphic = nullptr;
}

void PaletteColoredGraphics::RepaintIfVisible() {
  if (!PlatformHelpers::UsesMouse()) return;
  if (gameObject()->activeInHierarchy()) Repaint();
}

void PaletteColoredGraphics::Show() {
  if (!root) return;
  HideOnMobile();
  // Painting comes before activation so the panel does not appear in colours left from an earlier
  // showing.
  Repaint();
  root->SetActive(true);
}

void PaletteColoredGraphics::Hide() {
  if (root) root->SetActive(false);
}

void PaletteColoredGraphics::Start() {
  HideOnMobile();
  Repaint();
}

void PaletteColoredGraphics::OnEnable() { RepaintIfVisible(); }

}  // namespace frontend
