/*
 * Shows the result of a cloud save in a panel that slides in from the top edge, then removes
 * itself. Finish and FinishNotSaved both go through Show, which sets the text at once and starts a
 * single coroutine; that coroutine waits for the right scene, moves the panel and destroys the
 * instance.
 */
#include "frontend/ui/popups/cloud_save_notice.h"

#include <algorithm>
#include <string>

#include "frontend/core/localization.h"
#include "frontend/core/wait_cache.h"
#include "frontend/ui/popups/popup_parts.h"
#include "platform/engine/core/mathf.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/scene_manager.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/yield_instructions.h"
#include "platform/engine/ui/image.h"

namespace frontend {

using namespace platform::engine;

std::string_view CloudSaveNotice::ResultKey(bool success, bool signedIn) {
  // Sign-in is tested first, so even a successful result reads as signed out when signedIn is
  // false.
  if (!signedIn) return kSignedOutKey;
  return success ? kSavedKey : kFailedKey;
}

void CloudSaveNotice::Start() { SetLargeFont(); }

void CloudSaveNotice::SetLargeFont() {
  if (Label) Label->SetFontSize(kFontSize);
}

void CloudSaveNotice::Finish(bool success, bool signedIn) { Show(ResultKey(success, signedIn)); }

void CloudSaveNotice::FinishNotSaved() { Show(kNotSavedKey); }

void CloudSaveNotice::Show(std::string_view key) {
  Label->SetText(Localization::Get(key));
  // The flag is not cleared again: a second routine would move the same panel and destroy the same
  // instance.
  if (finishing_) return;
  finishing_ = true;
  StartCoroutine(ShowAndDismiss());
}

IEnumerator CloudSaveNotice::ShowAndDismiss() {
  const WaitUntil shownScene([] { return SceneManager::GetActiveScene().name() == kShownInScene; });
  if (SceneManager::GetActiveScene().name() != kShownInScene) co_await shownScene;
  gameObject()->SetActive(true);
  Panel->gameObject()->SetActive(true);
  const float height = Panel->rect().height;
  co_await Slide(height, 0.0f);
  co_await *WaitCache::ForSeconds(kHoldSeconds);
  co_await Slide(0.0f, height);
  // The component sits on the holder under the canvas, so destroying only its own object would
  // leave an empty canvas behind.
  const Ref<Transform> parent = transform()->parent();
  Object::Destroy(parent ? Ref<Object>(parent->gameObject()) : Ref<Object>(gameObject()));
}

IEnumerator CloudSaveNotice::Slide(float from, float to) {
  const float start = Time::time();
  for (;;) {
    // Sliding in from 220 to 0, 0.15 s gives t = 0.5 and y = 110. The clamp makes the last step
    // land exactly on the target, however long the frame was.
    const float t = std::clamp((Time::time() - start) / kSlideSeconds, 0.0f, 1.0f);
    Panel->SetAnchoredPosition({0.0f, Mathf::Lerp(from, to, t)});
    if (t >= 1.0f) co_return;
    co_yield nullptr;
  }
}

Ref<GameObject> BuildCloudSaveNoticePrefab() {
  // Below the global popup, above the screens.
  Ref<GameObject> root = popup_parts::OverlayCanvas("CloudSaveNotice", 900);
  Ref<GameObject> holder = popup_parts::Child(root, "Notice");
  Ref<CloudSaveNotice> notice = holder->AddComponent<CloudSaveNotice>();

  Ref<GameObject> panel = popup_parts::Child(holder, "Panel");
  RectTransform& rt = *panel->transform().As<RectTransform>();
  rt.SetAnchorMin({0.5f, 1.0f});
  rt.SetAnchorMax({0.5f, 1.0f});
  rt.SetPivot({0.5f, 1.0f});
  // Two lines of the large text: a line of it was too small a box for the longer notices.
  rt.SetSizeDelta({1500, 220});
  // With anchor and pivot at the top edge, y = 0 lies flush with the screen's top and y = 220, the
  // panel's height, just above it.
  rt.SetAnchoredPosition({0, 220});
  popup_parts::Panel(panel)->raycastTarget = false;
  notice->Panel = panel->transform().As<RectTransform>();
  notice->Label = popup_parts::CentredText(panel, "Label", {0, 0}, {1460, 200}, 48);
  // Only the panel is hidden; the holder stays active so that it can run the coroutine.
  panel->SetActive(false);
  return root;
}

}  // namespace frontend
