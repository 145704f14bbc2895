#include "frontend/campaign/auction_tile.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "frontend/app/campaign_manager.h"
#include "frontend/app/game_session.h"
#include "frontend/app/scene_loader.h"
#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/prefab_panel.h"
#include "frontend/ui/popups/popup_parts.h"
#include "frontend/ui/widgets/prefab_parts.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/ui/event_trigger.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/layout_group.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::GameObject;
using platform::engine::Image;
using platform::engine::Object;
using platform::engine::Prefab;
using platform::engine::PrefabRegistry;
using platform::engine::Ref;
using platform::engine::Resources;
using platform::engine::Vector2;
namespace parts = popup_parts;

namespace {

constexpr const char* kRowPrefab = "Campaign/BidderRow";
constexpr const char* kCoinPrefab = "Campaign/Coin";
constexpr const char* kLotRowPrefab = "Campaign/LotRow";
constexpr const char* kLotMarkerPrefab = "Campaign/LotMarker";
constexpr const char* kLotButtonKey = "campaign.lot.button";
constexpr const char* kStartKey = "campaign.auction.start";
constexpr const char* kCloseKey = "campaign.button.back";
constexpr const char* kRaiseKey = "campaign.auction.raise";
constexpr const char* kLowerKey = "campaign.auction.lower";
constexpr const char* kBidKey = "campaign.auction.bid";
constexpr int32_t kColumns = 3;
constexpr Color kCoinColour{1.0f, 0.8f, 0.25f, 1.0f};

Ref<GameObject> BuildCoin() {
  const Ref<GameObject> root = prefab_parts::UiObject("Coin");
  parts::PlaceCentred(root, {0.0f, 0.0f}, {24.0f, 8.0f});
  root->AddComponent<Image>()->SetColor(kCoinColour);
  root->GetComponent<Image>()->raycastTarget = false;
  return root;
}

Ref<GameObject> BuildBidderRow() {
  const Ref<GameObject> root = prefab_parts::UiObject("BidderRow");
  parts::PlaceCentred(root, {0.0f, 0.0f}, {420.0f, 200.0f});
  const Ref<BidderRow> row = root->AddComponent<BidderRow>();
  row->backgroundImage = root->AddComponent<Image>();
  row->backgroundImage->SetColor(Color(0.16f, 0.19f, 0.23f, 1.0f));
  const Ref<GameObject> portrait = parts::Child(root, "Portrait");
  parts::PlaceCentred(portrait, {-160.0f, 30.0f}, {80.0f, 80.0f});
  row->portraitImage = portrait->AddComponent<Image>();
  row->tintGraphic = row->portraitImage;
  row->nameText = parts::CentredText(root, "Name", {40.0f, 70.0f}, {300.0f, 40.0f}, 28);
  row->moneyText = parts::CentredText(root, "Money", {40.0f, 30.0f}, {300.0f, 36.0f}, 24);
  row->shareText = parts::CentredText(root, "Share", {40.0f, -5.0f}, {300.0f, 32.0f}, 22);
  // Beside the row, towards the screen's middle (a mirrored row turns it to its other side): over
  // the row, the lower seat's bubble lay on the seat above it, the player's among them.
  const Ref<GameObject> bubble = parts::Child(root, "Bubble");
  parts::PlaceCentred(bubble, {BidderRow::kBubbleBesideX, 50.0f}, {380.0f, 80.0f});
  row->bubbleImage = bubble->AddComponent<Image>();
  row->bubbleImage->SetColor(Color(0.95f, 0.95f, 0.9f, 1.0f));
  row->speechText = parts::CentredText(bubble, "Speech", {0.0f, 0.0f}, {360.0f, 76.0f}, 22);
  row->speechText->SetColor(Color(0.1f, 0.1f, 0.12f, 1.0f));
  const Ref<GameObject> start = parts::Child(root, "CoinStart");
  parts::PlaceCentred(start, {-160.0f, -60.0f}, {4.0f, 4.0f});
  row->coinStart = start->transform();
  const Ref<GameObject> control = parts::Child(root, "CoinControl");
  parts::PlaceCentred(control, {0.0f, 0.0f}, {4.0f, 4.0f});
  row->coinControl = control->transform();
  for (int32_t i = 0; i < kColumns; ++i) {
    const Ref<GameObject> column = parts::Child(root, "Column" + std::to_string(i + 1));
    parts::PlaceCentred(column, {60.0f + 60.0f * static_cast<float>(i), -90.0f}, {30.0f, 4.0f});
    row->coinColumns.push_back(column->transform());
  }
  row->coinPrefab = Resources::Load<Prefab>(kCoinPrefab);
  row->coinParent = root->transform();
  row->audio = root->AddComponent<platform::engine::AudioSource>();
  row->audio->playOnAwake = false;
  return root;
}

Ref<GameObject> BuildTimedAuction() {
  const Ref<GameObject> root = prefab_parts::UiObject("TimedAuction");
  parts::StretchOver(root);
  // Opaque: the campaign screen's texts showing through ran into the auction's own.
  root->AddComponent<Image>()->SetColor(Color(0.05f, 0.06f, 0.08f, 1.0f));
  const Ref<TimedAuctionPanel> panel = root->AddComponent<TimedAuctionPanel>();
  panel->titleText = parts::CentredText(root, "Title", {0.0f, 470.0f}, {1200.0f, 70.0f}, 44);
  panel->stakeShareText = parts::CentredText(root, "Share", {0.0f, 400.0f}, {400.0f, 70.0f}, 56);
  panel->openingPriceText =
      parts::CentredText(root, "Opening", {0.0f, 340.0f}, {1000.0f, 44.0f}, 28);
  panel->logText = parts::CentredText(root, "Log", {0.0f, -300.0f}, {1400.0f, 50.0f}, 30);
  panel->infoText = parts::CentredText(root, "Info", {0.0f, -350.0f}, {1400.0f, 44.0f}, 26);
  const Ref<GameObject> banner = parts::Child(root, "CallBanner");
  parts::PlaceCentred(banner, {0.0f, 250.0f}, {900.0f, 70.0f});
  parts::Panel(banner);
  panel->callText = parts::CentredText(banner, "Call", {0.0f, 0.0f}, {880.0f, 66.0f}, 36);
  banner->transform()->SetLocalScale({0.0f, 0.0f, 0.0f});
  panel->callBanner = banner->transform();
  const Ref<GameObject> introB = parts::Child(root, "IntroB");
  parts::PlaceCentred(introB, {0.0f, 400.0f}, {420.0f, 80.0f});
  introB->transform()->SetLocalScale({0.0f, 0.0f, 0.0f});
  panel->introElementB = introB->transform();
  panel->stakeShareText->transform()->SetParent(introB->transform(), false);
  const Ref<GameObject> introC = parts::Child(root, "IntroC");
  parts::PlaceCentred(introC, {0.0f, 340.0f}, {1000.0f, 44.0f});
  introC->transform()->SetLocalScale({0.0f, 0.0f, 0.0f});
  panel->introElementC = introC->transform();
  panel->openingPriceText->transform()->SetParent(introC->transform(), false);
  // Four seats: two on each side.
  constexpr Vector2 kSeats[] = {{-620.0f, 60.0f},  {-620.0f, -170.0f}, {620.0f, 60.0f},
                                {620.0f, -170.0f}, {-200.0f, -170.0f}, {200.0f, -170.0f},
                                {-200.0f, 60.0f},  {200.0f, 60.0f}};
  for (int32_t i = 0; i < 8; ++i) {
    const Ref<GameObject> seat = parts::Child(root, "Seat" + std::to_string(i + 1));
    parts::PlaceCentred(seat, kSeats[i], {420.0f, 200.0f});
    panel->rowParents.push_back(seat->transform());
  }
  panel->rowPrefab = Resources::Load<Prefab>(kRowPrefab);
  const Ref<GameObject> controls = parts::Child(root, "Bidding");
  parts::PlaceCentred(controls, {0.0f, -440.0f}, {1200.0f, 100.0f});
  const auto lower = parts::MakeButton(controls, "Lower", {-330.0f, 0.0f}, {160.0f, 80.0f});
  lower.label->SetText(CampaignText(kLowerKey));
  lower.button->onClick.AddListener(Ref<TimedAuctionPanel>(panel), &TimedAuctionPanel::LowerBid);
  panel->bidCounter = parts::CentredText(controls, "Bid", {-120.0f, 0.0f}, {240.0f, 80.0f}, 36);
  const auto raise = parts::MakeButton(controls, "Raise", {90.0f, 0.0f}, {160.0f, 80.0f});
  raise.label->SetText(CampaignText(kRaiseKey));
  raise.button->onClick.AddListener(Ref<TimedAuctionPanel>(panel), &TimedAuctionPanel::RaiseBid);
  const auto bid = parts::MakeButton(controls, "PlaceBid", {330.0f, 0.0f}, {260.0f, 80.0f});
  bid.label->SetText(CampaignText(kBidKey));
  bid.button->onClick.AddListener(Ref<TimedAuctionPanel>(panel), &TimedAuctionPanel::PlaceBid);
  panel->bidButton = bid.button->gameObject();
  controls->SetActive(false);
  panel->biddingControls = controls;
  const Ref<GameObject> result = parts::Child(root, "Result");
  parts::PlaceCentred(result, {0.0f, -440.0f}, {400.0f, 100.0f});
  result->SetActive(false);
  panel->resultButtons = result;
  const auto main = parts::MakeButton(root, "Main", {0.0f, -440.0f}, {360.0f, 90.0f});
  main.label->SetText(CampaignText(kStartKey));
  const Ref<platform::engine::Text> mainLabel = main.label;
  const Ref<TimedAuctionPanel> panelRef = panel;
  main.button->onClick.AddListener([panelRef, mainLabel] {
    if (!panelRef) return;
    panelRef->OnMainButton();
    if (mainLabel) mainLabel->SetText(CampaignText(kCloseKey));
  });
  panel->mainButton = main.button->gameObject();
  const auto trigger =
      panel->infoText->gameObject()->AddComponent<platform::engine::EventTrigger>();
  panel->infoText->raycastTarget = true;
  trigger->AddEntry(platform::engine::EventTriggerType::PointerEnter,
                    [panelRef](platform::engine::BaseEventData&) {
                      if (panelRef) panelRef->EnlargeInfoText();
                    });
  trigger->AddEntry(platform::engine::EventTriggerType::PointerExit,
                    [panelRef](platform::engine::BaseEventData&) {
                      if (panelRef) panelRef->ResetInfoText();
                    });
  panel->music = root->AddComponent<platform::engine::AudioSource>();
  panel->music->playOnAwake = false;
  return root;
}

Ref<GameObject> BuildLotRow() {
  const Ref<GameObject> root = prefab_parts::UiObject("LotRow");
  root->AddComponent<platform::engine::LayoutElement>()->SetPreferredHeight(50.0f);
  root->AddComponent<Image>()->SetColor(Color(0.16f, 0.19f, 0.23f, 1.0f));
  parts::CentredText(root, "Text", {0.0f, 0.0f}, {480.0f, 46.0f}, 26);
  return root;
}

Ref<GameObject> BuildLotMarker() {
  const Ref<GameObject> root = prefab_parts::UiObject("LotMarker");
  parts::PlaceCentred(root, {0.0f, 0.0f}, {40.0f, 40.0f});
  const Ref<AuctionMarker> marker = root->AddComponent<AuctionMarker>();
  const Ref<GameObject> face = parts::Child(root, "Portrait");
  marker->image = face->AddComponent<Image>();
  marker->image->SetColor(kCoinColour);
  return root;
}

Ref<GameObject> BuildLotAuction() {
  const Ref<GameObject> root = prefab_parts::UiObject("LotAuction");
  parts::StretchOver(root);
  // Opaque, as the parcel's other auction.
  root->AddComponent<Image>()->SetColor(Color(0.05f, 0.06f, 0.08f, 1.0f));
  const Ref<AuctionView> view = root->AddComponent<AuctionView>();
  view->statusText = parts::CentredText(root, "Status", {0.0f, 470.0f}, {1200.0f, 60.0f}, 40);
  view->amountText = parts::CentredText(root, "Amount", {0.0f, 410.0f}, {1200.0f, 50.0f}, 30);
  const Ref<GameObject> rows = parts::Child(root, "Rows");
  parts::PlaceCentred(rows, {-560.0f, 0.0f}, {500.0f, 400.0f});
  auto list = rows->AddComponent<platform::engine::VerticalLayoutGroup>();
  list->spacing = 8.0f;
  list->childForceExpandHeight = false;
  view->rowParent = rows->transform();
  view->rowPrefab = Resources::Load<Prefab>(kLotRowPrefab);
  const Ref<GameObject> dial = parts::Child(root, "Dial");
  parts::PlaceCentred(dial, {200.0f, 0.0f}, {500.0f, 500.0f});
  view->dial = dial->GetComponent<platform::engine::RectTransform>();
  const Ref<GameObject> ring = parts::Child(dial, "Ring");
  view->priceRing = ring->AddComponent<Image>();
  view->priceRing->SetColor(Color(1.0f, 0.8f, 0.25f, 0.25f));
  view->priceRing->SetType(Image::Type::Filled);
  const Ref<GameObject> needle = parts::Child(dial, "Needle");
  parts::PlaceCentred(needle, {0.0f, 0.0f}, {240.0f, 6.0f});
  needle->GetComponent<platform::engine::RectTransform>()->SetPivot({0.0f, 0.5f});
  needle->AddComponent<Image>()->SetColor(Color(0.9f, 0.3f, 0.25f, 1.0f));
  view->needle = needle->transform();
  view->markerPrefab = Resources::Load<Prefab>(kLotMarkerPrefab);
  view->markLabel3 = parts::CentredText(dial, "Mark3", {-290.0f, 0.0f}, {160.0f, 40.0f}, 24);
  view->markLabel2 = parts::CentredText(dial, "Mark2", {0.0f, -290.0f}, {160.0f, 40.0f}, 24);
  view->markLabel1 = parts::CentredText(dial, "Mark1", {290.0f, 0.0f}, {160.0f, 40.0f}, 24);
  view->priceCounter = parts::CentredText(dial, "Price", {0.0f, 60.0f}, {300.0f, 60.0f}, 44);
  const Ref<GameObject> message = parts::Child(root, "Message");
  parts::PlaceCentred(message, {0.0f, -330.0f}, {1200.0f, 80.0f});
  parts::Panel(message);
  view->messageText = parts::CentredText(message, "Text", {0.0f, 0.0f}, {1180.0f, 76.0f}, 28);
  view->messagePanel = message;
  const auto main = parts::MakeButton(root, "Main", {0.0f, -440.0f}, {360.0f, 90.0f});
  main.label->SetText(CampaignText(kLotButtonKey));
  main.button->onClick.AddListener(Ref<AuctionView>(view), &AuctionView::OnButton);
  view->music = root->AddComponent<platform::engine::AudioSource>();
  view->music->playOnAwake = false;
  return root;
}

}  // namespace

