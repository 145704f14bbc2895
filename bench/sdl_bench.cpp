// The window backend's drawing: a frame of 2,000 sprites (four textures, 32 pixels a side) and
// 200 UI texts drawn by SdlRenderer with SDL's software renderer into an offscreen 1280 x 960
// target (memory, no window: the same rasteriser a window's software renderer uses, without the
// copy to the display). BM_SdlDrawFrame times the drawing of a frame's lists, built once;
// BM_SdlEngineFrame the whole engine frame that builds and draws them. The counters say how many
// textures were uploaded and glyphs rasterised per frame once warm (0: nothing is rebuilt while
// unchanged). The budget is 60 frames a second.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/engine/core/engine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/render_system.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/render/sprite_renderer.h"
#include "platform/engine/sdl/sdl_renderer.h"
#include "platform/engine/sdl/sdl_settings.h"
#include "platform/engine/sdl/sdl_text.h"
#include "platform/engine/sdl/sdl_window.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/text.h"

namespace sdl_bench {

namespace {

using namespace platform::engine;

constexpr int32_t kWidth = 1280;
constexpr int32_t kHeight = 960;

// The engine, an offscreen target with its renderer, and the scene.
struct Scene {
  Engine engine;
  sdl::Window target{sdl::WindowOptions::Offscreen(kWidth, kHeight)};
  std::shared_ptr<sdl::FontSet> fonts = sdl::FontSet::Open(sdl::SdlSettings().fonts);
  std::shared_ptr<sdl::SdlRenderer> renderer;

  static EngineConfig Config() {
    EngineConfig c;
    c.screenWidth = kWidth;
    c.screenHeight = kHeight;
    return c;
  }
  Scene() : engine(Config()) {
    if (fonts) FontMetrics::Set(std::make_shared<sdl::TtfFontMetrics>(fonts));
    renderer = std::make_shared<sdl::SdlRenderer>(target.renderer(), fonts);
    // 32 pixels a unit: the camera sees 40 x 30 units.
    auto cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->SetOrthographicSize(15);
    Ref<Sprite> sprites[4];
    for (int k = 0; k < 4; ++k) {
      Ref<Texture2D> t = Texture2D::Create(32, 32);
      std::vector<Color32> pixels(32 * 32);
      for (int i = 0; i < 32 * 32; ++i) {
        const bool edge = i % 32 < 2 || i % 32 > 29 || i / 32 < 2 || i / 32 > 29;
        pixels[static_cast<std::size_t>(i)] =
            edge ? Color32(0, 0, 0, 0) : Color32(static_cast<uint8_t>(60 * k), 180, 90, 255);
      }
      t->SetPixels32(pixels);
      t->Apply();
      sprites[k] = Sprite::Create(t, Rect(0, 0, 32, 32), {0.5f, 0.5f}, 32.0f);
    }
    uint32_t seed = 12345;
    auto next = [&] {
      seed = seed * 1664525u + 1013904223u;
      return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 2000; ++i) {
      auto go = GameObject::Create("Sprite");
      go->transform()->SetPosition({next() * 38 - 19, next() * 28 - 14, 0});
      auto sr = go->AddComponent<SpriteRenderer>();
      sr->SetSprite(sprites[i % 4]);
      sr->SetSortingOrder(i % 7);
    }
    auto canvasObject = GameObject::Create("Hud");
    canvasObject->AddComponent<Canvas>();
    for (int i = 0; i < 200; ++i) {
      auto go = GameObject::Create("Label");
      go->transform()->SetParent(canvasObject->transform(), false);
      auto text = go->AddComponent<Text>();
      RectTransform& rt = *text->rectTransform();
      rt.SetAnchorMin({0, 0});
      rt.SetAnchorMax({0, 0});
      rt.SetPivot({0, 0});
      rt.SetSizeDelta({150, 24});
      rt.SetAnchoredPosition(
          {static_cast<float>(10 + (i % 8) * 158), static_cast<float>(10 + (i / 8) * 37)});
      text->SetFontSize(16);
      text->SetColor(Color::white());
      text->SetText("Cargo " + std::to_string(1000 + i * 37));
    }
    Rendering::SetRenderer(renderer);
    engine.Step(1.0 / 60);  // layout, meshes, and the first draw: uploads and glyphs
  }
  ~Scene() {
    Rendering::SetRenderer(nullptr);
    renderer.reset();  // before the target: it frees its textures
  }
};

void Report(benchmark::State& state, const Scene& scene, int64_t uploads, int64_t glyphs) {
  const auto frames = static_cast<double>(state.iterations());
  state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["uploads/frame"] =
      static_cast<double>(scene.renderer->stats().textureUploads - uploads) / frames;
  state.counters["glyphs/frame"] =
      scene.fonts ? static_cast<double>(scene.fonts->glyphsRasterised() - glyphs) / frames : 0.0;
}

void BM_SdlDrawFrame(benchmark::State& state) {
  Scene scene;
  const FrameView frame = RenderSystem::Get().BuildFrame();
  const int64_t uploads = scene.renderer->stats().textureUploads;
  const int64_t glyphs = scene.fonts ? scene.fonts->glyphsRasterised() : 0;
  for (auto _ : state) scene.renderer->RenderFrame(frame);
  Report(state, scene, uploads, glyphs);
}
BENCHMARK(BM_SdlDrawFrame)->Unit(benchmark::kMillisecond);

void BM_SdlEngineFrame(benchmark::State& state) {
  Scene scene;
  const int64_t uploads = scene.renderer->stats().textureUploads;
  const int64_t glyphs = scene.fonts ? scene.fonts->glyphsRasterised() : 0;
  for (auto _ : state) scene.engine.Step(1.0 / 60);
  Report(state, scene, uploads, glyphs);
}
BENCHMARK(BM_SdlEngineFrame)->Unit(benchmark::kMillisecond);

// The same still scene with a preview over it, as a menu shows a replay's: a second camera
// renders part of the world into a 400 x 224 render texture before every frame, and a raw image
// shows it. Nothing in it moves, so the frame is kept ("unchanged frames" near 1 a frame) and so
// is the preview's picture ("preview renders kept").
void BM_SdlEngineFrameWithPreview(benchmark::State& state) {
  Scene scene;
  auto cameraObject = GameObject::Create("PreviewCamera");
  cameraObject->transform()->SetPosition({5, 5, -10});
  Ref<Camera> preview = cameraObject->AddComponent<Camera>();
  preview->SetEnabled(false);
  preview->SetOrthographicSize(4);
  const Ref<RenderTexture> texture = RenderTexture::Create(400, 224);
  preview->SetTargetTexture(texture);
  auto imageObject = GameObject::Create("Preview");
  imageObject->transform()->SetParent(GameObject::Find("Hud")->transform(), false);
  auto image = imageObject->AddComponent<RawImage>();
  image->SetTexture(texture);
  image->rectTransform()->SetSizeDelta({400, 224});
  preview->Render();
  scene.engine.Step(1.0 / 60);
  const sdl::SdlRenderer::Stats before = scene.renderer->stats();
  for (auto _ : state) {
    preview->Render();
    scene.engine.Step(1.0 / 60);
  }
  const sdl::SdlRenderer::Stats after = scene.renderer->stats();
  const auto frames = static_cast<double>(state.iterations());
  state.counters["unchanged frames"] =
      static_cast<double>(after.framesUnchanged - before.framesUnchanged) / frames;
  state.counters["preview renders kept"] =
      static_cast<double>(after.targetRendersKept - before.targetRendersKept) / frames;
}
BENCHMARK(BM_SdlEngineFrameWithPreview)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace sdl_bench
