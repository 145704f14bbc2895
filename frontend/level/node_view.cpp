/*
 * Draws one level node and turns pointer input on it into two commands: dragging away from it
 * builds a link, and a click or a full hold toggles its option. Bind ties the view to the model
 * node and its events, Start adds what needs the other views, and Update refreshes colours, pulse,
 * ring and price. The pointer handlers and Update share a few flags for the running drag, the
 * ring, the price and a press already used up. The label, link line and end marker belong to
 * views, so whoever shows them must hide them again.
 */
#include "frontend/level/node_view.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "frontend/core/localization.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/core/pointer_util.h"
#include "frontend/core/ui_time.h"
#include "frontend/level/grid_math.h"
#include "frontend/level/input_action.h"
#include "frontend/level/input_bindings.h"
#include "frontend/level/level_camera_controller.h"
#include "frontend/level/level_script.h"
#include "frontend/level/level_views.h"
#include "frontend/level/placement_button.h"
#include "frontend/level/pointer_preview_lens.h"
#include "frontend/level/store_link_view.h"
#include "frontend/level/tutorial_controller.h"
#include "frontend/level/value_event_args.h"
#include "platform/engine/core/engine_local.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/quaternion.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/core/yield_instructions.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/ui/tmp_text.h"
#include "simulation/model/level_node.h"
#include "simulation/model/level_state.h"
#include "simulation/model/observable_store.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::GameObject;
using platform::engine::Input;
using platform::engine::Ref;
using platform::engine::Time;
using platform::engine::Transform;
using platform::engine::Vector3;
using simulation::CommandRefusal;
using simulation::EventSender;
using simulation::FixedQ16;
using simulation::FixedVector2;

namespace {

// One setting for all node views. While it is true, a drag goes on and ends normally although the
// pointer is over the UI; a press over the UI is still ignored.
struct NodeViewStatics {
  bool ignoreUiDuringDrag = false;
};

constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
// A refusal's reason: a light red that reads on the dark ground.
constexpr Color kRefusalColour{1.0f, 0.55f, 0.5f, 1.0f};
// The link label's height on the screen, in pixels.
constexpr float kLinkLabelScreenPixels = 30.0f;
constexpr Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Gives the text key for a refused link. Anything not listed, None included, gets the full-node
// text, so it should be asked only once a link is known to be refused.
const char* RefusalKey(CommandRefusal refusal) {
  switch (refusal) {
    case CommandRefusal::AlreadyLinked:
      return NodeView::kLinkKeyAlreadyLinked;
    case CommandRefusal::LinkToItself:
      return NodeView::kLinkKeyItself;
    case CommandRefusal::PointOutsideLevel:
      return NodeView::kLinkKeyOutside;
    case CommandRefusal::PointBelowDepthLimit:
      return NodeView::kLinkKeyTooDeep;
    case CommandRefusal::InletNeedsNode:
      return NodeView::kLinkKeyInletNeedsNode;
    case CommandRefusal::SpecialNodesJoined:
      return NodeView::kLinkKeySpecialNodes;
    case CommandRefusal::LinkCrossesLink:
      return NodeView::kLinkKeyCrossing;
    default:
      // Full nodes at either end, and a node that is gone.
      return NodeView::kLinkKeyNodeFull;
  }
}

// Accepts null, and calls SetActive only on a real change, so it can be called every frame.
void NodeSetActive(const Ref<GameObject>& object, bool active) {
  if (object && object->activeSelf() != active) object->SetActive(active);
}

template <class T>
void NodeSetActiveOf(const Ref<T>& component, bool active) {
  if (component) NodeSetActive(Ref<GameObject>(component->gameObject()), active);
}

// The parent object of a component (the ring's, the money fill's frame).
template <class T>
Ref<GameObject> ParentOf(const Ref<T>& component) {
  // Null for a null component and also for one without a parent. NodeSetActive takes that null, so
  // the two can be chained without a check.
  if (!component) return nullptr;
  const Ref<platform::engine::Transform> parent = component->transform()->parent();
  return parent ? Ref<GameObject>(parent->gameObject()) : nullptr;
}

// Moves a world label sideways just enough that its text lies inside the camera's view: the
// drag's label stands over the middle of the link, and a drag near the window's edge (from a
// market's inlet) put half of a refusal's reason off the screen.
void KeepInsideView(const platform::engine::Camera& camera, platform::engine::TMP_Text& label) {
  const Ref<platform::engine::Transform> at = label.transform();
  const auto rect = at.As<platform::engine::RectTransform>();
  if (!rect) return;
  const float scale = std::abs(at->lossyScale().x);
  // The text is no wider than its box, so the smaller of the two widths counts, brought to world
  // units by the scale.
  const float halfText = std::min(label.preferredWidth(), rect->sizeDelta().x) * scale * 0.5f;
  const float halfView = camera.orthographicSize() * camera.aspect();
  const float middle = camera.transform()->position().x;
  Vector3 p = at->position();
  // Text wider than the view is centred. This also keeps the bounds below in order, as clamp is
  // undefined when its lower bound exceeds the upper. With the camera at 0, half a view of 16 and
  // half a text of 3, a label at 15 moves to 13.
  if (halfText >= halfView) {
    p.x = middle;
  } else {
    p.x = std::clamp(p.x, middle - halfView + halfText, middle + halfView - halfText);
  }
  at->SetPosition(p);
}

}  // namespace

