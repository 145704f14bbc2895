#include "frontend/campaign/campaign_scene.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frontend/app/busy_indicator.h"
#include "frontend/app/game_session.h"
#include "frontend/app/scene_loader.h"
#include "frontend/campaign/auction_tile.h"
#include "frontend/campaign/campaign_artifact_panel.h"
#include "frontend/campaign/campaign_end_ceremony.h"
#include "frontend/campaign/campaign_funds_panel.h"
#include "frontend/campaign/campaign_hints_controller.h"
#include "frontend/campaign/campaign_intro_controller.h"
#include "frontend/campaign/campaign_panel_frame.h"
#include "frontend/campaign/campaign_panel_records.h"
#include "frontend/campaign/campaign_records_panel.h"
#include "frontend/campaign/campaign_result_notice.h"
#include "frontend/campaign/campaign_results_screen.h"
#include "frontend/campaign/campaign_round_hints.h"
#include "frontend/campaign/campaign_screen_flow.h"
#include "frontend/campaign/campaign_screen_guides.h"
#include "frontend/campaign/campaign_shop_panel.h"
#include "frontend/campaign/campaign_sub_screens.h"
#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/campaign_walker.h"
#include "frontend/campaign/campaign_walkthrough.h"
#include "frontend/campaign/card_game_tile.h"
#include "frontend/campaign/fade_panel.h"
#include "frontend/campaign/gallery_scene.h"
#include "frontend/campaign/hint_icon.h"
#include "frontend/campaign/level_bubble.h"
#include "frontend/campaign/panel_entry.h"
#include "frontend/campaign/panel_frame_shade.h"
#include "frontend/campaign/panel_view.h"
#include "frontend/campaign/participant_marker.h"
#include "frontend/campaign/participant_panel.h"
#include "frontend/campaign/participant_row.h"
#include "frontend/campaign/prefab_panel.h"
#include "frontend/campaign/round_payment_panel.h"
#include "frontend/campaign/round_report_panel.h"
#include "frontend/campaign/round_summary.h"
#include "frontend/campaign/round_summary_card.h"
#include "frontend/campaign/round_transition_panel.h"
#include "frontend/campaign/shop_scene_parts.h"
#include "frontend/level/hud_components.h"
#include "frontend/menus/account_screen.h"
#include "frontend/ui/popups/confirm_dialog.h"
#include "frontend/ui/popups/finger_pointer.h"
#include "frontend/ui/popups/hint_queue.h"
#include "frontend/ui/popups/hint_style.h"
#include "frontend/ui/popups/popup_parts.h"
#include "frontend/ui/popups/popup_prefabs.h"
#include "frontend/ui/widgets/prefab_parts.h"
#include "frontend/ui/widgets/timed_label.h"
#include "frontend/ui/widgets/ui_theme.h"
#include "frontend/util/screen_box.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/scriptable_object.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_scaler.h"
#include "platform/engine/ui/event_trigger.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/layout_group.h"
#include "platform/engine/ui/raycasters.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/tmp_text.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::GameObject;
using platform::engine::Image;
using platform::engine::Object;
using platform::engine::Prefab;
using platform::engine::PrefabRegistry;
using platform::engine::Ref;
using platform::engine::Resources;
using platform::engine::Text;
using platform::engine::TextAnchor;
using platform::engine::Vector2;
namespace parts = popup_parts;
namespace names = campaign_scene;

namespace {

constexpr int32_t kSortingOrder = 10;
// Over the hints too: a hint that comes while the question is open waits under its dimming.
constexpr int32_t kLeaveQuestionSortingOrder = HintQueue::kSortingOrder + 1;
// Over every part of the screen, the top bar's level button (made after it) too; under the
// hints (which it holds while it shows) and the leave question.
constexpr int32_t kIntroBoxSortingOrder = kSortingOrder + 1;
constexpr Color kScreenColour{0.09f, 0.11f, 0.13f, 1.0f};
constexpr Color kRowColour{0.16f, 0.19f, 0.23f, 1.0f};
constexpr Color kPlayerRowColour{0.20f, 0.26f, 0.20f, 1.0f};
constexpr Color kBadgeColour{1.0f, 0.78f, 0.25f, 1.0f};
constexpr Color kLockColour{0.05f, 0.05f, 0.06f, 0.8f};
// What a colour drawn at its alpha over an opaque one shows.
constexpr Color Over(Color top, Color under) {
  const auto mix = [&top](float over, float below) {
    return over * top.a + below * (1.0f - top.a);
  };
  return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), 1.0f};
}
// The lock over the tile's face, opaque, so that the band cannot be told from the lock while the
// tile is unlit; as high as a tile's name.
constexpr Color kLockBandColour = Over(kLockColour, parts::kButtonColour);
constexpr float kLockBandHeight = 64.0f;
constexpr Color kCurrentColour{1.0f, 0.8f, 0.3f, 1.0f};
constexpr Color kStampColour{0.75f, 0.16f, 0.14f, 1.0f};
constexpr Color kWalkerColour{0.55f, 0.42f, 0.30f, 1.0f};
constexpr Color kWalkerFaceColour{0.94f, 0.80f, 0.66f, 1.0f};
constexpr Color kSideViewColour{0.13f, 0.16f, 0.20f, 0.95f};
constexpr const char* kLevelCoinPrefab = "Campaign/LevelCoin";
constexpr const char* kLevelButtonKey = "campaign.level.button";
// The smallest size a panel entry's label shrinks to for its text to fit (its size is 32).
constexpr int32_t kEntryLabelMinSize = 20;
// Opaque: the participant cards under the box showed through its text.
constexpr Color kIntroBoxColour{0.10f, 0.12f, 0.16f, 1.0f};
constexpr Color kMarkerWaitingColour{0.55f, 0.55f, 0.58f, 1.0f};
constexpr Color kMarkerFirstColour{0.95f, 0.80f, 0.30f, 1.0f};
constexpr Color kMarkerSecondColour{0.95f, 0.62f, 0.25f, 1.0f};
constexpr Color kMarkerThirdColour{0.90f, 0.45f, 0.20f, 1.0f};
constexpr Color kMarkerDoneColour{0.40f, 0.80f, 0.45f, 1.0f};
constexpr Color kMarkerClosedColour{0.80f, 0.30f, 0.30f, 1.0f};
constexpr const char* kIntroFadeKey = "campaign.intro.fade.continue";
constexpr const char* kIntroBoxKey = "campaign.intro.box.continue";
constexpr Vector2 kRowSize{640.0f, 120.0f};
// Where the guided entry's finger points, from the screen's centre: left of the hub's icon.
constexpr Vector2 kFlowFingerTarget{320.0f, 200.0f};
constexpr Vector2 kIconSize{420.0f, 150.0f};
// The tiles' column at the screen's right; its left edge bounds an open panel's frame.
constexpr float kTileColumnX = 560.0f;
// The bar of buttons along the top (the menu, the gallery, the artifacts, the level).
constexpr float kTopBarY = 460.0f;
constexpr float kTopBarHeight = 80.0f;
// The screen's hint line (what the bank's mark explains) in the band above the top bar, up to the
// layout's top edge (a 16:9 window's): clear of every tile and card, and of the walker's lane at
// the bottom, which has no room for a line beside it (the walker walked through its text). One
// line of its text at its size fits the band's height.
constexpr float kHintLineHeight = 40.0f;
constexpr Vector2 kHintLinePosition{0.0f, kTopBarY + kTopBarHeight / 2.0f + kHintLineHeight / 2.0f};
constexpr Vector2 kHintLineSize{1600.0f, kHintLineHeight};
constexpr int32_t kHintLineFontSize = 30;
// The records' icon below the rows' left half, left of an open panel's frame; where its
// walkthrough's frame and footer show: over the top of the panels' frame and below it.
constexpr Vector2 kRecordsPosition{-700.0f, -320.0f};
// The round's offers below the participants' cards, between the records and the column of tiles
// (clear of the third card, and of the shop once it opens).
constexpr Vector2 kOffersPosition{60.0f, -372.0f};
// An open panel's frame: from just right of the records' tile to the tiles' column, and from
// below the top bar to just above the offers' tile, so that every tile beside it stays whole and
// takes a press (the rows and cards it covers are shaded meanwhile).
constexpr float kFrameGap = 10.0f;
constexpr float kFrameLeft = kRecordsPosition.x + kIconSize.x / 2.0f + kFrameGap;
constexpr float kFrameRight = kTileColumnX - kIconSize.x / 2.0f;
constexpr float kFrameTop = kTopBarY - kTopBarHeight / 2.0f - kFrameGap;
constexpr float kFrameBottom = kOffersPosition.y + kIconSize.y / 2.0f + kFrameGap;
constexpr Vector2 kFramePosition{(kFrameLeft + kFrameRight) / 2.0f,
                                 (kFrameTop + kFrameBottom) / 2.0f};
