#pragma once

// What the window's input does to the phone views beyond their own state, and what their drawing
// shows of it: the text field being edited with its caret and selection (UTF-16 units, as the
// field's own ranges), the view held down under the pointer, and how far each web page is
// scrolled (a web view holds its page as text, with no offset of its own).

#include <cstddef>
#include <memory>
#include <unordered_map>

#include "platform/phone/view.h"

namespace platform::phone::sdl {

struct InteractionState {
  // The caret is at `caret`; the selection runs between `anchor` and `caret`.
  std::weak_ptr<View> editing;
  std::size_t caret = 0;
  std::size_t anchor = 0;
  // When the caret last moved (seconds): it shows steadily for a moment, then blinks.
  double caretMoved = 0;
  std::weak_ptr<View> pressed;
  struct PageOffset {
    std::weak_ptr<View> page;
    double y = 0;  // points
  };
  std::unordered_map<const View*, PageOffset> pageOffsets;

  double PageOffsetOf(const View* page) const {
    auto it = pageOffsets.find(page);
    if (it == pageOffsets.end() || it->second.page.lock().get() != page) return 0;
    return it->second.y;
  }
};

}  // namespace platform::phone::sdl