bool NodeView::IgnoreUiDuringDrag() {
  return platform::engine::EngineLocal<NodeViewStatics>::Get().ignoreUiDuringDrag;
}

void NodeView::SetIgnoreUiDuringDrag(bool value) {
  platform::engine::EngineLocal<NodeViewStatics>::Get().ignoreUiDuringDrag = value;
}

Color NodeView::Entry(int index) const {
  if (!levelScript) return kWhite;
  const auto& colours = levelScript->Palette->NodeColors;
  // An index outside the palette gives white instead of reading past the array.
  return index >= 0 && index < static_cast<int>(std::size(colours)) ? colours[index] : kWhite;
}

Vector3 NodeView::PointerWorld() const {
  platform::engine::Camera* camera = views ? views->Camera() : nullptr;
  if (camera == nullptr) return Vector3();
  Vector3 w = camera->ScreenToWorldPoint(Input::mousePosition());
  // Nodes and links are compared in the plane, so the depth the camera gives is dropped.
  w.z = 0.0f;
  return w;
}

// ---- Bind and start ----

void NodeView::Bind(const simulation::LevelNode& node) {
  // The node is held by a bare pointer and not owned, so it has to live as long as this view uses
  // it.
  node_ = &node;
  // The constness is cast away only to subscribe to the events; otherwise the view reads the node
  // and changes the level through commands.
  simulation::LevelNode& events = const_cast<simulation::LevelNode&>(node);
  activated_ = events.Activated.Subscribe(
      [this](EventSender, const simulation::LevelNodeEventArgs&) { OnActivated(); });
  marked_ = events.Marked.Subscribe(
      [this](EventSender, const simulation::LevelNodeEventArgs&) { OnRemoved(); });
  optionChanged_ = events.OptionChanged.Subscribe(
      [this](EventSender, const simulation::LevelNodeEventArgs&) { RefreshBadge(); });
  const Vector3 at = GridMath::GridToWorld(node.Position.ToPacked());
  // The position comes from the model, but the depth stays as the object was made, which keeps its
  // drawing order.
  transform()->SetLocalPosition(Vector3(at.x, at.y, transform()->localPosition().z));
  // The badge marks a node that is not active yet, so an active one shows its renderers at once
  // and gets none.
  if (node.IsActive()) {
    EnableKindRenderers();
    return;
  }
  if (badgePrefab && levelScript) {
    Ref<GameObject> badge = platform::engine::Object::Instantiate(badgePrefab->As<GameObject>(),
                                                                  levelScript->transform());
    if (badge) {
      badge->transform()->SetPosition(transform()->position());
      badge_ = badge->GetComponentInChildren<platform::engine::SpriteRenderer>(true);
      RefreshBadge();
    }
  }
}

