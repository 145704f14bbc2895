#include "platform/phone/sdl/phone_window_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "platform/phone/alert_controller.h"
#include "platform/phone/attributed_string.h"
#include "platform/phone/button.h"
#include "platform/phone/image.h"
#include "platform/phone/image_view.h"
#include "platform/phone/label.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/sdl/phone_fonts.h"
#include "platform/phone/sdl/ttf_text_measurer.h"
#include "platform/phone/table_view.h"
#include "platform/phone/text_field.h"
#include "platform/phone/toolbar.h"
#include "platform/phone/view_controller.h"
#include "platform/phone/web_view.h"
#include "platform/phone/window.h"
#include "testing/phone_fixture/phone_test_environment.h"
#include "testing/source_tree/source_tree.h"

namespace platform::phone::sdl {
namespace {

using testing_support::PhoneTestEnvironment;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// A 1280 x 720 target in memory with a dark grey "game frame", and the backend over it; the
// phone's screen (896 x 414 points) fits it at 1280 / 896 pixels a point, 64 pixels down.
class Stage {
 public:
  Stage()
      : surface_(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer_(SDL_CreateSoftwareRenderer(surface_)) {
    Window::ResetForTesting();
    backend_ = std::make_unique<PhoneWindowBackend>(nullptr, renderer_,
                                                    ::testing_support::WindowFontFiles());
    // As in a window: a still panel draws from kept pixels.
    backend_->renderer().SetSurface(surface_);
  }
  ~Stage() {
    backend_.reset();
    Window::ResetForTesting();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  PhoneWindowBackend& backend() { return *backend_; }
  View& game() { return *backend_->GameWindow()->RootViewController()->GetView(); }
  void Frame() {
    MainRunLoop::Shared().Pump();
    SDL_SetRenderDrawColor(renderer_, 40, 40, 40, 255);
    SDL_RenderClear(renderer_);
    backend_->Draw();
    SDL_RenderFlush(renderer_);
  }
  // A frame over a game frame of its own (`seed` varies it in every channel of every pixel).
  void FrameOver(uint32_t seed) {
    MainRunLoop::Shared().Pump();
    for (int y = 0; y < kHeight; ++y) {
      auto* row = static_cast<uint8_t*>(surface_->pixels) +
                  static_cast<std::ptrdiff_t>(y) * surface_->pitch;
      for (int x = 0; x < kWidth; ++x) {
        const uint32_t v = (static_cast<uint32_t>(x) * 2654435761u) ^
                           (static_cast<uint32_t>(y) * 40503u) ^ (seed * 2246822519u);
        std::memcpy(row + static_cast<std::ptrdiff_t>(x) * 4, &v, 4);
      }
    }
    backend_->Draw();
    SDL_RenderFlush(renderer_);
  }
  std::vector<uint8_t> Bytes() const {
    const auto* p = static_cast<const uint8_t*>(surface_->pixels);
    return {p, p + static_cast<std::ptrdiff_t>(surface_->pitch) * kHeight};
  }
  SDL_Color Pixel(double x, double y) const {
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) +
                      static_cast<std::ptrdiff_t>(y) * surface_->pitch;
    uint32_t v;
    std::memcpy(&v, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
    SDL_Color c;
    SDL_GetRGBA(v, surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
  }
  // Window pixels of a point of the phone's screen.
  double X(double points) const { return backend_->Mapping().X(points); }
  double Y(double points) const { return backend_->Mapping().Y(points); }
  bool Send(SDL_Event e) { return backend_->TakeEvent(e); }
  bool Mouse(uint32_t type, double x, double y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = static_cast<int>(x);
      e.motion.y = static_cast<int>(y);
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = static_cast<int>(x);
      e.button.y = static_cast<int>(y);
    }
    return Send(e);
  }
  bool Click(double x, double y) {
    const bool down = Mouse(SDL_MOUSEBUTTONDOWN, x, y);
    const bool up = Mouse(SDL_MOUSEBUTTONUP, x, y);
    EXPECT_EQ(down, up);
    return down;
  }
  bool Key(SDL_Keycode key, uint16_t mod = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    const bool down = Send(e);
    e.type = SDL_KEYUP;
    EXPECT_EQ(Send(e), down);
    return down;
  }
  bool Type(const std::string& text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", text.c_str());
    return Send(e);
  }
  const base::ScreenElement* Find(const std::string& text) const {
    for (const base::ScreenElement& e : backend_->Elements()) {
      if (e.text && e.text->value == text) return &e;
    }
    return nullptr;
  }
  const base::ScreenElement* FindPath(const std::string& end) const {
    for (const base::ScreenElement& e : backend_->Elements()) {
      if (e.path.size() >= end.size() &&
          e.path.compare(e.path.size() - end.size(), end.size(), end) == 0) {
        return &e;
      }
    }
    return nullptr;
  }

 private:
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
  std::unique_ptr<PhoneWindowBackend> backend_;
};

std::shared_ptr<Button> MakeButton(const std::string& title, Rect frame, int* taps) {
  auto button = Button::Make();
  button->SetFrame(frame);
  button->SetTitle(title, kControlStateNormal);
  button->SetTitleColor(Color::WhiteColor(), kControlStateNormal);
  button->SetBackgroundColor(Color::FromRgb255(102, 69, 234));
  button->AddTarget(kControlEventTouchUpInside, [taps](Control&) { ++*taps; });
  return button;
}

bool Near(SDL_Color c, int r, int g, int b) {
  return std::abs(c.r - r) < 12 && std::abs(c.g - g) < 12 && std::abs(c.b - b) < 12;
}

TEST(PhoneWindowBackendTest, DrawsAPanelOverTheGameScaledAndRecordsIt) {
  PhoneTestEnvironment env;
  Stage stage;
  auto card = std::make_shared<View>(Rect{248, 57, 400, 300});
  card->SetIdentifier("card");
  card->SetBackgroundColor(Color::FromRgb255(250, 250, 250));
  card->GetLayer().cornerRadius = 20;
  card->GetLayer().borderWidth = 4;
  card->GetLayer().borderColor = Color::FromRgb255(255, 0, 0);
  auto title = std::make_shared<Label>(Rect{0, 20, 400, 30});
  title->SetText("账号登录 Sign in");
  title->SetFont(Font::BoldSystem(20));
  title->SetTextAlignment(TextAlignment::Center);
  card->AddSubview(title);
  int taps = 0;
  card->AddSubview(MakeButton("进入游戏", {100, 220, 200, 44}, &taps));
  // A clear press area says what a screen reader says for it.
  auto area = Button::Make();
  area->SetIdentifier("area");
  area->SetFrame({20, 120, 100, 40});
  area->SetAccessibilityLabel("输入短信验证码");
  card->AddSubview(area);
  auto hidden = std::make_shared<Label>(Rect{0, 100, 400, 30});
  hidden->SetText("never shown");
  hidden->SetHidden(true);
  card->AddSubview(hidden);
  stage.game().AddSubview(card);
  stage.Frame();

  // Points to pixels: the screen fits the window's width, centred down.
  EXPECT_NEAR(stage.backend().Mapping().scale, 1280.0 / 896, 1e-9);
  EXPECT_NEAR(stage.Y(0), 64, 1);
  // The game's frame around, the card's fill inside, its border, and a rounded corner that
  // leaves the game's frame showing.
  EXPECT_TRUE(Near(stage.Pixel(20, 20), 40, 40, 40));
  EXPECT_TRUE(Near(stage.Pixel(stage.X(448), stage.Y(150)), 250, 250, 250));
  EXPECT_TRUE(Near(stage.Pixel(stage.X(248) + 2, stage.Y(200)), 255, 0, 0));
  EXPECT_TRUE(Near(stage.Pixel(stage.X(248) + 1, stage.Y(57) + 1), 40, 40, 40));
  EXPECT_TRUE(Near(stage.Pixel(stage.X(248 + 104), stage.Y(57 + 223)), 102, 69, 234));

  const base::ScreenElement* t = stage.Find("账号登录 Sign in");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->layer, "phone");
  EXPECT_EQ(t->path, "GameWindow/GameView/card/Label");
  EXPECT_NEAR(t->rect.x, stage.X(248), 1);
  EXPECT_NEAR(t->rect.width, 400 * stage.backend().Mapping().scale, 1);
  EXPECT_TRUE(t->text->fits);
  EXPECT_FALSE(t->text->scrolls);
  EXPECT_NEAR(t->text->fontPixels, std::lround(20 * 1280.0 / 896), 0.5);
  // The glyphs are drawn: dark pixels in the title's line.
  int dark = 0;
  for (double x = t->text->extent.x; x < t->text->extent.Right(); x += 1) {
    if (stage.Pixel(x, t->text->extent.CentreY()).r < 128) ++dark;
  }
  EXPECT_GT(dark, 20);
  EXPECT_EQ(stage.Find("never shown"), nullptr);

  const base::ScreenElement* enter = stage.Find("进入游戏");
  ASSERT_NE(enter, nullptr);
  ASSERT_TRUE(enter->control);
  EXPECT_EQ(enter->control->kind, "button");
  EXPECT_TRUE(enter->reachable);
  EXPECT_EQ(enter->color.r, 255);
  EXPECT_EQ(enter->control->spoken, "");
  const base::ScreenElement* spoken = stage.FindPath("/card/area");
  ASSERT_NE(spoken, nullptr);
  ASSERT_TRUE(spoken->control);
  EXPECT_EQ(spoken->control->spoken, "输入短信验证码");
  // A press at the button's middle, as the record says, reaches it.
  EXPECT_TRUE(stage.Click(enter->visible.CentreX(), enter->visible.CentreY()));
  EXPECT_EQ(taps, 1);
}

TEST(PhoneWindowBackendTest, ABackdropOverThePhoneScreenDimsTheWholeWindow) {
  PhoneTestEnvironment env;
  Stage stage;
  // As the SDK lays its backdrop under a panel: a square of the screen's long side from its
  // origin, half-transparent black. In a 16:9 window the phone's 896 x 414 leaves bands above
  // and below; the dim covers them too, and every press is the backdrop's.
  auto backdrop = std::make_shared<View>(Rect{0, 0, 896, 896});
  backdrop->SetBackgroundColor(Color::FromRgb255(0, 0, 0, 0.5));
  stage.game().AddSubview(backdrop);
  stage.Frame();
  ASSERT_GT(stage.Y(0), 20);
  for (const auto& [x, y] : {std::pair{20.0, 10.0}, {640.0, 360.0}, {1270.0, 715.0}}) {
    EXPECT_TRUE(Near(stage.Pixel(x, y), 20, 20, 20)) << x << ", " << y;
  }
}

// A panel that stays as it is draws what does not depend on the game's frame from kept pixels,
// over a game frame that changes every frame: the bytes of each frame are those of drawing it in
// full, and whatever changes in the panel shows in the very next frame.
TEST(PhoneWindowBackendTest, AStillPanelDrawsTheSameBytesFromKeptPixels) {
  PhoneTestEnvironment env;
  Stage stage;
  auto backdrop = std::make_shared<View>(Rect{0, 0, 896, 896});
  backdrop->SetBackgroundColor(Color::FromRgb255(0, 0, 0, 0.4));
  auto card = std::make_shared<View>(Rect{248, 57, 400, 300});
  card->SetBackgroundColor(Color::WhiteColor());
  card->GetLayer().cornerRadius = 16;
  card->GetLayer().borderWidth = 2;
  card->GetLayer().borderColor = Color::FromRgb255(200, 30, 30, 0.8);
  auto title = std::make_shared<Label>(Rect{0, 20, 400, 30});
  title->SetText("账号登录 Sign in");
  title->SetFont(Font::BoldSystem(20));
  title->SetTextAlignment(TextAlignment::Center);
  card->AddSubview(title);
  auto terms = std::make_shared<Label>(Rect{20, 70, 360, 24});
  TextAttributes link;
  link.color = Color::FromRgb255(80, 60, 220);
  link.link = "https://terms.example";
  AttributedString text("I agree to ", {});
  text.Append(AttributedString("the terms", link));
  terms->SetAttributedText(text);
  card->AddSubview(terms);
  auto mark =
      std::make_shared<ImageView>(Image::Filled({40, 40}, 2, Color::FromRgb255(0, 160, 80, 0.6)));
  mark->SetFrame({20, 110, 40, 40});
  card->AddSubview(mark);
  int taps = 0;
  card->AddSubview(MakeButton("进入游戏", {100, 220, 200, 44}, &taps));
  // A badge over the card's corner: partly over the card, partly over the dimmed game.
  auto badge = std::make_shared<View>(Rect{-10, -10, 30, 30});
  badge->SetBackgroundColor(Color::FromRgb255(255, 200, 0, 0.7));
  badge->GetLayer().cornerRadius = 15;
  card->AddSubview(badge);
  stage.game().AddSubview(backdrop);
  stage.game().AddSubview(card);

  PhoneViewRenderer& renderer = stage.backend().renderer();
  uint32_t seed = 0;
  // One frame from kept pixels where it can, then the same frame in full over the same game
  // frame; true when both give the same bytes.
  const auto sameBothWays = [&] {
    ++seed;
    stage.FrameOver(seed);
    const std::vector<uint8_t> kept = stage.Bytes();
    renderer.SetKeepStill(false);
    stage.FrameOver(seed);
    renderer.SetKeepStill(true);
    return kept == stage.Bytes();
  };
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(sameBothWays()) << i;
  // The first frame is drawn in full; the second, the same, is kept and drawn from it.
  EXPECT_EQ(renderer.stats().keptTakes, 1);
  EXPECT_EQ(renderer.stats().keptFrames, 3);

  const std::vector<std::function<void()>> changes = {
      [&] { title->SetText("手机登录 Phone"); },
      [&] { backdrop->SetBackgroundColor(Color::FromRgb255(0, 0, 40, 0.6)); },
      [&] { mark->SetAlpha(0.5); },
      [&] {
        card->SetFrame({200, 40, 400, 300});
      },
      [&] { badge->SetHidden(true); },
  };
  for (std::size_t i = 0; i < changes.size(); ++i) {
    changes[i]();
    const int64_t keptBefore = renderer.stats().keptFrames;
    EXPECT_TRUE(sameBothWays()) << i;
    EXPECT_EQ(renderer.stats().keptFrames, keptBefore) << i;  // drawn in full at once
    EXPECT_TRUE(sameBothWays()) << i;
    EXPECT_EQ(renderer.stats().keptFrames, keptBefore + 1) << i;  // still again: kept
  }
  // The dim alone keeps nothing (every pixel shows the game through it), and is not tried again
  // while it stays.
  card->SetHidden(true);
  const int64_t takes = renderer.stats().keptTakes;
  const int64_t kept = renderer.stats().keptFrames;
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(sameBothWays()) << i;
  EXPECT_EQ(renderer.stats().keptTakes, takes + 1);
  EXPECT_EQ(renderer.stats().keptFrames, kept);
  EXPECT_EQ(stage.Find("手机登录 Phone"), nullptr);
}

// A text field being edited: a typed character and the caret it moves show in the next frame,
// not the kept one.
TEST(PhoneWindowBackendTest, ATypedCharacterShowsAtOnceOverAKeptPanel) {
  PhoneTestEnvironment env;
  Stage stage;
  auto field = std::make_shared<TextField>(Rect{200, 100, 300, 40});
  field->SetBackgroundColor(Color::WhiteColor());
  stage.game().AddSubview(field);
  stage.FrameOver(0);
  ASSERT_TRUE(stage.Click(stage.X(250), stage.Y(120)));
  ASSERT_TRUE(field->IsFirstResponder());
  EXPECT_TRUE(stage.Type("ad"));
  const PhoneViewRenderer::Stats& stats = stage.backend().renderer().stats();
  // Frames until one is kept (the caret's blink may change one on a slow machine).
  for (int i = 0; i < 20 && stats.keptFrames == 0; ++i) stage.FrameOver(1);
  ASSERT_GT(stats.keptFrames, 0);
  const int64_t kept = stats.keptFrames;
  EXPECT_TRUE(stage.Type("a"));
  stage.FrameOver(2);
  EXPECT_EQ(stats.keptFrames, kept);
  EXPECT_NE(stage.Find("ada"), nullptr);
}

// Laid out again, a panel that did not change says so (the window may keep its pixels); a
// changed text and the caret's blink in an edited field each say it changed, until drawn.
TEST(PhoneWindowBackendTest, APreparedFrameSaysWhetherItDrawsOtherPixelsThanTheOneDrawn) {
  PhoneTestEnvironment env;
  Stage stage;
  auto title = std::make_shared<Label>(Rect{200, 40, 300, 40});
  title->SetText("Sign in");
  title->SetTextColor(Color::WhiteColor());
  stage.game().AddSubview(title);
  auto field = std::make_shared<TextField>(Rect{200, 100, 300, 40});
  field->SetBackgroundColor(Color::WhiteColor());
  stage.game().AddSubview(field);
  PhoneWindowBackend& backend = stage.backend();
  EXPECT_TRUE(backend.Prepare());  // nothing drawn yet
  backend.DrawPrepared();
  EXPECT_FALSE(backend.Prepare());
  EXPECT_FALSE(backend.Prepare());  // not drawn in between: still the same as the one drawn
  title->SetText("Welcome");
  EXPECT_TRUE(backend.Prepare());
  EXPECT_TRUE(backend.Prepare());  // until drawn
  backend.DrawPrepared();
  EXPECT_FALSE(backend.Prepare());

  ASSERT_TRUE(stage.Click(stage.X(250), stage.Y(120)));
  ASSERT_TRUE(field->IsFirstResponder());
  // The caret shows for 0.6 s of each second from the click: over 1.5 s it goes and comes back,
  // each time changing the frame once; the frames between are still.
  int changes = 0;
  int still = 0;
  const uint64_t end = SDL_GetTicks64() + 1500;
  while (SDL_GetTicks64() < end) {
    if (backend.Prepare()) {
      ++changes;
      backend.DrawPrepared();
    } else {
      ++still;
    }
    SDL_Delay(10);
  }
  EXPECT_GE(changes, 3);  // the press that began the edit, the caret going and coming back
  EXPECT_LE(changes, 6);
  EXPECT_GT(still, changes);
}

// A label of styled text records the colour most of it is drawn in, not the label's own (which
// the runs override): a check of the text's contrast reads the record.
TEST(PhoneWindowBackendTest, AStyledLabelRecordsTheColourItsTextIsDrawnIn) {
  PhoneTestEnvironment env;
  Stage stage;
  auto label = std::make_shared<Label>(Rect{100, 100, 400, 30});
  label->SetTextColor(Color::WhiteColor());
  TextAttributes grey;
  grey.color = Color::FromRgb255(90, 90, 90);
  TextAttributes link;
  link.color = Color::FromRgb255(80, 60, 220);
  AttributedString text("I have read and agree to ", grey);
  text.Append(AttributedString("the terms", link));
  label->SetAttributedText(text);
  stage.game().AddSubview(label);
  stage.Frame();

  const base::ScreenElement* shown = stage.Find("I have read and agree to the terms");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->color.r, 90);
  EXPECT_EQ(shown->color.g, 90);
  EXPECT_EQ(shown->color.b, 90);
}

// The record holds a label's lines where the window breaks them, and a cut one's ellipsis.
TEST(PhoneWindowBackendTest, ALabelRecordsItsLinesAsDrawn) {
  PhoneTestEnvironment env;
  Stage stage;
  const std::string words = "Sign in with your account to keep your progress";
  auto wrapped = std::make_shared<Label>(Rect{100, 100, 120, 200});
  wrapped->SetNumberOfLines(0);
  wrapped->SetText(words);
  auto cut = std::make_shared<Label>(Rect{100, 400, 120, 30});
  cut->SetIdentifier("cut");
  cut->SetNumberOfLines(1);
  cut->SetText(words);
  stage.game().AddSubview(wrapped);
  stage.game().AddSubview(cut);
  stage.Frame();

  const base::ScreenElement* shown = stage.Find(words);
  ASSERT_NE(shown, nullptr);
  ASSERT_GE(shown->text->lines.size(), 3u);
  std::string joined;
  for (const std::string& line : shown->text->lines) joined += (joined.empty() ? "" : " ") + line;
  EXPECT_EQ(joined, words);
  const base::ScreenElement* shortened = stage.FindPath("cut");
  ASSERT_NE(shortened, nullptr);
  ASSERT_TRUE(shortened->text);
  ASSERT_EQ(shortened->text->lines.size(), 1u);
  EXPECT_TRUE(shortened->text->lines[0].ends_with("\u2026")) << shortened->text->lines[0];
  EXPECT_EQ(shortened->text->value, shortened->text->lines[0]);
}

// A label sized to its text while the window had another scale (the window's size changed
// since) shows the whole text: the rounding of its font's whole pixel size does not cut it.
TEST(PhoneWindowBackendTest, ALabelSizedToItsTextAtAnotherScaleShowsItWhole) {
  PhoneTestEnvironment env;
  Stage stage;
  const std::shared_ptr<PhoneFonts> fonts = PhoneFonts::Open(::testing_support::WindowFontFiles());
  ASSERT_TRUE(fonts);
  const TextMeasurer* drawn = &CurrentTextMeasurer();
  for (const double scale : {960.0 / 896, 1160.0 / 896, 1280.0 / 896}) {
    for (const char* text : {"亲爱的a**，欢迎回来！", "Welcome back, player1!"}) {
      SCOPED_TRACE(std::to_string(scale) + " " + text);
      auto label = std::make_shared<Label>();
      label->SetFont(Font::System(18));
      label->SetText(text);
      const TtfTextMeasurer sizedAt(fonts, scale);
      SetTextMeasurer(&sizedAt);
      label->SizeToFit();
      SetTextMeasurer(drawn);
      label->SetFrame({100, 100, label->Frame().Width(), label->Frame().Height()});
      stage.game().AddSubview(label);
      stage.Frame();
      const base::ScreenElement* shown = stage.Find(text);
      ASSERT_NE(shown, nullptr) << "cut short";
      EXPECT_TRUE(shown->text->fits);
      label->RemoveFromSuperview();
    }
  }
}

// A view wholly above the phone's screen (a banner waiting to slide in) is not drawn in the band
// the phone's shape leaves at the window's top; one that reaches onto the screen is.
TEST(PhoneWindowBackendTest, AViewOffThePhonesScreenIsNotDrawnInTheBandAroundIt) {
  PhoneTestEnvironment env;
  Stage stage;
  const double h = 60;
  auto above = std::make_shared<View>(Rect{100, -h, 300, h});
  above->SetIdentifier("above");
  above->SetBackgroundColor(Color::FromRgb255(255, 0, 0));
  auto reaching = std::make_shared<View>(Rect{500, -h / 2, 300, h});
  reaching->SetIdentifier("reaching");
  reaching->SetBackgroundColor(Color::FromRgb255(0, 0, 255));
  stage.game().AddSubview(above);
  stage.game().AddSubview(reaching);
  stage.Frame();
  EXPECT_TRUE(Near(stage.Pixel(stage.X(250), stage.Y(-h / 2)), 40, 40, 40)) << "drawn in the band";
  const base::ScreenElement* shown = stage.FindPath("/above");
  EXPECT_TRUE(shown == nullptr || shown->visible.Empty());
  EXPECT_TRUE(Near(stage.Pixel(stage.X(650), stage.Y(h / 4)), 0, 0, 255));
  ASSERT_NE(stage.FindPath("/reaching"), nullptr);
}

// What a view draws stays on the phone's screen: the part of it past the screen's edge leaves the
// game showing in the band around it, alone or under a dimming backdrop (which still dims the
// band).
TEST(PhoneWindowBackendTest, AViewPartlyPastThePhonesScreenDrawsNoPixelInTheBand) {
  struct Probe {
    double x, y;  // phone points
    int r, g, b;
  };
  struct Case {
    const char* name;
    std::function<std::shared_ptr<View>()> make;
    std::vector<Probe> probes;
  };
  const auto square = [](Rect frame, Color color) {
    auto view = std::make_shared<View>(frame);
    view->SetBackgroundColor(color);
    return view;
  };
  const Case cases[] = {
      {"over the top edge",
       [&] {
         return square({500, -30, 300, 60}, Color::FromRgb255(0, 0, 255));
       },
       {{650, -15, 40, 40, 40}, {650, 15, 0, 0, 255}}},
      {"a white page over the whole screen",
       [&] {
         return square({0, 0, 896, 414}, Color::WhiteColor());
       },
       {{448, -10, 40, 40, 40}, {448, 424, 40, 40, 40}, {448, 200, 255, 255, 255}}},
      {"an image over the bottom edge",
       [] {
         return std::make_shared<ImageView>(
             Image::Filled({100, 60}, 1, Color::FromRgb255(0, 200, 0)));
       },
       {{150, 430, 40, 40, 40}, {150, 400, 0, 200, 0}}},
      {"a child past its parent's screen-wide frame",
       [&] {
         auto parent = square({0, 300, 896, 114}, Color::FromRgb255(200, 0, 0));
         parent->AddSubview(square({100, 50, 200, 100}, Color::FromRgb255(0, 0, 255)));
         return parent;
       },
       {{200, 430, 40, 40, 40}, {200, 400, 0, 0, 255}, {600, 400, 200, 0, 0}}},
  };
  for (const bool dimmed : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (dimmed ? ", dimmed" : ""));
      PhoneTestEnvironment env;
      Stage stage;
      if (dimmed)
        stage.game().AddSubview(square({0, 0, 896, 896}, Color::FromRgb255(0, 0, 0, 0.5)));
      std::shared_ptr<View> view = c.make();
      if (auto* image = dynamic_cast<ImageView*>(view.get())) image->SetFrame({100, 380, 100, 60});
      stage.game().AddSubview(view);
      stage.Frame();
      ASSERT_GT(stage.Y(0), 20);
      for (const Probe& p : c.probes) {
        const bool band = p.y < 0 || p.y > 414;
        // The backdrop halves the game's grey in the band; a view on the screen is drawn over it.
        const int f = dimmed && band ? 2 : 1;
        EXPECT_TRUE(Near(stage.Pixel(stage.X(p.x), stage.Y(p.y)), p.r / f, p.g / f, p.b / f))
            << p.x << ", " << p.y;
      }
    }
  }
}

