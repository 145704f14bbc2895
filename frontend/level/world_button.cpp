/*
 * Joins a level object's click to a priced command. Bind packs the price and the action into the
 * tooltip content as callbacks, so the tooltip's button and a direct click end in the same Act(),
 * and a subclass supplies the price, the affordability test and the command.
 */
#include "frontend/level/world_button.h"

#include <utility>

#include "frontend/core/localization.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/level/level_script.h"
#include "frontend/level/placement_button.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/ui/graphic.h"

namespace frontend {

using platform::engine::Ref;

void WorldButton::Bind(Ref<LevelScript> level, Ref<platform::engine::Transform> anchor,
                       const std::string& titleKey) {
  levelScript = std::move(level);
  // A placer set beforehand is kept. The search takes in inactive objects, since Act() hides the
  // tooltip by deactivating it.
  if (!tooltipPlacer) {
    tooltipPlacer = platform::engine::Object::FindObjectOfType<TooltipPlacer>(true);
  }
  content_.label = Localization::Get(titleKey);
  // Both callbacks hold a plain this, so they may run only while the button exists.
  content_.costSource = [this] { return Price(); };
  content_.onClick = [this] { Act(); };
  content_.anchor = std::move(anchor);
}

bool WorldButton::HasLevel() const { return levelScript && levelScript->Query().HasLevel(); }

void WorldButton::Start() {
  HotkeyButton::Start();
  shortcut = nullptr;
}

void WorldButton::Update() {
  HotkeyButton::Update();
  if (!HasLevel() || !targetGraphic) return;
  targetGraphic->SetColor(CanAfford() ? levelScript->GetPaletteColor()
                                      : levelScript->GetPaletteColor2());
}

void WorldButton::OnClick() {
  HotkeyButton::OnClick();
  if (PlacementButton::IsPlacing() || !HasLevel()) return;
  if (PlatformHelpers::IsMobile() && tooltipPlacer) {
    tooltipPlacer->levelScript = levelScript;
    tooltipPlacer->gameObject()->SetActive(true);
    tooltipPlacer->Show(content_);
  } else {
    Act();
  }
  // Raised even when Act() refused or sent nothing.
  PlacementButton::ButtonActivated().Raise(PlacementButton::Sender(this), ValueEventArgs());
}

void WorldButton::Act() {
  if (!HasLevel() || !levelScript->Commands().CanIssue()) return;
  if (!CanAfford()) {
    levelScript->PlayClickSound();
    return;
  }
  // A refused command leaves the tooltip open, as an unaffordable one does.
  if (!Issue()) {
    levelScript->PlayClickSound();
    return;
  }
  if (tooltipPlacer) tooltipPlacer->gameObject()->SetActive(false);
}

}  // namespace frontend
