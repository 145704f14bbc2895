#pragma once

// Small UI behaviours of the screens:
// - GroupSwitch: ShowA / ShowB hide one list of objects and show the other.
// - DriftingProp: slides its object right at `speed` units a second of game time from startX
//   and switches itself off past endX (a prop starting past its end hides on its first frame).
// - DriftingSoundProp: the same, with a sound played once per pass on the first frame past
//   soundX (never when soundX lies beyond endX).
// - LayoutRefresher: Refresh brings the canvases up to date and rebuilds its rectangle's layout
//   now, so that content sized by layout groups measures right in the same frame.
// - ValueHolder: a record of one object handle.
//
//   prop->startX = -800; prop->endX = 800;   // ResetPosition each time it is enabled
//
// Main thread only.

#include <utility>
#include <vector>

#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/ref.h"

namespace frontend {

class GroupSwitch final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(GroupSwitch);
  std::vector<platform::engine::Ref<platform::engine::GameObject>> groupA;
  std::vector<platform::engine::Ref<platform::engine::GameObject>> groupB;

  void ShowA();
  void ShowB();
};

class DriftingProp final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(DriftingProp);
  float speed = 100.0f;
  float startX = 0.0f;
  float endX = 0.0f;

  void ResetPosition();

 protected:
  void OnEnable() override { ResetPosition(); }
  void Update() override;
};

class DriftingSoundProp final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(DriftingSoundProp);
  float speed = 500.0f;
  float startX = 0.0f;
  float endX = 0.0f;
  platform::engine::Ref<platform::engine::AudioClip> clip;
  platform::engine::Ref<platform::engine::AudioSource> audioSource;
  float soundX = 0.0f;
  bool soundPlayed = false;

  void ResetPosition();

 protected:
  void OnEnable() override { ResetPosition(); }
  void Update() override;
};

class LayoutRefresher final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(LayoutRefresher);
  void Refresh();
};

class ValueHolder {
 public:
  explicit ValueHolder(platform::engine::Ref<platform::engine::Object> value)
      : value_(std::move(value)) {}
  const platform::engine::Ref<platform::engine::Object>& Value() const { return value_; }

 private:
  platform::engine::Ref<platform::engine::Object> value_;
};

}  // namespace frontend
