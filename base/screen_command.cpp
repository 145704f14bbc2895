/*
 * Converts commands and replies to single-line JSON and back. Writing picks fields by `op`, so a
 * line holds just what that op uses; reading goes the other way and takes in every field it finds,
 * whatever the op, leaving defaults for those left out, then checks what the op cannot do without.
 * The name tables below serve both directions, so a name written is a name read. Input refused
 * here leaves through BadCommand as std::invalid_argument, while a reply's nested record is
 * written and checked by the screen record's own functions.
 */
#include "base/screen_command.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "base/screen_record_json.h"

namespace base {
namespace {

using Json = nlohmann::json;
using Op = ScreenCommand::Op;

struct OpName {
  Op op;
  std::string_view name;
};
// Searched by value in both directions, so the order of rows is free. An Op without a row would be
// written as "?", which FromJson refuses as unknown.
constexpr OpName kOps[] = {
    {Op::Record, "record"}, {Op::Move, "move"},     {Op::Press, "press"}, {Op::Release, "release"},
    {Op::Click, "click"},   {Op::Drag, "drag"},     {Op::Wheel, "wheel"}, {Op::Key, "key"},
    {Op::Text, "text"},     {Op::Frames, "frames"}, {Op::Wait, "wait"},   {Op::Shot, "shot"},
    {Op::Resize, "resize"}, {Op::Close, "close"},   {Op::Pace, "pace"},
};

// The position is the KeyAction value: Tap is 0, Down 1, Up 2. ToJson indexes with the enum and
// FromJson casts the index back, so the two orders must change together.
constexpr std::string_view kActions[] = {"tap", "down", "up"};

[[noreturn]] void BadCommand(const std::string& what) {
  throw std::invalid_argument("screen command: " + what);
}

// Optional fields keep their defaults when left out; a field given must be of its kind.
struct Reader {
  // Borrowed, not copied: the parsed object must outlive the Reader.
  const Json& object;

