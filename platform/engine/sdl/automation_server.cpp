/*
 * Splits each frame in two: BeforeFrame takes in the client and its bytes, starts the next queued
 * line when nothing is running and pushes that command's events; FrameDrawn counts the frame and
 * decides whether to answer. running_ holds the command in hand, and while it is set the later
 * lines wait in lines_. Finish clears it and sends the reply, so any reference into it is dead
 * afterwards. Losing the client throws away its queue and its running command together.
 */
#include "platform/engine/sdl/automation_server.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "base/atomic_file.h"
#include "base/utf16.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/scene_manager.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/render/png_codec.h"
#include "platform/engine/sdl/sdl_input.h"
#include "platform/engine/ui/screen_probe.h"

namespace platform::engine::sdl {
namespace {

using Op = base::ScreenCommand::Op;

// A client that never ends a line is dropped past this many bytes.
constexpr std::size_t kMaxPending = base::ScreenCommand::kMaxLineBytes + 1;

// The reason comes from errno, so this has to run before another call can change it, as the
// constructor does ahead of its close.
std::runtime_error SocketError(const std::string& what, const std::filesystem::path& path) {
  return std::runtime_error("automation socket " + path.string() + ": " + what + ": " +
                            std::strerror(errno));
}

// The command counts 0 left, 1 right, 2 middle, while SDL counts left, middle, right from 1, so
// the number cannot be passed through. Other values press the left button.
Uint8 SdlButton(int32_t button) {
  switch (button) {
    case 1:
      return SDL_BUTTON_RIGHT;
    case 2:
      return SDL_BUTTON_MIDDLE;
    default:
      return SDL_BUTTON_LEFT;
  }
}

// Whether the record shows what the wait waits for.
bool Satisfied(const base::ScreenCommand& c, const base::ScreenRecord& record) {
  // The scene has to match even when the wait is for a text to be gone.
  if (!c.scene.empty() && record.scene != c.scene) return false;
  if (c.text.empty()) return true;
  bool shown = false;
  for (const base::ScreenElement& e : record.elements) {
    // A text clipped away entirely is not shown. With `reachable`, a text in sight that no press
    // reaches is passed over too, so a wait for it to be gone is met once it is covered.
    if (!e.text || e.visible.Empty() || (c.reachable && !e.reachable)) continue;
    if (c.contains ? e.text->value.find(c.text) != std::string::npos : e.text->value == c.text) {
      shown = true;
      break;
    }
  }
  return shown != c.gone;
}

// The texts a frame shows, where (to the pixel), and whether a press reaches them, in the order
// drawn: what a wait for stillness compares between frames.
std::vector<std::string> ShownTexts(const base::ScreenRecord& record) {
  std::vector<std::string> texts;
  for (const base::ScreenElement& e : record.elements) {
    if (!e.text || e.visible.Empty()) continue;
    // Coordinates are cut to whole pixels, so a drift from 100.2 to 100.9 compares as no move.
    texts.push_back(
        "\"" + e.text->value + "\" at " + std::to_string(static_cast<int>(e.visible.x)) + "," +
        std::to_string(static_cast<int>(e.visible.y)) + (e.reachable ? " (pressable)" : ""));
  }
  return texts;
}

// Whether the frames kept show a still screen: the last shows what the frame `still` frames
// before it did; or, when frames come too slowly for that many in the wait's time (a loaded
// machine), the last frames have all shown the same for as long as `still` frames take at
// kSlowFrameRate a second, over at least two frames.
bool Still(const std::deque<AutomationServer::Shown>& shown, int32_t still) {
  constexpr double kSlowFrameRate = 10.0;
  if (shown.empty()) return false;
  // The deque is trimmed to `still` + 1 entries, so once full its front is exactly `still` frames
  // before its back: six entries for 5. Only these two are compared, whatever the frames between
  // showed.
  if (shown.size() == static_cast<std::size_t>(still) + 1 &&
      shown.front().texts == shown.back().texts) {
    return true;
  }
  // For 10 frames the span is 1 s, which frames of 0.25 s reach four frames back instead of ten.
  const std::chrono::duration<double> span(static_cast<double>(still) / kSlowFrameRate);
  // Going back from the newest frame, the first one that differs ends the search, so here every
  // frame in the span has to match.
  for (std::size_t back = 1; back < shown.size(); ++back) {
    const AutomationServer::Shown& earlier = shown[shown.size() - 1 - back];
    if (earlier.texts != shown.back().texts) return false;
    if (back >= 2 && shown.back().at - earlier.at >= span) return true;
  }
  return false;
}

// What one frame's texts hold and the other's do not, a few of them.
std::string OnlyIn(std::vector<std::string> these, std::vector<std::string> others) {
  // set_difference needs both ranges sorted. The parameters are copies, so the kept frames stay in
  // drawing order.
  std::sort(these.begin(), these.end());
  std::sort(others.begin(), others.end());
  std::vector<std::string> only;
  std::set_difference(these.begin(), these.end(), others.begin(), others.end(),
                      std::back_inserter(only));
  constexpr std::size_t kNamed = 4;
  std::string out;
  // Six differing texts are given as four and then "and 2 more".
  for (std::size_t i = 0; i < only.size() && i < kNamed; ++i) out += (i > 0 ? ", " : "") + only[i];
  if (only.size() > kNamed) out += " and " + std::to_string(only.size() - kNamed) + " more";
  return out.empty() ? "nothing" : out;
}

// Why a wait for stillness found none: what changed between the last frame and the one it was
// compared with, or how few frames were drawn in its time.
std::string WhatMoved(const std::deque<AutomationServer::Shown>& shown, int32_t still) {
  if (shown.empty()) return "no frame was drawn";
  const std::vector<std::string>& first = shown.front().texts;
  const std::vector<std::string>& last = shown.back().texts;
  const std::string changed =
      "it came to show " + OnlyIn(last, first) + " in place of " + OnlyIn(first, last);
  // With the deque not yet full, its front is the first frame of the wait, so the change told is
  // over the whole wait and is left out when both ends agree.
  if (shown.size() < static_cast<std::size_t>(still) + 1) {
    return "only " + std::to_string(shown.size()) + " frames were drawn" +
           (first == last ? std::string() : ", and " + changed);
  }
  return "over the last " + std::to_string(still) + " frames " + changed;
}

// Puts together only the conditions that were set, for example: the text containing "Play" in the
// scene Menu, still for 5 frames.
std::string Describe(const base::ScreenCommand& c) {
  std::string what;
  if (!c.text.empty()) {
    what = std::string(c.gone ? "no text " : "the text ") + (c.contains ? "containing \"" : "\"") +
           c.text + "\"" + (c.reachable ? " where a press reaches it" : "");
  }
  if (!c.scene.empty()) what += (what.empty() ? "the scene " : " in the scene ") + c.scene;
  if (c.still > 0) {
    what += (what.empty() ? "the screen" : ",") + std::string(" still for ") +
            std::to_string(c.still) + " frames";
  }
  return what;
}

// The image scaled down by `scale` (0 < scale <= 1), each pixel the mean of those it covers.
DecodedImage Scaled(const DecodedImage& image, float scale) {
  if (scale >= 1.0f) return image;
  DecodedImage out;
  // Very small scales still leave one pixel on each side.
  out.width = std::max(1, static_cast<int32_t>(std::lround(image.width * scale)));
  out.height = std::max(1, static_cast<int32_t>(std::lround(image.height * scale)));
  out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
  for (int32_t y = 0; y < out.height; ++y) {
    // Output row y covers source rows y0 up to but not including y1, and the next row starts where
    // this one ends. Five rows scaled to two give 0 to 1 and 2 to 4. The max keeps at least one
    // row in each block, so the divisor n below cannot be zero.
    const int32_t y0 = y * image.height / out.height;
    const int32_t y1 = std::max(y0 + 1, (y + 1) * image.height / out.height);
    for (int32_t x = 0; x < out.width; ++x) {
      const int32_t x0 = x * image.width / out.width;
      const int32_t x1 = std::max(x0 + 1, (x + 1) * image.width / out.width);
      uint32_t sum[4] = {0, 0, 0, 0};
      for (int32_t sy = y0; sy < y1; ++sy) {
        for (int32_t sx = x0; sx < x1; ++sx) {
          const std::size_t at =
              (static_cast<std::size_t>(sy) * static_cast<std::size_t>(image.width) +
               static_cast<std::size_t>(sx)) *
              4;
          for (int k = 0; k < 4; ++k) sum[k] += image.rgba[at + static_cast<std::size_t>(k)];
        }
      }
      const auto n = static_cast<uint32_t>((y1 - y0) * (x1 - x0));
      const std::size_t to = (static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) +
                              static_cast<std::size_t>(x)) *
                             4;
      // The mean is rounded down: 1019 over 4 pixels gives 254.
      for (int k = 0; k < 4; ++k)
        out.rgba[to + static_cast<std::size_t>(k)] = static_cast<uint8_t>(sum[k] / n);
    }
  }
  return out;
}

}  // namespace

