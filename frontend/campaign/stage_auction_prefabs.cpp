// The stage auction screen's prefabs: the screen (map, rows, message panel and its buttons,
// claim dialog, introduction pop-up, tooltip), the slot marker and the participant token.
#include <string>

#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/online_stage_bid_panel.h"
#include "frontend/campaign/participant_info.h"
#include "frontend/campaign/stage_auction_screen.h"
#include "frontend/ui/popups/confirm_dialog.h"
#include "frontend/ui/popups/popup_parts.h"
#include "frontend/ui/widgets/animated_panel.h"
#include "frontend/ui/widgets/digit_counter.h"
#include "frontend/ui/widgets/prefab_parts.h"
#include "frontend/ui/widgets/timed_label.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/ui/layout_group.h"
#include "platform/engine/ui/tmp_text.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::GameObject;
using platform::engine::Image;
using platform::engine::Prefab;
using platform::engine::PrefabRegistry;
using platform::engine::RectTransform;
using platform::engine::Ref;
using platform::engine::Resources;
namespace parts = popup_parts;

namespace {

// Each prefab path below is used twice, once by RegisterStageAuctionPrefabs to register a builder
// and once by a Resources::Load call in the screen or the online panel. Sharing the constant keeps
// both ends on the same string.
constexpr const char* kStageMarkerPrefab = "Campaign/StageMarker";
constexpr const char* kStageTokenPrefab = "Campaign/StageToken";
constexpr const char* kStageRowPrefab = "Campaign/StageRow";
constexpr const char* kStageBidRowPrefab = "Campaign/StageBidRow";
// Text keys, looked up through CampaignText while the prefab is being built, so a label receives
// the finished string and not the key. kStageOkKey serves both the message's Ok button and the
// introduction's Close button, and a changed wording shows on both.
constexpr const char* kBidSendKey = "campaign.stage.online.send";
constexpr const char* kBidSkipKey = "campaign.stage.online.skip";
constexpr const char* kBidNextRoundKey = "campaign.stage.online.next_round";
constexpr const char* kBidBackKey = "campaign.stage.online.back";
constexpr const char* kStageContinueKey = "campaign.stage.continue";
constexpr const char* kStageOkKey = "campaign.stage.ok";
constexpr const char* kStageStartButtonKey = "campaign.stage.start_button";
constexpr const char* kStagePreviousKey = "campaign.stage.previous";
constexpr const char* kStageNextKey = "campaign.stage.next";
constexpr const char* kStageLeaveKey = "campaign.stage.leave";
constexpr const char* kStageHelpKey = "campaign.stage.help_button";
// The number of chip objects made in advance for each token, and so the tallest stack the token
// can show without creating more.
constexpr int32_t kStageChips = 16;
// Size of MapContent. The map inside it is 120 smaller each way, 1070 by 600, which leaves a
// margin of 60 on every side. The token start anchor is also worked out from these two values, so
// it follows a change of size.
constexpr float kMapWidth = 1190.0f;
constexpr float kMapHeight = 720.0f;

// Builds one slot's marker, with its parts handed to EntryMarker through fields. Positions are
// offsets from the centre with y upwards. The Taken and Free badges share one spot whose outer
// corner meets the marker's: 14 + 16 / 2 = 22, half of 44.
Ref<GameObject> BuildStageMarker() {
  const Ref<GameObject> root = prefab_parts::UiObject("StageMarker");
  parts::PlaceCentred(root, {0.0f, 0.0f}, {44.0f, 44.0f});
  const Ref<EntryMarker> marker = root->AddComponent<EntryMarker>();
  marker->image = root->AddComponent<Image>();
  // The pointer has to pass through the marker's face to the screen's root image, which takes
  // hover and clicks for the whole map.
  marker->image->raycastTarget = false;
  marker->label = parts::CentredText(root, "Number", {0.0f, 0.0f}, {44.0f, 44.0f}, 22);
  marker->label->SetColor(Color(0.1f, 0.1f, 0.12f, 1.0f));
  const Ref<GameObject> taken = parts::Child(root, "Taken");
  parts::PlaceCentred(taken, {14.0f, 14.0f}, {16.0f, 16.0f});
  taken->AddComponent<Image>()->SetColor(Color(0.6f, 0.2f, 0.2f, 1.0f));
  marker->takenPart = taken;
  const Ref<GameObject> free = parts::Child(root, "Free");
  parts::PlaceCentred(free, {14.0f, 14.0f}, {16.0f, 16.0f});
  free->AddComponent<Image>()->SetColor(Color(0.3f, 0.8f, 0.35f, 1.0f));
  marker->freePart = free;
  const Ref<GameObject> rank = parts::Child(root, "Rank");
  parts::PlaceCentred(rank, {-16.0f, 16.0f}, {20.0f, 20.0f});
  marker->rankImage = rank->AddComponent<Image>();
  marker->rankObject = rank;
  // The rank badge starts hidden. The marker holds both its image and its object, so the picture
  // and the visibility can be set apart from each other.
  rank->SetActive(false);
  return root;
}

// Builds a participant's token. The root carries only the StageToken component and no image of its
// own; whatever is drawn belongs to a child, so face, name, price and chips can be changed or
// hidden separately.
Ref<GameObject> BuildStageToken() {
  const Ref<GameObject> root = prefab_parts::UiObject("StageToken");
  parts::PlaceCentred(root, {0.0f, 0.0f}, {36.0f, 36.0f});
  const Ref<StageToken> token = root->AddComponent<StageToken>();
  // The token's coloured face is one of its parts, as its name, price and chip stack are: the
  // stack stands beside the face, within the token, not drawn on it.
  const Ref<GameObject> face = parts::Child(root, "Face");
  parts::PlaceCentred(face, {0.0f, 0.0f}, {36.0f, 36.0f});
  token->image = face->AddComponent<Image>();
  token->image->raycastTarget = false;
  // The name on the token's outer side: in the start fan the names spread apart with the
  // tokens. The price shows below once the token stands on a slot.
  token->nameText = parts::CentredText(root, "Name", {0.0f, 40.0f}, {160.0f, 24.0f}, 16);
  const Ref<GameObject> price = parts::Child(root, "Price");
  parts::PlaceCentred(price, {0.0f, -34.0f}, {120.0f, 28.0f});
  parts::Panel(price)->raycastTarget = false;
  // The figure is a child of the price panel, so switching priceRoot on or off takes the backing
  // and the text together.
  token->priceText = parts::CentredText(price, "Text", {0.0f, 0.0f}, {116.0f, 26.0f}, 18);
  token->priceRoot = price;
  const Ref<GameObject> chips = parts::Child(root, "Chips");
  // The stack touches the face's right edge without covering it: its left side is at 26 - 16 / 2 =
  // 18, which is half the face's width of 36.
  parts::PlaceCentred(chips, {26.0f, 0.0f}, {16.0f, 4.0f});
  // Chips are laid from the bottom up, chip i standing i * kChipSpacing above the first, and all
  // start hidden. Showing the first n children therefore gives an unbroken stack of n; with n = 3
  // the chips at 0, 1 and 2 spacings are visible.
  for (int32_t i = 0; i < kStageChips; ++i) {
    const Ref<GameObject> chip = parts::Child(chips, "Chip" + std::to_string(i + 1));
    parts::PlaceCentred(chip, {0.0f, StageToken::kChipSpacing * static_cast<float>(i)},
                        {16.0f, 6.0f});
    // This face is the chip's own image and hides the outer variable of the same name, the token's
    // face object, until the loop body ends.
    const Ref<Image> face = chip->AddComponent<Image>();
    face->SetColor(Color(1.0f, 0.8f, 0.25f, 1.0f));
    face->raycastTarget = false;
    chip->SetActive(false);
  }
  // The token gets the parent and not a list of chips, so child order is what tells the lowest
  // chip from the highest. Another kind of child added under Chips would upset that order.
  token->chipParent = chips->transform();
  return root;
}

// Builds one participant's row for the offline list. The row sets a preferred height and no
// position, because the vertical layout group it is put under places it. With a spacing of 8, five
// rows need 5 * 96 + 4 * 8 = 512 of the list's 560, while six would need 616.
Ref<GameObject> BuildStageRow() {
  const Ref<GameObject> root = prefab_parts::UiObject("StageRow");
  root->AddComponent<platform::engine::LayoutElement>()->SetPreferredHeight(96.0f);
  root->AddComponent<Image>()->SetColor(Color(0.16f, 0.19f, 0.23f, 1.0f));
  const Ref<ParticipantInfo> info = root->AddComponent<ParticipantInfo>();
  info->nameText = parts::CentredText(root, "Name", {-60.0f, 26.0f}, {300.0f, 36.0f}, 24);
  info->moneyText = parts::CentredText(root, "Money", {-60.0f, -8.0f}, {300.0f, 30.0f}, 20);
  info->valueText = parts::CentredText(root, "Value", {130.0f, -8.0f}, {140.0f, 30.0f}, 20);
  info->infoText = parts::CentredText(root, "Speech", {0.0f, -36.0f}, {400.0f, 24.0f}, 16);
  const Ref<GameObject> turn = parts::Child(root, "Turn");
  parts::PlaceCentred(turn, {-200.0f, 0.0f}, {14.0f, 60.0f});
  // The bar at the row's left edge that marks the turn. ParticipantInfo knows it only as
  // secondImage, and it starts hidden.
  info->secondImage = turn->AddComponent<Image>();
  info->secondImage->SetColor(Color(1.0f, 0.8f, 0.25f, 1.0f));
  turn->SetActive(false);
  return root;
}

// Builds one row of the online bid list, with its buttons wired to the StageBidRow on the same
// object, so each row handles its own clicks. At a height of 72 and a spacing of 8, seven rows
// take 7 * 72 + 6 * 8 = 552 of the list's 560.
Ref<GameObject> BuildStageBidRow() {
  const Ref<GameObject> root = prefab_parts::UiObject("StageBidRow");
  root->AddComponent<platform::engine::LayoutElement>()->SetPreferredHeight(72.0f);
  root->AddComponent<Image>()->SetColor(Color(0.16f, 0.19f, 0.23f, 1.0f));
  const Ref<StageBidRow> row = root->AddComponent<StageBidRow>();
  const Ref<StageBidRow> self = row;
  const Ref<GameObject> rank = parts::Child(root, "Rank");
  parts::PlaceCentred(rank, {-180.0f, 0.0f}, {40.0f, 40.0f});
  row->rankImage = rank->AddComponent<Image>();
  const Ref<GameObject> counter = BuildDigitCounterPrefab();
  // The counter is a complete prefab built in place. It is parented first, keeping its local
  // values, and placed afterwards, because the position is meant relative to the row.
  counter->transform()->SetParent(root->transform(), false);
  parts::PlaceCentred(counter, {-90.0f, 0.0f}, {200.0f, 40.0f});
  row->bidCounter = counter->GetComponent<DigitCounter>();
  const auto lower = parts::MakeButton(root, "Lower", {90.0f, 0.0f}, {56.0f, 56.0f});
  lower.label->SetText("-");
  lower.button->onClick.AddListener(self, &StageBidRow::OnLower);
  row->lowerButton = lower.button;
  const auto raise = parts::MakeButton(root, "Raise", {150.0f, 0.0f}, {56.0f, 56.0f});
  raise.label->SetText("+");
  raise.button->onClick.AddListener(self, &StageBidRow::OnRaise);
  row->raiseButton = raise.button;
  const auto remove = parts::MakeButton(root, "Remove", {205.0f, 0.0f}, {40.0f, 40.0f});
  remove.label->SetText("x");
  remove.button->onClick.AddListener(self, &StageBidRow::OnRemove);
  // Kept as an object, unlike the lower and raise buttons, which are kept as Button components:
  // this one can be shown or hidden directly through the field.
  row->removeButton = remove.button->gameObject();
  for (std::size_t i = 0; i < row->outbidMarks.size(); ++i) {
    const Ref<GameObject> mark = parts::Child(root, "Outbid" + std::to_string(i + 1));
    // Puts the marks at the two ends of the row: i = 0 gives x = -200 and i = 1 gives x = 200. The
    // loop follows the array's size, but the formula suits two marks only, since a third would
    // land at 600, outside a row 420 wide.
    parts::PlaceCentred(mark, {-200.0f + 400.0f * static_cast<float>(i), 30.0f}, {16.0f, 16.0f});
    mark->AddComponent<Image>()->SetColor(Color(0.9f, 0.3f, 0.25f, 1.0f));
    mark->SetActive(false);
    row->outbidMarks[i] = mark;
  }
  // The cover for a row without a bid. It comes after the other children and spans nearly the
  // whole row, so its panel must not take the pointer, or it would block the buttons beneath it.
  const Ref<GameObject> empty = parts::Child(root, "Empty");
  parts::PlaceCentred(empty, {0.0f, 0.0f}, {420.0f, 64.0f});
  parts::Panel(empty)->raycastTarget = false;
  row->emptySlot = empty;
  return root;
}

// The online bid panel on the screen: the bid rows where the offline screen has its
// participant rows, the send button, the review's year, notice and end buttons.
void AddOnlineBidPanel(const Ref<GameObject>& root, const Ref<StageAuctionScreen>& screen) {
  const Ref<GameObject> holder = parts::Child(root, "OnlineBids");
  // Stretching the holder over the root gives its children the same centre as the offline widgets.
  // That is why the bid rows can use the same column, x = 660 and 420 wide, as the participant
  // rows.
  parts::StretchOver(holder);
  const Ref<OnlineStageBidPanel> panel = holder->AddComponent<OnlineStageBidPanel>();
  panel->screen = screen;
  panel->titleLabel = parts::CentredText(holder, "Title", {660.0f, 400.0f}, {420.0f, 40.0f}, 26);
  const Ref<GameObject> rows = parts::Child(holder, "BidRows");
  // The list's lower edge is at 80 - 560 / 2 = -200, which keeps it clear of the send button,
  // whose top is at -260 + 35 = -225.
  parts::PlaceCentred(rows, {660.0f, 80.0f}, {420.0f, 560.0f});
  auto list = rows->AddComponent<platform::engine::VerticalLayoutGroup>();
  list->spacing = 8.0f;
  list->childForceExpandHeight = false;
  panel->rowParent = rows->transform();
  panel->rowPrefab = Resources::Load<Prefab>(kStageBidRowPrefab);
  const auto send = parts::MakeButton(holder, "Send", {660.0f, -260.0f}, {240.0f, 70.0f});
  send.label->SetText(CampaignText(kBidSendKey));
  send.button->onClick.AddListener(panel, &OnlineStageBidPanel::Submit);
  panel->submitButton = send.button;
  const Ref<GameObject> wait = parts::Child(holder, "Wait");
  parts::PlaceCentred(wait, {660.0f, -320.0f}, {48.0f, 48.0f});
  wait->AddComponent<Image>()->SetColor(Color(1.0f, 0.8f, 0.25f, 1.0f));
  wait->SetActive(false);
  panel->waitIndicator = wait;
  panel->moneyLabel = parts::CentredText(holder, "Money", {660.0f, 360.0f}, {420.0f, 32.0f}, 22);
  panel->nameLabel = parts::CentredText(holder, "Name", {660.0f, 320.0f}, {420.0f, 32.0f}, 22);
  const Ref<GameObject> marker = parts::Child(holder, "StageMarker");
  parts::PlaceCentred(marker, {-300.0f, 420.0f}, {30.0f, 30.0f});
  marker->AddComponent<Image>()->SetColor(Color(1.0f, 0.8f, 0.25f, 1.0f));
  panel->stageMarker = marker->GetComponent<RectTransform>();
  // The marker above is built at x = -300, the middle one of these three values.
  panel->stagePositions = {-600.0f, -300.0f, 0.0f};
  const Ref<GameObject> year = parts::Child(holder, "Year");
  parts::PlaceCentred(year, {-300.0f, 420.0f}, {240.0f, 60.0f});
  parts::Panel(year);
  panel->yearLabel = parts::CentredText(year, "Text", {0.0f, 0.0f}, {230.0f, 56.0f}, 32);
  year->SetActive(false);
  panel->yearPanel = year;
  const Ref<GameObject> notice = parts::Child(holder, "RoundNotice");
  parts::StretchOver(notice);
  // TimedLabel sits on the notice, which stays active, and the part it moves and shows is a child.
  // The child can then be hidden between notices without switching off the component that drives
  // it. The text travels 80 units upwards, from -40 to 40.
  const Ref<TimedLabel> label = notice->AddComponent<TimedLabel>();
  const Ref<GameObject> moving = parts::Child(notice, "Moving");
  parts::PlaceCentred(moving, {0.0f, 0.0f}, {800.0f, 60.0f});
  label->Target = moving->GetComponent<RectTransform>();
  label->StartPosition = {0.0f, -40.0f, 0.0f};
  label->EndPosition = {0.0f, 40.0f, 0.0f};
  label->Duration = 1.5f;
  label->Label = moving->AddComponent<platform::engine::TextMeshProUGUI>();
  label->Label->SetAlignment(platform::engine::TextAlignmentOptions::Center);
  moving->SetActive(false);
  panel->roundNotice = label;
  const Ref<GameObject> replaying = parts::Child(holder, "Replaying");
  // Same place as the wait indicator. Both start hidden.
  parts::PlaceCentred(replaying, {660.0f, -320.0f}, {48.0f, 48.0f});
  replaying->AddComponent<Image>()->SetColor(Color(0.3f, 0.8f, 0.35f, 1.0f));
  replaying->SetActive(false);
  panel->replayIndicator = replaying;
  // A child of the replay indicator, so Skip appears and disappears with it and needs no field on
  // the panel. Its offset is relative to the indicator, which puts it at x = 660 - 140 = 520 on
  // the screen.
  const auto skip = parts::MakeButton(replaying, "Skip", {-140.0f, 0.0f}, {200.0f, 60.0f});
  skip.label->SetText(CampaignText(kBidSkipKey));
  skip.button->onClick.AddListener(panel, &OnlineStageBidPanel::SkipReplay);
  // NextRound and Back meet at the column's centre: Back covers 420 to 660 and NextRound 660 to
  // 900. Each starts hidden and is stored as an object, so the panel can show either one alone.
  const auto next = parts::MakeButton(holder, "NextRound", {780.0f, -380.0f}, {240.0f, 70.0f});
  next.label->SetText(CampaignText(kBidNextRoundKey));
  next.button->onClick.AddListener(panel, &OnlineStageBidPanel::ShowNextRound);
  next.button->gameObject()->SetActive(false);
  panel->nextRoundButton = next.button->gameObject();
  const auto back = parts::MakeButton(holder, "Back", {540.0f, -380.0f}, {240.0f, 70.0f});
  back.label->SetText(CampaignText(kBidBackKey));
  back.button->onClick.AddListener(panel, &OnlineStageBidPanel::BackToCampaign);
  back.button->gameObject()->SetActive(false);
  panel->backButton = back.button->gameObject();
}

// Makes a button of the message panel with its text set. It starts hidden, so the screen must show
// the ones that suit the current message, and the caller still has to add the click listener.
// Leave and Help are made without this helper and are visible from the start.
Ref<platform::engine::Button> StageButton(const Ref<GameObject>& parent, const char* name,
                                          const char* key, platform::engine::Vector2 at,
                                          float width = 240.0f) {
  const auto made = parts::MakeButton(parent, name, at, {width, 70.0f});
  made.label->SetText(CampaignText(key));
  made.button->gameObject()->SetActive(false);
  return made.button;
}

// Builds the whole screen and fills in StageAuctionScreen's references as the parts come into
// being. The component is added before the children because the listeners below bind to it.
Ref<GameObject> BuildStageAuction() {
  const Ref<GameObject> root = prefab_parts::UiObject("StageAuction");
  parts::StretchOver(root);
  // Takes the pointer over the whole screen: the map's hover and clicks. Opaque: the campaign
  // screen's texts showing through ran into the auction's own.
  root->AddComponent<Image>()->SetColor(Color(0.07f, 0.1f, 0.09f, 1.0f));
  const Ref<StageAuctionScreen> screen = root->AddComponent<StageAuctionScreen>();
  const Ref<StageAuctionScreen> self = screen;

  const Ref<GameObject> content = parts::Child(root, "MapContent");
  parts::PlaceCentred(content, {-300.0f, 40.0f}, {kMapWidth, kMapHeight});
  screen->mapContent = content->GetComponent<RectTransform>();
  const Ref<GameObject> map = parts::Child(content, "Map");
  parts::PlaceCentred(map, {0.0f, 0.0f}, {kMapWidth - 120.0f, kMapHeight - 120.0f});
  map->AddComponent<Image>()->SetColor(Color(0.18f, 0.27f, 0.2f, 1.0f));
  // Leaves the pointer to the root's image, as the slot markers do.
  map->GetComponent<Image>()->raycastTarget = false;
  screen->mapRect = map->GetComponent<RectTransform>();
  // The tokens wait fanned out right of the map's lower corner, clear of its slots and of the
  // rows.
  const Ref<GameObject> anchor = parts::Child(content, "TokenStart");
  // In the content's coordinates this is (650, -290), or (350, -250) on the screen. That lies
  // between the map's right edge at 235 and the rows' left edge at 450.
  parts::PlaceCentred(anchor, {kMapWidth / 2.0f + 55.0f, -kMapHeight / 2.0f + 70.0f}, {4.0f, 4.0f});
  screen->tokenStartAnchor = anchor->GetComponent<RectTransform>();
  screen->entryMarkerPrefab = Resources::Load<Prefab>(kStageMarkerPrefab);
  screen->defaultTokenPrefab = Resources::Load<Prefab>(kStageTokenPrefab);
  const Ref<GameObject> featured = parts::Child(map, "Featured");
  parts::PlaceCentred(featured, {0.0f, 0.0f}, {60.0f, 60.0f});
  featured->SetActive(false);
  screen->featuredMarker = featured;

  const Ref<GameObject> rows = parts::Child(root, "Rows");
  parts::PlaceCentred(rows, {660.0f, 120.0f}, {420.0f, 560.0f});
  auto list = rows->AddComponent<platform::engine::VerticalLayoutGroup>();
  list->spacing = 8.0f;
  list->childForceExpandHeight = false;
  screen->participantRowParent = rows->transform();
  screen->participantRowPrefab = Resources::Load<Prefab>(kStageRowPrefab);

  const Ref<GameObject> status = parts::Child(root, "Status");
  parts::PlaceCentred(status, {660.0f, 440.0f}, {64.0f, 64.0f});
  screen->statusImage = status->AddComponent<Image>();
  // Drawn once a status sprite is set: without one it stood as a white box under Help.
  screen->statusImage->SetEnabled(false);

  // The message panel: opens at once and leaves the game running (the map's animations and the
  // computers' turns go on under it).
  const Ref<GameObject> message = parts::Child(root, "Message");
  // The height starts at zero, and AnimatedPanel opens it to openHeight. The children are laid out
  // for the open height of 180, that is within 90 above and below the centre: the page buttons
  // reach down to -50 - 35 = -85.
  parts::PlaceCentred(message, {0.0f, -420.0f}, {1500.0f, 0.0f});
  const Ref<Image> messageBack = parts::Panel(message);
  const Ref<AnimatedPanel> panel = message->AddComponent<AnimatedPanel>();
  panel->indicatorImage = messageBack;
  panel->audioSource = message->AddComponent<platform::engine::AudioSource>();
  // The source stays silent when the object appears, and sounds only when it is told to play.
  panel->audioSource->playOnAwake = false;
  panel->target = message->GetComponent<RectTransform>();
  panel->openHeight = 180.0f;
  panel->openDuration = 0.0f;
  panel->pauseGame = false;
  screen->messagePanel = panel;
  screen->messageText =
      parts::CentredText(message, "Text", {-140.0f, 20.0f}, {1180.0f, 120.0f}, 26);
  // The message's one button is wide enough for "Продолжить" on one line, clear of its text.
  constexpr float kWide = 280.0f;
  // Continue, Ok and Start lie on the same spot and call the same OnContinue, so one at a time is
  // to be shown, and the handler cannot tell from the call which was pressed. The page buttons sit
  // lower: Next's top edge, at -15, just meets their bottom edge.
  screen->continueButton =
      StageButton(message, "Continue", kStageContinueKey, {600.0f, 20.0f}, kWide);
  screen->continueButton->onClick.AddListener(self, &StageAuctionScreen::OnContinue);
  screen->acknowledgeButton = StageButton(message, "Ok", kStageOkKey, {600.0f, 20.0f}, kWide);
  screen->acknowledgeButton->onClick.AddListener(self, &StageAuctionScreen::OnContinue);
  screen->startButton = StageButton(message, "Start", kStageStartButtonKey, {600.0f, 20.0f}, kWide);
  screen->startButton->onClick.AddListener(self, &StageAuctionScreen::OnContinue);
  screen->previousPageButton =
      StageButton(message, "Previous", kStagePreviousKey, {340.0f, -50.0f});
  screen->previousPageButton->onClick.AddListener(self, &StageAuctionScreen::PreviousHelpPage);
  screen->nextPageButton = StageButton(message, "Next", kStageNextKey, {600.0f, -50.0f});
  screen->nextPageButton->onClick.AddListener(self, &StageAuctionScreen::NextHelpPage);

  const auto leave = parts::MakeButton(root, "Leave", {820.0f, 480.0f}, {220.0f, 70.0f});
  leave.label->SetText(CampaignText(kStageLeaveKey));
  // Leave also goes to OnContinue, so a change in that handler affects this button as well as the
  // three in the message panel.
  leave.button->onClick.AddListener(self, &StageAuctionScreen::OnContinue);
  screen->leaveButton = leave.button;
  const auto help = parts::MakeButton(root, "Help", {580.0f, 480.0f}, {200.0f, 70.0f});
  help.label->SetText(CampaignText(kStageHelpKey));
  help.button->onClick.AddListener(self, &StageAuctionScreen::OpenHelp);

  screen->tooltipLabel = parts::CentredText(root, "Tooltip", {0.0f, 0.0f}, {360.0f, 40.0f}, 22);

  const Ref<GameObject> intro = parts::Child(root, "Intro");
  parts::PlaceCentred(intro, {0.0f, 60.0f}, {800.0f, 420.0f});
  parts::Panel(intro);
  screen->introName = parts::CentredText(intro, "Name", {0.0f, 150.0f}, {760.0f, 60.0f}, 36);
  screen->introDescription =
      parts::CentredText(intro, "Description", {0.0f, 20.0f}, {760.0f, 180.0f}, 24);
  const Ref<GameObject> colour = parts::Child(intro, "Colour");
  parts::PlaceCentred(colour, {-340.0f, 150.0f}, {50.0f, 50.0f});
  screen->introColour = colour->AddComponent<Image>();
  // The listener runs long after this function has returned, so it holds its own copy of the
  // reference and checks it before use. Closing only hides the pop-up and makes no call to the
  // screen.
  const Ref<GameObject> introRef = intro;
  const auto close = parts::MakeButton(intro, "Close", {0.0f, -150.0f}, {240.0f, 70.0f});
  close.label->SetText(CampaignText(kStageOkKey));
  close.button->onClick.AddListener([introRef] {
    if (introRef) introRef->SetActive(false);
  });
  intro->SetActive(false);
  screen->introPopup = intro;

  const Ref<GameObject> dialog = BuildConfirmDialogPrefab();
  dialog->transform()->SetParent(root->transform(), false);
  parts::StretchOver(dialog);
  screen->claimDialog = dialog->GetComponent<ConfirmDialog>();
  // The window is found by its child name. If the dialog's prefab has no child called Window,
  // claimDialogPanel is simply left unset, so a rename there would raise no error here.
  if (const Ref<platform::engine::Transform> window = dialog->transform()->Find("Window")) {
    screen->claimDialogPanel = window->gameObject()->GetComponent<RectTransform>();
  }
  dialog->SetActive(false);
  // Added after everything else, which makes OnlineBids the root's last child, behind the
  // introduction and the claim dialog in sibling order.
  AddOnlineBidPanel(root, screen);
  return root;
}

}  // namespace

// Ties each path to its builder, and has to run before any of these prefabs is loaded by path. The
// marker, token and row prefabs go in ahead of the screen, whose builder loads them. The screen's
// path comes from its own class, while the other four are known only in this file.
void RegisterStageAuctionPrefabs() {
  PrefabRegistry::Register(kStageMarkerPrefab, BuildStageMarker);
  PrefabRegistry::Register(kStageTokenPrefab, BuildStageToken);
  PrefabRegistry::Register(kStageRowPrefab, BuildStageRow);
  PrefabRegistry::Register(kStageBidRowPrefab, BuildStageBidRow);
  PrefabRegistry::Register(StageAuctionScreen::kPrefabPath, BuildStageAuction);
}

}  // namespace frontend