void NodeView::Start() {
  currentAmplitude_ = pulseAmplitude;
  // The pulse swings around this scale. It is read once, before the first pulse, since a later
  // reading would include the swing.
  if (body) baseScale_ = body->transform()->localScale().x;
  if (levelScript) {
    if (ringFill) ringFill->SetColor(levelScript->GetPaletteColor());
    if (ringNeedle) ringNeedle->SetColor(levelScript->GetPaletteColor());
  }
  // At start, not at bind: the deposit's own view, which the fan drives, is made with the
  // level's other views.
  if (storeLinkPrefab && levelScript && node_ != nullptr) {
    if (simulation::ObservableStore* store = node_->Store()) {
      const Ref<GameObject> link = platform::engine::Object::Instantiate(
          storeLinkPrefab->As<GameObject>(), levelScript->transform());
      storeLink_ = link ? link->GetComponent<StoreLinkView>() : nullptr;
      if (storeLink_) storeLink_->Setup(levelScript, *store, *node_);
    }
  }
}

void NodeView::OnDestroy() {
  // The line, end marker and label of a running drag belong to views and would stay on the screen
  // after this node is gone.
  if (linkDragActive_) EndLinkDrag();
  if (badge_)
    platform::engine::Object::Destroy(Ref<platform::engine::Object>(badge_->gameObject()));
  if (storeLink_)
    platform::engine::Object::Destroy(Ref<platform::engine::Object>(storeLink_->gameObject()));
  // The handlers capture this view, so the subscriptions must not outlast it.
  activated_.Reset();
  marked_.Reset();
  optionChanged_.Reset();
}

// ---- Per frame ----

void NodeView::Update() {
  if (node_ == nullptr || !levelScript || !levelScript->Query().HasLevel()) return;
  ApplyColours();
  // Cancelling a running drag leaves inputSpent_ set, so the same press cannot start another one
  // as it moves on.
  if (const Ref<InputBindings> input = InputBindings::Instance();
      input && input->cancelAction && input->cancelAction->IsHeld()) {
    EndLinkDrag();
  }
  UpdatePulse();
  UpdateHoldRing();
  UpdatePriceLabel();
  // Catches a drag whose release never reached its end in OnMouseUp, as when the pointer was let
  // go over the UI. No link is built. EndLinkDrag sets inputSpent_, so it is cleared after the
  // call, there being no press left to block.
  if (!Input::GetMouseButton(0) && Input::touchCount() == 0 && linkDragActive_) {
    EndLinkDrag();
    inputSpent_ = false;
  }
}

void NodeView::ApplyColours() {
  const simulation::LevelNode& node = *node_;
  const LevelQuery& query = levelScript->Query();
  int bodyIndex = -1;
  int innerIndex = -1;
  // The first rule to set an index wins, for body and inner separately, so the order of the calls
  // below is their priority. Example: a connected node that is drawing without passing the store
  // test gets inner 7 from the drawing rule and body 0 from the connection.
  const auto settle = [&](int b, int i) {
    if (bodyIndex < 0) bodyIndex = b;
    if (innerIndex < 0) innerIndex = i;
  };
  const bool connected = node.NetworkAttachmentId != -1;
  const auto& markets = query.State().Markets;
  if (priceShown_) settle(8, 9);
  if (node.IsDrawing()) {
    // The drawing body shows only on a deposit that holds what the level converts or grows.
    bool storeTest = false;
    if (const simulation::ObservableStore* store = node.Store()) {
      // The first content counts when the level has draw growth. The second counts only once the
      // first is used up, and only in a level with conversions.
      storeTest = (store->Contents.First.raw > 0 && query.HasDrawGrowth()) ||
                  (store->Contents.Second.raw > 0 && store->Contents.First.raw <= 0 &&
                   query.HasConversions());
    }
    if (storeTest) settle(6, 7);
    // Drawing decides the inner colour in any case, while the body is left to the rules below.
    if (innerIndex < 0) innerIndex = 7;
  }
  if (connected) settle(0, 1);
  // MarketId is the market's index in the level's list.
  if (node.MarketId == 0 && !markets.empty()) settle(2, 3);
  if (node.MarketId == 1 && markets.size() > 1) settle(4, 5);
  if (node.IsInLava) settle(13, 14);
  // The fallback for whatever no rule has set; after it both indices are valid.
  settle(10, 11);
  const Color bodyColour = Entry(bodyIndex);
  Color innerColour = Entry(innerIndex);
  // The meter moves the inner colour towards the flow tint: a channel of 0.2 with a tint of 1.0
  // becomes 0.6 at half flow. Values above 1 stop at the tint.
  const float flow = std::clamp(node.Meter.ToFloat(), 0.0f, 1.0f);
  if (node.Meter.raw > 0) {
    const Color tint = Entry(kFlowTint);
    innerColour = Color(innerColour.r + (tint.r - innerColour.r) * flow,
                        innerColour.g + (tint.g - innerColour.g) * flow,
                        innerColour.b + (tint.b - innerColour.b) * flow,
                        innerColour.a + (tint.a - innerColour.a) * flow);
  }
  // Renderers that are switched off are coloured too; EnableKindRenderers alone decides which of
  // them show.
  for (const auto* r : {&body, &attachedBody}) {
    if (*r) (*r)->color = bodyColour;
  }
  for (const auto* r : {&inner, &attachedInner, &storageMark, &marketMark}) {
    if (*r) (*r)->color = innerColour;
  }
}

