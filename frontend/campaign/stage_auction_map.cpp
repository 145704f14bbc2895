// The map half of the stage auction screen: markers, stage groups, tokens, the focus
// animation, the per-frame turns and tooltip, clicks and the claim dialog.
#include <algorithm>
#include <cctype>
#include <limits>

#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/participant_info.h"
#include "frontend/campaign/stage_auction_layout.h"
#include "frontend/campaign/stage_auction_screen.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/ui/popups/confirm_dialog.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/yield_instructions.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::IEnumerator;
using platform::engine::Object;
using platform::engine::Quaternion;
using platform::engine::RectTransform;
using platform::engine::Ref;
using platform::engine::Time;
using platform::engine::Transform;
using platform::engine::Vector2;
using platform::engine::Vector3;
using simulation::CampaignLevel;
using simulation::Participant;
using simulation::StageAuctionEventArgs;

Color StageToken::ColourOf(int32_t index) {
  static const Color kColours[] = {
      {0.25f, 0.6f, 0.95f, 1.0f}, {0.9f, 0.35f, 0.3f, 1.0f},   {0.35f, 0.8f, 0.4f, 1.0f},
      {0.95f, 0.75f, 0.2f, 1.0f}, {0.7f, 0.4f, 0.9f, 1.0f},    {0.95f, 0.55f, 0.2f, 1.0f},
      {0.3f, 0.85f, 0.85f, 1.0f}, {0.85f, 0.85f, 0.85f, 1.0f},
  };
  const auto n = static_cast<int32_t>(std::size(kColours));
  // The second modulo brings negative indexes into range: -1 gives -1, then 7, the last colour,
  // while 8 wraps round to 0.
  return kColours[((index % n) + n) % n];
}

namespace {

// The lowest level position of the definition's stages, the corner its map extent starts from.
Vector2 LowerCorner(const simulation::CampaignDefinition& d) {
  bool any = false;
  Vector2 lower;
  for (const simulation::Stage& stage : d.Stages) {
    for (const simulation::FixedVector2& p : stage.LevelPositions) {
      const float x = p.X.ToFloat();
      const float y = p.Y.ToFloat();
      // The first position seeds the corner. Taking the minimum against a starting zero would pull
      // the corner to 0 on a map whose positions are all positive.
      lower = any ? Vector2{std::min(lower.x, x), std::min(lower.y, y)} : Vector2{x, y};
      any = true;
    }
  }
  return lower;
}

}  // namespace

// Converts the campaign's fixed-point position and extent to floats and scales them to the map's
// current rectangle. The result depends on that rectangle's size, so it is only good for the
// layout at the time of the call.
Vector2 StageAuctionScreen::MapPointOf(const CampaignLevel& level) const {
  const simulation::CampaignDefinition& d = campaign_->Def();
  const platform::engine::Rect area = mapRect ? mapRect->rect() : platform::engine::Rect();
  return stage_map::MapPoint({level.Position.X.ToFloat(), level.Position.Y.ToFloat()},
                             LowerCorner(d),
                             {simulation::FixedQ16::FromRaw(d.MapWidth()).ToFloat(),
                              simulation::FixedQ16::FromRaw(d.MapHeight()).ToFloat()},
                             {area.width, area.height}, mapMargin);
}