AutomationServer::AutomationServer(Player& player, std::filesystem::path socketPath)
    : player_(player), path_(std::move(socketPath)) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = path_.string();
  // The terminating null has to fit as well, so a path that fills sun_path exactly is refused.
  if (path.empty() || path.size() >= sizeof(address.sun_path)) {
    throw std::runtime_error("automation socket " + path + ": the path is empty or longer than " +
                             std::to_string(sizeof(address.sun_path) - 1) + " bytes");
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  // A socket left by an earlier run is replaced; anything else at the path is not ours to remove.
  struct stat existing {};
  // lstat looks at a symbolic link itself, so a link is refused even when it leads to a socket.
  if (::lstat(path.c_str(), &existing) == 0) {
    if (!S_ISSOCK(existing.st_mode)) {
      throw std::runtime_error("automation socket " + path +
                               ": a file that is not a socket is there");
    }
    ::unlink(path.c_str());
  }
  // Accept runs in every frame, so the listener must return at once when nobody is connecting.
  // Close-on-exec keeps the descriptor out of programs the game starts.
  listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (listener_ < 0) throw SocketError("socket", path_);
  // Only its owner may drive the game: the socket is made without rights for anyone else.
  const mode_t previous = ::umask(0177);
  // The mask 0177 leaves mode 0600 on the socket file. It belongs to the whole process, so it is
  // put back before the result is looked at.
  const int bound = ::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
  ::umask(previous);
  if (bound != 0 || ::listen(listener_, 1) != 0) {
    const std::runtime_error error = SocketError("bind", path_);
    ::close(listener_);
    throw error;
  }
  Debug::Log("AutomationServer: listening on " + path);
}

