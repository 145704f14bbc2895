#pragma once

// Small components of the loading, campaign and level scenes:
// - PulseScale: scales its object between Min and Max along Curve, once per Period seconds.
// - PersistentObject: the first one is kept across scene loads; a later one (a scene that holds
//   it too, loaded again) destroys its own object.
// - KeyValueListView: a titled list of key and value rows with a separator between rows.
// - NumberTexts: the texts of 0 to 99 made once, for value labels.
// - CampaignPrefabSpawner: instantiates the prefab of the running campaign (its name's platform
//   text), from the scene loader's prefab cache or else from the resources.
// - TriggerDestroyer: an object entering its trigger is destroyed a second later, optionally only
//   when its tag is one of the listed ones.
// - SoundCycler: while the tracked rectangle is at or right of the threshold, plays the next of
//   its clips every frame.
//
//   list->SetTitle("Stage 3");
//   list->Fill({{"Money", "12,000"}, {"Share", "40 %"}});   // two rows, one separator
//   label->SetText(NumberTexts::Get(share));                // 0..99, clamped
//
// Main thread only.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/animation_curve.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/collider_2d.h"
#include "platform/engine/ui/text.h"

namespace frontend {

class PulseScale final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(PulseScale);

  platform::engine::AnimationCurve Curve = platform::engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  float Min = 0.8f;
  float Max = 1.2f;
  // Seconds of game time; not above 0 leaves the scale alone.
  float Period = 1.0f;

 protected:
  void Update() override;
};

class PersistentObject final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(PersistentObject);

  // The kept one, or nothing.
  static platform::engine::Ref<PersistentObject> Instance();

 protected:
  void Awake() override;
};

class KeyValueListView final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(KeyValueListView);

  platform::engine::Ref<platform::engine::Text> Title;
  platform::engine::Ref<platform::engine::Transform> Container;
  // A row's first two texts (in hierarchy order) show the key and the value.
  platform::engine::Ref<platform::engine::Prefab> RowPrefab;
  platform::engine::Ref<platform::engine::Prefab> SeparatorPrefab;

  void SetTitle(const std::string& title);
  // Destroys every child of the container (at the end of the frame).
  void Clear();
  // Adds one row per pair, in order, with a separator between rows (none after the last).
  void Fill(const std::vector<std::pair<std::string, std::string>>& pairs);
};

class NumberTexts {
 public:
  static constexpr int32_t kCount = 100;
  // The text of the value clamped to 0..99.
  static const std::string& Get(int32_t value);
};

class CampaignPrefabSpawner final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(CampaignPrefabSpawner);

  // The prefab's resource path is SceneLoader::GetPlatformText of the running campaign
  // definition's name; a cached prefab of that path is used, else (with an error logged) the
  // resource is loaded. Returns the instance; nothing without a running definition or a prefab
  // (logged). A key missing from the platform texts throws what GetPlatformText throws.
  platform::engine::Ref<platform::engine::Transform> Spawn();
};

class TriggerDestroyer final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(TriggerDestroyer);

  static constexpr float kDelaySeconds = 1.0f;

  // The object's own 2D collider when not set; made a trigger on awake.
  platform::engine::Ref<platform::engine::Collider2D> Trigger;
  bool UseTagFilter = false;
  std::vector<std::string> Tags;

  // The contact message of the 2D physics step: destroys the entering object after
  // kDelaySeconds, unless the filter is on and its tag is none of Tags.
  void OnTriggerEnter2D(const platform::engine::Ref<platform::engine::Collider2D>& other);

 protected:
  void Awake() override;
};

class SoundCycler final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(SoundCycler);

  platform::engine::Ref<platform::engine::RectTransform> Tracked;
  float Threshold = 0.0f;
  platform::engine::Ref<platform::engine::AudioSource> Source;
  std::vector<platform::engine::Ref<platform::engine::AudioClip>> Clips;

  // How many clips were started (wraps at the type's end).
  uint64_t Counter() const { return counter_; }

 protected:
  void Update() override;

 private:
  uint64_t counter_ = 0;
};

}  // namespace frontend
