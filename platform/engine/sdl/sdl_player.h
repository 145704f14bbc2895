#pragma once

// Playing the game in a window: what apps/game needs to choose between a window and a headless
// run, and to run frames in the window. A Player opens the window (data/engine/sdl.json) and
// installs into the engine the SDL renderer, the font's text metrics, the input and the sound;
// each frame it takes the window's events, steps the engine, lets the sound follow the sources,
// applies a resolution the game asked for, and shows the frame. Closing the window quits the
// game; the window resizes, and the engine's Screen (size and dots per inch) follows it.
//
// apps/game, in a few lines:
//
//   Engine engine(config);
//   RegisterScenes();
//   const sdl::PlayMode mode = sdl::ChoosePlayMode(argc, argv);  // --headless, or no display
//   if (mode.window) {
//     sdl::PlayInWindow(engine);  // until the game quits or the window closes
//   } else {
//     std::cout << "headless (" << mode.reason << ")\n";
//     engine.Boot();
//     engine.RunRealTime();
//   }
//
// A Player is made after the engine and goes before it.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/core/engine.h"
#include "platform/engine/sdl/sdl_audio.h"
#include "platform/engine/sdl/sdl_input.h"
#include "platform/engine/sdl/sdl_renderer.h"
#include "platform/engine/sdl/sdl_settings.h"
#include "platform/engine/sdl/sdl_window.h"

namespace platform::engine::sdl {

struct PlayMode {
  bool window = false;
  std::string reason;  // why not in a window: "--headless", or the display that is missing
};

// A window unless `headlessAsked` (--headless) or no display is present.
PlayMode ChoosePlayMode(bool headlessAsked);
// The same with --headless looked for among the program's arguments.
PlayMode ChoosePlayMode(int argc, const char* const argv[]);

// Something that runs beside each frame in the window (the test-automation channel): before the
// window's events are taken, and once the frame is drawn, before it is shown.
class FrameHook {
 public:
  virtual ~FrameHook() = default;
  virtual void BeforeFrame() = 0;
  virtual void FrameDrawn() = 0;
};

// A layer drawn over the engine's frame in the same window, which sees the window's input first
// (apps/game puts the phone layer's views there). A frame that neither the engine nor the layer
// changed is not drawn: the window keeps the pixels of the one shown, layer and all.
class WindowLayer : public EventFilter {
 public:
  // Asked once in each frame, just before the engine draws it (after its updates): lays out what
  // the layer draws over this frame and answers whether that differs from what it drew over the
  // frame shown (something laid out, changed, shown or hidden, an animation, a caret's blink, a
  // press held). If so, the engine's frame is drawn in full under it.
  virtual bool Prepare() = 0;
  // Once the engine has stepped, before the frame hook's FrameDrawn and before the frame is
  // shown: draws what Prepare laid out when `frameDrawn` (the engine drew its frame anew, over
  // the layer's pixels), and hands on what shows, drawn or kept (the screen record).
  virtual void DrawOver(bool frameDrawn) = 0;
};

class Player {
 public:
  // Throws std::runtime_error when the window does not open. Without a sound device the game
  // plays silent (a warning says why); without a font file, without texts.
  Player(Engine& engine, const SdlSettings& settings, const WindowOptions& window);
  Player(Engine& engine, const SdlSettings& settings)
      : Player(engine, settings, WindowOptions::From(settings)) {}
  ~Player();  // the engine goes back to drawing nothing and playing nothing
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // One frame of `realDelta` seconds (times the time rate); false once the game has quit.
  bool Frame(double realDelta);
  // Frames on the engine's clock at Application::targetFrameRate (60 when unset) until the game
  // quits or the window closes.
  void Run();
  // The game's time runs `rate` times as fast as real time (1: as a player's): each frame takes
  // the same step of game time, and Run draws them `rate` times as often. A testing aid, to
  // wait out a wait the game makes in real time (the automation channel's pace).
  void SetTimeRate(double rate) { timeRate_ = rate; }
  double timeRate() const { return timeRate_; }

  // Runs `hook` beside every frame from now on (null: none); the hook outlives its use.
  void SetHook(FrameHook* hook) { hook_ = hook; }
  // Draws `layer` over every frame and offers it the window's events first (null: none); the
  // layer outlives its use.
  void SetLayer(WindowLayer* layer);

  Window& window() { return *window_; }
  SdlRenderer& renderer() { return *renderer_; }
  SdlInput& input() { return *input_; }
  SdlAudio* audio() { return audio_.get(); }  // null without a device

 private:
  void FollowScreenRequests();
  // Frame step 13, before the engine draws: the layer lays out its frame; when it changed, the
  // engine's frame is drawn in full under it.
  void PrepareLayer();

  Engine& engine_;
  std::unique_ptr<Window> window_;
  std::shared_ptr<SdlRenderer> renderer_;
  std::unique_ptr<SdlInput> input_;
  std::shared_ptr<SdlAudio> audio_;
  Resolution requested_;
  FullScreenMode requestedMode_ = FullScreenMode::Windowed;
  FrameHook* hook_ = nullptr;
  double timeRate_ = 1.0;
  WindowLayer* layer_ = nullptr;
  base::Subscription layerHook_;
};

// How a run in a window goes beyond the defaults.
struct PlayOptions {
  // A test process drives the game through this socket (sdl::AutomationServer); empty: none.
  std::filesystem::path automation;
  // Makes the layer drawn over the game's frames, once the window is open (empty: none).
  std::function<std::unique_ptr<WindowLayer>(Player&)> layer;
};

// The whole of a run in a window: a Player with the settings under the engine's data root, the
// engine booted at `firstScene` (its first registered scene when empty) after it, so that texts
// measure with its font, and frames until the game quits or the window closes. Throws
// std::runtime_error when the window (or the automation channel asked for) does not open.
void PlayInWindow(Engine& engine, std::string_view firstScene = {},
                  const PlayOptions& options = {});

}  // namespace platform::engine::sdl
