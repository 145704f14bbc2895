/*
 * Shows queued hints one at a time, usually as a pointer that travels to a target and then a
 * speech bubble. Enqueue and Resume lead to ShowNext, which picks an item and hands it to
 * ShowWith, with a new pointer or the present one; the pointer's arrival calls ShowBubble. Dismiss
 * hides the bubble and either goes on with the same pointer or sends it back, after which EndItem
 * destroys it and asks for the next hint. A set Pointer marks the queue as busy. Item callbacks
 * may call back into the queue, so turn_ tells a method whether its hint is still the one on show.
 */
#include "frontend/ui/popups/hint_queue.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "frontend/core/localization.h"
#include "frontend/core/pause_state.h"
#include "frontend/ui/popups/popup_parts.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/engine_local.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/quaternion.h"
#include "platform/engine/ui/canvas.h"

namespace frontend {

using platform::engine::Debug;
using platform::engine::GameObject;
using platform::engine::Object;
using platform::engine::Ref;
using platform::engine::RenderMode;
using platform::engine::Transform;
using platform::engine::Vector3;

namespace {
struct HintQueueStatics {
  base::Event<Ref<HintQueue>> shown;
};
}  // namespace

base::Event<Ref<HintQueue>>& HintQueue::ShownNotice() {
  return platform::engine::EngineLocal<HintQueueStatics>::Get().shown;
}

void HintQueue::Awake() {
  // Start makes it so too; a queue resumed before its Start has its bubble already.
  Panel = DefaultPanel;
}

void HintQueue::Start() {
  Panel = DefaultPanel;
  if (DefaultPanel) DefaultPanel->gameObject()->SetActive(false);
  if (AlternatePanel) AlternatePanel->gameObject()->SetActive(false);
  if (ScalePanel && DefaultPanel) {
    const float s = WorldPerPixel();
    const float x = DefaultPanel->transform()->localScale().x;
    DefaultPanel->transform()->SetLocalScale({x * s, x * s, 1.0f});
  }
  pauseChanged_ =
      PauseState::PauseChanged().Subscribe([this](bool paused, bool) { OnPauseChanged(paused); });
}

void HintQueue::OnDestroy() { pauseChanged_.Reset(); }

// Orthographic size is half the view's height in world units, so twice the size spread over 1080
// pixels gives the units per pixel: 5.4 * 2 / 1080 = 0.01. CameraController must be set before
// this is called.
float HintQueue::WorldPerPixel() const {
  return CameraController->BaseOrthographicSize() * 2.0f / kReferenceHeight;
}

std::pair<float, float> HintQueue::GetCanvasScale() const {
  return {WorldPerPixel(), kReferenceHeight};
}

bool HintQueue::IsWorldSpaceCanvas() const { return Canvas->renderMode == RenderMode::WorldSpace; }

bool HintQueue::IsShown() const { return Panel && Panel->gameObject()->activeInHierarchy(); }

bool HintQueue::HasItem(const Predicate& predicate) const {
  return std::any_of(Items.begin(), Items.end(),
                     [&](const ItemPtr& item) { return predicate(*item); });
}

void HintQueue::Enqueue(ItemPtr item) {
  if (!item || item->Key.empty()) {
    throw std::invalid_argument("HintQueue::Enqueue: a hint needs a style key");
  }
  // Only the messages are compared, so the same text under another key is dropped too, and so is a
  // second hint without message while one waits. Current is not in Items, so its text can be
  // queued again.
  const bool known = std::any_of(Items.begin(), Items.end(), [&](const ItemPtr& queued) {
    return queued->Message == item->Message;
  });
  if (known) return;
  // The style is copied into the item now, so the later steps need no lookup. Without a style set
  // the item gets an empty style, which the check below refuses.
  item->Style = Styles ? Styles->Find(item->Key) : HintStyle{};
  if (!item->Style.PointerPrefab) {
    throw std::invalid_argument("HintQueue::Enqueue: no pointer prefab for the style '" +
                                item->Style.Key + "' (PointerPrefab)");
  }
  Items.push_back(std::move(item));
  // A pointer still on its way back counts as busy: the new item then waits until EndItem asks for
  // the next one.
  if (!Pointer && Running) ShowNext();
}

void HintQueue::Resume() {
  Running = true;
  if (HasItems()) ShowNext();
}

void HintQueue::ShowNext() {
  if (IsHeld()) return;
  ItemPtr chosen;
  // The loop ends because an item is put back only while a non-deferred one is waiting, and that
  // one is taken when it reaches the front.
  while (!chosen) {
    if (Items.empty()) {
      Debug::LogWarning("HintQueue: asked to show the next hint of an empty queue");
      return;
    }
    ItemPtr c = Items.front();
    Items.pop_front();
    // A lone deferred item has nothing to wait for. With D1 (deferred), N, D2 (deferred), D1 goes
    // to the back, N is chosen and D2, D1 remain; the next call takes D2 with the warning, and the
    // last takes D1 without one.
    if (!c->Deferred || Items.empty()) {
      chosen = c;
      break;
    }
    const ItemPtr& front = Items.front();
    const bool otherWaiting =
        !front->Deferred ||
        std::any_of(Items.begin(), Items.end(), [](const ItemPtr& i) { return !i->Deferred; });
    if (otherWaiting) {
      // A non-deferred hint goes first; the queue turns until it is at the front.
      Items.push_back(c);
      continue;
    }
    Debug::LogWarning("HintQueue: two deferred hints in a row, showing '" +
                      c->Message.value_or("") + "' before '" + front->Message.value_or("") + "'");
    chosen = c;
  }

  if (Pointer && Pointer->Key == chosen->Style.Key) {
    ShowWith(chosen, Pointer);
    return;
  }
  if (Pointer) {
    // Held here: a callback may show the next hint, which drops the one it runs in.
    if (const ItemPtr ending = Current; ending && ending->OnHidden) ending->OnHidden();
    Object::Destroy(Pointer->gameObject());
    Pointer = nullptr;
  }
  CreatePointer(chosen);
}

Ref<FingerPointer> HintQueue::InstantiatePointer(const ItemPtr& item) {
  const Ref<platform::engine::Prefab>& prefab = item->Style.PointerPrefab;
  if (!prefab) {
    Debug::LogWarning("HintQueue: the style '" + item->Style.Key + "' has no pointer prefab");
    return nullptr;
  }
  const Ref<Transform> parent = item->PointerParent ? item->PointerParent : Canvas->transform();
  Ref<GameObject> instance = Object::Instantiate(prefab->As<GameObject>(), parent);
  if (!instance) return nullptr;
  instance->transform()->SetPosition(item->Start);
  instance->transform()->SetRotation(platform::engine::Quaternion::identity());
  Ref<platform::engine::RectTransform> rect =
      instance->transform().As<platform::engine::RectTransform>();
  if (SetPointerPivot && rect) rect->SetPivot(PointerPivot);
  instance->SetActive(true);
  // On a world-space canvas Start stays a world position and the pointer is scaled to world units;
  // otherwise Start is written again as an anchored position.
  if (IsWorldSpaceCanvas()) {
    const float s = WorldPerPixel();
    instance->transform()->SetLocalScale({s, s, 1.0f});
  } else if (rect) {
    rect->SetAnchoredPosition3D(item->Start);
  }
  return instance->GetComponent<FingerPointer>();
}

void HintQueue::CreatePointer(const ItemPtr& item) {
  // The pointer is the queue's before the item's callbacks run: one that dismisses finds the
  // hint it runs in, and one that queues waits behind it instead of showing a second hint.
  Pointer = InstantiatePointer(item);
  PointerTransform = Pointer ? Pointer->transform().As<platform::engine::RectTransform>() : nullptr;
  // Even a hint without pointer gets one, switched off, because Dismiss and Enqueue take Pointer
  // as the sign that a hint is on.
  if (!item->UsePointer) {
    if (Pointer) Pointer->gameObject()->SetActive(false);
    ShowWith(item, Pointer);
  } else if (Pointer) {
    ShowWith(item, Pointer);
  }
}

void HintQueue::ShowWith(const ItemPtr& shown, const Ref<FingerPointer>& with) {
  // Copies: the arguments may be Current and Pointer, which a callback below may change.
  const ItemPtr item = shown;
  const Ref<FingerPointer> pointer = with;
  Current = item;
  // A new showing and HideBubble both raise turn_, so a changed number after the callback means
  // this showing is over.
  const uint64_t turn = ++turn_;
  if (!item->UsePointer) {
    ShowBubble(item, pointer);
    return;
  }
  // Stamped before the callback, since a Dismiss made inside it compares this key with the next
  // item's.
  pointer->Key = item->Style.Key;
  if (item->OnPointerStart) item->OnPointerStart();
  // Dismissed or replaced from inside: the pointer goes wherever that sent it.
  if (turn != turn_ || !pointer) return;
  const Ref<HintQueue> self(this);
  pointer->MoveTo(
      [self, item, pointer] {
        if (self) self->ShowBubble(item, pointer);
      },
      item->End, PointerSpeed);
}

void HintQueue::ShowBubble(const ItemPtr& shown, const Ref<FingerPointer>& with) {
  const ItemPtr item = shown;
  const Ref<FingerPointer> pointer = with;
  const uint64_t turn = turn_;
  if (item->RaiseShownEvent) ShownNotice().Raise(Ref<HintQueue>(this));
  if (item->PauseGame) PauseState::Pause(false);
  if (item->OnShown) item->OnShown();
  // A callback that dismissed the hint, or showed another, leaves no bubble of this one.
  if (turn != turn_ || Current != item || !item->Message) return;

  Panel = item->UseAlternatePanel && AlternatePanel ? AlternatePanel : DefaultPanel;
  Panel->gameObject()->SetActive(true);
  Panel->SetContent(item->Style);
  Panel->MessageText->SetText(*item->Message);
  // The panels are reused between hints; listeners left here would run a former hint's answers.
  Panel->FirstButtonEvent.RemoveAllListeners();
  Panel->SecondButtonEvent.RemoveAllListeners();
  const Ref<HintQueue> self(this);
  Panel->FirstButton->gameObject()->SetActive(item->ShowFirstButton);
  if (item->OnFirstButton) Panel->FirstButtonEvent.AddListener(item->OnFirstButton);
  Panel->FirstButtonEvent.AddListener(self, &HintQueue::Dismiss);
  Panel->SecondButton->gameObject()->SetActive(item->ShowSecondButton);
  // Every button says what it does: the hint's own labels, else OK and Close.
  const auto label = [](const std::optional<std::string>& text, const char* key) {
    if (text) return *text;
    return Localization::IsLoaded() ? Localization::Get(key) : std::string();
  };
  if (Panel->FirstButtonLabel) {
    Panel->FirstButtonLabel->SetText(label(item->FirstButtonText, HintPanel::kFirstButtonKey));
  }
  if (Panel->SecondButtonLabel) {
    Panel->SecondButtonLabel->SetText(label(item->SecondButtonText, HintPanel::kSecondButtonKey));
  }
  if (item->OnSecondButton) Panel->SecondButtonEvent.AddListener(item->OnSecondButton);
  Panel->SecondButtonEvent.AddListener(self, &HintQueue::Dismiss);
  if (item->ZoomOut) CameraController->ZoomBack();
  // The order matters: buttons are placed once their visibility is set, the bubble is fitted once
  // its text is in, a screen may then move it, and the tail gets its pointer last.
  Panel->PlaceButtons();
  Panel->FitBubble();
  if (PlaceBubble) PlaceBubble(*item, *Panel);
  Panel->SetPointer(pointer);
}

void HintQueue::HideBubble() {
  ++turn_;
  // Hidden before the level resumes: OnPauseChanged would otherwise still see a pausing hint on
  // show and pause again.
  if (Panel) Panel->gameObject()->SetActive(false);
  if (const ItemPtr hidden = Current; hidden && hidden->OnHidden) hidden->OnHidden();
  PauseState::Resume();
}

void HintQueue::Dismiss() {
  if (!Pointer) return;
  HideBubble();
  // With the same style in front the pointer skips the trip back, so OnPointerReturned does not
  // run for the dismissed hint.
  if (!Items.empty() && Items.front()->Key == Pointer->Key && !IsHeld()) {
    ShowNext();
    return;
  }
  ReturnPointer();
}

void HintQueue::ReturnPointer() {
  if (!Current || !Current->UsePointer || !Pointer) {
    EndItem();
    return;
  }
  const Ref<HintQueue> self(this);
  Pointer->MoveTo(
      [self] {
        if (self) self->EndItem();
      },
      Current->Start, PointerSpeed);
}

void HintQueue::HideCurrent() {
  Items.clear();
  HideBubble();
  ReturnPointer();
}

void HintQueue::OnItemDone(const Predicate& predicate) {
  if (Current && predicate(*Current)) {
    Dismiss();
    if (!Items.empty() && !IsHeld()) {
      ShowNext();
    } else {
      if (Pointer) Object::Destroy(Pointer->gameObject());
      Pointer = nullptr;
    }
  }
  // After the showing: the hint shown above comes from the unfiltered queue.
  Items.remove_if([&](const ItemPtr& item) { return predicate(*item); });
}

void HintQueue::EndItem() {
  // Runs while Pointer is still set, so a hint queued from this callback waits. Were Pointer
  // cleared first, Enqueue would show that hint at once and the lines below would destroy its
  // pointer.
  if (const ItemPtr ended = Current; ended && ended->UsePointer && ended->OnPointerReturned) {
    ended->OnPointerReturned();
  }
  // Current keeps the ended item, so a null Pointer, not Current, tells that the queue is idle.
  if (Pointer) {
    Object::Destroy(Pointer->gameObject());
    Pointer = nullptr;
    if (!Items.empty()) ShowNext();
  }
}

void HintQueue::OnPauseChanged(bool paused) {
  // A pausing hint keeps the level paused until it is dismissed.
  if (!paused && IsShown() && Current && Current->PauseGame) PauseState::Pause(false);
}

using namespace popup_parts;
using namespace platform::engine;

Ref<GameObject> BuildHintQueuePrefab() {
  Ref<GameObject> root = OverlayCanvas("HintQueue", HintQueue::kSortingOrder);
  Ref<HintQueue> queue = root->AddComponent<HintQueue>();
  queue->Canvas = root->GetComponent<Canvas>();
  Ref<GameObject> panel = BuildHintPanelPrefab();
  panel->transform()->SetParent(root->transform(), false);
  queue->DefaultPanel = panel->GetComponent<HintPanel>();
  // A screen-space canvas is in pixels already.
  queue->ScalePanel = false;
  // With ScalePanel off, Start does not ask for the camera, which is not wired here. Styles is not
  // wired either, and Enqueue refuses hints until it is.
  return root;
}

}  // namespace frontend
