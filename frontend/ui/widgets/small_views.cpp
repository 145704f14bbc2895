#include "frontend/ui/widgets/small_views.h"

#include <algorithm>
#include <limits>

#include "frontend/ui/widgets/prefab_parts.h"
#include "frontend/ui/widgets/radial_spinner.h"
#include "frontend/ui/widgets/widget_prefabs.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/raycasters.h"

namespace frontend {

using platform::engine::Button;
using platform::engine::Canvas;
using platform::engine::Color;
using platform::engine::Debug;
using platform::engine::GameObject;
using platform::engine::GraphicRaycaster;
using platform::engine::Image;
using platform::engine::Object;
using platform::engine::Prefab;
using platform::engine::Ref;
using platform::engine::Resources;
using platform::engine::Slider;
using platform::engine::Text;

namespace {
// Above every screen's canvas, so the overlay takes the taps meant for what it covers.
constexpr int32_t kOverlaySortingOrder = 1000;
// A modal wait's shade: dark enough that what lies under it reads as out of use (at 40 % the
// screen's texts stood out, and the white mark over one was taken for its background).
const Color kOverlayShade{0.0f, 0.0f, 0.0f, 0.55f};
constexpr float kSpinnerSize = 72.0f;
}  // namespace

Ref<GameObject> TimedOverlay::Spawn(std::chrono::duration<double> duration) {
  const Ref<Prefab> prefab = Resources::Load<Prefab>(widget_prefabs::kTimedOverlay);
  if (!prefab) {
    Debug::LogError(std::string("TimedOverlay: no prefab at ") + widget_prefabs::kTimedOverlay);
    return nullptr;
  }
  Ref<GameObject> overlay = Object::Instantiate(prefab->As<GameObject>());
  if (overlay && duration.count() != 0.0) {
    // Spans beyond a float's range wait as long as a float can say (for ever, in practice).
    constexpr double kMax = std::numeric_limits<float>::max();
    Object::Destroy(overlay, static_cast<float>(std::clamp(duration.count(), -kMax, kMax)));
  }
  return overlay;
}

void ProgressDoneView::ShowDone() {
  titleLabel->SetText(finishedTitle);
  detailLabel->SetText(finishedDetail);
  progressObject->SetActive(false);
  finishedObject->SetActive(true);
  progressBar->SetValue(1.0f);
}

void LocalizedTextGraphic::SetHighlighted(bool on) {
  if (const Ref<Image> image = selectable->image())
    image->SetColor(on ? Color::white() : disabledTint);
  selectable->SetInteractable(on);
  state_ = on;
}

Ref<GameObject> BuildTimedOverlayPrefab() {
  Ref<GameObject> root = prefab_parts::UiObject("TimedOverlay");
  Ref<Canvas> canvas = root->AddComponent<Canvas>();
  canvas->SetSortingOrder(kOverlaySortingOrder);
  root->AddComponent<GraphicRaycaster>();
  prefab_parts::Add<Image>(root, "Shade")->SetColor(kOverlayShade);
  // A mark that fills round and round in the middle: the game is waiting, not stuck.
  const Ref<Image> mark = prefab_parts::Add<Image>(root, "Spinner");
  mark->raycastTarget = false;
  mark->SetColor(Color(1.0f, 1.0f, 1.0f, 0.85f));
  const Ref<platform::engine::RectTransform> rect = mark->rectTransform();
  rect->SetAnchorMin({0.5f, 0.5f});
  rect->SetAnchorMax({0.5f, 0.5f});
  rect->SetSizeDelta({kSpinnerSize, kSpinnerSize});
  rect->SetAnchoredPosition({0.0f, 0.0f});
  const Ref<RadialSpinner> spinner = mark->gameObject()->AddComponent<RadialSpinner>();
  spinner->image = mark;
  spinner->degreesPerSecond = 360.0f;
  return root;
}

Ref<GameObject> BuildProgressDoneViewPrefab() {
  Ref<GameObject> root = prefab_parts::UiObject("ProgressDoneView");
  Ref<ProgressDoneView> view = root->AddComponent<ProgressDoneView>();
  view->titleLabel = prefab_parts::Add<Text>(root, "Title");
  view->detailLabel = prefab_parts::Add<Text>(root, "Detail");
  view->progressObject = prefab_parts::UiObject("Progress", root);
  view->progressBar = prefab_parts::Add<Slider>(root, "Bar");
  view->finishedObject = prefab_parts::UiObject("Finished", root);
  view->finishedObject->SetActive(false);
  return root;
}

Ref<GameObject> BuildLocalizedTextGraphicPrefab() {
  Ref<GameObject> root = prefab_parts::UiObject("LocalizedTextGraphic");
  Ref<Image> image = root->AddComponent<Image>();
  Ref<Button> button = root->AddComponent<Button>();
  button->targetGraphic = image;
  root->AddComponent<LocalizedTextGraphic>()->selectable = button;
  prefab_parts::Add<Text>(root, "Label");
  return root;
}

}  // namespace frontend