bool AuctionTile::IsParcelForSale() {
  // Online the other bidders are persons, not the computer participants these auctions bid
  // for, and the service has no sale of a parcel: a sale here would hold on this client alone.
  if (SceneLoader::IsCampaignGame()) return false;
  const auto campaign = CampaignUI::GetCampaign();
  if (!campaign || campaign->Participants.empty() || campaign->RoundValues.empty() ||
      CampaignUI::IsCampaignOver()) {
    return false;
  }
  // Past the last round the parcel is the share of the participant who went out last, for sale
  // until the campaign has its winner.
  if (campaign->IsPastLastRound() && campaign->IsDecided()) return false;
  return campaign->GetCurrentRoundValue() > 0;
}

// Online, the stage's slots are not auctioned live. Each member sends the service one ranked bid
// list in a round; when the round is over the service resolves the lists and the slots it gives
// out are those of the next round (every client replays that auction in the round's review).
// So a round takes lists when the next round lies in a stage of the campaign definition, and the
// last round takes none. The service's states carry no flag for it, and need none: the round
// (the state's), the definition, the player's own standing and the campaign's decision are all
// the states already send. What they do not send is whether the player's list of the round has
// gone; the campaign manager notes the lists the service took (StageBidsSent).
bool AuctionTile::IsOnlineAuctionRound(const simulation::Campaign& campaign, int32_t round) {
  if (!campaign.Definition || round < 1) return false;
  const simulation::CampaignDefinition& definition = campaign.Def();
  return round < definition.RoundCount() && definition.GetStageIndexOfRound(round + 1) >= 0;
}

