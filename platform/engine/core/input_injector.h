#pragma once

// Where keys, mouse, scroll, touches and typed text enter the engine: tests and the platform
// backend queue events here, and the engine applies the queue at frame step 4, in order.
//
//   engine.input().TouchBegin(0, {100, 200});
//   engine.Step(dt);                              // Input::GetTouch(0).phase == Began
//   engine.input().TouchEnd(0);
//   engine.Step(dt);                              // Ended, then gone the frame after
//   engine.input().KeyDown(KeyCode::Escape);
//
// An event that ends what an earlier event of the same frame began (a touch's end after its
// begin, a key's or button's release after its press) waits for the next frame with everything
// queued after it, so a begin and its end are never merged into one frame.

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/engine/core/input.h"
#include "platform/engine/core/key_code.h"
#include "platform/engine/core/vector2.h"

namespace platform::engine {

class InputInjector {
 private:
  enum class Kind {
    KeyDown,
    KeyUp,
    MouseMove,
    MouseDown,
    MouseUp,
    Scroll,
    TouchBegin,
    TouchMove,
    TouchEnd,
    TouchCancel,
    Text
  };
  struct Event {
    Kind kind;
    KeyCode key = KeyCode::None;
    int32_t id = 0;
    Vector2 position;
    std::string text;
  };

 public:
  void KeyDown(KeyCode key) { Push(Kind::KeyDown, key); }
  void KeyUp(KeyCode key) { Push(Kind::KeyUp, key); }
  void MouseMove(Vector2 position) { Push(Kind::MouseMove, {}, 0, position); }
  void MouseDown(int32_t button) { Push(Kind::MouseDown, {}, button); }
  void MouseUp(int32_t button) { Push(Kind::MouseUp, {}, button); }
  void Scroll(Vector2 delta) { Push(Kind::Scroll, {}, 0, delta); }
  void TouchBegin(int32_t fingerId, Vector2 position) {
    Push(Kind::TouchBegin, {}, fingerId, position);
  }
  void TouchMove(int32_t fingerId, Vector2 position) {
    Push(Kind::TouchMove, {}, fingerId, position);
  }
  void TouchEnd(int32_t fingerId) { Push(Kind::TouchEnd, {}, fingerId); }
  void TouchCancel(int32_t fingerId) { Push(Kind::TouchCancel, {}, fingerId); }
  void TypeText(std::string utf8) { Push(Kind::Text, {}, 0, {}, std::move(utf8)); }
  bool HasPending() const { return !queue_.empty(); }

  // ---- The engine's side: frame step 4, and what Input reads. ----
  void Apply(double realNow, float realDelta);
  bool key(KeyCode k, int which) const;  // 0 held, 1 down, 2 up
  bool mouse(int32_t button, int which) const;
  bool anyHeld() const;
  bool anyDown() const;
  Vector2 mousePosition() const { return mousePosition_; }
  Vector2 scrollDelta() const { return scrollDelta_; }
  const std::vector<Touch>& touches() const { return touches_; }
  const std::string& typed() const { return typed_; }
  // Whether the mouse was used since the last touch began (the UI then follows the mouse).
  bool mouseActive() const { return mouseActive_; }
  bool multiTouch = true;
  bool simulateMouse = true;
  // A mouse drives the pointer (a desktop window); the default display, an iPad's, has none.
  bool mousePresent = false;

 private:
  struct Buttons {
    bool held = false, down = false, up = false;
  };
  void Push(Kind kind, KeyCode key = KeyCode::None, int32_t id = 0, Vector2 position = {},
            std::string text = {}) {
    queue_.push_back(Event{kind, key, id, position, std::move(text)});
  }
  Touch* FindTouch(int32_t fingerId);
  // Applies one event; false when it must wait for the next frame.
  bool ApplyOne(const Event& e, double realNow);
  void SimulateMouse(bool oldestBegan, bool oldestEnded);

  std::deque<Event> queue_;
  std::array<Buttons, kKeyCodeLimit> keys_{};
  std::array<Buttons, 3> mouse_{};  // the real mouse
  std::array<Buttons, 3> shown_{};  // what Input reports (touches play button 0)
  Vector2 mousePosition_;
  Vector2 scrollDelta_;
  std::vector<Touch> touches_;
  std::string typed_;
  int32_t lastOldest_ = -1;
  bool mouseActive_ = false;  // the finger that played the mouse last frame
  // Taps: where and when the last touch ended, and its count.
  Vector2 lastTapPosition_;
  double lastTapTime_ = -1e9;
  int32_t lastTapCount_ = 0;
};

}  // namespace platform::engine