TEST(PhoneWindowBackendTest, ACoveredOrDisabledButtonIsNotReachable) {
  PhoneTestEnvironment env;
  Stage stage;
  int taps = 0;
  auto under = MakeButton("Under", {100, 100, 200, 44}, &taps);
  auto disabled = MakeButton("Off", {100, 200, 200, 44}, &taps);
  disabled->SetEnabled(false);
  auto cover = std::make_shared<View>(Rect{90, 90, 300, 70});
  cover->SetBackgroundColor(Color::White(1, 0.5));
  stage.game().AddSubview(under);
  stage.game().AddSubview(disabled);
  stage.game().AddSubview(cover);
  stage.Frame();
  const base::ScreenElement* u = stage.Find("Under");
  const base::ScreenElement* d = stage.Find("Off");
  ASSERT_NE(u, nullptr);
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(u->reachable);
  EXPECT_FALSE(d->reachable);
  EXPECT_TRUE(stage.Click(u->visible.CentreX(), u->visible.CentreY()));
  EXPECT_TRUE(stage.Click(d->visible.CentreX(), d->visible.CentreY()));
  EXPECT_EQ(taps, 0);
}

TEST(PhoneWindowBackendTest, InputGoesToTheGameOnlyWhereNoPhoneViewTakesIt) {
  PhoneTestEnvironment env;
  Stage stage;
  int taps = 0;
  stage.game().AddSubview(MakeButton("Toast", {20, 20, 100, 30}, &taps));
  stage.Frame();
  // Beside the button the game gets the press, its drag and its release, and the keys.
  EXPECT_FALSE(stage.Mouse(SDL_MOUSEBUTTONDOWN, 640, 400));
  EXPECT_FALSE(stage.Mouse(SDL_MOUSEMOTION, stage.X(40), stage.Y(30)));
  EXPECT_FALSE(stage.Mouse(SDL_MOUSEBUTTONUP, stage.X(40), stage.Y(30)));
  EXPECT_EQ(taps, 0);
  EXPECT_FALSE(stage.Key(SDLK_ESCAPE));
  EXPECT_FALSE(stage.Type("x"));
  EXPECT_FALSE(stage.backend().Modal());
  // A press that starts on the button is the phone's, even released elsewhere (no tap then).
  EXPECT_TRUE(stage.Mouse(SDL_MOUSEBUTTONDOWN, stage.X(40), stage.Y(30)));
  EXPECT_TRUE(stage.Mouse(SDL_MOUSEBUTTONUP, 640, 400));
  EXPECT_EQ(taps, 0);

  // A backdrop over the whole screen: a modal panel; nothing reaches the game.
  auto backdrop = std::make_shared<View>(Rect{0, 0, 896, 896});
  backdrop->SetBackgroundColor(Color::White(0.5, 0.4));
  stage.game().AddSubview(backdrop);
  stage.Frame();
  EXPECT_TRUE(stage.backend().Modal());
  EXPECT_TRUE(stage.Click(5, 5));  // outside the phone's screen too
  EXPECT_TRUE(stage.Key(SDLK_ESCAPE));
  EXPECT_TRUE(stage.Type("x"));
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = 1;
  EXPECT_TRUE(stage.Send(wheel));
  SDL_Event resize{};
  resize.type = SDL_WINDOWEVENT;
  EXPECT_FALSE(stage.Send(resize));
}