bool AuctionTile::IsStageAuctionDue() {
  const auto campaign = CampaignUI::GetCampaign();
  if (!campaign || campaign->Participants.empty() || CampaignUI::IsCampaignOver() ||
      campaign->IsPastLastRound()) {
    return false;
  }
  if (SceneLoader::IsCampaignGame()) {
    if (CampaignManager::IsQuitting()) return false;
    const auto manager = CampaignManager::Instance();
    if (!manager || !manager->CampaignState() || manager->GetCurrentCampaignRecord() == nullptr ||
        manager->IsLastLevel() || manager->AnyCampaignMatches() ||
        campaign->Player().Share > CampaignManager::kWinningShare) {
      return false;
    }
    return IsOnlineAuctionRound(*campaign, campaign->Round) &&
           !manager->StageBidsSent(campaign->Round);
  }
  if (campaign->GetCurrentStageIndex() < 0) return false;
  return !campaign->Player().HasLevel();
}

void AuctionTile::RefreshBadge() { UpdateForParticipant(IsParcelForSale() || IsStageAuctionDue()); }

void AuctionTile::RefreshContent(bool) {
  Clear();
  const Ref<AuctionTile> self(this);
  if (IsStageAuctionDue()) {
    PanelEntryDetails stageDetails;
    stageDetails.PrefabKey = PrefabPanel::kEntryKey;
    stageDetails.Id = kStageEntry;
    stageDetails.Label = CampaignText(kStageKey);
    stageDetails.Click = [self] {
      if (self) self->OpenStageAuction();
    };
    AddEntry(std::move(stageDetails));
  }
  if (IsParcelForSale()) {
    const std::string share = std::to_string(CampaignUI::GetCampaign()->GetCurrentRoundValue());
    PanelEntryDetails details;
    details.PrefabKey = PrefabPanel::kEntryKey;
    details.Id = kTimedEntry;
    details.Label = CampaignText(kTimedKey, {"share", share});
    details.Click = [self] {
      if (self) self->OpenTimedAuction();
    };
    AddEntry(std::move(details));
    PanelEntryDetails lotDetails;
    lotDetails.PrefabKey = PrefabPanel::kEntryKey;
    lotDetails.Id = kLotEntry;
    lotDetails.Label = CampaignText(kLotKey, {"share", share});
    lotDetails.Click = [self] {
      if (self) self->OpenLotAuction();
    };
    AddEntry(std::move(lotDetails));
  }
  // Nothing to offer: the tile says so rather than open empty.
  if (captionText) captionText->SetText(entries.empty() ? CampaignText(kEmptyKey) : std::string());
  // A local campaign's line under the title names the round's parcel while it is for sale, and
  // says there is none once it is sold (or the round has none), as the hub's results entry does.
  if (!SceneLoader::IsCampaignGame() && hintCaptionText && hintRecord != nullptr) {
    hintCaptionText->SetText(
        CampaignText(IsParcelForSale() ? hintRecord->GetTextKeyC() : std::string(kNoParcelKey)));
  }
}

