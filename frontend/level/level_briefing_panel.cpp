/*
 * Decides whether a starting level gets a briefing, then pauses the game and fills the panel from
 * the level's set-up. Both Show methods call Open for the pause and the texts and then Fill for
 * the icons, picture and ratings. Close undoes the pause and hides the panel, while
 * LeaveToOnlineLevels goes back to the menu instead.
 */
#include "frontend/level/level_briefing_panel.h"

#include "frontend/app/online_level_session.h"
#include "frontend/app/online_service.h"
#include "frontend/app/scene_loader.h"
#include "frontend/core/localization.h"
#include "frontend/core/pause_state.h"
#include "frontend/level/level_query.h"
#include "frontend/level/level_script.h"

namespace frontend {

namespace {

// A text that is not assigned is skipped, and until the localization is loaded a text keeps what
// it shows.
void SetLocalized(const platform::engine::Ref<platform::engine::Text>& text, std::string_view key) {
  if (text && Localization::IsLoaded()) text->SetText(Localization::Get(key));
}

void SetShown(const platform::engine::Ref<platform::engine::GameObject>& go, bool shown) {
  if (go) go->SetActive(shown);
}

}  // namespace

// For a range of 10 to 50, the value 35 gives a share of 0.625, then 2.5, and so 2. The value 50
// gives 4, 60 gives 5 and 0 gives -1. Equal bounds are handled first because they would divide by
// zero.
int32_t LevelBriefingPanel::Rating(int32_t value, RatingRange range) {
  if (range.min == range.max) return 4;
  const float share = (static_cast<float>(value) - static_cast<float>(range.min)) /
                      (static_cast<float>(range.max) - static_cast<float>(range.min));
  // Held within int32's range: a value far outside a narrow range must not overflow the cast.
  const float rating = share * 4.0f;
  // The negated comparison also catches NaN, which becomes 0. Unequal bounds can still round to
  // the same float, as 16777216 and 16777217 do, and the share is then infinite or NaN.
  if (!(rating > -2.0e9f)) return rating != rating ? 0 : -2000000000;
  if (rating > 2.0e9f) return 2000000000;
  return static_cast<int32_t>(rating);
}

void LevelBriefingPanel::Open(bool details, std::string_view titleKey, std::string_view bodyKey) {
  PauseState::SetPaused(true, false, false);
  gameObject()->SetActive(true);
  SetShown(detailsObject, details);
  SetLocalized(titleText, titleKey);
  SetLocalized(bodyText, bodyKey);
}

void LevelBriefingPanel::ShowForCampaignLevel(const LevelQuery& level, bool details) {
  // The details object is shown in both forms; the details flag decides whether Fill writes the
  // ratings or hides their texts.
  Open(true, kCampaignTitleKey, kCampaignBodyKey);
  Fill(level, details);
}

void LevelBriefingPanel::ShowForChallenge(const LevelQuery& level) {
  Open(false, kChallengeTitleKey, kChallengeBodyKey);
  Fill(level, false);
}

void LevelBriefingPanel::Close() {
  if (LevelScript* level = LevelScript::Current()) level->StartPopupShown = false;
  PauseState::Resume();
  gameObject()->SetActive(false);
}

void LevelBriefingPanel::LeaveToOnlineLevels() {
  // The answer is not needed: the request finishes on its own.
  if (const auto service = OnlineService::Instance()) {
    const auto session = OnlineLevelSession::Instance();
    // Without a session the id sent is -1. The return to the menu does not wait for the reply.
    service->PostActionB0(session ? session->LevelId() : -1).Done([](const HttpResponse&) {});
  }
  SceneLoader::ReturnToMenu(kOnlineLevelsPage);
}

void LevelBriefingPanel::ShowIfBriefed(const LevelScript& level) {
  if (level.IsReplay() || SceneLoader::HasRecordedCommands() || !level.Query().HasLevel() ||
      level.SkipsIntro()) {
    return;
  }
  if (SceneLoader::IsStandaloneCampaignLevel()) {
    ShowForCampaignLevel(level.Query(), SceneLoader::State().CampaignLevelKind == 3);
  }
  // This is no else branch: when both conditions hold, the challenge call comes second and
  // replaces the campaign's title and text and hides the details object.
  if (SceneLoader::State().IsChallengeLaunch) ShowForChallenge(level.Query());
}

void LevelBriefingPanel::Fill(const LevelQuery& level, bool details) {
  if (!level.HasLevel() || !level.State().Setup.has_value()) return;
  const simulation::LevelSetup& setup = *level.State().Setup;
  // A, B, C, D as the icons take them.
  const std::array<int32_t, 4> values = {setup.FirstStoreAmount, setup.SecondStoreAmount,
                                         setup.RockClusterCount, setup.LavaWellCount};
  for (std::size_t i = 0; i < 4; ++i) SetShown(featureIcons[i], values[i] > 0);
  SetShown(featureIconE, level.Config().DepositGrowthFactor.raw > 0);
  if (stageImage) {
    const auto sprite = stageSprites.find(setup.BackgroundName);
    // A stage without a sprite keeps the picture the image already has.
    if (sprite != stageSprites.end()) stageImage->SetSprite(sprite->second);
  }
  if (!details) {
    for (const auto& text : ratingTexts) {
      if (text) text->gameObject()->SetActive(false);
    }
    return;
  }
  const StageRangeEntry* entry = nullptr;
  for (const StageRangeEntry& candidate : stageRanges) {
    if (candidate.name == setup.BackgroundName) {
      // The first entry with the stage's name wins, so a later duplicate has no effect.
      entry = &candidate;
      break;
    }
  }
  if (entry == nullptr) return;
  // The ratings' order: A, C, B, D; each range sits at the same place in the entry.
  const std::array<int32_t, 4> rated = {setup.FirstStoreAmount, setup.RockClusterCount,
                                        setup.SecondStoreAmount, setup.LavaWellCount};
  for (std::size_t i = 0; i < 4; ++i) {
    // A feature with an amount of zero or less gets no rating, just as its icon is off.
    if (rated[i] <= 0 || !ratingTexts[i]) continue;
    SetLocalized(ratingTexts[i],
                 std::string(kRatingPrefix) + std::to_string(Rating(rated[i], entry->ranges[i])));
  }
}

}  // namespace frontend
