/*
 * Shows the player's artifact collection beside the round's buy and sell offers. Open reads the
 * campaign and requests the offers, which come back through SetOffers and cause a full redraw.
 * Each entry's Count is a copy of the player's own count; the header, claim button and status line
 * work from these copies, so the entries are refreshed before them. A click on an offer is checked
 * here, carried out by whoever handles the screen's trade event, and then shown by updating the
 * affected entry and slots. The panel itself changes neither money nor artifact counts.
 */
#include "frontend/campaign/campaign_artifact_panel.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

#include "base/logging.h"
#include "frontend/app/achievements.h"
#include "frontend/app/game_session.h"
#include "frontend/app/scene_loader.h"
#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/core/localization.h"
#include "frontend/core/platform_helpers.h"
#include "simulation/campaign/campaign.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::Color32;

namespace {

std::string LowerArtifactKey(std::string key) {
  // The lambda takes an unsigned char because std::tolower is undefined for negative values, which
  // a plain char can hold.
  std::transform(key.begin(), key.end(), key.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return key;
}

Color ArtifactColour(Color32 c) {
  // Maps byte channels to the 0 to 1 range: 51 becomes 0.2 and 255 becomes 1.
  return Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
}

void SetArtifactText(const platform::engine::Ref<platform::engine::Text>& text,
                     const std::string& value) {
  if (text) text->SetText(value);
}

}  // namespace

void CampaignArtifactPanel::SetEntries(const std::vector<std::string>& keys) {
  // Keys are paired with entries by position, and surplus ones on either side are left alone. They
  // are stored in lower case because SetArtifactCount looks them up that way.
  for (std::size_t i = 0; i < entries.size() && i < keys.size(); ++i) {
    entries[i].Key = LowerArtifactKey(keys[i]);
  }
}

int32_t CampaignArtifactPanel::DefinitionArtifactCount() const {
  if (!campaign || !campaign->Definition || !campaign->Def().Artifacts) return 0;
  return static_cast<int32_t>(campaign->Def().Artifacts->size());
}

int32_t CampaignArtifactPanel::PlayerCount(const std::string& key) const {
  if (!campaign || campaign->Participants.empty()) return 0;
  const auto& counts = campaign->Player().ArtifactCounts;
  // The key is matched exactly, without lower-casing; an artifact the player has no record of
  // counts as 0.
  const auto found = counts.find(key);
  return found == counts.end() ? 0 : found->second;
}

void CampaignArtifactPanel::PlayOnce(
    const platform::engine::Ref<platform::engine::AudioClip>& clip) {
  if (audioSource && clip) audioSource->PlayOneShot(clip);
}

void CampaignArtifactPanel::Open() {
  // The offers and the campaign are read at each opening: the round's deals (and which of them
  // were taken) are the saved game's, and can have changed since the last.
  campaign = GameSession::Campaign();
  // Dropped first, so that without a subscriber or an answer the slots are hidden rather than
  // showing the last opening's offers.
  offers.reset();
  CampaignUI* screen = CampaignUI::Instance();
  if (screen != nullptr && screen->ArtifactOffersRequested.HasSubscribers()) {
    // The answer may come during the event or later, so the callback holds a Ref and checks that
    // the panel still exists.
    const platform::engine::Ref<CampaignArtifactPanel> self(this);
    screen->ArtifactOffersRequested.Raise(
        OfferListRequestArgs{[self](std::vector<ArtifactOffer> list) {
          if (self) self->SetOffers(std::move(list));
        }});
  }
  // Drawn without waiting for the offers; SetOffers draws again when they arrive.
  RefreshAll();
  if (stageText) {
    stageText->SetText(CampaignText(kStageKey, {kStageValue, std::to_string(StageTarget() + 1)}));
  }
  RefreshClaimButton();
  RefreshStatus();
  // The full collection: every artifact of the definition held at least once.
  if (campaign && !campaign->Participants.empty()) {
    const auto& counts = campaign->Player().ArtifactCounts;
    const bool all = std::all_of(counts.begin(), counts.end(),
                                 [](const auto& held) { return held.second != 0; });
    // The count has to be above 0 because all_of is true for an empty map: a campaign without
    // artifacts would otherwise unlock the achievement.
    if (DefinitionArtifactCount() > 0 &&
        static_cast<int32_t>(counts.size()) == DefinitionArtifactCount() && all) {
      Achievements::Unlock(kCollectionAchievement);
    }
  }
}

int32_t CampaignArtifactPanel::StageTarget() const {
  if (!campaign || !campaign->Definition) return -1;
  const int32_t stages = static_cast<int32_t>(campaign->Def().Stages.size());
  // Clamped to -1 up to the last stage, and -1 then stands for the last stage too. With 3 stages,
  // index 1 stays 1, while 5 and -1 both give 2. With no stages the result is -1.
  const int32_t target = std::max(-1, std::min(stages - 1, campaign->GetCurrentStageIndex()));
  return target == -1 ? stages - 1 : target;
}

void CampaignArtifactPanel::SetOffers(std::vector<ArtifactOffer> list) {
  offers = std::move(list);
  RefreshAll();
}

void CampaignArtifactPanel::RefreshAll() {
  SetArtifactText(titleTextA, CampaignText(kTitleKeyA));
  SetArtifactText(titleTextB, CampaignText(kTitleKeyB));
  // The order matters: the header counts held artifacts from the entries, which
  // RefreshArtifactCounts has to fill first.
  BuildOfferSlots();
  RefreshArtifactCounts();
  RefreshHeader();
}

void CampaignArtifactPanel::RefreshHeader() {
  if (campaign && !campaign->Participants.empty()) {
    const simulation::Participant& player = campaign->Player();
    // The player's own collection, said to the player ("Your collection"), not by the inner name.
    SetArtifactText(playerNameText, CampaignText(kPlayerNameKey));
    SetArtifactText(moneyText,
                    PlatformHelpers::FormatMoney(false, static_cast<float>(player.Money())));
  }
  // The total is the number of entries on the panel, not the definition's artifact count, and it
  // is shown even without a campaign.
  SetArtifactText(heldCountText, std::to_string(CountHeldArtifacts()) + kCountSeparator +
                                     std::to_string(entries.size()));
}

int32_t CampaignArtifactPanel::StageGoal(int32_t goal) const {
  const int32_t total = DefinitionArtifactCount();
  // A goal of 5 in a campaign of 3 artifacts becomes 3; when the definition lists none, the goal
  // is left unchanged.
  return total > 0 ? std::min(goal, total) : goal;
}

int32_t CampaignArtifactPanel::CountHeldArtifacts() const {
  // Counts different artifacts, not copies: three of one kind add 1. The result is only as fresh
  // as the last update of the entries.
  return static_cast<int32_t>(
      std::count_if(entries.begin(), entries.end(), [](const auto& e) { return e.Count > 0; }));
}

bool CampaignArtifactPanel::IsCollectionComplete() const {
  if (!campaign || campaign->Participants.empty()) return false;
  const auto& counts = campaign->Player().ArtifactCounts;
  // The first test uses the panel's entries, the second the player's own map, where a key can
  // remain with a count of 0. A level in progress makes the answer false even with everything
  // held.
  return CountHeldArtifacts() == DefinitionArtifactCount() &&
         std::all_of(counts.begin(), counts.end(), [](const auto& c) { return c.second > 0; }) &&
         !campaign->LevelInProgress;
}

void CampaignArtifactPanel::RefreshClaimButton() {
  if (!claimButton) return;
  const bool linked = campaign && !campaign->Participants.empty() && campaign->Player().HasLevel();
  // Once the player has a level there is nothing more to claim, so the button goes even though the
  // collection is complete.
  claimButton->SetActive(IsCollectionComplete() && !linked);
}

void CampaignArtifactPanel::RefreshStatus() {
  if (!statusText || !campaign || campaign->Participants.empty()) return;
  const int32_t held = CountHeldArtifacts();
  const int32_t stage = campaign->GetCurrentStageIndex();
  const char* key = kStageTwoBusyKey;
  // The first match wins: a decided campaign comes before a complete collection, and that before
  // the stage texts. A stage index outside 0 to 2 keeps the key set above.
  if (campaign->HasPlayerWon()) {
    key = kWonKey;
  } else if (campaign->HasPlayerLost()) {
    key = kLostKey;
  } else if (IsCollectionComplete()) {
    key = campaign->Player().HasLevel() ? kCompleteLinkedKey : kCompleteKey;
  } else if (stage == 2) {
    key = campaign->LevelInProgress ? kStageTwoBusyKey : kStageTwoKey;
  } else if (stage == 1) {
    key = held < StageGoal(kStageOneGoal) ? kStageOneShortKey : kStageOneReachedKey;
  } else if (stage == 0) {
    key = held < StageGoal(kStageZeroGoal) ? kStageZeroShortKey : kStageZeroReachedKey;
  }
  // The stage texts name their goal: a campaign of fewer artifacts never asks for more than it
  // has.
  const int32_t goal = StageGoal(stage == 1 ? kStageOneGoal : kStageZeroGoal);
  // The goal is passed with each key, so the text decides whether to use it.
  statusText->SetText(CampaignText(key, {std::string(kGoalParameter), std::to_string(goal)}));
}

void CampaignArtifactPanel::BuildOfferSlots() {
  for (std::size_t i = 0; i < offerSlots.size(); ++i) {
    ArtifactOfferSlot& slot = offerSlots[i];
    // Slots past the end of the list are hidden, and offers past the last slot are not shown.
    if (!offers || i >= offers->size()) {
      if (slot.Root) slot.Root->SetActive(false);
      continue;
    }
    const ArtifactOffer& offer = (*offers)[i];
    // A taken offer stays hidden for the life of the list.
    if (slot.Root) slot.Root->SetActive(!offer.Taken);
    SetArtifactText(slot.TitleText, CampaignText(offer.TitleKey));
    SetArtifactText(slot.NameText, CampaignText(kNamePrefix + offer.Key));
    const bool sell = offer.Kind == ArtifactOffer::kSell;
    SetArtifactText(slot.KindText,
                    CampaignText(std::string(kKindPrefix) + (sell ? kSellSuffix : kBuySuffix)));
    if (slot.KindText) slot.KindText->SetColor(ArtifactColour(sell ? sellColour : buyColour));
    SetArtifactText(slot.PriceText,
                    PlatformHelpers::FormatMoneyRounded(static_cast<float>(offer.Price)));
    // The icon comes from the entry with exactly the offer's key; without a match the slot keeps
    // the sprite it had.
    for (const ArtifactEntryView& entry : entries) {
      if (entry.Key != offer.Key) continue;
      if (slot.Icon) slot.Icon->SetSprite(entry.OfferSprite);
      break;
    }
  }
  // Comes after the loop because it judges by which slot roots are active.
  RefreshNoOffers();
}

void CampaignArtifactPanel::RefreshNoOffers() {
  if (!noOffersText) return;
  // Under the offers' title: a line that says there are none rather than an empty row.
  const bool any =
      std::any_of(offerSlots.begin(), offerSlots.end(),
                  [](const ArtifactOfferSlot& s) { return s.Root && s.Root->activeSelf(); });
  noOffersText->SetText(CampaignText(kNoOffersKey));
  noOffersText->gameObject()->SetActive(!any);
}

void CampaignArtifactPanel::RefreshArtifactCounts() {
  // Everything goes back to empty first, since the player's map need not name artifacts that were
  // never held; those would keep an old count.
  ResetArtifactEntries();
  if (!campaign || campaign->Participants.empty()) return;
  for (const auto& [key, count] : campaign->Player().ArtifactCounts) SetArtifactCount(key, count);
}

void CampaignArtifactPanel::ResetArtifactEntries() {
  for (ArtifactEntryView& entry : entries) {
    SetArtifactText(entry.NameText, CampaignText(kNamePrefix + entry.Key));
    if (entry.Icon) entry.Icon->SetSprite(entry.EmptySprite);
    entry.Count = 0;
    SetArtifactText(entry.CountText, kEmptyCount);
    if (entry.HeldMark) entry.HeldMark->SetActive(false);
  }
  // Any full refresh therefore also returns the detail area to its default text.
  ShowArtifactDetail(nullptr);
}

void CampaignArtifactPanel::SetArtifactCount(const std::string& key, int32_t count) {
  const std::string lower = LowerArtifactKey(key);
  for (ArtifactEntryView& entry : entries) {
    if (entry.Key != lower) continue;
    entry.Count = count;
    SetArtifactText(entry.CountText, std::to_string(count));
    if (entry.Icon) entry.Icon->SetSprite(count > 0 ? entry.HeldSprite : entry.EmptySprite);
    if (entry.HeldMark) entry.HeldMark->SetActive(count > 0);
    return;
  }
  // A held artifact without an entry is logged and skipped, so the rest of the collection still
  // shows.
  base::GetLogger("CampaignArtifactPanel")->warn("CampaignArtifactPanel: no entry for '{}'", key);
}

void CampaignArtifactPanel::ShowArtifactDetail(const std::string* key) {
  const ArtifactEntryView* found = nullptr;
  // A null key asks for the default text, and a key that matches no entry ends there too.
  if (key != nullptr) {
    for (const ArtifactEntryView& entry : entries) {
      if (entry.Key == *key) {
        found = &entry;
        break;
      }
    }
  }
  if (found != nullptr) {
    SetArtifactText(detailText, kDetailOpen + CampaignText(kNamePrefix + found->Key) +
                                    kDetailClose + CampaignText(kDescriptionPrefix + found->Key));
    if (detailValueArea) detailValueArea->SetActive(true);
    SetArtifactText(valueText,
                    CampaignText(kValueLabelKey) + kValueSeparator + std::to_string(found->Value));
    PlayOnce(artifactDetailSound);
    return;
  }
  // "Tap one" reads "click one" where the player points with a mouse.
  const std::string desktop = std::string(kDefaultDescriptionKey) + kDesktopSuffix;
  // The mouse wording is used only where the language has that string; otherwise the general one
  // serves.
  const bool mouse = PlatformHelpers::UsesMouse() && Localization::HasKey(desktop);
  SetArtifactText(detailText, kDetailOpen + CampaignText(kDefaultTitleKey) + kDefaultDetailClose +
                                  CampaignText(mouse ? desktop : kDefaultDescriptionKey));
  if (detailValueArea) detailValueArea->SetActive(false);
  PlayOnce(defaultDetailSound);
}

void CampaignArtifactPanel::OnOfferClicked(int32_t index) {
  // Guards against a click before any offers have arrived and against an index past the list.
  if (!offers || index < 0 || static_cast<std::size_t>(index) >= offers->size()) return;
  ArtifactOffer& offer = (*offers)[static_cast<std::size_t>(index)];
  if (offer.Taken) return;
  CampaignUI* screen = CampaignUI::Instance();
  const bool known = campaign && !campaign->Participants.empty();
  // The controller answers during the event, and only for a trade it made: an offer nobody
  // traded stays on offer.
  bool traded = false;
  if (offer.Kind == ArtifactOffer::kBuy && known) {
    // Money equal to the price is enough. Too little ends the click without a request or a
    // message.
    if (campaign->Player().Money() < offer.Price) return;
    if (screen != nullptr) {
      // The callback refers to a local variable, so a subscriber must call it before Raise returns
      // and must not keep it.
      screen->ArtifactBuyRequested.Raise(
          ArtifactTradeArgs{[&traded] { traded = true; }, offer.Key, offer.Price});
    }
    if (!traded) return;
    PlayOnce(purchaseSound);
  } else if (offer.Kind == ArtifactOffer::kSell && known) {
    // The last of a full collection is kept.
    if (CountHeldArtifacts() == DefinitionArtifactCount() && PlayerCount(offer.Key) == 1) {
      // With all artifacts held, a count of 1 is refused here, while a count of 2 can be sold down
      // to 1.
      if (statusText) statusText->SetText(CampaignText(kKeepLastKey));
      return;
    }
    if (PlayerCount(offer.Key) > 0 && screen != nullptr) {
      screen->ArtifactSellRequested.Raise(
          ArtifactTradeArgs{[&traded] { traded = true; }, offer.Key, offer.Price});
    }
    if (!traded) return;
  } else {
    return;
  }
  // Reached only after a confirmed trade. The mark makes further clicks on this offer return early
  // and keeps its slot hidden when the slots are rebuilt.
  offer.Taken = true;
  const std::size_t slot = static_cast<std::size_t>(index);
  if (slot < offerSlots.size() && offerSlots[slot].Root) offerSlots[slot].Root->SetActive(false);
  // Read from the campaign after the event, so it already includes the trade.
  const int32_t left = PlayerCount(offer.Key);
  // When the last copy is gone, the other visible slots with the same key are hidden as well,
  // whichever kind they are.
  if (left == 0) {
    for (std::size_t i = 0; i < offerSlots.size() && i < offers->size(); ++i) {
      if ((*offers)[i].Key == offer.Key && offerSlots[i].Root && offerSlots[i].Root->activeSelf()) {
        offerSlots[i].Root->SetActive(false);
      }
    }
  }
  // The entry is updated before the calls below, because the held count, the claim button and the
  // status are all worked out from the entries.
  SetArtifactCount(offer.Key, left);
  RefreshHeader();
  RefreshClaimButton();
  RefreshStatus();
  // Last, since slots may have been hidden above and the line for no offers depends on them.
  RefreshNoOffers();
}

void CampaignArtifactPanel::Close() {
  gameObject()->SetActive(false);
  // The screen may already be gone when the panel closes, so it is looked up and checked.
  if (CampaignUI* screen = CampaignUI::Instance()) screen->UnmuteAll();
}

void CampaignArtifactPanel::PlaySpecialLevel() {
  // Set before the launch, so the flag is in place by the time the loader starts the game.
  GameSession::SetFlag(true);
  SceneLoader::LaunchCampaignMenuGame();
}

}  // namespace frontend