constexpr Vector2 kFrameSize{kFrameRight - kFrameLeft, kFrameTop - kFrameBottom};
// The walker's lane along the bottom of the layout, under the tiles: it never covers one. Its feet
// stand on the screen's ground line, clear of the window's bottom edge where the layout reaches it
// (a 16:9 window); small enough to fit between that line and the lowest tiles.
constexpr float kWalkerGround = -524.0f;
constexpr Vector2 kWalkerSize{48.0f, 72.0f};
constexpr Vector2 kWalkerLane{0.0f, kWalkerGround + kWalkerSize.y / 2.0f};
// The records walkthrough's banner lies in the open records' frame, in the band between its two
// entries and the caption line a chosen entry shows above Cancel/Confirm, so that it covers none
// of the frame's controls nor the top bar's; opaque, its text reads on one colour.
constexpr Vector2 kGuideFrameSize{kFrameSize.x - 40.0f, 120.0f};
constexpr Vector2 kGuideFramePosition{kFramePosition.x, kFramePosition.y - 58.0f};
// Its footer control between the records' tile and the offers' tile.
constexpr Vector2 kGuideFooterPosition{(kFrameLeft + kOffersPosition.x - kIconSize.x / 2.0f) / 2.0f,
                                       -400.0f};
// The participants' rows, a column at the screen's left, the player's first.
constexpr Vector2 kRowsPosition{-520.0f, 60.0f};
constexpr float kRowsHeight = 560.0f;
constexpr float kRowSpacing = 16.0f;
// The hints' bubble stands where it covers none of the screen's tiles (the one it names included),
// neither the rows nor the top bar's buttons, and lies inside the window: the tiles' column and the
// rows leave no such place beside them but over the participants' cards, so there it stands,
// beside the column, as near the tile it names as it can and with its tail running across no tile
// nor row. It is as wide as the room between the rows and the column, with a margin to both.
constexpr float kHintGap = 5.0f;
constexpr float kHintRowsRight = kRowsPosition.x + kRowSize.x / 2.0f;
constexpr Vector2 kHintBubbleSize{
    kTileColumnX - kIconSize.x / 2.0f - kHintRowsRight - 4.0f * kHintGap, 320.0f};
// The top bar's buttons, beside the tiles (by their names on the screen's canvas).
constexpr const char* kTopBarNames[] = {"Menu",     "Gallery", "Artifacts",
                                        "SideView", "Payment", "CampaignEnd"};

// The campaign screen's placement of the hint queue's bubble; `root` is the screen's canvas. The
// bubble hangs from its panel's top edge. Of its places in the window, it takes the one that
// covers the fewest tiles other than its own (which it never covers), then the fewest of the rows
// and the top bar's buttons, whose tail (to the hint's pointer) crosses the fewest of those, that
// leaves no thin strip of a card showing (ahead of the count of cards: a card covered whole reads
// better than a card cut), that covers the fewest cards, and then the nearest to the tile it names.
void PlaceHintBubble(const Ref<platform::engine::RectTransform>& root, const CampaignUI& screen,
                     const Ref<platform::engine::Transform>& tailTarget, const HintItem& item,
                     HintPanel& panel) {
  const auto tile = item.Target ? item.Target.As<platform::engine::RectTransform>() : nullptr;
  if (!root || !tile || !panel.Bubble) return;
  const ScreenBox named = BoxIn(root, tile);
  const float scale =
      root->lossyScale().y > 0.0f ? panel.Bubble->lossyScale().y / root->lossyScale().y : 1.0f;
  const float width = panel.Bubble->rect().width * scale;
  const float height = panel.Bubble->rect().height * scale;
  const platform::engine::Rect window = root->rect();
  const auto place = [&](float x, float top) {
    panel.transform()->SetPosition(root->TransformPoint({x, top, 0.0f}));
  };
  const auto active = [](const Ref<platform::engine::Transform>& t) {
    return t && t->gameObject()->activeInHierarchy();
  };
  const auto boxOf = [&root](const Ref<platform::engine::Transform>& t) {
    return BoxIn(root, t.As<platform::engine::RectTransform>());
  };
  std::vector<ScreenBox> tiles;
  for (const auto& [kind, other] : screen.panels) {
    if (!other || !active(other->transform())) continue;
    const auto rect = other->transform().As<platform::engine::RectTransform>();
    if (rect && rect != tile) tiles.push_back(BoxIn(root, rect));
  }
  std::vector<ScreenBox> kept;
  if (screen.rowParent && screen.rowParent.As<platform::engine::RectTransform>()) {
    kept.push_back(boxOf(screen.rowParent));
  }
  for (const char* name : kTopBarNames) {
    const Ref<platform::engine::Transform> button = root->Find(name);
    if (active(button) && button.As<platform::engine::RectTransform>()) {
      kept.push_back(boxOf(button));
    }
  }
  std::vector<ScreenBox> cards;
  for (const auto& card : screen.participantPanels) {
    if (card && active(card->transform())) cards.push_back(boxOf(card->transform()));
  }
  const auto count = [](const ScreenBox& box, const std::vector<ScreenBox>& boxes) {
    return static_cast<int32_t>(std::count_if(
        boxes.begin(), boxes.end(), [&box](const ScreenBox& b) { return Overlap(box, b); }));
  };
  // Lower is better, in this order.
  struct Score {
    int32_t tiles;
    int32_t kept;
    int32_t crossed;
    int32_t slivers;
    int32_t cards;
    float distance;
    bool operator<(const Score& o) const {
      if (tiles != o.tiles) return tiles < o.tiles;
      if (kept != o.kept) return kept < o.kept;
      if (crossed != o.crossed) return crossed < o.crossed;
      if (slivers != o.slivers) return slivers < o.slivers;
      if (cards != o.cards) return cards < o.cards;
      return distance < o.distance;
    }
  };
  // A card whose edge shows as a thin strip beside the bubble reads as a flaw of the bubble: one
  // covered should be covered whole, or show more than this, which holds the row of text along a
  // card's edge (its name at the top, its share at the bottom, each within 50 of the edge). A strip
  // of 25 cut the share in half.
  constexpr float kSliver = 50.0f;
  const auto slivers = [&cards](const ScreenBox& box) {
    int32_t n = 0;
    for (const ScreenBox& card : cards) {
      if (!Overlap(box, card)) continue;
      for (const float shown : {card.top - box.top, box.bottom - card.bottom, box.left - card.left,
                                card.right - box.right}) {
        if (shown > 0.0f && shown < kSliver) ++n;
      }
    }
    return n;
  };
  const float namedX = (named.left + named.right) / 2.0f;
  const float namedY = (named.bottom + named.top) / 2.0f;
  std::optional<Score> best;
  float bestX = (window.xMin() + window.xMax()) / 2.0f;
  float bestTop = window.yMax() - kHintGap;
  constexpr float kStep = 10.0f;
  const float lowestTop = window.yMin() + kHintGap + height;
  const float rightmost = window.xMax() - kHintGap - width / 2.0f;
  for (float top = window.yMax() - kHintGap; top >= lowestTop; top -= kStep) {
    for (float x = window.xMin() + kHintGap + width / 2.0f; x <= rightmost; x += kStep) {
      const ScreenBox bubble{x - width / 2.0f, top - height, x + width / 2.0f, top};
      if (Overlap(bubble, named)) continue;
      Score score{count(bubble, tiles),
                  count(bubble, kept),
                  0,
                  slivers(bubble),
                  count(bubble, cards),
                  std::hypot(x - namedX, top - height / 2.0f - namedY)};
      // The tail is worth aiming only where the rest may still beat the best.
      if (best &&
          (score.tiles != best->tiles ? score.tiles > best->tiles : score.kept > best->kept)) {
        continue;
      }
      // Aimed here, the tail has its corners even on the bubble's first show, before the panel's
      // start has set them: scored by corners it did not yet have, the first hint's tail ran
      // across whatever tile lay on its way.
      if (tailTarget && panel.Tail) {
        place(x, top);
        panel.SetTailTarget(tailTarget);
      }
      if (tailTarget && panel.Tail && panel.Tail->vertices.size() == 3) {
        const UiVertexEffect& tail = *panel.Tail;
        const auto corner = [&](std::size_t i) {
          return root->InverseTransformPoint(
              tail.transform()->TransformPoint(tail.vertices[i].position));
        };
        const auto cut = [&](const ScreenBox& box) {
          return Crosses(corner(1), corner(0), box) || Crosses(corner(2), corner(0), box);
        };
        for (const ScreenBox& box : tiles) score.crossed += cut(box) ? 1 : 0;
        for (const ScreenBox& box : kept) score.crossed += cut(box) ? 1 : 0;
      }
      if (!best || score < *best) {
        best = score;
        bestX = x;
        bestTop = top;
      }
    }
  }
  place(bestX, bestTop);
  if (tailTarget) panel.SetTailTarget(tailTarget);
}

Ref<Text> LeftText(const Ref<GameObject>& parent, const char* name, Vector2 position, Vector2 size,
                   int32_t fontSize) {
  const Ref<Text> text = parts::CentredText(parent, name, position, size, fontSize);
  text->SetAlignment(TextAnchor::MiddleLeft);
  return text;
}