AutomationServer::~AutomationServer() {
  // The last answer needs the client's socket, so it goes out before the closes. A failed send may
  // already have dropped the client, which is why client_ is tested afterwards.
  if (running_) Finish(false, "the game ended");
  if (client_ >= 0) ::close(client_);
  if (listener_ >= 0) ::close(listener_);
  std::error_code ignored;
  // The overload taking an error code keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove(path_, ignored);
  if (Engine::HasCurrent()) ScreenProbe::Get().StopRecording();
}

void AutomationServer::Accept() {
  // A second client stays in the listener's backlog until the present one is dropped.
  if (client_ >= 0) return;
  const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (fd < 0) return;
  client_ = fd;
  input_.clear();
  lines_.clear();
}

// Unanswered commands go with their client, so the next one cannot receive replies to lines it
// never sent. Calling this with no client is harmless to the descriptor, as client_ is then -1.
void AutomationServer::Drop() {
  if (client_ >= 0) ::close(client_);
  client_ = -1;
  input_.clear();
  lines_.clear();
  running_.reset();
  ScreenProbe::Get().StopRecording();
}

void AutomationServer::Read() {
  if (client_ < 0) return;
  char buffer[4096];
  // Reads until the socket has nothing more, so everything that has arrived is queued within one
  // frame.
  while (true) {
    const ssize_t n = ::recv(client_, buffer, sizeof(buffer), 0);
    if (n > 0) {
      input_.append(buffer, static_cast<std::size_t>(n));
      std::size_t end;
      // A receive can end in the middle of a line: from "ab\ncd" the line "ab" is queued and "cd"
      // stays in input_ for the next bytes to complete.
      while ((end = input_.find('\n')) != std::string::npos) {
        lines_.push_back(input_.substr(0, end));
        input_.erase(0, end + 1);
      }
      // Whole lines have been taken out by now, so only an unfinished one counts towards the
      // limit.
      if (input_.size() > kMaxPending) {
        Debug::LogWarning("AutomationServer: a line beyond the limit; the client is dropped");
        Drop();
        return;
      }
      continue;
    }
    // Zero means the client closed its end, and Drop then clears the lines just queued too, so a
    // client has to stay connected until it is answered. The three error codes left out only mean
    // nothing can be read now; the next frame tries again.
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
      Drop();  // the client went
    }
    return;
  }
}

