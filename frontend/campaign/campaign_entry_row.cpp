/*
 * Turns one level slot into a row with a number, a bar and a marker, or into its placeholder. Show
 * keeps a copy of the slot, so that Refresh can force the row open later without being given the
 * slot again. The bar's colour is found in three steps: the holder of the slot, the holder's name
 * in the palette, then a brightened version of that colour.
 */
#include "frontend/campaign/campaign_entry_row.h"

#include <algorithm>

#include "frontend/campaign/campaign_ui.h"

namespace frontend {

using platform::engine::Color;

Color CampaignColourPalette::Find(const std::string& name) const {
  for (const Entry& entry : Entries) {
    if (entry.Name == name) return entry.Colour;
  }
  return Color(0, 0, 0, 0);
}

int32_t CampaignEntryRow::ShownValue(int32_t price) {
  return std::clamp(price / 1000, 0, kMaxShownValue);
}

// A blue with v = 0.2 first becomes 0.25 + 0.15 = 0.4 and is then raised to 0.6; a red of the same
// brightness stays at 0.4. Black ends as a dark grey.
Color CampaignEntryRow::BarColour(Color participant) {
  float h = 0;
  float s = 0;
  float v = 0;
  Color::RGBToHSV(participant, h, s, v);
  v = 0.25f + 0.75f * v;
  if (h > 0.56f && h < 0.67f) v = std::max(v, 0.6f);
  return Color::HSVToRGB(h, s, v);
}

// A participant now standing on the slot goes before the recorded owner, so the name is compared
// after the first loop has found nobody. Returns null when neither matches.
const simulation::Participant* CampaignEntryRow::FindParticipant(
    const simulation::Campaign& campaign, const simulation::CampaignLevel& entry) {
  for (std::size_t i = 0; i < campaign.Participants.size(); ++i) {
    const auto& p = campaign.Participants[i];
    if (p && p->LevelIndex >= 0 &&
        static_cast<std::size_t>(p->LevelIndex) < campaign.Levels.size() &&
        campaign.Levels[static_cast<std::size_t>(p->LevelIndex)].Number == entry.Number) {
      return p.get();
    }
  }
  if (entry.OwnerName.empty()) return nullptr;
  for (const auto& p : campaign.Participants) {
    if (p && p->Name == entry.OwnerName) return p.get();
  }
  return nullptr;
}

void CampaignEntryRow::Show(const simulation::CampaignLevel& entry, bool onlyWhenForced,
                            const CampaignColourPalette* palette) {
  entry_ = entry;
  const auto setActive = [](const auto& ref, bool active) {
    if (ref) ref->gameObject()->SetActive(active);
  };
  // A caller that wants forced rows alone gets an empty row here, without even the placeholder.
  if (onlyWhenForced && !forced_) {
    if (placeholder) placeholder->SetActive(false);
    setActive(bar, false);
    return;
  }
  if (entry.CompletedRound.has_value() || forced_) {
    if (placeholder) placeholder->SetActive(false);
    const int32_t shown = ShownValue(entry.Price);
    if (valueLabel) valueLabel->SetText(std::to_string(shown));
    if (bar) {
      // A shown value of 250 adds 2.5 steps: with the default scales the bar is 3.5 wide.
      bar->transform()->SetLocalScale(baseScale + scaleStep * (static_cast<float>(shown) / 100.0f));
    }
    if (marker) marker->SetActive(entry.Flag);
    if (palette != nullptr && bar) {
      const auto campaign = CampaignUI::GetCampaign();
      const simulation::Participant* owner = campaign ? FindParticipant(*campaign, entry) : nullptr;
      if (owner != nullptr && !owner->Name.empty()) {
        bar->SetColor(BarColour(palette->Find(owner->Name)));
      }
    }
    setActive(bar, true);
    return;
  }
  if (placeholder) placeholder->SetActive(true);
  setActive(bar, false);
}

// The force stays on for later calls of Show as well. No palette is passed, so the bar keeps the
// colour it has.
void CampaignEntryRow::Refresh() {
  forced_ = true;
  if (entry_) Show(*entry_, false, nullptr);
}

}  // namespace frontend