void NodeView::UpdatePulse() {
  // A paused level's nodes stand still, mid-pulse.
  if (LevelScript::IsPaused()) return;
  pulseAngle_ += Time::deltaTime() * pulseSpeed;
  // Anything drawn puts the swing back to full at once. Otherwise it loses 0.4 of the full
  // amplitude per second, so it comes to rest after 2.5 seconds at the base scale.
  if (node_->DrawnAmounts.First.raw > 0 || node_->DrawnAmounts.Second.raw > 0) {
    currentAmplitude_ = pulseAmplitude;
  } else {
    currentAmplitude_ =
        std::max(0.0f, currentAmplitude_ - pulseAmplitude * Time::deltaTime() * 0.4f);
  }
  const float s = std::cos(pulseAngle_) * currentAmplitude_ + baseScale_;
  if (body) body->transform()->SetLocalScale(Vector3(s, s, 1.0f));
}

void NodeView::UpdateHoldRing() {
  if (!hasHoldRing || !ringShown_) return;
  const LevelQuery& query = levelScript->Query();
  const simulation::FixedQ32 price = query.Config().NodeOptionPrice;
  // Without the money the ring turns red and the hold time stands still. It is not reset, so the
  // hold goes on from there once the money suffices.
  if (query.Money() < price) {
    if (ringFill) ringFill->SetColor(kRed);
    if (ringNeedle) ringNeedle->SetColor(kRed);
  } else {
    if (ringFill) ringFill->SetColor(levelScript->GetPaletteColor());
    if (ringNeedle) ringNeedle->SetColor(levelScript->GetPaletteColor());
    holdTime_ += UiTime::DeltaTime();
  }
  // A duration of zero counts as complete and avoids dividing by it.
  float f = HoldDuration > 0.0f ? holdTime_ / HoldDuration : 1.0f;
  // On a connected node the ring runs backwards. A quarter of the way through, it is filled to
  // 0.75 instead of 0.25 and the needle stands at -135 degrees instead of -45.
  if (node_->NetworkAttachmentId != -1) f = 1.0f - f;
  if (ringFill) ringFill->SetFillAmount(f);
  if (ringNeedle)
    ringNeedle->transform()->SetLocalRotation(
        platform::engine::Quaternion::Euler(0.0f, 0.0f, -180.0f * f));
  // Tests the time and not the fill, which falls towards 0 on a connected node.
  if (holdTime_ >= HoldDuration) {
    CompleteHold();
    return;
  }
  if (Input::touchCount() > 0) {
    const platform::engine::Vector2 moved = Input::GetTouch(0).deltaPosition;
    // This is the first finger's movement since the last frame, not since the press: a quick swipe
    // cancels the hold, a slow drift does not. A mouse never comes here.
    if (std::sqrt(moved.x * moved.x + moved.y * moved.y) > holdCancelDistance) {
      HideRing();
      holdTime_ = 0.0f;
    }
  }
}

