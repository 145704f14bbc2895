#pragma once

// CampaignArtifactPanel: the player's collection of the campaign's artifacts (found in levels):
// one entry per artifact with the number held, the round's offers to buy one or sell a held
// one, a status line on where the campaign stands, and a claim button once the collection is
// complete (the full collection also unlocks an achievement). The panel never changes the
// campaign: it asks the screen's controller for the offers and passes every trade to it through
// the screen's artifact events, then shows the player's counts as they are.
//
//   panel->gameObject()->SetActive(true);
//   panel->Open();                 // asks for the offers once, then fills everything
//   panel->OnOfferClicked(0);      // buy or sell through the screen
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/campaign/artifact_offer.h"
#include "frontend/ui/widgets/ui_theme.h"
#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/color.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

namespace simulation {
class Campaign;
}

namespace frontend {

struct ArtifactEntryView {
  // Lower case.
  std::string Key;
  platform::engine::Ref<platform::engine::Image> Icon;
  int32_t Count = 0;
  platform::engine::Ref<platform::engine::Text> CountText;
  platform::engine::Ref<platform::engine::Text> NameText;
  platform::engine::Ref<platform::engine::Sprite> EmptySprite;
  platform::engine::Ref<platform::engine::Sprite> HeldSprite;
  platform::engine::Ref<platform::engine::Sprite> OfferSprite;
  platform::engine::Ref<platform::engine::GameObject> HeldMark;
  int32_t Value = 0;
};

struct ArtifactOfferSlot {
  platform::engine::Ref<platform::engine::GameObject> Root;
  platform::engine::Ref<platform::engine::Image> Icon;
  platform::engine::Ref<platform::engine::Text> TitleText;
  platform::engine::Ref<platform::engine::Text> NameText;
  platform::engine::Ref<platform::engine::Text> KindText;
  platform::engine::Ref<platform::engine::Text> PriceText;
};

class CampaignArtifactPanel final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(CampaignArtifactPanel);

  // Text keys (name / description / offer kind: the prefix joined to the artifact key or kind).
  static constexpr const char* kNamePrefix = "artifact.name.";
  static constexpr const char* kDescriptionPrefix = "artifact.description.";
  static constexpr const char* kKindPrefix = "campaign.artifacts.kind.";
  static constexpr const char* kSellSuffix = "sell";
  static constexpr const char* kBuySuffix = "buy";
  static constexpr const char* kTitleKeyA = "campaign.artifacts.title";
  static constexpr const char* kTitleKeyB = "campaign.artifacts.offers";
  // Shown under that title while no offer is left.
  static constexpr const char* kNoOffersKey = "campaign.artifacts.no_offers";
  static constexpr const char* kPlayerNameKey = "campaign.artifacts.player";
  static constexpr const char* kCountSeparator = " / ";
  static constexpr const char* kEmptyCount = "-";
  static constexpr const char* kDetailOpen = "<b>";
  static constexpr const char* kDetailClose = "</b>\n";
  static constexpr const char* kDefaultDetailClose = "</b>\n";
  static constexpr const char* kDefaultTitleKey = "campaign.artifacts.default.title";
  static constexpr const char* kDefaultDescriptionKey = "campaign.artifacts.default.description";
  // Appended to kDefaultDescriptionKey: its wording for a mouse.
  static constexpr const char* kDesktopSuffix = ".desktop";
  static constexpr const char* kValueLabelKey = "campaign.artifacts.value";
  static constexpr const char* kValueSeparator = ": ";
  static constexpr const char* kWonKey = "campaign.artifacts.status.won";
  static constexpr const char* kLostKey = "campaign.artifacts.status.lost";
  static constexpr const char* kCompleteLinkedKey = "campaign.artifacts.status.complete_playing";
  static constexpr const char* kCompleteKey = "campaign.artifacts.status.complete";
  static constexpr const char* kStageTwoBusyKey = "campaign.artifacts.status.stage2_busy";
  static constexpr const char* kStageTwoKey = "campaign.artifacts.status.stage2";
  static constexpr const char* kStageOneShortKey = "campaign.artifacts.status.stage1_short";
  static constexpr const char* kStageOneReachedKey = "campaign.artifacts.status.stage1";
  static constexpr const char* kStageZeroShortKey = "campaign.artifacts.status.stage0_short";
  static constexpr const char* kStageZeroReachedKey = "campaign.artifacts.status.stage0";
  static constexpr const char* kKeepLastKey = "campaign.artifacts.status.keep_last";
  static constexpr const char* kStageKey = "campaign.artifacts.stage";
  static constexpr const char* kStageValue = "stage";
  // Held artifacts a stage's status asks for.
  // The artifacts a stage asks for, at most the campaign's own number of them (StageGoal); the
  // stage texts show it as {goal}.
  static constexpr int32_t kStageZeroGoal = 3;
  static constexpr int32_t kStageOneGoal = 6;
  static constexpr std::string_view kGoalParameter = "goal";
  static constexpr const char* kCollectionAchievement = "campaign.artifacts_complete";