// Creates a marker for each level, then adds a camera view for each stage that has none. It only
// adds to markerList and stageViews, and it does nothing without the prefab or the map rectangle.
void StageAuctionScreen::BuildEntryMarkers() {
  if (!entryMarkerPrefab || !mapRect) return;
  for (CampaignLevel& level : campaign_->Levels) {
    const Ref<EntryMarker> marker =
        Object::Instantiate(entryMarkerPrefab->As<EntryMarker>(), mapRect);
    if (!marker) continue;
    if (auto* rect = dynamic_cast<RectTransform*>(marker->transform().get())) {
      // Measured from the map's bottom-left corner.
      rect->SetAnchorMin({0.0f, 0.0f});
      rect->SetAnchorMax({0.0f, 0.0f});
      rect->SetAnchoredPosition(MapPointOf(level));
    }
    marker->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    // True for levels of a later stage than the current one; with a current index of -1 it is
    // false for every level.
    marker->Setup(&level, currentStageIndex != -1 && currentStageIndex < level.StageIndex);
    // The level's address is the key here and is also what Setup receives, so the campaign's
    // levels must stay where they are in memory while the markers are in use.
    markersByEntry[&level] = marker;
    markerList.push_back(marker);
  }
  // A stage without an authored view is framed around its own slots.
  const simulation::CampaignDefinition& d = campaign_->Def();
  const Vector2 base = mapContent ? mapContent->anchoredPosition() : Vector2();
  const platform::engine::Rect area = mapRect->rect();
  for (int32_t i = 0; i < d.StageKeyCount(); ++i) {
    const std::string& key = d.GetStageKey(i);
    // A view already listed under this key wins, whether authored or added by an earlier pass of
    // this loop.
    if (std::any_of(stageViews.begin(), stageViews.end(),
                    [&](const StageView& v) { return v.Key == key; })) {
      continue;
    }
    Vector2 sum;
    int32_t count = 0;
    for (const CampaignLevel& level : campaign_->Levels) {
      if (level.StageKey != key) continue;
      const Vector2 p = MapPointOf(level);
      sum = {sum.x + p.x, sum.y + p.y};
      ++count;
    }
    // A stage without levels gets no view, which also avoids dividing by 0; FocusOnStage then does
    // nothing for it.
    if (count == 0) continue;
    // Map points count from the bottom-left corner, so half the map is taken off to get the offset
    // from its middle.
    const Vector2 centre{sum.x / static_cast<float>(count) - area.width / 2.0f,
                         sum.y / static_cast<float>(count) - area.height / 2.0f};
    constexpr float kStageZoom = 1.25f;
    // The content moves against the offset, scaled by the zoom, to bring the slots to the middle.
    // On a map 1190 wide, a mean x of 795 is 200 right of the middle, so the content shifts by
    // -200 * 1.25 = -250.
    stageViews.push_back({key,
                          {base.x - centre.x * kStageZoom, base.y - centre.y * kStageZoom, 0.0f},
                          {kStageZoom, kStageZoom, 1.0f}});
  }
  // The definition names no featured slot and no goal: the marker stays hidden.
  if (featuredMarker) featuredMarker->SetActive(false);
}

