/*
 * Ties a single cost tooltip to one pipe view at a time. Showing it first closes the previous one,
 * then marks the view, subscribes to its link and fills the placer; a click goes back through the
 * view, which issues the command, and then closes. The held view doubles as the sign that the
 * tooltip is open, so showing, notices and closing all depend on it.
 */
#include "frontend/level/link_upgrade_tooltip.h"

#include "frontend/core/localization.h"
#include "frontend/core/pointer_util.h"
#include "frontend/level/level_script.h"
#include "frontend/level/tooltip_placer.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/input.h"
#include "platform/engine/render/camera.h"
#include "simulation/model/command_type.h"
#include "simulation/model/level_link.h"

namespace frontend {

using platform::engine::Ref;
using platform::engine::Vector3;

simulation::LevelLink* UpgradableLinkView::Link() const {
  if (!levelScript || !levelScript->Query().HasLevel() || LinkIndex < 0) return nullptr;
  const auto& links = levelScript->Query().State().Links;
  // The index is checked at each call, so a view whose link does not exist gets null. The level's
  // state keeps ownership of the link.
  if (static_cast<std::size_t>(LinkIndex) >= links.size()) return nullptr;
  return links[static_cast<std::size_t>(LinkIndex)].get();
}

void UpgradableLinkView::Upgrade() {
  if (!levelScript || !levelScript->Commands().CanIssue() || Link() == nullptr) return;
  const simulation::CommandResult result =
      levelScript->Commands().Issue(simulation::CommandType::UpgradeLink, LinkIndex);
  if (!result) levelScript->PlayClickSound();
}

bool LinkUpgradeTooltip::CanUpgrade(const simulation::LevelLink& link) {
  return link.IsActive && !link.IsUpgrading;
}

void LinkUpgradeTooltip::ShowForLink(Ref<UpgradableLinkView> view) {
  // Runs before the new view is checked, so a tap on a view without a link still closes the old
  // tooltip.
  Hide();
  simulation::LevelLink* link = view ? view->Link() : nullptr;
  if (link == nullptr || !tooltip) return;
  gameObject()->SetActive(true);
  tooltip->levelScript = levelScript;
  tooltip->gameObject()->SetActive(true);
  tooltip->SetIndicatorVisible(true);

  view->IsSelected = true;
  current_ = view;
  // The handlers hold a plain pointer to the link, so they must not outlive the tooltip's interest
  // in it; Hide drops both subscriptions.
  upgradeStarted_ = link->UpgradeStarted.Subscribe(
      [this, link](simulation::EventSender, const simulation::LevelLinkEventArgs&) {
        OnLinkChanged(*link);
      });
  upgradeCompleted_ = link->UpgradeCompleted.Subscribe(
      [this, link](simulation::EventSender, const simulation::SegmentStepEventArgs&) {
        OnLinkChanged(*link);
      });
  if (upgradeButton) upgradeButton->SetInteractable(CanUpgrade(*link));

  TooltipContent content;
  content.label = Localization::Get(kUpgradeLabelKey);
  content.cost = levelScript && levelScript->Query().HasLevel()
                     ? levelScript->Query().GetLinkUpgradeCost(*link).ToFloat()
                     : 0.0f;
  content.onClick = [this] { OnUpgradeClicked(); };
  Vector3 at;
  if (const Ref<platform::engine::Camera> camera =
          levelCamera ? levelCamera : platform::engine::Camera::main()) {
    const auto mouse = platform::engine::Input::mousePosition();
    at = camera->ScreenToWorldPoint(Vector3(mouse.x, mouse.y, 0.0f));
  }
  // Without a camera the point stays at its default, moved only by the offset.
  content.position = Vector3(at.x, at.y, at.z + zOffset);
  content.fixedScale = false;
  tooltip->Show(content);
}

void LinkUpgradeTooltip::OnLinkChanged(const simulation::LevelLink& link) {
  if (!current_) return;
  if (levelScript && levelScript->Query().HasLevel() &&
      levelScript->Query().IsLinkAtMaxLevel(link)) {
    Hide();
    return;
  }
  if (upgradeButton) upgradeButton->SetInteractable(CanUpgrade(link));
}

void LinkUpgradeTooltip::OnUpgradeClicked() {
  // A copy, because Hide clears the member, and a notice raised during the upgrade may already do
  // so.
  const Ref<UpgradableLinkView> view = current_;
  if (!view) return;
  view->Upgrade();
  view->IsSelected = false;
  Hide();
}

void LinkUpgradeTooltip::Hide() {
  // Tests for a reference that was never set, unlike the plain test further down: a view that has
  // since gone still gets its subscriptions dropped and the tooltip closed. A second Hide ends
  // here and starts no second coroutine.
  if (current_.IsEmptyReference()) return;
  upgradeStarted_ = {};
  upgradeCompleted_ = {};
  if (current_) current_->IsSelected = false;
  if (tooltip) tooltip->gameObject()->SetActive(false);
  current_ = nullptr;
  StartCoroutine(ReleasePointerNextFrame());
}

platform::engine::IEnumerator LinkUpgradeTooltip::ReleasePointerNextFrame() {
  co_await platform::engine::WaitForSeconds{0.0f};
  PointerUtil::SetPointerConsumed(false);
}

}  // namespace frontend
