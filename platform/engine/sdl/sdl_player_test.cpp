// The window backend in a real window (under Xvfb in scripts/test; skipped without a display):
// a scene drawn by SdlRenderer and read back, SDL events through the engine's input, the window's
// changes, and what the renderer keeps between frames. With DEPOSITS_REQUIRE_DISPLAY set (as
// scripts/test sets it) a missing display fails them instead. With DEPOSITS_SDL_SHOTS naming a
// folder, the scene's frame is also written there as a PNG to look at.
#include "platform/engine/sdl/sdl_player.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/application.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/scene_manager.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/graphics.h"
#include "platform/engine/render/line_renderer.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/mesh_filter.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/render/sprite_outline_pass.h"
#include "platform/engine/render/sprite_renderer.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/event_interfaces.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/mask.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/text.h"
#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/engine_fixture/engine_fixture.h"
#include "testing/engine_fixture/journal.h"

namespace platform::engine::sdl {
namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;

// Writes the pointer events it gets, with where they happened.
class PointerProbe : public MonoBehaviour,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler {
 public:
  ENGINE_COMPONENT(PointerProbe);
  void OnPointerDown(PointerEventData& e) override { Log("Down", e); }
  void OnPointerUp(PointerEventData& e) override { Log("Up", e); }
  void OnPointerClick(PointerEventData& e) override { Log("Click", e); }

 private:
  void Log(const char* what, const PointerEventData& e) {
    const std::string line = std::string(what) + "@" + std::to_string(std::lround(e.position.x)) +
                             "," + std::to_string(std::lround(e.position.y));
    Note(*this, line.c_str());
  }
};

// Skips the test without a display, or fails it when one is required; called from SetUp, whose
// skip or failure keeps the test's body from running.
void RequireDisplay() {
  std::string why;
  if (DisplayAvailable(&why)) return;
  if (std::getenv("DEPOSITS_REQUIRE_DISPLAY") != nullptr) FAIL() << why;
  GTEST_SKIP() << why << " (scripts/test runs these under Xvfb)";
}

class WindowTest : public EngineFixture {
 protected:
  void SetUp() override {
    RequireDisplay();
    if (IsSkipped() || HasFailure()) return;
    SdlSettings settings;
    settings.renderDriver = "software";
    settings.vsync = false;
    WindowOptions options = WindowOptions::From(settings);
    options.width = kWidth;
    options.height = kHeight;
    player_ = std::make_unique<Player>(engine(), settings, options);
    Frames(2);  // the window's own first events (shown, exposed, the pointer's place)
  }
  void TearDown() override { player_.reset(); }

  Player& player() { return *player_; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) player_->Frame(kFrame);
  }
  // Frames until the condition holds; false after two seconds of them.
  bool FramesUntil(const std::function<bool()>& condition) {
    for (int i = 0; i < 128 && !condition(); ++i) {
      player_->Frame(kFrame);
      SDL_Delay(15);
    }
    return condition();
  }
  void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  void PushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = player_->window().windowId();
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.windowID = player_->window().windowId();
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = x;
      e.button.y = y;
    }
    Push(e);
  }

  // A camera that sees 10 units up: at 640 x 480, 48 pixels a unit, the origin in the middle.
  static Ref<Camera> MakeCamera() {
    auto go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition({0, 0, -10});
    auto camera = go->AddComponent<Camera>();
    camera->SetOrthographicSize(5);
    camera->backgroundColor = Color(0.2f, 0.2f, 0.2f, 1.0f);
    return camera;
  }
  static Vector2 ToScreen(Vector2 world) { return {320 + 48 * world.x, 240 + 48 * world.y}; }
  // A one-unit sprite of a 16 x 16 texture: the left half `left`, the right half `right`.
  static Ref<SpriteRenderer> MakeSprite(const char* name, Color32 left, Color32 right, Vector2 at,
                                        Vector2 pivot = {0.5f, 0.5f}) {
    Ref<Texture2D> texture = Texture2D::Create(16, 16);
    std::vector<Color32> pixels(256);
    for (int i = 0; i < 256; ++i) pixels[static_cast<std::size_t>(i)] = i % 16 < 8 ? left : right;
    texture->SetPixels32(pixels);
    texture->Apply();
    auto go = GameObject::Create(name);
    go->transform()->SetPosition({at.x, at.y, 0});
    auto sr = go->AddComponent<SpriteRenderer>();
    sr->SetSprite(Sprite::Create(texture, Rect(0, 0, 16, 16), pivot, 16.0f));
    return sr;
  }

  // The pan and zoom tests' scene, in sorting order: a wide two-coloured ground, a red rock and
  // a line over it, and a red mover out of sight that keeps any frame from being still.
  struct KeptScene {
    Ref<SpriteRenderer> ground;
    Ref<SpriteRenderer> rock;
    Ref<LineRenderer> line;
    Ref<SpriteRenderer> mover;
  };
  static KeptScene MakeKeptScene(Color32 red, Color32 green, Color32 blue) {
    KeptScene scene;
    scene.ground = MakeSprite("Ground", green, blue, {0, -2});
    scene.ground->transform()->SetLocalScale({40, 3, 1});
    scene.ground->SetSortingOrder(-5);
    scene.rock = MakeSprite("Rock", red, red, {-2, -1});
    scene.rock->SetSortingOrder(-4);
    scene.line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    scene.line->SetPositions({{-20, -3, 0}, {20, 3, 0}});
    scene.line->startWidth = scene.line->endWidth = 0.3f;
    scene.line->SetSortingOrder(-3);
    scene.mover = MakeSprite("Mover", red, red, {80, 0});
    return scene;
  }

  std::unique_ptr<Player> player_;
};

