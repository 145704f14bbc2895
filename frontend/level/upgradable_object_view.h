#pragma once

// UpgradableObjectView: one storage attachment of the level (placed by 100) as a tank at its
// surface column: a fill line that grows from its base with the contents over the configured
// capacity, a charge fill that shows how long it has stayed nearly full against the configured
// delay before it spills, loops while content flows in, the spill's sound and particles, a body
// that wobbles as content arrives and a base that shakes when a digging head of its network
// hits; an off-screen marker with the charge at the top of the view while the camera looks
// underground and the tank is out of sight; and its two world buttons, unlock (101) and
// upgrade (102).
//
//   view->levelScript = level;  view->attachment = &attachment;
//   view->Bind();                  // LevelViews does this for every attachment it makes
//
// The attachment's events and what this view calls them: nearly full started is "charging
// started", nearly full ended "charging reset", overflow started "charge target reached", a
// spill "content produced", the second content discarded "second value passed on"; the charge
// is the attachment's overflow timer. Views play no sound while the level may play none
// (viewer mode, a restore), and make no particles or knocks during a restore. Main thread only.

#include <cstdint>
#include <vector>

#include "base/event.h"
#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/render/line_renderer.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/sprite_renderer.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/tmp_text.h"

namespace simulation {
class StorageAttachment;
}

namespace frontend {

class LevelScript;
class ObjectUnlockButton;
class ObjectUpgradeButton;
class SpringWobble;

class UpgradableObjectView final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(UpgradableObjectView);

  // The animator's parameters, the status text's key while charging, and the text after.
  static constexpr const char* kChargingParameter = "Charging";
  static constexpr const char* kFullParameter = "Full";
  static constexpr const char* kChargingTextKey = "level.attachment.charging";
  static constexpr const char* kResetText = "";

  // ---- Settings ----
  platform::engine::Ref<LevelScript> levelScript;
  simulation::StorageAttachment* attachment = nullptr;
  platform::engine::Ref<platform::engine::TMP_Text> statusText;
  platform::engine::Ref<ObjectUnlockButton> unlockButton;
  platform::engine::Ref<ObjectUpgradeButton> upgradeButton;
  // Found on the object when not set.
  platform::engine::Ref<platform::engine::Animator> animator;
  platform::engine::Ref<platform::engine::GameObject> fullIndicator;
  platform::engine::Ref<platform::engine::SpriteRenderer> tintedBody;
  platform::engine::Ref<platform::engine::Image> chargeFill;
  platform::engine::Ref<platform::engine::ParticleSystem> producedParticles;
  platform::engine::Ref<platform::engine::ParticleSystem> secondParticles;
  // The snow palette's body and unlocked look, and the body it replaces.
  platform::engine::Ref<platform::engine::GameObject> altBody;
  platform::engine::Ref<platform::engine::GameObject> altUnlocked;
  platform::engine::Ref<platform::engine::GameObject> normalBody;
  platform::engine::Ref<SpringWobble> baseSpring;
  platform::engine::Ref<SpringWobble> bodySpring;
  // Taken from the snow unlocked look's children when it shows.
  platform::engine::Ref<SpringWobble> altSpring;
  platform::engine::Ref<platform::engine::GameObject> unlockedVisual;
  platform::engine::Ref<platform::engine::Prefab> markerPrefab;
  float inflowFactor = -0.75f;
  float producedFactor = -1.0f;
  // Found on the object when not set.
  platform::engine::Ref<platform::engine::LineRenderer> fillLine;
  platform::engine::Ref<platform::engine::AudioSource> producedSound;
  std::vector<platform::engine::Ref<platform::engine::AudioClip>> producedClips;
  platform::engine::Ref<platform::engine::AudioSource> fullSound;
  platform::engine::Ref<platform::engine::AudioSource> chargingLoop;
  platform::engine::Ref<platform::engine::AudioSource> firstInflowLoop;
  platform::engine::Ref<platform::engine::AudioSource> secondInflowLoop;
  platform::engine::Ref<platform::engine::AudioSource> upgradeSound;
  platform::engine::Ref<platform::engine::AudioSource> bothInflowsLoop;
  // Found on the object when not set.
  platform::engine::Ref<platform::engine::Renderer> visibilityRenderer;
  float baseKnock = -5.0f;
  float altKnock = -5.0f;
  float producedParticlesPerUnit = 0.25f;
  float secondParticlesPerUnit = 0.25f;
  // The marker stands this far below the top of the camera's view.
  float markerTopMargin = 1.0f;

  void Bind();
  void ShowUnlocked(bool withSound);
  // The fill line's end for the contents (clamped to its top).
  void UpdateFillLine();
  // The marker instance (null until it is first shown).
  const platform::engine::Ref<platform::engine::Transform>& Marker() const { return marker_; }
  float ProducedAccumulator() const { return produced_; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  bool Muted() const;
  bool Restoring() const;
  float Charge() const;
  bool InCameraView() const;
  void UpdateAudio();
  void ShowMarker();
  void OnChargingStarted();
  void OnChargingReset();
  void OnChargeReached();
  void OnProduced(float amount);
  void OnSecondPassed(float amount);
  void OnDigHead(bool first, bool second);
  void Tint();

  platform::engine::Vector3 fillBase_;
  platform::engine::Vector3 fillTop_;
  float produced_ = 0.0f;
  float secondCarry_ = 0.0f;
  platform::engine::Ref<platform::engine::Transform> marker_;
  platform::engine::Ref<platform::engine::Image> markerFill_;
  std::vector<base::Subscription> subscriptions_;
};

}  // namespace frontend
