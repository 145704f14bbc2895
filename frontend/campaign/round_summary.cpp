#include "frontend/campaign/round_summary.h"

#include <cmath>

#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/participant_row.h"
#include "frontend/campaign/prefab_panel.h"
#include "frontend/campaign/round_summary_card.h"
#include "frontend/ui/widgets/timed_label.h"
#include "platform/engine/core/object.h"

namespace frontend {

using platform::engine::Object;
using platform::engine::Ref;

int32_t RoundSummary::BestOf(const std::vector<double>& scores) {
  int32_t best = -1;
  for (std::size_t i = 0; i < scores.size(); ++i) {
    if (best < 0 || scores[i] > scores[static_cast<std::size_t>(best)]) {
      best = static_cast<int32_t>(i);
    }
  }
  return best;
}

void RoundSummary::ShowRound(int32_t shownRound) {
  round = shownRound;
  for (const Ref<RoundSummaryCard>& card : cards) {
    if (card) Object::Destroy(Ref<Object>(card->gameObject()));
  }
  cards.clear();
  Build();
  const int32_t year = PrefabPanel::YearOfRound(round);
  if (yearText) yearText->SetText(std::to_string(year));
  if (yearLabel) yearLabel->ShowFormatted(year, kYearKey);
  if (continueObject) continueObject->SetActive(true);
}

void RoundSummary::Build() {
  const auto campaign = CampaignUI::GetCampaign();
  if (!campaign || !cardPrefab) return;
  std::vector<double> scores;
  for (std::size_t i = 0; i < campaign->Participants.size(); ++i) {
    const simulation::Participant& p = *campaign->Participants[i];
    const Ref<RoundSummaryCard> card =
        Object::Instantiate(cardPrefab->As<RoundSummaryCard>(), cardParent);
    if (!card) continue;
    card->Reset();
    card->AddMoneyItem(p.LastResult);
    card->AddShopItems(campaign->Def(), p.OwnedItems);
    card->SetCount(p.Money());
    card->SetName(ParticipantRow::DisplayName(p, i == 0));
    if (card->colourGraphic) {
      const platform::engine::Color c = ParticipantRow::ColourOf(i);
      card->colourGraphic->SetColor({c.r * 0.35f, c.g * 0.35f, c.b * 0.35f, 1.0f});
    }
    card->SelectFrame(static_cast<int32_t>(i % RoundSummaryCard::kFrameCount) + 1);
    card->ShowMessage(p.IsOut ? "campaign.summary.out" : "");
    cards.push_back(card);
    scores.push_back(std::isfinite(p.LastResult) ? p.LastResult : 0.0);
  }
  const int32_t best = BestOf(scores);
  if (best >= 0 && static_cast<std::size_t>(best) < cards.size()) {
    cards[static_cast<std::size_t>(best)]->MarkCurrent();
  }
  if (!cards.empty()) cards.front()->Select();
}

void RoundSummary::ContinueCampaign() {
  CampaignUI* screen = CampaignUI::Instance();
  Object::Destroy(Ref<Object>(gameObject()));
  if (screen != nullptr) {
    if (screen->roundSummary.get() == this) screen->roundSummary = nullptr;
    screen->RaiseStateChanged();
  }
}

void RoundSummary::NextStep() {
  CampaignUI* screen = CampaignUI::Instance();
  const auto campaign = CampaignUI::GetCampaign();
  if (screen == nullptr || !campaign) {
    Object::Destroy(Ref<Object>(gameObject()));
    return;
  }
  if (screen->roundSummary.get() == this) screen->roundSummary = nullptr;
  // From the last round on there is no next level: the summary closes to the hub (entering the
  // round anew would bring this summary back, round after round).
  if (screen->CurrentRound() >= campaign->Def().RoundCount()) {
    Object::Destroy(Ref<Object>(gameObject()));
    screen->RaiseStateChanged();
    screen->ShowPanel(CampaignPanel::Kind::Hub);
    return;
  }
  const Ref<RoundSummary> self(this);
  gameObject()->SetActive(false);
  screen->OpenPrefabPanel()
      .Then([self] {
        if (self) Object::Destroy(Ref<Object>(self->gameObject()));
      })
      .ThenOrReport();
}

}  // namespace frontend