void NodeView::UpdatePriceLabel() {
  if (!priceShown_ || !views) return;
  // While a link is being dragged, the same label carries the link's price or its refusal.
  if (views->LinkPreview && views->LinkPreview->gameObject()->activeInHierarchy()) return;
  const Ref<platform::engine::TMP_Text>& label = views->PriceLabel;
  if (!label) return;
  const float cost = levelScript->Query().Config().NodeOptionPrice.ToFloat();
  const float money = levelScript->Query().Money().ToFloat();
  NodeSetActiveOf(label, true);
  label->SetColor(levelScript->UsesAltPalette() ? kBlack : kWhite);
  label->SetText(PlatformHelpers::FormatMoney(false, cost));
  // The fill shows how much of the price is at hand: 30 of 40 gives 0.75.
  if (cost > money) {
    label->SetColor(kRed);
    NodeSetActive(ParentOf(views->MoneyFill), true);
    if (views->MoneyFill) views->MoneyFill->SetFillAmount(cost > 0.0f ? money / cost : 0.0f);
  } else {
    NodeSetActive(ParentOf(views->MoneyFill), false);
  }
  label->transform()->SetPosition(transform()->position() + Vector3(0.0f, 2.0f, 0.0f));
}

// ---- Pointer messages ----

void NodeView::OnMouseDown() {
  if (node_ == nullptr || !levelScript || !levelScript->Query().HasLevel()) return;
  // The placing flag also stays up for a short delay after a drag or hold, so a press in that time
  // is ignored.
  if (levelScript->ViewerMode || PlacementButton::IsPlacing()) return;
  if (PointerUtil::IsPointerOverUi()) return;
  finger_ = Input::touchCount() > 0 ? Input::GetTouch(0).fingerId : -1;
  // Touched is raised only when the price was not showing yet, not on every press.
  if (!priceShown_) {
    priceShown_ = true;
    if (Touched) Touched();
  }
  // Pressing a node drops every armed tool.
  PlacementButton::ToolChanged().Raise(PlacementButton::Sender(this), ValueEventArgs());
  const LevelQuery& query = levelScript->Query();
  // The flag is asked for again, because the Touched and ToolChanged handlers have just run and
  // may have begun a placing.
  if (query.IsNodeOptionEnabled() && hasHoldRing && !PlacementButton::IsPlacing()) {
    const Ref<GameObject> ring = ParentOf(ringFill);
    LevelCameraController* controller = views ? views->Controller() : nullptr;
    const float height = controller != nullptr && controller->IsZoomedIn() ? ringHeightZoomedIn
                                                                           : ringHeightZoomedOut;
    if (ring) {
      ring->transform()->SetLocalPosition(Vector3(0.0f, height, 0.0f));
      NodeSetActive(ring, true);
    }
    ringShown_ = true;
    holdTime_ = 0.0f;
    // Marks the pointer as taken for the length of the hold, so that another node ignores presses
    // meanwhile.
    PlacementButton::SetIsPlacing(true);
    if (query.Money() <= query.Config().NodeOptionPrice) levelScript->PlayClickSound();
  }
}

void NodeView::OnMouseDrag() {
  if (node_ == nullptr || !levelScript || !levelScript->Query().HasLevel()) return;
  if (!IgnoreUiDuringDrag() && PointerUtil::IsPointerOverUi()) return;
  if (levelScript->ViewerMode) return;
  if (!linkDragActive_) {
    const Vector3 w = PointerWorld();
    const FixedVector2 at = FixedVector2::FromPacked(GridMath::WorldToGrid(w.x, w.y));
    const simulation::LevelNode* near = levelScript->Query().FindNodeNear(at);
    // The drag begins once the node nearest the pointer is no longer this one, or there is none.
    // Small movements on the node itself start nothing.
    if (near != node_ && !TutorialController::NodeInputLocked) {
      BeginLinkDrag();
      // BeginLinkDrag refuses a press that is used up, so the flag tells whether a drag really
      // began.
      if (linkDragActive_) {
        PlacementButton::SetIsPlacing(true);
        if (views) views->DragSource = Ref<GameObject>(gameObject());
        // CompleteHold toggles nothing while this is set.
        dragStartedHere_ = true;
      }
    }
  }
  if (linkDragActive_) UpdateLinkPreview();
}

