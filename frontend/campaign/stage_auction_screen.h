#pragma once

// StageAuctionScreen: the campaign map on which the participants share out the level slots of
// the round's stage before its levels are played. In a local campaign it drives the
// simulation's StageAuction: the participants take turns, the poorest first, to claim a free
// slot or outbid its holder until everyone holds one; the player claims by clicking a slot's
// marker (through the claim dialog where claims are confirmed), the computers claim by
// themselves once per frame while no focus animation runs. In round 1 the player may instead
// let everyone be placed, for free, around the map's start point. The screen shows one marker
// per slot, one token and one row per participant, a message panel with its buttons, the claim
// dialog (placed so that it does not cover the clicked marker) and a tooltip that follows the
// pointer. In an online campaign game it only shows the map and the tokens; the online bid
// panel drives it.
//
//   Ref<StageAuctionScreen> s = Object::Instantiate(prefab->As<StageAuctionScreen>(), parent);
//   s->OnContinue();                 // the continue button: intro, help, start, placement
//   s->OnEntryClicked(level);        // a click on a marker, as OnPointerClick raises it
//
// Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/event.h"
#include "platform/engine/core/color.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/quaternion.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/core/vector2.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/event_interfaces.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "simulation/campaign/campaign.h"
#include "simulation/campaign/stage_auction.h"

namespace frontend {

class AnimatedPanel;
class ConfirmDialog;
class ParticipantInfo;

// A slot's marker on the map.
class EntryMarker final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(EntryMarker);

  platform::engine::Ref<platform::engine::Image> image;
  platform::engine::Ref<platform::engine::Text> label;
  // Shown while the slot is held (taken) or open (free).
  platform::engine::Ref<platform::engine::GameObject> takenPart;
  platform::engine::Ref<platform::engine::GameObject> freePart;
  // The bid rank of the online bid panel.
  platform::engine::Ref<platform::engine::GameObject> rankObject;
  platform::engine::Ref<platform::engine::Image> rankImage;
  simulation::CampaignLevel* entry = nullptr;
  bool locked = false;

  void Setup(simulation::CampaignLevel* level, bool isLocked);
  // Taken or free look.
  void ShowTaken(bool taken);
  simulation::CampaignLevel* Entry() const { return entry; }
};

// A participant's token: its colour, its price display and its chip stack.
class StageToken final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(StageToken);

  static constexpr float kChipSpacing = 8.0f;

  platform::engine::Ref<platform::engine::Image> image;
  platform::engine::Ref<platform::engine::Text> nameText;
  platform::engine::Ref<platform::engine::GameObject> priceRoot;
  platform::engine::Ref<platform::engine::Text> priceText;
  platform::engine::Ref<platform::engine::Transform> chipParent;
  platform::engine::Ref<platform::engine::RectTransform> mapArea;
  int32_t chips = 0;

  void ShowPrice(int32_t price);
  void HidePrice();
  void SetChips(int32_t count);
  // The token colour of the participant at that place in the campaign's list.
  static platform::engine::Color ColourOf(int32_t index);

 protected:
  // The name reads level whichever way the token is turned (the start fan turns it).
  void LateUpdate() override;
};