// Refuses digits, as a name field's delegate might.
class NoDigits : public TextFieldDelegate {
 public:
  bool ShouldChangeCharacters(TextField&, Utf16Range, const std::string& text) override {
    return text.find_first_of("0123456789") == std::string::npos;
  }
  bool ShouldReturn(TextField&) override {
    ++returns;
    return true;
  }
  int returns = 0;
};

TEST(PhoneWindowBackendTest, ATextFieldIsEditedFromTheKeyboardThroughItsDelegate) {
  PhoneTestEnvironment env;
  Stage stage;
  auto name = std::make_shared<TextField>(Rect{200, 100, 300, 40});
  name->SetPlaceholder("请输入账号");
  name->SetBackgroundColor(Color::WhiteColor());
  NoDigits delegate;
  name->SetDelegate(&delegate);
  auto password = std::make_shared<TextField>(Rect{200, 160, 300, 40});
  password->SetSecureTextEntry(true);
  // The keyboard's accessory bar, shown along the bottom while the name is edited.
  auto bar = std::make_shared<Toolbar>(Rect{0, 0, 896, 44});
  bar->SetItems({BarButtonItem::FlexibleSpace(),
                 BarButtonItem::Titled("完成", [&] { name->ResignFirstResponder(); })});
  bar->SetBackgroundColor(Color::White(0.9));
  name->SetInputAccessoryView(bar);
  stage.game().AddSubview(name);
  stage.game().AddSubview(password);
  stage.Frame();
  const base::ScreenElement* placeholder = stage.Find("请输入账号");
  ASSERT_NE(placeholder, nullptr);  // the placeholder while empty
  // Lighter than typed text, yet it reads on the white field (WCAG 2.1: 4.5:1).
  const auto luminance = [](uint8_t grey) {
    const double c = grey / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  EXPECT_GT(placeholder->color.r, 0);
  EXPECT_GE(1.05 / (luminance(placeholder->color.r) + 0.05), 4.5) << int(placeholder->color.r);
  EXPECT_EQ(stage.Find("完成"), nullptr);

  ASSERT_TRUE(stage.Click(stage.X(250), stage.Y(120)));
  EXPECT_TRUE(name->IsFirstResponder());
  stage.Frame();
  EXPECT_TRUE(stage.Type("ab"));
  EXPECT_TRUE(stage.Type("9"));  // refused by the delegate
  EXPECT_TRUE(stage.Type("表情😀"));
  EXPECT_EQ(name->Text(), "ab表情😀");
  EXPECT_TRUE(stage.Key(SDLK_BACKSPACE));  // the emoji is two units, one character
  EXPECT_EQ(name->Text(), "ab表情");
  // Shift+Left twice selects "表情"; typing replaces the selection.
  EXPECT_TRUE(stage.Key(SDLK_LEFT, KMOD_LSHIFT));
  EXPECT_TRUE(stage.Key(SDLK_LEFT, KMOD_LSHIFT));
  stage.Frame();
  EXPECT_TRUE(stage.Type("c"));
  EXPECT_EQ(name->Text(), "abc");
  EXPECT_TRUE(stage.Key(SDLK_HOME));
  EXPECT_TRUE(stage.Type("x"));
  EXPECT_EQ(name->Text(), "xabc");
  EXPECT_TRUE(stage.Key(SDLK_a, KMOD_LCTRL));
  EXPECT_TRUE(stage.Key(SDLK_DELETE));
  EXPECT_EQ(name->Text(), "");
  EXPECT_TRUE(stage.Type("player"));
  EXPECT_TRUE(stage.Key(SDLK_RETURN));
  EXPECT_EQ(delegate.returns, 1);

  // The caret is drawn after the text, and the accessory bar at the bottom of the screen.
  stage.Frame();
  const base::ScreenElement* typed = stage.Find("player");
  ASSERT_NE(typed, nullptr);
  bool caret = false;
  for (double x = typed->text->extent.Right(); x < typed->text->extent.Right() + 6; x += 1) {
    caret = caret || Near(stage.Pixel(x, typed->text->extent.CentreY()), 0, 122, 255);
  }
  EXPECT_TRUE(caret);
  const base::ScreenElement* done = stage.Find("完成");
  ASSERT_NE(done, nullptr);
  EXPECT_GT(done->visible.y, stage.Y(414 - 44) - 1);
  EXPECT_TRUE(done->reachable);

  // Tab goes on to the password, shown as dots.
  EXPECT_TRUE(stage.Key(SDLK_TAB));
  EXPECT_TRUE(password->IsFirstResponder());
  stage.Frame();
  EXPECT_TRUE(stage.Type("s3cret"));
  stage.Frame();
  EXPECT_EQ(password->Text(), "s3cret");
  EXPECT_EQ(stage.Find("s3cret"), nullptr);
  EXPECT_NE(stage.Find("\u2022\u2022\u2022\u2022\u2022\u2022"), nullptr);
}

class Rows : public TableViewDataSource {
 public:
  int32_t NumberOfRows(TableView&, int32_t) override { return 30; }
  std::shared_ptr<TableViewCell> CellForRow(TableView& table, IndexPath path) override {
    auto cell = table.DequeueReusableCell("row");
    if (!cell) cell = std::make_shared<TableViewCell>("row");
    cell->TextLabel()->SetText("Row " + std::to_string(path.row));
    return cell;
  }
};

class Picks : public TableViewDelegate {
 public:
  void DidSelectRow(TableView&, IndexPath path) override { picked.push_back(path.row); }
  std::vector<int32_t> picked;
};

// The bands around the phone's screen show the game: a press, hover or wheel there reaches no
// phone view, even one in a window whose frame reaches into the band (the game gets it, or
// nothing does while a modal panel is up); on the view's part on the screen it is the view's.
TEST(PhoneWindowBackendTest, APressInTheBandReachesNoPhoneViewReachingIntoIt) {
  struct Probe {
    const char* where;
    double x, y;  // phone points
    bool onScreen;
  };
  const Probe probes[] = {
      {"on the button, in the band above", 200, -20, false},
      {"on the table, in the band below", 650, 434, false},
      {"on the button, on the screen", 200, 20, true},
      {"on the table, on the screen", 650, 394, true},
  };
  for (const bool modal : {false, true}) {
    for (const Probe& p : probes) {
      SCOPED_TRACE(std::string(p.where) + (modal ? ", under a modal panel" : ""));
      PhoneTestEnvironment env;
      Stage stage;
      if (modal) {
        auto backdrop = std::make_shared<View>(Rect{0, 0, 896, 896});
        backdrop->SetBackgroundColor(Color::FromRgb255(0, 0, 0, 0.5));
        stage.game().AddSubview(backdrop);
      }
      // A window over the game's, 60 points taller than the screen at each edge.
      auto over = std::make_shared<Window>(Rect{0, -60, 896, 534});
      int taps = 0;
      over->AddSubview(MakeButton("Over the top", {100, 20, 200, 80}, &taps));
      auto table = std::make_shared<TableView>(Rect{500, 360, 300, 200});
      Rows rows;
      table->SetDataSource(&rows);
      over->AddSubview(table);
      table->ReloadData();
      over->MakeKeyAndVisible();
      stage.Frame();
      ASSERT_GT(stage.Y(0), 20);
      ASSERT_EQ(stage.backend().Modal(), modal);
      const double x = stage.X(p.x), y = stage.Y(p.y);
      const bool taken = p.onScreen || modal;
      EXPECT_EQ(stage.backend().TakesPressAt(x, y), taken);
      EXPECT_EQ(stage.Mouse(SDL_MOUSEMOTION, x, y), taken);
      SDL_Event wheel{};
      wheel.type = SDL_MOUSEWHEEL;
      wheel.wheel.preciseY = -1;
      EXPECT_EQ(stage.Send(wheel), taken);
      const bool overTable = p.x > 500;
      EXPECT_EQ(table->ContentOffset().y, p.onScreen && overTable ? PhoneInput::kWheelPoints : 0);
      EXPECT_EQ(stage.Click(x, y), taken);
      EXPECT_EQ(taps, p.onScreen && !overTable ? 1 : 0);
    }
  }
}

TEST(PhoneWindowBackendTest, ATableScrollsByWheelAndDragAndClipsItsRows) {
  PhoneTestEnvironment env;
  Stage stage;
  auto table = std::make_shared<TableView>(Rect{300, 50, 300, 240});
  table->SetBackgroundColor(Color::WhiteColor());
  Rows rows;
  Picks picks;
  table->SetDataSource(&rows);
  table->SetDelegate(&picks);
  stage.game().AddSubview(table);
  table->ReloadData();
  stage.Frame();
  ASSERT_NE(stage.Find("Row 0"), nullptr);
  // Row 5 lies partly below the table: cut at the table's edge.
  const base::ScreenElement* five = stage.Find("Row 5");
  ASSERT_NE(five, nullptr);
  EXPECT_LE(five->visible.Bottom(), stage.Y(290) + 1);
  EXPECT_LT(five->visible.height, five->rect.height);
  EXPECT_EQ(stage.Find("Row 9"), nullptr);

  // The wheel, over the table: three steps down.
  EXPECT_FALSE(stage.Mouse(SDL_MOUSEMOTION, 20, 20));
  EXPECT_TRUE(stage.Mouse(SDL_MOUSEMOTION, stage.X(400), stage.Y(150)));
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = -3;
  EXPECT_TRUE(stage.Send(wheel));
  EXPECT_NEAR(table->ContentOffset().y, 3 * PhoneInput::kWheelPoints, 1e-6);
  stage.Frame();
  EXPECT_EQ(stage.Find("Row 0"), nullptr);
  ASSERT_NE(stage.Find("Row 5"), nullptr);

  // A drag up scrolls further and is no tap; a click picks the row under it.
  EXPECT_TRUE(stage.Mouse(SDL_MOUSEBUTTONDOWN, stage.X(400), stage.Y(200)));
  EXPECT_TRUE(stage.Mouse(SDL_MOUSEMOTION, stage.X(400), stage.Y(150)));
  EXPECT_TRUE(stage.Mouse(SDL_MOUSEBUTTONUP, stage.X(400), stage.Y(150)));
  EXPECT_NEAR(table->ContentOffset().y, 3 * PhoneInput::kWheelPoints + 50, 1);
  EXPECT_TRUE(picks.picked.empty());
  stage.Frame();
  const base::ScreenElement* row = stage.Find("Row 6");
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(row->reachable);
  EXPECT_TRUE(stage.Click(row->visible.CentreX(), row->visible.CentreY()));
  EXPECT_EQ(picks.picked, std::vector<int32_t>{6});
}

TEST(PhoneWindowBackendTest, AWebPageShowsItsTextAndAnAlertItsTitleAndActions) {
  PhoneTestEnvironment env;
  Stage stage;
  auto page = std::make_shared<WebView>();
  page->SetFrame({100, 20, 500, 300});
  page->SetBackgroundColor(Color::WhiteColor());
  page->LoadHtml("<html><title>Terms</title><body><p>用户协议</p><p>Line two</p></body></html>");
  stage.game().AddSubview(page);
  stage.Frame();
  const base::ScreenElement* text = stage.FindPath("WebView");
  ASSERT_NE(text, nullptr);
  ASSERT_TRUE(text->text);
  EXPECT_NE(text->text->value.find("用户协议"), std::string::npos);
  EXPECT_NE(text->text->value.find("Line two"), std::string::npos);
  // The page scrolls in its viewport, a label's text does not.
  EXPECT_TRUE(text->text->scrolls);

  bool confirmed = false;
  auto alert = AlertController::Make("提示", "确定退出游戏吗？", AlertController::Style::Alert);
  alert->AddAction({"取消", AlertAction::Style::Cancel, nullptr});
  alert->AddAction(
      {"确定", AlertAction::Style::Default, [&](const AlertAction&) { confirmed = true; }});
  stage.backend().GameWindow()->RootViewController()->Present(alert, false);
  stage.Frame();
  stage.Frame();
  ASSERT_NE(stage.Find("提示"), nullptr);
  ASSERT_NE(stage.Find("确定退出游戏吗？"), nullptr);
  const base::ScreenElement* ok = stage.Find("确定");
  ASSERT_NE(ok, nullptr);
  EXPECT_TRUE(ok->reachable);
  EXPECT_TRUE(stage.backend().Modal());
  EXPECT_TRUE(stage.Click(ok->visible.CentreX(), ok->visible.CentreY()));
  stage.Frame();
  EXPECT_TRUE(confirmed);
}

}  // namespace
}  // namespace platform::phone::sdl