// The pixel at a screen point (bottom-left origin) of a frame read back.
Color32 PixelAt(const DecodedImage& image, Vector2 screen) {
  const auto x = static_cast<std::size_t>(screen.x);
  const auto y = static_cast<std::size_t>(screen.y);
  const uint8_t* p = image.rgba.data() + (y * static_cast<std::size_t>(image.width) + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

bool Dark(Color32 c) { return c.r < 96 && c.g < 96 && c.b < 96; }

// Dark pixels in [x0, x1) x [y0, y1), and outside it within the panel [px0, px1) x [py0, py1).
struct DarkCount {
  int inside = 0;
  int outside = 0;
};
DarkCount CountDark(const DecodedImage& image, Rect text, Rect panel) {
  DarkCount n;
  for (int y = static_cast<int>(panel.yMin()); y < static_cast<int>(panel.yMax()); ++y) {
    for (int x = static_cast<int>(panel.xMin()); x < static_cast<int>(panel.xMax()); ++x) {
      if (!Dark(PixelAt(image, Vector2(static_cast<float>(x), static_cast<float>(y))))) continue;
      if (text.Contains(Vector2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f))) {
        ++n.inside;
      } else {
        ++n.outside;
      }
    }
  }
  return n;
}

MATCHER_P(Near, expected, "") {
  auto d = [](uint8_t a, uint8_t b) { return a > b ? a - b : b - a; };
  return d(arg.r, expected.r) <= 2 && d(arg.g, expected.g) <= 2 && d(arg.b, expected.b) <= 2;
}

TEST_F(WindowTest, TheWindowFeedsTheScreenAndItsPointerIsAMouse) {
  EXPECT_EQ(Screen::width(), kWidth);
  EXPECT_EQ(Screen::height(), kHeight);
  EXPECT_GT(Screen::dpi(), 0.0f);
  EXPECT_EQ(Screen::fullScreenMode(), FullScreenMode::Windowed);
  EXPECT_TRUE(Input::mousePresent());
}

TEST_F(WindowTest, ASceneIsDrawnInItsSortingOrderWithMasksAndText) {
  const Color32 red(220, 30, 30, 255);
  const Color32 green(30, 200, 60, 255);
  const Color32 magenta(200, 40, 200, 255);
  const Color32 white(255, 255, 255, 255);
  const Color32 cyan(0, 200, 220, 255);
  const Color32 yellow(240, 220, 0, 255);
  const Color32 orange(250, 140, 0, 255);
  MakeCamera();
  MakeSprite("Red", red, red, {-4, -2.5f});
  MakeSprite("Green", green, green, {0, -2.5f});
  auto behind = MakeSprite("Behind", magenta, magenta, {0, -2.5f});
  behind->transform()->SetLocalScale({2, 2, 1});
  behind->SetSortingOrder(-1);  // drawn first, so hidden where the green one lies
  auto blue = MakeSprite("Blue", white, white, {4, -2.5f});
  blue->color = Color(0.1f, 0.2f, 0.9f, 1.0f);  // a white texture tinted
  // Pivot at its lower-left corner, flipped: yellow on the left.
  auto flipped = MakeSprite("Flipped", cyan, yellow, {-6, -0.5f}, {0, 0});
  flipped->flipX = true;
  // Turned and slanted shapes are triangles, not rectangles.
  const Color32 pink(255, 105, 180, 255);
  const Color32 teal(0, 128, 128, 255);
  auto turned = MakeSprite("Turned", pink, pink, {2.5f, 0.5f});
  turned->transform()->SetEulerAngles({0, 0, 45});
  auto line = GameObject::Create("Line")->AddComponent<LineRenderer>();
  line->SetPositions({{-3, -1, 0}, {-1, 1, 0}});
  line->startWidth = line->endWidth = 0.3f;
  line->startColor = line->endColor = teal;

  Ref<Canvas> canvas = CanvasFixture::MakeCanvas("Hud");
  Ref<Image> viewport = CanvasFixture::AddBox(canvas, "Viewport", {480, 180, 100, 100});
  viewport->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
  Ref<Image> row = CanvasFixture::AddBox(viewport, "Row", {0, 30, 300, 40});
  row->SetColor(orange);
  Ref<Image> panel = CanvasFixture::AddBox(canvas, "Panel", {20, 340, 440, 100});
  panel->SetColor(white);
  auto labelObject = GameObject::Create("Label");
  labelObject->transform()->SetParent(panel->transform(), false);
  auto label = labelObject->AddComponent<Text>();
  RectTransform& rt = *label->rectTransform();
  rt.SetAnchorMin({0, 0});
  rt.SetAnchorMax({0, 0});
  rt.SetPivot({0, 0});
  rt.SetAnchoredPosition({20, 20});
  rt.SetSizeDelta({400, 60});
  label->SetFontSize(28);
  label->SetColor(Color::black());
  label->SetText("Deposits 42");
  Frames(1);

  const DecodedImage frame = player().renderer().ReadScreen();
  ASSERT_EQ(frame.width, kWidth);
  ASSERT_EQ(frame.height, kHeight);
  if (const char* dir = std::getenv("DEPOSITS_SDL_SHOTS")) {
    std::string why;
    EXPECT_TRUE(
        player().renderer().SaveScreenshot(std::filesystem::path(dir) / "sdl_scene.png", &why))
        << why;
  }
  EXPECT_THAT(PixelAt(frame, ToScreen({-4, -2.5f})), Near(red));
  EXPECT_THAT(PixelAt(frame, ToScreen({0, -2.5f})), Near(green));
  EXPECT_THAT(PixelAt(frame, ToScreen({0.75f, -2.5f})), Near(magenta));  // beside the green one
  EXPECT_THAT(PixelAt(frame, ToScreen({4, -2.5f})), Near(Color32(26, 51, 230, 255)));
  EXPECT_THAT(PixelAt(frame, ToScreen({-5.75f, 0})), Near(yellow));
  EXPECT_THAT(PixelAt(frame, ToScreen({-5.25f, 0})), Near(cyan));
  EXPECT_THAT(PixelAt(frame, ToScreen({-2, 2})), Near(Color32(51, 51, 51, 255)));  // background
  EXPECT_THAT(PixelAt(frame, ToScreen({2.5f, 0.5f})), Near(pink));
  EXPECT_THAT(PixelAt(frame, ToScreen({2.5f, 0.5f + 0.6f})), Near(pink));  // its corner, upward
  EXPECT_THAT(PixelAt(frame, ToScreen({2.95f, 0.95f})), Near(Color32(51, 51, 51, 255)));
  EXPECT_THAT(PixelAt(frame, ToScreen({-2, 0})), Near(teal));
  EXPECT_THAT(PixelAt(frame, ToScreen({-2.5f, 0.5f})), Near(Color32(51, 51, 51, 255)));
  // The row shows inside its mask only.
  EXPECT_THAT(PixelAt(frame, {530, 230}), Near(orange));
  EXPECT_THAT(PixelAt(frame, {620, 230}), Near(Color32(51, 51, 51, 255)));
  // The label's glyphs are dark inside its rectangle, and nothing is dark on the panel beside it.
  const DarkCount dark = CountDark(frame, Rect(40, 360, 400, 60), Rect(20, 340, 440, 100));
  EXPECT_GT(dark.inside, 200);
  EXPECT_EQ(dark.outside, 0);
}

// Texture coordinates a rounding step outside the texture (a radial fill's edge points give
// them, as the results' spending ring showed): SDL refuses a whole geometry call for one such
// vertex, so the item must still be drawn, as if they were on the edge.
TEST_F(WindowTest, ATexturedMeshWhoseCoordinatesRoundPastTheTextureIsDrawn) {
  MakeCamera();
  Ref<Texture2D> texture = Texture2D::Create(16, 16);
  texture->SetPixels32(std::vector<Color32>(256, Color32(255, 255, 255, 255)));
  texture->Apply();
  Ref<Mesh> mesh = Mesh::Create("Triangle");
  mesh->SetVertices({{-2, -2, 0}, {2, -2, 0}, {0, 2, 0}});
  mesh->SetUVs(0, std::vector<Vector2>{{-1e-7f, 0.0f}, {1.0000001f, 0.0f}, {0.5f, 1.0000001f}});
  mesh->SetTriangles({0, 1, 2});
  Ref<GameObject> go = GameObject::Create("Triangle");
  go->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
  Ref<Material> material = Material::Create(Shader::Find("Sprites/Default"));
  material->SetMainTexture(texture);
  const Color32 red(220, 30, 30, 255);
  material->SetColor(red);
  go->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
  Frames(1);
  const DecodedImage frame = player().renderer().ReadScreen();
  EXPECT_THAT(PixelAt(frame, ToScreen({0, -1})), Near(red));
  EXPECT_THAT(PixelAt(frame, ToScreen({-1.8f, 1.8f})), Near(Color32(51, 51, 51, 255)));
}

TEST_F(WindowTest, AnSdlClickPressesAButtonAsTheInjectorsClickDoes) {
  CanvasFixture::MakeEventSystem();
  Ref<Canvas> canvas = CanvasFixture::MakeCanvas("Menu");
  Ref<Image> image = CanvasFixture::AddBox(canvas, "Play", {100, 100, 200, 80});
  auto button = image->gameObject()->AddComponent<Button>();
  image->gameObject()->AddComponent<PointerProbe>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  Frames(1);
  EngineLocal<Journal>::Get().Take();

  // Window points count from the top: (200, 340) is the screen's (200, 140).
  PushMouse(SDL_MOUSEMOTION, 200, 340);
  PushMouse(SDL_MOUSEBUTTONDOWN, 200, 340);
  PushMouse(SDL_MOUSEBUTTONUP, 200, 340);
  Frames(3);  // a press and its release never share a frame
  EXPECT_EQ(clicks, 1);
  const std::string throughSdl = EngineLocal<Journal>::Get().Take();
  EXPECT_EQ(throughSdl, "Play:Down@200,140 Play:Up@200,140 Play:Click@200,140");

  Click({200, 140});
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(EngineLocal<Journal>::Get().Take(), throughSdl);

  // Outside the button, nothing.
  PushMouse(SDL_MOUSEMOTION, 500, 100);
  PushMouse(SDL_MOUSEBUTTONDOWN, 500, 100);
  PushMouse(SDL_MOUSEBUTTONUP, 500, 100);
  Frames(3);
  EXPECT_EQ(clicks, 2);
}

// A layer over the frame: it keeps the presses it takes from the engine and greys the left half
// of the window in its draws, a translucent fill that would darken at each draw over a kept frame.
class LeftHalfLayer final : public WindowLayer {
 public:
  explicit LeftHalfLayer(SDL_Renderer* renderer) : renderer_(renderer) {}
  bool TakeEvent(const SDL_Event& e) override {
    const bool mouse = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP;
    if (mouse && e.button.x < 150) ++taken;
    return mouse && e.button.x < 150;
  }
  bool Prepare() override {
    ++prepared;
    const bool answer = changed || first_;
    first_ = false;
    return answer;
  }
  void DrawOver(bool frameDrawn) override {
    ++handed;
    if (!frameDrawn) return;
    ++draws;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 128);
    const SDL_Rect left{0, 0, kWidth / 2, kHeight};
    SDL_RenderFillRect(renderer_, &left);
  }
  bool changed = false;
  int taken = 0;
  int prepared = 0;
  int handed = 0;  // DrawOver calls, drawn or not
  int draws = 0;

 private:
  SDL_Renderer* renderer_;
  bool first_ = true;
};

