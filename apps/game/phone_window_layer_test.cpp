// The phone layer over the engine's frame in a real window (skipped without a display): a still
// panel over a still frame costs what the still frame costs (neither is drawn nor presented
// again, the window keeps its pixels), and what changes the panel (a label's text, a press held
// on a button) draws it again at once, over the frame drawn anew under it.

#include "apps/game/phone_window_layer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/engine/render/png_codec.h"
#include "platform/engine/sdl/sdl_player.h"
#include "platform/engine/sdl/sdl_settings.h"
#include "platform/engine/sdl/sdl_window.h"
#include "platform/phone/button.h"
#include "platform/phone/label.h"
#include "platform/phone/sdl/phone_window_backend.h"
#include "platform/phone/view_controller.h"
#include "platform/phone/window.h"
#include "testing/engine_fixture/engine_fixture.h"
#include "testing/phone_window/window_pixels.h"
#include "testing/source_tree/source_tree.h"

namespace game {
namespace {

namespace engine = platform::engine;
namespace phone = platform::phone;
namespace sdl = platform::engine::sdl;

class PhoneWindowLayerTest : public engine::EngineFixture {
 protected:
  void SetUp() override {
    std::string why;
    if (!sdl::DisplayAvailable(&why)) {
      if (std::getenv("DEPOSITS_REQUIRE_DISPLAY") != nullptr) FAIL() << why;
      GTEST_SKIP() << why << " (scripts/test runs this under Xvfb)";
    }
    phone::Window::ResetForTesting();
    sdl::SdlSettings settings;
    settings.renderDriver = "software";
    settings.vsync = false;
    sdl::WindowOptions options = sdl::WindowOptions::From(settings);
    options.width = 1280;
    options.height = 720;
    options.resizable = false;
    player_ = std::make_unique<sdl::Player>(engine(), settings, options);
    layer_ = std::make_unique<PhoneWindowLayer>(*player_, ::testing_support::WindowFontFiles());
    player_->SetLayer(layer_.get());

    // A card with a label and a button on the game's phone window.
    phone::View& game = *layer_->backend().GameWindow()->RootViewController()->GetView();
    auto card = std::make_shared<phone::View>(phone::Rect{250, 80, 400, 260});
    card->SetBackgroundColor(phone::Color::FromRgb255(240, 240, 240));
    label_ = std::make_shared<phone::Label>(phone::Rect{20, 20, 360, 60});
    label_->SetText("Welcome");
    label_->SetTextColor(phone::Color::FromRgb255(20, 20, 20));
    card->AddSubview(label_);
    button_ = phone::Button::Make();
    button_->SetFrame({100, 160, 200, 60});
    button_->SetTitle("Go", phone::kControlStateNormal);
    button_->SetTitleColor(phone::Color::WhiteColor(), phone::kControlStateNormal);
    button_->SetTitleColor(phone::Color::FromRgb255(255, 220, 0), phone::kControlStateHighlighted);
    button_->SetBackgroundColor(phone::Color::FromRgb255(102, 69, 234));
    card->AddSubview(button_);
    game.AddSubview(card);
    Frames(3);  // the window's own first events (shown, exposed, the pointer's place)
  }
  void TearDown() override {
    if (player_) player_->SetLayer(nullptr);
    layer_.reset();
    player_.reset();
    phone::Window::ResetForTesting();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) player_->Frame(kFrame);
  }
  // Frames the engine kept, and frames the phone layer drew, since the fixture was made.
  int64_t Kept() const { return player_->renderer().stats().framesUnchanged; }
  int64_t LayerDraws() const { return layer_->backend().renderer().stats().frames; }
  engine::DecodedImage Screen() const { return player_->renderer().ReadScreen(); }
  // The window pixel of a phone point (the views' mapping into the window).
  double XOf(double points) const { return layer_->backend().Mapping().X(points); }
  double YOf(double points) const { return layer_->backend().Mapping().Y(points); }
  // The still panel: `n` frames neither drawn nor presented, the window as it was.
  void ExpectStill(int n) {
    const int64_t kept = Kept();
    const int64_t draws = LayerDraws();
    const engine::DecodedImage before = Screen();
    Frames(n);
    EXPECT_EQ(Kept(), kept + n);
    EXPECT_EQ(LayerDraws(), draws);
    EXPECT_TRUE(Screen().rgba == before.rgba);
  }
  // The next frame draws the panel over a frame drawn anew; whether the window's pixels changed.
  bool DrawsOnce() {
    const int64_t kept = Kept();
    const int64_t draws = LayerDraws();
    const engine::DecodedImage before = Screen();
    Frames(1);
    EXPECT_EQ(Kept(), kept);
    EXPECT_EQ(LayerDraws(), draws + 1);
    return !(Screen().rgba == before.rgba);
  }

  std::unique_ptr<sdl::Player> player_;
  std::unique_ptr<PhoneWindowLayer> layer_;
  std::shared_ptr<phone::Label> label_;
  std::shared_ptr<phone::Button> button_;
};

TEST_F(PhoneWindowLayerTest, AStillPanelIsNotDrawnAgainAndAChangeDrawsItAtOnce) {
  ExpectStill(5);

  label_->SetText("Welcome back");
  EXPECT_TRUE(DrawsOnce());
  ExpectStill(5);

  // Held down, the button's title turns yellow; released, white again.
  ::testing_support::WindowPixels mouse(player_->window().window(), player_->window().renderer());
  const double x = XOf(250 + 100 + 100);
  const double y = YOf(80 + 160 + 30);
  mouse.PushPress(x, y);
  EXPECT_TRUE(DrawsOnce());
  ASSERT_TRUE(button_->Highlighted());
  ExpectStill(3);
  mouse.PushRelease(x, y);
  EXPECT_TRUE(DrawsOnce());
  EXPECT_FALSE(button_->Highlighted());
  ExpectStill(3);

  // Hidden, the panel leaves the frame under it drawn without it.
  label_->Superview()->SetHidden(true);
  EXPECT_TRUE(DrawsOnce());
  const engine::DecodedImage bare = Screen();
  ExpectStill(3);
  player_->SetLayer(nullptr);
  Frames(1);
  EXPECT_TRUE(Screen().rgba == bare.rgba);
}

}  // namespace
}  // namespace game
