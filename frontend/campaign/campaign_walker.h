#pragma once

// CampaignWalker: the character who, on about half of the campaign screen's openings, enters at
// one edge and walks across, stopping now and then for a few idle animations. Its variant B,
// coming in from the right, stops at stopX once the campaign has reached the auction panel's
// round. Tapped, it says one of four lines in its bubble (and the player earns an achievement).
// The animation events that end an idle (ChooseNext) or a nudge are also raised here after
// kIdleSeconds, so that it walks on where nothing animates.
//
//   auto walker = go->AddComponent<CampaignWalker>();
//   walker->animator = go->AddComponent<platform::engine::Animator>();
//
// Main thread only.

#include <cstdint>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/ui/text.h"

namespace frontend {

class CampaignWalker final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(CampaignWalker);

  static constexpr const char* kWalkStateA = "WalkA";
  static constexpr const char* kWalkStateB = "WalkB";
  static constexpr const char* kIdleStateA = "IdleA";
  // Also the seated state.
  static constexpr const char* kIdleStateB = "IdleB";
  static constexpr const char* kArriveState = "Arrive";
  // The lines of a tap: the prefix followed by 1 to 4.
  static constexpr const char* kLinePrefix = "campaign.walker.line";
  static constexpr int32_t kLineCount = 4;
  // The layout's height that the screen edge is measured in.
  static constexpr float kLayoutHeight = 1080.0f;
  // How long an idle animation lasts.
  static constexpr float kIdleSeconds = 1.5f;

  // Scene wiring.
  platform::engine::Ref<platform::engine::Animator> animator;
  platform::engine::Ref<platform::engine::GameObject> bubble;
  platform::engine::Ref<platform::engine::Text> bubbleText;
  platform::engine::Ref<platform::engine::Transform> bubbleTarget;
  float speedA = 90.0f;
  float speedB = 60.0f;
  float stopX = 420.0f;
  float minWalkTime = 2.0f;
  float maxWalkTime = 6.0f;
  // The upper bound is excluded.
  int32_t minIdleCount = 1;
  int32_t maxIdleCount = 4;

  // State.
  bool variantB = false;
  bool fromLeft = false;
  bool walking = false;
  bool arrived = false;
  float nextStopTime = 0.0f;
  int32_t idleCount = 0;
  bool seated = false;
  bool stopEnabled = false;

  // The animation events.
  void ChooseNext();
  void Arrive();
  void NudgeUp();
  void SitDown();
  void OnTapped();
  void HideBubble();
  // Idle animations played since the start.
  int32_t IdlesPlayed() const { return idlesPlayed_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void Play(const char* state);
  void StartWalking();

  float idleEnd_ = 0.0f;
  int32_t idlesPlayed_ = 0;
};

}  // namespace frontend