  // Null means the field is absent. A field present with a JSON null is still found, and then
  // fails the caller's kind check.
  const Json* Find(const char* name) const {
    const auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
  }
  // `limit` bounds the magnitude, so values from -limit to limit pass, both ends included. A
  // caller that needs a lower bound above that adds its own check afterwards.
  void Number(const char* name, float& out, float limit) const {
    if (const Json* v = Find(name)) {
      if (!v->is_number()) BadCommand(std::string(name) + " is not a number");
      const double d = v->get<double>();
      // Tested as a double before narrowing: 1e300 is finite here but has no float value.
      if (!std::isfinite(d) || std::abs(d) > limit)
        BadCommand(std::string(name) + " is out of range");
      out = static_cast<float>(d);
    }
  }
  void Seconds(const char* name, double& out) const {
    if (const Json* v = Find(name)) {
      if (!v->is_number()) BadCommand(std::string(name) + " is not a number");
      const double d = v->get<double>();
      if (!std::isfinite(d) || d < 0.0 || d > ScreenCommand::kMaxSeconds) {
        BadCommand(std::string(name) + " is out of range");
      }
      out = d;
    }
  }
  // Accepts low to high inclusive; `high` must not be negative, as it is also compared as
  // unsigned. A number written 5.0 is a float to the parser and is refused.
  void Integer(const char* name, int32_t& out, int32_t low, int32_t high) const {
    if (const Json* v = Find(name)) {
      if (!v->is_number_integer()) BadCommand(std::string(name) + " is not an integer");
      // A large unsigned value stays unsigned: compare it as one.
      const bool fits = v->is_number_unsigned()
                            ? v->get<uint64_t>() <= static_cast<uint64_t>(high) &&
                                  static_cast<int64_t>(v->get<uint64_t>()) >= low
                            : v->get<int64_t>() >= low && v->get<int64_t>() <= high;
      // With high 100000, 18446744073709551615 fails the unsigned comparison first, so it is never
      // cast to a signed -1.
      if (!fits) BadCommand(std::string(name) + " is out of range");
      out = static_cast<int32_t>(v->get<int64_t>());
    }
  }
  // `limit` counts bytes of UTF-8, not characters.
  void Text(const char* name, std::string& out, std::size_t limit) const {
    if (const Json* v = Find(name)) {
      if (!v->is_string()) BadCommand(std::string(name) + " is not a text");
      out = v->get<std::string>();
      if (out.size() > limit) BadCommand(std::string(name) + " is too long");
    }
  }
  void Flag(const char* name, bool& out) const {
    if (const Json* v = Find(name)) {
      if (!v->is_boolean()) BadCommand(std::string(name) + " is not true or false");
      out = v->get<bool>();
    }
  }
};

// Window coordinates: far beyond any window is still a point (off the window), not an error.
constexpr float kMaxCoordinate = 1e6f;
constexpr float kMaxNotches = 1000.0f;

}  // namespace

// A linear scan of the table; the fallback name matches no row, so it cannot be read back as a
// command.
std::string_view ScreenCommandOpName(Op op) {
  for (const OpName& o : kOps) {
    if (o.op == op) return o.name;
  }
  return "?";
}

ScreenCommand ScreenCommand::Click(float x, float y, int32_t button) {
  ScreenCommand c;
  c.op = Op::Click;
  c.x = x;
  c.y = y;
  c.button = button;
  return c;
}

std::string ScreenCommand::ToJson() const {
  Json j = {{"op", ScreenCommandOpName(op)}};
  switch (op) {
    case Op::Record:
      // Left out when false, since a missing flag reads as false.
      if (views) j["views"] = true;
      break;
    case Op::Close:
      break;
    case Op::Move:
      j["x"] = x;
      j["y"] = y;
      break;
    case Op::Press:
    case Op::Release:
      j["button"] = button;
      break;
    case Op::Click:
      j.update({{"x", x}, {"y", y}, {"button", button}});
      break;
    case Op::Drag:
      j.update(
          {{"x", x}, {"y", y}, {"toX", toX}, {"toY", toY}, {"steps", steps}, {"button", button}});
      break;
    case Op::Wheel:
      j.update({{"x", x}, {"y", y}, {"dx", dx}, {"dy", dy}});
      break;
    case Op::Key:
      j.update({{"key", key}, {"action", kActions[static_cast<int>(action)]}});
      break;
    case Op::Text:
      j["text"] = text;
      break;
    case Op::Frames:
      j["frames"] = frames;
      break;
    case Op::Wait:
      j.update({{"text", text},
                {"contains", contains},
                {"gone", gone},
                {"reachable", reachable},
                {"scene", scene},
                {"still", still},
                {"seconds", seconds}});
      break;
    case Op::Shot:
      j.update({{"path", path}, {"scale", scale}});
      break;
    case Op::Resize:
      j.update({{"width", width}, {"height", height}});
      break;
    case Op::Pace:
      j["rate"] = rate;
      break;
  }
  // Indent -1 keeps everything on one line, and line breaks inside texts are escaped, so a newline
  // can end the message. Invalid UTF-8 is replaced instead of making dump throw.
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

ScreenCommand ScreenCommand::FromJson(std::string_view line) {
  // Checked before parsing, so an oversized line costs no parse.
  if (line.size() > kMaxLineBytes)
    BadCommand("longer than " + std::to_string(kMaxLineBytes) + " bytes");
  // With exceptions turned off, a syntax error, an empty line or trailing text gives a discarded
  // value, which the next check turns into the usual error.
  const Json root = Json::parse(line, nullptr, false);
  if (root.is_discarded() || !root.is_object()) BadCommand("not a JSON object");
  const Reader r{root};
  ScreenCommand c;
  std::string op;
  // A missing op leaves the string empty, which matches no row and is reported as unknown.
  r.Text("op", op, 32);
  bool known = false;
  for (const OpName& o : kOps) {
    if (o.name == op) {
      c.op = o.op;
      known = true;
    }
  }
  if (!known) BadCommand("unknown op '" + op + "'");
  // These checks do not depend on the op: a move with button 3 is refused although it uses no
  // button. Names that are not looked up at all are ignored.
  r.Number("x", c.x, kMaxCoordinate);
  r.Number("y", c.y, kMaxCoordinate);
  r.Number("toX", c.toX, kMaxCoordinate);
  r.Number("toY", c.toY, kMaxCoordinate);
  r.Integer("button", c.button, 0, 2);
  r.Integer("steps", c.steps, 1, kMaxSteps);
  r.Number("dx", c.dx, kMaxNotches);
  r.Number("dy", c.dy, kMaxNotches);
  r.Text("key", c.key, 64);
  // Starts as a valid name so that a line without an action passes the lookup below as Tap.
  std::string action = "tap";
  r.Text("action", action, 16);
  bool knownAction = false;
  for (std::size_t i = 0; i < std::size(kActions); ++i) {
    if (kActions[i] == action) {
      c.action = static_cast<KeyAction>(i);
      knownAction = true;
    }
  }
  if (!knownAction) BadCommand("unknown key action '" + action + "'");
  r.Text("text", c.text, 4096);
  r.Integer("frames", c.frames, 1, kMaxFrames);
  r.Flag("contains", c.contains);
  r.Flag("gone", c.gone);
  r.Flag("reachable", c.reachable);
  r.Text("scene", c.scene, 256);
  r.Integer("still", c.still, 0, kMaxFrames);
  r.Seconds("seconds", c.seconds);
  r.Text("path", c.path, 4096);
  r.Number("scale", c.scale, 1.0f);
  // Number lets through -1 to 1; this narrows it to above 0 and up to 1. The default of 1 passes
  // when the field is absent.
  if (!(c.scale > 0.0f)) BadCommand("scale is out of range");
  // Zero is allowed because it is also the default, meaning no size given; the resize check below
  // insists on at least 1 for both sides.
  r.Integer("width", c.width, 0, kMaxWindowSide);
  r.Integer("height", c.height, 0, kMaxWindowSide);
  if (c.op == Op::Key && c.key.empty()) BadCommand("key: no key");
  if (c.op == Op::Wait && c.text.empty() && c.scene.empty() && c.still == 0)
    BadCommand("wait: neither text, scene nor stillness");
  if (c.op == Op::Shot && c.path.empty()) BadCommand("shot: no path");
  if (c.op == Op::Resize && (c.width < 1 || c.height < 1)) BadCommand("resize: no size");
  r.Number("rate", c.rate, kMaxRate);
  // Together with the limit in Number, this leaves 1 to kMaxRate.
  if (!(c.rate >= 1.0f)) BadCommand("rate is out of range");
  r.Flag("views", c.views);
  return c;
}

// The record is nested as a JSON object, not as a quoted string, and its key is absent when there
// is none.
std::string ScreenReply::ToJson() const {
  Json j = {{"ok", ok}, {"error", error}, {"frame", frame}};
  if (record) j["record"] = detail::ScreenRecordToJson(*record);
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

ScreenReply ScreenReply::FromJson(std::string_view line) {
  // The limit covers the whole line, record included.
  if (line.size() > ScreenRecord::kMaxJsonBytes) BadCommand("reply too long");
  const Json root = Json::parse(line, nullptr, false);
  if (root.is_discarded() || !root.is_object()) BadCommand("reply is not a JSON object");
  ScreenReply reply;
  const auto ok = root.find("ok");
  const auto error = root.find("error");
  const auto frame = root.find("frame");
  // Unlike a command's fields, ok, error and frame have no defaults on reading: ToJson writes all
  // three even for a success.
  if (ok == root.end() || !ok->is_boolean()) BadCommand("reply: no ok");
  if (error == root.end() || !error->is_string()) BadCommand("reply: no error");
  if (frame == root.end() || !frame->is_number_integer()) BadCommand("reply: no frame");
  reply.ok = ok->get<bool>();
  reply.error = error->get<std::string>();
  reply.frame = frame->get<int64_t>();
  if (const auto record = root.find("record"); record != root.end()) {
    // Throws std::invalid_argument too, but with the record's own message prefix.
    reply.record = detail::ScreenRecordFromJson(*record);
  }
  return reply;
}

}  // namespace base
