/*
 * Runs one tile of the campaign screen, from its lock and badge to the frame it opens. A click
 * goes to the screen; Show queues a hint whose pointer travels to the tile, and when that hint is
 * shown, Open builds or reactivates the frame and fills it. Hiding the hint hides the frame again,
 * so panels opened through Show follow the order of the hint queue. Awake has to find the records
 * before titles or the lock state are worked out, and BuildHeader has to run before entries are
 * added, since it takes their container from the frame.
 */
#include "frontend/campaign/campaign_panel.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <utility>

#include "frontend/app/game_session.h"
#include "frontend/app/scene_loader.h"
#include "frontend/campaign/campaign_panel_frame.h"
#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/panel_entry.h"
#include "frontend/core/localization.h"
#include "frontend/ui/popups/hint_queue.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/key_code.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/random.h"
#include "platform/engine/core/rect.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/yield_instructions.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/event_trigger.h"

namespace frontend {

using platform::engine::Behaviour;
using platform::engine::GameObject;
using platform::engine::Object;
using platform::engine::Ref;
using platform::engine::Vector3;

// Conditions under one key add up: AddEntry needs all of them to hold, while a key without any
// registered condition holds nothing back.
void PanelEntryList::Register(const std::string& key, PanelCondition condition) {
  conditions_[key].push_back(std::move(condition));
}

// The ids serve as lookup keys for the panel records, for the shop item of CampaignItemPanel and
// for the captions in RefreshState, so changing one breaks those lookups. The return after the
// switch covers values outside the enum.
std::string CampaignPanel::KindId(Kind kind) {
  switch (kind) {
    case Kind::None:
      return "none";
    case Kind::Offers:
      return "offers";
    case Kind::Shop:
      return "shop";
    case Kind::Artifacts:
      return "artifacts";
    case Kind::Hub:
      return "hub";
    case Kind::Records:
      return "records";
    case Kind::Bank:
      return "bank";
    case Kind::Cards:
      return "cards";
    case Kind::Auction:
      return "auction";
  }
  return "none";
}

// Holds in one round only: with RequiredRound 4 it is true in round 4 and false in 3 and 5.
// Without a record or a campaign it is false.
bool CampaignPanel::IsNewThisRound() const {
  const auto campaign = CampaignUI::GetCampaign();
  return panelRecord != nullptr && campaign && campaign->Round == panelRecord->RequiredRound;
}

void CampaignPanel::Awake() {
  if (screen == nullptr) screen = CampaignUI::Instance();
  if (screen != nullptr) {
    stateChanged_ =
        screen->StateChanged.Subscribe([this](const ScreenEventArgs&) { RefreshBadge(); });
  }
  panelRecord = FindPanelRecord(KindId(kind));
  // A panel without a record has no hint record either; UpdateVisibility then treats it as
  // unlocked and GetTitle returns an empty string.
  if (panelRecord == nullptr) return;
  hintRecord = FindHintRecord(panelRecord->HintReference);
}

// The subscribed callback captures this, so the subscription must not outlive the panel.
void CampaignPanel::OnDestroy() { stateChanged_.Reset(); }

void CampaignPanel::UpdateVisibility() {
  const auto campaign = CampaignUI::GetCampaign();
  if (panelRecord == nullptr || !campaign) {
    unlocked = true;
  } else {
    const int64_t round = campaign->Round;
    const int64_t required = panelRecord->RequiredRound;
    // With RequiredRound 5 the tile is hidden up to round 3, shown locked in round 4 if it has a
    // lock marker, and unlocked from round 5 on.
    if (round < required - 1) {
      gameObject()->SetActive(false);
    } else if (round == required - 1 && lockMarker) {
      lockMarker->SetActive(true);
      SetUnlocked(false);
    } else {
      unlocked = true;
    }
  }
  RefreshTexts();
  auto trigger = gameObject()->AddComponent<platform::engine::EventTrigger>();
  // The handler keeps a Ref and tests it, so a click that arrives once the panel is gone does
  // nothing.
  const Ref<CampaignPanel> self(this);
  trigger->AddEntry(platform::engine::EventTriggerType::PointerClick,
                    [self](platform::engine::BaseEventData&) {
                      if (self) self->ShowSelf();
                    });
}

// Goes through the screen instead of calling Open, because Open refuses to show a panel that is
// not the screen's current one.
void CampaignPanel::ShowSelf() {
  if (screen != nullptr) screen->ShowPanel(kind);
}

// Passing false takes the badge away on a state change of the screen; a later call with true is
// needed to bring it back.
void CampaignPanel::RefreshBadge() { UpdateForParticipant(false); }

void CampaignPanel::OnEntryClicked(int32_t, const std::string&) {
  RefreshContent(false);
  RefreshTexts();
}

void CampaignPanel::RaiseEntrySelected() {
  if (EntrySelected.HasSubscribers()) EntrySelected.Raise();
}

void CampaignPanel::ShowIcon() {
  if (icon) icon->SetActive(true);
}

// The badge goes together with the icon, but ShowIcon does not bring it back.
void CampaignPanel::HideIcon() {
  if (icon) icon->SetActive(false);
  UpdateForParticipant(false);
}

void CampaignPanel::BuildHeader() {
  // A second build would create another frame and point the fields below at it, so the first one
  // is kept.
  if (frame) {
    platform::engine::Debug::LogWarning("CampaignPanel: the frame of " +
                                        (panelRecord ? panelRecord->Text.Id : KindId(kind)) +
                                        " is built already");
    return;
  }
  if (!framePrefab) throw std::logic_error("CampaignPanel: no frame prefab for " + KindId(kind));
  frame = Object::Instantiate(framePrefab->As<CampaignPanelFrame>(), frameParent);
  if (!frame) throw std::logic_error("CampaignPanel: the frame prefab holds no CampaignPanelFrame");
  frame->transform()->SetAsFirstSibling();
  // From here on the panel works through these copies of the frame's controls. Before the first
  // build they may be empty, which is why methods such as SetContentVisible and RefreshTexts test
  // them.
  captionText = frame->captionText;
  titleText = frame->titleText;
  hintCaptionText = frame->hintCaptionText;
  confirmControl = frame->confirmControl;
  cancelControl = frame->cancelControl;
  pointerMark2 = frame->pointerMark2;
  pointerMarks = frame->pointerMarks;
  entryContainer = frame->entryContainer;
  const Ref<CampaignPanel> self(this);
  // Confirm ends in Close, which raises Closed; cancel only hides the two controls and raises
  // nothing.
  if (confirmControl) {
    confirmControl->onClick.AddListener([self] {
      if (self) self->Close();
    });
  }
  if (cancelControl) {
    cancelControl->onClick.AddListener([self] {
      if (self) self->HideContent();
    });
  }
  if (hintCaptionText && hintRecord != nullptr) {
    hintCaptionText->SetText(CampaignText(hintRecord->GetTextKeyC()));
  }
  OnFrameBuilt();
  // Brings the layout up to date within this frame, since Open goes on to PointEffectAtPanel,
  // which reads the positions of the marks just created.
  platform::engine::Canvas::ForceUpdateCanvases();
}

void CampaignPanel::RefreshTexts() {
  if (titleText) titleText->SetText(GetTitle());
  if (descriptionText && panelRecord != nullptr) {
    descriptionText->SetText(CampaignText(panelRecord->Text.GetTextKey()));
  }
}

// The id plays no part here. Both controls are shown before the event is raised, so subscribers
// find them active.
void CampaignPanel::SelectEntry(int32_t, const std::string& caption) {
  if (captionText) captionText->SetText(caption);
  SetContentVisible(true);
  SetDetailsVisible(true);
  RaiseEntrySelected();
}

void CampaignPanel::Clear() {
  SetContentVisible(false);
  SetDetailsVisible(false);
  // Once both maps are empty, AddEntry accepts the same ids again.
  entryActions.clear();
  entryTitles.clear();
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    if (*it) Object::Destroy(Ref<Object>((*it)->gameObject()));
  }
  entries.clear();
  if (entryContainer) {
    // Counting down keeps the remaining indexes right even if a child leaves the container at
    // once. This pass also takes children that were never listed in entries.
    for (int32_t i = entryContainer->childCount() - 1; i >= 0; --i) {
      Object::Destroy(Ref<Object>(entryContainer->GetChild(i)->gameObject()));
    }
  }
  // The callbacks run last, so they find the entry lists and maps already empty.
  for (const auto& callback : clearCallbacks) {
    if (callback) callback();
  }
}

