/*
 * Fills one participant's row on the campaign screen and keeps its labels in step with the
 * simulation. Setup stores the participant and refreshes the row through CampaignList, which sets
 * the name, passes money and share on to CampaignStandingsView and SignedValueLabel, and finally
 * hides a row that is out. Subscribe repeats such refreshes on events, so it has to run after the
 * screen and participant are set. The busy flag is shared state: while CreateRowData counts the
 * money, other refreshes leave that label alone.
 */
#include "frontend/campaign/participant_row.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "frontend/app/online_data_cache.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/core/localization.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/menus/character_select_panel.h"
#include "frontend/ui/widgets/ui_theme.h"
#include "platform/engine/core/time.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::Ref;

// The index wraps around, so the first participant past the palette's end gets the first colour
// again.
Color ParticipantRow::ColourOf(std::size_t index) {
  // By their place in the campaign (the player first).
  return UiTheme::kParticipants[index % std::size(UiTheme::kParticipants)];
}

void ParticipantRow::Setup(const simulation::Campaign& campaign,
                           const simulation::Participant& shown, bool player) {
  participant = &shown;
  isPlayer = player;
  if (playerMarker) playerMarker->SetActive(player);
  if (colourGraphic) {
    // The place is found by address, so the participant passed in must be the campaign's own
    // object; a copy would match nothing and leave the colour unchanged.
    for (std::size_t i = 0; i < campaign.Participants.size(); ++i) {
      if (campaign.Participants[i].get() == &shown) colourGraphic->SetColor(ColourOf(i));
    }
  }
  if (nameText) nameText->SetText(DisplayName(shown));
  CampaignList::Refresh(*this, campaign);
}

void ParticipantRow::Show(const GuyMap& entry, const std::string& label, int32_t onlineId) {
  if (decorationB) decorationB->SetActive(true);
  if (decorationA) decorationA->SetActive(true);
  if (portraitImage) portraitImage->SetSprite(entry.portraitSprite);
  if (colourGraphic) colourGraphic->SetColor(entry.itemColor);
  if (nameText) {
    nameText->SetText(label);
    nameText->SetColor(entry.itemColor);
  }
  if (onlineId >= 0 && onlineView)
    OnlineDataCache::GetByIdThen(onlineView, onlineId).ThenOrReport();
}

std::string ParticipantRow::DisplayName(const simulation::Participant& participant) {
  // The player's participant is named by a fixed id as the computers are; its text is "You".
  return LocalizedName(participant.Name);
}

std::string ParticipantRow::LocalizedName(const std::string& name) {
  // A missing language or text falls back to the bare name; for a name "x" the key looked up is
  // "campaign.participant.x".
  if (!Localization::IsLoaded()) return name;
  const std::string key = kNameKeyPrefix + name;
  return Localization::HasKey(key) ? Localization::Get(key) : name;
}

void ParticipantRow::Subscribe() {
  if (screen != nullptr) {
    stateChanged_ = screen->StateChanged.Subscribe([this](const ScreenEventArgs&) {
      if (participant != nullptr) screen->RefreshRow(*participant);
    });
  }
  if (participant != nullptr) {
    // The participant outlives the row: the campaign is the session's for the screen's life.
    auto* shown = const_cast<simulation::Participant*>(participant);
    moneyChanged_ = shown->Changed.Subscribe([this] {
      // During a count the whole refresh is skipped, share included; the count's closing refresh
      // catches up.
      if (!busy) SignedValueLabel::Refresh(*this, true);
    });
  }
}

void ParticipantRow::HideWhenOut() {
  if (participant != nullptr && participant->IsOut) gameObject()->SetActive(false);
}

// Both handlers capture this row by raw pointer, so the subscriptions end with it.
void ParticipantRow::OnDestroy() {
  stateChanged_.Reset();
  moneyChanged_.Reset();
}

std::string SignedValueLabel::MoneyText(int32_t money) {
  return PlatformHelpers::FormatMoney(false, static_cast<float>(money));
}

void SignedValueLabel::Refresh(ParticipantRow& row, bool anyShare) {
  if (row.participant == nullptr) return;
  const int32_t money = row.participant->Money();
  if (row.moneyText && !row.busy) {
    row.moneyText->SetText(MoneyText(money));
    // Zero takes the positive colour.
    row.moneyText->SetColor(money < 0 ? row.negativeColour : row.positiveColour);
  }
  if (row.shareText) {
    row.shareText->gameObject()->SetActive(anyShare);
    const std::string share = std::to_string(row.participant->Share) + "%";
    row.shareText->SetText(
        Localization::IsLoaded()
            ? Localization::GetWithParams(
                  ParticipantRow::kShareFormatKey,
                  std::vector<std::string>{ParticipantRow::kShareValueName, share})
            : share);
  }
}

void CampaignStandingsView::Refresh(ParticipantRow& row, const simulation::Campaign& campaign) {
  bool anyShare = false;
  // One participant with a share above 0 is enough to show the label on a row, even one that reads
  // 0%.
  for (const auto& p : campaign.Participants) anyShare = anyShare || (p && p->Share > 0);
  SignedValueLabel::Refresh(row, anyShare);
}

platform::engine::IEnumerator CampaignStandingsView::CreateRowData(Ref<ParticipantRow> row,
                                                                   int32_t fromMoney) {
  if (!row || row->participant == nullptr) co_return;
  row->busy = true;
  const float started = platform::engine::Time::time();
  while (row && row->participant != nullptr) {
    const float t = std::clamp(
        (platform::engine::Time::time() - started) / ParticipantRow::kChangeSeconds, 0.0f, 1.0f);
    // Read anew each frame, so money that changes mid-count moves the target. From 100 to 40,
    // halfway through, the label shows 100 + (40 - 100) * 0.5 = 70.
    const double to = row->participant->Money();
    const double shown = static_cast<double>(fromMoney) + (to - fromMoney) * t;
    if (row->moneyText) {
      row->moneyText->SetText(
          SignedValueLabel::MoneyText(static_cast<int32_t>(std::lround(shown))));
    }
    // Checked after the label is written, so the exact final amount is shown before the loop ends.
    if (t >= 1.0f) break;
    co_yield nullptr;
  }
  // The row may have been destroyed while the coroutine was suspended.
  if (!row) co_return;
  // Cleared before the refresh, which would otherwise skip the money label and its sign colour.
  row->busy = false;
  SignedValueLabel::Refresh(*row, true);
}

void CampaignList::Refresh(ParticipantRow& row, const simulation::Campaign& campaign) {
  if (!row.gameObject()->activeInHierarchy() || row.participant == nullptr) return;
  if (row.nameText && !row.nameFromMember)
    row.nameText->SetText(ParticipantRow::DisplayName(*row.participant));
  CampaignStandingsView::Refresh(row, campaign);
  // Comes last because it can deactivate the row, after which further refreshes stop at the active
  // check above.
  row.HideWhenOut();
}

}  // namespace frontend
