#pragma once

// ParticipantInfo: a small panel about one campaign participant: its localised name, money, a
// value (its share, or a rounded zero in the money mode), its look (portrait, colour) and a line
// of text it says: a quote about another participant or itself, a numbered line with an amount,
// or one of its quotes at random.
//
//   info->Show(looks, participant, /*highlight=*/true, ParticipantInfo::kShareMode);
//   info->ShowRandomQuote();
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "frontend/menus/character_select_panel.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "simulation/campaign/participant.h"

namespace frontend {

class ParticipantInfo final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(ParticipantInfo);

  static constexpr int32_t kShareMode = 0;
  static constexpr int32_t kMoneyMode = 1;
  static constexpr const char* kNamePrefix = "campaign.participant.";
  static constexpr const char* kShareSuffix = "%";
  static constexpr const char* kOtherQuoteKey = "campaign.quote.other.";
  static constexpr const char* kOwnQuoteKey = "campaign.quote.own.";
  static constexpr const char* kLinePrefix = "campaign.line.";
  static constexpr const char* kQuotePrefix = "campaign.quote.";
  static constexpr const char* kSeparator = ".";

  platform::engine::Ref<platform::engine::Sprite> spriteA1;
  platform::engine::Ref<platform::engine::Sprite> spriteB1;
  platform::engine::Ref<platform::engine::Sprite> spriteA2;
  platform::engine::Ref<platform::engine::Sprite> spriteB2;
  platform::engine::Ref<platform::engine::Image> firstImage;
  platform::engine::Ref<platform::engine::Image> secondImage;
  platform::engine::Ref<platform::engine::Text> nameText;
  platform::engine::Ref<platform::engine::Text> moneyText;
  platform::engine::Ref<platform::engine::Text> valueText;
  platform::engine::Ref<platform::engine::Text> infoText;
  platform::engine::Ref<platform::engine::Image> portraitImage;
  platform::engine::Ref<platform::engine::Graphic> colourGraphic;
  platform::engine::Ref<platform::engine::Image> secondPortrait;
  const simulation::Participant* shown = nullptr;

  // `looks` may be null (the look stays as it is).
  void Show(const GuyMapping* looks, const simulation::Participant& participant, bool highlight,
            int32_t mode);
  void ShowQuoteFor(const simulation::Participant& participant);
  void ShowRandomLine(int32_t amount);
  void ShowRandomQuote();

  // The quote keys of a name: the base key when the language has it, then its numbered keys.
  static std::vector<std::string> QuoteCandidates(
      const std::string& name, const std::function<bool(const std::string&)>& hasKey,
      const std::function<std::vector<std::string>(const std::string&)>& numbered);
};

}  // namespace frontend