// For the shop the caption key is the prefix followed by "shop". Kinds not listed keep the title
// they have.
void CampaignPanel::RefreshState() {
  switch (kind) {
    case Kind::Records:
    case Kind::Offers:
    case Kind::Shop:
    case Kind::Cards:
      if (titleText) titleText->SetText(CampaignText(kCollapsedCaptionPrefix + KindId(kind)));
      return;
    default:
      return;
  }
}

// Content here means the confirm control alone, as details below means the cancel control; the
// frame and its entries stay as they are.
void CampaignPanel::SetContentVisible(bool visible) {
  if (confirmControl) confirmControl->gameObject()->SetActive(visible);
}

void CampaignPanel::SetDetailsVisible(bool visible) {
  if (cancelControl) cancelControl->gameObject()->SetActive(visible);
}

void CampaignPanel::SetHighlight(bool on) {
  // The sound is tied to a real change: a second call with the same value plays nothing, and
  // neither does a tile without the lit graphic.
  if (highlightOn && highlightOn->enabled() != on) {
    highlightOn->SetEnabled(on);
    if (screen != nullptr && screen->audioSource) {
      const auto& clip = on ? highlightOnSound : highlightOffSound;
      if (clip) screen->audioSource->PlayOneShot(clip);
    }
  }
  if (highlightOff) highlightOff->SetEnabled(!on);
}