// The record's title of a round after the tile's first, and its line under it, name the round's
// parcel: online, where no parcel is sold, the tile's texts are of the auctions and the stage's
// sites; in a local campaign without a parcel for sale its title is its name.
std::string AuctionTile::GetTitle() const {
  if (!unlocked || panelRecord == nullptr) return CampaignPanel::GetTitle();
  if (SceneLoader::IsCampaignGame()) return CampaignText(panelRecord->Text.GetTextKey());
  const auto campaign = CampaignUI::GetCampaign();
  if (campaign && !campaign->HasPlayerLost() && !campaign->HasPlayerWon() && !IsParcelForSale()) {
    return CampaignText(panelRecord->Text.GetTextKey());
  }
  return CampaignPanel::GetTitle();
}

void AuctionTile::OnFrameBuilt() {
  if (SceneLoader::IsCampaignGame() && hintCaptionText && hintRecord != nullptr) {
    hintCaptionText->SetText(CampaignText(hintRecord->GetTextKey()));
  }
}

void AuctionTile::OpenLotAuction() {
  if (lot || timed || !lotPrefab || !IsParcelForSale()) return;
  lot = Object::Instantiate(lotPrefab->As<AuctionView>(), screenParent);
  if (lot) lot->transform()->SetAsLastSibling();
}

