#pragma once

// The account SDK's panels in the game's window, as on the phone: the phone layer's window
// backend over the engine's frame in the engine's window, with the window's input offered to the
// panels first, and what they drew added to the engine's screen record (layer "phone"), so that a
// test driving the game sees both. main() makes it for every run in a window.
//
//   PlayOptions play;
//   play.layer = [&](sdl::Player& p) { return std::make_unique<PhoneWindowLayer>(p, fonts); };

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/sdl/sdl_player.h"

namespace platform::phone::sdl {
class PhoneWindowBackend;
}

namespace game {

class PhoneWindowLayer final : public platform::engine::sdl::WindowLayer {
 public:
  PhoneWindowLayer(platform::engine::sdl::Player& player, const std::vector<std::string>& fonts);
  ~PhoneWindowLayer() override;
  PhoneWindowLayer(const PhoneWindowLayer&) = delete;
  PhoneWindowLayer& operator=(const PhoneWindowLayer&) = delete;

  bool TakeEvent(const SDL_Event& event) override;
  bool Prepare() override;
  void DrawOver(bool frameDrawn) override;
  platform::phone::sdl::PhoneWindowBackend& backend() { return *backend_; }

 private:
  std::unique_ptr<platform::phone::sdl::PhoneWindowBackend> backend_;
};

}  // namespace game
