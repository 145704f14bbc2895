/*
 * Builds the row of money stacks from the ceremony's results and runs the one button beneath it.
 * OpenCampaignResults creates the screen, stores the continuation and calls Show, which replaces
 * earlier stacks and resets the state flags. From then on Update polls AllFull to switch the
 * button's wording, while GoOn asks AllFull itself, so a press acts on the stacks' present state
 * and not on the label. The panels do the counting; this class only hands them their targets and
 * the pace.
 */
#include "frontend/campaign/campaign_results_screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "frontend/app/game_session.h"
#include "frontend/app/scene_loader.h"
#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/money_stack_panel.h"
#include "frontend/campaign/round_report_panel.h"
#include "frontend/core/localization.h"
#include "frontend/ui/widgets/localized_composite_text.h"
#include "frontend/ui/widgets/looping_mover.h"
#include "platform/engine/core/object.h"
#include "simulation/campaign/campaign.h"

namespace frontend {

using platform::engine::GameObject;
using platform::engine::Object;
using platform::engine::Ref;

namespace campaign_results {

// The current round is not counted: round 4 of 5 gives 3, round 9 of 5 gives 5 and round 0 gives
// 0. The inner max keeps the upper bound from falling below the lower one, for which std::clamp is
// undefined.
int32_t RoundsPlayed(int32_t round, int32_t roundCount) {
  return std::clamp(round - 1, 0, std::max(0, roundCount));
}

std::string CampaignName(const std::string& definitionName) {
  const std::string key = kNameKeyPrefix + definitionName;
  return Localization::HasKey(key) ? CampaignText(key) : definitionName;
}

}  // namespace campaign_results

namespace {

// Corners 0 and 2 are diagonally opposite, so their x difference is the width of an unrotated
// rectangle; fabs keeps it positive when the rectangle is mirrored.
float WorldWidth(const platform::engine::RectTransform& rect) {
  std::array<platform::engine::Vector3, 4> corners;
  rect.GetWorldCorners(corners);
  return std::fabs(corners[2].x - corners[0].x);
}

// The first money value counts; an entry without one gets a target of 0.
float MoneyOf(const end_ceremony::ResultEntry& entry) {
  for (const end_ceremony::StatValue& value : entry.Values) {
    if (value.Key == end_ceremony::kMoneyKey) return value.Amount;
  }
  return 0.0f;
}

}  // namespace

void CampaignResultsScreen::Start() {
  // A drifter slides from just off the area's left edge, across it, to just past its right edge:
  // the area's width and its own, in world units (the canvas's scale is in both).
  if (!driftArea) return;
  const float across = WorldWidth(*driftArea);
  for (const Ref<LoopingMover>& drifter : drifters) {
    if (!drifter) continue;
    const auto own = drifter->transform().As<platform::engine::RectTransform>();
    // At a canvas scale of 1, an area 1400 wide and a note 180 wide give 1580, which takes the
    // note's centre from -790 to 790.
    drifter->distance = across + (own ? WorldWidth(*own) : 0.0f);
  }
}

void CampaignResultsScreen::Show(const end_ceremony::Results& results, int32_t rounds,
                                 const std::string& title) {
  for (const Ref<GameObject>& stack : stacks_) {
    if (stack) Object::Destroy(stack);
  }
  stacks_.clear();
  MoneyStackPanel::ClearAll();
  closed_ = false;
  shownFull_ = false;
  isFast = false;
  const std::vector<end_ceremony::ResultEntry> sorted = end_ceremony::SortedByPlace(results);
  const auto campaign = GameSession::Campaign();
  // Looks set on the screen take precedence; the running campaign's are used otherwise, and with
  // neither the mapping is null.
  const Ref<GuyMapping> mapping =
      looks ? looks : (campaign ? ReportLooks(*campaign) : Ref<GuyMapping>());
  const bool offline = !SceneLoader::State().IsCampaignGame;
  if (stackPrefab) {
    for (std::size_t i = 0; i < sorted.size() && i < campaign_results::kMostStacks; ++i) {
      const end_ceremony::ResultEntry& entry = sorted[i];
      const Ref<MoneyStackPanel> panel =
          Object::Instantiate(stackPrefab->As<MoneyStackPanel>(), stackParent);
      if (!panel) continue;
      const GuyMap look = FindLook(mapping, entry.Key);
      panel->SetOwner(Ref<CampaignResultsScreen>(this));
      // A negative user id marks an entry with no online user to look up, even in a campaign game.
      const bool skipOnline = offline || entry.UserId < 0;
      panel->SetUser(CampaignEndCeremony::GetParticipantName(entry), &look, entry.UserId,
                     skipOnline);
      // Without a portrait the frame stays empty (an online user's picture may still come).
      if (panel->portraitImage)
        panel->portraitImage->SetEnabled(look.portraitSprite || !skipOnline);
      panel->SetTarget(MoneyOf(entry));
      panel->SetCount(rounds);
      // Extras follow the place and not the position in the row, so entries sharing place 1 would
      // each get them.
      panel->SetShowExtras(entry.Place == 1);
      stacks_.push_back(panel->gameObject());
    }
  }
  if (titleText) titleText->SetText(CampaignText(campaign_results::kTitleKey));
  if (subtitle) {
    subtitle->parts = {
        {title, true, std::nullopt},
        {campaign_results::kParticipantsKey, false,
         std::vector<std::string>{campaign_results::kCountValue, std::to_string(sorted.size())}}};
    subtitle->separator = campaign_results::kSeparator;
    subtitle->Refresh();
  }
  if (timedLabel) timedLabel->ShowFormatted(rounds, campaign_results::kNoticeKey);
  ShowButtonText();
}

// True for an empty row, and a destroyed stack or one without a panel is passed over, so a missing
// stack prefab cannot keep the player from continuing.
bool CampaignResultsScreen::AllFull() const {
  return std::all_of(stacks_.begin(), stacks_.end(), [](const Ref<GameObject>& stack) {
    const auto panel = stack ? stack->GetComponent<MoneyStackPanel>() : Ref<MoneyStackPanel>();
    return !panel || panel->IsFull();
  });
}

void CampaignResultsScreen::GoOn() {
  if (closed_) return;
  if (!AllFull()) {
    isFast = true;
    return;
  }
  // Destroy takes effect only at the end of the frame, so a second press in the same frame still
  // arrives here; the flag turns it away.
  closed_ = true;
  // Moved into a local so that the member is already empty when the callback runs, and the call
  // does not depend on the screen being destroyed.
  const std::function<void()> next = std::move(then);
  then = nullptr;
  Object::Destroy(gameObject());
  if (next) next();
}

void CampaignResultsScreen::ShowButtonText() {
  if (!goOnLabel) return;
  goOnLabel->SetText(
      CampaignText(shownFull_ ? campaign_results::kContinueKey : campaign_results::kFasterKey));
}

void CampaignResultsScreen::Update() {
  // Latches on the first full frame: the label changes once, and the stacks are no longer polled
  // until Show clears the flag.
  if (shownFull_ || !AllFull()) return;
  shownFull_ = true;
  ShowButtonText();
}

Ref<CampaignResultsScreen> OpenCampaignResults(const end_ceremony::Results& results,
                                               std::function<void()> then) {
  const Ref<CampaignResultsScreen> screen = CampaignResultsScreen::Create();
  if (!screen) return {};
  screen->then = std::move(then);
  const auto campaign = GameSession::Campaign();
  // Without a running campaign the screen still opens, with 0 rounds and an empty title.
  const int32_t rounds =
      campaign ? campaign_results::RoundsPlayed(campaign->Round, campaign->Def().RoundCount()) : 0;
  screen->Show(results, rounds,
               campaign ? campaign_results::CampaignName(campaign->Def().Name) : std::string());
  return screen;
}

}  // namespace frontend