void AuctionTile::OpenTimedAuction() {
  if (timed || lot || !timedPrefab || !IsParcelForSale()) return;
  timed = Object::Instantiate(timedPrefab->As<TimedAuctionPanel>(), screenParent);
  if (timed) timed->transform()->SetAsLastSibling();
}

void AuctionTile::OpenStageAuction() {
  if (stage || timed || lot || !stagePrefab || !IsStageAuctionDue()) return;
  stage = Object::Instantiate(stagePrefab->As<StageAuctionScreen>(), screenParent);
  if (!stage) return;
  stage->transform()->SetAsLastSibling();
  // Online the screen takes the player's bid list: the campaign screen stays not modal, which is
  // how the screen's bid panel tells bidding from the review.
  if (screen != nullptr && !SceneLoader::IsCampaignGame()) screen->modalOpen = true;
}

bool AuctionTile::OpenStageBidReview(int32_t enteredRound, bool skipHints) {
  // The round just over is reviewed: its lists gave out the slots of the round entered.
  const int32_t round = enteredRound - 1;
  const auto campaign = CampaignUI::GetCampaign();
  if (!SceneLoader::IsCampaignGame() || !campaign || !stagePrefab || stage || timed || lot ||
      !IsOnlineAuctionRound(*campaign, round) || CampaignManager::IsQuitting()) {
    return false;
  }
  const auto manager = CampaignManager::Instance();
  if (!manager) return false;
  // The round counts as shown from now on: a poll while the review is open enters it no more.
  if (auto& progress = GameSession::GetLevelProgress()) {
    progress->ShownRound = std::max(progress->ShownRound, enteredRound);
  }
  const Ref<AuctionTile> self(this);
  const auto enter = [enteredRound, skipHints] {
    if (CampaignUI* ui = CampaignUI::Instance()) ui->RefreshPanels(enteredRound, skipHints);
  };
  manager->FetchStageBids(round).Then(
      [self, round, enter](const OnlineStageBidRound&) {
        if (!self || !self->screen || self->stage || self->timed || self->lot) return enter();
        CampaignUI& ui = *self->screen;
        ui.TogglePanel(Kind::None, false);
        // The screen shows the finished round while the review is open (its bid panel reads it).
        ui.SetCurrentRound(round);
        ui.modalOpen = true;
        self->stage =
            Object::Instantiate(self->stagePrefab->As<StageAuctionScreen>(), self->screenParent);
        if (!self->stage) {
          ui.modalOpen = false;
          return enter();
        }
        self->stage->transform()->SetAsLastSibling();
      },
      [round, enter](std::exception_ptr error) {
        // No record of the round (nobody's list went, or the service cannot be reached): the
        // next round is entered without the review.
        platform::engine::Debug::LogWarning("AuctionTile: no review of round " +
                                            std::to_string(round) + ": " + FailureText(error));
        enter();
      });
  return true;
}

void RegisterAuctionPrefabs() {
  RegisterStageAuctionPrefabs();
  PrefabRegistry::Register(kCoinPrefab, BuildCoin);
  PrefabRegistry::Register(kRowPrefab, BuildBidderRow);
  PrefabRegistry::Register(TimedAuctionPanel::kPrefabPath, BuildTimedAuction);
  PrefabRegistry::Register(kLotRowPrefab, BuildLotRow);
  PrefabRegistry::Register(kLotMarkerPrefab, BuildLotMarker);
  PrefabRegistry::Register(AuctionView::kPrefabPath, BuildLotAuction);
}

void WireAuctionTile(AuctionTile& tile, const Ref<Prefab>& entry,
                     const Ref<platform::engine::Transform>& screenParent) {
  tile.entryPrefabs[PrefabPanel::kEntryKey] = entry;
  tile.timedPrefab = Resources::Load<Prefab>(TimedAuctionPanel::kPrefabPath);
  tile.lotPrefab = Resources::Load<Prefab>(AuctionView::kPrefabPath);
  tile.stagePrefab = Resources::Load<Prefab>(StageAuctionScreen::kPrefabPath);
  tile.screenParent = screenParent;
}

}  // namespace frontend