// An online member's level progress at the row's right edge: one dot per state (waiting; short
// of the level in three ways; finished; left the campaign). Its holder shows for online members.
void AddLevelMarker(const Ref<GameObject>& row, ParticipantRow& target) {
  const Ref<GameObject> holder = parts::Child(row, "LevelMarker");
  parts::PlaceCentred(holder, {300.0f, 0.0f}, {24.0f, 24.0f});
  const Ref<GameObject> go = parts::Child(holder, "Marker");
  parts::PlaceCentred(go, {0.0f, 0.0f}, {24.0f, 24.0f});
  const Ref<ParticipantMarker> marker = go->AddComponent<ParticipantMarker>();
  const std::pair<Ref<GameObject>*, Color> states[] = {
      {&marker->waitingState, kMarkerWaitingColour}, {&marker->firstState, kMarkerFirstColour},
      {&marker->secondState, kMarkerSecondColour},   {&marker->thirdState, kMarkerThirdColour},
      {&marker->finishedState, kMarkerDoneColour},   {&marker->closedState, kMarkerClosedColour}};
  static constexpr const char* kStateNames[] = {"Waiting", "First",    "Second",
                                                "Third",   "Finished", "Closed"};
  for (std::size_t i = 0; i < std::size(states); ++i) {
    const Ref<GameObject> state = parts::Child(go, kStateNames[i]);
    parts::PlaceCentred(state, {0.0f, 0.0f}, {20.0f, 20.0f});
    const Ref<Image> dot = state->AddComponent<Image>();
    dot->SetColor(states[i].second);
    dot->raycastTarget = false;
    state->SetActive(false);
    *states[i].first = state;
  }
  holder->SetActive(false);
  target.levelMarker = marker;
}

Ref<GameObject> BuildRow(bool player) {
  const Ref<GameObject> root = prefab_parts::UiObject(player ? "PlayerRow" : "OtherRow");
  root->AddComponent<platform::engine::LayoutElement>()->SetPreferredHeight(kRowSize.y);
  root->AddComponent<Image>()->SetColor(player ? kPlayerRowColour : kRowColour);
  const Ref<ParticipantRow> row = root->AddComponent<ParticipantRow>();
  // A row opens the hub, where the standings are.
  const Ref<platform::engine::Button> opener = root->AddComponent<platform::engine::Button>();
  opener->transition = platform::engine::Selectable::Transition::None;
  opener->onClick.AddListener([] {
    CampaignUI* screen = CampaignUI::Instance();
    if (screen == nullptr) return;
    if (const auto hints = screen->gameObject()->GetComponent<CampaignRoundHints>()) {
      hints->OpenHub();
    }
  });
  const Ref<GameObject> portrait = parts::Child(root, "Portrait");
  parts::PlaceCentred(portrait, {-260.0f, 0.0f}, {90.0f, 90.0f});
  row->colourGraphic = portrait->AddComponent<Image>();
  row->portraitImage = row->colourGraphic.As<Image>();
  row->avatar = portrait;
  row->nameText = LeftText(root, "Name", {0.0f, 25.0f}, {400.0f, 50.0f}, 34);
  row->moneyText = LeftText(root, "Money", {0.0f, -25.0f}, {400.0f, 50.0f}, 30);
  row->shareText = parts::CentredText(root, "Share", {250.0f, 0.0f}, {120.0f, 60.0f}, 34);
  const Ref<GameObject> marker = parts::Child(root, "PlayerMarker");
  parts::PlaceCentred(marker, {-315.0f, 0.0f}, {10.0f, 120.0f});
  marker->AddComponent<Image>()->SetColor(kBadgeColour);
  row->playerMarker = marker;
  row->audioSource = root->AddComponent<platform::engine::AudioSource>();
  AddLevelMarker(root, *row);
  return root;
}

Ref<GameObject> BuildFrame() {
  const Ref<GameObject> root = prefab_parts::UiObject("PanelFrame");
  parts::PlaceCentred(root, kFramePosition, kFrameSize);
  parts::Panel(root);
  const Ref<CampaignPanelFrame> frame = root->AddComponent<CampaignPanelFrame>();
  const float top = kFrameSize.y / 2.0f;
  const float right = kFrameSize.x / 2.0f;
  // Centred and clear of the X (70 wide, 15 inside the frame's right edge): a long title ("Das
  // nächste Level und die Ergebnisse der Runde") takes two lines, drawn smaller until both fit.
  frame->titleText = parts::CentredText(root, "Title", {0.0f, top - 58.0f}, {650.0f, 70.0f}, 30);
  frame->titleText->resizeTextForBestFit = true;
  frame->titleText->resizeTextMinSize = kEntryLabelMinSize;
  // The line under it as well: the online Auctions tile's line of the stage's sites ("Die
  // Auktionen: Biete auf die Gebiete der nächsten Level.") takes two lines in some languages.
  frame->hintCaptionText =
      parts::CentredText(root, "Hint", {0.0f, top - 118.0f}, {kFrameSize.x - 60.0f, 50.0f}, 28);
  frame->hintCaptionText->resizeTextForBestFit = true;
  frame->hintCaptionText->resizeTextMinSize = kEntryLabelMinSize;
  // Three lines of a chosen entry's description and price fit above the buttons.
  frame->captionText = parts::CentredText(root, "Caption", {0.0f, -top + 153.0f},
                                          {kFrameSize.x - 60.0f, 110.0f}, 28);
  const Ref<GameObject> entries = parts::Child(root, "Entries");
  parts::PlaceCentred(entries, {0.0f, top - 328.0f}, {760.0f, 360.0f});
  auto list = entries->AddComponent<platform::engine::VerticalLayoutGroup>();
  list->spacing = 16.0f;
  list->childForceExpandHeight = false;
  frame->entryContainer = entries->transform();
  // Along the bottom edge, under the loan form's view.
  const auto confirm = parts::MakeButton(root, "Confirm", {200.0f, -top + 48.0f}, {320.0f, 80.0f});
  confirm.label->SetText(CampaignText(names::kConfirmKey));
  frame->confirmControl = confirm.button;
  const auto cancel = parts::MakeButton(root, "Cancel", {-200.0f, -top + 48.0f}, {320.0f, 80.0f});
  cancel.label->SetText(CampaignText(names::kCancelKey));
  frame->cancelControl = cancel.button;
  confirm.button->gameObject()->SetActive(false);
  cancel.button->gameObject()->SetActive(false);
  const auto close = parts::MakeButton(root, "Close", {right - 50.0f, top - 48.0f}, {70.0f, 70.0f});
  close.label->SetText("X");
  frame->closeButton = close.button;
  // Three marks along the frame's bottom edge, its two ends and its middle: the pointer effect
  // leaves from the nearest, down to a tile below the frame (the offers', the records', the card
  // game's). A tile beside the frame has none: from the top edge it ran, a thin line from under
  // the frame, across to the tile beside it.
  Ref<TailAnchor>* marks[] = {&frame->pointerMarks.first, &frame->pointerMarks.middle,
                              &frame->pointerMarks.third};
  constexpr float kMarkX[] = {-right + 30.0f, 0.0f, right - 30.0f};
  for (int i = 0; i < 3; ++i) {
    const Ref<GameObject> mark = BuildTailAnchorPrefab();
    mark->transform()->SetParent(root->transform(), false);
    mark->SetName(i == 1 ? std::string("PointerMark") : "PointerMark" + std::to_string(i + 1));
    parts::PlaceCentred(mark, {kMarkX[i], -top}, {10.0f, 10.0f});
    *marks[i] = mark->GetComponent<TailAnchor>();
  }
  frame->pointerMark2 =
      frame->pointerMarks.middle->transform().As<platform::engine::RectTransform>();
  return root;
}

Ref<GameObject> BuildEntry() {
  const Ref<GameObject> root = prefab_parts::UiObject("Entry");
  root->AddComponent<platform::engine::LayoutElement>()->SetPreferredHeight(80.0f);
  const Ref<Image> background = root->AddComponent<Image>();
  background->SetColor(parts::kButtonColour);
  const Ref<PanelEntry> entry = root->AddComponent<PanelEntry>();
  entry->button = root->AddComponent<platform::engine::Button>();
  entry->button->targetGraphic = background;
  entry->normalColours = entry->button->colors;
  entry->selectedColours = entry->button->colors;
  entry->selectedColours.normalColor = Color(1.0f, 0.9f, 0.6f, 1.0f);
  const Ref<GameObject> highlight = parts::Child(root, "Highlight");
  highlight->AddComponent<Image>()->SetColor(UiTheme::kHighlight);
  highlight->GetComponent<Image>()->raycastTarget = false;
  entry->highlight = highlight;
  entry->label = parts::CentredText(root, "Label", {0.0f, 0.0f}, {720.0f, 70.0f}, 32);
  // A long entry ("Falling price for the parcel of 20 share points", longer still in German or
  // Russian) is drawn smaller until its lines fit the label, rather than out of it.
  entry->label->resizeTextForBestFit = true;
  entry->label->resizeTextMinSize = kEntryLabelMinSize;
  return root;
}

Ref<GameObject> BuildSummaryItem() {
  const Ref<GameObject> root = prefab_parts::UiObject("Item");
  root->AddComponent<platform::engine::LayoutElement>()->SetPreferredHeight(36.0f);
  root->AddComponent<Image>()->SetColor(kRowColour);
  root->AddComponent<platform::engine::EventTrigger>();
  const Ref<GameObject> marker = parts::Child(root, "Marker");
  marker->AddComponent<Image>()->SetColor(kBadgeColour);
  parts::PlaceCentred(marker, {-110.0f, 0.0f}, {12.0f, 12.0f});
  marker->SetActive(false);
  const Ref<Text> label = parts::CentredText(root, "Label", {10.0f, 0.0f}, {230.0f, 34.0f}, 20);
  label->SetAlignment(TextAnchor::MiddleLeft);
  return root;
}

