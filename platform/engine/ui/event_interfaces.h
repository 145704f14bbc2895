#pragma once

// The event handler interfaces a component implements to receive UI events, and ExecuteEvents,
// which finds and calls them. A handler is a component of the object (active and enabled) that
// implements the interface; the one for an event is the first object, from the hit object up
// through its parents, that has one.
//
//   class Tile final : public MonoBehaviour, public IPointerClickHandler {
//    public:
//     ENGINE_COMPONENT(Tile);
//     void OnPointerClick(PointerEventData& e) override { ... }
//   };
//   ExecuteEvents::ExecuteHierarchy<ISubmitHandler>(go, data);

#include <functional>
#include <vector>

#include "platform/engine/core/component.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/ui/pointer_event_data.h"

namespace platform::engine {

class IEventSystemHandler {
 public:
  virtual ~IEventSystemHandler() = default;
};
class IPointerEnterHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IDropHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnDrop(PointerEventData& e) = 0;
};
class IScrollHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnScroll(PointerEventData& e) = 0;
};
class ISelectHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnSelect(BaseEventData& e) = 0;
};
class IDeselectHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnDeselect(BaseEventData& e) = 0;
};
class IUpdateSelectedHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnUpdateSelected(BaseEventData& e) = 0;
};
class ISubmitHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnSubmit(BaseEventData& e) = 0;
};
class ICancelHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnCancel(BaseEventData& e) = 0;
};

class ExecuteEvents {
 public:
  // Whether the component may receive events: a behaviour active and enabled, any other
  // component on an active object.
  static bool IsActiveHandler(const Component& c);

  // Calls every active handler of I on the object; true when there was one. Exceptions are
  // logged and the next handler runs.
  template <class I, class D>
  static bool Execute(const Ref<GameObject>& target, D& data, void (I::*method)(D&)) {
    GameObject* go = target.get();
    if (go == nullptr) return false;
    std::vector<Ref<Component>> handlers;
    for (const auto& c : go->components()) {
      if (ComponentCast<I>(c.get()) != nullptr && IsActiveHandler(*c))
        handlers.emplace_back(c.get());
    }
    for (const Ref<Component>& h : handlers) {
      Component* live = h.get();
      if (live == nullptr) continue;
      I* handler = ComponentCast<I>(live);
      Engine::current().Guard(live, [&] { (handler->*method)(data); });
    }
    return !handlers.empty();
  }

  // The first object from `root` up through its parents that has an active handler of I.
  template <class I>
  static Ref<GameObject> GetEventHandler(const Ref<GameObject>& root) {
    for (GameObject* go = root.get(); go != nullptr; go = go->parentObject()) {
      for (const auto& c : go->components()) {
        if (ComponentCast<I>(c.get()) != nullptr && IsActiveHandler(*c)) return Ref<GameObject>(go);
      }
    }
    return nullptr;
  }

  // Executes on the first object up the hierarchy that handles it; that object, or nothing.
  template <class I, class D>
  static Ref<GameObject> ExecuteHierarchy(const Ref<GameObject>& root, D& data,
                                          void (I::*method)(D&)) {
    const Ref<GameObject> handler = GetEventHandler<I>(root);
    if (handler) Execute<I>(handler, data, method);
    return handler;
  }
};

}  // namespace platform::engine
