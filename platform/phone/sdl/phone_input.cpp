/*
 * Routes SDL mouse, wheel, touch and key events into the phone views and reports whether they took
 * them. Take is the way in: it converts positions to window pixels and drives PressDown, PressMove
 * and PressUp, or Key and Replace for the field being edited. SetScene must supply the current
 * views first, because hits are looked up through its raw pointers, and Frame follows the first
 * responder and keeps the caret within the text. Caret, selection and web page offsets live in the
 * shared InteractionState, where the renderer reads them.
 */
#include "platform/phone/sdl/phone_input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "base/utf16.h"
#include "platform/phone/control.h"
#include "platform/phone/table_view.h"
#include "platform/phone/text_field.h"
#include "platform/phone/text_view.h"
#include "platform/phone/view_controller.h"
#include "platform/phone/web_view.h"
#include "platform/phone/window.h"

namespace platform::phone::sdl {
namespace {

// The table, text view or web page a drag or the wheel over `hit` scrolls.
View* ScrollerOf(View* hit) {
  // Starts at the hit view itself and climbs, so of nested scrollers the innermost one wins.
  for (View* at = hit; at != nullptr; at = at->Superview()) {
    if (dynamic_cast<TableView*>(at) != nullptr || dynamic_cast<TextView*>(at) != nullptr ||
        dynamic_cast<WebView*>(at) != nullptr) {
      return at;
    }
  }
  return nullptr;
}

std::shared_ptr<View> Shared(View* view) {
  return view != nullptr ? view->weak_from_this().lock() : nullptr;
}

// Whether a view under `view` (not itself) takes touches and covers `area` (root coordinates).
bool Covers(const View& view, Point offset, const Rect& area) {
  for (const std::shared_ptr<View>& child : view.Subviews()) {
    // Skipping a hidden, transparent or inert child skips its whole subtree as well.
    if (child->Hidden() || child->Alpha() < 0.01 || !child->UserInteractionEnabled()) continue;
    const Rect f{child->Frame().origin.x + offset.x, child->Frame().origin.y + offset.y,
                 child->Frame().size.width, child->Frame().size.height};
    // Half a point of slack absorbs rounding: a view from 0.3 to 319.7 still covers 0 to 320.
    if (f.MinX() <= area.MinX() + 0.5 && f.MinY() <= area.MinY() + 0.5 &&
        f.MaxX() >= area.MaxX() - 0.5 && f.MaxY() >= area.MaxY() - 0.5) {
      return true;
    }
    // Where the child's own coordinate zero lies in the root: a child at y 10 scrolled by 50 gives
    // -40, so a grandchild at y 50 lands at 10.
    const Point inner{f.MinX() - child->Bounds().origin.x, f.MinY() - child->Bounds().origin.y};
    if (Covers(*child, inner, area)) return true;
  }
  return false;
}

std::size_t Utf16Length(const TextField& field) { return base::Utf16Length(field.Text()); }

}  // namespace

void PhoneInput::SetScene(std::vector<PhoneViewRenderer::Root> roots, const PointMapping& map,
                          double pixelsPerWindowPoint, int32_t pixelWidth, int32_t pixelHeight) {
  roots_ = std::move(roots);
  pixelWidth_ = std::max(0, pixelWidth);
  pixelHeight_ = std::max(0, pixelHeight);
  map_ = map;
  // A density that is zero, negative or not finite would spoil the pointer positions, so 1 stands
  // in.
  density_ =
      std::isfinite(pixelsPerWindowPoint) && pixelsPerWindowPoint > 0 ? pixelsPerWindowPoint : 1;
}

View* PhoneInput::HitAt(double px, double py) const {
  return PhoneViewRenderer::HitAt(roots_, map_, px, py);
}

bool PhoneInput::Modal() const {
  for (const PhoneViewRenderer::Root& root : roots_) {
    auto* window = dynamic_cast<Window*>(root.view);
    if (window == nullptr || window->Hidden()) continue;
    const Rect area{root.origin.x, root.origin.y, window->Frame().Width(),
                    window->Frame().Height()};
    const Point offset{root.origin.x - window->Bounds().origin.x,
                       root.origin.y - window->Bounds().origin.y};
    // Under the game's own view, or straight in the window.
    ViewController* game = window->RootViewController();
    View* gameView = game != nullptr && game->IsViewLoaded() ? game->GetView() : nullptr;
    for (const std::shared_ptr<View>& child : window->Subviews()) {
      if (child->Hidden() || child->Alpha() < 0.01 || !child->UserInteractionEnabled()) continue;
      const Rect f{child->Frame().origin.x + offset.x, child->Frame().origin.y + offset.y,
                   child->Frame().size.width, child->Frame().size.height};
      const Point inner{f.MinX() - child->Bounds().origin.x, f.MinY() - child->Bounds().origin.y};
      // The game's own view may fill the window without being a panel, so it does not count
      // itself; a covering view inside it does. Otherwise the game would get no input under it.
      if (child.get() == gameView) {
        if (Covers(*child, inner, area)) return true;
        continue;
      }
      if (f.MinX() <= area.MinX() + 0.5 && f.MinY() <= area.MinY() + 0.5 &&
          f.MaxX() >= area.MaxX() - 0.5 && f.MaxY() >= area.MaxY() - 0.5) {
        return true;
      }
      if (Covers(*child, inner, area)) return true;
    }
  }
  return false;
}

TextField* PhoneInput::Editing() const {
  return dynamic_cast<TextField*>(state_.editing.lock().get());
}

void PhoneInput::Frame(double now) {
  auto* field = dynamic_cast<TextField*>(View::CurrentFirstResponder());
  if (field == nullptr) {
    state_.editing.reset();
    return;
  }
  if (state_.editing.lock().get() != field) {
    state_.editing = field->weak_from_this();
    // A newly focused field starts with the caret at the end and nothing selected.
    state_.caret = state_.anchor = Utf16Length(*field);
    state_.caretMoved = now;
  }
  // The text may have changed in code.
  const std::size_t length = Utf16Length(*field);
  state_.caret = std::min(state_.caret, length);
  state_.anchor = std::min(state_.anchor, length);
}

void PhoneInput::PressDown(double px, double py, double now) {
  View* hit = HitAt(px, py);
  // press_ stays unset, which tells Take that no phone view took the press.
  if (hit == nullptr) return;
  Press press;
  press.view = Shared(hit);
  View* scroller = ScrollerOf(hit);
  press.scroller = Shared(scroller);
  press.startX = px;
  press.startY = py;
  // Drags are measured from this offset and the starting point, so rounding does not add up over
  // many moves.
  if (auto* table = dynamic_cast<TableView*>(scroller)) press.startOffset = table->ContentOffset();
  if (auto* text = dynamic_cast<TextView*>(scroller)) press.startOffset = text->ContentOffset();
  if (dynamic_cast<WebView*>(scroller) != nullptr) {
    press.startOffset = {0, state_.PageOffsetOf(scroller)};
  }
  if (auto* control = dynamic_cast<Control*>(PhoneViewRenderer::TapTarget(hit));
      control != nullptr && control->Enabled()) {
    control->SetHighlighted(true);
    state_.pressed = control->weak_from_this();
  }
  press_ = press;
  (void)now;
}

void PhoneInput::Scroll(View* scroller, Point to) {
  if (auto* table = dynamic_cast<TableView*>(scroller)) {
    table->SetContentOffset({table->ContentOffset().x, to.y});
  } else if (auto* text = dynamic_cast<TextView*>(scroller)) {
    text->SetContentOffset({text->ContentOffset().x, std::max(0.0, to.y)});
  } else if (dynamic_cast<WebView*>(scroller) != nullptr) {
    // The page's offset is kept in the shared state under the view's address, beside a weak
    // pointer to it; the renderer reads it back when it draws the page.
    state_.pageOffsets[scroller] = {scroller->weak_from_this(), std::max(0.0, to.y)};
  }
}

void PhoneInput::PressMove(double px, double py) {
  if (!press_) return;
  const double dx = px - press_->startX, dy = py - press_->startY;
  // A move of (6, 5) is 7.8 pixels and still a tap; (6, 6) is 8.5 and a drag. Coming back does not
  // undo a drag.
  if (!press_->dragging && std::hypot(dx, dy) > kTapSlop) {
    press_->dragging = true;
    if (auto* control = dynamic_cast<Control*>(state_.pressed.lock().get())) {
      control->SetHighlighted(false);
    }
    state_.pressed.reset();
  }
  if (!press_->dragging) return;
  if (std::shared_ptr<View> scroller = press_->scroller.lock()) {
    // The move is in pixels and offsets are in points: from 100, dragging up 60 pixels at scale 2
    // gives 100 + 30 = 130.
    Scroll(scroller.get(), {press_->startOffset.x, press_->startOffset.y - dy / map_.scale});
  }
}

void PhoneInput::PressUp(double px, double py, double now) {
  if (!press_) return;
  // The press ends before any handler runs, so the early returns below leave no press behind.
  const Press press = *press_;
  press_.reset();
  if (auto* control = dynamic_cast<Control*>(state_.pressed.lock().get())) {
    control->SetHighlighted(false);
  }
  state_.pressed.reset();
  if (press.dragging) return;
  std::shared_ptr<View> down = press.view.lock();
  if (!down) return;
  View* up = HitAt(px, py);
  // A tap: released over what was pressed (or over something that hands it to the same view).
  if (up == nullptr ||
      PhoneViewRenderer::TapTarget(up) != PhoneViewRenderer::TapTarget(down.get())) {
    return;
  }
  // The tap's handler may remove this view from the tree, and it is used again below.
  std::shared_ptr<View> keep = Shared(up);
  View::DeliverTap(up);
  if (auto* field = dynamic_cast<TextField*>(View::CurrentFirstResponder())) {
    if (field == PhoneViewRenderer::TapTarget(up)) {
      state_.editing = field->weak_from_this();
      state_.caret = state_.anchor = Utf16Length(*field);
      state_.caretMoved = now;
    }
  }
}

void PhoneInput::Replace(TextField& field, const std::string& text, double now) {
  const std::size_t from = std::min(state_.anchor, state_.caret);
  const std::size_t to = std::max(state_.anchor, state_.caret);
  const std::size_t before = Utf16Length(field);
  if (!field.ReplaceCharacters({from, to - from}, text)) return;
  // Where the replacement ends, within what the field holds now (its delegate may have changed
  // more than the range).
  const std::size_t after = Utf16Length(field);
  // The removed units are added before subtracting, as the sizes are unsigned. In "hello" with
  // units 1 to 4 replaced by "XY", 4 + 3 - 5 = 2 were inserted and the caret lands at 3.
  const std::size_t inserted = after + (to - from) >= before ? after + (to - from) - before : 0;
  state_.caret = state_.anchor = std::min(after, from + inserted);
  state_.caretMoved = now;
}

// Leaving the anchor behind is what makes a selection. The new time restarts the blink, so the
// caret shows at once after a move.
void PhoneInput::MoveCaret(std::size_t to, bool extend, double now) {
  state_.caret = to;
  if (!extend) state_.anchor = to;
  state_.caretMoved = now;
}

void PhoneInput::FocusNext(TextField& field) {
  Window* window = field.GetWindow();
  if (window == nullptr) return;
  std::vector<TextField*> fields;
  std::function<void(View&)> collect = [&](View& v) {
    // A hidden view hides the fields inside it from Tab too. The order is that of the view tree,
    // parents before children.
    if (v.Hidden()) return;
    if (auto* f = dynamic_cast<TextField*>(&v); f != nullptr && f->Enabled()) fields.push_back(f);
    for (const auto& child : v.Subviews()) collect(*child);
  };
  collect(*window);
  auto it = std::find(fields.begin(), fields.end(), &field);
  if (it == fields.end() || fields.size() < 2) return;
  ++it;
  TextField* next = it == fields.end() ? fields.front() : *it;
  next->BecomeFirstResponder();
}

bool PhoneInput::Key(const SDL_Event& event, double now) {
  TextField* field = Editing();
  if (field == nullptr) return false;
  // Key releases during editing are taken as well, so the game does not see half a keystroke.
  if (event.type != SDL_KEYDOWN) return true;
  const SDL_Keycode key = event.key.keysym.sym;
  const bool shift = (event.key.keysym.mod & KMOD_SHIFT) != 0;
  const bool ctrl = (event.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
  const std::u16string units = base::ToUtf16(field->Text());
  const std::size_t length = units.size();
  // Steps over a surrogate pair as one character: in "a" followed by U+1F600 the units are 61 D83D
  // DE00, and going back from 3 gives 1, not 2. It needs a position within the text, which Frame
  // sees to for the caret.
  auto prev = [&](std::size_t at) {
    if (at == 0) return at;
    --at;
    if (at > 0 && units[at] >= 0xDC00 && units[at] <= 0xDFFF && units[at - 1] >= 0xD800 &&
        units[at - 1] <= 0xDBFF) {
      --at;
    }
    return at;
  };
  // The mirror of prev: from 1 in that text it gives 3.
  auto next = [&](std::size_t at) {
    if (at >= length) return length;
    ++at;
    if (at < length && units[at - 1] >= 0xD800 && units[at - 1] <= 0xDBFF && units[at] >= 0xDC00 &&
        units[at] <= 0xDFFF) {
      ++at;
    }
    return at;
  };
  switch (key) {
    case SDLK_BACKSPACE:
      // With nothing selected, the character before the caret becomes the selection, so one path
      // removes both. At the start of the text prev stays put and nothing happens.
      if (state_.anchor == state_.caret) state_.anchor = prev(state_.caret);
      if (state_.anchor != state_.caret) Replace(*field, "", now);
      break;
    case SDLK_DELETE:
      if (state_.anchor == state_.caret) state_.anchor = next(state_.caret);
      if (state_.anchor != state_.caret) Replace(*field, "", now);
      break;
    case SDLK_LEFT:
      // Without Shift an existing selection collapses to its left edge and the caret does not step
      // further.
      if (!shift && state_.anchor != state_.caret) {
        MoveCaret(std::min(state_.anchor, state_.caret), false, now);
      } else {
        MoveCaret(prev(state_.caret), shift, now);
      }
      break;
    case SDLK_RIGHT:
      if (!shift && state_.anchor != state_.caret) {
        MoveCaret(std::max(state_.anchor, state_.caret), false, now);
      } else {
        MoveCaret(next(state_.caret), shift, now);
      }
      break;
    case SDLK_HOME:
    case SDLK_UP:
      MoveCaret(0, shift, now);
      break;
    case SDLK_END:
    case SDLK_DOWN:
      MoveCaret(length, shift, now);
      break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      field->Return();
      break;
    case SDLK_TAB:
      FocusNext(*field);
      break;
    case SDLK_a:
      // A plain letter does nothing here; it arrives as SDL_TEXTINPUT.
      if (ctrl) {
        state_.anchor = 0;
        MoveCaret(length, true, now);
      }
      break;
    case SDLK_v:
      if (ctrl && SDL_HasClipboardText() == SDL_TRUE) {
        if (char* clip = SDL_GetClipboardText()) {
          std::string text(clip);
          SDL_free(clip);
          // A field holds one line, so pasted line breaks are dropped and the lines around them
          // join up.
          std::erase_if(text, [](char c) { return c == '\n' || c == '\r'; });
          if (base::IsValidUtf8(text)) Replace(*field, text, now);
        }
      }
      break;
    default:
      break;
  }
  return true;
}

bool PhoneInput::Take(const SDL_Event& event, double now) {
  const bool modal = Modal();
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN: {
      const double px = event.button.x * density_, py = event.button.y * density_;
      pointerX_ = px;
      pointerY_ = py;
      if (event.button.button != SDL_BUTTON_LEFT) return modal || HitAt(px, py) != nullptr;
      if (engineHasPress_) return false;
      PressDown(px, py, now);
      if (press_) return true;
      if (modal) return true;
      // Remembers that the game holds the press, so its moves and release go there too, even over
      // a phone view. Mouse events that SDL makes from touches do not set this.
      engineHasPress_ = event.button.which != SDL_TOUCH_MOUSEID;
      return false;
    }
    case SDL_MOUSEMOTION: {
      const double px = event.motion.x * density_, py = event.motion.y * density_;
      pointerX_ = px;
      pointerY_ = py;
      // A held press keeps its moves even when the pointer leaves the view or the phone's screen.
      if (press_) {
        PressMove(px, py);
        return true;
      }
      if (engineHasPress_) return false;
      return modal || HitAt(px, py) != nullptr;
    }
    case SDL_MOUSEBUTTONUP: {
      const double px = event.button.x * density_, py = event.button.y * density_;
      pointerX_ = px;
      pointerY_ = py;
      if (event.button.button != SDL_BUTTON_LEFT) return modal || HitAt(px, py) != nullptr;
      if (press_) {
        PressUp(px, py, now);
        return true;
      }
      // Tested before modal, so a panel that opens during the game's press cannot swallow its
      // release.
      if (engineHasPress_) {
        engineHasPress_ = false;
        return false;
      }
      return modal;
    }
    case SDL_MOUSEWHEEL: {
      View* hit = HitAt(pointerX_, pointerY_);
      if (View* scroller = ScrollerOf(hit)) {
        Point offset;
        if (auto* table = dynamic_cast<TableView*>(scroller)) offset = table->ContentOffset();
        if (auto* text = dynamic_cast<TextView*>(scroller)) offset = text->ContentOffset();
        if (dynamic_cast<WebView*>(scroller) != nullptr) offset.y = state_.PageOffsetOf(scroller);
        const double steps = event.wheel.preciseY;
        const double dir = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
        // One step up from offset 100 gives 100 - 40 = 60; a flipped wheel gives 140.
        Scroll(scroller, {offset.x, offset.y - steps * dir * kWheelPoints});
        return true;
      }
      return modal || hit != nullptr;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return Key(event, now) || modal;
    case SDL_TEXTINPUT:
      if (TextField* field = Editing()) {
        const std::string text(event.text.text);
        if (base::IsValidUtf8(text)) Replace(*field, text, now);
        return true;
      }
      return modal;
    case SDL_TEXTEDITING:
      return Editing() != nullptr || modal;
    case SDL_FINGERDOWN: {
      // The window makes no mouse events of touches: the first finger presses as the mouse does.
      const double px = event.tfinger.x * pixelWidth_, py = event.tfinger.y * pixelHeight_;
      const auto id = static_cast<int64_t>(event.tfinger.fingerId);
      // A further finger does not replace the press; it is taken only when a modal panel is up.
      if (!press_ && !pressFinger_) {
        PressDown(px, py, now);
        if (press_) pressFinger_ = id;
      }
      if (pressFinger_ == id || modal) {
        fingers_.insert(id);
        return true;
      }
      return false;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const double px = event.tfinger.x * pixelWidth_, py = event.tfinger.y * pixelHeight_;
      const auto id = static_cast<int64_t>(event.tfinger.fingerId);
      // Read before the release erases the finger, so a touch taken at its start is taken to its
      // end.
      const bool taken = fingers_.count(id) > 0;
      if (pressFinger_ == id) {
        if (event.type == SDL_FINGERMOTION) {
          PressMove(px, py);
        } else {
          PressUp(px, py, now);
          pressFinger_.reset();
        }
      }
      if (event.type == SDL_FINGERUP) fingers_.erase(id);
      return taken || modal;
    }
    default:
      return false;
  }
}

}  // namespace platform::phone::sdl
