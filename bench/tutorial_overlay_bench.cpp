// The tutorial's guidance overlay.
//
// BM_TutorialOverlayFrame/<frames>: one frame's update of the overlay's highlight frames (their
// places, pulse and turn), half of them world-anchored (each maps its level point through the
// camera and scales with the zoom) and half fixed on the canvas, then the engine's frame that
// draws them. Budget: the overlay with four frames under 0.3 ms a frame.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "frontend/level/tutorial_controller.h"
#include "frontend/ui/popups/popup_parts.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/render/camera.h"
#include "simulation/model/fixed_vector2.h"

namespace tutorial_overlay_bench {

namespace {

using platform::engine::GameObject;
using platform::engine::Ref;

void BM_TutorialOverlayFrame(benchmark::State& state) {
  const int frames = static_cast<int>(state.range(0));
  platform::engine::EngineConfig config;
  config.userRoot = std::filesystem::temp_directory_path() / "deposits-tutorial-bench";
  platform::engine::Engine engine(config);
  const Ref<GameObject> cameraObject = GameObject::Create("Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->AddComponent<platform::engine::Camera>();
  const Ref<GameObject> canvas = frontend::popup_parts::OverlayCanvas("Tutorial", 60);
  const Ref<GameObject> overlay = frontend::popup_parts::Child(canvas, "Overlay");
  // A controller without a level: it draws its frames and starts nothing else.
  const Ref<frontend::TutorialController> tutorial =
      GameObject::Create("Tutorial")->AddComponent<frontend::TutorialController>();
  tutorial->mobile = false;
  tutorial->overlayRect = overlay->transform().As<platform::engine::RectTransform>();
  tutorial->BuildHighlightMesh();
  for (int i = 0; i < frames; ++i) {
    if (i % 2 == 0) {
      tutorial->ShowMarkerAtGrid(simulation::FixedVector2(simulation::FixedQ16::FromInt(20 * i),
                                                          simulation::FixedQ16::FromInt(-20))
                                     .ToPacked(),
                                 20.0f);
    } else {
      tutorial->ShowHighlightAt(200.0f * static_cast<float>(i), 300.0f, 40.0f);
    }
  }
  engine.Step(1.0 / 60);
  for (auto _ : state) {
    tutorial->UpdateHighlights();
    engine.Step(1.0 / 60);
  }
  state.counters["frames"] = static_cast<double>(tutorial->activeHighlights.size());
}
BENCHMARK(BM_TutorialOverlayFrame)->Arg(4)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace tutorial_overlay_bench
