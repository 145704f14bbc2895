#pragma once

// What a frame showed, as a record a test can query: each drawn element with where it lies in
// the window (pixels, top-left origin), its text as drawn, its colour, and whether it is a
// control that takes input and whether a press on it reaches it. The engine's probe fills it from
// the frame's draw lists (platform/engine/ui/screen_probe.h); another layer that draws over the
// engine in the same window adds its own elements under its own `layer` name, after the engine's
// (drawn later, so on top). Plain data, so that every layer may fill it and a test process may
// read it back from its JSON form.
//
//   base::ScreenRecord record = base::ScreenRecord::FromJson(text);   // throws on bad input
//   for (const base::ScreenElement& e : record.elements) {
//     if (e.text && e.text->value == "Start" && e.reachable) ...;      // press e.visible.Centre()
//   }

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace base {

// A rectangle in window pixels: x to the right and y down from the window's top-left corner.
struct ScreenRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  bool Empty() const { return !(width > 0.0f) || !(height > 0.0f); }
  float Right() const { return x + width; }
  float Bottom() const { return y + height; }
  float CentreX() const { return x + width * 0.5f; }
  float CentreY() const { return y + height * 0.5f; }
  bool Contains(float px, float py) const {
    return px >= x && py >= y && px < Right() && py < Bottom();
  }
  // Whether `inner` lies inside this one, give or take `slack` pixels on each side.
  bool Encloses(const ScreenRect& inner, float slack = 0.0f) const;
  // The common part (empty when they do not meet).
  ScreenRect Intersection(const ScreenRect& other) const;
  // The smallest rectangle holding both (an empty one adds nothing).
  ScreenRect Union(const ScreenRect& other) const;
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// A colour as drawn: bytes, alpha included (a fading panel's text is drawn with less).
struct ScreenColor {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 255;
  friend bool operator==(const ScreenColor&, const ScreenColor&) = default;
};

struct ScreenText {
  // The characters of the text (markup removed), its own line breaks kept; for a text its layer
  // cut short (an ellipsis, a line limit), the lines it shows joined by '\n'.
  std::string value;
  float fontPixels = 0.0f;  // the font's size in window pixels
  ScreenRect extent;        // the glyphs' cells as laid out, before any clipping
  // The glyphs lie inside the element's rectangle (a text that overflows it does not fit).
  bool fits = true;
  // The text is a scrolling view's page (a web page, a text view): the element's rectangle is
  // its viewport, and `extent` is the whole page, which runs on past it where the view scrolls.
  // Only the part the viewport shows (`extent` within `visible`) is on the screen.
  bool scrolls = false;
  // Its lines as laid out and drawn, top to bottom, where its text wraps and breaks: what a
  // reader sees of where each line starts and ends. Empty when its layer gives none.
  std::vector<std::string> lines = {};
};

// The control a press on the element goes to: the element itself, or the object above it that
// handles presses (a button's label goes to its button).
struct ScreenControl {
  std::string kind;  // "button", "toggle", "slider", "input", "dropdown", "scrollbar", "scroll",
                     // "selectable", or "clickable" for any other handler of presses
  int32_t id = 0;    // its object's id in its layer
  std::string path;  // its object's path
  // Its own state allows input (enabled, interactable, no group above forbids it).
  bool interactable = false;
  // What a screen reader says for it when its layer gives it a label of its own (a press area
  // over other views shows no text or image of its own).
  std::string spoken = {};
  friend bool operator==(const ScreenControl&, const ScreenControl&) = default;
};

struct ScreenElement {
  std::string layer;  // who drew it: "engine", or the layer that added it
  int32_t id = 0;     // its object's id in its layer
  std::string path;   // the object's path in its scene's tree, "Root/Panel/Button/Label"
  std::string scene;  // the scene the object lies in
  std::string kind;   // what draws it: "Image", "Text", "SpriteRenderer", "LineRenderer", ...
  // The nearest drawn element above it in the tree (its panel): an index into the record's
  // elements, -1 for none.
  int32_t parent = -1;
  bool world = false;  // drawn by a camera into the world, not on the screen's overlay
  // Its own rectangle (a UI element's layout rectangle; the drawn bounds of anything else), and
  // the part of what it drew that shows: inside its masks and inside the window.
  ScreenRect rect;
  ScreenRect visible;
  ScreenColor color;  // the colour it is drawn in (a text's characters, an image's tint)
  std::optional<ScreenText> text;
  std::optional<ScreenControl> control;
  // A press at the centre of `visible` reaches `control` (nothing covers it there), and the
  // control is interactable.
  bool reachable = false;
};

struct ScreenRecord {
  int64_t frame = 0;  // the frame it was drawn in
  int32_t width = 0;  // the window in pixels
  int32_t height = 0;
  std::string scene;                    // the active scene's name
  std::vector<ScreenElement> elements;  // in drawing order: later ones are on top
  // What the screen's objects are, beyond what they draw, when the record was asked for it (a
  // record command's `views`): the type names of the components of every active object of the
  // loaded scenes, and the prefab paths of those made from a prefab; sorted, each once. Empty
  // otherwise: a look at the screen does not pay for the walk.
  std::vector<std::string> views;

  // Each call below looks for elements whose text is exactly `text` (and whose visible part is
  // not empty): the first one, or all of them.
  const ScreenElement* FindText(std::string_view text) const;
  std::vector<const ScreenElement*> FindAllText(std::string_view text) const;
  // The first shown element whose text contains `part`.
  const ScreenElement* FindTextContaining(std::string_view part) const;

  std::string ToJson() const;
  // Throws std::invalid_argument for text that is not such a record (or beyond kMaxJsonBytes).
  static ScreenRecord FromJson(std::string_view json);
  static constexpr std::size_t kMaxJsonBytes = 64u << 20;
};

}  // namespace base
