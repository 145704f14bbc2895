/*
 * Implements the behaviours on a few shared helpers: SetAll switches a list of objects, PlaceAt
 * puts a prop at its start and Drift moves it each frame until it passes its end. The sound prop
 * adds its one-time sound on top of Drift's result.
 */
#include "frontend/ui/widgets/ui_behaviours.h"

#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/layout_rebuilder.h"

namespace frontend {

using platform::engine::GameObject;
using platform::engine::Ref;

namespace {

// Empty handles in the list are skipped.
void SetAll(const std::vector<Ref<GameObject>>& objects, bool active) {
  for (const Ref<GameObject>& go : objects) {
    if (go) go->SetActive(active);
  }
}

// Moves the object's local x by speed x the frame's game time; false once past endX (the
// object is then switched off).
bool Drift(platform::engine::MonoBehaviour& prop, float speed, float endX) {
  platform::engine::Vector3 p = prop.transform()->localPosition();
  p.x += speed * platform::engine::Time::deltaTime();
  prop.transform()->SetLocalPosition(p);
  if (p.x > endX) {
    prop.gameObject()->SetActive(false);
    return false;
  }
  return true;
}

void PlaceAt(platform::engine::MonoBehaviour& prop, float x) {
  platform::engine::Vector3 p = prop.transform()->localPosition();
  p.x = x;
  prop.transform()->SetLocalPosition(p);
}

}  // namespace

void GroupSwitch::ShowA() {
  // Hiding comes first, so an object in both lists ends up shown.
  SetAll(groupB, false);
  SetAll(groupA, true);
}

void GroupSwitch::ShowB() {
  SetAll(groupA, false);
  SetAll(groupB, true);
}

void DriftingProp::ResetPosition() { PlaceAt(*this, startX); }

void DriftingProp::Update() { Drift(*this, speed, endX); }

void DriftingSoundProp::ResetPosition() {
  PlaceAt(*this, startX);
  soundPlayed = false;
}

void DriftingSoundProp::Update() {
  // The frame that passes endX ends here, so a soundX crossed in that same frame stays silent.
  if (!Drift(*this, speed, endX)) return;
  if (!soundPlayed && transform()->localPosition().x > soundX) {
    if (audioSource) audioSource->PlayOneShot(clip);
    // Set even without an audio source, so the pass counts as played either way.
    soundPlayed = true;
  }
}

void LayoutRefresher::Refresh() {
  platform::engine::Canvas::ForceUpdateCanvases();
  if (const auto rect = transform().As<platform::engine::RectTransform>()) {
    platform::engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
  }
}

}  // namespace frontend