TEST_F(WindowTest, ALayerOverTheFrameSeesTheEventsFirstAndKeepsWhatItTakes) {
  CanvasFixture::MakeEventSystem();
  Ref<Canvas> canvas = CanvasFixture::MakeCanvas("Menu");
  Ref<Image> image = CanvasFixture::AddBox(canvas, "Play", {100, 100, 200, 80});
  auto button = image->gameObject()->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  LeftHalfLayer layer(player().window().renderer());
  player().SetLayer(&layer);
  Frames(1);
  EXPECT_EQ(layer.draws, 1);
  for (float x : {120.0f, 250.0f}) {
    PushMouse(SDL_MOUSEMOTION, x, 340);
    PushMouse(SDL_MOUSEBUTTONDOWN, x, 340);
    PushMouse(SDL_MOUSEBUTTONUP, x, 340);
    Frames(3);
  }
  EXPECT_EQ(layer.taken, 2);
  EXPECT_EQ(clicks, 1);  // only the press the layer left
  EXPECT_EQ(layer.prepared, 7);
  EXPECT_EQ(layer.handed, 7);
}

// A still layer over a still frame is neither drawn nor presented again: the window keeps both.
// A layer that changed has the frame drawn again under it (its fill is not laid over the kept
// one), as has a frame that changed under a still layer; a layer that goes leaves a frame drawn
// without it.
TEST_F(WindowTest, AStillLayerOverAStillFrameIsNotDrawnAgainUntilEitherChanges) {
  MakeCamera();
  auto rock = MakeSprite("Rock", Color32(220, 30, 30, 255), Color32(220, 30, 30, 255), {2, 0});
  SdlRenderer& renderer = player().renderer();
  LeftHalfLayer layer(player().window().renderer());
  player().SetLayer(&layer);
  const Vector2 greyed{100, 240};  // under the layer's fill, on the camera's background
  Frames(2);
  const Color32 once = PixelAt(renderer.ReadScreen(), greyed);
  const auto expectStill = [&](const char* after) {
    SCOPED_TRACE(after);
    const SdlRenderer::Stats before = renderer.stats();
    const int draws = layer.draws;
    Frames(5);
    EXPECT_EQ(renderer.stats().framesUnchanged, before.framesUnchanged + 5);
    EXPECT_EQ(renderer.stats().geometryCalls, before.geometryCalls);
    EXPECT_EQ(layer.draws, draws);
    EXPECT_EQ(PixelAt(renderer.ReadScreen(), greyed), once);
  };
  expectStill("the first frames");

  struct Case {
    const char* name;
    std::function<void()> change;
    std::function<void()> undo;
  };
  const Case cases[] = {
      {"the layer changed", [&] { layer.changed = true; }, [&] { layer.changed = false; }},
      {"the frame changed",
       [&] {
         rock->transform()->SetPosition({2, 1, 0});
       },
       [&] {
         rock->transform()->SetPosition({2, 0, 0});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int64_t kept = renderer.stats().framesUnchanged;
    const int draws = layer.draws;
    c.change();
    Frames(1);
    c.undo();
    EXPECT_EQ(renderer.stats().framesUnchanged, kept);
    EXPECT_EQ(layer.draws, draws + 1);
    EXPECT_EQ(PixelAt(renderer.ReadScreen(), greyed), once);
    Frames(1);  // back as it was
    expectStill(c.name);
  }

  player().SetLayer(nullptr);
  Frames(1);
  EXPECT_EQ(PixelAt(renderer.ReadScreen(), greyed), Color32(51, 51, 51, 255));
}

TEST_F(WindowTest, KeysTextWheelAndTouchesReachTheEngineInput) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.windowID = player().window().windowId();
  key.key.keysym.sym = SDLK_ESCAPE;
  Push(key);
  Frames(1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  key.type = SDL_KEYUP;
  Push(key);
  Frames(1);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));

  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  text.text.windowID = player().window().windowId();
  SDL_strlcpy(text.text.text, "\xC3\xA9t\xC3\xA9", sizeof(text.text.text));  // "été"
  Push(text);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.windowID = player().window().windowId();
  wheel.wheel.y = 1;
  wheel.wheel.preciseY = 1.5f;
  wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  Push(wheel);
  Frames(1);
  EXPECT_EQ(Input::inputString(), "\xC3\xA9t\xC3\xA9");
  EXPECT_FLOAT_EQ(Input::mouseScrollDelta().y, 1.5f);

  // A finger at a quarter across and a quarter up; the mouse that SDL makes of it is ignored.
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.windowID = player().window().windowId();
  finger.tfinger.fingerId = 77;
  finger.tfinger.x = 0.25f;
  finger.tfinger.y = 0.75f;
  Push(finger);
  SDL_Event fromTouch{};
  fromTouch.type = SDL_MOUSEBUTTONDOWN;
  fromTouch.button.which = SDL_TOUCH_MOUSEID;
  fromTouch.button.button = SDL_BUTTON_RIGHT;
  Push(fromTouch);
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(160, 120));
  EXPECT_FALSE(Input::GetMouseButton(1));
  finger.type = SDL_FINGERUP;
  Push(finger);
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(WindowTest, TheScreenFollowsTheWindowAndTheWindowFollowsAResolutionRequest) {
  Ref<Canvas> canvas = CanvasFixture::MakeCanvas("Hud");
  SDL_SetWindowSize(player().window().window(), 800, 600);
  EXPECT_TRUE(FramesUntil([] { return Screen::width() == 800 && Screen::height() == 600; }));
  EXPECT_EQ(canvas->transform().As<RectTransform>()->sizeDelta(), Vector2(800, 600));

  Screen::SetResolution(700, 500, FullScreenMode::Windowed);
  EXPECT_TRUE(FramesUntil([&] { return player().window().pixelWidth() == 700; }));
  EXPECT_EQ(player().window().pixelHeight(), 500);
  EXPECT_EQ(Screen::width(), 700);
}

