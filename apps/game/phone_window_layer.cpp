/*
 * Forwards the window's events and frame steps to one backend built on the player's own window and
 * renderer; only DrawOver adds logic, keeping drawing and recording apart.
 */
#include "apps/game/phone_window_layer.h"

#include "platform/engine/ui/screen_probe.h"
#include "platform/phone/sdl/phone_window_backend.h"

namespace game {

PhoneWindowLayer::PhoneWindowLayer(platform::engine::sdl::Player& player,
                                   const std::vector<std::string>& fonts)
    : backend_(std::make_unique<platform::phone::sdl::PhoneWindowBackend>(
          player.window().window(), player.window().renderer(), fonts)) {}

// Defined here, where PhoneWindowBackend is a complete type: the header only declares it, and
// unique_ptr could not delete it there.
PhoneWindowLayer::~PhoneWindowLayer() = default;

bool PhoneWindowLayer::TakeEvent(const SDL_Event& event) { return backend_->TakeEvent(event); }

bool PhoneWindowLayer::Prepare() { return backend_->Prepare(); }

void PhoneWindowLayer::DrawOver(bool frameDrawn) {
  // With frameDrawn false the window still holds the panels' pixels from before.
  if (frameDrawn) backend_->DrawPrepared();
  // A kept frame shows the panels as laid out: the record has them either way.
  platform::engine::ScreenProbe& probe = platform::engine::ScreenProbe::Get();
  if (!probe.recording()) return;
  // The press test captures this, so it must not be called once the layer is destroyed.
  probe.AddLayer("phone", backend_->Elements(),
                 [this](float x, float y) { return backend_->TakesPressAt(x, y); });
}

}  // namespace game