void AutomationServer::Send(const base::ScreenReply& reply) {
  if (client_ < 0) return;
  const std::string line = reply.ToJson() + "\n";
  std::size_t sent = 0;
  while (sent < line.size()) {
    // Without MSG_NOSIGNAL, writing to a client that has gone would raise SIGPIPE and by default
    // end the game. A partial send goes round again from `sent`.
    const ssize_t n = ::send(client_, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
      // The client reads its answer: wait for room rather than spin.
      fd_set writable;
      FD_ZERO(&writable);
      FD_SET(client_, &writable);
      // The limit and the set are made anew on each pass, since select may change both. The five
      // seconds therefore bound each wait for room, not the whole reply.
      timeval limit{5, 0};
      if (::select(client_ + 1, nullptr, &writable, nullptr, &limit) <= 0) break;
    } else {
      break;
    }
  }
  // After half a line the client would take the next reply for its remainder, so the connection
  // cannot go on.
  if (sent < line.size()) Drop();
}

void AutomationServer::Finish(bool ok, std::string error, bool withRecord) {
  base::ScreenReply reply;
  reply.ok = ok;
  reply.error = std::move(error);
  reply.frame = Engine::HasCurrent() ? Engine::current().timeState().frameCount : 0;
  if (withRecord) {
    reply.record = ScreenProbe::Get().last();
    // Read while running_ still holds the command; the reset below has to come after it.
    if (running_ && running_->command.views) reply.record->views = ScreenProbe::Views();
  }
  // Callers holding a reference to the running command must return after this without using it.
  running_.reset();
  if (Engine::HasCurrent()) ScreenProbe::Get().StopRecording();
  Send(reply);
}

void AutomationServer::Start(const base::ScreenCommand& command) {
  // The time taken here is what the limits of a wait and a resize are measured from.
  running_ = Running{command, 0, std::chrono::steady_clock::now(), false, {}};
  // Recording starts ahead of the drawing, so the first FrameDrawn already has this frame's
  // record. Finish and Drop stop it again.
  if (command.op == Op::Record || command.op == Op::Wait) ScreenProbe::Get().StartRecording();
  if (command.op == Op::Resize) {
    // Commands give sizes in pixels while SDL takes window units: a width of 1280 at a density of
    // 2 asks for 640.
    const Vector2 d = player_.window().density();
    SDL_SetWindowSize(player_.window().window(), static_cast<int>(std::lround(command.width / d.x)),
                      static_cast<int>(std::lround(command.height / d.y)));
  }
}

void AutomationServer::PushMotion(float x, float y) {
  const Vector2 d = player_.window().density();
  // Kept in pixels for PushButton, which puts its event at the place of the last motion.
  pointerX_ = x;
  pointerY_ = y;
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = player_.window().windowId();
  e.motion.x = static_cast<Sint32>(std::lround(x / d.x));
  e.motion.y = static_cast<Sint32>(std::lround(y / d.y));
  e.motion.state = SDL_GetMouseState(nullptr, nullptr);
  SDL_PushEvent(&e);
}

// Needs a running command, whose button it reads. The event lands where PushMotion last went, or
// at 0, 0 if there was no motion yet.
void AutomationServer::PushButton(bool down) {
  const Vector2 d = player_.window().density();
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = player_.window().windowId();
  e.button.button = SdlButton(running_->command.button);
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = static_cast<Sint32>(std::lround(pointerX_ / d.x));
  e.button.y = static_cast<Sint32>(std::lround(pointerY_ / d.y));
  SDL_PushEvent(&e);
}

