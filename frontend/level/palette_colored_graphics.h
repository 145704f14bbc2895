#pragma once

// Paints a fixed set of UI graphics of a level panel in a colour of the running level's palette,
// so the panel matches the level, and drops one of them on a touch device (where no mouse points,
// PlatformHelpers::UsesMouse: the port runs on desktops and phones alike, and a desktop's mouse
// hovers). It finds the level's
// LevelScript by itself; without one (outside a level) everything is painted white. Hotkey
// buttons use it as their hover tooltip: mobileGraphic is then the description text, graphicC
// the shortcut key's text, and Show and Hide show and hide the tooltip's root.
//
//   tooltip->colorAll = false;   // accentGraphic gets the palette's accent entry
//   tooltip->Show();             // painted, then shown
//
// Colours: GetColor is the level's palette colour (LevelScript::GetPaletteColor), or the
// palette's fixed entry (LevelColours::FixedColor) with useFixedEntry. With colorAll off the
// accent graphic takes the palette's accent entry (LevelColours::AccentColor); without a level
// script it is painted white like the rest. Graphics that are not set or are destroyed are
// skipped. Main thread only.

#include "platform/engine/core/color.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/ui/graphic.h"

namespace frontend {

class LevelScript;

class PaletteColoredGraphics : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(PaletteColoredGraphics);

  bool useFixedEntry = false;
  bool colorAll = true;
  platform::engine::Ref<platform::engine::GameObject> root;
  // Hidden and forgotten where no mouse points.
  platform::engine::Ref<platform::engine::Graphic> mobileGraphic;
  platform::engine::Ref<platform::engine::Graphic> graphicA;
  platform::engine::Ref<platform::engine::Graphic> graphicB;
  platform::engine::Ref<platform::engine::Graphic> graphicC;
  platform::engine::Ref<platform::engine::Graphic> accentGraphic;

  // Hides the mobile graphic where no mouse points, paints, shows root (nothing without a root).
  void Show();
  void Hide();
  void Repaint();
  // Repaint, where a mouse points and while the object is active.
  void RepaintIfVisible();
  platform::engine::Color GetColor();

 protected:
  void Start() override;
  void OnEnable() override;

 private:
  // The level script, found again when the cached one is gone; null outside a level.
  LevelScript* FindLevelScript();
  void HideOnMobile();

  platform::engine::Ref<LevelScript> levelScript_;
};

}  // namespace frontend
