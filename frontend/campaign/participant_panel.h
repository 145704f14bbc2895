#pragma once

// ParticipantPanel: the card of one campaign participant on the campaign screen: name, money
// (counting smoothly towards its value, red-brown at 0 and above, dark red below), share, time
// extensions left, and one item row per shop item of the definition, grouped by the item's kind
// (its category) with each category's completion. A row's picture stays hidden until the
// participant owns the item and the card has revealed it. After a round's purchases the screen
// queues the buyers' names (CampaignUI::revealQueue) and starts each card's PlayPurchaseReveal, as
// it does for a purchase the player makes on the screen (RevealPurchase):
// the card waits for its turn, slides open, reveals the owned items one by one (the one just bought
// with a pop and a sound) while the money counts down by their prices, slides closed and hands the
// turn on. A click slides the card, or skips a reveal that waits for its turn.
//
//   card->Setup(campaign, looks, participant, isPlayer);
//   screen->revealQueue.Enqueue(participant.Name);
//   card->StartCoroutine(card->PlayPurchaseReveal(campaign, "item.id"));
//
// The rules (percentages, the money count, whose turn it is, what a click does) are charts::
// functions. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/event.h"
#include "frontend/campaign/round_report_panel.h"
#include "frontend/ui/widgets/text_string_dictionary.h"
#include "frontend/ui/widgets/ui_theme.h"
#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/color.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/vector2.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

namespace simulation {
class Campaign;
class Participant;
struct ShopItem;
}  // namespace simulation

namespace frontend {

class CampaignUI;

// One shop item's row on a card: its picture is off until the item is revealed.
class ItemRow final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(ItemRow);
  platform::engine::Ref<platform::engine::Image> image;
  std::string itemId;
  void Setup(const std::string& id, const platform::engine::Ref<platform::engine::Sprite>& sprite);
};

struct ItemSprite {
  std::string ItemId;
  platform::engine::Ref<platform::engine::Sprite> Sprite;
};