class StageAuctionScreen final : public platform::engine::MonoBehaviour,
                                 public platform::engine::IPointerEnterHandler,
                                 public platform::engine::IPointerExitHandler,
                                 public platform::engine::IPointerClickHandler {
 public:
  ENGINE_COMPONENT(StageAuctionScreen);

  static constexpr const char* kPrefabPath = "Campaign/StageAuction";
  static constexpr float kTokenMoveSeconds = 0.4f;
  static constexpr float kFocusSeconds = 0.5f;
  static constexpr float kFinishDelaySeconds = 1.0f;
  static constexpr float kCurrentBidderScale = 1.2f;
  // The status image's sprites, by index.
  static constexpr std::size_t kClaimedSprite = 0;
  static constexpr std::size_t kOutbidSprite = 1;
  static constexpr std::size_t kGoalSprite = 2;
  static constexpr int32_t kBigBid = 9999;
  static constexpr int32_t kMoneyNeeded = 2000;
  static constexpr const char* kConfirmClaimsPreference = "stage_auction_confirm_claims";
  static constexpr const char* kOutbidAchievement = "stage_auction_outbid";
  static constexpr const char* kBigBidAchievement = "stage_auction_big_bid";
  // Texts.
  static constexpr const char* kStartKey = "campaign.stage.start";
  static constexpr const char* kStartWithEntryKey = "campaign.stage.start_held";
  static constexpr const char* kWonKey = "campaign.stage.won";
  static constexpr const char* kChooseStartKey = "campaign.stage.choose_start";
  static constexpr const char* kFirstRoundKey = "campaign.stage.first_round";
  static constexpr const char* kGoalKey = "campaign.stage.goal";
  static constexpr const char* kPlacedKey = "campaign.stage.placed";
  static constexpr const char* kMoneyKey = "campaign.stage.money";
  static constexpr const char* kMoneyValueName = "money";
  static constexpr const char* kHelpKeyPrefix = "campaign.stage.help";
  static constexpr const char* kFinishedKey = "campaign.stage.finished";
  static constexpr const char* kConfirmKey = "campaign.stage.confirm";
  static constexpr const char* kClaimTitleKey = "campaign.stage.claim_title";
  static constexpr const char* kOutbidTitleKey = "campaign.stage.outbid_title";
  static constexpr const char* kTurnKey = "campaign.stage.turn";
  static constexpr const char* kLockedKey = "campaign.stage.tip.locked";
  static constexpr const char* kTakenKey = "campaign.stage.tip.taken";
  static constexpr const char* kTooExpensiveKey = "campaign.stage.tip.expensive";
  static constexpr const char* kClaimableKey = "campaign.stage.tip.claimable";
  static constexpr const char* kIntroDescriptionPrefix = "campaign.stage.about.";

  // --- scene wiring ---
  platform::engine::Ref<platform::engine::Prefab> entryMarkerPrefab;
  platform::engine::Ref<platform::engine::Prefab> participantRowPrefab;
  platform::engine::Ref<platform::engine::Transform> participantRowParent;
  platform::engine::Ref<platform::engine::RectTransform> tokenStartAnchor;
  // How far from the start anchor the waiting tokens stand, fanned.
  float tokenFanRadius = 100.0f;
  // The slots keep this far from the map's edges.
  float mapMargin = 30.0f;
  platform::engine::Ref<platform::engine::Prefab> defaultTokenPrefab;
  platform::engine::Ref<ConfirmDialog> claimDialog;
  platform::engine::Ref<platform::engine::RectTransform> claimDialogPanel;
  // Claimed, outbid, goal reached.
  std::vector<platform::engine::Ref<platform::engine::Sprite>> statusSprites;
  platform::engine::Color claimableTooltipColour{0.55f, 0.95f, 0.55f, 1.0f};
  platform::engine::Color defaultTooltipColour{1.0f, 1.0f, 1.0f, 1.0f};
  platform::engine::Ref<platform::engine::Text> tooltipLabel;
  platform::engine::Ref<platform::engine::Image> statusImage;
  platform::engine::Ref<platform::engine::RectTransform> mapRect;
  platform::engine::Ref<platform::engine::RectTransform> mapContent;
  std::vector<platform::engine::Ref<platform::engine::GameObject>> stageGroups;
  struct StageView {
    std::string Key;
    platform::engine::Vector3 Position;
    platform::engine::Vector3 Scale{1.0f, 1.0f, 1.0f};
  };
  std::vector<StageView> stageViews;
  bool stageShown = false;
  platform::engine::Ref<platform::engine::GameObject> featuredMarker;
  platform::engine::Ref<platform::engine::Button> leaveButton;
  // The introduction pop-up: name, description, portrait, colour and the player's own parts.
  platform::engine::Ref<platform::engine::GameObject> introPopup;
  platform::engine::Ref<platform::engine::Text> introName;
  platform::engine::Ref<platform::engine::Text> introDescription;
  platform::engine::Ref<platform::engine::Graphic> introColour;
  std::vector<platform::engine::Ref<platform::engine::GameObject>> introPlayerParts;
  platform::engine::Ref<AnimatedPanel> messagePanel;
  platform::engine::Ref<platform::engine::Text> messageText;
  platform::engine::Ref<platform::engine::Button> continueButton;
  platform::engine::Ref<platform::engine::Button> acknowledgeButton;
  platform::engine::Ref<platform::engine::Button> startButton;
  platform::engine::Ref<platform::engine::Button> previousPageButton;
  platform::engine::Ref<platform::engine::Button> nextPageButton;
  // Seed of the auction; drawn from the engine's random range when unset.
  std::optional<int32_t> seed;

  // --- state ---
  bool focusRunning = false;
  uint32_t runningFocusCount = 0;
  int32_t pendingStep = 0;
  int32_t helpPage = 0;
  std::map<const simulation::Participant*, platform::engine::Ref<ParticipantInfo>> rows;
  std::map<const simulation::Participant*, platform::engine::Ref<StageToken>> tokens;
  std::vector<platform::engine::Ref<StageToken>> tokenList;
  std::vector<const simulation::Participant*> tokenOwners;
  std::map<const simulation::CampaignLevel*, platform::engine::Ref<EntryMarker>> markersByEntry;
  std::vector<platform::engine::Ref<EntryMarker>> markerList;
  int32_t currentStageIndex = -1;
  const simulation::CampaignLevel* hoveredEntry = nullptr;
  platform::engine::Vector3 tooltipOffset{50.0f, 50.0f, 0.0f};
  bool pointerOverMap = false;
  simulation::CampaignLevel* selectedEntry = nullptr;
  bool introDone = true;
  bool introRunning = false;
  float uiScale = 1.0f;
  float zoom = 1.0f;
  platform::engine::Vector2 dialogBasePosition;
  bool outbidAchievement = false;
  bool bigBidAchievement = false;
  bool moneyWarningShown = false;

  // Raised when the player clicks a marker (not while the map moves).
  base::Event<simulation::CampaignLevel*> EntryClicked;

  // --- the flow ---
  static std::shared_ptr<simulation::Campaign> CurrentCampaign();
  // Claims ask for confirmation first (a stored preference; on by default on phones).
  static bool ConfirmClaimsEnabled();
  static void SetConfirmClaimsEnabled(bool enabled);
  // The player's confirmed slot: the copy of its slot the screen keeps when it closes or the
  // auction is acknowledged; -1 until the first copy (per campaign, for the running session).
  static int32_t ConfirmedLinkId(const simulation::Campaign& campaign);
  static void ForgetConfirmedLinks();

  simulation::StageAuction* Auction() const { return auction_.get(); }
  bool IsAuctionOpen() const;
  bool HasPlayerWonCampaign() const;
  void ShowMessage(const std::string& text);
  void ShowCurrentStage();
  void OnContinue();
  void OpenHelp();
  void NextHelpPage();
  void PreviousHelpPage();
  void Close();

  // --- the map ---
  // A slot's place on the map rectangle.
  platform::engine::Vector2 MapPointOf(const simulation::CampaignLevel& level) const;
  void FocusOnStage(const std::string& stageKey);
  void AddToken(const platform::engine::Ref<StageToken>& token,
                const simulation::Participant& participant);
  void MoveToken(const simulation::Participant& participant,
                 const simulation::CampaignLevel& level);
  void ReturnToken(const simulation::Participant& participant);
  void ShowEntryInfo(const simulation::CampaignLevel& level);
  void ClearEntryInfo();
  // The pointer at that screen position: the tooltip, and a click's claim request.
  void PointAt(platform::engine::Vector2 screenPosition);
  void ClickAt(platform::engine::Vector2 screenPosition);
  void OnEntryClicked(simulation::CampaignLevel* level);
  // A claim made elsewhere (the online replay), shown as the screen's own but without its
  // feedback (no status, no flags).
  void ShowClaim(const simulation::StageAuctionEventArgs& args);
  void OnConfirmClaim();
  void OnCancelClaim();
  void ClearParticipants();
  // One frame's token order, computer turn, bidder highlight (no tooltip): what Update does.
  void Tick();

  void OnPointerEnter(platform::engine::PointerEventData& e) override;
  void OnPointerExit(platform::engine::PointerEventData& e) override;
  void OnPointerClick(platform::engine::PointerEventData& e) override;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void BuildParticipants();
  void BuildEntryMarkers();
  void ShowStageGroups();
  void ShowButton(const platform::engine::Ref<platform::engine::Button>& button);
  void ShowHelpPage(int32_t text);
  void MakeRow(const simulation::Participant& participant, bool greet);
  void ConfirmLink();
  void PlaceClaimDialog(const EntryMarker& marker);
  void OnClaimed(const simulation::StageAuctionEventArgs& args, bool feedback);
  void SetStatus(std::size_t sprite);
  platform::engine::Quaternion FanRotation(const simulation::Participant& participant) const;
  // Where the participant's token waits before the auction, in the map content's space: out from
  // the start anchor along its place in the fan.
  platform::engine::Vector3 StartPlaceOf(const simulation::Participant& participant) const;
  int32_t ParticipantIndex(const simulation::Participant& participant) const;
  // Markers by their place on the screen, for the pointer.
  void MarkerScreenPoints(std::vector<platform::engine::Vector2>& out) const;
  // The slot of the live marker in reach of that screen position (none: null); the tooltip
  // moves there.
  simulation::CampaignLevel* EntryNear(platform::engine::Vector2 screenPosition);
  platform::engine::IEnumerator IntroSequence();
  platform::engine::IEnumerator FocusAnimation(platform::engine::Vector3 target,
                                               platform::engine::Vector3 scale);
  platform::engine::IEnumerator MoveRoutine(platform::engine::Ref<platform::engine::Transform> t,
                                            platform::engine::Vector3 target,
                                            platform::engine::Quaternion rotation);
  platform::engine::IEnumerator ClaimAnimation(simulation::StageAuctionEventArgs args,
                                               bool feedback);
  platform::engine::IEnumerator AfterFinish();

  std::shared_ptr<simulation::Campaign> campaign_;
  std::unique_ptr<simulation::StageAuction> auction_;
  std::vector<base::Subscription> subscriptions_;
  std::vector<platform::engine::Vector2> pointScratch_;
  std::vector<float> heightScratch_;
  platform::engine::ListenerId confirmListener_ = 0;
  platform::engine::ListenerId cancelListener_ = 0;
};

// The stage auction's prefabs (the screen, its markers and tokens).
void RegisterStageAuctionPrefabs();

}  // namespace frontend