Ref<GameObject> SummaryImage(const Ref<GameObject>& parent, const char* name, Vector2 at,
                             Vector2 size, Color colour) {
  const Ref<GameObject> go = parts::Child(parent, name);
  parts::PlaceCentred(go, at, size);
  const Ref<Image> image = go->AddComponent<Image>();
  image->SetColor(colour);
  image->raycastTarget = false;
  return go;
}

Ref<platform::engine::AudioSource> SummarySound(const Ref<GameObject>& go) {
  const auto sound = go->AddComponent<platform::engine::AudioSource>();
  sound->playOnAwake = false;
  return sound;
}

// A summary card: its own canvas (the reveal sorts it behind the screen while the cards are laid
// out), and a body over the whole card that slides in while the card keeps its layout slot.
Ref<GameObject> BuildSummaryCard() {
  const Ref<GameObject> root = prefab_parts::UiObject("Card");
  root->AddComponent<platform::engine::LayoutElement>()->SetPreferredWidth(300.0f);
  const Ref<RoundSummaryCard> card = root->AddComponent<RoundSummaryCard>();
  card->canvas = root->AddComponent<platform::engine::Canvas>();
  card->canvas->overrideSorting = true;
  root->AddComponent<platform::engine::GraphicRaycaster>();
  const Ref<GameObject> body = parts::Child(root, "Body");
  parts::StretchOver(body);
  card->body = body->GetComponent<platform::engine::RectTransform>();
  card->slideSound = SummarySound(body);
  card->particles = body->AddComponent<platform::engine::ParticleSystem>();
  card->particles->main.loop = false;
  card->particles->main.playOnAwake = false;
  card->particles->main.duration = 0.5f;
  card->particles->main.startLifetime = 0.6f;
  card->frameImage = body->AddComponent<Image>();
  card->frameImage->SetColor(kRowColour);
  card->colourGraphic = card->frameImage;
  const Ref<GameObject> current = parts::Child(body, "Best");
  parts::PlaceCentred(current, {0.0f, 200.0f}, {300.0f, 12.0f});
  current->AddComponent<Image>()->SetColor(kCurrentColour);
  current->SetActive(false);
  card->currentMarker = current;
  const Ref<GameObject> selection = parts::Child(body, "Selected");
  parts::PlaceCentred(selection, {0.0f, -200.0f}, {300.0f, 8.0f});
  selection->AddComponent<Image>()->SetColor(kBadgeColour);
  selection->SetActive(false);
  card->selectionObject = selection;
  card->nameText = parts::CentredText(body, "Name", {0.0f, 160.0f}, {280.0f, 50.0f}, 30);
  card->countText = parts::CentredText(body, "Count", {0.0f, 110.0f}, {280.0f, 50.0f}, 28);
  const Ref<GameObject> items = parts::Child(body, "Items");
  parts::PlaceCentred(items, {0.0f, -30.0f}, {260.0f, 220.0f});
  auto list = items->AddComponent<platform::engine::VerticalLayoutGroup>();
  list->spacing = 4.0f;
  list->childForceExpandHeight = false;
  card->itemParent = items->transform();
  card->itemPrefab = Resources::Load<Prefab>(names::kSummaryItemPrefab);
  const Ref<GameObject> tooltip = parts::Child(body, "Tooltip");
  parts::PlaceCentred(tooltip, {0.0f, -160.0f}, {300.0f, 60.0f});
  parts::Panel(tooltip);
  card->itemTooltipText = parts::CentredText(tooltip, "Text", {0.0f, 0.0f}, {290.0f, 56.0f}, 22);
  tooltip->SetActive(false);
  card->itemTooltip = tooltip;
  const Ref<GameObject> message = parts::Child(body, "Message");
  parts::PlaceCentred(message, {0.0f, -175.0f}, {280.0f, 40.0f});
  // The message line's backing flashes in with the stamp.
  const Ref<Image> messageBacking = message->AddComponent<Image>();
  messageBacking->SetColor(kStampColour);
  messageBacking->raycastTarget = false;
  card->tintGraphic = messageBacking;
  card->messageText = parts::CentredText(message, "Text", {0.0f, 0.0f}, {280.0f, 40.0f}, 22);
  message->SetActive(false);
  card->messageRoot = message;
  // The stamp lands over the lines; its mark shows once it has landed.
  const Ref<GameObject> stampObject =
      SummaryImage(body, "Stamp", {60.0f, -60.0f}, {170.0f, 70.0f}, kStampColour);
  card->stamp = stampObject;
  card->stampImage = stampObject->GetComponent<Image>();
  const Ref<GameObject> mark =
      SummaryImage(stampObject, "Mark", {0.0f, 0.0f}, {48.0f, 48.0f}, kBadgeColour);
  mark->SetActive(false);
  card->stampSpriteImage = mark->GetComponent<Image>();
  card->stampSound = SummarySound(stampObject);
  stampObject->SetActive(false);
  // The best card's badge and ribbons, with two shine bars that sweep over the ribbons.
  card->badge = SummaryImage(body, "Badge", {118.0f, 182.0f}, {48.0f, 48.0f}, kBadgeColour);
  card->badge->SetActive(false);
  const Ref<GameObject> ribbons = parts::Child(body, "Ribbons");
  parts::PlaceCentred(ribbons, {0.0f, 222.0f}, {300.0f, 40.0f});
  card->ribbonGroup = ribbons;
  const Vector2 ribbonSize{150.0f, 36.0f};
  for (int i = 0; i < 2; ++i) {
    const float side = i == 0 ? -1.0f : 1.0f;
    const Ref<GameObject> ribbon = SummaryImage(ribbons, i == 0 ? "RibbonLeft" : "RibbonRight",
                                                {side * 72.0f, 0.0f}, ribbonSize, kCurrentColour);
    card->ribbons[i] = ribbon->GetComponent<platform::engine::RectTransform>();
    const Ref<GameObject> shine =
        SummaryImage(ribbons, i == 0 ? "ShineLeft" : "ShineRight", {side * 72.0f, 0.0f},
                     {20.0f, 30.0f}, Color(1.0f, 1.0f, 1.0f, 0.5f));
    card->slidingRects[i] = shine->GetComponent<platform::engine::RectTransform>();
  }
  card->winnerSound = SummarySound(ribbons);
  ribbons->SetActive(false);
  return root;
}

Ref<GameObject> BuildRoundSummary() {
  const Ref<GameObject> root = prefab_parts::UiObject("RoundSummary");
  parts::StretchOver(root);
  // A shade of its own under the summary dims the screen behind and takes its presses; the
  // summary's texts and cards stand on the shade, not in it.
  const Ref<GameObject> shade = parts::Child(root, "Shade");
  parts::StretchOver(shade);
  shade->AddComponent<Image>()->SetColor(Color(0.0f, 0.0f, 0.0f, 0.85f));
  const Ref<RoundSummary> summary = root->AddComponent<RoundSummary>();
  // The year on a plate of its own: the screen behind shows through the shade, and whatever
  // it has there (an open panel's title under the top bar) crossed the year.
  const Ref<GameObject> plate = parts::Child(root, "YearPlate");
  parts::PlaceCentred(plate, {0.0f, 400.0f}, {400.0f, 90.0f});
  const Ref<Image> plateImage = plate->AddComponent<Image>();
  plateImage->SetColor(UiTheme::kBackdrop);
  plateImage->raycastTarget = false;
  summary->yearText = parts::CentredText(root, "Year", {0.0f, 400.0f}, {800.0f, 90.0f}, 64);
  const Ref<GameObject> cards = parts::Child(root, "Cards");
  parts::PlaceCentred(cards, {0.0f, 20.0f}, {1500.0f, 420.0f});
  auto row = cards->AddComponent<platform::engine::HorizontalLayoutGroup>();
  row->spacing = 40.0f;
  row->childForceExpandWidth = false;
  row->childAlignment = TextAnchor::MiddleCenter;
  summary->cardParent = cards->transform();
  summary->cardPrefab = Resources::Load<Prefab>(names::kRoundSummaryCardPrefab);
  const Ref<GameObject> notice = parts::Child(root, "YearNotice");
  const Ref<TimedLabel> label = notice->AddComponent<TimedLabel>();
  const Ref<GameObject> moving = parts::Child(notice, "Moving");
  parts::PlaceCentred(moving, {0.0f, 300.0f}, {800.0f, 60.0f});
  label->Target = moving->GetComponent<platform::engine::RectTransform>();
  label->StartPosition = {0.0f, 260.0f, 0.0f};
  label->EndPosition = {0.0f, 320.0f, 0.0f};
  label->Duration = 1.5f;
  label->Sound = notice->AddComponent<platform::engine::AudioSource>();
  label->Sound->playOnAwake = false;
  label->Label = moving->AddComponent<platform::engine::TextMeshProUGUI>();
  label->Label->SetAlignment(platform::engine::TextAlignmentOptions::Center);
  label->Effect = label->Label;
  moving->SetActive(false);
  summary->yearLabel = label;
  const auto goOn = parts::MakeButton(root, "Continue", {0.0f, -380.0f}, {420.0f, 90.0f});
  goOn.label->SetText(CampaignText(names::kContinueKey));
  goOn.button->onClick.AddListener(Ref<RoundSummary>(summary), &RoundSummary::NextStep);
  summary->continueObject = goOn.button->gameObject();
  goOn.button->gameObject()->SetActive(false);
  return root;
}