// A size of the display's own list, taken by a window placed for a smaller one, stays on the
// display: the window grown in place ran past its right and bottom edges.
TEST_F(WindowTest, AWindowGrownToTheDisplaysWidthStaysOnTheDisplay) {
  SDL_Window* window = player().window().window();
  SDL_Rect usable;
  ASSERT_EQ(SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window), &usable), 0);
  ASSERT_GT(usable.w, kWidth);
  const Vector2 density = player().window().density();
  const int32_t width = static_cast<int32_t>(std::lround(usable.w * density.x));
  const int32_t height = static_cast<int32_t>(std::lround(usable.h * 0.8 * density.y));
  Screen::SetResolution(width, height, FullScreenMode::Windowed);
  ASSERT_TRUE(FramesUntil([&] { return player().window().pixelWidth() == width; }));
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  SDL_GetWindowPosition(window, &x, &y);
  SDL_GetWindowSize(window, &w, &h);
  EXPECT_GE(x, usable.x);
  EXPECT_GE(y, usable.y);
  EXPECT_LE(x + w, usable.x + usable.w) << "the window runs past the display's right edge";
  EXPECT_LE(y + h, usable.y + usable.h) << "the window runs past the display's bottom edge";
}

TEST_F(WindowTest, ClosingTheWindowQuitsTheGame) {
  bool quitting = false;
  auto sub = Application::quitting().Subscribe([&] { quitting = true; });
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.windowID = player().window().windowId();
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  Push(close);
  EXPECT_FALSE(player().Frame(kFrame));
  EXPECT_TRUE(quitting);
  EXPECT_TRUE(player().input().closed());
  EXPECT_FALSE(engine().isPlaying());
}

TEST_F(WindowTest, TexturesAndGlyphsAreMadeOnceWhileUnchanged) {
  MakeCamera();
  auto sprite = MakeSprite("Coin", Color32(255, 200, 0, 255), Color32(255, 200, 0, 255), {0, 0});
  Ref<Canvas> canvas = CanvasFixture::MakeCanvas("Hud");
  auto go = GameObject::Create("Label");
  go->transform()->SetParent(canvas->transform(), false);
  auto label = go->AddComponent<Text>();
  label->rectTransform()->SetSizeDelta({300, 60});
  label->SetFontSize(24);
  label->SetText("abc");
  Frames(1);
  const SdlRenderer::Stats first = player().renderer().stats();
  const std::shared_ptr<FontSet> fonts = player().renderer().fonts();
  ASSERT_TRUE(fonts);
  const int64_t glyphs = fonts->glyphsRasterised();
  EXPECT_EQ(first.textureUploads, 1);  // the sprite's (the label draws from the glyph atlas)
  Frames(5);
  EXPECT_EQ(player().renderer().stats().textureUploads, first.textureUploads);
  EXPECT_EQ(fonts->glyphsRasterised(), glyphs);

  label->SetText("cab");  // the same glyphs
  Frames(1);
  EXPECT_EQ(fonts->glyphsRasterised(), glyphs);
  label->SetText("abcd");
  Frames(1);
  EXPECT_EQ(fonts->glyphsRasterised(), glyphs + 1);

  sprite->sprite()->texture()->SetPixel(0, 0, Color::red());
  Frames(1);
  EXPECT_EQ(player().renderer().stats().textureUploads, first.textureUploads);  // not applied
  sprite->sprite()->texture()->Apply();
  Frames(1);
  EXPECT_EQ(player().renderer().stats().textureUploads, first.textureUploads + 1);

  const std::size_t cached = player().renderer().cachedTextures();
  Object::Destroy(sprite->sprite()->texture());
  Object::Destroy(sprite->gameObject());
  Frames(2);
  EXPECT_EQ(player().renderer().cachedTextures(), cached - 1);
}