// Shows the groups of stages up to the current one, or of all stages when the index is -1. A group
// belongs to a stage when its lower-cased name contains the key; the key is compared as it stands,
// so one with capital letters matches nothing. Only the first matching group is switched for each
// key.
void StageAuctionScreen::ShowStageGroups() {
  const simulation::CampaignDefinition& d = campaign_->Def();
  for (int32_t i = d.StageKeyCount() - 1; i >= 0; --i) {
    const std::string& key = d.GetStageKey(i);
    for (const auto& group : stageGroups) {
      if (!group) continue;
      std::string name = group->name();
      std::transform(name.begin(), name.end(), name.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      if (name.find(key) == std::string::npos) continue;
      group->SetActive(currentStageIndex >= i || currentStageIndex == -1);
      break;
    }
  }
}

Quaternion StageAuctionScreen::FanRotation(const Participant& participant) const {
  const auto n = static_cast<int32_t>(campaign_->Participants.size());
  return Quaternion::Euler(0.0f, 0.0f, stage_map::FanAngle(n, ParticipantIndex(participant)));
}

// Uses the same count and index as FanRotation, so place and rotation belong to the same fan
// position. The result is in the anchor's own space, not in world space.
Vector3 StageAuctionScreen::StartPlaceOf(const Participant& participant) const {
  const auto n = static_cast<int32_t>(campaign_->Participants.size());
  const Vector2 offset = stage_map::FanOffset(n, ParticipantIndex(participant), tokenFanRadius);
  const Vector2 anchor = tokenStartAnchor ? tokenStartAnchor->anchoredPosition() : Vector2();
  return {anchor.x + offset.x, anchor.y + offset.y, 0.0f};
}

// Puts a token on its fan place with its colour and name, then records it. tokenList and
// tokenOwners grow together and must keep matching indexes, while the tokens map finds a token by
// its participant's address.
void StageAuctionScreen::AddToken(const Ref<StageToken>& token, const Participant& participant) {
  if (!token) return;
  if (auto* rect = dynamic_cast<RectTransform*>(token->transform().get());
      rect && tokenStartAnchor) {
    const Vector3 place = StartPlaceOf(participant);
    rect->SetAnchoredPosition({place.x, place.y});
  }
  token->mapArea = mapContent;
  token->transform()->SetLocalRotation(FanRotation(participant));
  const int32_t index = ParticipantIndex(participant);
  if (token->image) token->image->SetColor(StageToken::ColourOf(index));
  if (token->nameText) {
    token->nameText->SetText(
        index == 0 ? std::string() : CampaignText(ParticipantInfo::kNamePrefix + participant.Name));
  }
  token->HidePrice();
  token->SetChips(0);
  tokenList.push_back(token);
  tokenOwners.push_back(&participant);
  tokens[&participant] = token;
}

// Moves an object in world space from its present pose to the target over kTokenMoveSeconds. The
// arguments are taken by value because the routine outlives the call that started it.
IEnumerator StageAuctionScreen::MoveRoutine(Ref<Transform> t, Vector3 target, Quaternion rotation) {
  if (!t) co_return;
  const Vector3 start = t->position();
  const Quaternion startRotation = t->rotation();
  for (float elapsed = 0.0f; elapsed < kTokenMoveSeconds; elapsed += Time::deltaTime()) {
    // The object can be destroyed while the routine is suspended, so the reference is tested again
    // after every wait.
    if (!t) co_return;
    const float f = elapsed / kTokenMoveSeconds;
    t->SetPosition(Vector3::Lerp(start, target, f));
    t->SetRotation(Quaternion::Slerp(startRotation, rotation, f));
    co_yield nullptr;
  }
  if (!t) co_return;
  // The loop ends without drawing the fraction 1, so the exact end pose is set here. For a move of
  // 1 second with frames at 0.98 and 1.01, the last drawn fraction is 0.98.
  t->SetPosition(target);
  t->SetRotation(rotation);
  t->SetLocalScale({1.0f, 1.0f, 1.0f});
}

void StageAuctionScreen::MoveToken(const Participant& participant, const CampaignLevel& level) {
  const auto token = tokens.find(&participant);
  const auto marker = markersByEntry.find(&level);
  if (token == tokens.end() || !token->second || marker == markersByEntry.end() ||
      !marker->second) {
    return;
  }
  // The marker's world position is read once, now. A move begun while the map is still sliding
  // would end beside the marker, so ClaimAnimation waits for the focus to finish before it calls
  // this.
  StartCoroutine(MoveRoutine(token->second->transform(), marker->second->transform()->position(),
                             Quaternion::identity()));
}

void StageAuctionScreen::ReturnToken(const Participant& participant) {
  const auto token = tokens.find(&participant);
  if (token == tokens.end() || !token->second || !tokenStartAnchor || !mapContent) return;
  // The anchor and the tokens share the map content's space, centred alike.
  StartCoroutine(MoveRoutine(token->second->transform(),
                             mapContent->TransformPoint(StartPlaceOf(participant)),
                             FanRotation(participant)));
  token->second->HidePrice();
}

void StageAuctionScreen::FocusOnStage(const std::string& stageKey) {
  const auto view = std::find_if(stageViews.begin(), stageViews.end(),
                                 [&](const StageView& v) { return v.Key == stageKey; });
  if (view == stageViews.end() || !mapContent) return;
  // Takes the final zoom at once, before the animation has reached it, so the tooltip radius
  // follows the new zoom from the start.
  zoom = view->Scale.x;
  Vector3 parentAnchored;
  if (auto* parent = dynamic_cast<RectTransform*>(mapContent->parent().get())) {
    const Vector2 p = parent->anchoredPosition();
    parentAnchored = {p.x, p.y, 0.0f};
  }
  // The view's position counts the parent's offset in, while the content is placed relative to its
  // parent. A view at x = -250 under a parent at 30 gives a target of -280.
  StartCoroutine(FocusAnimation(view->Position - parentAnchored, view->Scale));
}

// Blends the content from its present position and scale to the target, sets both exactly, then
// holds for another kFocusSeconds before it reports the end.
IEnumerator StageAuctionScreen::FocusAnimation(Vector3 target, Vector3 scale) {
  // Focus runs can overlap. The first to finish clears focusRunning while the other is still
  // counted, so code that needs a still map tests the flag and the count together.
  ++runningFocusCount;
  focusRunning = true;
  const Vector3 start = mapContent->anchoredPosition3D();
  const Vector3 startScale = mapContent->localScale();
  float t = 0.0f;
  do {
    const float f = stage_map::FocusBlend(t);
    mapContent->SetAnchoredPosition3D(Vector3::Lerp(start, target, f));
    mapContent->SetLocalScale(Vector3::Lerp(startScale, scale, f));
    co_yield nullptr;
    t += Time::deltaTime();
  } while (t <= kFocusSeconds);
  // The last frame rarely falls on the exact end time, so the target is set outright.
  mapContent->SetAnchoredPosition3D(target);
  mapContent->SetLocalScale(scale);
  // The focus still counts as running during this pause, which holds back clicks on slots and
  // computer turns after the map has arrived.
  co_await platform::engine::WaitForSeconds{kFocusSeconds};
  focusRunning = false;
  if (runningFocusCount > 0) --runningFocusCount;
}

// Runs every frame: it orders the tokens by height first, whatever the auction's state, then plays
// a computer turn if one is due and refreshes the participant rows.
void StageAuctionScreen::Tick() {
  heightScratch_.clear();
  for (const auto& token : tokenList) {
    const auto* rect =
        token ? dynamic_cast<const RectTransform*>(token->transform().get()) : nullptr;
    // A destroyed token still adds an entry, because ranks[i] below is read with the index of
    // tokenList.
    heightScratch_.push_back(rect != nullptr ? rect->anchoredPosition().y : 0.0f);
  }
  const std::vector<int32_t> ranks = stage_map::DepthRanks(heightScratch_);
  for (std::size_t i = 0; i < tokenList.size(); ++i) {
    // Ranks start at 0, so tokens take sibling places from 2 upwards and leave the first two to
    // other children. Higher tokens come earlier in the order than lower ones.
    if (tokenList[i]) tokenList[i]->transform()->SetSiblingIndex(ranks[i] + 2);
  }
  if (!auction_ || !auction_->HasStarted()) return;
  // A computer bid starts token movement, so it waits until no focus run is left.
  if (!auction_->IsFinished && !focusRunning && auction_->IsComputerTurn() &&
      runningFocusCount == 0) {
    auction_->PlayComputerTurn();
  }
  for (const auto& [participant, row] : rows) {
    if (!row) continue;
    const bool current = !auction_->IsFinished && auction_->IsCurrentBidder(*participant);
    // The scale is written for every row each frame, so the row of the previous bidder shrinks
    // back without separate handling. Once the auction is finished, no row counts as current.
    const float s = current ? kCurrentBidderScale : 1.0f;
    row->transform()->SetLocalScale({s, s, s});
    if (row->secondImage) row->secondImage->gameObject()->SetActive(current);
    if (current && row->infoText) row->infoText->SetText(CampaignText(kTurnKey));
  }
}

void StageAuctionScreen::Update() {
  if (!campaign_) return;
  Tick();
  // The open claim question answers the slot the pointer stands on: no tooltip of the map beside
  // it, half under its window.
  const bool asking = claimDialog && claimDialog->gameObject()->activeSelf();
  if (pointerOverMap && !asking) {
    const Vector3 mouse = platform::engine::Input::mousePosition();
    PointAt({mouse.x, mouse.y});
  }
}

void StageAuctionScreen::MarkerScreenPoints(std::vector<Vector2>& out) const {
  out.clear();
  // A destroyed marker is nowhere: its point's distance compares false, so it is never nearest.
  constexpr float kNowhere = std::numeric_limits<float>::quiet_NaN();
  for (const auto& marker : markerList) {
    // A placeholder is pushed instead of skipping the marker, since the index that NearestMarker
    // returns is used on markerList.
    const Vector3 p = marker ? marker->transform()->position() : Vector3(kNowhere, kNowhere, 0.0f);
    out.push_back({p.x, p.y});
  }
}

// Finds the level under a screen position, for hovering and clicking alike, and returns null when
// no marker is near enough. It also moves the tooltip label to the pointer, even when it finds
// nothing. Marker positions and the pointer are compared directly, so both must be in the same
// space.
CampaignLevel* StageAuctionScreen::EntryNear(Vector2 screenPosition) {
  MarkerScreenPoints(pointScratch_);
  const stage_map::Nearest nearest = stage_map::NearestMarker(pointScratch_, screenPosition);
  if (tooltipLabel) {
    tooltipLabel->transform()->SetPosition(Vector3(screenPosition.x, screenPosition.y, 0.0f) +
                                           tooltipOffset);
  }
  // The index is -1 when there are no usable markers. The radius grows with scale and zoom: at
  // scale 1 and zoom 1.25 the squared limit is 2000 * 1.5625 = 3125, about 56 units.
  if (nearest.Index < 0 || !stage_map::ShowsEntryInfo(nearest.SquaredDistance, uiScale, zoom)) {
    return nullptr;
  }
  const auto& marker = markerList[static_cast<std::size_t>(nearest.Index)];
  return marker ? marker->Entry() : nullptr;
}

void StageAuctionScreen::PointAt(Vector2 screenPosition) {
  if (CampaignLevel* level = EntryNear(screenPosition)) {
    ShowEntryInfo(*level);
  } else if (tooltipLabel) {
    tooltipLabel->SetText(std::string());
  }
}

void StageAuctionScreen::ShowEntryInfo(const CampaignLevel& level) {
  if (!tooltipLabel) return;
  // Avoids rebuilding the same text every frame. PointAt blanks the label without resetting
  // hoveredEntry, so the text test is what lets the same slot show its tooltip again when the
  // pointer returns.
  if (&level == hoveredEntry && !tooltipLabel->text().empty()) return;
  // Past: a slot of a stage before the round's (its levels are played).
  const bool past = currentStageIndex >= 0 && level.StageIndex < currentStageIndex;
  Color colour = defaultTooltipColour;
  // Intro levels and past stages get an empty tooltip. For the rest the first true case wins:
  // locked, taken, too expensive, claimable. A locked slot therefore reads as locked even when the
  // player could not pay for it, and money equal to the price counts as claimable.
  if (!past && !level.IsIntro.value_or(false)) {
    const char* key = kClaimableKey;
    if (currentStageIndex < level.StageIndex) {
      key = kLockedKey;
    } else if (level.CompletedRound.has_value() ||
               (auction_ && auction_->HolderOf(&level) != nullptr)) {
      key = kTakenKey;
    } else if (campaign_->Player().Money() < level.Price) {
      key = kTooExpensiveKey;
    } else {
      colour = claimableTooltipColour;
    }
    tooltipLabel->SetText(CampaignText(key));
  } else {
    tooltipLabel->SetText(std::string());
  }
  tooltipLabel->SetColor(colour);
  hoveredEntry = &level;
}

void StageAuctionScreen::ClearEntryInfo() {
  if (tooltipLabel) tooltipLabel->SetText(std::string());
  hoveredEntry = nullptr;
}

void StageAuctionScreen::ClickAt(Vector2 screenPosition) {
  bool inside = false;
  if (mapRect) {
    const Vector3 local =
        mapRect->InverseTransformPoint({screenPosition.x, screenPosition.y, 0.0f});
    inside = mapRect->rect().Contains({local.x, local.y});
  }
  if (!pointerOverMap || !inside) {
    ClearEntryInfo();
    return;
  }
  // Before the auction starts, a click on the map also presses the continue button, provided no
  // step is pending. The click is then still handled as a click on a slot.
  if (auction_ && !auction_->HasStarted() && !auction_->IsFinished && pendingStep == 0 &&
      continueButton) {
    continueButton->onClick.Invoke();
  }
  CampaignLevel* level = EntryNear(screenPosition);
  if (level == nullptr) {
    ClearEntryInfo();
    return;
  }
  ShowEntryInfo(*level);
  if (!focusRunning && runningFocusCount == 0 && EntryClicked.HasSubscribers()) {
    EntryClicked.Raise(level);
  }
}

void StageAuctionScreen::OnPointerEnter(platform::engine::PointerEventData&) {
  pointerOverMap = true;
}

void StageAuctionScreen::OnPointerExit(platform::engine::PointerEventData&) {
  pointerOverMap = false;
}

void StageAuctionScreen::OnPointerClick(platform::engine::PointerEventData& e) {
  ClickAt(e.position);
}

// Opens the claim question for a slot, or bids at once when confirmation is switched off. Clicks
// are ignored outside a running auction, during a focus, on completed levels and on levels of
// later stages; a level still open from an earlier stage is accepted.
void StageAuctionScreen::OnEntryClicked(CampaignLevel* level) {
  if (level == nullptr || !auction_ || !auction_->HasStarted() || auction_->IsFinished ||
      focusRunning || runningFocusCount != 0 || level->CompletedRound.has_value() ||
      level->StageIndex > currentStageIndex) {
    return;
  }
  selectedEntry = level;
  if (!ConfirmClaimsEnabled()) {
    auction_->PlaceBidForPlayer(selectedEntry);
    return;
  }
  if (!claimDialog) return;
  // A slot that someone holds asks about outbidding that holder by name; a free one asks with the
  // next bid's price.
  if (const Participant* holder = auction_->HolderOf(level)) {
    claimDialog->SetTitle(CampaignText(
        kOutbidTitleKey, {"name", CampaignText(ParticipantInfo::kNamePrefix + holder->Name)}));
  } else {
    claimDialog->SetTitle(CampaignText(
        kClaimTitleKey, {"price", PlatformHelpers::FormatMoneyRounded(
                                      static_cast<float>(auction_->NextBidFor(level)))}));
  }
  // A preview only: no bid is placed yet. OnCancelClaim and a refused bid in OnConfirmClaim send
  // the token back to the fan.
  MoveToken(campaign_->Player(), *level);
  claimDialog->gameObject()->SetActive(true);
  // Update stops pointing while the question is open, so a tooltip left on now would stay until it
  // closes.
  ClearEntryInfo();
  if (const auto marker = markersByEntry.find(level);
      marker != markersByEntry.end() && marker->second) {
    PlaceClaimDialog(*marker->second);
  }
}

namespace {

Vector2 WorldSize(const RectTransform& rect) {
  // A rectangle's own size ignores the scale of its parents; multiplying by the accumulated scale
  // makes it comparable with world positions.
  const Vector3 scale = rect.lossyScale();
  return {rect.rect().width * scale.x, rect.rect().height * scale.y};
}

}  // namespace

void StageAuctionScreen::PlaceClaimDialog(const EntryMarker& marker) {
  auto* dialogRect = dynamic_cast<RectTransform*>(claimDialog->transform().get());
  const auto* markerRect = dynamic_cast<const RectTransform*>(marker.transform().get());
  if (!claimDialogPanel || dialogRect == nullptr || markerRect == nullptr) return;
  const Vector2 s = WorldSize(*claimDialogPanel);
  const float m = WorldSize(*markerRect).x / 2.0f;
  // Growing the panel's box by half a marker lets the test use the marker's centre alone. A panel
  // of 400 by 200 and a marker 60 wide give half extents of 230 and 130. The marker's width stands
  // for its height too.
  const Vector2 half{s.x / 2.0f + m, s.y / 2.0f + m};
  const Vector3 centre = marker.transform()->position();
  const Ref<RectTransform> panel = claimDialogPanel;
  const Vector2 placed = stage_map::ClaimDialogPosition(
      dialogBasePosition, panel->anchoredPosition().y,
      {dialogRect->rect().width, dialogRect->rect().height},
      {panel->rect().width, panel->rect().height}, [&](Vector2 candidate) {
        // The real panel is moved to each candidate so that its world position can be read back
        // for the test.
        panel->SetAnchoredPosition(candidate);
        return stage_map::StrictlyInside(centre, panel->position(), half);
      });
  // The fallback position is returned without a test, so the panel may still stand on the last
  // rejected candidate and has to be set here.
  panel->SetAnchoredPosition(placed);
}

void StageAuctionScreen::ShowClaim(const StageAuctionEventArgs& args) {
  // Without feedback the claim moves tokens and chips but shows no price and changes no status.
  StartCoroutine(ClaimAnimation(args, false));
}

void StageAuctionScreen::OnConfirmClaim() {
  if (claimDialog) claimDialog->gameObject()->SetActive(false);
  if (!auction_ || selectedEntry == nullptr) return;
  // A refused claim (not the player's turn, or beyond the money) takes the preview back.
  if (!auction_->PlaceBidForPlayer(selectedEntry)) ReturnToken(campaign_->Player());
}

void StageAuctionScreen::OnCancelClaim() {
  if (claimDialog) claimDialog->gameObject()->SetActive(false);
  if (campaign_) ReturnToken(campaign_->Player());
}

// Plays one claim: the bidder's line, the token's move to the slot, then the return of the outbid
// holder's token. The arguments are copied into the routine because it may wait for a focus to
// end, long after the caller has returned.
IEnumerator StageAuctionScreen::ClaimAnimation(StageAuctionEventArgs args, bool feedback) {
  if (const auto row = rows.find(args.Participant); row != rows.end() && row->second) {
    row->second->ShowRandomLine(args.Price);
  }
  if (focusRunning) {
    const platform::engine::WaitWhile moving([this] { return focusRunning; });
    co_await moving;
  }
  if (args.Participant != nullptr && args.Level != nullptr) {
    MoveToken(*args.Participant, *args.Level);
    if (const auto token = tokens.find(args.Participant); token != tokens.end() && token->second) {
      const int32_t step = simulation::StageAuctionSettings::CreateDefault().Steps.front();
      // Chips count whole first steps of the price: 250 with a step of 100 gives 2. A step of 0 or
      // less gives none.
      token->second->SetChips(step > 0 ? args.Price / step : 0);
      if (feedback) token->second->ShowPrice(args.Price);
    }
  }
  // When a holder is displaced, the outbid status takes the place of the claimed one, and that
  // holder's token goes back without chips.
  if (args.PreviousHolder != nullptr) {
    if (feedback) SetStatus(kOutbidSprite);
    ReturnToken(*args.PreviousHolder);
    if (const auto token = tokens.find(args.PreviousHolder);
        token != tokens.end() && token->second) {
      token->second->SetChips(0);
    }
  } else if (feedback) {
    SetStatus(kClaimedSprite);
  }
}

void StageAuctionScreen::ClearParticipants() {
  for (const auto& [participant, row] : rows) {
    if (row) Object::Destroy(Ref<Object>(row->gameObject()));
  }
  for (const auto& token : tokenList) {
    if (token) Object::Destroy(Ref<Object>(token->gameObject()));
  }
  // These containers hold participant addresses or references to the destroyed objects, so all are
  // emptied together. A token move still running stops by itself, as MoveRoutine tests its
  // reference after each wait.
  rows.clear();
  tokens.clear();
  tokenList.clear();
  tokenOwners.clear();
}

}  // namespace frontend