namespace {

// A point of the tile's own rect transform (an anchor or the frame graphic) where the finger
// pointer, a child of the tile anchored at its lower-left corner, takes it: the anchors are
// placed from the tile's centre, so their anchored positions alone put the finger half a tile
// down and left, beside the tile below.
Vector3 PointerPointOf(const Ref<platform::engine::RectTransform>& rt,
                       const platform::engine::Rect& tile) {
  if (!rt) return Vector3();
  // Moves the origin from the tile's pivot to its lower-left corner: if the rect starts at x -50,
  // an anchor at local x 10 comes out at 60.
  const Vector3 local = rt->localPosition();
  return Vector3(local.x - tile.xMin(), local.y - tile.yMin(), local.z);
}

}  // namespace

void CampaignPanel::HintPoints(Vector3& start, Vector3& end) const {
  const auto own = transform().As<platform::engine::RectTransform>();
  const platform::engine::Rect tile = own ? own->rect() : platform::engine::Rect();
  const Vector3 a = PointerPointOf(firstAnchor, tile);
  const Vector3 b = PointerPointOf(secondAnchor, tile);
  // With anchors at (20, 30) and (60, 50), lo and hi are those two points, and a draw of 0.25 puts
  // the start at (30, 35).
  const Vector3 lo(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
  const Vector3 hi(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
  // One draw for the three components: the start lies on the segment between the anchors.
  start = lo + (hi - lo) * platform::engine::Random::value();
  // The end takes its x from the highlight graphic, lit or unlit, and its height from the second
  // anchor. Without a graphic x stays 0, the tile's left edge.
  const Ref<Behaviour> graphic = highlightOn ? highlightOn : highlightOff;
  float endX = 0.0f;
  if (graphic) {
    endX = PointerPointOf(graphic->transform().As<platform::engine::RectTransform>(), tile).x;
  }
  end = Vector3(endX, b.y, 0.0f);
}

std::shared_ptr<HintItem> CampaignPanel::MakeHintItem() {
  Vector3 start;
  Vector3 end;
  HintPoints(start, end);
  // The key is the hint record's id, by which PointEffectAtPanel recognises this panel's hint in
  // the queue; without a record it is empty.
  auto item = std::make_shared<HintItem>(hintRecord ? hintRecord->Id : std::string(), start, end);
  const Ref<CampaignPanel> self(this);
  item->OnPointerStart = [self] {
    if (self) self->SetHighlight(true);
  };
  item->OnPointerReturned = [self] {
    if (self) self->SetHighlight(false);
  };
  // The start and end points are measured from this tile's corner, so they are right only with the
  // tile as the pointer's parent.
  item->PointerParent = transform();
  item->Target = transform();
  return item;
}

// The item is made now, but its callbacks run when the queue reaches it. By then the panel may be
// gone or the screen may show another one, so each callback tests the panel first and OnShown also
// compares the current panel.
void CampaignPanel::QueueOpenHint(bool flag) {
  if (screen == nullptr || !screen->hintQueue) return;
  const std::shared_ptr<HintItem> item = MakeHintItem();
  const Ref<CampaignPanel> self(this);
  item->OnShown = [self, flag] {
    if (!self) return;
    // Closed while its pointer was on the way: the pointer goes back instead of resting on the
    // tile, where it would hold every hint and panel after it.
    CampaignUI* owner = self->screen;
    if (owner != nullptr && owner->currentPanel != self->kind && owner->hintQueue) {
      self->HideFrame();
      owner->hintQueue->Dismiss();
      return;
    }
    self->Open(flag);
    // The open frame answers the finger: it does not rest on the tile beside the frame while the
    // frame is open (the lit tile tells which one it is), and shows again as it goes back or
    // serves the next hint.
    if (owner != nullptr && owner->hintQueue && owner->hintQueue->Current &&
        self->IsOpenHint(*owner->hintQueue->Current)) {
      if (const auto pointer = owner->hintQueue->Target()) pointer->SetPictureShown(false);
    }
    if (self->Opened.HasSubscribers()) self->Opened.Raise();
  };
  item->OnHidden = [self] {
    if (!self) return;
    if (self->screen != nullptr && self->screen->hintQueue) {
      if (const auto pointer = self->screen->hintQueue->Target()) pointer->SetPictureShown(true);
    }
    self->HideFrame();
  };
  item->UsePointer = usesPointer;
  openHint_ = item;
  screen->hintQueue->Enqueue(item);
}

void CampaignPanel::Show(bool flag) {
  // Taken from the screen on each Show; without a screen it becomes empty, and PointEffectAtPanel
  // then returns at once.
  pointerEffect = screen != nullptr ? screen->pointerEffect : Ref<UiVertexEffect>();
  QueueOpenHint(flag);
}

void CampaignPanel::PointEffectAtPanel(bool flag) {
  if (!pointerEffect || !pointerMark2 || !pointerMarks.first || !pointerMarks.middle ||
      !pointerMarks.third) {
    return;
  }
  // Aimed at the hint's pointer while it stands at this panel, else at the panel itself.
  Ref<platform::engine::Transform> point = transform();
  const HintQueue* queue = screen != nullptr ? screen->hintQueue.get() : nullptr;
  if (queue != nullptr && queue->HasTarget() && queue->Current && hintRecord != nullptr &&
      queue->Current->Key == hintRecord->Id) {
    point = queue->Target()->transform();
  }
  const platform::engine::Vector3 p = point->position();
  // Only from a frame that stands above the point: the effect runs down to it.
  if (pointerMark2->position().y - p.y <= 0.5f) return;
  pointerEffect->gameObject()->SetActive(true);
  pointerEffect->PointAt(pointerMarks, flag, p);
  pointerEffect->Apply(pointerEffectLook);
}

void CampaignPanel::Open(bool flag) {
  // The screen may have moved on since the opening was asked for. The frame is then hidden, so it
  // does not stand over another panel.
  if (screen == nullptr || screen->currentPanel != kind) {
    HideFrame();
    return;
  }
  // HideFrame only deactivates the frame, so it is built on the first opening and reused on later
  // ones.
  if (!frame) {
    BuildHeader();
  } else {
    frame->gameObject()->SetActive(true);
  }
  for (const auto& go : frame->switchedObjects) {
    if (go) go->SetActive(flag);
  }
  RefreshContent(false);
  RefreshTexts();
  // Has to follow BuildHeader, which supplies the marks, and the activation of the frame they
  // belong to.
  PointEffectAtPanel(flag);
}

// The frame stays active: only its caption and the two controls go. Hiding the frame itself is
// left to HideFrame. Subscribers of Closed are called last, once the panel has its collapsed
// title.
void CampaignPanel::Close() {
  if (frame) frame->HideCaption();
  SetContentVisible(false);
  SetDetailsVisible(false);
  RefreshState();
  if (Closed.HasSubscribers()) Closed.Raise();
}

void CampaignPanel::HideContent() {
  SetContentVisible(false);
  SetDetailsVisible(false);
}

void CampaignPanel::HideFrame() {
  if (frame) frame->gameObject()->SetActive(false);
  // The effect's object goes with it: without the effect the tail's image draws a plain block.
  if (pointerEffect) pointerEffect->gameObject()->SetActive(false);
}

std::string CampaignPanel::GetTitle() const {
  if (panelRecord == nullptr) return std::string();
  const simulation::TextKeyRecord& text = panelRecord->Text;
  const auto campaign = CampaignUI::GetCampaign();
  // The cases are tried in order, and the first that fits wins: the lock comes before the outcome,
  // and a loss before a win. The outcome titles apply only outside a campaign game; if neither
  // outcome holds, the title depends on whether the panel is new this round.
  if (!unlocked) return CampaignText(text.GetTextKeyA());
  if (!SceneLoader::IsCampaignGame() && campaign) {
    if (campaign->HasPlayerLost()) return CampaignText(text.GetTextKeyTwoArgA());
    if (campaign->HasPlayerWon()) {
      if (!campaign->LevelInProgress) return CampaignText(text.GetTextKeyTwoArgB());
      return CampaignText(GameSession::IsCampaignNamedA() ? text.GetTextKeyTwoArgB()
                                                          : text.GetTextKeyTwoArgC());
    }
  }
  return CampaignText(IsNewThisRound() ? text.GetTextKey() : text.GetTextKeyB());
}

void CampaignPanel::Update() {
  // Releasing Return acts as a click on the confirm control, and so runs its listeners, Close
  // among them. It needs a selected action and a control that is switched on.
  if (selectedAction && confirmControl && confirmControl->gameObject()->activeSelf() &&
      platform::engine::Input::GetKeyUp(platform::engine::KeyCode::Return)) {
    confirmControl->onClick.Invoke();
  }
}

void CampaignPanel::SetUnlocked(bool flag) {
  unlocked = flag;
  if (icon) icon->SetActive(flag);
  if (lockMarker) lockMarker->SetActive(!flag);
  for (const Ref<Object>& element : unlockLinked) {
    // Objects are switched as a whole, while of a behaviour only the component is enabled or
    // disabled and its object stays active.
    if (const auto go = element.As<GameObject>()) {
      go->SetActive(flag);
    } else if (const auto behaviour = element.As<Behaviour>()) {
      behaviour->SetEnabled(flag);
    } else {
      platform::engine::Debug::LogError("CampaignPanel: an unlock-linked element of " +
                                        KindId(kind) + " is neither an object nor a behaviour");
      return;
    }
  }
}

int32_t CampaignPanel::RequiredRound() const {
  // A panel without a record counts as available from round 1.
  return panelRecord != nullptr ? panelRecord->RequiredRound : 1;
}

// A true flag is only a request: the badge also needs a campaign with participants, a screen with
// its panels enabled and a player still in play. If a guard of the screen refuses, the badge is
// put off until the guards let it through.
void CampaignPanel::UpdateForParticipant(bool flag) {
  const auto campaign = CampaignUI::GetCampaign();
  const auto hide = [this] {
    // The routine handle counts only while badgeWaiting_ is set. Stopping the routine keeps an old
    // wait from showing the badge after it was hidden.
    if (badgeWaiting_) StopCoroutine(badgeRoutine_);
    badgeWaiting_ = false;
    if (badge) badge->SetActive(false);
  };
  if (!campaign || campaign->Participants.empty() || screen == nullptr) {
    hide();
    return;
  }
  const simulation::Participant& player = campaign->Player();
  // Being over the winning share is not enough by itself; the last round must also have passed
  // before the badge is withheld for it.
  if (player.IsOut || (player.Share > CampaignUI::kWinningShare && campaign->IsPastLastRound()) ||
      !screen->panelsEnabled || !flag) {
    hide();
    return;
  }
  if (badgeWaiting_) {
    if (badge) badge->SetActive(true);
    return;
  }
  // An empty guard counts as passed. The first one that refuses starts a single routine, which
  // then goes through the whole list.
  for (const auto& guard : screen->openGuards) {
    if (guard && !guard()) {
      badgeWaiting_ = true;
      badgeRoutine_ = StartCoroutine(WaitThenShowBadge());
      return;
    }
  }
  if (badge) badge->SetActive(true);
}

// Waits for the guards one after another, and a guard already passed is not asked again.
platform::engine::IEnumerator CampaignPanel::WaitThenShowBadge() {
  for (std::size_t i = 0; screen != nullptr && i < screen->openGuards.size(); ++i) {
    const platform::engine::WaitUntil held([this, i] {
      // The screen and the list are tested on each check, because either may change during the
      // wait; a guard that has disappeared must not hold the badge back or be called.
      return screen == nullptr || i >= screen->openGuards.size() || !screen->openGuards[i] ||
             screen->openGuards[i]();
    });
    co_await held;
  }
  if (badge) badge->SetActive(true);
  badgeWaiting_ = false;
}

bool CampaignPanel::IsBadgeShown() const { return badge && badge->activeInHierarchy(); }

// All checks come before the entry is created, so a refused or duplicate one leaves no object
// behind. A missing prefab or a taken id throws, while a refusing condition just skips the entry.
void CampaignPanel::AddEntry(PanelEntryDetails details) {
  const auto prefab = entryPrefabs.find(details.PrefabKey);
  if (prefab == entryPrefabs.end() || !prefab->second) {
    throw std::logic_error("CampaignPanel: no entry prefab '" + details.PrefabKey + "'");
  }
  if (const auto found = conditions.Conditions().find(details.ConditionKey);
      found != conditions.Conditions().end()) {
    // Every condition runs, also after one refused.
    bool allowed = true;
    for (const PanelCondition& condition : found->second) {
      if (condition && !condition()) allowed = false;
    }
    if (!allowed) return;
  }
  // Both maps are filled together below, so an id found in either one is taken.
  if (entryActions.contains(details.Id) || entryTitles.contains(details.Id)) {
    throw std::invalid_argument("CampaignPanel: entry " + std::to_string(details.Id) +
                                " is there already");
  }
  const Ref<PanelEntry> entry =
      Object::Instantiate(prefab->second->As<PanelEntry>(), entryContainer);
  if (!entry) throw std::logic_error("CampaignPanel: the entry prefab holds no PanelEntry");
  std::function<void()> first = details.Click;
  // The second click is passed on only along with a first one; without Click both actions are
  // empty.
  std::function<void()> second = details.Click ? details.SecondClick : std::function<void()>();
  entry->Setup(this, details.Id, details.Label, details.Icon, details.ClickArgument,
               std::move(first), std::move(second));
  entries.push_back(entry);
  // Setup gets the click actions, while the confirm action and the selected title stay here under
  // the entry's id until Clear.
  entryActions[details.Id] = std::move(details.ConfirmAction);
  entryTitles[details.Id] = std::move(details.SelectedTitle);
}

}  // namespace frontend