// What did not change is not drawn again (the camera's steady items come from a kept texture, a
// still frame is not drawn at all), and every frame still shows exactly what a full draw shows:
// after each change, the frame kept so equals the same frame drawn item by item.
TEST_F(WindowTest, FramesKeptFromBeforeShowWhatAFullDrawShows) {
  const Color32 red(220, 30, 30, 255);
  const Color32 green(30, 200, 60, 255);
  const Color32 blue(40, 60, 220, 255);
  Ref<Camera> camera = MakeCamera();
  auto ground = MakeSprite("Ground", green, blue, {0, -3});
  ground->transform()->SetLocalScale({12, 3, 1});
  ground->SetSortingOrder(-5);
  auto rock = MakeSprite("Rock", red, red, {-2, -2});
  rock->SetSortingOrder(-4);
  auto line = GameObject::Create("Line")->AddComponent<LineRenderer>();
  line->SetPositions({{-5, 1, 0}, {5, 2, 0}});
  line->startWidth = line->endWidth = 0.2f;
  line->SetSortingOrder(-3);
  // Moved every frame, out of sight: the frames are never still, so the steady items ahead of it
  // come from the camera's kept texture.
  auto mover = MakeSprite("Mover", red, red, {40, 0});
  Ref<Canvas> canvas = CanvasFixture::MakeCanvas("Hud");
  Ref<Image> panel = CanvasFixture::AddBox(canvas, "Panel", {20, 380, 200, 60});
  panel->SetColor(Color32(250, 250, 250, 255));

  SdlRenderer& renderer = player().renderer();
  float step = 0.0f;
  const auto frames = [&](int n, bool moving) {
    for (int i = 0; i < n; ++i) {
      if (moving) mover->transform()->SetPosition({40 + (step += 0.1f), 0, 0});
      Frames(1);
    }
  };
  // The frame just drawn against the same scene drawn in full.
  const auto expectAsFullDraw = [&] {
    const DecodedImage kept = renderer.ReadScreen();
    renderer.SetKeepsUnchanged(false);
    Frames(1);
    const DecodedImage full = renderer.ReadScreen();
    renderer.SetKeepsUnchanged(true);
    ASSERT_EQ(kept.width, full.width);
    EXPECT_TRUE(kept.rgba == full.rgba);
  };
  frames(SdlRenderer::kSteadyFrames + 2, true);
  EXPECT_GT(renderer.stats().layerCopies, 0);
  expectAsFullDraw();

  struct Case {
    const char* name;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"nothing", [] {}},
      {"a steady item moved",
       [&] {
         rock->transform()->SetPosition({1, -1, 0});
       }},
      {"the first item recoloured", [&] { ground->color = Color(0.5f, 0.5f, 0.5f, 1.0f); }},
      {"a texture applied",
       [&] {
         Texture2D& t = *rock->sprite()->texture();
         t.SetPixels32(std::vector<Color32>(256, blue));
         t.Apply();
       }},
      {"an item below the rest",
       [&] {
         auto under = MakeSprite("Under", blue, blue, {3, -1});
         under->SetSortingOrder(-9);
       }},
      {"an item gone", [&] { Object::Destroy(line->gameObject()); }},
      {"the camera moved",
       [&] {
         camera->transform()->SetPosition({1, 0.5f, -10});
       }},
      {"the background", [&] { camera->backgroundColor = Color(0.6f, 0.1f, 0.1f, 1.0f); }},
      {"the overlay", [&] { panel->SetColor(Color32(10, 10, 10, 255)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    frames(1, true);
    expectAsFullDraw();
    frames(SdlRenderer::kSteadyFrames + 2, true);
    expectAsFullDraw();
  }

  // A still scene is neither drawn nor presented again, and shows the same.
  frames(2, false);
  const SdlRenderer::Stats before = renderer.stats();
  frames(10, false);
  EXPECT_EQ(renderer.stats().framesUnchanged, before.framesUnchanged + 10);
  EXPECT_EQ(renderer.stats().geometryCalls, before.geometryCalls);
  expectAsFullDraw();
}

// An item that changes every frame (a drifting cloud) ahead of steady ones in the list: the
// steady ones it does not touch are kept too, and it is drawn alone over them; once it drifts
// over one drawn after it, that one is drawn after it again, as a full draw has it.
TEST_F(WindowTest, AChangingItemLeavesTheSteadyOnesAfterItKeptWhileItTouchesNone) {
  const Color32 red(220, 30, 30, 255);
  const Color32 green(30, 200, 60, 255);
  const Color32 blue(40, 60, 220, 255);
  const Color32 white(250, 250, 250, 255);
  MakeCamera();
  auto ground = MakeSprite("Ground", green, blue, {0, -3});
  ground->transform()->SetLocalScale({12, 3, 1});
  ground->SetSortingOrder(-5);
  auto cloud = MakeSprite("Cloud", white, white, {-3, 3.5f});
  cloud->SetSortingOrder(-4);
  auto rock = MakeSprite("Rock", red, red, {2, -2});
  rock->SetSortingOrder(-3);
  auto line = GameObject::Create("Line")->AddComponent<LineRenderer>();
  line->SetPositions({{-5, -1, 0}, {5, -2, 0}});
  line->startWidth = line->endWidth = 0.2f;
  line->SetSortingOrder(-2);
  SdlRenderer& renderer = player().renderer();
  Vector3 at(-3, 3.5f, 0);
  const auto drift = [&](Vector3 by) {
    at = at + by;
    cloud->transform()->SetPosition(at);
    Frames(1);
  };
  const auto expectAsFullDraw = [&] {
    const DecodedImage kept = renderer.ReadScreen();
    renderer.SetKeepsUnchanged(false);
    Frames(1);
    const DecodedImage full = renderer.ReadScreen();
    renderer.SetKeepsUnchanged(true);
    ASSERT_EQ(kept.width, full.width);
    EXPECT_TRUE(kept.rgba == full.rgba);
  };
  const auto draws = [&] {
    const SdlRenderer::Stats& s = renderer.stats();
    return s.geometryCalls + s.copyCalls;
  };

  for (int i = 0; i < SdlRenderer::kSteadyFrames + 2; ++i) drift({0.01f, 0, 0});
  const int64_t before = draws();
  drift({0.01f, 0, 0});
  EXPECT_EQ(draws() - before, 1);  // the cloud alone
  expectAsFullDraw();

  // Down over the rock (drawn after it) and on past it: exact at every step.
  const Vector3 rockAt(2, -2, 0);
  const Vector3 step = (rockAt - at) * 0.125f;
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    drift(step);
    expectAsFullDraw();
  }
}

// While the camera pans, its steady items come from a texture larger than the view, shifted by
// whole pixels: a pan of whole pixels shows exactly what a full draw shows, also past the
// texture's margin (where the band the view uncovers is drawn); a pan of fractions shows the
// full draw at the place snapped to the pixel, and the frame the camera stops is exact again.
// What a pan at another scale kept is never shown.
TEST_F(WindowTest, APanShiftsTheKeptItemsByWholePixelsAndEndsExact) {
  const Color32 red(220, 30, 30, 255);
  const Color32 green(30, 200, 60, 255);
  const Color32 blue(40, 60, 220, 255);
  Ref<Camera> camera = MakeCamera();
  camera->SetOrthographicSize(3.75f);  // 64 pixels a unit: every place below is exact in floats
  const KeptScene scene = MakeKeptScene(red, green, blue);
  SdlRenderer& renderer = player().renderer();
  float step = 0.0f;
  const auto frame = [&] {
    scene.mover->transform()->SetPosition({80 + (step += 0.1f), 0, 0});
    Frames(1);
  };
  const auto placeAt = [&](float px, float py) {
    camera->transform()->SetPosition({px / 64.0f, py / 64.0f, -10});
  };
  for (int i = 0; i < SdlRenderer::kSteadyFrames + 2; ++i) frame();

  struct Pan {
    const char* name;
    float dx;  // pixels a frame
    float dy;
    int frames;
  };
  const Pan pans[] = {
      {"whole pixels, past the margin", 12, 6, 40},
      {"whole pixels, left and down, past the margin", -20, -9, 30},
      {"fractions of a pixel", 0.375f, -0.625f, 12},
  };
  for (const Pan& pan : pans) {
    SCOPED_TRACE(pan.name);
    // The place shown at each frame: the first moving frame is a full draw, the second draws
    // the texture there, and the later ones shift it by the rounded distance from that.
    std::vector<std::pair<float, float>> shown;
    for (int k = 1; k <= pan.frames; ++k) {
      if (k <= 2) {
        shown.emplace_back(pan.dx * static_cast<float>(k), pan.dy * static_cast<float>(k));
      } else {
        const auto snapped = [&](float d) {
          return 2.0f * d + static_cast<float>(std::lround(d * static_cast<float>(k - 2)));
        };
        shown.emplace_back(snapped(pan.dx), snapped(pan.dy));
      }
    }
    renderer.SetKeepsUnchanged(false);
    std::vector<DecodedImage> full;
    for (const auto& [x, y] : shown) {
      placeAt(x, y);
      frame();
      full.push_back(renderer.ReadScreen());
    }
    placeAt(0, 0);
    frame();
    frame();
    renderer.SetKeepsUnchanged(true);
    // A pan at another scale first: what it kept is not shown at this one.
    camera->SetOrthographicSize(7.5f);
    for (int k = 1; k <= 4; ++k) {
      placeAt(pan.dx * static_cast<float>(k), pan.dy * static_cast<float>(k));
      frame();
    }
    camera->SetOrthographicSize(3.75f);
    placeAt(0, 0);
    frame();
    frame();
    const SdlRenderer::Stats before = renderer.stats();
    for (int k = 1; k <= pan.frames; ++k) {
      SCOPED_TRACE(k);
      placeAt(pan.dx * static_cast<float>(k), pan.dy * static_cast<float>(k));
      frame();
      const DecodedImage kept = renderer.ReadScreen();
      ASSERT_EQ(kept.width, full[static_cast<std::size_t>(k - 1)].width);
      EXPECT_TRUE(kept.rgba == full[static_cast<std::size_t>(k - 1)].rgba);
    }
    const SdlRenderer::Stats after = renderer.stats();
    EXPECT_EQ(after.panCopies - before.panCopies, pan.frames - 1);
    EXPECT_LT(after.layerDraws - before.layerDraws, 4);  // once, and once past each margin
    // Stopped, the frame is what a full draw shows, exactly.
    frame();
    const DecodedImage stopped = renderer.ReadScreen();
    renderer.SetKeepsUnchanged(false);
    frame();
    EXPECT_TRUE(stopped.rgba == renderer.ReadScreen().rgba);
    renderer.SetKeepsUnchanged(true);
    placeAt(0, 0);
    frame();
  }

  // A zoom is no pan.
  const SdlRenderer::Stats before = renderer.stats();
  for (int k = 1; k <= 5; ++k) {
    camera->SetOrthographicSize(3.75f + 0.25f * static_cast<float>(k));
    frame();
  }
  EXPECT_EQ(renderer.stats().panCopies, before.panCopies);
}

// The share of the pixels of `a` (every fourth in each direction) with no pixel of their colour
// in `b` within `reach` pixels: a scaled copy of a frame against the frame drawn at that scale.
// A colour is the same within a few steps in each channel (a gradient drawn at another scale);
// where two edges meet at a shallow angle, a thin wedge may come and go.
double UnlikeShare(const DecodedImage& a, const DecodedImage& b, int32_t reach) {
  constexpr int kSteps = 8;
  if (a.width != b.width || a.height != b.height) return 1.0;
  const auto at = [](const DecodedImage& image, int32_t x, int32_t y) {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                           static_cast<std::size_t>(x)) *
                          4;
    return &image.rgba[i];
  };
  const auto near = [](const uint8_t* p, const uint8_t* q) {
    return std::abs(p[0] - q[0]) <= kSteps && std::abs(p[1] - q[1]) <= kSteps &&
           std::abs(p[2] - q[2]) <= kSteps;
  };
  int64_t samples = 0;
  int64_t unlike = 0;
  for (int32_t y = 0; y < a.height; y += 4) {
    for (int32_t x = 0; x < a.width; x += 4) {
      bool found = false;
      for (int32_t by = std::max(0, y - reach); by <= std::min(b.height - 1, y + reach) && !found;
           ++by) {
        for (int32_t bx = std::max(0, x - reach); bx <= std::min(b.width - 1, x + reach) && !found;
             ++bx) {
          found = near(at(a, x, y), at(b, bx, by));
        }
      }
      ++samples;
      if (!found) ++unlike;
    }
  }
  return static_cast<double>(unlike) / static_cast<double>(std::max<int64_t>(1, samples));
}

