#pragma once

// The queue of the game's tutorial and tip hints, shown one at a time. A hint is usually a
// finger pointer that travels from the item's Start to its End, then the speech bubble; a
// dismissal (a bubble button, or Dismiss) hides the bubble and sends the pointer back, and the
// item ends when it arrives. A pausing hint keeps the level paused while its bubble is shown.
//
//   queue->Enqueue(hint);          // de-duplicated by message; shown at once when running
//   queue->Resume();               // items queued before wait until then
//   queue->OnItemDone([](const HintItem& h) { return h.Key == "dig"; });
//
// Order: the front item, except that a deferred item lets the non-deferred ones go first (two
// deferred items alone go in queue order, with a warning). The next hint of the pointer's style
// reuses the pointer: it travels on from where it is. Main thread only.

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <utility>

#include "base/event.h"
#include "frontend/ui/popups/finger_pointer.h"
#include "frontend/ui/popups/hint_camera.h"
#include "frontend/ui/popups/hint_item.h"
#include "frontend/ui/popups/hint_panel.h"
#include "frontend/ui/popups/hint_style.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/vector2.h"
#include "platform/engine/ui/canvas.h"

namespace frontend {

class HintQueue final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(HintQueue);
  using ItemPtr = std::shared_ptr<HintItem>;
  using Predicate = std::function<bool(const HintItem&)>;

  // The height in pixels that the world-per-pixel scale refers to.
  static constexpr float kReferenceHeight = 1080.0f;
  // The sorting order of the prefab's canvas: over the screens it points into.
  static constexpr int32_t kSortingOrder = 500;

  // Scene wiring.
  platform::engine::Ref<platform::engine::Canvas> Canvas;
  platform::engine::Ref<HintStyleSet> Styles;
  platform::engine::Ref<HintPanel> DefaultPanel;
  platform::engine::Ref<HintPanel> AlternatePanel;
  platform::engine::Ref<HintCamera> CameraController;
  float PointerSpeed = 120.0f;
  bool ScalePanel = true;
  bool SetPointerPivot = false;
  platform::engine::Vector2 PointerPivot;
  // Where a screen stands the bubble for an item, run once the bubble fits the item's text and
  // before its tail aims; none: the bubble stays where the scene put it.
  std::function<void(const HintItem&, HintPanel&)> PlaceBubble;
  // While it answers true no hint shows, whatever resumes the queue or ends a hint: the items
  // stay queued (a screen's own text stands where their bubbles would). Whoever lets go resumes
  // the queue. None: nothing holds it.
  std::function<bool()> Hold;

  // State.
  platform::engine::Ref<HintPanel> Panel;
  std::list<ItemPtr> Items;
  platform::engine::Ref<platform::engine::RectTransform> PointerTransform;
  ItemPtr Current;
  bool Running = false;
  platform::engine::Ref<FingerPointer> Pointer;

  // Raised for a shown item with RaiseShownEvent (the level interface forwards it as its notice).
  static base::Event<platform::engine::Ref<HintQueue>>& ShownNotice();

  // Throws std::invalid_argument for an empty key or a style without pointer prefab (the item
  // is not queued).
  void Enqueue(ItemPtr item);
  void Resume();
  // Dismisses the current item when the predicate holds for it, then drops the queued items
  // it holds for.
  void OnItemDone(const Predicate& predicate);
  void Dismiss();
  // Empties the queue and hides the current hint.
  void HideCurrent();

  bool HasItem(const Predicate& predicate) const;
  bool HasItems() const { return !Items.empty(); }
  bool HasTarget() const { return static_cast<bool>(Pointer); }
  bool IsShown() const;
  bool IsHeld() const { return Hold && Hold(); }
  platform::engine::Ref<FingerPointer> Target() const { return Pointer; }
  bool IsWorldSpaceCanvas() const;
  // The world-per-pixel scale (the camera's base orthographic size x 2 / 1080) and 1080.
  std::pair<float, float> GetCanvasScale() const;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void ShowNext();
  // Makes the item's pointer the queue's Pointer and shows the item with it.
  void CreatePointer(const ItemPtr& item);
  platform::engine::Ref<FingerPointer> InstantiatePointer(const ItemPtr& item);
  void ShowWith(const ItemPtr& item, const platform::engine::Ref<FingerPointer>& pointer);
  void ShowBubble(const ItemPtr& item, const platform::engine::Ref<FingerPointer>& pointer);
  // Hides the bubble, runs OnHidden and resumes the level.
  void HideBubble();
  // The pointer goes back to the item's start (at once without pointer), then the item ends.
  void ReturnPointer();
  void EndItem();
  void OnPauseChanged(bool paused);
  float WorldPerPixel() const;

  base::Subscription pauseChanged_;
  // Counts the shows and hidings: a callback that dismisses or shows another hint ends the turn
  // of the hint it runs in.
  uint64_t turn_ = 0;
};

// The factory of popup_prefabs::kHintQueue.
platform::engine::Ref<platform::engine::GameObject> BuildHintQueuePrefab();

}  // namespace frontend
