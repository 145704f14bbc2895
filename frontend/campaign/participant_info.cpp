/*
 * Writes one participant's data into whichever widgets are wired up and composes the localisation
 * keys for what it says. Show comes first: it keeps a plain pointer to the participant in `shown`,
 * and the speaking methods return while that is null and build their keys from its name. The
 * participant therefore has to outlive the panel's use of it.
 */
#include "frontend/campaign/participant_info.h"

#include "frontend/campaign/campaign_text.h"
#include "frontend/core/localization.h"
#include "frontend/core/platform_helpers.h"
#include "platform/engine/core/random.h"

namespace frontend {

void ParticipantInfo::Show(const GuyMapping* looks, const simulation::Participant& participant,
                           bool highlight, int32_t mode) {
  if (firstImage) firstImage->SetSprite(highlight ? spriteB1 : spriteB2);
  if (secondImage) secondImage->SetSprite(highlight ? spriteA1 : spriteA2);
  if (nameText) nameText->SetText(CampaignText(kNamePrefix + participant.Name));
  if (moneyText) {
    moneyText->SetText(
        PlatformHelpers::FormatMoney(false, static_cast<float>(participant.Money())));
  }
  if (valueText) {
    if (mode == kMoneyMode) {
      valueText->SetText(PlatformHelpers::FormatMoneyRounded(0.0f));
    } else if (mode == kShareMode) {
      valueText->SetText(std::to_string(participant.Share) + kShareSuffix);
    }
  }
  if (looks != nullptr) {
    for (const GuyMap& entry : looks->entries) {
      // The first entry with the name wins; when none matches, the look of the previous
      // participant stays.
      if (entry.key != participant.Name) continue;
      if (portraitImage) portraitImage->SetSprite(entry.portraitSprite);
      if (colourGraphic) colourGraphic->SetColor(entry.itemColor);
      if (secondPortrait) secondPortrait->SetSprite(entry.portraitSprite);
      break;
    }
  }
  shown = &participant;
}

void ParticipantInfo::ShowQuoteFor(const simulation::Participant& participant) {
  if (!infoText || shown == nullptr) return;
  // Told apart by address, not by name, so a copy of the shown participant counts as another. The
  // key ends in the speaker's name, that of `shown`, not the name of the one passed in.
  const char* key = &participant != shown ? kOtherQuoteKey : kOwnQuoteKey;
  infoText->SetText(CampaignText(key + shown->Name));
}

void ParticipantInfo::ShowRandomLine(int32_t amount) {
  if (shown == nullptr) return;
  if (infoText) {
    // The upper bound is exclusive, as the index drawn in ShowRandomQuote relies on, so this gives
    // 1 or 2: "campaign.line.Ada.1" or "campaign.line.Ada.2" for Ada.
    const int32_t pick = platform::engine::Random::Range(1, 3);
    infoText->SetText(CampaignText(kLinePrefix + shown->Name + kSeparator + std::to_string(pick)));
  }
  if (valueText)
    valueText->SetText(PlatformHelpers::FormatMoneyRounded(static_cast<float>(amount)));
}

std::vector<std::string> ParticipantInfo::QuoteCandidates(
    const std::string& name, const std::function<bool(const std::string&)>& hasKey,
    const std::function<std::vector<std::string>(const std::string&)>& numbered) {
  const std::string base = kQuotePrefix + name;
  std::vector<std::string> candidates;
  if (hasKey(base)) candidates.push_back(base);
  for (std::string& key : numbered(base + kSeparator)) candidates.push_back(std::move(key));
  return candidates;
}

void ParticipantInfo::ShowRandomQuote() {
  if (!infoText || shown == nullptr || !Localization::IsLoaded()) return;
  const std::vector<std::string> candidates = QuoteCandidates(
      shown->Name, [](const std::string& key) { return Localization::HasKey(key); },
      [](const std::string& prefix) { return Localization::GetNumberedKeys(prefix); });
  // A participant without quotes says nothing new.
  if (candidates.empty()) return;
  // The empty list has been turned away above, so the range holds at least index 0.
  const int32_t pick = platform::engine::Random::Range(0, static_cast<int32_t>(candidates.size()));
  infoText->SetText(Localization::Get(candidates[static_cast<std::size_t>(pick)]));
}

}  // namespace frontend