class ParticipantPanel final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(ParticipantPanel);

  // Texts: the name key's prefix (with the participant's name), the share's and the percentage's
  // suffixes, and the key after a percentage.
  static constexpr const char* kCategoryKeyPrefix = "campaign.category.";
  // The participants' names are the rows' (the language's "campaign.participant." texts).
  static constexpr const char* kNameKeyPrefix = "campaign.participant.";
  static constexpr const char* kShareSuffix = " %";
  static constexpr const char* kPercentSuffix = "% ";
  static constexpr const char* kPercentKey = "campaign.card.complete";
  static constexpr float kSlideSeconds = 0.45f;
  static constexpr float kPopSeconds = 0.3f;

  platform::engine::Ref<platform::engine::Sprite> imageASpriteOther, imageBSpriteOther;
  platform::engine::Ref<platform::engine::Sprite> imageASpritePlayer, imageBSpritePlayer;
  platform::engine::Ref<platform::engine::Sprite> imageCSpriteOther, imageCSpritePlayer;
  platform::engine::Ref<platform::engine::Image> imageC;
  // The header group: the colour graphic, image A, the badge image and image B.
  platform::engine::Ref<platform::engine::Image> colourGraphic;
  platform::engine::Ref<platform::engine::Image> imageA;
  platform::engine::Ref<platform::engine::Image> badgeImage;
  platform::engine::Ref<platform::engine::Image> imageB;
  platform::engine::Ref<platform::engine::GameObject> marker;
  platform::engine::Ref<platform::engine::Text> nameText;
  platform::engine::Ref<platform::engine::Text> moneyText;
  platform::engine::Ref<platform::engine::Text> shareText;
  platform::engine::Ref<platform::engine::Text> extensionsText;
  platform::engine::Ref<platform::engine::Behaviour> extensionsObject;
  std::vector<ItemSprite> itemSprites;
  CampaignUI* screen = nullptr;
  platform::engine::Ref<platform::engine::RectTransform> slideTransform;
  platform::engine::Ref<platform::engine::Image> toggleImage;
  platform::engine::Ref<platform::engine::Sprite> toggleSpriteA, toggleSpriteB;
  std::map<std::string, platform::engine::Ref<platform::engine::GameObject>> categoryContainers;
  // Each label and the category whose completion it shows.
  TextStringDictionary percentageLabels;
  // Each title label with its category, an item kind; the label shows kCategoryKeyPrefix + kind.
  TextStringDictionary categoryTitles;
  platform::engine::Vector3 positionA;
  platform::engine::Vector3 positionB;
  platform::engine::PrefabRef<ItemRow> rowPrefab;
  platform::engine::Ref<platform::engine::AudioSource> audioSource;
  platform::engine::Ref<platform::engine::AudioClip> slideClipWhenSet, slideClipWhenClear;

  // ---- State ----
  std::vector<platform::engine::Ref<ItemRow>> rows;
  std::map<std::string, float> categoryTotals;
  std::map<std::string, float> revealedCounts;
  bool stateFlag = false;
  simulation::Participant* participant = nullptr;
  float counterStart = 0.0f;
  float displayedMoney = 0.0f;
  float counterTarget = 0.0f;
  float counterStartTime = 0.0f;
  float pendingValue = 0.0f;
  std::set<const simulation::ShopItem*> pendingItems;
  platform::engine::Vector2 popScale{1.3f, 1.3f};
  platform::engine::Color negativeColour = UiTheme::kCardDebt;
  platform::engine::Color positiveColour = UiTheme::kCardMoney;
  // The header's other texts (name, share, extensions): dark, read on every participant's light
  // colour.
  static constexpr platform::engine::Color kHeaderTextColour = UiTheme::kCardInk;
  // The campaign has no separate entry total here: the flag is kept and subtracts nothing.
  bool subtractCampaignTotal = false;
  int32_t spareIndex = -1;

  bool SlideRunning() const { return slideRunning_; }
  bool RevealPending() const { return revealPending_; }

  void Setup(const std::shared_ptr<simulation::Campaign>& campaign,
             const platform::engine::Ref<GuyMapping>& colourTable, simulation::Participant& shown,
             bool isPlayer);
  void BuildItemRows(const simulation::Campaign& campaign);
  void RefreshCategoryPercentages();
  void RefreshMoney(bool showMarker);
  void ShowMoneyNow();
  void RefreshExtensionsLabel();
  void ShowOwnedItems(const std::shared_ptr<simulation::Campaign>& campaign);
  platform::engine::IEnumerator PlayPurchaseReveal(std::shared_ptr<simulation::Campaign> campaign,
                                                   std::string itemId);
  platform::engine::IEnumerator RevealSequence(std::shared_ptr<simulation::Campaign> campaign,
                                               std::string itemId);
  platform::engine::IEnumerator RevealItem(std::shared_ptr<simulation::Campaign> campaign,
                                           std::size_t ownedIndex, float delay);
  platform::engine::IEnumerator PopRow(std::size_t ownedIndex, bool highlight);
  platform::engine::IEnumerator Slide();
  void StartSlide();
  void OnClicked();
  void PlayRevealSound(float minimum, float maximum);
  void RecountPending();
  // The screen is idle: no report over it, no panel open, no hint pointing.
  bool ScreenIdle() const;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  const simulation::ShopItem* FindItem(const std::string& id) const;
  ItemRow* FindRow(const std::string& id) const;
  std::shared_ptr<simulation::Campaign> campaign_;
  bool slideRunning_ = false;
  bool revealPending_ = false;
  platform::engine::Coroutine revealRoutine_;
  base::Subscription stateChanged_;
  base::Subscription itemsBought_;
};

// The card's prefab (a header, the money, share and extension texts, one row container per
// category, the slide toggle), registered with the campaign prefabs.
inline constexpr const char* kParticipantPanelPrefab = "Campaign/ParticipantPanel";
inline constexpr const char* kItemRowPrefab = "Campaign/ParticipantPanelItemRow";
void RegisterParticipantPanelPrefabs();

// The screen's cards, one per participant under `parent`, set up from the running campaign; after
// a round in which participants bought items (the round's record), their reveals start in order,
// the others show their items at once.
void BuildParticipantPanels(CampaignUI& screen,
                            const platform::engine::Ref<platform::engine::Transform>& parent);
// A purchase the participant has just made on the screen: its card's reveal is queued and waits
// until the screen is idle (the shop closed), then shows the item and counts the money down to
// what is left. Until then the card counts the item back onto the money, as every item it has not
// revealed yet. Nothing without a card of the participant.
void RevealPurchase(CampaignUI& screen, const simulation::Participant& participant,
                    const std::string& itemId);

}  // namespace frontend