void NodeView::OnMouseUp() {
  if (node_ == nullptr || !levelScript || levelScript->ViewerMode) return;
  // A guided drag ends over the focus mask too, as it may run over it.
  if (!IgnoreUiDuringDrag() && PointerUtil::IsPointerOverUi()) return;
  if (linkDragActive_) {
    // Closed here and not through EndLinkDrag, which would report the drag as failed before the
    // command has been tried.
    linkDragActive_ = false;
    PlacementButton::SetIsPlacing(false);
    if (views) {
      NodeSetActive(views->EndMarker, false);
      NodeSetActiveOf(views->LinkPreview, false);
    }
    HideLabel();
    bool built = false;
    // The target is the one from the last preview, already snapped to a node where there was one.
    // The command goes out even if the preview showed a refusal, and its result decides what is
    // reported.
    if (levelScript->Commands().CanIssue()) {
      const simulation::CommandResult result = levelScript->Commands().Issue(
          simulation::CommandType::BuildLink, node_->Id, {linkTarget_.X.raw, linkTarget_.Y.raw});
      built = static_cast<bool>(result);
    }
    if (!built) levelScript->PlayClickSound();
    if (LinkDragEnded) LinkDragEnded(built);
  }
  dragStartedHere_ = false;
  inputSpent_ = false;
  HideLabel();
  if (views && views->SetupValueA) views->SetupValueA->SetEnabled(false);
  // A hold let go early has raised the placing flag in OnMouseDown, and this is what lowers it.
  StartCoroutine(ReleaseAfterDelay(), "ReleaseAfterDelay");
  if (hasHoldRing) HideRing();
  finger_ = -1;
}

void NodeView::OnMouseUpAsButton() {
  if (node_ == nullptr || !levelScript) return;
  if (PointerUtil::IsPointerOverUi()) return;
  // Without a ring a click is enough to toggle the option. With one only the full hold does, so
  // letting go just hides the ring.
  if (!hasHoldRing)
    CompleteHold();
  else
    HideRing();
  priceShown_ = false;
}

void NodeView::OnMouseExit() {
  if (hasHoldRing && linkDragActive_) HideRing();
  // The next press counts as a first touch again. During a drag the label comes back with the next
  // preview update.
  priceShown_ = false;
  HideLabel();
}

// ---- Steps ----

void NodeView::BeginLinkDrag() {
  // The press has already completed a hold or had its drag ended, and may not start another before
  // it is released.
  if (inputSpent_) return;
  linkDragActive_ = true;
  if (views) {
    // Ensured before the line and marker are shown: the helpers pass over a null in silence, so a
    // missing widget would simply not appear.
    views->EnsureNodeWidgets();
    HideLabel();
    if (views->SetupValueA) views->SetupValueA->SetEnabled(true);
    NodeSetActiveOf(views->LinkPreview, true);
    NodeSetActive(views->EndMarker, true);
    // The lens follows the dragged end; it steps aside when the end stands over this node.
    if (views->Lens) views->Lens->SetAnchor(transform());
  }
  UpdateLinkPreview();
  PlacementButton::SetIsPlacing(true);
  if (views != nullptr) {
    if (LevelCameraController* controller = views->Controller()) controller->EdgeScrollArmed = true;
  }
  // A drag gives up the hold, so that the option is not toggled in the middle of it.
  if (hasHoldRing) {
    HideRing();
    holdTime_ = 0.0f;
  }
}

