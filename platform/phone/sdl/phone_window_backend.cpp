/*
 * Joins the phone's windows to one SDL renderer and its input. The constructor sets up fonts, text
 * measurer, renderer and input; one interaction state serves the last two, so an edit begun by an
 * event reaches the next frame. Each Prepare refits the screen to the output, gathers the window
 * trees, has the renderer walk them and hands the same trees to the input, so presses are tested
 * against what was laid out.
 */
#include "platform/phone/sdl/phone_window_backend.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>

#include "base/logging.h"
#include "platform/phone/keyboard.h"
#include "platform/phone/screen.h"
#include "platform/phone/sdl/phone_fonts.h"
#include "platform/phone/sdl/ttf_text_measurer.h"
#include "platform/phone/text_field.h"
#include "platform/phone/text_measurer.h"
#include "platform/phone/view_controller.h"
#include "platform/phone/window.h"

namespace platform::phone::sdl {
namespace {

// The phone's screen with its long side across (the game is landscape).
Size LandscapeScreen() {
  // Bounds of 414 x 896 come out as 896 x 414; bounds already landscape stay as they are.
  const Screen::Size s = Screen::Bounds();
  return {std::max(s.width, s.height), std::min(s.width, s.height)};
}

}  // namespace

PhoneWindowBackend::PhoneWindowBackend(SDL_Window* window, SDL_Renderer* renderer,
                                       const std::vector<std::string>& fontFiles)
    : window_(window), sdlRenderer_(renderer), start_(Now()) {
  fonts_ = PhoneFonts::Open(fontFiles);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  map_ = PointMapping::Fit(LandscapeScreen(), w, h);
  if (fonts_) {
    measurer_ = std::make_unique<TtfTextMeasurer>(fonts_, map_.scale);
    SetTextMeasurer(measurer_.get());
  }
  renderer_ = std::make_unique<PhoneViewRenderer>(renderer, fonts_);
  input_ = std::make_unique<PhoneInput>(state_);
  // Read before it is switched off, so that the destructor can put it back.
  keyboardAutoShow_ = Keyboard::AutoShow();
  Keyboard::SetAutoShow(false);
  if (Window::KeyWindow() == nullptr) {
    const Size screen = LandscapeScreen();
    gameWindow_ = std::make_shared<Window>(Rect{0, 0, screen.width, screen.height});
    gameWindow_->SetIdentifier("GameWindow");
    auto game = std::make_shared<ViewController>();
    gameWindow_->SetRootViewController(game);
    game->GetView()->SetIdentifier("GameView");
    gameWindow_->MakeKeyAndVisible();
  }
  base::GetLogger("PhoneWindowBackend")
      ->info("phone views in the window at {:.2f} pixels per point", map_.scale);
}

PhoneWindowBackend::~PhoneWindowBackend() {
  held_.clear();
  input_.reset();
  renderer_.reset();
  // The installed measurer is a raw pointer to measurer_, so it is uninstalled before that member
  // is destroyed.
  if (measurer_) SetTextMeasurer(nullptr);
  Keyboard::SetAutoShow(keyboardAutoShow_);
}

double PhoneWindowBackend::Now() const {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count() - start_;
}

bool PhoneWindowBackend::TakeEvent(const SDL_Event& event) { return input_->Take(event, Now()); }

bool PhoneWindowBackend::Prepare() {
  const double now = Now();
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
  map_ = PointMapping::Fit(LandscapeScreen(), w, h);
  // Set before the trees are walked, so text is measured at this frame's scale even after a
  // resize.
  if (measurer_) measurer_->SetPixelsPerPoint(map_.scale);
  input_->Frame(now);

  std::vector<std::shared_ptr<View>> held;
  std::vector<PhoneViewRenderer::Root> roots;
  for (const std::shared_ptr<Window>& window : Window::Windows()) {
    held.push_back(window);
    roots.push_back({window.get(), window->Frame().origin});
  }
  // The edited field's accessory bar, along the bottom of the screen.
  if (auto* field = dynamic_cast<TextField*>(state_.editing.lock().get())) {
    if (const std::shared_ptr<View>& bar = field->InputAccessoryView(); bar && !bar->Hidden()) {
      const Size screen = LandscapeScreen();
      held.push_back(bar);
      // Added after the windows, so it lies on top; a 44 point bar on a 414 point screen starts at
      // 370.
      roots.push_back({bar.get(), {0, screen.height - bar->Frame().Height()}});
    }
  }
  const bool changed = renderer_->Prepare(roots, map_, state_, now);
  // Output pixels per window unit: 2560 pixels across a 1280 wide window give 2; without a window
  // it stays 1.
  double density = 1;
  if (window_ != nullptr) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (ww > 0) density = static_cast<double>(w) / ww;
  }
  input_->SetScene(std::move(roots), map_, density, w, h);
  // Roots hold raw pointers, so the old trees are let go only once the input has the new scene.
  held_ = std::move(held);
  return changed;
}

void PhoneWindowBackend::DrawPrepared() { renderer_->DrawPrepared(); }

}  // namespace platform::phone::sdl
