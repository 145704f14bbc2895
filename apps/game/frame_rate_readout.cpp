/*
 * Builds a corner label on a canvas of its own and keeps its text in step with a frame counter.
 * Create makes the objects, hands the counter and label to the component and marks the root to
 * outlive scene loads. After that LateUpdate reads the counter and rewrites the text when a number
 * has changed.
 */
#include "apps/game/frame_rate_readout.h"

#include <string>

#include "frontend/ui/widgets/prefab_parts.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_scaler.h"

namespace game {

namespace engine = platform::engine;

namespace {

// Above every screen and popup of the game.
constexpr int32_t kSortingOrder = 32000;
// In reference pixels of the 1920 x 1080 screen every layout is made for.
constexpr float kFontSize = 26.0f;
constexpr engine::Vector2 kSize{360.0f, 40.0f};
constexpr engine::Vector2 kMargin{12.0f, 8.0f};

}  // namespace

engine::Ref<FrameRateReadout> FrameRateReadout::Create() {
  const engine::Ref<engine::GameObject> root = frontend::prefab_parts::UiObject("FrameRate");
  const engine::Ref<engine::Canvas> canvas = root->AddComponent<engine::Canvas>();
  canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
  canvas->SetSortingOrder(kSortingOrder);
  const engine::Ref<engine::CanvasScaler> scaler = root->AddComponent<engine::CanvasScaler>();
  scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1920.0f, 1080.0f};
  // 1 scales by height alone: in a window 720 high the factor is 720 / 1080, so the 26 pixel font
  // draws at about 17 whatever the width.
  scaler->matchWidthOrHeight = 1.0f;
  // No raycaster: a press goes through to the game below.
  const engine::Ref<engine::Text> label = frontend::prefab_parts::Add<engine::Text>(root, "Label");
  label->SetFontSize(static_cast<int32_t>(kFontSize));
  label->SetAlignment(engine::TextAnchor::UpperRight);
  label->SetColor({1.0f, 0.95f, 0.4f, 1.0f});
  label->raycastTarget = false;
  label->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  engine::RectTransform& rt = *label->rectTransform();
  // Anchors and pivot all sit at the top-right corner, so the negative offsets move the label
  // inwards: 12 left of the edge and 8 below it.
  rt.SetAnchorMin({1, 1});
  rt.SetAnchorMax({1, 1});
  rt.SetPivot({1, 1});
  rt.SetSizeDelta(kSize);
  rt.SetAnchoredPosition({-kMargin.x, -kMargin.y});
  const engine::Ref<FrameRateReadout> readout = root->AddComponent<FrameRateReadout>();
  readout->counter = root->AddComponent<frontend::FpsCounter>();
  readout->label = label;
  // The label, counter and readout all hang on this root, so keeping it keeps them all.
  engine::Object::DontDestroyOnLoad(engine::Ref<engine::Object>(root));
  return readout;
}

void FrameRateReadout::LateUpdate() {
  if (!counter || !label) return;
  const int32_t average = counter->AverageFps();
  const int32_t lowest = counter->LowestFps();
  // Skips building and setting the same text again. Both shown values start at -1, so a first
  // reading of 0 is still written.
  if (average == shownAverage_ && lowest == shownLowest_) return;
  shownAverage_ = average;
  shownLowest_ = lowest;
  label->SetText(std::to_string(average) + " fps (lowest " + std::to_string(lowest) + ")");
}

}  // namespace game