// A sub-screen: a dimmed backdrop over the whole screen (it takes the clicks meant for what is
// under it) with its window in the middle. Returns the window; the backdrop is its parent.
Ref<GameObject> Window(const char* name, Vector2 size) {
  const Ref<GameObject> root = prefab_parts::UiObject(name);
  parts::StretchOver(root);
  root->AddComponent<Image>()->SetColor(Color(0.0f, 0.0f, 0.0f, 0.7f));
  const Ref<GameObject> window = parts::Child(root, "Window");
  parts::PlaceCentred(window, {0.0f, 0.0f}, size);
  parts::Panel(window);
  return window;
}

Ref<GameObject> RootOf(const Ref<GameObject>& window) {
  return window->transform()->parent()->gameObject();
}

Ref<GameObject> BuildLevelMenu() {
  const Ref<GameObject> root = Window("LevelMenu", {1000.0f, 560.0f});
  const Ref<CampaignLevelMenu> menu = RootOf(root)->AddComponent<CampaignLevelMenu>();
  menu->titleText = parts::CentredText(root, "Title", {0.0f, 190.0f}, {940.0f, 80.0f}, 48);
  menu->detailsText = parts::CentredText(root, "Details", {0.0f, 40.0f}, {940.0f, 160.0f}, 32);
  const auto play = parts::MakeButton(root, "Play", {200.0f, -190.0f}, {360.0f, 100.0f});
  play.label->SetText(CampaignText(names::kPlayKey));
  play.button->onClick.AddListener(Ref<CampaignLevelMenu>(menu), &CampaignLevelMenu::Play);
  const auto back = parts::MakeButton(root, "Back", {-200.0f, -190.0f}, {360.0f, 100.0f});
  back.label->SetText(CampaignText(names::kBackKey));
  back.button->onClick.AddListener(Ref<CampaignLevelMenu>(menu), &CampaignLevelMenu::Close);
  return RootOf(root);
}

Ref<GameObject> BuildResult() {
  const Ref<GameObject> root = Window("Result", {1000.0f, 640.0f});
  const Ref<CampaignResultView> view = RootOf(root)->AddComponent<CampaignResultView>();
  view->titleText = parts::CentredText(root, "Title", {0.0f, 250.0f}, {940.0f, 80.0f}, 48);
  view->standingsText = parts::CentredText(root, "Standings", {0.0f, 0.0f}, {940.0f, 360.0f}, 32);
  const auto back = parts::MakeButton(root, "Back", {0.0f, -250.0f}, {360.0f, 90.0f});
  back.label->SetText(CampaignText(names::kBackKey));
  back.button->onClick.AddListener(Ref<CampaignResultView>(view), &CampaignResultView::Close);
  return RootOf(root);
}

Ref<GameObject> BuildEntryRow() {
  const Ref<GameObject> root = prefab_parts::UiObject("EntryRow");
  root->AddComponent<platform::engine::LayoutElement>()->SetPreferredHeight(40.0f);
  const Ref<CampaignEntryRow> row = root->AddComponent<CampaignEntryRow>();
  const Ref<GameObject> placeholder = parts::Child(root, "Placeholder");
  placeholder->AddComponent<Image>()->SetColor(kRowColour);
  row->placeholder = placeholder;
  const Ref<GameObject> bar = parts::Child(root, "Bar");
  parts::PlaceCentred(bar, {-300.0f, 0.0f}, {4.0f, 30.0f});
  row->bar = bar->AddComponent<Image>();
  row->scaleStep = {20.0f, 0.0f, 0.0f};
  row->valueLabel = parts::CentredText(root, "Value", {320.0f, 0.0f}, {140.0f, 36.0f}, 26);
  const Ref<GameObject> marker = parts::Child(root, "Marker");
  parts::PlaceCentred(marker, {-340.0f, 0.0f}, {14.0f, 14.0f});
  marker->AddComponent<Image>()->SetColor(kBadgeColour);
  row->marker = marker;
  return root;
}

Ref<GameObject> BuildStageInfo() {
  const Ref<GameObject> root = Window("StageInfo", {1000.0f, 760.0f});
  const Ref<StageInfoView> view = RootOf(root)->AddComponent<StageInfoView>();
  view->titleText = parts::CentredText(root, "Title", {0.0f, 330.0f}, {940.0f, 80.0f}, 44);
  const Ref<GameObject> rows = parts::Child(root, "Rows");
  parts::PlaceCentred(rows, {0.0f, 0.0f}, {800.0f, 520.0f});
  auto list = rows->AddComponent<platform::engine::VerticalLayoutGroup>();
  list->spacing = 6.0f;
  list->childForceExpandHeight = false;
  view->rowParent = rows->transform();
  view->rowPrefab = Resources::Load<Prefab>(names::kEntryRowPrefab);
  const auto back = parts::MakeButton(root, "Back", {0.0f, -320.0f}, {360.0f, 80.0f});
  back.label->SetText(CampaignText(names::kBackKey));
  back.button->onClick.AddListener(Ref<StageInfoView>(view), &StageInfoView::Close);
  return RootOf(root);
}

// A mark in a tile's lower-right corner: while the pointer rests on it, its hint
// (HintIcon::kKeyPrefix + key) shows in the screen's hint line. The mark is what the pointer
// finds; the icon's own image stays off (Setup switches it off).
constexpr Color kHintMarkColour{0.93f, 0.80f, 0.36f, 1.0f};
Ref<HintIcon> AddHintMark(const Ref<GameObject>& tile, const char* key) {
  const Ref<GameObject> go = parts::Child(tile, names::kHintMarkName);
  parts::PlaceCentred(go, {180.0f, -45.0f}, {44.0f, 44.0f});
  go->AddComponent<Image>()->SetColor(kHintMarkColour);
  const Ref<platform::engine::Text> mark =
      parts::CentredText(go, "Mark", {0.0f, 0.0f}, {44.0f, 44.0f}, 30);
  mark->SetText("?");
  mark->SetColor(Color(0.10f, 0.10f, 0.12f, 1.0f));
  const Ref<GameObject> image = parts::Child(go, "Image");
  parts::StretchOver(image);
  const Ref<HintIcon> icon = go->AddComponent<HintIcon>();
  icon->IconImage = image->AddComponent<Image>();
  icon->IconImage->raycastTarget = false;
  icon->Setup(key, nullptr);
  return icon;
}

// One panel's icon on the screen; the panel component sits on it.
template <class P>
Ref<P> AddPanel(const Ref<GameObject>& parent, const Ref<GameObject>& frames, CampaignUI& screen,
                const char* name, CampaignPanel::Kind kind, Vector2 position) {
  const Ref<GameObject> go = parts::Child(parent, name);
  parts::PlaceCentred(go, position, kIconSize);
  const Ref<Image> background = go->AddComponent<Image>();
  background->SetColor(parts::kButtonColour);
  const Ref<P> panel = go->AddComponent<P>();
  panel->kind = kind;
  panel->screen = &screen;
  // The lit tile's colour, under its name.
  const Ref<GameObject> glow = parts::Child(go, "Highlight");
  const Ref<Image> glowImage = glow->AddComponent<Image>();
  glowImage->SetColor(UiTheme::kHighlight);
  glowImage->raycastTarget = false;
  glowImage->SetEnabled(false);
  panel->highlightOn = glowImage;
  const Ref<GameObject> icon = parts::Child(go, "Icon");
  panel->icon = icon;
  // The icon shows the panel's name; its title lives in the frame.
  panel->descriptionText = parts::CentredText(icon, "Name", {0.0f, 0.0f}, {400.0f, 60.0f}, 40);
  const Ref<GameObject> badge = parts::Child(go, "Badge");
  parts::PlaceCentred(badge, {190.0f, 55.0f}, {36.0f, 36.0f});
  badge->AddComponent<Image>()->SetColor(kBadgeColour);
  badge->GetComponent<Image>()->raycastTarget = false;
  badge->SetActive(false);
  panel->badge = badge;
  const Ref<GameObject> lock = parts::Child(go, "Lock");
  lock->AddComponent<Image>()->SetColor(kLockColour);
  // Its text on a band of its own, opaque, over the tile's name: a locked tile shows its name
  // when a hint answered shows its icon (the bank's), and the name read through the lock. The
  // band has the unlit lock's colour over the tile, so it shows only while the tile is lit.
  const Ref<GameObject> band = parts::Child(lock, "Band");
  parts::PlaceCentred(band, {0.0f, 0.0f}, {kIconSize.x, kLockBandHeight});
  const Ref<Image> bandImage = band->AddComponent<Image>();
  bandImage->SetColor(kLockBandColour);
  bandImage->raycastTarget = false;
  parts::CentredText(lock, "Text", {0.0f, 0.0f}, {400.0f, 60.0f}, 32)
      ->SetText(CampaignText(names::kLockedKey));
  lock->SetActive(false);
  panel->lockMarker = lock;
  const Ref<GameObject> a = parts::Child(go, "AnchorA");
  parts::PlaceCentred(a, {-120.0f, -60.0f}, {4.0f, 4.0f});
  const Ref<GameObject> b = parts::Child(go, "AnchorB");
  parts::PlaceCentred(b, {120.0f, -60.0f}, {4.0f, 4.0f});
  panel->firstAnchor = a->GetComponent<platform::engine::RectTransform>();
  panel->secondAnchor = b->GetComponent<platform::engine::RectTransform>();
  panel->framePrefab = Resources::Load<Prefab>(names::kPanelFramePrefab);
  panel->frameParent = frames->transform();
  panel->entryPrefabs[PrefabPanel::kEntryKey] = Resources::Load<Prefab>(names::kEntryPrefab);
  screen.panels[kind] = panel;
  return panel;
}

