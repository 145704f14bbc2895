/*
 * Implements small menu components that share no state; each is driven by engine callbacks or by a
 * direct call. The clip player, vertex refresher and slider fall back to a component on their own
 * object when their reference is unset. The slider subscribes in Start and then works on value
 * changes, while the fading effect starts a coroutine there that runs until it destroys the
 * object.
 */
#include "frontend/ui/widgets/menu_behaviours.h"

#include <cmath>
#include <string>

#include "platform/engine/core/application.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mathf.h"
#include "platform/engine/core/random.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/time.h"
#include "platform/engine/ui/text.h"

namespace frontend {

using namespace platform::engine;

// ---- RandomClipPlayer ----

void RandomClipPlayer::Awake() {
  if (!source) source = GetComponent<AudioSource>();
}

void RandomClipPlayer::Start() {
  if (Application::isPlaying() && playOnStart) PlayRandom();
}

void RandomClipPlayer::PlayRandom() {
  if (!source || clips.empty()) return;
  const int32_t index = Random::Range(0, static_cast<int32_t>(clips.size()));
  source->PlayOneShot(clips[static_cast<std::size_t>(index)]);
}

// ---- ChildNumbering ----

void ChildNumbering::NumberChildren() {
  const Ref<Transform> parent = transform();
  for (int32_t i = 0; i < parent->childCount(); ++i) {
    const Ref<GameObject> child = parent->GetChild(i)->gameObject();
    child->SetName(std::to_string(i));
    if (const Ref<Text> text = child->GetComponentInChildren<Text>(true)) {
      text->SetText(child->name());
    }
  }
}

// ---- FixedLayout ----

void FixedLayout::Apply() {
  const Ref<RectTransform> rect = transform().As<RectTransform>();
  // On an object with a plain transform the cast gives null and nothing is changed.
  if (!rect) return;
  rect->SetSizeDelta({rect->sizeDelta().x, height});
  const Vector3 p = rect->localPosition();
  rect->SetLocalPosition({p.x, localY, 0.0f});
}

// ---- VertexRefresher ----

void VertexRefresher::Awake() {
  if (!graphic) graphic = GetComponent<Graphic>();
}

void VertexRefresher::Update() {
  if (graphic) graphic->SetVerticesDirty();
}

// ---- SnappingSlider ----

float SnappingSlider::Snap(float x, float minimum, float maximum, float step) {
  if (!(step > 0.0f)) return x;
  // On 0 to 28 with step 10, 15 is 1.5 steps and goes to 2, giving 20; 25 is 2.5 steps and also
  // goes to 2; 28 goes to 3, and its 30 is clamped to 28.
  const float d = std::nearbyint((x - minimum) / step);  // the default mode: halves to even
  return Mathf::Clamp(minimum + d * step, minimum, maximum);
}

void SnappingSlider::Start() {
  if (!slider) slider = GetComponent<Slider>();
  if (slider)
    slider->onValueChanged.AddListener(Ref<SnappingSlider>(this), &SnappingSlider::OnValueChanged);
}

void SnappingSlider::OnValueChanged(float x) {
  if (!slider || !(step > 0.0f)) return;
  const float v = Snap(x, slider->minValue(), slider->maxValue(), step);
  // Setting the snapped value calls back here with it; that call changes nothing more.
  if (v != slider->value()) slider->SetValueWithoutNotify(v);
  // Raised even when the value already lay on a step.
  onSnapped.Invoke(v);
}

// ---- FadingSpinEffect ----

void FadingSpinEffect::Start() {
  spin = Random::Range(-maxSpin, maxSpin);
  // Only the alpha curve sets the lifetime, so a longer scale curve is cut short. With no keys the
  // effect shows one frame at t = 0 and goes once time has advanced.
  duration = alphaCurve.length() > 0 ? alphaCurve.keys().back().time : 0.0f;
  routine = StartCoroutine(Animate());
}

IEnumerator FadingSpinEffect::Animate() {
  float t = 0.0f;
  while (true) {
    if (t > duration) {
      routine = Coroutine();
      Object::Destroy(gameObject());
      co_return;
    }
    if (graphic) graphic->SetColor({1.0f, 1.0f, 1.0f, alphaCurve.Evaluate(t)});
    const float s = scaleCurve.Evaluate(t);
    transform()->SetLocalScale({s, s, 1.0f});
    const Vector3 e = transform()->eulerAngles();
    // The angles are read back each frame, so the turns add up: with spin 4 a frame at t = 0.5
    // adds 2 degrees, and from t = 1 on each adds the full 4.
    transform()->SetEulerAngles(Vector3::Lerp(e, e + Vector3{0.0f, 0.0f, spin}, Mathf::Clamp01(t)));
    co_yield nullptr;
    t += Time::deltaTime();
  }
}

}  // namespace frontend