  // Scene wiring.
  platform::engine::Ref<platform::engine::GameObject> claimButton;
  platform::engine::Ref<platform::engine::Text> detailText;
  platform::engine::Ref<platform::engine::Text> playerNameText;
  platform::engine::Ref<platform::engine::Text> moneyText;
  platform::engine::Ref<platform::engine::Text> heldCountText;
  platform::engine::Ref<platform::engine::Text> valueText;
  platform::engine::Ref<platform::engine::Text> titleTextA;
  platform::engine::Ref<platform::engine::Text> titleTextB;
  platform::engine::Ref<platform::engine::Text> noOffersText;
  platform::engine::Ref<platform::engine::Text> statusText;
  std::vector<ArtifactEntryView> entries;
  std::vector<ArtifactOfferSlot> offerSlots;
  platform::engine::Ref<platform::engine::GameObject> detailValueArea;
  // The stage reached (the least form of a stage display: its text).
  platform::engine::Ref<platform::engine::Text> stageText;
  // Read on the offer's button.
  platform::engine::Color32 sellColour = UiTheme::kSellOfferText;
  platform::engine::Color32 buyColour = UiTheme::kBuyOfferText;
  platform::engine::Ref<platform::engine::AudioSource> audioSource;
  platform::engine::Ref<platform::engine::AudioClip> purchaseSound;
  platform::engine::Ref<platform::engine::AudioClip> artifactDetailSound;
  platform::engine::Ref<platform::engine::AudioClip> defaultDetailSound;

  // State: absent until the screen supplied it.
  std::optional<std::vector<ArtifactOffer>> offers;
  std::shared_ptr<simulation::Campaign> campaign;

  // The definition's artifacts as entries (the scene's builder; keys lower-cased).
  void SetEntries(const std::vector<std::string>& keys);
  void Open();
  void SetOffers(std::vector<ArtifactOffer> list);
  void OnOfferClicked(int32_t index);
  // A key without entry (and none) shows the default text.
  void ShowArtifactDetail(const std::string* key);
  void Close();
  // Sets the session's flag and starts the campaign's special level.
  static void PlaySpecialLevel();

  int32_t CountHeldArtifacts() const;
  bool IsCollectionComplete() const;
  // The stage the display shows: the current one, the last past the stages.
  int32_t StageTarget() const;

 private:
  void RefreshAll();
  void RefreshHeader();
  void RefreshClaimButton();
  void RefreshStatus();
  void BuildOfferSlots();
  void RefreshArtifactCounts();
  void ResetArtifactEntries();
  void SetArtifactCount(const std::string& key, int32_t count);
  int32_t PlayerCount(const std::string& key) const;
  int32_t DefinitionArtifactCount() const;
  int32_t StageGoal(int32_t goal) const;
  void RefreshNoOffers();
  void PlayOnce(const platform::engine::Ref<platform::engine::AudioClip>& clip);
};

// The screen's button that opens the artifact window (built on its first use).
void AddArtifactButton(const platform::engine::Ref<platform::engine::GameObject>& screenRoot);

}  // namespace frontend