Ref<HintStyleSet> HintStyles() {
  const Ref<HintStyleSet> styles =
      platform::engine::ScriptableObject::CreateInstance<HintStyleSet>();
  const Ref<Prefab> finger = Resources::Load<Prefab>(popup_prefabs::kFingerPointer);
  for (const auto& record : CampaignHintRecords()) {
    HintStyle style;
    style.Key = record.Id;
    style.PointerPrefab = finger;
    styles->Styles.push_back(style);
  }
  // The level panel's bubble.
  HintStyle level;
  level.Key = PanelView::kStyleKey;
  level.Colour = platform::engine::Color32{242, 196, 77, 255};
  level.PointerPrefab = finger;
  styles->Styles.push_back(level);
  return styles;
}

// A coin of the level's start: it flies from the player's row to the level panel.
Ref<GameObject> BuildLevelCoin() {
  const Ref<GameObject> root = prefab_parts::UiObject("LevelCoin");
  parts::PlaceCentred(root, {0.0f, 0.0f}, {36.0f, 36.0f});
  const Ref<Image> image = root->AddComponent<Image>();
  image->SetColor(Color(0.95f, 0.77f, 0.30f, 1.0f));
  image->raycastTarget = false;
  root->AddComponent<FlyToTarget>();
  return root;
}

// The records' guide layer, which the walkthrough of a new player lifts out of the panel: a frame
// over the panel's frame with the guide's text and button, a footer control below it and the
// walkthrough's own pointer; the walkthrough starts the first time the records are new.
void AddRecordsWalkthrough(const Ref<GameObject>& root, CampaignRecordsPanel& records) {
  const Ref<GameObject> layer = parts::Child(records.gameObject(), "Guide");
  parts::PlaceCentred(layer, {0.0f, 0.0f}, {0.0f, 0.0f});
  const Ref<WalkthroughGuide> guide = layer->AddComponent<WalkthroughGuide>();
  const Ref<GameObject> frame = parts::Child(layer, "Frame");
  // The layer sits at the panel's icon.
  parts::PlaceCentred(frame, kGuideFramePosition - kRecordsPosition, kGuideFrameSize);
  const Ref<Image> glow = frame->AddComponent<Image>();
  glow->SetColor(UiTheme::kHighlight);
  glow->raycastTarget = false;
  // The text left of the button, 20 from the edges and from the button; a long one is drawn
  // smaller.
  constexpr Vector2 kNextSize{260.0f, 80.0f};
  constexpr float kGap = 20.0f;
  constexpr float kNextX = kGuideFrameSize.x / 2.0f - kGap - kNextSize.x / 2.0f;
  constexpr float kTextWidth = kGuideFrameSize.x - 3.0f * kGap - kNextSize.x;
  guide->text = parts::CentredText(frame, "Text",
                                   {-kGuideFrameSize.x / 2.0f + kGap + kTextWidth / 2.0f, 0.0f},
                                   {kTextWidth, kGuideFrameSize.y - kGap}, 28);
  guide->text->resizeTextForBestFit = true;
  guide->text->resizeTextMinSize = kEntryLabelMinSize;
  const auto next = parts::MakeButton(frame, "Next", {kNextX, 0.0f}, kNextSize);
  next.label->SetText(CampaignText(names::kContinueKey));
  guide->button = next.button;
  guide->button->gameObject()->SetActive(false);
  guide->pointerTarget = next.button->transform().As<platform::engine::RectTransform>();
  frame->SetActive(false);
  guide->frame = frame;
  const Ref<GameObject> highlight = parts::Child(records.gameObject(), "GuideHighlight");
  // Under the tile's name, as the tile's own highlight is.
  highlight->transform()->SetSiblingIndex(1);
  highlight->AddComponent<Image>()->SetColor(UiTheme::kHighlight);
  highlight->GetComponent<Image>()->raycastTarget = false;
  highlight->SetActive(false);
  guide->highlights.push_back(highlight);
  const auto footer =
      parts::MakeButton(layer, "Footer", kGuideFooterPosition - kRecordsPosition, {320.0f, 80.0f});
  footer.label->SetText(CampaignText(names::kBackKey));
  guide->footer = footer.button->gameObject();
  guide->footerTrigger = guide->footer->AddComponent<platform::engine::EventTrigger>();
  guide->footer->SetActive(false);
  records.guide = guide;

  const Ref<CampaignWalkthrough> walk = root->AddComponent<CampaignWalkthrough>();
  walk->panelKind = CampaignPanel::Kind::Records;
  walk->guide = guide;
  const Ref<GameObject> pointer = parts::Child(root, "WalkthroughPointer");
  parts::PlaceCentred(pointer, {0.0f, 0.0f}, {90.0f, 90.0f});
  const Ref<Image> hand = pointer->AddComponent<Image>();
  hand->SetSprite(
      Resources::Load<platform::engine::Sprite>(std::string(FingerPointer::kPicturePath)));
  hand->raycastTarget = false;
  pointer->SetActive(false);
  walk->pointer = pointer;
  records.walkthrough = walk;
}

// The walker along the bottom of the screen; tapped, it speaks in its bubble (tapped again, or
// the bubble tapped, the bubble goes).
// An online campaign's introduction: the first round's shade with its button, and the intro
// box over the screen.
void AddIntroduction(const Ref<GameObject>& root, const Ref<GameObject>& endControl) {
  const Ref<CampaignIntroController> intro = root->AddComponent<CampaignIntroController>();
  intro->extraObject = endControl;
  const Ref<GameObject> fade = parts::Child(root, "IntroFade");
  parts::StretchOver(fade);
  const Ref<FadePanel> panel = fade->AddComponent<FadePanel>();
  panel->shade = fade->AddComponent<Image>();
  const auto go = parts::MakeButton(fade, "Continue", {0.0f, -380.0f}, {420.0f, 90.0f});
  go.label->SetText(CampaignText(kIntroFadeKey));
  panel->button = go.button;
  fade->SetActive(false);
  intro->fadeOverlay = panel;

  // The box stands on a shade of its own over the whole screen, as the round's summary does:
  // the box holds the screen's panels and hints, and its edge cut through the texts of the
  // participant cards it lay over.
  const Ref<GameObject> box = parts::Child(root, "IntroBox");
  parts::StretchOver(box);
  const Ref<platform::engine::Canvas> canvas = box->AddComponent<platform::engine::Canvas>();
  canvas->overrideSorting = true;
  canvas->SetSortingOrder(kIntroBoxSortingOrder);
  box->AddComponent<platform::engine::GraphicRaycaster>();
  const Ref<GameObject> shade = parts::Child(box, "Shade");
  parts::StretchOver(shade);
  shade->AddComponent<Image>()->SetColor(Color(0.0f, 0.0f, 0.0f, PanelFrameShade::kAlpha));
  const Ref<GameObject> window = parts::Child(box, "Window");
  parts::PlaceCentred(window, {0.0f, -60.0f}, {1000.0f, 360.0f});
  window->AddComponent<Image>()->SetColor(kIntroBoxColour);
  intro->introBoxText = parts::CentredText(window, "Text", {0.0f, 50.0f}, {920.0f, 220.0f}, 34);
  const auto next = parts::MakeButton(window, "Next", {0.0f, -120.0f}, {320.0f, 80.0f});
  next.label->SetText(CampaignText(kIntroBoxKey));
  intro->introBoxButton = next.button;
  box->SetActive(false);
  intro->introBox = box;
}

// An online campaign's flow: the shade of its guided entry, the finger that points at the hub
// meanwhile (both over the panels), and the account panel it opens at a member's page.
void AddScreenFlow(const Ref<GameObject>& root) {
  const Ref<CampaignScreenFlow> flow = root->AddComponent<CampaignScreenFlow>();
  const Ref<GameObject> fade = parts::Child(root, "FlowFade");
  parts::StretchOver(fade);
  const Ref<FadePanel> panel = fade->AddComponent<FadePanel>();
  panel->shade = fade->AddComponent<Image>();
  fade->SetActive(false);
  flow->fadePanel = panel;
  // The finger and its target share a parent at the screen's centre, so that their anchored
  // positions are alike; the target is just left of the hub's icon.
  const Ref<GameObject> pointer = parts::Child(root, "FlowPointer");
  parts::PlaceCentred(pointer, {0.0f, 0.0f}, {0.0f, 0.0f});
  const Ref<GameObject> target = parts::Child(pointer, "Target");
  const auto rect = target->transform().As<platform::engine::RectTransform>();
  rect->SetAnchorMin({0.0f, 0.0f});
  rect->SetAnchorMax({0.0f, 0.0f});
  rect->SetSizeDelta({10.0f, 10.0f});
  rect->SetAnchoredPosition(kFlowFingerTarget);
  flow->fingerTarget = rect;
  flow->finger = Object::Instantiate(
      Resources::Load<Prefab>(popup_prefabs::kFingerPointer)->As<FingerPointer>(),
      pointer->transform());
  if (flow->finger) flow->finger->gameObject()->SetActive(false);
  flow->accountPanelPrefab = Resources::Load<Prefab>(names::kAccountPanelPrefab);
}

