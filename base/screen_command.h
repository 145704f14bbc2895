#pragma once

// What a test process says to a game playing in its window, and what the game answers: one JSON
// object a line each way (the game's automation channel, platform/engine/sdl/automation_server.h,
// reads them; testing/screen_driver writes them). Positions are window pixels from the top-left
// corner, as the screen record gives them. Every command is answered once, when it is done: an
// input command after the frames its events take (a press and its release never share a frame),
// a wait when its condition holds or its time is up.
//
//   base::ScreenCommand click = base::ScreenCommand::Click(640, 360);
//   send(click.ToJson() + "\n");
//   base::ScreenReply reply = base::ScreenReply::FromJson(line);   // throws on bad input
//   if (!reply.ok) fail(reply.error);

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/screen_record.h"

namespace base {

struct ScreenCommand {
  enum class Op {
    Record,   // the record of the next frame drawn (with its `views` when `views` is set)
    Move,     // the pointer to (x, y)
    Press,    // `button` down where the pointer is
    Release,  // `button` up
    Click,    // to (x, y), `button` down a frame later, up the frame after
    Drag,     // to (x, y), down, `steps` moves to (toX, toY) a frame each, up
    Wheel,    // to (x, y), the wheel turned by (dx, dy) notches (dy > 0: away from the player)
    Key,      // `key` (the engine's key name: "Escape", "X", "Space") down and up, or one of them
    Text,     // `text` typed
    Frames,   // `frames` frames drawn
    Wait,     // until a frame drawn shows `text` (or does not, with `gone`), or the scene `scene`
              // is active, within `seconds` of real time
    Shot,     // the window's pixels as a PNG file at `path`, scaled by `scale` (0 < scale <= 1)
    Resize,   // the window to `width` x `height` pixels, as a person drags its border
    Close,    // the window's close button
    Pace,     // the game's time runs `rate` times as fast as real time from the next frame on (1:
              // as a player's), each frame the same step it would be: a real-time wait waited out
  };
  enum class KeyAction { Tap, Down, Up };

  Op op = Op::Record;
  float x = 0.0f;
  float y = 0.0f;
  float toX = 0.0f;
  float toY = 0.0f;
  int32_t button = 0;  // 0 left, 1 right, 2 middle
  int32_t steps = 8;
  float dx = 0.0f;
  float dy = 0.0f;
  std::string key;
  KeyAction action = KeyAction::Tap;
  std::string text;
  int32_t frames = 1;
  // Wait: `text` shown exactly, or containing it with `contains`; or absent with `gone`; with
  // `reachable`, shown where a press reaches its control.
  bool contains = false;
  bool gone = false;
  bool reachable = false;
  std::string scene;
  // Wait: with `still` above 0, also until a frame shows the texts, their places and whether a
  // press reaches them as the frame `still` frames before it did (a panel done opening); or, when
  // frames come slower than ten a second (a loaded machine), until the frames of as long as that
  // many frames take at ten a second, at least three, have all shown the same. A wait whose time
  // runs out says what changed.
  int32_t still = 0;
  double seconds = 10.0;
  std::string path;
  float scale = 1.0f;
  int32_t width = 0;
  int32_t height = 0;
  float rate = 1.0f;
  // Record: the record's views filled too (base/screen_record.h).
  bool views = false;

  static ScreenCommand Click(float x, float y, int32_t button = 0);

  static constexpr std::size_t kMaxLineBytes = 64u << 10;
  static constexpr int32_t kMaxFrames = 100000;
  static constexpr int32_t kMaxSteps = 1000;
  static constexpr double kMaxSeconds = 3600.0;
  static constexpr int32_t kMaxWindowSide = 16384;
  static constexpr float kMaxRate = 8.0f;

  std::string ToJson() const;
  // Throws std::invalid_argument, naming the field, for a line that is not such a command (an
  // unknown op, a missing or wrong field, a value out of its range, more than kMaxLineBytes).
  static ScreenCommand FromJson(std::string_view line);
};

struct ScreenReply {
  bool ok = true;
  std::string error;  // why not, when not ok
  int64_t frame = 0;  // the frame the answer was made in
  // Record and Wait: the frame they looked at last.
  std::optional<ScreenRecord> record;

  std::string ToJson() const;
  // Throws std::invalid_argument for text that is not such a reply.
  static ScreenReply FromJson(std::string_view line);
};

std::string_view ScreenCommandOpName(ScreenCommand::Op op);

}  // namespace base
