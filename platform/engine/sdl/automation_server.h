#pragma once

// The game's test-automation channel: a test process drives the game in its window as a person
// would, through a local socket. It listens on a Unix socket at the path given (readable and
// writable by its owner only; a stale socket left there is replaced, any other file refuses),
// takes one client at a time, and reads base::ScreenCommand lines (base/screen_command.h). Input
// commands become SDL events pushed onto SDL's own queue, so they take the window's real input
// path (SdlInput, then the engine's event system); waits look at the screen probe's record of
// each frame drawn; a screenshot is the window's pixels. Commands run one after another, each
// over the frames it needs, and each is answered with one base::ScreenReply line when done. A
// line that is not a command is answered with its error; a client that sends more than a line's
// limit without a line break is dropped.
//
//   sdl::Player player(engine, settings);
//   sdl::AutomationServer automation(player, "/tmp/game.sock");   // throws when it cannot listen
//   player.SetHook(&automation);
//   engine.Boot();
//   player.Run();
//
// Main thread only; the socket is never blocked on but to send a reply.

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/screen_command.h"
#include "platform/engine/sdl/sdl_player.h"

namespace platform::engine::sdl {

class AutomationServer final : public FrameHook {
 public:
  // Throws std::runtime_error when the socket cannot be made at `socketPath`.
  AutomationServer(Player& player, std::filesystem::path socketPath);
  // Answers a command still running ("the game ended"), closes the socket and removes it.
  ~AutomationServer() override;
  AutomationServer(const AutomationServer&) = delete;
  AutomationServer& operator=(const AutomationServer&) = delete;

  void BeforeFrame() override;
  void FrameDrawn() override;

  const std::filesystem::path& socketPath() const { return path_; }

  // What a frame showed, for a wait for stillness: when it was drawn and its texts.
  struct Shown {
    std::chrono::steady_clock::time_point at;
    std::vector<std::string> texts;
  };

 private:
  struct Running {
    base::ScreenCommand command;
    int32_t frame = 0;  // frames since it began
    std::chrono::steady_clock::time_point began;
    bool done = false;
    // A wait for stillness: what the last frames showed, the oldest first.
    std::deque<Shown> shown;
  };

  void Accept();
  void Read();
  void Drop();
  void Start(const base::ScreenCommand& command);
  // Pushes the events of the running command's current frame; true when it has no more.
  bool Step(Running& r);
  void Finish(bool ok, std::string error = {}, bool withRecord = false);
  void Send(const base::ScreenReply& reply);
  void PushMotion(float x, float y);
  void PushButton(bool down);
  bool PushKey(bool down);
  void PushText(const std::string& text);

  Player& player_;
  std::filesystem::path path_;
  int listener_ = -1;
  int client_ = -1;
  std::string input_;
  std::deque<std::string> lines_;
  std::optional<Running> running_;
  float pointerX_ = 0.0f;
  float pointerY_ = 0.0f;
};

}  // namespace platform::engine::sdl
