#pragma once

// LevelBriefingPanel: the panel over a level that starts as a standalone campaign level or as a
// challenge. It pauses the level (the sound plays on), shows a title, a text and the stage's
// picture, one icon per feature the level's set-up switches on, and, in its detailed form, a
// rating word per feature: how large the level's value is within the range configured for its
// stage, r = trunc(4 x (v - min) / (max - min)) (4 when min = max; not clamped, so a value
// outside the range looks up the key of its rating all the same). Closing it resumes the level.
//
//   panel->ShowForCampaignLevel(levelScript->Query(), true);
//   panel->ShowForChallenge(levelScript->Query());    // no ratings, their texts hidden
//
// The four features in the ratings' order: the first store's amount (rating A), the rock
// clusters (C), the second store's amount (B) and the lava wells (D); icon E shows a level whose
// deposits grow. Main thread only.

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

namespace frontend {

class LevelQuery;
class LevelScript;

struct RatingRange {
  int32_t min = 0;
  int32_t max = 0;
};

// One stage's ranges, in the order: first store, rock clusters, second store, lava wells.
struct StageRangeEntry {
  std::string name;
  std::array<RatingRange, 4> ranges{};
};

class LevelBriefingPanel final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(LevelBriefingPanel);

  static constexpr std::string_view kCampaignTitleKey = "level.briefing.campaign.title";
  static constexpr std::string_view kCampaignBodyKey = "level.briefing.campaign.body";
  static constexpr std::string_view kChallengeTitleKey = "level.briefing.challenge.title";
  static constexpr std::string_view kChallengeBodyKey = "level.briefing.challenge.body";
  // The rating's key: this prefix and the rating in decimal.
  static constexpr std::string_view kRatingPrefix = "level.briefing.rating.";
  // The menu page an online player goes back to.
  static constexpr int32_t kOnlineLevelsPage = 2;

  platform::engine::Ref<platform::engine::Text> titleText;
  platform::engine::Ref<platform::engine::Text> bodyText;
  platform::engine::Ref<platform::engine::GameObject> detailsObject;
  platform::engine::Ref<platform::engine::Image> stageImage;
  std::map<std::string, platform::engine::Ref<platform::engine::Sprite>, std::less<>> stageSprites;
  std::vector<StageRangeEntry> stageRanges = std::vector<StageRangeEntry>(5);
  // A (first store), B (second store), C (rock clusters), D (lava wells).
  std::array<platform::engine::Ref<platform::engine::GameObject>, 4> featureIcons;
  platform::engine::Ref<platform::engine::GameObject> featureIconE;
  // In the declared order: A (first store), C (rock clusters), B (second store), D (lava wells).
  std::array<platform::engine::Ref<platform::engine::Text>, 4> ratingTexts;

  // r for v within [min, max].
  static int32_t Rating(int32_t value, RatingRange range);

  void ShowForCampaignLevel(const LevelQuery& level, bool details);
  void ShowForChallenge(const LevelQuery& level);
  void Close();
  static void LeaveToOnlineLevels();
  // At a level's start: a standalone campaign level (details for kind 3) and then a challenge
  // launch each show the panel, unless the level replays, recorded commands are given or the
  // start skips its intro (a level ended early and started again).
  void ShowIfBriefed(const LevelScript& level);

 private:
  void Open(bool details, std::string_view titleKey, std::string_view bodyKey);
  void Fill(const LevelQuery& level, bool details);
};

}  // namespace frontend