void AddWalker(const Ref<GameObject>& root) {
  const Ref<GameObject> go = parts::Child(root, "Walker");
  parts::PlaceCentred(go, kWalkerLane, kWalkerSize);
  go->AddComponent<Image>()->SetColor(kWalkerColour);
  // A face on the body, so that the figure reads as someone to tap rather than a bare box.
  const Ref<GameObject> face = parts::Child(go, "Face");
  parts::PlaceCentred(face, {0.0f, 20.0f}, {30.0f, 26.0f});
  face->AddComponent<Image>()->SetColor(kWalkerFaceColour);
  face->GetComponent<Image>()->raycastTarget = false;
  const Ref<CampaignWalker> walker = go->AddComponent<CampaignWalker>();
  walker->animator = go->AddComponent<platform::engine::Animator>();
  const Ref<GameObject> target = parts::Child(go, "BubbleTarget");
  parts::PlaceCentred(target, {0.0f, 130.0f}, {4.0f, 4.0f});
  walker->bubbleTarget = target->transform();
  const auto bubble = parts::MakeButton(root, "WalkerBubble", {0.0f, -270.0f}, {520.0f, 90.0f});
  walker->bubble = bubble.button->gameObject();
  walker->bubbleText = bubble.label;
  const Ref<CampaignWalker> ref = walker;
  bubble.button->onClick.AddListener([ref] {
    if (ref) ref->HideBubble();
  });
  const Ref<platform::engine::Button> tap = go->AddComponent<platform::engine::Button>();
  tap->onClick.AddListener([ref] {
    if (!ref) return;
    if (ref->bubble && ref->bubble->activeSelf()) {
      ref->HideBubble();
    } else {
      ref->OnTapped();
    }
  });
}

// The online campaign's leave question (its Menu button's): the screen's confirm dialog, over
// every part of the screen.
void AddLeaveQuestion(const Ref<GameObject>& root, const Ref<CampaignUI>& screen) {
  const Ref<ConfirmDialog> dialog = Object::Instantiate(
      Resources::Load<Prefab>(popup_prefabs::kConfirmDialog)->As<ConfirmDialog>(),
      root->transform());
  screen->leaveDialog = dialog;
  if (!dialog) return;
  const Ref<GameObject> go = dialog->gameObject();
  // A canvas of its own, sorted above the screen's and the hints': it dims and takes the presses
  // of every part of the screen, those made after it (the top bar's level button), those a panel
  // lifts to the top of the screen and a hint's bubble while it is open.
  const Ref<platform::engine::Canvas> canvas = go->AddComponent<platform::engine::Canvas>();
  canvas->overrideSorting = true;
  canvas->SetSortingOrder(kLeaveQuestionSortingOrder);
  go->AddComponent<platform::engine::GraphicRaycaster>();
  // Its Cancel closes it (the screen sets only the confirm action).
  const Ref<ConfirmDialog> ref = dialog;
  dialog->cancelButton->onClick.AddListener([ref] {
    if (ref) ref->gameObject()->SetActive(false);
  });
  go->SetActive(false);
}

}  // namespace

void RegisterCampaignPrefabs() {
  PrefabRegistry::Register(names::kPlayerRowPrefab, [] { return BuildRow(true); });
  PrefabRegistry::Register(names::kOtherRowPrefab, [] { return BuildRow(false); });
  PrefabRegistry::Register(names::kPanelFramePrefab, BuildFrame);
  PrefabRegistry::Register(names::kEntryPrefab, BuildEntry);
  PrefabRegistry::Register(names::kSummaryItemPrefab, BuildSummaryItem);
  PrefabRegistry::Register(names::kRoundSummaryCardPrefab, BuildSummaryCard);
  PrefabRegistry::Register(names::kRoundSummaryPrefab, BuildRoundSummary);
  PrefabRegistry::Register(names::kEntryRowPrefab, BuildEntryRow);
  PrefabRegistry::Register(names::kAccountPanelPrefab, [] { return BuildAccountScreen(nullptr); });
  PrefabRegistry::Register(PrefabPanel::kLevelMenuPath, BuildLevelMenu);
  PrefabRegistry::Register(PrefabPanel::kResultPath, BuildResult);
  PrefabRegistry::Register(PrefabPanel::kStageInfoPath, BuildStageInfo);
  PrefabRegistry::Register(kLevelCoinPrefab, BuildLevelCoin);
  RegisterLevelBubblePrefab();
  RegisterRoundReportPrefabs();
  RegisterParticipantPanelPrefabs();
  RegisterEndCeremonyPrefab();
  RegisterCampaignResultsPrefabs();
  RegisterShopPrefabs();
  RegisterCardGamePrefabs();
  RegisterAuctionPrefabs();
  RegisterGalleryPrefabs();
  RegisterRoundTransitionPrefabs();
}