// While the camera zooms, its steady items come from the still texture of the frame before,
// scaled: zooming in, that one texture serves every frame; zooming out, what it no longer
// covers is drawn, and a frame it covers less than half of becomes the next source. Each frame
// looks like the full draw at its scale (its pixels within two pixels of their places, both
// ways), and the frame the camera stops is the full draw exactly.
TEST_F(WindowTest, AZoomScalesTheKeptItemsAndEndsExact) {
  const Color32 red(220, 30, 30, 255);
  const Color32 green(30, 200, 60, 255);
  const Color32 blue(40, 60, 220, 255);
  Ref<Camera> camera = MakeCamera();
  const KeptScene scene = MakeKeptScene(red, green, blue);
  SdlRenderer& renderer = player().renderer();
  float step = 0.0f;
  const auto frame = [&] {
    scene.mover->transform()->SetPosition({80 + (step += 0.1f), 0, 0});
    Frames(1);
  };
  const auto placeAt = [&](float size, float x, float y) {
    camera->SetOrthographicSize(size);
    camera->transform()->SetPosition({x, y, -10});
  };

  struct Zoom {
    const char* name;
    float fromSize;
    float toSize;
    float toX;  // the camera's place at the end, from (0, 0)
    float toY;
    int frames;
    int64_t mostLayerDraws;  // textures drawn while it lasts
  };
  const Zoom zooms[] = {
      {"in", 5.0f, 2.5f, 0.0f, 0.0f, 12, 0},
      {"in towards a point", 5.0f, 2.0f, 1.5f, -1.0f, 12, 0},
      {"out, three times as wide", 2.5f, 7.5f, 0.0f, 0.0f, 12, 4},
      {"out from a point", 2.0f, 5.0f, -1.5f, 1.0f, 12, 3},
  };
  for (const Zoom& zoom : zooms) {
    SCOPED_TRACE(zoom.name);
    const auto placeAtFrame = [&](int k) {
      const float t = static_cast<float>(k) / static_cast<float>(zoom.frames);
      placeAt(zoom.fromSize + (zoom.toSize - zoom.fromSize) * t, zoom.toX * t, zoom.toY * t);
    };
    renderer.SetKeepsUnchanged(false);
    std::vector<DecodedImage> full;
    for (int k = 1; k <= zoom.frames; ++k) {
      placeAtFrame(k);
      frame();
      full.push_back(renderer.ReadScreen());
    }
    renderer.SetKeepsUnchanged(true);
    placeAtFrame(0);
    for (int i = 0; i < SdlRenderer::kSteadyFrames + 2; ++i) frame();
    const SdlRenderer::Stats before = renderer.stats();
    for (int k = 1; k <= zoom.frames; ++k) {
      SCOPED_TRACE(k);
      placeAtFrame(k);
      frame();
      const DecodedImage kept = renderer.ReadScreen();
      const DecodedImage& drawn = full[static_cast<std::size_t>(k - 1)];
      EXPECT_LT(UnlikeShare(kept, drawn, 2), 0.005);
      EXPECT_LT(UnlikeShare(drawn, kept, 2), 0.005);
    }
    const SdlRenderer::Stats after = renderer.stats();
    EXPECT_EQ(after.zoomCopies - before.zoomCopies, zoom.frames);
    EXPECT_LE(after.layerDraws - before.layerDraws, zoom.mostLayerDraws);
    // Stopped, the frame is what a full draw shows, exactly.
    frame();
    const DecodedImage stopped = renderer.ReadScreen();
    renderer.SetKeepsUnchanged(false);
    frame();
    EXPECT_TRUE(stopped.rgba == renderer.ReadScreen().rgba);
    renderer.SetKeepsUnchanged(true);
  }

  // An item among the kept ones that changes while the camera zooms is shown as it is now: no
  // red of it is left, and the frame looks like the full draw.
  placeAt(5.0f, 0, 0);
  for (int i = 0; i < SdlRenderer::kSteadyFrames + 2; ++i) frame();
  placeAt(4.5f, 0, 0);
  frame();
  scene.rock->color = Color(0, 0, 1, 1);
  placeAt(4.0f, 0, 0);
  frame();
  const DecodedImage kept = renderer.ReadScreen();
  renderer.SetKeepsUnchanged(false);
  frame();
  const DecodedImage drawn = renderer.ReadScreen();
  renderer.SetKeepsUnchanged(true);
  int64_t reds = 0;
  for (std::size_t i = 0; i + 3 < kept.rgba.size(); i += 4) {
    if (kept.rgba[i] > 150 && kept.rgba[i + 1] < 80 && kept.rgba[i + 2] < 80) ++reds;
  }
  EXPECT_EQ(reds, 0);
  EXPECT_LT(UnlikeShare(kept, drawn, 2), 0.005);
  EXPECT_LT(UnlikeShare(drawn, kept, 2), 0.005);
}

// A kept item that changes while the camera zooms in takes the zoom's source away; the source
// drawn again shows as much as the one before, so that zooming back out draws none of the kept
// items where the scaled source would not reach (on the level that is the whole underground,
// once for each uncovered band, every frame).
TEST_F(WindowTest, ASourceDrawnAgainWhileZoomingInStillCoversTheZoomBackOut) {
  const Color32 red(220, 30, 30, 255);
  const Color32 green(30, 200, 60, 255);
  const Color32 blue(40, 60, 220, 255);
  Ref<Camera> camera = MakeCamera();
  const KeptScene scene = MakeKeptScene(red, green, blue);
  scene.line->SetSortingOrder(-4);  // here the rock is drawn over the line
  scene.rock->SetSortingOrder(-3);
  SdlRenderer& renderer = player().renderer();
  float step = 0.0f;
  const auto frameAt = [&](float size) {
    camera->SetOrthographicSize(size);
    scene.mover->transform()->SetPosition({80 + (step += 0.1f), 0, 0});
    Frames(1);
  };
  for (int i = 0; i < SdlRenderer::kSteadyFrames + 2; ++i) frameAt(5.0f);
  constexpr int kFrames = 10;
  const auto sizeOut = [](int k) { return 2.5f + 2.5f * static_cast<float>(k) / kFrames; };
  for (int k = 1; k <= kFrames; ++k) {
    if (k == 4) scene.rock->color = Color(0, 0, 1, 1);
    frameAt(5.0f - 2.5f * static_cast<float>(k) / kFrames);
  }
  const SdlRenderer::Stats was = renderer.stats();
  std::vector<DecodedImage> kept;
  for (int k = 1; k <= kFrames; ++k) {
    frameAt(sizeOut(k));
    kept.push_back(renderer.ReadScreen());
  }
  const SdlRenderer::Stats after = renderer.stats();
  EXPECT_EQ(after.zoomCopies - was.zoomCopies, kFrames);
  EXPECT_EQ(after.layerDraws, was.layerDraws);
  // Each frame draws the rock (changed, so not kept) and the mover, nothing of what is kept.
  EXPECT_LE(after.geometryCalls + after.copyCalls - was.geometryCalls - was.copyCalls, 2 * kFrames);
  renderer.SetKeepsUnchanged(false);
  for (int k = 1; k <= kFrames; ++k) {
    SCOPED_TRACE(k);
    frameAt(sizeOut(k));
    const DecodedImage drawn = renderer.ReadScreen();
    EXPECT_LT(UnlikeShare(kept[static_cast<std::size_t>(k - 1)], drawn, 2), 0.005);
    EXPECT_LT(UnlikeShare(drawn, kept[static_cast<std::size_t>(k - 1)], 2), 0.005);
  }
  renderer.SetKeepsUnchanged(true);
}

