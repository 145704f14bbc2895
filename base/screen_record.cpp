/*
 * Holds the geometry of screen rectangles, the text searches over a record's elements, and the
 * record's JSON form in both directions. FromJson limits the size and parses, then hands the value
 * to detail::ScreenRecordFromJson, which a reply also calls for the record nested in it. What the
 * writer puts in unconditionally the reader demands through Field; what it writes only when there
 * is something to say is looked up with find and may be absent. The first bad value throws
 * std::invalid_argument through BadRecord, so a half-read record is never returned.
 */
#include "base/screen_record.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "base/screen_record_json.h"

namespace base {
namespace {

using Json = nlohmann::json;

// Rectangles are [x, y, width, height] and colours [r, g, b, a]: a record of a busy frame holds
// thousands of them.
Json RectJson(const ScreenRect& r) { return Json::array({r.x, r.y, r.width, r.height}); }

// The channels come out as numbers from 0 to 255, not as characters.
Json ColorJson(const ScreenColor& c) { return Json::array({c.r, c.g, c.b, c.a}); }

[[noreturn]] void BadRecord(const std::string& what) {
  throw std::invalid_argument("screen record: " + what);
}

// Returns a reference into `object`, valid as long as the parsed value lives. Callers check that
// it is an object first, so that a wrong kind is not reported as a missing field.
const Json& Field(const Json& object, const char* name) {
  const auto it = object.find(name);
  if (it == object.end()) BadRecord(std::string("no field '") + name + "'");
  return *it;
}

// Accepts magnitudes up to 1e9, tested before narrowing to float. `what` only names the value in
// the error.
float ReadFloat(const Json& value, const char* what) {
  if (!value.is_number()) BadRecord(std::string(what) + " is not a number");
  const double d = value.get<double>();
  if (!std::isfinite(d) || std::abs(d) > 1e9) BadRecord(std::string(what) + " is out of range");
  return static_cast<float>(d);
}

// Reads an integer that must fit T. The parser keeps non-negative numbers as unsigned and negative
// ones as signed, so each kind is compared in its own type: for uint8_t, 256 fails in the first
// branch and -1 in the second.
template <class T>
T ReadInt(const Json& value, const char* what) {
  if (!value.is_number_integer()) BadRecord(std::string(what) + " is not an integer");
  if (value.is_number_unsigned()) {
    const auto u = value.get<uint64_t>();
    // Compared before the cast: 18446744073709551615 read into int64_t would otherwise become -1.
    if (u > static_cast<uint64_t>(std::numeric_limits<T>::max()))
      BadRecord(std::string(what) + " is too large");
    return static_cast<T>(u);
  }
  const auto i = value.get<int64_t>();
  if (i < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
      i > static_cast<int64_t>(std::numeric_limits<T>::max())) {
    BadRecord(std::string(what) + " is out of range");
  }
  return static_cast<T>(i);
}

std::string ReadString(const Json& value, const char* what) {
  if (!value.is_string()) BadRecord(std::string(what) + " is not a text");
  return value.get<std::string>();
}

bool ReadBool(const Json& value, const char* what) {
  if (!value.is_boolean()) BadRecord(std::string(what) + " is not true or false");
  return value.get<bool>();
}

ScreenRect ReadRect(const Json& value, const char* what) {
  // Exactly four numbers, in the order RectJson writes them. Negative sizes are not refused here;
  // ScreenRect::Empty treats them as empty.
  if (!value.is_array() || value.size() != 4) BadRecord(std::string(what) + " is not [x, y, w, h]");
  return {ReadFloat(value[0], what), ReadFloat(value[1], what), ReadFloat(value[2], what),
          ReadFloat(value[3], what)};
}

ScreenColor ReadColor(const Json& value) {
  if (!value.is_array() || value.size() != 4) BadRecord("colour is not [r, g, b, a]");
  return {ReadInt<uint8_t>(value[0], "colour"), ReadInt<uint8_t>(value[1], "colour"),
          ReadInt<uint8_t>(value[2], "colour"), ReadInt<uint8_t>(value[3], "colour")};
}

// Looks only at the clipped rectangle. An element covered by another still counts as shown;
// `reachable` is what tells about cover.
bool Shown(const ScreenElement& e) { return !e.visible.Empty(); }

}  // namespace

// Touching edges count as inside. For a span of 0 to 100 and an inner one of -0.5 to 100.5, slack
// 0.5 passes and slack 0 fails. An empty `inner` gets no special treatment: its position is still
// compared.
bool ScreenRect::Encloses(const ScreenRect& inner, float slack) const {
  return inner.x >= x - slack && inner.y >= y - slack && inner.Right() <= Right() + slack &&
         inner.Bottom() <= Bottom() + slack;
}

// [0, 0, 10, 10] and [6, 4, 10, 10] give left 6, top 4, right 10, bottom 10, so [6, 4, 4, 6].
// Rectangles that share only an edge have right equal to left and give the all-zero rectangle.
ScreenRect ScreenRect::Intersection(const ScreenRect& o) const {
  const float left = std::max(x, o.x);
  const float top = std::max(y, o.y);
  const float right = std::min(Right(), o.Right());
  const float bottom = std::min(Bottom(), o.Bottom());
  if (!(right > left) || !(bottom > top)) return {};
  return {left, top, right - left, bottom - top};
}

ScreenRect ScreenRect::Union(const ScreenRect& o) const {
  // Empty operands must be dropped before the minimum is taken: joining [50, 50, 10, 10] with a
  // default rectangle would otherwise stretch it to [0, 0, 60, 60]. When both are empty, this one
  // is returned unchanged.
  if (o.Empty()) return *this;
  if (Empty()) return o;
  const float left = std::min(x, o.x);
  const float top = std::min(y, o.y);
  return {left, top, std::max(Right(), o.Right()) - left, std::max(Bottom(), o.Bottom()) - top};
}

// Takes the first match in drawing order, so of two equal texts the one drawn earlier. The pointer
// refers into `elements` and is valid only while the record lives and that vector is not changed;
// null when nothing matches.
const ScreenElement* ScreenRecord::FindText(std::string_view text) const {
  for (const ScreenElement& e : elements) {
    if (e.text && e.text->value == text && Shown(e)) return &e;
  }
  return nullptr;
}

// Matches as FindText does, in drawing order, with the same lifetime for the pointers. No match
// gives an empty vector, never a null entry.
std::vector<const ScreenElement*> ScreenRecord::FindAllText(std::string_view text) const {
  std::vector<const ScreenElement*> out;
  for (const ScreenElement& e : elements) {
    if (e.text && e.text->value == text && Shown(e)) out.push_back(&e);
  }
  return out;
}

// A byte-for-byte, case-sensitive search; an empty `part` matches the first shown element that has
// a text.
const ScreenElement* ScreenRecord::FindTextContaining(std::string_view part) const {
  for (const ScreenElement& e : elements) {
    if (e.text && e.text->value.find(part) != std::string::npos && Shown(e)) return &e;
  }
  return nullptr;
}

std::string ScreenRecord::ToJson() const {
  // Invalid UTF-8 in a text (a game's bug) is shown replaced rather than failing the record.
  return detail::ScreenRecordToJson(*this).dump(-1, ' ', false, Json::error_handler_t::replace);
}

namespace detail {

nlohmann::json ScreenRecordToJson(const ScreenRecord& r) {
  Json list = Json::array();
  // The array keeps the order of `elements`, which must not change: `parent` is an index into it,
  // and later elements lie on top.
  for (const ScreenElement& e : r.elements) {
    Json j = {{"layer", e.layer},
              {"id", e.id},
              {"path", e.path},
              {"scene", e.scene},
              {"kind", e.kind},
              {"parent", e.parent},
              {"world", e.world},
              {"rect", RectJson(e.rect)},
              {"visible", RectJson(e.visible)},
              {"color", ColorJson(e.color)},
              {"reachable", e.reachable}};
    if (e.text) {
      j["text"] = {{"value", e.text->value},
                   {"fontPixels", e.text->fontPixels},
                   {"extent", RectJson(e.text->extent)},
                   {"fits", e.text->fits}};
      // The optional keys are left out at their default value, which keeps large records shorter;
      // the reader falls back to the same defaults.
      if (e.text->scrolls) j["text"]["scrolls"] = true;
      if (!e.text->lines.empty()) j["text"]["lines"] = e.text->lines;
    }
    if (e.control) {
      j["control"] = {{"kind", e.control->kind},
                      {"id", e.control->id},
                      {"path", e.control->path},
                      {"interactable", e.control->interactable}};
      if (!e.control->spoken.empty()) j["control"]["spoken"] = e.control->spoken;
    }
    list.push_back(std::move(j));
  }
  Json j = {{"frame", r.frame},
            {"width", r.width},
            {"height", r.height},
            {"scene", r.scene},
            {"elements", std::move(list)}};
  if (!r.views.empty()) j["views"] = r.views;
  return j;
}

}  // namespace detail

ScreenRecord ScreenRecord::FromJson(std::string_view json) {
  // Refuses by size before any parsing is done.
  if (json.size() > kMaxJsonBytes)
    BadRecord("larger than " + std::to_string(kMaxJsonBytes) + " bytes");
  const Json root = Json::parse(json, nullptr, false);
  if (root.is_discarded()) BadRecord("not JSON");
  return detail::ScreenRecordFromJson(root);
}

namespace detail {

// Takes a parsed value, so a nested record need not be turned into text and parsed again. It
// checks no byte limit itself: both callers do so on the text before parsing.
ScreenRecord ScreenRecordFromJson(const nlohmann::json& root) {
  if (!root.is_object()) BadRecord("not a JSON object");
  ScreenRecord record;
  record.frame = ReadInt<int64_t>(Field(root, "frame"), "frame");
  record.width = ReadInt<int32_t>(Field(root, "width"), "width");
  record.height = ReadInt<int32_t>(Field(root, "height"), "height");
  record.scene = ReadString(Field(root, "scene"), "scene");
  const Json& list = Field(root, "elements");
  if (!list.is_array()) BadRecord("elements is not a list");
  // Each pass of the loop adds one element or throws, so this reserves exactly what is needed.
  record.elements.reserve(list.size());
  for (const Json& j : list) {
    if (!j.is_object()) BadRecord("an element is not an object");
    ScreenElement e;
    e.layer = ReadString(Field(j, "layer"), "layer");
    e.id = ReadInt<int32_t>(Field(j, "id"), "id");
    e.path = ReadString(Field(j, "path"), "path");
    e.scene = ReadString(Field(j, "scene"), "scene");
    e.kind = ReadString(Field(j, "kind"), "kind");
    e.parent = ReadInt<int32_t>(Field(j, "parent"), "parent");
    // The current element is not in the list yet, so the list's size is the index it will get.
    const auto index = static_cast<int64_t>(record.elements.size());
    // The element at index 2 may name -1, 0 or 1, but not itself or a later one. Parent indexes
    // therefore fall at every step, and a walk up the parents ends at -1 without ever looping.
    if (e.parent < -1 || e.parent >= index) BadRecord("parent is not an earlier element");
    e.world = ReadBool(Field(j, "world"), "world");
    e.rect = ReadRect(Field(j, "rect"), "rect");
    e.visible = ReadRect(Field(j, "visible"), "visible");
    e.color = ReadColor(Field(j, "color"));
    e.reachable = ReadBool(Field(j, "reachable"), "reachable");
    // An absent key leaves the optional empty. A key holding null is refused, as it is not an
    // object.
    if (const auto t = j.find("text"); t != j.end()) {
      if (!t->is_object()) BadRecord("text is not an object");
      ScreenText text;
      text.value = ReadString(Field(*t, "value"), "text");
      text.fontPixels = ReadFloat(Field(*t, "fontPixels"), "fontPixels");
      text.extent = ReadRect(Field(*t, "extent"), "extent");
      text.fits = ReadBool(Field(*t, "fits"), "fits");
      // Written only for a page: a plain text has none.
      if (const auto s = t->find("scrolls"); s != t->end()) text.scrolls = ReadBool(*s, "scrolls");
      // Written only when the layer laid the text out in lines.
      if (const auto l = t->find("lines"); l != t->end()) {
        if (!l->is_array()) BadRecord("lines is not a list");
        text.lines.reserve(l->size());
        // One entry that is not a string refuses the whole record.
        for (const Json& line : *l) text.lines.push_back(ReadString(line, "a line"));
      }
      e.text = std::move(text);
    }
    if (const auto c = j.find("control"); c != j.end()) {
      if (!c->is_object()) BadRecord("control is not an object");
      ScreenControl control;
      control.kind = ReadString(Field(*c, "kind"), "control kind");
      control.id = ReadInt<int32_t>(Field(*c, "id"), "control id");
      control.path = ReadString(Field(*c, "path"), "control path");
      control.interactable = ReadBool(Field(*c, "interactable"), "interactable");
      // Absent when the writer had an empty `spoken`, which is also the default it keeps here.
      if (const auto s = c->find("spoken"); s != c->end()) {
        control.spoken = ReadString(*s, "spoken");
      }
      e.control = std::move(control);
    }
    record.elements.push_back(std::move(e));
  }
  // Written only when asked for: a plain record has none.
  if (const auto v = root.find("views"); v != root.end()) {
    // A list is required once the key is there, though it may be empty, which reads the same as no
    // key.
    if (!v->is_array()) BadRecord("views is not a list");
    record.views.reserve(v->size());
    for (const Json& view : *v) record.views.push_back(ReadString(view, "a view"));
  }
  return record;
}

}  // namespace detail

}  // namespace base