void BuildCampaignScene(platform::engine::Scene&) {
  if (!PrefabRegistry::Contains(names::kPlayerRowPrefab)) RegisterCampaignPrefabs();
  BuildBusyIndicator();
  // The whole reference fits in every window shape: the rows' column and the tiles' column lie at
  // its left and right edges, which a canvas matching a 4:3 window's height would cut off.
  const Ref<GameObject> root =
      parts::OverlayCanvas(names::kRootName, kSortingOrder, parts::CanvasFit::WholeReference);
  // Wired while inactive: the screen wakes with every reference set.
  root->SetActive(false);
  root->AddComponent<Image>()->SetColor(kScreenColour);
  const Ref<CampaignUI> screen = root->AddComponent<CampaignUI>();
  screen->audioSource = root->AddComponent<platform::engine::AudioSource>();
  screen->audioSource->playOnAwake = false;
  screen->animator = root->AddComponent<platform::engine::Animator>();
  root->AddComponent<CampaignHintsController>();
  // After the screen: its Start (the rows) comes first.
  root->AddComponent<CampaignRoundHints>();

  const Ref<GameObject> rows = parts::Child(root, "Rows");
  parts::PlaceCentred(rows, kRowsPosition, {kRowSize.x, kRowsHeight});
  auto list = rows->AddComponent<platform::engine::VerticalLayoutGroup>();
  list->spacing = kRowSpacing;
  list->childForceExpandHeight = false;
  screen->rowParent = rows->transform();
  screen->playerRowPrefab = Resources::Load<Prefab>(names::kPlayerRowPrefab);
  screen->otherRowPrefab = Resources::Load<Prefab>(names::kOtherRowPrefab);

  // The participants' cards, beside their rows; each slides its items out to the right.
  const Ref<GameObject> cardColumn = parts::Child(root, "Cards");
  // Its top level with the rows' top, clear of the buttons above.
  parts::PlaceCentred(cardColumn, {40.0f, 20.0f}, {420.0f, 640.0f});
  auto cardList = cardColumn->AddComponent<platform::engine::VerticalLayoutGroup>();
  cardList->spacing = 10.0f;
  cardList->childForceExpandHeight = false;
  screen->cardParent = cardColumn->transform();

  // While a panel is open: the rows and cards under its frame are shaded and take no press, the
  // tiles above the shade still do.
  const Ref<GameObject> shadeObject = parts::Child(root, "PanelShade");
  parts::StretchOver(shadeObject);
  const Ref<PanelFrameShade> shade = shadeObject->AddComponent<PanelFrameShade>();
  shade->shade = shadeObject->AddComponent<Image>();
  shade->shade->SetColor(Color(0.0f, 0.0f, 0.0f, PanelFrameShade::kAlpha));

  const Ref<GameObject> panels = parts::Child(root, "Panels");
  // The panels' one pointer effect, under the frames (the open frame covers its base), shown while
  // a panel points it.
  const Ref<GameObject> pointer = BuildCalloutTailPrefab();
  pointer->SetName("PanelPointer");
  pointer->transform()->SetParent(root->transform(), false);
  prefab_parts::Stretch(*pointer->transform().As<platform::engine::RectTransform>());
  screen->pointerEffect = pointer->GetComponent<UiVertexEffect>();
  pointer->SetActive(false);
  // The open panels' frames, over the rows and the tiles.
  const Ref<GameObject> frames = parts::Child(root, "Frames");
  shade->frames = frames->transform();
  const Ref<PrefabPanel> hub = AddPanel<PrefabPanel>(
      panels, frames, *screen, "Hub", CampaignPanel::Kind::Hub, {kTileColumnX, 200.0f});
  // The round's year in the tile's upper part, above its name and inside the tile (150 high): the
  // Auctions tile sits just above.
  hub->yearText = parts::CentredText(hub->gameObject(), "Year", {0.0f, 50.0f}, {400.0f, 40.0f}, 30);
  hub->campaignResultPrefab = Resources::Load<Prefab>(PrefabPanel::kResultPath);
  // The round message's rare wording brings a garland over the hub.
  const Ref<GameObject> garland = parts::Child(hub->gameObject(), "Garland");
  parts::PlaceCentred(garland, {0.0f, 160.0f}, {420.0f, 24.0f});
  garland->AddComponent<Image>()->SetColor(Color(0.95f, 0.77f, 0.30f, 1.0f));
  garland->SetActive(false);
  hub->rareDecoration = garland;
  const Ref<CampaignFundsPanel> bank = AddPanel<CampaignFundsPanel>(
      panels, frames, *screen, "Bank", CampaignPanel::Kind::Bank, {kTileColumnX, 10.0f});
  // How loans work, told where they are taken.
  AddHintMark(bank->gameObject(), names::kBankHintKey);
  const Ref<ShopPanel> shop = AddPanel<ShopPanel>(
      panels, frames, *screen, "Shop", CampaignPanel::Kind::Shop, {kTileColumnX, -180.0f});
  WireShopPanel(*shop, Resources::Load<Prefab>(names::kEntryPrefab));
  const Ref<CampaignShopPanel> offers = AddPanel<CampaignShopPanel>(
      panels, frames, *screen, "Offers", CampaignPanel::Kind::Offers, kOffersPosition);
  WireCampaignShopPanel(*offers);
  const Ref<CardGameTile> cards = AddPanel<CardGameTile>(
      panels, frames, *screen, "Cards", CampaignPanel::Kind::Cards, {kTileColumnX, -370.0f});
  WireCardGameTile(*cards, Resources::Load<Prefab>(names::kEntryPrefab), root->transform());
  const Ref<AuctionTile> auction = AddPanel<AuctionTile>(
      panels, frames, *screen, "Auction", CampaignPanel::Kind::Auction, {kTileColumnX, 390.0f});
  WireAuctionTile(*auction, Resources::Load<Prefab>(names::kEntryPrefab), root->transform());
  // Below the rows, clear of the column of tiles.
  const Ref<CampaignRecordsPanel> records = AddPanel<CampaignRecordsPanel>(
      panels, frames, *screen, "Records", CampaignPanel::Kind::Records, kRecordsPosition);
  AddGalleryButton(root);
  AddArtifactButton(root);
  AddRoundPaymentButton(root);

  const auto menu = parts::MakeButton(root, "Menu", {-760.0f, kTopBarY}, {300.0f, kTopBarHeight});
  menu.label->SetText(CampaignText(names::kMenuKey));
  const Ref<CampaignUI> screenRef = screen;
  menu.button->onClick.AddListener([screenRef] {
    if (SceneLoader::IsCampaignGame()) {
      if (screenRef) screenRef->ShowLeaveDialog();
      return;
    }
    GameSession::SaveCampaignProgress(false);
    SceneLoader::ReturnToMenu(SceneLoader::kMenuPageNone);
  });

  // The end of a campaign without a winner: back to the menu.
  const auto end = parts::MakeButton(root, "CampaignEnd", {-760.0f, 360.0f}, {300.0f, 80.0f});
  end.label->SetText(CampaignText(names::kEndKey));
  end.button->onClick.AddListener([] {
    if (!SceneLoader::IsCampaignGame()) GameSession::SaveCampaignProgress(false);
    SceneLoader::ReturnToMenu(SceneLoader::kMenuPageNone);
  });
  end.button->gameObject()->SetActive(false);
  const Ref<CampaignEndWatcher> endWatcher = root->AddComponent<CampaignEndWatcher>();
  endWatcher->endObject = end.button->gameObject();
  // A local campaign that is lost or over shows it as well.
  root->GetComponent<CampaignHintsController>()->extraObject = end.button->gameObject();
  // The decided campaign's result in the level panel's bubble; closed, the end control.
  for (const bool won : {true, false}) {
    const Ref<CampaignResultNotice> notice = root->AddComponent<CampaignResultNotice>();
    notice->won = won;
    notice->endObject = end.button->gameObject();
  }
  root->AddComponent<CampaignIdleReminder>();
  AddWalker(root);

  AddIntroduction(root, end.button->gameObject());
  AddScreenFlow(root);
  AddRecordsWalkthrough(root, *records);

  screen->hintDisplay =
      parts::CentredText(root, "HintLine", kHintLinePosition, kHintLineSize, kHintLineFontSize);
  screen->roundSummaryPrefab = Resources::Load<Prefab>(names::kRoundSummaryPrefab);
  screen->roundReportPrefab = Resources::Load<Prefab>(kRoundReportPrefab);
  screen->roundTransition = Object::Instantiate(
      Resources::Load<Prefab>(kRoundTransitionPrefab)->As<RoundTransitionPanel>(),
      root->transform());
  if (screen->roundTransition) screen->roundTransition->gameObject()->SetActive(false);
  AddLeaveQuestion(root, screen);
  // The level panel ends the top bar, clear of the tiles' column on the right (whose first tile
  // reaches up into the bar's height): its button opens the level's bubble below it, and the
  // finger travels back to the button when the level starts.
  const Ref<GameObject> side = parts::Child(root, "SideView");
  parts::PlaceCentred(side, {190.0f, kTopBarY}, {280.0f, kTopBarHeight});
  side->AddComponent<Image>()->SetColor(kSideViewColour);
  const Ref<PanelView> level = side->AddComponent<PanelView>();
  screen->sideView = level;
  // Once the campaign is over for good there is no next level: the end control takes its place.
  endWatcher->roundButton = side;
  const auto levelButton = parts::MakeButton(side, "Level", {0.0f, 0.0f}, {280.0f, 80.0f});
  levelButton.label->SetText(CampaignText(kLevelButtonKey));
  // "Livello successivo" on one line of the bar's narrow button.
  levelButton.label->SetFontSize(30);
  // Anchored at the bottom-left corner, as the pointer is: the pointer's destination.
  platform::engine::RectTransform& levelRect =
      *levelButton.button->transform().As<platform::engine::RectTransform>();
  levelRect.SetAnchorMin({0.0f, 0.0f});
  levelRect.SetAnchorMax({0.0f, 0.0f});
  levelRect.SetAnchoredPosition({140.0f, 40.0f});
  level->LevelButton = levelButton.button->transform().As<platform::engine::RectTransform>();
  levelButton.button->onClick.AddListener([level] {
    if (!level) return;
    if (level->IsOpen()) {
      level->Close();
    } else {
      level->Open();
    }
  });
  level->Pointer = Object::Instantiate(
      Resources::Load<Prefab>(popup_prefabs::kFingerPointer)->As<FingerPointer>(),
      side->transform());
  if (level->Pointer) {
    if (const auto icon = level->Pointer->Icon) icon->SetAnchoredPosition({60.0f, -160.0f});
    level->Pointer->gameObject()->SetActive(false);
  }
  level->ItemPrefab = Resources::Load<Prefab>(kLevelBubblePrefab);
  level->ItemParent = side->transform();
  level->CoinPrefab = Resources::Load<Prefab>(kLevelCoinPrefab);
  level->FollowUpPanel = bank;
  level->Styles = HintStyles();

  const Ref<HintQueue> queue =
      Object::Instantiate(Resources::Load<Prefab>(popup_prefabs::kHintQueue)->As<HintQueue>());
  queue->Styles = HintStyles();
  // Scaled as the screen is, so that the bubble's place beside the tiles holds in every window
  // shape.
  if (const auto scaler = queue->GetComponent<platform::engine::CanvasScaler>()) {
    scaler->screenMatchMode = platform::engine::CanvasScaler::ScreenMatchMode::Expand;
  }
  if (queue->DefaultPanel) {
    HintPanel& bubblePanel = *queue->DefaultPanel;
    if (const auto rect = bubblePanel.transform().As<platform::engine::RectTransform>()) {
      rect->SetPivot({0.5f, 1.0f});
      rect->SetSizeDelta(kHintBubbleSize);
    }
    // The bubble hangs from the panel's top edge: fitted to a longer text, it grows downwards.
    if (const auto bubble = bubblePanel.Bubble) {
      bubble->SetAnchorMin({0.5f, 1.0f});
      bubble->SetAnchorMax({0.5f, 1.0f});
      bubble->SetPivot({0.5f, 1.0f});
      bubble->SetAnchoredPosition({0.0f, 0.0f});
      bubble->SetSizeDelta(kHintBubbleSize);
      bubblePanel.InitialSize = kHintBubbleSize;
    }
    const auto screenRect = root->transform().As<platform::engine::RectTransform>();
    const Ref<HintQueue> placing = queue;
    queue->PlaceBubble = [screenRect, screenRef, placing](const HintItem& item, HintPanel& panel) {
      if (!screenRef || !placing) return;
      const Ref<FingerPointer> pointer = placing->Target();
      PlaceHintBubble(screenRect, *screenRef, pointer ? pointer->TailTarget : nullptr, item, panel);
    };
  }
  screen->hintQueue = queue;
  root->SetActive(true);
}

}  // namespace frontend
