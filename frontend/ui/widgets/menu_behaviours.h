#pragma once

// Small behaviours that the menus' and the campaign screen's objects carry:
// - RandomClipPlayer: plays one of its clips, picked at random, as a one-shot (so clips overlap);
//   at start when playOnStart is set.
// - ChildNumbering: NumberChildren names each direct child by its sibling index and shows that
//   name in the child's first text.
// - FixedLayout: Apply (at start) gives its rectangle a fixed height and local y.
// - VertexRefresher: rebuilds its graphic's mesh every frame, so mesh effects follow it.
// - SnappingSlider: snaps its slider's value to the nearest step from the minimum (halves to
//   the even step), clamped to the range, and raises onSnapped with the snapped value. A step of
//   0 or less would divide by zero: such a slider leaves the value as it is and raises nothing.
// - FadingSpinEffect: fades, scales and turns its object along two curves, then destroys it.
// - SceneMarker: no behaviour; its presence marks an object.
//
//   slider->gameObject()->AddComponent<SnappingSlider>()->step = 10.0f;
//
// Main thread only.

#include <cstdint>
#include <vector>

#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/animation_curve.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/engine_event.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/slider.h"

namespace frontend {

class RandomClipPlayer final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(RandomClipPlayer);

  std::vector<platform::engine::Ref<platform::engine::AudioClip>> clips;
  bool playOnStart = true;
  platform::engine::Ref<platform::engine::AudioSource> source;

  void PlayRandom();

 protected:
  void Awake() override;
  void Start() override;
};

class ChildNumbering final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(ChildNumbering);
  void NumberChildren();
};

class FixedLayout final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(FixedLayout);

  float height = 0.0f;
  float localY = 0.0f;

  void Apply();

 protected:
  void Start() override { Apply(); }
};

class VertexRefresher final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(VertexRefresher);

  platform::engine::Ref<platform::engine::Graphic> graphic;

 protected:
  void Awake() override;
  void Update() override;
};

class SnappingSlider final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(SnappingSlider);

  float step = 10.0f;
  platform::engine::Ref<platform::engine::Slider> slider;
  platform::engine::EngineEvent<float> onSnapped;

  // The snapped value of x on a range; x itself for a step of 0 or less.
  static float Snap(float x, float minimum, float maximum, float step);
  void OnValueChanged(float x);

 protected:
  void Start() override;
};

class FadingSpinEffect final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(FadingSpinEffect);

  platform::engine::AnimationCurve alphaCurve;
  platform::engine::AnimationCurve scaleCurve;
  platform::engine::Ref<platform::engine::Graphic> graphic;
  float maxSpin = 0.0f;
  float spin = 0.0f;
  float duration = 0.0f;
  platform::engine::Coroutine routine;

 protected:
  void Start() override;

 private:
  platform::engine::IEnumerator Animate();
};

class SceneMarker final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(SceneMarker);
};

}  // namespace frontend
