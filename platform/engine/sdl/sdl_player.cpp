#include "platform/engine/sdl/sdl_player.h"

#include <SDL.h>

#include <string>
#include <string_view>

#include "platform/engine/audio/audio_backend.h"
#include "platform/engine/core/application.h"
#include "platform/engine/core/clock.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/render/render_system.h"
#include "platform/engine/sdl/automation_server.h"
#include "platform/engine/sdl/sdl_locale.h"
#include "platform/engine/ui/font_metrics.h"
#include "platform/engine/ui/screen_probe.h"

namespace platform::engine::sdl {

PlayMode ChoosePlayMode(bool headlessAsked) {
  PlayMode mode;
  if (headlessAsked) {
    mode.reason = "--headless";
    return mode;
  }
  mode.window = DisplayAvailable(&mode.reason);
  return mode;
}

PlayMode ChoosePlayMode(int argc, const char* const argv[]) {
  bool headless = false;
  for (int i = 1; i < argc; ++i) headless = headless || std::string_view(argv[i]) == "--headless";
  return ChoosePlayMode(headless);
}

Player::Player(Engine& engine, const SdlSettings& settings, const WindowOptions& window)
    : engine_(engine), window_(std::make_unique<Window>(window)) {
  if (const char* driver = SDL_GetCurrentVideoDriver();
      driver != nullptr && !window_->offscreen()) {
    Debug::Log(std::string("Player: the window shows through SDL's ") + driver + " video");
  }
  std::shared_ptr<FontSet> fonts = FontSet::Open(settings.fonts);
  if (fonts) FontMetrics::Set(std::make_shared<TtfFontMetrics>(fonts));
  renderer_ = std::make_shared<SdlRenderer>(window_->renderer(), fonts);
  Rendering::SetRenderer(renderer_);
  input_ = std::make_unique<SdlInput>(*window_);
  std::string why;
  audio_ = SdlAudio::Open(settings, &why);
  if (audio_) {
    Audio::SetBackend(audio_);
  } else {
    Debug::LogWarning("Player: the game plays silent (" + why + ")");
  }
  ScreenState& screen = engine_.screen();
  screen.Resize(window_->pixelWidth(), window_->pixelHeight());
  screen.dpi = window_->dpi();
  screen.mode = FullScreenMode::Windowed;
  screen.resolutions = window_->resolutions();
  requested_ = {screen.width, screen.height, 60};
  // The desktop's language is the device's, as the display is; its pointer is a mouse.
  engine_.application().systemLanguage = DesktopLanguage();
  engine_.input().mousePresent = true;
  // The last step before the render: what the layer draws is known (the frame's updates ran,
  // the phone's main queue among them) before the renderer decides to keep the frame shown.
  layerHook_ = engine_.frameHook(platform::engine::FrameHook::UiLayout).Subscribe([this] {
    PrepareLayer();
  });
}

Player::~Player() {
  if (Engine::HasCurrent()) {
    Rendering::SetRenderer(nullptr);
    if (audio_) Audio::SetBackend(nullptr);
  }
  audio_.reset();
  input_.reset();
  renderer_.reset();  // before the window: it frees its textures
  window_.reset();
}

void Player::FollowScreenRequests() {
  // Screen::SetResolution changed the engine's screen (frame step 1); the window follows. A
  // size the window then takes comes back through its resize event.
  const ScreenState& screen = engine_.screen();
  const bool differs =
      screen.width != window_->pixelWidth() || screen.height != window_->pixelHeight();
  if (!differs && screen.mode == requestedMode_) {
    requested_ = {screen.width, screen.height, 60};  // the window's own size (a user's resize)
    return;
  }
  // Asked for already: the window did what it could.
  if (screen.width == requested_.width && screen.height == requested_.height &&
      screen.mode == requestedMode_) {
    return;
  }
  requested_ = {screen.width, screen.height, 60};
  requestedMode_ = screen.mode;
  window_->Apply(screen.width, screen.height, screen.mode);
}

void Player::SetLayer(WindowLayer* layer) {
  // The pixels of a layer that goes stay in a kept frame: the next one is drawn.
  if (layer != layer_) renderer_->RedrawAll();
  layer_ = layer;
}

void Player::PrepareLayer() {
  // A frame equal to the one shown is kept, with the layer's pixels over it: the layer's own
  // drawing would pile up on them, so a layer that changed has the frame drawn anew.
  if (layer_ != nullptr && layer_->Prepare()) renderer_->RedrawAll();
}

bool Player::Frame(double realDelta) {
  if (hook_ != nullptr) hook_->BeforeFrame();
  input_->Poll(engine_, layer_);
  // A frame equal to the one shown is not drawn again, but when the window was uncovered.
  if (input_->TakeExposed()) renderer_->RedrawAll();
  // What the screen probe records is placed in the drawable's pixels.
  ScreenProbe::Get().SetTargetSize(window_->pixelWidth(), window_->pixelHeight());
  const bool going = engine_.Step(realDelta * timeRate_);
  if (!going) return false;
  FollowScreenRequests();
  if (audio_) audio_->Follow(Audio::Voices());
  // Nothing is drawn over a kept frame: the layer's pixels in it are this frame's.
  if (layer_ != nullptr) layer_->DrawOver(!renderer_->FrameKept());
  if (hook_ != nullptr) hook_->FrameDrawn();
  renderer_->Present();
  return true;
}

void Player::Run() {
  std::shared_ptr<IClock> clock = engine_.config().clock;
  if (!clock) clock = std::make_shared<SteadyClock>();
  double last = clock->Now();
  while (true) {
    const double now = clock->Now();
    if (!Frame(now - last)) break;
    last = now;
    const int32_t fps = Application::targetFrameRate() > 0 ? Application::targetFrameRate() : 60;
    clock->SleepUntil(now + 1.0 / (fps * timeRate_));
  }
}

void PlayInWindow(Engine& engine, std::string_view firstScene, const PlayOptions& options) {
  Player player(engine, SdlSettings::Load(engine.config().dataRoot));
  std::unique_ptr<WindowLayer> layer = options.layer ? options.layer(player) : nullptr;
  player.SetLayer(layer.get());
  std::optional<AutomationServer> automation;
  if (!options.automation.empty()) {
    automation.emplace(player, options.automation);
    player.SetHook(&*automation);
  }
  engine.Boot(firstScene);
  player.Run();
  player.SetHook(nullptr);
  player.SetLayer(nullptr);
}

}  // namespace platform::engine::sdl
