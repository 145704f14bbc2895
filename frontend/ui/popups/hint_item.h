#pragma once

// One queued hint. Callers make it with one of the two constructors and adjust fields; the
// queue fills Style when it is enqueued. The Message is also the hint's identity: a queue keeps
// only the first of two hints with the same message.
//
//   auto hint = std::make_shared<HintItem>("tip", startMarker->position(), target->position());
//   hint->Message = Localization::Get("level.tip.dig");
//   hint->ShowFirstButton = true;
//   hint->PauseGame = true;
//   queue->Enqueue(hint);

#include <functional>
#include <optional>
#include <string>

#include "frontend/ui/popups/hint_style.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/core/vector3.h"

namespace frontend {

struct HintItem {
  using Action = std::function<void()>;

  HintItem(std::string key, platform::engine::Vector3 start, platform::engine::Vector3 end)
      : Key(std::move(key)), Start(start), End(end) {}
  HintItem(std::string key, std::optional<std::string> message, Action onShown, Action onHidden,
           Action onSecondButton, Action onPointerStart, Action onPointerReturned,
           platform::engine::Vector3 start, platform::engine::Vector3 end, bool pauseGame,
           bool showFirstButton, bool showSecondButton, bool zoomOut,
           platform::engine::Ref<platform::engine::Transform> pointerParent)
      : Key(std::move(key)),
        Start(start),
        End(end),
        Message(std::move(message)),
        OnShown(std::move(onShown)),
        OnHidden(std::move(onHidden)),
        OnSecondButton(std::move(onSecondButton)),
        OnPointerStart(std::move(onPointerStart)),
        OnPointerReturned(std::move(onPointerReturned)),
        PauseGame(pauseGame),
        ShowFirstButton(showFirstButton),
        ShowSecondButton(showSecondButton),
        ZoomOut(zoomOut),
        PointerParent(std::move(pointerParent)) {}

  // The style key; must not be empty.
  std::string Key;
  HintStyle Style;
  // Where the pointer starts and where it travels to (the pointer parent's units).
  platform::engine::Vector3 Start;
  platform::engine::Vector3 End;
  // No message: the hint runs OnShown (and pauses) but shows no bubble.
  std::optional<std::string> Message;
  Action OnShown;
  // When the bubble is hidden by a dismissal.
  Action OnHidden;
  Action OnFirstButton;
  Action OnSecondButton;
  Action OnPointerStart;
  // When the item ends after the pointer went back.
  Action OnPointerReturned;
  // The level stays paused while the bubble is shown.
  bool PauseGame = false;
  bool ShowFirstButton = false;
  bool ShowSecondButton = false;
  // The buttons' labels; none: the languages' OK for the first and Close for the second.
  std::optional<std::string> FirstButtonText;
  std::optional<std::string> SecondButtonText;
  // Zoom the level camera back when the bubble is shown.
  bool ZoomOut = false;
  // None: the queue's canvas.
  platform::engine::Ref<platform::engine::Transform> PointerParent;
  // What the hint is about (the queue's PlaceBubble may stand the bubble beside it); may be none.
  platform::engine::Ref<platform::engine::Transform> Target;
  // Raise HintQueue::ShownNotice when shown.
  bool RaiseShownEvent = false;
  bool UsePointer = true;
  bool UseAlternatePanel = false;
  // Non-deferred hints go first.
  bool Deferred = false;
  // While shown, the level's placement tools take no presses (the hint points elsewhere).
  bool BlocksTools = false;
};

}  // namespace frontend
