#include "platform/engine/core/input_injector.h"

#include <algorithm>

#include "platform/engine/core/engine_local.h"

namespace platform::engine {
namespace {

constexpr double kMultiTapSeconds = 0.5;
constexpr float kMultiTapPixels = 40.0f;

// What this frame's events did so far (the running engine's one injector).
struct InjectorFrame {
  bool mouseDragged = false;  // a held button moved
};

bool ValidKey(KeyCode k) {
  const auto n = static_cast<int32_t>(k);
  return n > 0 && n < kKeyCodeLimit;
}

}  // namespace

Touch* InputInjector::FindTouch(int32_t fingerId) {
  for (Touch& t : touches_) {
    if (t.fingerId == fingerId && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) {
      return &t;
    }
  }
  return nullptr;
}

bool InputInjector::key(KeyCode k, int which) const {
  if (!ValidKey(k)) return false;
  const Buttons& b = keys_[static_cast<std::size_t>(k)];
  return which == 0 ? b.held : (which == 1 ? b.down : b.up);
}

bool InputInjector::mouse(int32_t button, int which) const {
  if (button < 0 || button > 2) return false;
  const Buttons& b = shown_[static_cast<std::size_t>(button)];
  return which == 0 ? b.held : (which == 1 ? b.down : b.up);
}

bool InputInjector::anyHeld() const {
  return std::any_of(keys_.begin(), keys_.end(), [](const Buttons& b) { return b.held; }) ||
         std::any_of(shown_.begin(), shown_.end(), [](const Buttons& b) { return b.held; });
}

bool InputInjector::anyDown() const {
  return std::any_of(keys_.begin(), keys_.end(), [](const Buttons& b) { return b.down; }) ||
         std::any_of(shown_.begin(), shown_.end(), [](const Buttons& b) { return b.down; });
}

void InputInjector::Apply(double realNow, float realDelta) {
  // Last frame's flags go; ended touches leave; the rest become stationary until they move.
  for (Buttons& b : keys_) b.down = b.up = false;
  for (Buttons& b : mouse_) b.down = b.up = false;
  EngineLocal<InjectorFrame>::Get().mouseDragged = false;
  scrollDelta_ = {};
  typed_.clear();
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
    t.deltaTime = realDelta;
  }

  while (!queue_.empty()) {
    if (!ApplyOne(queue_.front(), realNow)) break;
    queue_.pop_front();
  }
  if (!multiTouch && touches_.size() > 1) touches_.resize(1);

  bool oldestBegan = false;
  bool oldestEnded = false;
  if (!touches_.empty()) {
    const Touch& oldest = touches_.front();
    oldestBegan = oldest.phase == TouchPhase::Began;
    oldestEnded = oldest.phase == TouchPhase::Ended || oldest.phase == TouchPhase::Canceled;
    if (!oldestBegan && oldest.fingerId != lastOldest_) oldestBegan = true;  // a new oldest
  }
  lastOldest_ = touches_.empty() ? -1 : touches_.front().fingerId;
  SimulateMouse(oldestBegan, oldestEnded);
}

void InputInjector::SimulateMouse(bool oldestBegan, bool oldestEnded) {
  shown_ = mouse_;
  if (!simulateMouse || touches_.empty()) return;
  const Touch& oldest = touches_.front();
  mousePosition_ = oldest.position;
  shown_[0].held = shown_[0].held || !oldestEnded;
  shown_[0].down = shown_[0].down || oldestBegan;
  shown_[0].up = shown_[0].up || oldestEnded;
}

bool InputInjector::ApplyOne(const Event& e, double realNow) {
  switch (e.kind) {
    case Kind::KeyDown:
    case Kind::KeyUp: {
      if (!ValidKey(e.key)) return true;
      Buttons& b = keys_[static_cast<std::size_t>(e.key)];
      if (e.kind == Kind::KeyDown) {
        if (b.up) return false;  // pressed again in the frame it was released
        if (!b.held) b.down = true;
        b.held = true;
      } else {
        if (b.down) return false;  // released in the frame it was pressed
        if (b.held) b.up = true;
        b.held = false;
      }
      return true;
    }
    case Kind::MouseMove: {
      // A press or a release is seen where it was made: a move after it waits for the next
      // frame (a quick click followed by a move in one frame is still a click at its place).
      const bool pressedOrReleasedNow = std::any_of(
          mouse_.begin(), mouse_.end(), [](const Buttons& b) { return b.down || b.up; });
      if (pressedOrReleasedNow) return false;
      const bool held =
          std::any_of(mouse_.begin(), mouse_.end(), [](const Buttons& b) { return b.held; });
      if (held && e.position != mousePosition_)
        EngineLocal<InjectorFrame>::Get().mouseDragged = true;
      mousePosition_ = e.position;
      mouseActive_ = true;
      return true;
    }
    case Kind::MouseDown:
    case Kind::MouseUp: {
      if (e.id < 0 || e.id > 2) return true;
      Buttons& b = mouse_[static_cast<std::size_t>(e.id)];
      mouseActive_ = true;
      if (e.kind == Kind::MouseDown) {
        if (b.up) return false;
        if (!b.held) b.down = true;
        b.held = true;
      } else {
        // Released in the frame it was pressed, or in the frame it dragged: the drag's last
        // point is seen held first.
        if (b.down || (b.held && EngineLocal<InjectorFrame>::Get().mouseDragged)) return false;
        if (b.held) b.up = true;
        b.held = false;
      }
      return true;
    }
    case Kind::Scroll:
      scrollDelta_ += e.position;
      mouseActive_ = true;
      return true;
    case Kind::TouchBegin: {
      for (const Touch& t : touches_) {
        if (t.fingerId == e.id) {
          // Still down (a missing end) or ended this frame: begin again next frame.
          if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) return false;
          return true;
        }
      }
      Touch t;
      t.fingerId = e.id;
      t.position = t.rawPosition = e.position;
      t.phase = TouchPhase::Began;
      const bool repeat = realNow - lastTapTime_ <= kMultiTapSeconds &&
                          Vector2::Distance(lastTapPosition_, e.position) <= kMultiTapPixels;
      t.tapCount = repeat ? lastTapCount_ + 1 : 1;
      touches_.push_back(t);
      mouseActive_ = false;
      return true;
    }
    case Kind::TouchMove: {
      Touch* t = FindTouch(e.id);
      if (t == nullptr) return true;
      if (t->phase == TouchPhase::Began) return false;  // the begin is seen where it was made
      t->deltaPosition += e.position - t->position;
      t->position = e.position;
      if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
      return true;
    }
    case Kind::TouchEnd:
    case Kind::TouchCancel: {
      Touch* t = FindTouch(e.id);
      if (t == nullptr) return true;
      // Never in the frame it began, nor in the frame it moved (its last point is seen first).
      if (t->phase == TouchPhase::Began || t->phase == TouchPhase::Moved) return false;
      t->phase = e.kind == Kind::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled;
      lastTapPosition_ = t->position;
      lastTapTime_ = realNow;
      lastTapCount_ = t->tapCount;
      return true;
    }
    case Kind::Text:
      typed_ += e.text;
      return true;
  }
  return true;
}

}  // namespace platform::engine