void NodeView::UpdateLinkPreview() {
  if (!views) return;
  const LevelQuery& query = levelScript->Query();
  Vector3 w = PointerWorld();
  linkTarget_ = FixedVector2::FromPacked(GridMath::WorldToGrid(w.x, w.y));
  // Near a node both the drawn end and the grid target jump to it, so the line, the cost and the
  // command all use the same point.
  if (const simulation::LevelNode* snap = query.FindNodeNear(linkTarget_)) {
    w = GridMath::GridToWorld(snap->Position.ToPacked());
    linkTarget_ = snap->Position;
  }
  const Vector3 start = transform()->position();
  // The command's own test decides what the label says.
  const CommandRefusal refusal = query.CheckLinkFromNode(*node_, linkTarget_);
  linkValid_ = refusal == CommandRefusal::None;
  if (views->LinkPreview) {
    views->LinkPreview->SetPositions({start, w});
    const Color tint = linkValid_ ? Entry(kFlowTint) : kRed;
    views->LinkPreview->startColor = views->LinkPreview->endColor = tint;
  }
  // Rounded up before it is shown and compared with the money: 12.1 counts as 13.
  const float cost = std::ceil(query.GetLinkBuildCost(*node_, linkTarget_).ToFloat());
  const float money = query.Money().ToFloat();
  const Ref<platform::engine::TMP_Text>& label = views->PriceLabel;
  if (label) {
    NodeSetActiveOf(label, true);
    label->SetText(linkValid_ ? PlatformHelpers::FormatMoney(false, cost)
                              : Localization::Get(RefusalKey(refusal)));
    label->SetColor(levelScript->UsesAltPalette() ? kBlack : kWhite);
    label->transform()->SetPosition((start + w) * 0.5f + Vector3(0.0f, 2.0f, 0.0f));
    // Read at one size on the screen whatever the zoom: the drag's price, or why it is refused.
    LevelCameraController* controller = views->Controller();
    const Ref<Transform> canvas = label->transform()->parent();
    if (controller != nullptr && canvas && label->fontSize() > 0.0f) {
      // World units for the wanted pixels, divided by the font size: at 0.05 units per pixel and
      // font size 3 the scale is 30 x 0.05 / 3 = 0.5. The check above keeps the font size from
      // being zero.
      const float scale =
          kLinkLabelScreenPixels * controller->GetUnitsPerPixel() / label->fontSize();
      canvas->SetLocalScale(Vector3(scale, scale, 1.0f));
    }
    // Comes after the scaling, because the width of the text is worked out from the label's final
    // scale.
    if (const platform::engine::Camera* camera = views->Camera()) KeepInsideView(*camera, *label);
  }
  const Ref<GameObject> fillFrame = ParentOf(views->MoneyFill);
  // Lack of money matters only for a link that is allowed. A refused one hides the fill and shows
  // its reason in the lighter red.
  if (linkValid_ && money < cost) {
    if (label) label->SetColor(kRed);
    NodeSetActive(fillFrame, true);
    if (views->MoneyFill) views->MoneyFill->SetFillAmount(cost > 0.0f ? money / cost : 0.0f);
  } else {
    NodeSetActive(fillFrame, false);
    if (!linkValid_ && label) label->SetColor(kRefusalColour);
  }
  // Copies the label's text and colour, so it has to follow every change made to them above.
  if (views->SetupValueA && views->SetupValueA->enabled() && label) {
    views->SetupValueA->SetColor(label->color());
    views->SetupValueA->SetText(label->text());
  }
  if (views->SetupValueB) {
    NodeSetActive(ParentOf(views->SetupValueB), cost > money);
    if (views->MoneyFill) views->SetupValueB->SetFillAmount(views->MoneyFill->fillAmount());
  }
  if (views->EndMarker) {
    // The marker follows the end of the link but keeps its own depth.
    const float z = views->EndMarker->transform()->position().z;
    views->EndMarker->transform()->SetPosition(Vector3(w.x, w.y, z));
  }
}

