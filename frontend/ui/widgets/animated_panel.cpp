/*
 * Animates the height of one rectangle with two coroutines, one growing it and one shrinking it,
 * and ties sound, sprite and time scale to them. No flag stores whether the panel is open: the
 * height is read back from the target, so whatever changes it also changes the state. Open and
 * Hide stop the running coroutines first, so that two animations never drive the height at once.
 * The builder at the end assembles the prefab and wires its header button to Toggle.
 */
#include "frontend/ui/widgets/animated_panel.h"

#include <limits>

#include "frontend/ui/widgets/prefab_parts.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/time.h"
#include "platform/engine/ui/button.h"

namespace frontend {

using platform::engine::IEnumerator;
using platform::engine::Time;

// The speed is derived here once, so later changes to openHeight or openDuration do not alter it.
// The prefab's 400 units in 0.25 s give 1600 units per second.
void AnimatedPanel::Awake() {
  // No duration: an infinite speed, so either animation completes in its first frame.
  speed_ = openDuration > 0.0f ? openHeight / openDuration : std::numeric_limits<float>::infinity();
}

float AnimatedPanel::Height() const { return target->sizeDelta().y; }

void AnimatedPanel::SetHeight(float height) {
  target->SetSizeDelta({target->sizeDelta().x, height});
}

bool AnimatedPanel::IsOpen() const { return Height() > 0.0f; }

void AnimatedPanel::Open() {
  // Decided before the coroutine starts: reopening a panel that is still closing, with some height
  // left, plays nothing.
  if (!IsOpen()) audioSource->PlayOneShot(openClip);
  StopAllCoroutines();
  StartCoroutine(Opening());
}

IEnumerator AnimatedPanel::Opening() {
  if (pauseGame) {
    // A scale that is 0 already is not kept: closing restores the last one that ran.
    if (Time::timeScale() != 0.0f) savedTimeScale_ = Time::timeScale();
    Time::SetTimeScale(0.0f);
  }
  while (Height() < openHeight) {
    co_yield nullptr;
    const float dt = Time::unscaledDeltaTime();
    // With an infinite speed a zero delta would make the height NaN (infinity times 0), so such
    // frames are skipped.
    if (dt > 0.0f) SetHeight(Height() + speed_ * dt);
  }
  // The last step may overshoot: at 1600 units per second and frames of 0.1 s the height goes 160,
  // 320, 480, and then to 400 here.
  SetHeight(openHeight);
  indicatorImage->SetSprite(openSprite);
}

void AnimatedPanel::Hide() {
  if (IsOpen()) audioSource->PlayOneShot(closeClip);
  StopAllCoroutines();
  if (gameObject()->activeInHierarchy()) {
    StartCoroutine(Closing());
  } else {
    indicatorImage->SetSprite(closedSprite);
    SetHeight(0.0f);
  }
}

IEnumerator AnimatedPanel::Closing() {
  if (pauseGame) Time::SetTimeScale(savedTimeScale_);
  indicatorImage->SetSprite(closedSprite);
  while (Height() > 0.0f) {
    co_yield nullptr;
    // Scaled time: at scale 0 the closing holds.
    const float dt = Time::deltaTime();
    if (dt > 0.0f) SetHeight(Height() - speed_ * dt);
  }
  SetHeight(0.0f);
}

void AnimatedPanel::Toggle() {
  if (IsOpen()) {
    Hide();
  } else {
    Open();
  }
}

void AnimatedPanel::CollapseImmediately() { SetHeight(0.0f); }

void AnimatedPanel::InvokeStateEvent() {
  if (IsOpen()) {
    openEvent.Invoke();
  } else {
    closedEvent.Invoke();
  }
}

void AnimatedPanel::OnDisable() {
  if (pauseGame) Time::SetTimeScale(savedTimeScale_);
}

}  // namespace frontend

namespace frontend {

using namespace platform::engine;

Ref<GameObject> BuildAnimatedPanelPrefab() {
  Ref<GameObject> root = prefab_parts::UiObject("AnimatedPanel");
  RectTransform& rootRect = *root->transform().As<RectTransform>();
  rootRect.SetAnchorMin({0, 1});
  rootRect.SetAnchorMax({0, 1});
  rootRect.SetPivot({0, 1});
  rootRect.SetSizeDelta({500, 80});
  Ref<AnimatedPanel> panel = root->AddComponent<AnimatedPanel>();
  panel->audioSource = root->AddComponent<AudioSource>();
  panel->audioSource->playOnAwake = false;
  panel->openHeight = 400.0f;
  panel->openDuration = 0.25f;

  // The header: its button toggles the panel; its image is the indicator.
  panel->indicatorImage = prefab_parts::Add<Image>(root, "Header");
  Ref<Button> toggle = panel->indicatorImage->gameObject()->AddComponent<Button>();
  toggle->targetGraphic = panel->indicatorImage;
  toggle->onClick.AddListener(panel, &AnimatedPanel::Toggle);

  // The body hangs below the header and grows downwards.
  Ref<Image> body = prefab_parts::Add<Image>(root, "Body");
  panel->target = body->rectTransform();
  // The anchors lie on the root's bottom edge and the pivot on the body's top edge, so added
  // height extends downwards. They also span the root's width, so a width delta of 0 means 500
  // units.
  panel->target->SetAnchorMin({0, 0});
  panel->target->SetAnchorMax({1, 0});
  panel->target->SetPivot({0.5f, 1});
  panel->target->SetSizeDelta({0, 0});
  return root;
}

}  // namespace frontend
