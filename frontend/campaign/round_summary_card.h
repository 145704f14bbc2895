#pragma once

// RoundSummaryCard: one card of the round summary: who played (name, portrait colour), what the
// round brought them as short item lines (money, offers, shop items; six at most, each with a
// press-and-hold tooltip), a count, an optional message, the card's frame, and whether it is the
// round's best (MarkCurrent) or the selected card.
//
//   card->Reset();
//   card->AddMoneyItem(12500.0f);                  // nothing for 1 or less
//   card->AddShopItems(campaign, player.OwnedItems);
//   card->SetCount(player.Money());
//   card->SelectFrame(2);                          // 1 to 4; others are refused
//
// Names come from players: a name is shown as plain text, never as markup. Main thread only.

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/event_trigger.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "simulation/campaign/campaign.h"

namespace frontend {

class RoundSummaryCard final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(RoundSummaryCard);

  static constexpr int32_t kMaxItems = 6;
  static constexpr int32_t kFrameCount = 4;
  static constexpr const char* kMoneyKey = "campaign.summary.money";
  static constexpr const char* kMoneyValueName = "money";
  static constexpr const char* kMoneyIconKey = "money";
  static constexpr const char* kOfferPrefix = "campaign.offer.";
  static constexpr const char* kShopSeparator = ": ";
  static constexpr const char* kMessageTitleSuffix = ".title";
  static constexpr const char* kMessageTextSuffix = ".text";

  // Scene wiring.
  platform::engine::Ref<platform::engine::Button> playButton;
  platform::engine::Ref<platform::engine::Graphic> colourGraphic;
  platform::engine::Ref<platform::engine::Text> nameText;
  platform::engine::Ref<platform::engine::Text> countText;
  platform::engine::Ref<platform::engine::Transform> itemParent;
  platform::engine::Ref<platform::engine::Image> frameImage;
  platform::engine::Ref<platform::engine::Sprite> frameSprites[kFrameCount];
  platform::engine::Ref<platform::engine::GameObject> selectionObject;
  platform::engine::Ref<platform::engine::GameObject> currentMarker;
  platform::engine::Ref<platform::engine::GameObject> currentMarkerB;
  platform::engine::Ref<platform::engine::Image> messageIcon;
  platform::engine::Ref<platform::engine::Text> messageText;
  platform::engine::Ref<platform::engine::GameObject> messageRoot;
  platform::engine::Ref<platform::engine::EventTrigger> messageTrigger;
  platform::engine::Ref<platform::engine::GameObject> messageTooltip;
  platform::engine::Ref<platform::engine::Text> messageTooltipText;
  platform::engine::Ref<platform::engine::AudioSource> messageSound;
  platform::engine::Ref<platform::engine::GameObject> itemTooltip;
  platform::engine::Ref<platform::engine::Text> itemTooltipText;
  platform::engine::Ref<platform::engine::AudioSource> itemSound;
  // One item line: an image with an event trigger, its first child the marker.
  platform::engine::Ref<platform::engine::Prefab> itemPrefab;
  std::map<std::string, platform::engine::Ref<platform::engine::Sprite>> icons;
  // What the round summary's reveal moves and shows (any may be missing). `body` is the part
  // that slides: the card's own rectangle stays where its parent's layout puts it.
  platform::engine::Ref<platform::engine::Canvas> canvas;
  platform::engine::Ref<platform::engine::RectTransform> body;
  platform::engine::Ref<platform::engine::AudioSource> slideSound;
  platform::engine::Ref<platform::engine::ParticleSystem> particles;
  platform::engine::Ref<platform::engine::GameObject> stamp;
  platform::engine::Ref<platform::engine::Image> stampImage;
  platform::engine::Ref<platform::engine::Image> stampSpriteImage;
  platform::engine::Ref<platform::engine::Graphic> tintGraphic;
  platform::engine::Ref<platform::engine::AudioSource> stampSound;
  platform::engine::Ref<platform::engine::GameObject> ribbonGroup;
  platform::engine::Ref<platform::engine::RectTransform> ribbons[2];
  platform::engine::Ref<platform::engine::RectTransform> slidingRects[2];
  platform::engine::Ref<platform::engine::GameObject> badge;
  platform::engine::Ref<platform::engine::AudioSource> winnerSound;

  // State.
  int32_t itemCount = 0;
  bool IsMessageShown = false;
  bool IsCurrent = false;
  bool selected = false;

  void Reset();
  void AddMoneyItem(float amount);
  // Stops at the first offer whose template the definition lacks (an error line).
  void AddOfferItems(const simulation::CampaignDefinition& definition,
                     const std::vector<simulation::PricedOffer>& offers);
  void AddShopItems(const simulation::CampaignDefinition& definition,
                    const std::vector<std::string>& ids);
  // Plain text, whatever the name holds.
  void SetName(const std::string& name);
  void SetCount(int32_t value);
  void ShowMessage(const std::string& key);
  void SetButtonAction(std::function<void()> action);
  void Select();
  // Throws std::out_of_range outside 1 .. 4.
  void SelectFrame(int32_t index);
  void MarkCurrent();
  // The lines added, in order.
  const std::vector<std::string>& ItemTexts() const { return itemTexts_; }

  // A name as plain text for a rich-text label.
  static std::string EscapeMarkup(const std::string& text);

 protected:
  void Start() override;

 private:
  platform::engine::Ref<platform::engine::GameObject> AddLine(const std::string& iconKey,
                                                              const std::string& text);
  void AddTooltipTrigger(const std::string& text, platform::engine::EventTrigger& trigger,
                         platform::engine::Ref<platform::engine::GameObject> tooltip,
                         platform::engine::Ref<platform::engine::Text> tooltipText,
                         platform::engine::Ref<platform::engine::AudioSource> sound);

  std::vector<std::string> itemTexts_;
};

}  // namespace frontend