// A zoom that starts right after a pan scales what the pan showed last: no frame of it draws
// the kept items again.
TEST_F(WindowTest, AZoomRightAfterAPanStartsFromWhatThePanShowed) {
  const Color32 red(220, 30, 30, 255);
  const Color32 green(30, 200, 60, 255);
  const Color32 blue(40, 60, 220, 255);
  Ref<Camera> camera = MakeCamera();
  camera->SetOrthographicSize(3.75f);  // 64 pixels a unit: every pan below is whole pixels
  const KeptScene scene = MakeKeptScene(red, green, blue);
  SdlRenderer& renderer = player().renderer();
  float step = 0.0f;
  // Frame k: panning 8 pixels right a frame for 6 frames, then zooming in there for 6.
  constexpr int kPan = 6;
  constexpr int kZoom = 6;
  const auto frameAt = [&](int k) {
    const int panned = std::min(k, kPan);
    const float size = 3.75f - 0.125f * static_cast<float>(std::max(0, k - kPan));
    camera->SetOrthographicSize(size);
    camera->transform()->SetPosition({8.0f * static_cast<float>(panned) / 64.0f, 0, -10});
    scene.mover->transform()->SetPosition({80 + (step += 0.1f), 0, 0});
    Frames(1);
  };
  for (int i = 0; i < SdlRenderer::kSteadyFrames + 2; ++i) frameAt(0);
  for (int k = 1; k <= kPan; ++k) frameAt(k);
  const SdlRenderer::Stats was = renderer.stats();
  std::vector<DecodedImage> kept;
  for (int k = kPan + 1; k <= kPan + kZoom; ++k) {
    frameAt(k);
    kept.push_back(renderer.ReadScreen());
  }
  const SdlRenderer::Stats after = renderer.stats();
  EXPECT_EQ(after.zoomCopies - was.zoomCopies, kZoom);
  EXPECT_EQ(after.layerDraws, was.layerDraws);
  renderer.SetKeepsUnchanged(false);
  for (int k = kPan + 1; k <= kPan + kZoom; ++k) {
    SCOPED_TRACE(k);
    frameAt(k);
    const DecodedImage drawn = renderer.ReadScreen();
    const DecodedImage& shown = kept[static_cast<std::size_t>(k - kPan - 1)];
    EXPECT_LT(UnlikeShare(shown, drawn, 2), 0.005);
    EXPECT_LT(UnlikeShare(drawn, shown, 2), 0.005);
  }
  renderer.SetKeepsUnchanged(true);
}

TEST_F(WindowTest, ACameraRendersIntoATextureThatReadPixelsReads) {
  auto go = GameObject::Create("Minimap");
  go->transform()->SetPosition({100, 0, -10});
  auto camera = go->AddComponent<Camera>();
  camera->SetOrthographicSize(1);
  camera->backgroundColor = Color(0, 0, 1, 1);
  Ref<RenderTexture> target = RenderTexture::Create(64, 64);
  camera->SetTargetTexture(target);
  MakeSprite("Dot", Color32(0, 255, 0, 255), Color32(0, 255, 0, 255), {100, 0});
  Frames(1);
  camera->Render();
  RenderTexture::SetActive(target);
  Ref<Texture2D> copy = Texture2D::Create(64, 64);
  copy->ReadPixels(Rect(0, 0, 64, 64), 0, 0);
  RenderTexture::SetActive(nullptr);
  // The one-unit sprite covers the middle half of the two-unit view.
  EXPECT_EQ(Color32(copy->GetPixel(32, 32)), Color32(0, 255, 0, 255));
  EXPECT_EQ(Color32(copy->GetPixel(4, 4)), Color32(0, 0, 255, 255));
  EXPECT_EQ(Color32(copy->GetPixel(60, 50)), Color32(0, 0, 255, 255));
}

TEST_F(WindowTest, ABlitCopiesATextureOverARenderTextureThroughTheMaterialsTint) {
  Ref<Texture2D> white = Texture2D::Create(4, 4);
  for (int32_t y = 0; y < 4; ++y) {
    for (int32_t x = 0; x < 4; ++x) white->SetPixel(x, y, Color::white());
  }
  white->Apply();
  Ref<RenderTexture> first = RenderTexture::Create(16, 16);
  Ref<RenderTexture> second = RenderTexture::Create(32, 32);
  Ref<Material> green = Material::Create(Shader::Find("Sprites/Default"));
  green->SetColor(Color(0, 1, 0, 1));
  Frames(1);
  const auto pixelOf = [](const Ref<RenderTexture>& texture, int32_t x, int32_t y) {
    RenderTexture::SetActive(texture);
    Ref<Texture2D> copy = Texture2D::Create(texture->width(), texture->height());
    copy->ReadPixels(
        Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())), 0,
        0);
    RenderTexture::SetActive(nullptr);
    return Color32(copy->GetPixel(x, y));
  };
  // Stretched over the whole target, tinted; then a render texture into another, as a bake's
  // capture goes to its display.
  Graphics::Blit(white, first, green);
  EXPECT_EQ(pixelOf(first, 0, 0), Color32(0, 255, 0, 255));
  EXPECT_EQ(pixelOf(first, 15, 15), Color32(0, 255, 0, 255));
  Graphics::Blit(first, second, nullptr);
  EXPECT_EQ(pixelOf(second, 31, 0), Color32(0, 255, 0, 255));
  // Onto itself nothing happens (SDL cannot), and the source keeps its pixels.
  Graphics::Blit(first, first, nullptr);
  EXPECT_EQ(pixelOf(first, 8, 8), Color32(0, 255, 0, 255));
}

// Renders its camera into the camera's texture in each frame's LateUpdate, as a replay preview
// does.
class RendersEachFrame : public MonoBehaviour {
 public:
  ENGINE_COMPONENT(RendersEachFrame);
  Ref<Camera> camera;
  void LateUpdate() override {
    if (camera) camera->Render();
  }
};

