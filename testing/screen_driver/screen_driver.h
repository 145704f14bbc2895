#pragma once

// Plays the game as a person does, from a test: starts `game --automation` in its window (under
// the test's display) and drives it through its automation channel (base/screen_command.h),
// seeing only what the engine drew (base/screen_record.h): controls are found by the text they
// show, pressed at the middle of what shows of them with the mouse, keys go through the window's
// events, and waits count real frames or wait for a text or scene to show. Every step keeps a
// screenshot, numbered in the order of the steps, in the play-through's own folder
// (<shots>/<name>/07-click-Standard.png, where <shots> is $DEPOSITS_SDL_SHOTS or the source
// tree's build/shots), beside the game's own output (game.log) and its engine log
// (state/deposits/game.log). A step that fails throws
// ScreenDriverError naming the step, what was expected on screen, what the screen showed and
// the screenshot.
//
//   testing_support::GameStart start;
//   start.name = "free-level";
//   start.executable = kGame;
//   ScreenDriver game(start);
//   game.ClickText("Start");                 // waits for it, presses it, keeps a shot
//   game.WaitForScene("Menu");
//   const base::ScreenElement money = game.FindTextContaining("¥");
//   game.Key("Escape");
//   game.CloseWindow();
//   EXPECT_EQ(game.WaitForExit(), 0);
//
// Not thread-safe; one driver drives one game.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/screen_command.h"
#include "base/screen_record.h"

namespace testing_support {

class ScreenDriverError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct GameStart {
  std::string name;                  // the play-through's: its folder of shots
  std::filesystem::path executable;  // the game
  std::vector<std::string> args;     // besides --automation
  // Set for the game (LANG, ...); a value "" removes the variable.
  std::vector<std::pair<std::string, std::string>> environment;
  // The game's user folder ($XDG_DATA_HOME): empty for a fresh one that goes with the driver.
  std::filesystem::path dataHome;
  // Where the game starts (it finds its data from there or from beside itself); empty: the
  // source tree's root.
  std::filesystem::path workingFolder;
  // How long the game may take to open its window.
  double startSeconds = 120.0;
  // Beyond a command's own time, how long the game may take to answer it (a slow frame of a
  // sanitized build loading a scene).
  double answerSlack = 60.0;
  // A virtual display of its own (Xvfb, 1280 x 1024), so that play-throughs run side by side
  // without one window taking another's focus; without Xvfb installed, the test's display.
  bool ownDisplay = true;
  // Every input step keeps a shot of what followed it; a caller that keeps its own shots (the
  // screen crawl) turns that off.
  bool shotEveryStep = true;
};

class ScreenDriver {
 public:
  // Starts the game and connects; throws ScreenDriverError when it does not come up.
  explicit ScreenDriver(GameStart start);
  // A game still running is closed (its window's close button), then killed if it hangs.
  ~ScreenDriver();
  ScreenDriver(const ScreenDriver&) = delete;
  ScreenDriver& operator=(const ScreenDriver&) = delete;

  // The record of the next frame drawn; with `views`, its views too (base/screen_record.h).
  base::ScreenRecord Record(bool views = false);
  // The last record a step saw.
  const base::ScreenRecord& last() const { return last_; }

  // Waits until a text shows, exactly or containing `part`, and gives its element: of several,
  // the top-most one a press reaches, else the top-most.
  base::ScreenElement FindText(std::string_view text, double seconds = kWait);
  base::ScreenElement FindTextContaining(std::string_view part, double seconds = kWait);
  // Whether a text shows in the next frame (no waiting, no failure).
  bool Shows(std::string_view text);
  void WaitForText(std::string_view text, double seconds = kWait);
  void WaitForTextGone(std::string_view text, double seconds = kWait);
  void WaitForScene(std::string_view scene, double seconds = kWait);
  // The record once the screen holds still: a frame shows the same texts in the same places, each
  // as reachable, as the frame `frames` frames before it (a panel done opening, a request
  // answered), or on frames slower than ten a second, the same for as long as those frames take
  // at ten a second; after `seconds` of real time the last frame's, without failing.
  base::ScreenRecord WaitUntilStill(int32_t frames, double seconds);

  // The left button at the middle of what shows of the element; fails, naming what covers it
  // there, when a press would not reach its control.
  void Click(const base::ScreenElement& element);
  void ClickText(std::string_view text, double seconds = kWait);
  // A press, moves and a release, in window pixels.
  void Drag(float fromX, float fromY, float toX, float toY, int32_t steps = 8);
  void Click(float x, float y);
  void Move(float x, float y);
  // The left button held down where the pointer is, and let go: a drag made of moves between.
  void Press();
  void Release();
  // The wheel turned by `notches` (positive: away from the player, zooming in) at (x, y).
  void Wheel(float x, float y, float notches);
  // A key by the engine's name ("Escape", "X", "Space"): pressed and released, or held.
  void Key(std::string_view key);
  void KeyDown(std::string_view key);
  void KeyUp(std::string_view key);
  void Type(std::string_view text);
  // `frames` frames drawn.
  void Frames(int32_t frames);
  // The window's pixels now, as <NN>-<name>.png in the play-through's folder.
  std::filesystem::path Shot(std::string_view name);
  // The game's time `rate` times as fast as real time from the next frame on (1: as a player's),
  // each frame the same step of game time: to wait out what the game does in real time.
  void Pace(float rate);
  // The window resized as a person drags its border, in pixels.
  void Resize(int32_t width, int32_t height);
  // The window's close button.
  void CloseWindow();
  // Waits for the game to end; its exit status (128 + the signal when killed).
  int WaitForExit(double seconds = 60.0);
  bool running() const { return pid_ > 0; }

  // The game's output so far (its standard output and error).
  std::string Output() const;
  const std::filesystem::path& shotsFolder() const { return folder_; }

  static constexpr double kWait = 20.0;

  // Whether a game can open its window here: Xvfb is installed (each driver starts its own), or
  // the test has a display; `why` says what is missing.
  static bool CanOpenWindows(std::string* why);

 private:
  base::ScreenReply Send(const base::ScreenCommand& command, const std::string& step,
                         double seconds);
  [[noreturn]] void Fail(const std::string& step, const std::string& expected);
  std::string Step(std::string_view what);
  base::ScreenElement Find(std::string_view text, bool contains, double seconds);
  void Input(const base::ScreenCommand& command, std::string_view what);
  void Reap(bool wait, double seconds);
  // Starts Xvfb on a free display; its name (":12"), or "" when there is no Xvfb.
  std::string StartDisplay();

  GameStart start_;
  std::filesystem::path folder_;
  std::filesystem::path socket_;
  std::filesystem::path ownHome_;
  pid_t pid_ = -1;
  pid_t display_ = -1;
  int exitStatus_ = -1;
  int fd_ = -1;
  std::string pending_;
  // Commands given up on whose answers are still to come (and to be skipped when they do).
  int32_t unanswered_ = 0;
  bool failing_ = false;  // taking a failed step's shot
  int32_t steps_ = 0;
  base::ScreenRecord last_;
};

// The folder of every play-through's shots: $DEPOSITS_SDL_SHOTS, else the source tree's
// build/shots.
std::filesystem::path ShotsRoot();

// What a record shows, for a failure's message: the scene and the texts on screen, top-most
// last, each once.
std::string DescribeScreen(const base::ScreenRecord& record);

}  // namespace testing_support