// An unknown name pushes nothing and returns false, which Step turns into the command's error.
bool AutomationServer::PushKey(bool down) {
  const std::optional<int32_t> key = SdlKeyForName(running_->command.key);
  if (!key) return false;
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = player_.window().windowId();
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = *key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(*key);
  SDL_PushEvent(&e);
  return true;
}

void AutomationServer::PushText(const std::string& text) {
  // SDL's text events hold at most 31 bytes: whole characters a piece.
  std::size_t pos = 0;
  while (pos < text.size()) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = player_.window().windowId();
    std::string piece;
    while (pos < text.size()) {
      std::size_t next = pos;
      base::DecodeUtf8(text, next);
      // The piece and its null have to fit the event's 32 bytes. After 30 letters a two-byte
      // character would make 32, so it opens the next event instead of being split.
      if (piece.size() + (next - pos) >= sizeof(e.text.text)) break;
      piece.append(text, pos, next - pos);
      pos = next;
    }
    std::memcpy(e.text.text, piece.c_str(), piece.size() + 1);
    SDL_PushEvent(&e);
  }
}

// The frame count is the number of frames drawn since the command began, so each stage of a
// gesture gets a frame of its own and the game sees the pointer arrive, press and release one
// after another.
bool AutomationServer::Step(Running& r) {
  const base::ScreenCommand& c = r.command;
  const int32_t f = r.frame;
  switch (c.op) {
    case Op::Move:
      PushMotion(c.x, c.y);
      return true;
    case Op::Press:
    case Op::Release:
      PushButton(c.op == Op::Press);
      return true;
    case Op::Click:
      if (f == 0) PushMotion(c.x, c.y);
      if (f == 1) PushButton(true);
      if (f == 2) PushButton(false);
      return f >= 2;
    case Op::Drag:
      if (f == 0) PushMotion(c.x, c.y);
      if (f == 1) PushButton(true);
      if (f >= 2 && f < 2 + c.steps) {
        // With 4 steps, frames 2 to 5 go to 1/4, 2/4, 3/4 and the full way, so the pointer is at
        // the end point a frame before the release in frame 6.
        const float k = static_cast<float>(f - 1) / static_cast<float>(c.steps);
        PushMotion(c.x + (c.toX - c.x) * k, c.y + (c.toY - c.y) * k);
      }
      if (f == 2 + c.steps) PushButton(false);
      return f >= 2 + c.steps;
    case Op::Wheel:
      if (f == 0) PushMotion(c.x, c.y);
      if (f == 1) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = player_.window().windowId();
        // Whole notches are rounded and the precise fields keep the fraction: 0.4 gives 0 and 0.4.
        e.wheel.x = static_cast<Sint32>(std::lround(c.dx));
        e.wheel.y = static_cast<Sint32>(std::lround(c.dy));
        e.wheel.preciseX = c.dx;
        e.wheel.preciseY = c.dy;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        SDL_PushEvent(&e);
      }
      return f >= 1;
    case Op::Key:
      // Both a tap and a plain key down begin with the down event; only an up action begins with
      // the release.
      if (f == 0 && !PushKey(c.action != base::ScreenCommand::KeyAction::Up)) {
        r.done = true;
        Finish(false, "no key named '" + c.key + "'");
        return true;
      }
      // A tap lets go one frame later. Its name was found in frame 0, so the result needs no
      // second look.
      if (f == 1 && c.action == base::ScreenCommand::KeyAction::Tap) PushKey(false);
      return c.action != base::ScreenCommand::KeyAction::Tap || f >= 1;
    case Op::Text:
      PushText(c.text);
      return true;
    case Op::Pace:
      // The rate outlasts the command and holds until another pace sets it.
      player_.SetTimeRate(c.rate);
      return true;
    case Op::Close: {
      SDL_Event e{};
      e.type = SDL_WINDOWEVENT;
      e.window.event = SDL_WINDOWEVENT_CLOSE;
      e.window.windowID = player_.window().windowId();
      SDL_PushEvent(&e);
      // Answered here instead of in FrameDrawn, since closing the window may end the game before
      // this frame is drawn.
      r.done = true;
      Finish(true);
      return true;
    }
    case Op::Record:
    case Op::Frames:
    case Op::Wait:
    case Op::Shot:
    case Op::Resize:
      // Nothing to push: FrameDrawn ends these by their own conditions and does not look at
      // `done`.
      return true;
  }
  return true;
}