void NodeView::CompleteHold() {
  if (!dragStartedHere_ && levelScript && levelScript->Query().HasLevel()) {
    // The refusal sound also plays when the money suffices but no command can be issued.
    if (levelScript->Query().CanAffordNodeOption() && levelScript->Commands().CanIssue()) {
      levelScript->Commands().Issue(simulation::CommandType::ToggleNodeOption, node_->Id);
    } else if (views) {
      views->Play(views->SoundSet.OptionRefusedClip);
    }
  }
  PlacementButton::SetIsPlacing(false);
  if (hasHoldRing) HideRing();
  priceShown_ = false;
  // BeginLinkDrag refuses while this is set, so a finger still down after a full hold cannot slide
  // into a link drag.
  inputSpent_ = true;
  EndLinkDrag();
}

// Gives up a drag without building and reports false. It may also be called with no drag running;
// then it only hides the line and the second fill, and reports nothing.
void NodeView::EndLinkDrag() {
  if (linkDragActive_) {
    if (LinkDragEnded) LinkDragEnded(false);
    inputSpent_ = true;
    linkDragActive_ = false;
    HideLabel();
    if (views) {
      if (views->SetupValueA) views->SetupValueA->SetEnabled(false);
      NodeSetActive(views->EndMarker, false);
      NodeSetActiveOf(views->LinkPreview, false);
    }
    // An inactive object cannot run a coroutine, so the flag is lowered at once.
    if (gameObject()->activeInHierarchy())
      StartCoroutine(ReleaseAfterDelay(), "ReleaseAfterDelay");
    else
      PlacementButton::SetIsPlacing(false);
  }
  if (views) {
    NodeSetActiveOf(views->LinkPreview, false);
    NodeSetActive(ParentOf(views->SetupValueB), false);
  }
}

platform::engine::IEnumerator NodeView::ReleaseAfterDelay() {
  // Real time: a drag that ends while the level is paused must still let the next one start.
  co_await platform::engine::WaitForSecondsRealtime{releaseDelay};
  // Until this point OnMouseDown turns presses away.
  PlacementButton::SetIsPlacing(false);
  co_yield nullptr;
}

void NodeView::EnableKindRenderers() {
  const auto enable = [](const Ref<platform::engine::SpriteRenderer>& r) {
    if (r) r->SetEnabled(true);
  };
  // A market comes before the root of an attachment, and both before a plain node. Renderers are
  // only switched on here, none off.
  if (node_->MarketId != -1) {
    enable(attachedBody);
    enable(attachedInner);
    enable(marketMark);
  } else if (node_->RootOfAttachmentId != -1) {
    enable(attachedBody);
    enable(attachedInner);
    enable(storageMark);
  } else {
    enable(body);
    enable(inner);
  }
}

void NodeView::RefreshBadge() {
  // Does nothing once the badge is gone, so a later change of the option needs no check of its
  // own.
  if (badge_ && node_ != nullptr) {
    badge_->color = Entry(node_->NetworkAttachmentId != -1 ? kBadgeConnected : kBadgeOther);
  }
}

void NodeView::OnActivated() {
  EnableKindRenderers();
  if (badge_)
    platform::engine::Object::Destroy(Ref<platform::engine::Object>(badge_->gameObject()));
  badge_ = nullptr;
  // Only a node that is not an attachment's root makes the burst, and nodes activated by a restore
  // make none.
  if (node_->RootOfAttachmentId == -1 && levelScript && !levelScript->IsRestoring && particles) {
    particles->Emit(1);
  }
}

void NodeView::OnRemoved() {
  // The label is shared, so it is hidden only if this node was the one showing its price.
  if (priceShown_) HideLabel();
  if (badge_)
    platform::engine::Object::Destroy(Ref<platform::engine::Object>(badge_->gameObject()));
  // Cleared so that OnDestroy, which follows from the next call, does not destroy the badge a
  // second time.
  badge_ = nullptr;
  platform::engine::Object::Destroy(Ref<platform::engine::Object>(gameObject()));
}

void NodeView::HideRing() {
  // Stops UpdateHoldRing. The hold time is left as it is; the next press that shows the ring sets
  // it to zero.
  ringShown_ = false;
  NodeSetActive(ParentOf(ringFill), false);
}

void NodeView::HideLabel() {
  // Leaves priceShown_ alone, so while that is still set the next update can bring the label back.
  if (views) NodeSetActiveOf(views->PriceLabel, false);
}

}  // namespace frontend
