#pragma once

// SnappingScrollList: a sideways list of equally wide items (the children of `content`) that a
// finger drags and that always comes to rest with one item in the middle of the list's own rect:
// the selected item. Item i stands at x = (i + 0.5) x itemWidth in the content, and the content
// is moved so that the selected item's middle is at the list's middle. While a drag runs, the
// item nearest the middle is the current one: onSelectionMoved reports it each time it changes.
// On release the list snaps to it and reports onItemSelected, then onReleased. SnapTo centres an
// item at once, clamped to the items there are, without events.
//
//   list->content = contentRect;
//   list->itemWidth = 60;
//   list->onItemSelected.AddListener([](int32_t i) { SetCount(i); });
//   list->Append(item);             // at the end
//   list->SnapTo(2);
//
// Main thread only.

#include <cstdint>

#include "platform/engine/core/engine_event.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/vector2.h"
#include "platform/engine/ui/event_interfaces.h"

namespace frontend {

class SnappingScrollList final : public platform::engine::MonoBehaviour,
                                 public platform::engine::IBeginDragHandler,
                                 public platform::engine::IDragHandler,
                                 public platform::engine::IEndDragHandler {
 public:
  ENGINE_COMPONENT(SnappingScrollList);
  static void AddRequiredComponents(platform::engine::GameObject& go) { go.EnsureRectTransform(); }

  platform::engine::Ref<platform::engine::RectTransform> content;
  float itemWidth = 100.0f;
  platform::engine::EngineEvent<int32_t> onItemSelected;
  platform::engine::EngineEvent<int32_t> onSelectionMoved;
  platform::engine::EngineEvent<> onReleased;

  int32_t ItemCount() const;
  int32_t SelectedIndex() const { return selected_; }
  bool IsDragging() const { return dragging_; }
  // Centres the item (clamped to 0 .. ItemCount() - 1; 0 for an empty list).
  void SnapTo(int32_t index);
  // The item goes under the content at the end, in its place.
  void Append(const platform::engine::Ref<platform::engine::GameObject>& item);
  // Places every item at its index (after children were added or taken away).
  void Relayout();
  // The item nearest the middle for the content's present place.
  int32_t NearestIndex() const;

  void OnBeginDrag(platform::engine::PointerEventData& e) override;
  void OnDrag(platform::engine::PointerEventData& e) override;
  void OnEndDrag(platform::engine::PointerEventData& e) override;

 private:
  bool LocalPoint(const platform::engine::PointerEventData& e,
                  platform::engine::Vector2& out) const;
  void MoveContentTo(float x);

  int32_t selected_ = 0;
  int32_t moving_ = 0;
  bool dragging_ = false;
  platform::engine::Vector2 pointerStart_;
  float contentStart_ = 0.0f;
};

}  // namespace frontend