void AutomationServer::BeforeFrame() {
  Accept();
  Read();
  // Bad lines are answered one after another until a command starts or the queue is empty, so they
  // cost no frame. If an answer cannot be sent, Drop empties the queue and the loop ends.
  while (!running_ && !lines_.empty()) {
    const std::string line = std::move(lines_.front());
    lines_.pop_front();
    try {
      Start(base::ScreenCommand::FromJson(line));
    } catch (const std::invalid_argument& e) {
      base::ScreenReply reply;
      reply.ok = false;
      reply.error = e.what();
      Send(reply);
    }
  }
  if (!running_) return;
  Running& r = *running_;
  const bool last = Step(r);
  // Step may have finished the command, and then `r` refers to nothing.
  if (!running_) return;  // answered already
  r.done = last;
}

void AutomationServer::FrameDrawn() {
  if (!running_) return;
  Running& r = *running_;
  const base::ScreenCommand& c = r.command;
  // Counted before the checks, so a request for 3 frames is answered right after the third is
  // drawn.
  r.frame += 1;
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - r.began).count();
  switch (c.op) {
    case Op::Record:
      Finish(true, {}, true);
      return;
    case Op::Wait:
      if (c.still > 0) {
        r.shown.push_back(
            {std::chrono::steady_clock::now(), ShownTexts(ScreenProbe::Get().last())});
        // Letting the oldest go keeps the front `still` frames behind the newest.
        if (r.shown.size() > static_cast<std::size_t>(c.still) + 1) r.shown.pop_front();
      }
      // Tested before the time limit, so a slow frame that meets the wait is accepted even when it
      // comes after its time. A limit of 0 still gets one frame.
      if (Satisfied(c, ScreenProbe::Get().last()) && (c.still == 0 || Still(r.shown, c.still))) {
        Finish(true, {}, true);
      } else if (elapsed >= c.seconds) {
        std::string why = "not shown within " + std::to_string(c.seconds) + " s: " + Describe(c);
        // Movement is blamed only when the scene and text were as asked and stillness alone was
        // lacking.
        if (c.still > 0 && Satisfied(c, ScreenProbe::Get().last())) {
          why += "; " + WhatMoved(r.shown, c.still);
        }
        Finish(false, std::move(why), true);
      }
      return;
    case Op::Frames:
      if (r.frame >= c.frames) Finish(true);
      return;
    case Op::Shot: {
      const DecodedImage image = player_.renderer().ReadScreen();
      // An empty image means the read failed; SDL's error text is taken as the reason.
      if (image.rgba.empty()) {
        Finish(false, std::string("the frame cannot be read: ") + SDL_GetError());
        return;
      }
      const DecodedImage scaled = Scaled(image, c.scale);
      const std::vector<uint8_t> png = EncodePng(scaled.width, scaled.height, scaled.rgba);
      std::string why;
      if (png.empty() || !base::TryWriteFileAtomically(c.path, png, {}, &why)) {
        Finish(false, "the screenshot " + c.path + " cannot be written: " + why);
      } else {
        Finish(true);
      }
      return;
    }
    case Op::Resize: {
      // The engine's own screen size is compared, because the game has to have taken up the new
      // size before the answer, which may be some frames after the request. A window that never
      // gets there fails after five seconds.
      const ScreenState& screen = Engine::current().screen();
      if (screen.width == c.width && screen.height == c.height) {
        Finish(true);
      } else if (elapsed >= 5.0) {
        Finish(false, "the window is " + std::to_string(screen.width) + " x " +
                          std::to_string(screen.height) + ", not the size asked for");
      }
      return;
    }
    // Input and pace commands end here, once the frame that followed their last event has been
    // drawn, so the client's next command comes after the game has had that frame to respond.
    default:
      if (r.done) Finish(true);
      return;
  }
}

}  // namespace platform::engine::sdl
