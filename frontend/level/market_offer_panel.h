#pragma once

// MarketOfferPanel: the HUD panel of one market side's offer. The level offers a sum the player
// may take once, at either market (commands 610 and 611); it falls each period and the offer
// closes at 0. The panel shows the sum, accepts it for its market, can queue a hint that
// explains it (with an accept button), and removes itself once the offer is taken at either
// market or closes. A level without an offer (a starting amount of 0 or less) removes the panel
// when it is bound, subscribing to nothing.
//
//   panel->marketIndex = 1;
//   panel->Init(levelScript);    // the HUD's binding step
//   panel->Accept();             // command 611, the accept sound
//
// When the other market takes the offer, the linked view's object shows and its listed objects
// hide. A second ShowOfferHint while the first is queued adds nothing (the queue keeps one hint
// per text). Main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "base/event.h"
#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/ui/text.h"
#include "simulation/model/event_args.h"

namespace frontend {

class HintQueue;
class LevelCameraController;
class LevelScript;

class MarketOfferPanel final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(MarketOfferPanel);

  // The hint's side names (localisation keys) and the fixed parameters of its message.
  static constexpr std::string_view kRightSideKey = "level.offer.side.right";
  // The offer bubble's buttons: take the offer, close the bubble.
  static constexpr std::string_view kAcceptKey = "level.offer.accept";
  static constexpr std::string_view kCloseKey = "common.close";
  static constexpr std::string_view kLeftSideKey = "level.offer.side.left";
  static constexpr std::string_view kAmountParameter = "amount";
  static constexpr std::string_view kSideParameter = "side";
  // The hint's distance outside the camera's bounds, in world units.
  static constexpr float kHintMargin = 2.0f;

  // ---- Settings (the HUD's layout) ----
  // The hint's style key (the queue's styles) and its message template.
  std::string hintKey = "offer";
  std::string hintFormatKey = "level.offer.hint";
  int32_t marketIndex = 0;
  platform::engine::Ref<platform::engine::Text> amountText;
  platform::engine::Ref<platform::engine::Transform> hintAnchor;
  platform::engine::Ref<platform::engine::Transform> pointerTarget;
  // Shown (and its list hidden) when the other market takes the offer.
  platform::engine::Ref<platform::engine::GameObject> linkedView;
  std::vector<platform::engine::Ref<platform::engine::GameObject>> linkedHidden;
  platform::engine::Ref<platform::engine::AudioSource> audioSource;
  platform::engine::Ref<platform::engine::AudioClip> acceptClip;
  // Found at Init when not set.
  platform::engine::Ref<LevelCameraController> cameraController;
  platform::engine::Ref<HintQueue> hintQueue;

  // ---- State ----
  platform::engine::Ref<LevelScript> levelScript;
  bool IsBound() const { return static_cast<bool>(levelScript); }

  void Init(const platform::engine::Ref<LevelScript>& level);
  void SetOfferText(float amount);
  void Accept();
  void ShowOfferHint();

 protected:
  void OnDestroy() override;

 private:
  void OnOfferAccepted(const simulation::MarketEventArgs& e);

  base::Subscription accepted_;
  base::Subscription amountChanged_;
  base::Subscription closed_;
};

}  // namespace frontend
