#include "frontend/level/launch_info_panel.h"

#include "frontend/app/scene_loader.h"
#include "frontend/level/level_query.h"

namespace frontend {

void LaunchInfoPanel::Start() {
  if (!levelScript) levelScript = platform::engine::Ref<LevelScript>(LevelScript::Current());
  launchInfo_ = SceneLoader::State().LaunchInfo;
  if (!launchInfo_) return;
  // The first line by mode (none for a mode outside the three); the title for every mode.
  if (firstLineText) {
    const int32_t mode = launchInfo_->mode;
    if (mode == LevelLaunchInfo::kTimedMode || mode == LevelLaunchInfo::kCampaignMode ||
        mode == LevelLaunchInfo::kTitleMode) {
      firstLineText->SetText(launchInfo_->FirstLineText());
    }
  }
  if (titleText) titleText->SetText(launchInfo_->TitleText());
}

void LaunchInfoPanel::Update() {
  if (!debtText || !levelScript || !levelScript->Query().HasLevel()) return;
  // The debt changes at a loan, not every frame: its line is formatted only then.
  const simulation::FixedQ32 debt = levelScript->Query().State().Debt;
  if (shownDebt_ && *shownDebt_ == debt) return;
  shownDebt_ = debt;
  debtText->SetText(LevelLaunchInfo::DebtText(debt.ToFloat()));
}

}  // namespace frontend