// A still menu that shows render textures is kept as any still screen is: one that a camera
// renders into every frame (a replay preview) while what it sees stands still, and one that a
// blit filled once (a bake's display). Whatever draws into either anew shows at once, and then the
// screen is still again.
TEST_F(WindowTest, AStillScreenShowingRenderTexturesIsKeptUntilOneIsDrawnIntoAnew) {
  const Color32 green(0, 255, 0, 255);
  const Color32 blue(0, 0, 255, 255);
  const Color32 red(255, 0, 0, 255);
  // The preview: a two-unit view of a one-unit dot, 64 x 64, shown at 128 x 128. Only the
  // preview's camera sees the dot's layer.
  constexpr int32_t kPreviewLayer = 8;
  MakeCamera()->cullingMask = ~(1 << kPreviewLayer);
  auto previewObject = GameObject::Create("PreviewCamera");
  previewObject->transform()->SetPosition({100, 0, -10});
  auto preview = previewObject->AddComponent<Camera>();
  preview->SetOrthographicSize(1);
  preview->cullingMask = 1 << kPreviewLayer;
  preview->backgroundColor = Color(0, 0, 1, 1);
  Ref<RenderTexture> previewTexture = RenderTexture::Create(64, 64);
  preview->SetTargetTexture(previewTexture);
  previewObject->AddComponent<RendersEachFrame>()->camera = preview;
  auto dot = MakeSprite("Dot", green, green, {100, 0});
  dot->gameObject()->SetLayer(kPreviewLayer);
  // The display, filled by blits only.
  Ref<RenderTexture> display = RenderTexture::Create(16, 16);
  const auto solid = [](Color32 c) {
    Ref<Texture2D> t = Texture2D::Create(4, 4);
    t->SetPixels32(std::vector<Color32>(16, c));
    t->Apply();
    return t;
  };
  const Ref<Texture2D> redTexture = solid(red);
  const Ref<Texture2D> greenTexture = solid(green);
  Ref<Canvas> canvas = CanvasFixture::MakeCanvas("Menu");
  const auto show = [&](const char* name, const Ref<RenderTexture>& texture, Rect rect) {
    auto go = GameObject::Create(name);
    go->transform()->SetParent(canvas->transform(), false);
    auto raw = go->AddComponent<RawImage>();
    raw->SetTexture(texture);
    RectTransform& rt = *raw->rectTransform();
    rt.SetAnchorMin({0, 0});
    rt.SetAnchorMax({0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta(rect.size());
    rt.SetAnchoredPosition(rect.position());
  };
  show("Preview", previewTexture, {40, 40, 128, 128});
  show("Display", display, {300, 40, 64, 64});
  Graphics::Blit(redTexture, display);

  // Screen points: the dot's left half and the view's right edge, and the display.
  const Vector2 dotLeft{80, 104};
  const Vector2 rightEdge{150, 104};
  const Vector2 displayed{332, 72};
  SdlRenderer& renderer = player().renderer();
  const auto expectShown = [&](Color32 left, Color32 right, Color32 shown) {
    const DecodedImage frame = renderer.ReadScreen();
    EXPECT_EQ(PixelAt(frame, dotLeft), left);
    EXPECT_EQ(PixelAt(frame, rightEdge), right);
    EXPECT_EQ(PixelAt(frame, displayed), shown);
  };
  const auto expectStill = [&] {
    const SdlRenderer::Stats before = renderer.stats();
    Frames(5);
    EXPECT_EQ(renderer.stats().framesUnchanged, before.framesUnchanged + 5);
    EXPECT_EQ(renderer.stats().targetRendersKept, before.targetRendersKept + 5);
    EXPECT_EQ(renderer.stats().targetDraws, before.targetDraws);
    EXPECT_EQ(renderer.stats().geometryCalls, before.geometryCalls);
  };
  Frames(3);
  expectShown(green, blue, red);
  expectStill();
  expectShown(green, blue, red);

  struct Case {
    const char* name;
    std::function<void()> change;
    std::array<Color32, 3> shows;  // after the change: dotLeft, rightEdge, displayed
  };
  const Case cases[] = {
      {"the dot moved",
       [&] {
         dot->transform()->SetPosition({100.5f, 0, 0});
       },
       {blue, green, red}},
      {"the dot back",
       [&] {
         dot->transform()->SetPosition({100, 0, 0});
       },
       {green, blue, red}},
      {"the preview camera moved",
       [&] {
         previewObject->transform()->SetPosition({99.5f, 0, -10});
       },
       {blue, green, red}},
      {"the preview camera back",
       [&] {
         previewObject->transform()->SetPosition({100, 0, -10});
       },
       {green, blue, red}},
      // Drawn over by the camera in the same frame: the camera draws its picture again.
      {"a blit into the preview",
       [&] { Graphics::Blit(redTexture, previewTexture); },
       {green, blue, red}},
      {"a blit into the display",
       [&] { Graphics::Blit(greenTexture, display); },
       {green, blue, green}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int64_t kept = renderer.stats().framesUnchanged;
    c.change();
    Frames(1);
    EXPECT_EQ(renderer.stats().framesUnchanged, kept);
    expectShown(c.shows[0], c.shows[1], c.shows[2]);
    expectStill();
    expectShown(c.shows[0], c.shows[1], c.shows[2]);
  }
}

// Counts its frames and quits the game at the third.
class QuitsAtThirdFrame : public MonoBehaviour {
 public:
  ENGINE_COMPONENT(QuitsAtThirdFrame);
  static inline int frames = 0;
  void Update() override {
    if (++frames == 3) Application::Quit();
  }
};

class PlayInWindowTest : public EngineFixture {
 protected:
  void SetUp() override { RequireDisplay(); }
};

// An image whose material asks for an outline gets one under it: its opaque pixels grown by the
// width (in sprite pixels, here 10 screen pixels each), in the outline's colour; a change of the
// colour shows at once, though the frame is otherwise the one before.
TEST_F(WindowTest, AnOutlinedImageIsRingedInItsColourAndAPlainOneIsNot) {
  const Color32 red(220, 30, 30, 255);
  const Color32 background(51, 51, 51, 255);
  MakeCamera();
  Ref<Texture2D> texture = Texture2D::Create(16, 16);
  texture->SetPixels32(std::vector<Color32>(256, red));
  texture->Apply();
  const Ref<Sprite> sprite = Sprite::Create(texture, Rect(0, 0, 16, 16));
  Ref<Canvas> canvas = CanvasFixture::MakeCanvas("Hud");
  Ref<Image> outlined = CanvasFixture::AddBox(canvas, "Outlined", {100, 200, 160, 160});
  Ref<Image> plain = CanvasFixture::AddBox(canvas, "Plain", {380, 200, 160, 160});
  for (const Ref<Image>& image : {outlined, plain}) image->SetSprite(sprite);
  Ref<Material> material = Material::Create(Shader::Find(SpriteOutlinePass::kShader));
  material->SetFloat(SpriteOutlinePass::kEnabled, 1.0f);
  material->SetFloat(SpriteOutlinePass::kWidth, 2.0f);
  material->SetColor(SpriteOutlinePass::kColor, Color(1, 1, 0, 1));
  material->SetVector(SpriteOutlinePass::kSpriteSize, Vector4(16, 16));
  outlined->SetMaterial(material);
  Frames(2);

  DecodedImage frame = player().renderer().ReadScreen();
  EXPECT_THAT(PixelAt(frame, {180, 280}), Near(red));                        // the image
  EXPECT_THAT(PixelAt(frame, {90, 280}), Near(Color32(255, 255, 0, 255)));   // left of it
  EXPECT_THAT(PixelAt(frame, {180, 370}), Near(Color32(255, 255, 0, 255)));  // above
  EXPECT_THAT(PixelAt(frame, {70, 280}), Near(background));                  // beyond the width
  EXPECT_THAT(PixelAt(frame, {460, 280}), Near(red));
  EXPECT_THAT(PixelAt(frame, {370, 280}), Near(background));  // no outline
  EXPECT_EQ(player().renderer().stats().outlinesMade, 1);

  material->SetColor(SpriteOutlinePass::kColor, Color(0, 1, 1, 1));
  Frames(1);
  frame = player().renderer().ReadScreen();
  EXPECT_THAT(PixelAt(frame, {90, 280}), Near(Color32(0, 255, 255, 255)));
  material->SetFloat(SpriteOutlinePass::kEnabled, 0.0f);
  Frames(1);
  frame = player().renderer().ReadScreen();
  EXPECT_THAT(PixelAt(frame, {90, 280}), Near(background));
}

TEST_F(PlayInWindowTest, OneCallOpensTheWindowBootsTheSceneAndReturnsWhenTheGameQuits) {
  std::filesystem::create_directories(SdlSettings::FileIn(dataRoot()).parent_path());
  std::ofstream(SdlSettings::FileIn(dataRoot()))
      << R"({"width": 640, "height": 480, "renderDriver": "software", "vsync": false})";
  QuitsAtThirdFrame::frames = 0;
  SceneManager::RegisterScene(
      "Start", [](Scene&) { GameObject::Create("Quitter")->AddComponent<QuitsAtThirdFrame>(); });
  PlayInWindow(engine(), "Start");
  EXPECT_EQ(QuitsAtThirdFrame::frames, 3);
  EXPECT_FALSE(engine().isPlaying());
  EXPECT_EQ(Screen::width(), 640);  // the window's, from the settings file
  EXPECT_EQ(Screen::height(), 480);
}

}  // namespace
}  // namespace platform::engine::sdl
